// The engine makes its log the thread's log while it lives and while it runs
// a frame, so that code below the engine (which cannot name it) logs into it.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace garden {
namespace {

using Lines = std::vector<std::string>;

// Logs one line a frame, as game code does without an engine at hand.
class FrameLogger : public Component {
    GARDEN_COMPONENT(FrameLogger)
public:
    std::string line;
    void Update() override { LogLine(line); }
};

GARDEN_REGISTER(FrameLogger) {}

TEST(EngineLog, LogLineWritesThroughTheNewestEngine) {
    testing::TempDir dir;
    Engine outer(EngineSettings{}, EngineServices::Headless(dir.path()));
    LogLine("to outer");
    {
        Engine inner(EngineSettings{}, EngineServices::Headless(dir.path()));
        LogLine("to inner");
        EXPECT_EQ(inner.log().TakeLines(), (Lines{"to inner"}));
    }
    LogLine("outer again");
    EXPECT_EQ(outer.log().TakeLines(), (Lines{"to outer", "outer again"}));
    outer.log().SetEnabled(false);
    LogLine("hidden");
    EXPECT_TRUE(outer.log().TakeLines().empty());
}

TEST(EngineLog, AFrameOfTheOuterEngineLogsIntoItsOwnLog) {
    Engine outer(EngineSettings{}, EngineServices::Headless());
    outer.scenes().active().CreateObject("Logger").AddComponent<FrameLogger>().line = "outer frame";
    Engine inner(EngineSettings{}, EngineServices::Headless());
    outer.Frame(1.0f / 60.0f);
    EXPECT_EQ(outer.log().TakeLines(), (Lines{"outer frame"}));
    EXPECT_TRUE(inner.log().TakeLines().empty());
    LogLine("between frames");
    EXPECT_EQ(inner.log().TakeLines(), (Lines{"between frames"})) << "the newest engine's again after the frame";
}

TEST(EngineLog, TheLogBeforeTheEngineComesBackWhenItEnds) {
    Log own;
    SetThreadLog(&own);
    {
        Engine engine(EngineSettings{}, EngineServices::Headless());
        EXPECT_EQ(ThreadLog(), &engine.log());
    }
    EXPECT_EQ(ThreadLog(), &own);
    LogLine("mine");
    EXPECT_EQ(own.TakeLines(), (Lines{"mine"}));
    SetThreadLog(nullptr);
}

}  // namespace
}  // namespace garden
