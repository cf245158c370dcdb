/*
 * Looks at the packet's two pictures once on waking and only logs a lack of either, leaving the
 * packet in place; the packet picture is fetched from the first child on each call rather than
 * stored.
 */
#include "levels/gardening/Seed.h"

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Image.h"

namespace garden {

GARDEN_REGISTER(Seed) { kind.Field("GrownPlantSprite", &Seed::GrownPlantSprite); }

void Seed::Awake() {
    const std::string packet = gameObject().Path();
    if (!PacketPicture())
        engine().log().Error("Seed: packet \"" + packet + "\" has no picture on its first child; its plant counts for no request");
    // Not fatal: LotDrop then uses PacketPicture() for both of the lot's plant sprites.
    if (!GrownPlantSprite)
        engine().log().Error("Seed: packet \"" + packet + "\" has no GrownPlantSprite; the packet picture stands for the grown plant");
}

const Sprite* Seed::PacketPicture() const {
    GameObject* first = gameObject().child(0);
    auto* image = first ? first->GetComponent<Image>() : nullptr;
    return image ? image->GetSprite() : nullptr;
}

}  // namespace garden
