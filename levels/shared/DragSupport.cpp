/*
 * Stateless helpers that look up the scene afresh on each call; ToolDrag reads the drag limit once
 * in Start and uses the others while a tool is picked up, moved and released.
 */
#include "levels/shared/DragSupport.h"

#include <limits>

#include "core/SceneQueries.h"
#include "levels/shared/TutorialScript.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"

namespace garden {

Vec3 ScreenToWorld(Engine& engine, Vec3 screen) {
    if (Camera* camera = engine.mainCamera()) return camera->ScreenToWorldPoint(screen);
    return MainView(engine).ScreenToWorld(screen);
}

Vec3 DragLimitPosition(Engine& engine) {
    if (GameObject* limit = UnderRootCanvas(engine, "DragLimit")) return limit->position();
    // Infinity lets ToolDrag's test w.y < dragLimit.y pass for every finite y.
    return {0, std::numeric_limits<float>::infinity(), 0};
}

void SetBlocksRaycasts(GameObject& obj, bool on) {
    auto* group = obj.GetComponent<CanvasGroup>();
    if (!group) group = &obj.AddComponent<CanvasGroup>();
    // Off while a tool is held, so that the lot beneath receives the drop; ToolDrag::FinishDrag
    // turns it on again.
    group->blocksRaycasts = on;
}

GameObject* GrandparentChild(const GameObject& obj, std::string_view name) {
    GameObject* parent = obj.parent();
    GameObject* grandparent = parent ? parent->parent() : nullptr;
    // An object at Body/Tools/Rake would find Body/Tutorial this way.
    return grandparent ? grandparent->FindChild(name) : nullptr;
}

TutorialScript* GrandparentTutorial(const GameObject& obj) {
    GameObject* hand = GrandparentChild(obj, "Tutorial");
    return hand ? hand->GetComponent<TutorialScript>() : nullptr;
}

}  // namespace garden
