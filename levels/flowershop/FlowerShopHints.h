// Tells the scene's hint reminder which step of a flower shop order the child
// is at: the bell while no customer waits, then the first part of the order
// (basket, paper, flowers, ribbon, card) not yet on the counter, then the check
// button. The hand's clips point at the shelf items of the tutorial's preset
// order; for any other picture the reminder shows no hand.
#pragma once

#include <array>

#include "platform/Component.h"

namespace garden {

class Sprite;

class FlowerShopHints : public Component {
    GARDEN_COMPONENT(FlowerShopHints)
public:
    static constexpr int kBellStep = 0;
    static constexpr int kCheckStep = 6;

    // Before the first order is drawn over them: the preset order's pictures.
    void Start() override;
    void Update() override;

    // Where the order stands: the step (kBellStep, 1..5 for the parts,
    // kCheckStep) and, for a part, its index in the bouquet parts and the
    // picture the order wants.
    struct Place {
        int step = kBellStep;
        int part = -1;
        const Sprite* wanted = nullptr;
    };
    Place Where() const;

private:

    std::array<const Sprite*, 6> preset_{};  // by part, in bouquet order
};

}  // namespace garden
