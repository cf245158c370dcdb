// The trigger area below the screen: whatever falls into it is removed,
// sliced or not; a missed fruit costs nothing.
#pragma once

#include "platform/Component.h"

namespace garden {

class FruitDestroyer : public Component {
    GARDEN_COMPONENT(FruitDestroyer)
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace garden
