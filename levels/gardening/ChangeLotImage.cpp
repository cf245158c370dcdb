/*
 * Moves a garden lot through its cycle, with index as the stage and plantGrowthIndex as the count
 * of growth pictures shown. ChangeImage takes the lot from untouched ground to sowing; from then
 * on it passes its calls to GrowPlant, which asks for water or fertiliser after each growth
 * picture and for the reaping hook at the end. CollectPlantProduct reports the plant to the game
 * manager and calls ResetLot, which begins the cycle again. Awake only logs gaps in the scene
 * data, and the picture helpers pass over a missing child or image.
 */
#include "levels/gardening/ChangeLotImage.h"

#include <string>

#include "levels/gardening/LotDrop.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/SceneQueries.h"
#include "levels/shared/TutorialScript.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace garden {

GARDEN_REGISTER(ChangeLotImage) {
    kind.Field("expectedToolType", &ChangeLotImage::expectedToolType)
        .Field("lotImages", &ChangeLotImage::lotImages)
        .Field("plantGrowthImagesFlowers", &ChangeLotImage::plantGrowthImagesFlowers)
        .Field("plantGrowthImagesVegetables", &ChangeLotImage::plantGrowthImagesVegetables)
        .Field("waterFertilizer", &ChangeLotImage::waterFertilizer)
        .Field("showelRake", &ChangeLotImage::showelRake)
        .Field("fullGrownPlantSeedSprite", &ChangeLotImage::fullGrownPlantSeedSprite)
        .Field("fullGrownPlantSprite", &ChangeLotImage::fullGrownPlantSprite);
    kind.Method("ResetLot", &ChangeLotImage::ResetLot)
        .Method("ChangeImage", &ChangeLotImage::ChangeImage)
        .Method("CollectPlantProduct", &ChangeLotImage::CollectPlantProduct);
}

namespace {

constexpr const char* kTutorial = "GardeningFlowers/AnimationHolder/Body/Tutorial";
constexpr const char* kFlowerSeedPanel = "GardeningFlowers/AnimationHolder/Body/Tools/SeedsFlowers";
constexpr const char* kCustomer = "GardeningFlowers/AnimationHolder/Body/CharacterHolder/AnimationHolder";

// Hint pictures are faint so the child sees them as a suggestion; the rake
// hint is the exception.
constexpr float kHintAlpha = 0.8f;
constexpr float kRakeHintAlpha = 1.0f;

// Without a game manager the lot counts as being in the flower phase and uses its flower pictures.
TypeOfPlants CurrentPhase() {
    GameManager* manager = GameManager::instance.get();
    return manager ? manager->typeOfPlants : TypeOfPlants::Flowers;
}

void PlayTutorial(Engine& engine, const std::string& trigger) {
    if (GameObject* hand = UnderRootCanvas(engine, kTutorial))
        if (auto* tutorial = hand->GetComponent<TutorialScript>()) tutorial->PlayAnimation(trigger);
}

}  // namespace

// ---------------------------------------------------------------- checks of the scene data

void ChangeLotImage::Awake() {
    const std::string lot = gameObject().Path();
    auto complain = [&](const std::string& what) { engine().log().Error("ChangeLotImage: lot \"" + lot + "\" " + what); };
    if (lotImages.size() < 3) complain("needs three lotImages (untouched, dug, raked); it has " + std::to_string(lotImages.size()));
    if (waterFertilizer.size() < 2) complain("needs two waterFertilizer hints (water, fertiliser)");
    if (showelRake.size() < 3) complain("needs three showelRake hints (shovel, rake, seed)");
    if (plantGrowthImagesFlowers.empty() || plantGrowthImagesVegetables.empty())
        complain("has no growth pictures for flowers or vegetables; a sown plant is full-grown at once");
    for (size_t i = 0; i < 3; ++i)
        if (!ImageOfChild(i)) complain("has no image at child " + std::to_string(i) + " (plant, upper hint, lower hint)");
    if (!gameObject().FindChild("Animation")) complain("has no \"Animation\" child; its tools work without animation");
}

// ---------------------------------------------------------------- pictures and hints

const Sprite* ChangeLotImage::Picture(const std::vector<const Sprite*>& list, int i) {
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : nullptr;
}

Image* ChangeLotImage::ImageOfChild(size_t i) const {
    GameObject* c = gameObject().child(i);
    return c ? c->GetComponent<Image>() : nullptr;
}

void ChangeLotImage::SetGround(const Sprite* picture) {
    if (auto* ground = GetComponent<Image>()) ground->SetSprite(picture);
}

void ChangeLotImage::ShowHint(size_t child, const Sprite* picture, float alpha) {
    GameObject* c = gameObject().child(child);
    if (!c) return;
    c->SetActive(true);
    if (Image* hint = ImageOfChild(child)) {
        hint->SetSprite(picture);
        // Set on each call because the shovel at 0.8 and the rake at 1.0 share child 1; otherwise
        // the alpha of the hint before would stay.
        hint->SetAlpha(alpha);
    }
}

