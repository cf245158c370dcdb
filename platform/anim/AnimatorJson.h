// Reading animator controllers from scene data (the "controllers" section of a
// scene file). The format is described in docs/animation-format.md.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorController.h"

namespace garden {

class Assets;

// Builds the controller `name` from its JSON description; pictures are looked
// up in `assets`. Throws std::runtime_error naming the controller and the
// state, clip, track, key, event or transition at fault.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const nlohmann::json& j, std::string_view name,
                                                                  Assets& assets);

}  // namespace garden
