#include "levels/gardening/LotDrop.h"

#include <string_view>

#include "levels/gardening/ChangeLotImage.h"
#include "levels/gardening/Seed.h"
#include "core/HintReminder.h"
#include "core/SoundManager.h"
#include "levels/shared/ToolDrag.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"

namespace garden {

GARDEN_REGISTER(LotDrop) {}

namespace {

// How long an accepted tool works on the lot before the lot moves on, in seconds.
constexpr float kToolWorkSeconds = 1.0f;

// The animation trigger fired on the lot's "Animation" child and the sound of
// each tool the lot accepts ("" and nullptr for none).
struct ToolWork {
    std::string_view trigger;
    Ref<AudioSource> SoundManager::*sound;
};

ToolWork WorkOf(ToolType type) {
    switch (type) {
        case ToolType::Showel: return {"shovel", &SoundManager::shoveling};
        case ToolType::Rake: return {"rake", &SoundManager::raking};
        case ToolType::Water: return {"water", &SoundManager::watering};
        case ToolType::Fertilizer: return {"fertilize", &SoundManager::fertilizing};
        case ToolType::Seeds: return {"seed", nullptr};
        case ToolType::ReapingHook: return {"reap", &SoundManager::reaping};
        default: return {"", nullptr};
    }
}

}  // namespace

void LotDrop::OnDrop(const PointerEventData&) {
    ToolDrag* tool = ToolDrag::Dragged();
    if (!tool) return;
    auto* lot = GetComponent<ChangeLotImage>();
    // A wrong tool, or any tool while the lot is busy, is ignored.
    if (!lot || tool->toolType != lot->expectedToolType || !canDrop) return;
    canDrop = false;
    // The drop found its place: the tool's release is no miss.
    HintReminder::NoteProgress();
    toolDragged = tool->gameObject().ref();
    StopRoutine(dropRoutine_);
    dropRoutine_ = StartRoutine(GardeningFlowersAnimationAndChangeImage());
}

Routine LotDrop::GardeningFlowersAnimationAndChangeImage() {
    auto* lot = GetComponent<ChangeLotImage>();
    if (!lot) {
        canDrop = true;
        co_return;
    }
    const ToolWork work = WorkOf(lot->expectedToolType);
    if (!work.trigger.empty())
        if (GameObject* animation = gameObject().FindChild("Animation"))
            if (auto* animator = animation->GetComponent<Animator>()) animator->SetTrigger(std::string(work.trigger));
    if (work.sound)
        if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sounds->*work.sound);

    const int cycle = lot->cycle();
    co_await WaitForSeconds{kToolWorkSeconds};

    // Put back to its start meanwhile (a restart or the switch to vegetables):
    // the tool worked on a cycle that is gone, so the fresh lot stays untouched.
    if (lot->cycle() != cycle) {
        canDrop = true;
        co_return;
    }
    lot->ChangeImage();
    if (lot->expectedToolType == ToolType::Showel) lot->expectedToolType = ToolType::Rake;
    GameObject* used = toolDragged.get();
    auto* usedTool = used ? used->GetComponent<ToolDrag>() : nullptr;
    if (usedTool && usedTool->toolType == ToolType::Seeds) {
        auto* seed = used->GetComponent<Seed>();
        const Sprite* packet = seed ? seed->PacketPicture() : nullptr;
        lot->fullGrownPlantSprite = seed && seed->GrownPlantSprite ? seed->GrownPlantSprite : packet;
        lot->fullGrownPlantSeedSprite = packet;
    }
    if (usedTool && usedTool->toolType == ToolType::ReapingHook) lot->CollectPlantProduct();
    canDrop = true;
}

}  // namespace garden
