// A seed packet on a seed panel: a garden tool of type Seeds whose first
// child shows the packet. It knows the plant the packet grows into.
#pragma once

#include "platform/Component.h"

namespace garden {

class Sprite;

class Seed : public Component {
    GARDEN_COMPONENT(Seed)
public:
    const Sprite* GrownPlantSprite = nullptr;  // the full-grown plant

    // Names a packet that lacks its pictures.
    void Awake() override;

    // The packet picture (the first child's image), or nullptr.
    const Sprite* PacketPicture() const;
};

}  // namespace garden
