#include "levels/cleaning/CleaningSupport.h"

#include <array>
#include <limits>

#include "levels/shared/TutorialScript.h"
#include "core/SceneQueries.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"

namespace garden {

const ToolRow& ToolRowOf(ToolType type) {
    static const std::array<ToolRow, 7> rows{{
        {TrashType::Broomable, "broom", &SoundManager::brooming},
        {TrashType::Rakeable, "rake", &SoundManager::raking},
        {TrashType::Dirt, "spray", &SoundManager::spraying},
        {TrashType::Foam, "wipe", &SoundManager::wiping},
        {TrashType::Clippable, "clip", &SoundManager::clipping},
        {TrashType::Dustable, "dust", nullptr},
        {TrashType::DraggableTrash, "", nullptr},
    }};
    switch (type) {
        case ToolType::Broom: return rows[0];
        case ToolType::Rake: return rows[1];
        case ToolType::CleaningLiquid: return rows[2];
        case ToolType::Sponge: return rows[3];
        case ToolType::Clippers: return rows[4];
        case ToolType::Duster: return rows[5];
        default: return rows[6];
    }
}

void PlayToolSound(const ToolRow& row) {
    if (!row.sound) return;
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sounds->*row.sound);
}

Vec3 ScreenToWorld(Engine& engine, Vec3 screen) {
    if (Camera* camera = engine.mainCamera()) return camera->ScreenToWorldPoint(screen);
    return MainView(engine).ScreenToWorld(screen);
}

Vec3 DragLimitPosition() {
    if (GameObject* limit = UnderRootCanvas("DragLimit")) return limit->position();
    return {0, std::numeric_limits<float>::infinity(), 0};
}

void SetBlocksRaycasts(GameObject& obj, bool on) {
    auto* group = obj.GetComponent<CanvasGroup>();
    if (!group) group = &obj.AddComponent<CanvasGroup>();
    group->blocksRaycasts = on;
}

GameObject* GrandparentChild(const GameObject& obj, std::string_view name) {
    GameObject* parent = obj.parent();
    GameObject* grandparent = parent ? parent->parent() : nullptr;
    return grandparent ? grandparent->FindChild(name) : nullptr;
}

TutorialScript* GrandparentTutorial(const GameObject& obj) {
    GameObject* hand = GrandparentChild(obj, "Tutorial");
    return hand ? hand->GetComponent<TutorialScript>() : nullptr;
}

}  // namespace garden
