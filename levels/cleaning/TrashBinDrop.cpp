/*
 * Ends the drag of a loose trash piece over the bin: the piece recorded by TrashDrag is counted as
 * a Hand action, shown in the bin and hidden.
 */
#include "levels/cleaning/TrashBinDrop.h"

#include "levels/cleaning/TrashDrag.h"
#include "core/GameManager.h"
#include "core/TouchFeedback.h"
#include "core/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace garden {

GARDEN_REGISTER(TrashBinDrop) {}

void TrashBinDrop::OnDrop(const PointerEventData&) {
    LogLine("OnDropTrashBin");
    const Ref<GameObject> held = TrashDrag::trashBeingDragged;
    GameObject* piece = held.get();
    if (!piece) return;
    auto* trash = piece->GetComponent<TrashDrag>();
    if (!trash || trash->trashType != TrashType::DraggableTrash) return;

    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sounds->trashDropSound);
    if (GameManager* manager = GameManager::instance.get()) manager->RegisterAction(ToolType::Hand);
    // Asked again through the handle, since counting runs other game code; a piece gone by now has
    // still been counted.
    piece = held.get();
    if (!piece) return;
    if (GameObject* shown = gameObject().child(0))
        if (auto* binImage = shown->GetComponent<Image>()) {
            auto* pieceImage = piece->GetComponent<Image>();
            binImage->SetSprite(pieceImage ? pieceImage->GetSprite() : nullptr);
        }
    // false marks the release as a hit, not a miss.
    TouchFeedback::LetGo(*piece, false);
    piece->SetActive(false);
    // With the handle cleared, a repeated drop finds no piece and counts nothing.
    TrashDrag::trashBeingDragged.reset();
    if (auto* anim = GetComponent<Animator>()) anim->SetTrigger("trashDrop");
}

}  // namespace garden
