// Timed routines: waits on game time, frames and the end of the frame; stopping;
// routines ending with their component or object; delayed calls by name.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Routines.h"

namespace garden::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A countdown written the way game code writes one.
class Ticker : public Component {
    GARDEN_COMPONENT(Ticker)
public:
    int timer = 3;
    std::vector<std::pair<long, int>> shown;  // (frame, value)
    RoutineHandle handle;
    // Counts down before it waits, so the first value shows as soon as the routine starts. From 3
    // it records 2 at once, 1 after one second, 0 after two and -1 after three, four entries in
    // all.
    Routine Countdown() {
        while (timer >= 1) {
            --timer;
            shown.emplace_back(engine().time().frameCount(), timer);
            co_await WaitForSeconds{1};
        }
        shown.emplace_back(engine().time().frameCount(), -1);  // time up
    }
    // Counts before each wait, so starting it gives 1 and n frames make n + 1. It has no end of
    // its own, and the counter must stay alive for as long as frames are run.
    Routine Frames(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextFrame{};
        }
    }
    Routine AtEndOfFrame(std::vector<std::string>* out) {
        co_await EndOfFrame{};
        out->push_back("end of frame");
    }
    void Hello() { ++hellos; }
    int hellos = 0;
};

// Invoke looks methods up by their registered name, so without this line the delayed call to Hello
// would find nothing.
GARDEN_REGISTER(Ticker) { kind.Method("Hello", &Ticker::Hello); }

class Routines : public ::testing::Test {
protected:
    Engine engine{EngineSettings{}, EngineServices::Headless()};
    // Declared after the engine because its initializer creates the object in that engine's active
    // scene.
    Ticker& ticker = engine.scenes().active().CreateObject("T").AddComponent<Ticker>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
};

TEST_F(Routines, CountdownTakesItsFirstSecondAtOnceAndEndsOnTime) {
    ticker.handle = ticker.StartRoutine(ticker.Countdown());
    ASSERT_EQ(ticker.shown.size(), 1u) << "a routine runs to its first wait when started";
    EXPECT_EQ(ticker.shown[0].second, 2);
    Frames(59);
    EXPECT_EQ(ticker.shown.size(), 1u) << "not before one second";
    Frames(1);
    ASSERT_EQ(ticker.shown.size(), 2u) << "exactly 60 frames of 1/60 s";
    EXPECT_EQ(ticker.shown[1], (std::pair<long, int>{60, 1}));
    // Two more seconds bring the 0 at frame 120 and the closing -1 at frame 180.
    Frames(120);
    ASSERT_EQ(ticker.shown.size(), 4u);
    EXPECT_EQ(ticker.shown[3], (std::pair<long, int>{180, -1})) << "time is up 3 s after a start at 3";
    EXPECT_FALSE(ticker.handle.running());
}

// Quarters, halves and eighths are exact in binary, unlike 1/60, so the sum lands on one second
// precisely. A wait that asked for more than its time, rather than at least its time, would end a
// frame late here.
TEST(RoutineWait, EndsOnTheFrameWhoseTimesAddUpToItExactly) {
    // Frame times that sum to one second with no rounding at all.
    const std::pair<float, int> cases[] = {{0.25f, 4}, {0.5f, 2}, {0.125f, 8}, {1.0f, 1}};
    for (auto [frameTime, frames] : cases) {
        SCOPED_TRACE(frameTime);
        // A new engine for each case starts the frame count from zero, so the recorded frame
        // equals the number of frames run.
        Engine engine{EngineSettings{}, EngineServices::Headless()};
        Ticker& ticker = engine.scenes().active().CreateObject("T").AddComponent<Ticker>();
        ticker.timer = 2;
        ticker.handle = ticker.StartRoutine(ticker.Countdown());
        // Runs all frames but the last. For the 1 s case that is none, and the check below follows
        // directly on the start.
        for (int i = 1; i < frames; ++i) engine.Frame(frameTime);
        EXPECT_EQ(ticker.shown.size(), 1u) << "not before one second";
        engine.Frame(frameTime);
        ASSERT_EQ(ticker.shown.size(), 2u) << "on the frame that makes one second";
        EXPECT_EQ(ticker.shown[1], (std::pair<long, int>{frames, 0}));
    }
}

