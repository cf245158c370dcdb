/*
 * Maps each track property to its word and looks up a controller's parameters, states and clips by
 * name through one shared linear search, whose result is a position in that same list.
 */
#include "platform/anim/AnimatorController.h"

namespace garden {

std::string_view TrackPropertyName(TrackProperty p) {
    switch (p) {
        case TrackProperty::Position: return "position";
        case TrackProperty::Scale: return "scale";
        case TrackProperty::Rotation: return "rotation";
        case TrackProperty::Alpha: return "alpha";
        case TrackProperty::Color: return "color";
        case TrackProperty::Active: return "active";
        case TrackProperty::Picture: return "picture";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

namespace {
// The match is exact, and with duplicate names the first one wins.
template <class List> std::optional<size_t> IndexByName(const List& list, std::string_view n) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == n) return i;
    return std::nullopt;
}
}  // namespace

std::optional<size_t> AnimatorController::FindParameter(std::string_view n) const { return IndexByName(parameters, n); }
std::optional<size_t> AnimatorController::FindState(std::string_view n) const { return IndexByName(states, n); }
std::optional<size_t> AnimatorController::FindClip(std::string_view n) const { return IndexByName(clips, n); }

}  // namespace garden
