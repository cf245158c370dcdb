// Command-line options of the `garden` executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace garden {

struct Options {
    bool headless = false;
    bool drive = false;
    std::optional<std::filesystem::path> screenshot;
    std::string scene = "Splash";
    std::optional<double> seconds;
    std::optional<int> frames;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::optional<std::string> clock;  // YYYY-MM-DDTHH:MM:SS
    std::string culture = "en-US";
    bool fullscreen = false;
    bool fps = false;
    std::optional<std::filesystem::path> stats;  // window: each frame's CPU and draw calls, written at the end
    // The reachability probe asks a well-known public address unless told otherwise.
    std::string probeUrl = "https://www.debian.org/";
    int width = 1080, height = 1920;  // headless: the drawn area (the window sets its own)
    bool help = false;
};

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

// Where the player's progress lives: $XDG_DATA_HOME/garden, else ~/.local/share/garden.
std::filesystem::path DefaultDataDir();

}  // namespace garden
