#include "SdlHost.h"

#include <SDL2/SDL.h>

#include "../Engine.h"

namespace garden {

void SdlHost::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        if (Engine* e = Engine::CurrentOrNull()) e->log().Error("host: could not open " + url + ": " + SDL_GetError());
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

}  // namespace garden
