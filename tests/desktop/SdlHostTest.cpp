#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/sdl/SdlHost.h"

namespace garden {
namespace {

TEST(SdlHost, KnowsItsDataFolderAndPlatform) {
    SdlHost host("/tmp/garden-data");
    EXPECT_EQ(host.persistentDataPath(), "/tmp/garden-data");
    EXPECT_EQ(host.platformName(), "Linux");
}

TEST(SdlHost, KeepsTheScreenAwakeOnRequest) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SdlHost host("/tmp/garden-data");
    host.SetScreenNeverSleeps(true);  // before video: remembered
    EXPECT_TRUE(host.screenNeverSleeps());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    host.ApplyScreenSaver();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    host.SetScreenNeverSleeps(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace garden
