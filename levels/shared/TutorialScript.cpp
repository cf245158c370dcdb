#include "levels/shared/TutorialScript.h"

#include "core/SceneQueries.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"

namespace garden {

GARDEN_REGISTER(TutorialScript) {
    kind.Field("animationTriggersCleaningGarden", &TutorialScript::animationTriggersCleaningGarden)
        .Field("animationTriggersGardeningFlowers", &TutorialScript::animationTriggersGardeningFlowers);
    kind.Method<LevelType>("PlayAnimation", &TutorialScript::PlayAnimation)
        .Method<std::string>("PlayAnimation", &TutorialScript::PlayAnimation)
        .Method("StopAnimation", &TutorialScript::StopAnimation)
        .Method("FSCheckMissing", &TutorialScript::FSCheckMissing);
}

// The index starts at 0 with the component; a hand hidden at load wakes only
// when first shown, by which time the rules may already have advanced it.
void TutorialScript::Awake() {
    if (auto* a = GetComponent<Animator>()) anim = a->ref<Animator>();
}

// A rule may drive the hand before it was first shown (and so before Awake).
Animator* TutorialScript::Anim() {
    if (!anim)
        if (auto* a = GetComponent<Animator>()) anim = a->ref<Animator>();
    return anim.get();
}

void TutorialScript::PlayAnimation(LevelType levelType) {
    LogLine("PLAY TUT ANIMATION");
    const std::vector<std::string>* triggers = nullptr;
    if (levelType == LevelType::CleaningGarden) triggers = &animationTriggersCleaningGarden;
    else if (levelType == LevelType::GardeningFlowers) triggers = &animationTriggersGardeningFlowers;
    if (!triggers) return;
    if (currentTriggerIndex < 0 || currentTriggerIndex >= int(triggers->size())) return;
    PlayAnimation((*triggers)[size_t(currentTriggerIndex)]);
    ++currentTriggerIndex;
}

void TutorialScript::PlayAnimation(std::string trigger) {
    if (Animator* a = Anim()) a->SetTrigger(trigger);
}

void TutorialScript::StopAnimation() { PlayAnimation(std::string("none")); }

void TutorialScript::FSCheckMissing() {
    GameObject* hand = UnderRootCanvas(engine(), "FlowerShop/AnimationHolder/Body/Tutorial");
    Animator* handAnim = hand ? hand->GetComponent<Animator>() : nullptr;
    if (!handAnim) handAnim = Anim();
    if (!handAnim) return;
    static const std::pair<const char*, const char*> parts[] = {
        {"FlowerShop/AnimationHolder/Body/Made/Type1/Canvas", "canvas"},
        {"FlowerShop/AnimationHolder/Body/Made/Type1/Flowers", "flowers"},
        {"FlowerShop/AnimationHolder/Body/Made/Type1/Ribbon", "ribbon"},
    };
    // Each part counts by its own shown flag. While the Type1 holder itself is
    // hidden the bouquet is not being made there, and a part the scene lacks
    // cannot be placed: the hand points at neither.
    GameObject* holder = UnderRootCanvas(engine(), "FlowerShop/AnimationHolder/Body/Made/Type1");
    if (!holder || !holder->activeInHierarchy()) return;
    for (const auto& [path, trigger] : parts) {
        GameObject* part = UnderRootCanvas(engine(), path);
        if (part && !part->activeSelf()) handAnim->SetTrigger(trigger);
    }
}

}  // namespace garden