void ChangeLotImage::HideChild(size_t i) {
    if (GameObject* c = gameObject().child(i)) c->SetActive(false);
}

void ChangeLotImage::ShowShowel() { ShowHint(1, Picture(showelRake, 0), kHintAlpha); }
void ChangeLotImage::ShowRake() { ShowHint(1, Picture(showelRake, 1), kRakeHintAlpha); }
void ChangeLotImage::ShowSeed() { ShowHint(2, Picture(showelRake, 2), kHintAlpha); }
void ChangeLotImage::RemoveShowelRake() { HideChild(1); }
void ChangeLotImage::RemoveSeedWaterFertilizer() { HideChild(2); }

// ---------------------------------------------------------------- the cycle

void ChangeLotImage::ResetLot() {
    // Both counters go back to 0 with the pictures, so the next sowing starts from the first
    // growth picture. The upper hint needs no hiding, as ShowShowel replaces whatever child 1
    // held.
    SetGround(Picture(lotImages, 0));
    RemoveSeedWaterFertilizer();
    HideChild(0);
    index = 0;
    plantGrowthIndex = 0;
    expectedToolType = ToolType::Showel;
    ShowShowel();
    ++resets_;
}

void ChangeLotImage::ChangeImage() {
    // With three ground pictures, the first two calls take this branch (0 < 2, then 1 < 2). The
    // third call finds index 3 and the later ones index 4, so a cycle runs 0, 1, 3, 4.
    if (index < int(lotImages.size()) - 1) {
        ++index;
        SetGround(Picture(lotImages, index));
        RemoveShowelRake();
        ShowRake();
        // Raked ground needs no upper hint, so the rake just shown is taken off and water or
        // fertiliser is asked for. index moves straight on to 3, so the next call leads to sowing.
        if (index == 2) {
            RemoveShowelRake();
            WaterOrFertilizeChange();
            index = 3;
        }
    } else if (index == 4) {
        GrowPlant();
    } else if (index == 3) {
        index = 4;
        ShowSeed();
        // The hand is sent to the seeds only when the flower seed panel exists and is still
        // closed.
        if (!GlobalVariables::GFTutorialPassed)
            if (GameObject* panel = UnderRootCanvas(engine(), kFlowerSeedPanel); panel && !panel->activeSelf()) PlayTutorial(engine(), "seed");
        expectedToolType = ToolType::Seeds;
    }
}

void ChangeLotImage::GrowPlant() {
    const auto& stages = CurrentPhase() == TypeOfPlants::Flowers ? plantGrowthImagesFlowers : plantGrowthImagesVegetables;
    Image* plant = ImageOfChild(0);
    // With two growth pictures, sowing shows picture 0 and the next tending picture 1; the tending
    // after that finds plantGrowthIndex at 2 and makes the plant full-grown.
    if (plantGrowthIndex < int(stages.size())) {
        if (GameObject* c = gameObject().child(0)) c->SetActive(true);
        if (plant) plant->SetSprite(stages[size_t(plantGrowthIndex)]);
        ++plantGrowthIndex;
        WaterOrFertilizeChange();
        return;
    }
    // Full-grown: the plant waits for the reaping hook.
    if (plant) plant->SetSprite(fullGrownPlantSprite);
    expectedToolType = ToolType::ReapingHook;
    // The first flower to grow full ends the gardening tutorial; a full-grown vegetable leaves it
    // as it is.
    if (CurrentPhase() == TypeOfPlants::Flowers && !GlobalVariables::GFTutorialPassed) {
        PlayTutorial(engine(), "reap");
        GlobalVariables::GFTutorialPass(engine().store());
    }
    RemoveSeedWaterFertilizer();
}

void ChangeLotImage::WaterOrFertilizeChange() {
    if (GameObject* c = gameObject().child(2)) c->SetActive(true);
    // One draw decides both: 0 asks for water and 1 for fertiliser, and the same number picks the
    // hint, so the picture and the accepted tool agree.
    const int r = engine().random().Range(0, 2);
    waterFertilize = r;
    expectedToolType = r == 0 ? ToolType::Water : ToolType::Fertilizer;
    if (Image* hint = ImageOfChild(2)) {
        hint->SetSprite(Picture(waterFertilizer, r));
        hint->SetAlpha(kHintAlpha);
    }
}

void ChangeLotImage::CollectPlantProduct() {
    // Taken before the report to the manager, during which this lot may be destroyed; self is
    // tested afterwards, before the lot's own members are used again.
    const Ref<ChangeLotImage> self = ref<ChangeLotImage>();
    if (GameManager* manager = GameManager::instance.get()) manager->RegisterFullGrowth(fullGrownPlantSeedSprite);
    // The delivery may have ended the level; the lot is still ours to reset.
    if (!self) return;
    if (GameObject* customer = UnderRootCanvas(engine(), kCustomer))
        if (auto* animator = customer->GetComponent<Animator>()) animator->SetTrigger("Basket");
    ResetLot();
}

}  // namespace garden
