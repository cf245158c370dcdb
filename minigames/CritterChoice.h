// On the play corner's menu: the friend focused on the row of cards is the one
// the tap game sends out.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace garden {

class ScrollSnapList;

class CritterChoice : public Component {
    GARDEN_COMPONENT(CritterChoice)
public:
    Ref<ScrollSnapList> row;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace garden