TEST_F(Routines, StoppingByHandleAndStoppingAnEndedRoutine) {
    ticker.handle = ticker.StartRoutine(ticker.Countdown());
    ticker.StopRoutine(ticker.handle);
    // Left running, the countdown would have added two more entries in these two seconds.
    Frames(120);
    EXPECT_EQ(ticker.shown.size(), 1u);
    ticker.StopRoutine(ticker.handle);  // already ended: nothing happens
    ticker.StopRoutine(RoutineHandle{});
    // The stopped run left the timer at 2. From 1, the new run records 0 at once and -1 after one
    // second, so it ends by itself before it is stopped again below.
    ticker.timer = 1;
    ticker.handle = ticker.StartRoutine(ticker.Countdown());
    Frames(60);
    EXPECT_FALSE(ticker.handle.running());
    ticker.StopRoutine(ticker.handle);
    EXPECT_EQ(ticker.shown.back().second, -1);
}

TEST_F(Routines, TimeScaleZeroFreezesTimedWaitsButNotFrameWaits) {
    int frames = 0;
    ticker.StartRoutine(ticker.Countdown());
    ticker.StartRoutine(ticker.Frames(&frames));
    engine.time().SetTimeScale(0);
    Frames(300);
    EXPECT_EQ(ticker.shown.size(), 1u);
    // One count from the start plus one for each of the 300 frames.
    EXPECT_EQ(frames, 301);
    engine.time().SetTimeScale(1);
    Frames(60);
    EXPECT_EQ(ticker.shown.size(), 2u);
}

TEST_F(Routines, EndWithTheirObjectHiddenOrDestroyedButNotWithADisabledComponent) {
    int frames = 0;
    ticker.StartRoutine(ticker.Frames(&frames));
    ticker.SetEnabled(false);
    Frames(2);
    // One count from the start and two from the frames.
    EXPECT_EQ(frames, 3) << "a disabled component keeps its routines";
    ticker.gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(frames, 3) << "hiding the object stops them";
    ticker.gameObject().SetActive(true);
    ticker.SetEnabled(true);
    // A fresh start is needed, as the earlier routine was stopped by the hiding. Its run to the
    // first wait makes the count 4, and the destroy below must keep it there.
    ticker.StartRoutine(ticker.Frames(&frames));
    engine.scenes().DestroyNow(ticker.gameObject());
    Frames(2);
    EXPECT_EQ(frames, 4);
    // The ticker is destroyed by now, so only the engine and the local counter are read.
    EXPECT_EQ(engine.routines().running(), 0u);
}

TEST_F(Routines, CannotStartOnAHiddenObject) {
    ticker.gameObject().SetActive(false);
    int frames = 0;
    auto h = ticker.StartRoutine(ticker.Frames(&frames));
    EXPECT_FALSE(h.running());
    // Not even the part before the first wait has run: calling Frames only makes the routine, and
    // StartRoutine is what would set it going.
    EXPECT_EQ(frames, 0);
}

TEST_F(Routines, EndOfFrameWaitResumesAfterTheFrameIsDrawn) {
    std::vector<std::string> order;
    ticker.StartRoutine(ticker.AtEndOfFrame(&order));
    EXPECT_TRUE(order.empty());
    engine.Frame(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"end of frame"}));
}

TEST_F(Routines, InvokeCallsAMethodByNameAfterADelay) {
    ticker.Invoke("Hello", 1.0f);
    Frames(59);
    EXPECT_EQ(ticker.hellos, 0);
    Frames(1);
    EXPECT_EQ(ticker.hellos, 1);
    // An unknown name does not fail at the call site. The error shows up in the engine's log,
    // which is read after a frame has passed.
    ticker.Invoke("NoSuchMethod", 0);
    Frames(1);
    EXPECT_EQ(engine.log().lines().back(), "Error: Invoke: Ticker has no method \"NoSuchMethod\"");
}

}  // namespace
}  // namespace garden::testing
