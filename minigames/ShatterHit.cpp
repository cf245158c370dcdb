/*
 * Applies the fruit slice rules to a struck object and then hands its outline to the slicer. The
 * object's tag decides whether the run ends, points are scored or neither happens; its collider
 * decides the outline, and the swipe class matters for box colliders alone. Sound, manager and
 * spawner are looked up at the moment of the hit, and a missing one is skipped.
 */
#include "minigames/ShatterHit.h"

#include "core/HintReminder.h"
#include "core/SoundManager.h"
#include "minigames/FruitSliceManager.h"
#include "minigames/FruitSpawner.h"
#include "minigames/StopwatchScript.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Outline.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/slicing/Slicer2D.h"

namespace garden {

namespace {

template <class T> T* ComponentOfObjectNamed(SceneManager& scenes, std::string_view name) {
    GameObject* o = scenes.Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

// Takes a member pointer so that the source is read only once a sound manager is known to exist;
// without one the call does nothing.
void PlaySound(Ref<AudioSource> SoundManager::*source) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->*source);
}

// Works on its own copy, so the collider's points stay unshifted.
std::vector<Vec2> Shifted(std::vector<Vec2> points, Vec2 offset) {
    for (Vec2& p : points) p = p + offset;
    return points;
}

// The outline the object breaks along, in its own coordinates; empty when it has none.
std::vector<Vec2> OutlineOf(const GameObject& object, int vectorIndex) {
    // The first collider found wins, in the order polygon, box, circle.
    if (auto* polygon = object.GetComponent<PolygonCollider2D>()) return Shifted(polygon->points, polygon->offset);
    if (auto* box = object.GetComponent<BoxCollider2D>()) return Shifted(CutOutline(vectorIndex, box->size), box->offset);
    if (auto* circle = object.GetComponent<CircleCollider2D>()) return CircleOutline(circle->offset, circle->radius, 32);
    return {};
}

}  // namespace

// Cases 0 and 1 hold the same corners started one point apart, which swaps the diagonal that the
// second and fourth points span. For a size of 2 × 1, case 2 cuts from (1.16, -0.1) to (-1.16,
// -0.1), level and just below the centre. Any index other than 0, 1 or 2 gives the vertical cut.
std::vector<Vec2> CutOutline(int vectorIndex, Vec2 size) {
    const float w = size.x, h = size.y;
    switch (vectorIndex) {
        case 0: return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        case 1: return {{-w / 2, h / 2}, {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}};
        case 2: return {{0, -0.58f * h}, {0.58f * w, -0.1f * h}, {0, 0.58f * h}, {-0.58f * w, -0.1f * h}};
        default: return {{-0.58f * w, -0.1f * h}, {0, -0.58f * h}, {0.58f * w, -0.1f * h}, {0, 0.58f * h}};
    }
}

void ShatterHit(GameObject& object, float force, int vectorIndex, FruitSliceManager* manager) {
    SceneManager& scenes = object.engine().scenes();
    LogLine("Destroyed: " + object.tag());
    if (!manager && (object.CompareTag("Bomb") || object.CompareTag("Fruits")))
        manager = ComponentOfObjectNamed<FruitSliceManager>(scenes, "FruitSliceController");
    if (object.CompareTag("Bomb")) {
        PlaySound(&SoundManager::bomb);
        if (manager) {
            manager->Boom(object.position());
            // Halts the stopwatch's Update, so the clock cannot reach its own TimeUp after the
            // bomb.
            StopwatchScript::stopTimer = true;
            if (auto* spawner = ComponentOfObjectNamed<FruitSpawner>(scenes, "FruitSpawner")) spawner->SetEnabled(false);
            manager->SetEnabled(false);
        } else {
            StopwatchScript::stopTimer = true;
        }
        // Goes through the shared instance rather than `manager`, so the run can end even when no
        // manager was passed or found.
        if (FruitSliceManager* live = FruitSliceManager::instance.get()) live->EndByBomb();
    } else if (object.CompareTag("Fruits")) {
        PlaySound(&SoundManager::sliceFruit);
        PlaySound(&SoundManager::splashFruit);
        HintReminder::NoteProgress();
        if (manager) {
            manager->UpdateScore(fruitPoints);
            manager->Splash(object.position());
        }
    }

    // Reached for every tag and after the rules, so a fruit without an outline has already scored
    // when it stays whole.
    const std::vector<Vec2> outline = OutlineOf(object, vectorIndex);
    if (outline.empty()) {
        LogLine("\"" + object.name() + "\" has no outline to break along and stays whole");
        return;
    }
    Shatter(object, outline, {force, true});
}

}  // namespace garden
