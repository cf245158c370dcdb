// Starts the game at a scene: the first scene load of the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace garden {

class Engine;

// Loads `firstScene` (taking effect at the end of the first frame); returns the
// load error, if any.
std::optional<std::string> StartGame(Engine& engine, std::string_view firstScene);

}  // namespace garden
