/*
 * Shows and hides the outlines of trash that suits the held tool. Both functions are handed to
 * ToolDrag::outline during static initialisation, so the drag code needs no knowledge of cleaning
 * levels. Each looks up "Removable" afresh on every call and does nothing outside its own kind of
 * level.
 */
#include "levels/cleaning/TrashOutline.h"

#include <string>

#include "core/GameManager.h"
#include "levels/cleaning/CleaningSupport.h"
#include "levels/cleaning/TrashDrag.h"
#include "levels/shared/ToolDrag.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"

namespace garden {

namespace {

// The cleaning level gives the tool drag its outline as the program starts.
[[maybe_unused]] const bool garden_trash_outline_given =
    (ToolDrag::outline = ToolOutline{&OutlineTrashCleanedBy, &HideTrashOutlines}, true);

}  // namespace

void OutlineTrashCleanedBy(ToolDrag& tool) {
    GameManager* manager = GameManager::instance.get();
    if (!manager || manager->levelType != LevelType::CleaningGarden) return;
    GameObject* container = tool.engine().scenes().Find("Removable");
    if (!container) return;
    const TrashType kind = ToolRowOf(tool.toolType).cleans;
    for (size_t i = 0; i < container->childCount(); ++i) {
        GameObject* c = container->child(i);
        auto* trash = c->GetComponent<TrashDrag>();
        if (!trash || trash->trashType != kind || !c->activeSelf()) continue;
        // The outline is found by name among the siblings: a piece "Leaf1" needs "Leaf1HighLight".
        // A piece without one is passed over.
        GameObject* highlight = container->FindChild(c->name() + "HighLight");
        if (!highlight) continue;
        // A branch already clipped is no longer outlined.
        if (kind == TrashType::Clippable)
            if (auto* anim = c->GetComponent<Animator>(); anim && !anim->IsInState("New State")) continue;
        highlight->SetActive(true);
    }
}

// Goes by the scene's name and not by the manager, so it works without a GameManager. It hides
// outlines of every kind, whichever tool was released.
void HideTrashOutlines(ToolDrag& tool) {
    SceneManager& scenes = tool.engine().scenes();
    if (scenes.activeSceneName().find("CleaningGarden") == std::string::npos) return;
    if (GameObject* container = scenes.Find("Removable"))
        for (size_t i = 0; i < container->childCount(); ++i) {
            GameObject* c = container->child(i);
            if (c->name().find("HighLight") != std::string::npos) c->SetActive(false);
        }
}

}  // namespace garden
