/*
 * Builds hosts on fixed folders and checks the paths, platform name, permission answer and
 * screen-saver state they report, plus the search for the player's pictures folder. The
 * screen-saver test goes through SDL's process-wide hints and video subsystem, so its steps must
 * run in the written order. The folder search reads environment variables, which an Environment
 * object changes and puts back when the test's scope ends.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

#include "platform/sdl/SdlHost.h"

namespace garden {
namespace {

TEST(SdlHost, KnowsItsDataFolderAndPlatform) {
    SdlHost host("/tmp/garden-data");
    EXPECT_EQ(host.persistentDataPath(), "/tmp/garden-data");
    EXPECT_EQ(host.platformName(), "Linux");
}

TEST(SdlHost, KeepsTheScreenAwakeOnRequest) {
    // SDL turns the screen saver off by default when video starts; this hint leaves it on, so the
    // later switch to off shows the host's own call.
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

TEST(SdlHost, ItsGalleryIsThePicturesFolderAndAsksNoPermission) {
    SdlHost host("/tmp/garden-data", "/tmp/garden-data/Pictures");
    EXPECT_EQ(host.galleryFolder(), "/tmp/garden-data/Pictures/Garden/");
    bool granted = false;
    EXPECT_TRUE(host.CheckPermissionAndRun([&] { granted = true; }));
    EXPECT_TRUE(granted);
}

// The environment for one test, put back afterwards.
class Environment {
public:
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        // The value is copied before setenv can invalidate the pointer, and nullopt keeps an unset
        // variable apart from an empty one.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        unsetenv(name);
    }
    ~Environment() {
        // Newest first, so a name saved twice ends on its oldest value: XDG_PICTURES_DIR goes back
        // to unset, then to what it was before the test.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (it->second) setenv(it->first, it->second->c_str(), 1); else unsetenv(it->first);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(SdlHost, FindsThePlayersPicturesFolder) {
    testing::TempDir home;
    Environment env;
    env.Set("HOME", home.path().string());
    env.Unset("XDG_PICTURES_DIR");
    env.Unset("XDG_CONFIG_HOME");
    EXPECT_EQ(XdgPicturesFolder(), home / "Pictures") << "no user-dirs file";

    std::filesystem::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                        << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(XdgPicturesFolder(), home / "Bilder");
    EXPECT_EQ(SdlHost("/tmp/garden-data").galleryFolder(), home / "Bilder" / "Garden/");

    // The variable wins although user-dirs.dirs still names Bilder.
    env.Set("XDG_PICTURES_DIR", "/srv/photos");
    EXPECT_EQ(XdgPicturesFolder(), "/srv/photos");
}

}  // namespace
}  // namespace garden
