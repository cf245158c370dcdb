/*
 * Binds the members of each level record to the field names used in scene data, one Describe per
 * record type. The strings are separate from the C++ names: renaming a member doesn't rename its
 * key, while changing a string breaks the match with existing data.
 */
#include "core/types/LevelRecords.h"

namespace garden {

void RecordFields<CleaningGardenLevel>::Describe(RecordTable<CleaningGardenLevel>& t) {
    t.Field("numberOfTrash", &CleaningGardenLevel::numberOfTrash)
        .Field("numberOfLeaves", &CleaningGardenLevel::numberOfLeaves)
        .Field("numberOfBranches", &CleaningGardenLevel::numberOfBranches)
        .Field("numberOfWebs", &CleaningGardenLevel::numberOfWebs)
        .Field("numberOfStains", &CleaningGardenLevel::numberOfStains)
        .Field("numberOfFoams", &CleaningGardenLevel::numberOfFoams)
        .Field("numberOfBroomable", &CleaningGardenLevel::numberOfBroomable)
        .Field("instructions", &CleaningGardenLevel::instructions);
}

// Counts and sprites are separate lists, so one request is spread over two fields: its number in
// timesToGrow and its picture in the matching ToGrow list.
void RecordFields<GardeningFlowersLevel>::Describe(RecordTable<GardeningFlowersLevel>& t) {
    t.Field("timesToGrowFlowers", &GardeningFlowersLevel::timesToGrowFlowers)
        .Field("timesToGrowVegetables", &GardeningFlowersLevel::timesToGrowVegetables)
        .Field("flowersToGrow", &GardeningFlowersLevel::flowersToGrow)
        .Field("vegetablesToGrow", &GardeningFlowersLevel::vegetablesToGrow);
}

void RecordFields<FlowerShopLevel>::Describe(RecordTable<FlowerShopLevel>& t) { t.Field("time", &FlowerShopLevel::time); }

void RecordFields<GardenDecorationLevel>::Describe(RecordTable<GardenDecorationLevel>& t) {
    // The member registered here is the shared pointer to the list, not a plain vector.
    t.Field("indexesOfSprites", &GardenDecorationLevel::indexesOfSprites)
        .Field("decorated", &GardenDecorationLevel::decorated);
}

void RecordFields<MiniGameUnlockData>::Describe(RecordTable<MiniGameUnlockData>& t) {
    t.Field("pointsToScore", &MiniGameUnlockData::pointsToScore);
}

}  // namespace garden
