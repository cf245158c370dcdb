/*
 * Carries the game's requests to the desktop through SDL and locates the pictures folder. The
 * choice to keep the screen awake is stored first and reaches SDL only once video runs, so it can
 * be made before there is a window.
 */
#include "platform/sdl/SdlHost.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <fstream>

#include "platform/Log.h"

namespace garden {

SdlHost::SdlHost(std::filesystem::path dataDir, std::filesystem::path picturesFolder)
    : dataDir_(std::move(dataDir)),
      picturesFolder_(picturesFolder.empty() ? XdgPicturesFolder() : std::move(picturesFolder)) {}

void SdlHost::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        LogError("host: could not open " + url + ": " + SDL_GetError());
}

void SdlHost::SetScreenNeverSleeps(bool never) {
    neverSleeps_ = never;
    if (SDL_WasInit(SDL_INIT_VIDEO)) ApplyScreenSaver();
}

void SdlHost::ApplyScreenSaver() const {
    if (neverSleeps_)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

std::string SdlHost::platformName() const { return SDL_GetPlatform(); }

bool SdlHost::CheckPermissionAndRun(std::function<void()> granted) {
    // The callback runs before this returns; an empty one is allowed.
    if (granted) granted();
    return true;
}

std::filesystem::path XdgPicturesFolder() {
    const char* homeText = std::getenv("HOME");
    const std::filesystem::path home = homeText && *homeText ? homeText : ".";
    // user-dirs.dirs writes it as XDG_PICTURES_DIR="$HOME/Pictures".
    auto expand = [&](std::string value) -> std::filesystem::path {
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // The slash after $HOME is cut as well, because joining "/Pictures" to a path would
        // replace it: "$HOME/Pictures" yields home / "Pictures".
        if (value.rfind("$HOME", 0) == 0) return home / value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
        if (!value.empty() && value.front() == '/') return value;
        // Relative values are refused, and the empty result sends the search on to its next
        // source.
        return {};
    };
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env)
        if (auto folder = expand(env); !folder.empty()) return folder;
    const char* configText = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path config = configText && *configText ? std::filesystem::path(configText) : home / ".config";
    std::ifstream dirs(config / "user-dirs.dirs");
    // The key must start the line, so commented-out entries do not match; 17 is the length of the
    // key with its equals sign.
    for (std::string line; std::getline(dirs, line);)
        if (line.rfind("XDG_PICTURES_DIR=", 0) == 0)
            if (auto folder = expand(line.substr(17)); !folder.empty()) return folder;
    return home / "Pictures";
}

}  // namespace garden
