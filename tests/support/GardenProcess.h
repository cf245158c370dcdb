// Runs the real `garden` executable headless on the drive fixture's assets,
// as a player's machine would run it, and collects what it answered.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace garden::testing {

struct GardenRun {
    int exitCode = -1;
    std::vector<nlohmann::json> answers;  // one per drive line, in order
    std::string output;                   // standard output and error when not driving
};

// `garden --headless --scene Start --assets <fixture> --data-dir <dataDir> <args>`;
// with drive lines, adds --drive and feeds them on standard input.
GardenRun RunGarden(const std::filesystem::path& dataDir, const std::string& args,
                    const std::vector<std::string>& driveLines = {});

}  // namespace garden::testing
