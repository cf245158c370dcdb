// One garden lot of the Gardening Flowers level: where it stands in its cycle
// (dig, rake, water or fertilise, sow, tend, reap), which tool it waits for,
// and the pictures that show it: the ground, the faint hint of the next tool
// and the growing plant.
//
// The lot's object carries the ground image; child 0 is the plant picture,
// child 1 the upper hint (shovel or rake), child 2 the lower hint (seed, water
// or fertiliser), and the child "Animation" plays the tool animations.
#pragma once

#include <vector>

#include "core/types/Enums.h"
#include "platform/Component.h"

namespace garden {

class Image;
class Sprite;

class ChangeLotImage : public Component {
    GARDEN_COMPONENT(ChangeLotImage)
public:
    ToolType expectedToolType = ToolType::Showel;  // the one tool the lot accepts now
    std::vector<const Sprite*> lotImages;                    // ground: 0 untouched, 1 dug, 2 raked
    std::vector<const Sprite*> plantGrowthImagesFlowers;     // a flower's growth stages
    std::vector<const Sprite*> plantGrowthImagesVegetables;  // a vegetable's growth stages
    std::vector<const Sprite*> waterFertilizer;              // hints: 0 water, 1 fertiliser
    std::vector<const Sprite*> showelRake;                   // hints: 0 shovel, 1 rake, 2 seed
    const Sprite* fullGrownPlantSeedSprite = nullptr;        // the packet sown; the reaped plant counts as it
    const Sprite* fullGrownPlantSprite = nullptr;            // the full-grown plant of that packet

    // Checks the lot's pictures and children once, naming what is missing.
    void Awake() override;

    // Back to the start of the cycle: untouched ground, shovel hint.
    void ResetLot();
    // Moves the lot one stage on (called when an accepted tool has done its work).
    void ChangeImage();
    void GrowPlant();
    void WaterOrFertilizeChange();
    void ShowShowel();
    void ShowRake();
    void RemoveShowelRake();
    void ShowSeed();
    void RemoveSeedWaterFertilizer();
    // Hands the reaped plant to the customer and starts the lot over.
    void CollectPlantProduct();

    // Read access for the drop routine, tests and tools.
    int stage() const { return index; }
    int growthShown() const { return plantGrowthIndex; }
    int lastDraw() const { return waterFertilize; }
    // Counts the resets: a tool step accepted before a reset belongs to a cycle
    // that is gone.
    int cycle() const { return resets_; }

private:
    // The picture at `i` of `list`, or nullptr when the list is short (Awake names it).
    static const Sprite* Picture(const std::vector<const Sprite*>& list, int i);
    Image* ImageOfChild(size_t i) const;
    void SetGround(const Sprite* picture);
    void ShowHint(size_t child, const Sprite* picture, float alpha);
    void HideChild(size_t i);

    int waterFertilize = -1;  // last draw: 0 water, 1 fertiliser
    int index = 0;            // 0 untouched, 1 dug, 3 raked, 4 ready to sow or sown
    int plantGrowthIndex = 0; // growth pictures shown so far
    int resets_ = 0;
};

}  // namespace garden
