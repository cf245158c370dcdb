// The level records the game manager holds, one array per level kind, filled
// from scene data.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace garden {

class Sprite;

// One Cleaning Garden level: actions needed per kind, and the instruction of
// each step by step index (0 trash, 1 rake, 2 broom, 3 clippers, 4 cleaning
// liquid, 5 sponge, 6 duster).
struct CleaningGardenLevel {
    int numberOfTrash = 0;
    int numberOfLeaves = 0;
    int numberOfBranches = 0;
    int numberOfWebs = 0;
    int numberOfStains = 0;
    int numberOfFoams = 0;
    int numberOfBroomable = 0;
    // Shared with the copy the game manager works on: the list is only read.
    std::shared_ptr<const std::vector<std::string>> instructions = std::make_shared<std::vector<std::string>>();
};

// One Gardening Flowers level: requested flowers, then vegetables, each with
// how many must still be delivered.
struct GardeningFlowersLevel {
    std::vector<int> timesToGrowFlowers;
    std::vector<int> timesToGrowVegetables;
    std::vector<const Sprite*> flowersToGrow;
    std::vector<const Sprite*> vegetablesToGrow;
    // A deep copy, so counting down the copy leaves the level data untouched.
    GardeningFlowersLevel Clone() const { return *this; }
};

struct FlowerShopLevel {
    int time = 0;  // seconds allowed for the whole level
};

// One Garden Decoration level. The list is shared between the game manager's
// working copy and the array's record.
struct GardenDecorationLevel {
    std::shared_ptr<std::vector<int>> indexesOfSprites = std::make_shared<std::vector<int>>();
    bool decorated = false;
};

// The fruit-slice goal of a gated map stop.
struct MiniGameUnlockData {
    int pointsToScore = 0;
};

template <> struct RecordFields<CleaningGardenLevel> {
    static constexpr std::string_view name = "CleaningGardenLevel";
    static void Describe(RecordTable<CleaningGardenLevel>& t);
};
template <> struct RecordFields<GardeningFlowersLevel> {
    static constexpr std::string_view name = "GardeningFlowersLevel";
    static void Describe(RecordTable<GardeningFlowersLevel>& t);
};
template <> struct RecordFields<FlowerShopLevel> {
    static constexpr std::string_view name = "FlowerShopLevel";
    static void Describe(RecordTable<FlowerShopLevel>& t);
};
template <> struct RecordFields<GardenDecorationLevel> {
    static constexpr std::string_view name = "GardenDecorationLevel";
    static void Describe(RecordTable<GardenDecorationLevel>& t);
};
template <> struct RecordFields<MiniGameUnlockData> {
    static constexpr std::string_view name = "MiniGameUnlockData";
    static void Describe(RecordTable<MiniGameUnlockData>& t);
};

}  // namespace garden
