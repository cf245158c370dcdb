// The `garden` executable: the desktop game, and its headless runner for tests,
// tools and reviews (see --help and the README).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/Options.h"
#include "app/StartGame.h"
#include "platform/Engine.h"
#include "platform/FolderLock.h"
#include "platform/automation/Driver.h"

#ifdef GARDEN_HAVE_SDL
#include "platform/sdl/Desktop.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlPictures.h"
#endif
#ifdef __EMSCRIPTEN__
#include "core/GrownUpNotes.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebFront.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebStorage.h"
#endif

#ifndef GARDEN_ASSETS_DIR
// Used only when the build defines no folder; being relative, it is then looked up from the
// working directory.
#define GARDEN_ASSETS_DIR "assets"
#endif

using namespace garden;

namespace {

// The most specific choice wins: the option, then a non-empty GARDEN_ASSETS variable, then the
// folder fixed at build time.
std::filesystem::path AssetsDir(const Options& o) {
    if (o.assetsDir) return *o.assetsDir;
    if (const char* env = std::getenv("GARDEN_ASSETS"); env && *env) return env;
    return GARDEN_ASSETS_DIR;
}

int RunDrive(Engine& engine) {
    Driver driver(engine);
#ifdef GARDEN_HAVE_SDL
    // The driver gets a way to make screenshots only in builds with SDL; the lambda holds the
    // engine by reference, and the engine outlives this function's driver.
    driver.screenshot = [&engine](const std::filesystem::path& png) { return RenderScreenshot(engine, png); };
#endif
    driver.Step(1);  // the first scene becomes active at the end of the first frame
    std::string line;
    while (!driver.quitRequested() && Driver::ReadLine(std::cin, line)) {
        // A blank line gets no reply, so a program that counts replies must count only its
        // non-blank lines.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // std::endl flushes, so a program driving the game through a pipe gets each reply before
        // it has to send its next command.
        std::cout << driver.HandleLine(line) << std::endl;
    }
    if (!driver.quitRequested()) engine.Quit();  // input closed: quit as a player would
    return 0;
}

int RunHeadless(Engine& engine, const Options& o) {
    Driver driver(engine);
    // Both limits may be given, and they add up: the frames run first, then the seconds. With
    // neither, one frame is run. --frames 0 counts as given, so it steps no frames and skips that
    // default.
    if (o.frames) driver.Step(*o.frames);
    if (o.seconds) driver.StepSeconds(*o.seconds);
    if (!o.frames && !o.seconds) driver.Step(1);
    int rc = 0;
    if (o.screenshot) {
#ifdef GARDEN_HAVE_SDL
        if (!RenderScreenshot(engine, *o.screenshot)) {
            std::fprintf(stderr, "garden: could not write %s\n", o.screenshot->string().c_str());
            // The failure is only remembered here, so that the engine is still paused and quit
            // below before the exit code is returned.
            rc = 1;
        }
#else
        std::fprintf(stderr, "garden: screenshots need the SDL front end, which this build lacks\n");
        rc = 1;
#endif
    }
    engine.SetPaused(true);
    engine.Quit();
    return rc;
}

// The exit status of a copy that found its data folder held by another.
constexpr int kOpenElsewhere = 3;

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef __EMSCRIPTEN__
    // The page's ?drive: frames only by the protocol's step, in the page itself.
    WebOptions web;
    if (auto it = std::find(args.begin(), args.end(), "--drive"); it != args.end()) {
        web.drive = true;
        args.erase(it);
    }
#endif
    std::string error;
    auto parsed = ParseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "garden: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    const Options& o = *parsed;
    if (o.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }

    const auto dataDir = o.dataDir ? *o.dataDir : DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);

    EngineSettings settings;
    settings.assetsDir = AssetsDir(o);
    settings.dataDir = dataDir;
    settings.seed = o.seedGiven ? o.seed : uint64_t(std::random_device{}());
    settings.culture = o.culture;
    settings.probeUrl = o.probeUrl;
    settings.showFrameRate = o.fps;
    settings.screenWidth = o.width;
    settings.screenHeight = o.height;
    settings.degradeMissingContent = true;

    auto echo = [](std::string_view line) { std::fprintf(stderr, "%.*s\n", int(line.size()), line.data()); };

    // Held for the whole run: a second copy on this folder only says that the
    // game is open already, and ends without touching the store or any file.
    // In the browser the page took the tabs' lock before main (WebStorage).
    const auto folderLock = LockFolder(dataDir);
