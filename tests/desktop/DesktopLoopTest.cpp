// The window loop on SDL's windowless "dummy" video driver: a probe component
// pushes the events a player's desktop would send and records what the game saw.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/sdl/Desktop.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteRenderer.h"
#include "support/TempDir.h"

namespace garden {

// Runs RunDesktop on SDL's dummy video driver, with probe components playing both the desktop and
// the witness. A probe's Update counts frames and pushes events into SDL's queue; the loop takes
// them out and turns them into pause, resume, back and quit, which the probe keeps in public
// fields. An event pushed in one frame shows its effect in a later one, so the script in Update is
// spread over several frames. The tests read the fields after RunDesktop has returned, which works
// because the engine and its scene outlive the loop.
class DesktopLoopProbe : public Component {
    GARDEN_COMPONENT(DesktopLoopProbe)
public:
    int frames = 0;
    std::vector<std::string> seen;
    int portraitWidth = 0, portraitHeight = 0, landscapeWidth = 0, landscapeHeight = 0;
    bool backPressed = false;
    float longestDelta = 0;

    // SDL copies the event into its queue, so the local may go out of scope as soon as this
    // returns.
    static void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }

    void Update() override {
        ++frames;
        // A running maximum: a single long frame is enough to break the 0.1 limit the test checks.
        longestDelta = std::max(longestDelta, engine().time().unscaledDeltaTime());
        switch (frames) {
            case 1: {
                // Read before frame 2 asks for landscape, so this is the size of the upright
                // layout.
                portraitWidth = engine().screen().width();
                portraitHeight = engine().screen().height();
                Push(SDL_WINDOWEVENT_FOCUS_LOST);
                // The key is queued behind the focus loss, so the press has to reach the game
                // although the window has just lost focus.
                SDL_Event key{};
                key.type = SDL_KEYDOWN;
                key.key.keysym.sym = SDLK_ESCAPE;
                SDL_PushEvent(&key);
                break;
            }
            case 2:
                backPressed = engine().input().backPressedThisFrame();
                Push(SDL_WINDOWEVENT_FOCUS_GAINED);
                // The turn is asked for here and measured in frame 4, which leaves frame 3 for it
                // to take effect.
                engine().screen().SetOrientation(ScreenOrientation::LandscapeLeft);
                break;
            case 4:
                landscapeWidth = engine().screen().width();
                landscapeHeight = engine().screen().height();
                break;
            case 5: {
                // The close is pushed during frame 5 and must be handled before a sixth Update,
                // hence the count of 5 in the test.
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                break;
            }
            case 60:
                engine().Quit();  // the close never arrived: end the run rather than hang
                break;
        }
    }
    // Pause, resume and quit go into one list, so a missing, doubled or misplaced call makes the
    // comparison in the test fail.
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

GARDEN_REGISTER(DesktopLoopProbe) {}

// Closes the window after a few frames, for --stats.
class DesktopStatsProbe : public Component {
    GARDEN_COMPONENT(DesktopStatsProbe)
public:
    int frames = 0;
    void Update() override {
        // Returns in every frame but the fourth, so the close is pushed once and the stats should
        // hold four lines.
        if (++frames != 4) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
};

GARDEN_REGISTER(DesktopStatsProbe) {}

namespace {

TEST(RunDesktop, RunsTheGameInAWindowUntilItIsClosed) {
    // SDL reads this variable when its video starts, so it has to be set before RunDesktop; the
    // last argument replaces a value that is already there.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::TempDir dir;
    Engine engine(EngineSettings{}, EngineServices::Headless(dir.path()));
    auto& probe = engine.scenes().active().CreateObject("Probe").AddComponent<DesktopLoopProbe>();

    EXPECT_EQ(RunDesktop(engine, DesktopOptions{}), 0);
    unsetenv("SDL_VIDEODRIVER");

    EXPECT_EQ(probe.frames, 5) << "closing the window ends the loop";
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(probe.backPressed) << "Escape is the back key";
    // The screen is the drawn area: the 9:16 layout, turned when the game turns it.
    ASSERT_GT(probe.portraitHeight, 0);
    // The ratio is compared and not the size, which the test does not fix; the assertion before it
    // rules out a division by zero.
    EXPECT_NEAR(float(probe.portraitWidth) / float(probe.portraitHeight), 1080.0f / 1920.0f, 0.01f);
    ASSERT_GT(probe.landscapeHeight, 0);
    EXPECT_NEAR(float(probe.landscapeWidth) / float(probe.landscapeHeight), 1920.0f / 1080.0f, 0.01f);
    EXPECT_LE(probe.longestDelta, 0.1f) << "frame times are clamped";
    EXPECT_EQ(engine.lastFrame().width, probe.landscapeWidth) << "frames were drawn at the screen's size";
    // The pointer cast gives null for an unrelated renderer type, so this passes when the engine
    // is left with a NullRenderer after the loop.
    EXPECT_NE(dynamic_cast<NullRenderer*>(&engine.renderer()), nullptr) << "the window's renderer is gone with the window";
}

TEST(RunDesktop, WritesEachFramesCpuAndDrawCallsWhenAskedForStats) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::TempDir dir;
    Engine engine(EngineSettings{}, EngineServices::Headless(dir.path()));
    Scene& scene = engine.scenes().active();
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 5;
    Sprite square;
    square.id = "square";
    auto white = std::make_shared<PixelImage>();
    white->width = white->height = 4;
    white->rgba.assign(4 * 4 * 4, 255);
    square.pixels = white;
    square.size = {4, 4};
    // Four pixels at four pixels a unit make the square one unit wide, well inside the camera's
    // view at the origin.
    square.pixelsPerUnit = 4;
    scene.CreateObject("Square").AddComponent<SpriteRenderer>().sprite = &engine.assets().AddSprite(std::move(square));
    auto& probe = scene.CreateObject("Probe").AddComponent<DesktopStatsProbe>();

    DesktopOptions options;
    options.stats = dir / "stats.tsv";
    EXPECT_EQ(RunDesktop(engine, options), 0);
    unsetenv("SDL_VIDEODRIVER");

    std::ifstream in(options.stats);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Stops the test here on a wrong count; with an empty file the loop below would check nothing
    // and pass.
    ASSERT_EQ(int(lines.size()), probe.frames) << "one line a frame";
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string sceneName;
        // A field that is absent or not a number leaves -1 or 0 here, and both values fail the
        // checks below.
        double cpuMs = -1;
        int drawCalls = -1;
        // Read up to the tab, so a scene name with spaces stays whole; the two numbers after it
        // are split at white space.
        std::getline(fields, sceneName, '\t');
        fields >> cpuMs >> drawCalls;
        EXPECT_EQ(sceneName, engine.scenes().activeSceneName()) << line;
        EXPECT_GT(cpuMs, 0) << line;
        EXPECT_GE(drawCalls, 1) << "the square is drawn: " << line;
    }
}

}  // namespace
}  // namespace garden
