// Class-wide game values: statics of the game (the singletons' `instance`
// handles, a level waiting to load, a score carried between scenes) that go back
// to their start values whenever an engine is constructed, as they would by
// starting the application. Each is defined once, with its start value, in its
// class's .cpp file:
//
//   GARDEN_GAME_VALUE(GlobalVariables::levelLoad, false);
//   GARDEN_GAME_VALUE(GameManager::instance);   // an empty handle
//   GARDEN_GAME_VALUE(DailyRewards::DailyRewardAmount, {0, 100, 200, 300, 400, 500, 1000});
//
// The header keeps its plain declaration (`static bool levelLoad;`), so call
// sites read and write the value as the type it is. The start value is kept
// beside the value and copied back by ResetGameValues (the engine's constructor
// calls it); a value of any copyable type works.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace garden {

namespace game_values_detail {

inline std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

// Keeps `start` and copies it into `value` on every reset; run while the
// definitions are initialised, before main.
template <class T>
bool Remember(T& value, T start) {
    Resets().push_back([&value, start = std::move(start)] { value = start; });
    return true;
}

}  // namespace game_values_detail

// Puts every class-wide game value back to its start value.
inline void ResetGameValues() {
    for (const auto& reset : game_values_detail::Resets()) reset();
}

#define GARDEN_GAME_VALUE_JOIN2(a, b) a##b
#define GARDEN_GAME_VALUE_JOIN(a, b) GARDEN_GAME_VALUE_JOIN2(a, b)

// Defines the static `Name` with the start value given after it (none: the
// type's empty value) and remembers that value for ResetGameValues.
#define GARDEN_GAME_VALUE(Name, ...)                                                        \
    std::remove_cvref_t<decltype(Name)> Name{__VA_ARGS__};                                  \
    [[maybe_unused]] static const bool GARDEN_GAME_VALUE_JOIN(garden_game_value_, __LINE__) = \
        ::garden::game_values_detail::Remember(Name, std::remove_cvref_t<decltype(Name)>{__VA_ARGS__})

}  // namespace garden
