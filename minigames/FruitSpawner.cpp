#include "minigames/FruitSpawner.h"

#include "core/GameAsking.h"
#include "minigames/FruitSliceManager.h"
#include "minigames/LostRuns.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/SpriteRenderer.h"

namespace garden {

GARDEN_REGISTER(FruitSpawner) {
    kind.Field("fruit", &FruitSpawner::fruit)
        .Field("bombTemplate", &FruitSpawner::bombTemplate)
        .Field("fruitSpeed", &FruitSpawner::fruitSpeed)
        .Field("velOffset", &FruitSpawner::velOffset)
        .Field("fruitSpawnDelay", &FruitSpawner::fruitSpawnDelay)
        .Field("bombSpawnDelay", &FruitSpawner::bombSpawnDelay);
}

void FruitSpawner::Awake() {
    // Fewer bombs for a child who lost this stop's runs again and again.
    bombSpawnDelay = LostRuns::BombDelay(bombSpawnDelay, LostRuns::Easings(engine(), FruitSliceManager::levelToUnlock));
    const float now = float(engine().time().time());
    fruitTimer = now + fruitSpawnDelay;
    bombTimer = now + bombSpawnDelay;
}

void FruitSpawner::Throw(const std::vector<const ObjectTemplate*>& choices, float speedRange) {
    // Drawn in the order of the rule: where, which, the sideways part, the speed change.
    Random& random = engine().random();
    // The spawner itself moves to the launch point, and the copy is then created at its position.
    gameObject().SetPosition({random.Range(-6.0f, 6.0f), -6, 0});
    const ObjectTemplate* pick = choices[size_t(random.Range(0, int(choices.size())))];
    // Scaled together with the upward part: a push of 640 goes at most 64 sideways.
    const float a = random.Range(-0.1f, 0.1f);
    const float v = random.Range(-speedRange, speedRange);
    // An empty slot still uses up its draws and its turn; the caller sets the next deadline either
    // way.
    if (!pick) return;
    GameObject& copy = engine().scenes().Instantiate(*pick, gameObject().position());
    // Templates a child could not see or slice are named in the log; the run plays on.
    const auto* look = copy.GetComponent<SpriteRenderer>();
    if (!look || !look->sprite) LogLine("\"" + copy.name() + "\" has no picture");
    if (!copy.GetComponent<Collider2D>()) LogLine("\"" + copy.name() + "\" has no collider outline and cannot be sliced");
    // A continuous force for one physics step, not an impulse.
    if (auto* body = copy.GetComponent<Rigidbody2D>()) body->AddForce(Vec2{a, 1} * (fruitSpeed + v));
    else LogLine("\"" + copy.name() + "\" has no Rigidbody2D and cannot be thrown");
}

void FruitSpawner::Update() {
    if (GameIsAsking(engine())) {
        // Nothing is thrown while the game asks something; the gaps wait too.
        fruitTimer += FrameTime::deltaTime();
        bombTimer += FrameTime::deltaTime();
        return;
    }
    const float now = float(engine().time().time());
    Random& random = engine().random();
    if (fruitTimer < now && !fruit.empty()) {
        Throw(fruit, velOffset);
        fruitTimer = now + fruitSpawnDelay + random.Range(-0.6f, 0.2f);
    }
    if (bombTimer < now && bombTemplate) {
        Throw({bombTemplate}, 50);
        bombTimer = now + bombSpawnDelay + random.Range(-1.0f, 2.0f);
    }
}

}  // namespace garden
