/*
 * Moves one piece of loose trash with the pointer and brings it home if nothing takes it.
 * OnBeginDrag stores the piece in the shared trashBeingDragged and remembers its place; OnDrag and
 * OnEndDrag act only while that reference is set. A drag on any other kind of object leaves the
 * reference alone.
 */
#include "levels/cleaning/TrashDrag.h"

#include <cstdio>

#include "core/GlobalVariables.h"
#include "core/HintReminder.h"
#include "core/TouchFeedback.h"
#include "levels/shared/DragSupport.h"
#include "levels/shared/TutorialScript.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/GameValue.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_GAME_VALUE(TrashDrag::trashBeingDragged);

GARDEN_REGISTER(TrashDrag) { kind.Field("trashType", &TrashDrag::trashType); }

void TrashDrag::Start() { dragLimit = DragLimitPosition(engine()); }

void TrashDrag::OnBeginDrag(const PointerEventData&) {
    if (trashType != TrashType::DraggableTrash) return;
    GameObject& piece = gameObject();
    trashBeingDragged = piece.ref();
    startPosition = piece.position();
    // The bin under the piece has to receive the drop.
    SetBlocksRaycasts(piece, false);
    if (GameObject* hint = GrandparentChild(piece, "HintCloud")) hint->SetActive(false);
    if (!GlobalVariables::CGTutorialPassed)
        if (TutorialScript* hand = GrandparentTutorial(piece)) hand->StopAnimation();
    TouchFeedback::PickUp(piece);
}

// The piece stops following once the pointer reaches the limit; it is not clamped to it. With a
// limit of y = 2, a pointer at y = 2.5 leaves the piece at its last spot.
void TrashDrag::OnDrag(const PointerEventData&) {
    if (!trashBeingDragged) return;
    const Vec3 w = ScreenToWorld(engine(), engine().input().mousePosition());
    if (w.y < dragLimit.y) gameObject().SetPosition({w.x, w.y, 10});
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(w.x), double(w.y), double(w.z));
    LogLine(text);
}

void TrashDrag::OnEndDrag(const PointerEventData&) {
    GameObject* piece = trashBeingDragged.get();
    if (!piece) return;
    piece->SetPosition(startPosition);
    // Undoes the switch-off from OnBeginDrag, so the piece can be picked up again.
    SetBlocksRaycasts(*piece, true);
    trashBeingDragged.reset();
    // Still held at its end: the drop found no bin.
    TouchFeedback::LetGo(*piece, true);
    HintReminder::NoteMiss();
}

}  // namespace garden
