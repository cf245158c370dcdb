// Tells the scene's hint reminder which step a Gardening Flowers child is at:
// the tool the first lot waits for (the tutorial hand's clips all lead to the
// first lot). Steps, in the order a plant needs them: shovel, rake, water,
// fertiliser, seed, reaping hook. The level shows its steps in pictures only,
// so the reminder says each step's line from its `stepLines`.
#pragma once

#include "core/types/Enums.h"
#include "platform/Component.h"

namespace garden {

class GardeningHints : public Component {
    GARDEN_COMPONENT(GardeningHints)
public:
    void Update() override;

    // The step of a lot that waits for `tool`; -1 for a tool no step asks for.
    static int StepFor(ToolType tool);
};

}  // namespace garden
