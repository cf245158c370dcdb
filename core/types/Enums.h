// The game's shared enumerations, with the names scene files use for them.
#pragma once

#include <array>
#include <string_view>

#include "platform/Registry.h"

namespace garden {

// The numbers run from 0 without gaps in each enum here, and the EnumNames arrays below follow the
// same order: GardeningFlowers is 2 and names[2] is its text. A new value needs its name at the
// same position.
enum class LevelType { CleaningGarden = 0, GardenDecoration = 1, GardeningFlowers = 2, FlowerShop = 3 };

enum class MiniGameType { Memory = 0, FruitSlice = 1 };

enum class ToolType {
    Broom = 0,
    Rake = 1,
    CleaningLiquid = 2,
    Sponge = 3,
    Clippers = 4,
    Duster = 5,
    Showel = 6,
    Water = 7,
    Fertilizer = 8,
    Seeds = 9,
    ReapingHook = 10,
    Hand = 11,
};

// Numbered independently of ToolType, so one can't be cast to the other: Broom is 0 but Broomable
// is 2, and ReapingHook is 10 there and 7 here.
enum class TrashType {
    DraggableTrash = 0,
    Rakeable = 1,
    Broomable = 2,
    Clippable = 3,
    Dustable = 4,
    Dirt = 5,
    Foam = 6,
    ReapingHook = 7,
};

enum class TypeOfPlants { Flowers = 0, Vegetables = 1 };

enum class BasketType { Type1 = 0, Type2 = 1 };

template <> struct EnumNames<LevelType> {
    static constexpr std::array<std::string_view, 4> names{"CleaningGarden", "GardenDecoration", "GardeningFlowers",
                                                           "FlowerShop"};
};
template <> struct EnumNames<MiniGameType> {
    static constexpr std::array<std::string_view, 2> names{"Memory", "FruitSlice"};
};
// The array size is written by hand. Too many names fail to compile, but too few leave empty names
// at the end without an error. "Showel" is spelled as in the enum.
template <> struct EnumNames<ToolType> {
    static constexpr std::array<std::string_view, 12> names{"Broom", "Rake", "CleaningLiquid", "Sponge",
                                                            "Clippers", "Duster", "Showel", "Water",
                                                            "Fertilizer", "Seeds", "ReapingHook", "Hand"};
};
template <> struct EnumNames<TrashType> {
    static constexpr std::array<std::string_view, 8> names{"DraggableTrash", "Rakeable", "Broomable", "Clippable",
                                                           "Dustable", "Dirt", "Foam", "ReapingHook"};
};
template <> struct EnumNames<TypeOfPlants> {
    static constexpr std::array<std::string_view, 2> names{"Flowers", "Vegetables"};
};
template <> struct EnumNames<BasketType> {
    static constexpr std::array<std::string_view, 2> names{"Type1", "Type2"};
};

}  // namespace garden
