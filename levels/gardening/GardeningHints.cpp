/*
 * Polls the first lot on every update and turns the tool it expects into a step number for the
 * hint reminder, so the lots need not report their progress here.
 */
#include "levels/gardening/GardeningHints.h"

#include "levels/gardening/ChangeLotImage.h"
#include "core/HintReminder.h"
#include "core/SceneQueries.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(GardeningHints) {}

int GardeningHints::StepFor(ToolType tool) {
    switch (tool) {
        case ToolType::Showel: return 0;
        case ToolType::Rake: return 1;
        case ToolType::Water: return 2;
        case ToolType::Fertilizer: return 3;
        case ToolType::Seeds: return 4;
        case ToolType::ReapingHook: return 5;
        default: return -1;
    }
}

void GardeningHints::Update() {
    auto* reminder = GetComponent<HintReminder>();
    GameObject* lots = UnderRootCanvas(engine(), "GardeningFlowers/AnimationHolder/Body/Lots");
    // Only child 0 counts: work on the other lots never moves the step.
    GameObject* first = lots ? lots->child(0) : nullptr;
    auto* lot = first ? first->GetComponent<ChangeLotImage>() : nullptr;
    // The step is sent again even when unchanged, and -1 is passed on as it is.
    if (reminder && lot) reminder->SetStep(StepFor(lot->expectedToolType));
}

}  // namespace garden