#ifdef __EMSCRIPTEN__
    const bool openElsewhere = WebStorage::PageState() == WebStorage::Kept::Elsewhere;
#else
    const bool openElsewhere = !folderLock->Acquire();
#endif
    if (openElsewhere)
        echo("Garden: the game is already open on the data folder " + dataDir.string() + " (" +
             folderLock->problem() + "); this copy says so and ends without writing anything");
    else if (!folderLock->problem().empty())
        echo("Garden: " + folderLock->problem() + "; two copies on this folder would not be told apart");

    EngineServices services;
    if (openElsewhere) {
        services.store = std::make_unique<MemoryStore>();
    } else {
#ifdef __EMSCRIPTEN__
        // The file lives in memory and reaches the browser's storage by
        // write-backs (WebStorage), so SQLite keeps a plain rollback journal there.
        SqliteStore::Options storeOptions;
        storeOptions.writeAheadLog = false;
        services.store = std::make_unique<SqliteStore>(dataDir / "progress.sqlite", echo, storeOptions);
#else
        services.store = std::make_unique<SqliteStore>(dataDir / "progress.sqlite", echo);
#endif
    }
    if (o.clock) {
        auto t = DateTime::ParseIso(*o.clock);
        if (!t) {
            std::fprintf(stderr, "garden: --clock takes YYYY-MM-DDTHH:MM:SS\n");
            return 2;
        }
        services.clock = std::make_unique<ManualClock>(*t);
    }
#ifdef __EMSCRIPTEN__
    services.pictures = std::make_unique<SdlPictures>();
    services.audio = std::make_unique<WebAudio>(SdlAudio::Open());
    services.host = std::make_unique<WebHost>(dataDir);
#elif defined(GARDEN_HAVE_SDL)
    // Captures draw offscreen, so headless runs have them too.
    services.pictures = std::make_unique<SdlPictures>();
    if (!o.headless) services.audio = MakeAudioDevice();
    if (!o.headless && !openElsewhere) {
        // Pictures saved in a run with its own data folder stay inside it.
        services.host = std::make_unique<SdlHost>(dataDir, o.dataDir ? *o.dataDir / "Pictures" : std::filesystem::path());
    }
#endif
    if (!services.host) services.host = std::make_unique<RecordingHost>(dataDir);

    try {
        auto owned = std::make_unique<Engine>(settings, std::move(services));
        Engine& engine = *owned;
        engine.log().SetEcho(echo);
        engine.log().SetEchoColours(isatty(fileno(stderr)) != 0);
        // Written while the engine was made, before the echo was set.
        for (const std::string& problem : engine.assets().problems()) echo("Error: " + problem);
        if (auto failed = openElsewhere ? StartOpenElsewhere(engine) : StartGame(engine, o.scene)) {
#ifdef __EMSCRIPTEN__
            WebStartFailed(*failed);
            return 1;
#endif
            std::fprintf(stderr, "garden: %s\n", failed->c_str());
            return openElsewhere ? kOpenElsewhere : 1;
        }
        if (openElsewhere && o.headless) {
            // Its screen runs until it ends itself; a screenshot is taken where asked.
            Driver driver(engine);
            if (o.seconds || o.frames) return RunHeadless(engine, o) == 0 ? kOpenElsewhere : 1;
            for (int frame = 0; frame < 60 * 60 && !engine.quitRequested(); ++frame) driver.Step(1);
            return kOpenElsewhere;
        }
#ifdef __EMSCRIPTEN__
        web.storeNote = [](const std::string& text) {
            if (text.empty()) GrownUpNotes::Clear("store");
            else GrownUpNotes::Set("store", text);
        };
        // The page's frames run the game from here on; main returns at once.
        return RunWeb(std::move(owned), std::move(web)) ? 0 : 1;
#endif
        if (o.headless) return o.drive ? RunDrive(engine) : RunHeadless(engine, o);
#ifdef GARDEN_HAVE_SDL
        DesktopOptions desktop;
        desktop.fullscreen = o.fullscreen;
        if (o.stats) desktop.stats = *o.stats;
        const int rc = RunDesktop(engine, desktop);
        return openElsewhere ? kOpenElsewhere : rc;
#else
        std::fprintf(stderr, "garden: this build has no window; run with --headless\n");
        return 1;
#endif
    } catch (const std::exception& e) {
#ifdef __EMSCRIPTEN__
        WebStartFailed(e.what());
        return 1;
#endif
        std::fprintf(stderr, "garden: %s\n", e.what());
        return 1;
    }
}
