// Starts the game at a scene: the first scene load of the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace garden {

class Engine;

// Loads `firstScene` and puts it in place with a frame of no time, so that the
// first frame drawn shows it (its first-frame hooks run then); returns the load
// error, if any.
std::optional<std::string> StartGame(Engine& engine, std::string_view firstScene);

// The start of a copy that found its data folder held by another: only the
// "GameOpenElsewhere" screen, touching no file of the folder (no picture
// moves, no store). Returns the first error, if any.
std::optional<std::string> StartOpenElsewhere(Engine& engine);

}  // namespace garden
