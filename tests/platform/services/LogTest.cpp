#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace garden {
namespace {

using Lines = std::vector<std::string>;

TEST(Log, KeepsLinesInOrderUntilTaken) {
    Log log;
    log.Write("one");
    log.Error("bad scene");
    log.Write("two");
    EXPECT_EQ(log.lines(), (Lines{"one", "Error: bad scene", "two"}));
    EXPECT_EQ(log.TakeLines(), (Lines{"one", "Error: bad scene", "two"}));
    EXPECT_TRUE(log.TakeLines().empty());
}

TEST(Log, SwitchedOffSkipsGameLinesButKeepsErrors) {
    Log log;
    Lines echoed;
    log.SetEcho([&](std::string_view l) { echoed.emplace_back(l); });
    log.SetEnabled(false);
    EXPECT_FALSE(log.enabled());
    log.Write("SoundPlay");
    log.Error("missing file");
    log.SetEnabled(true);
    log.Write("back on");
    EXPECT_EQ(log.TakeLines(), (Lines{"Error: missing file", "back on"}));
    EXPECT_EQ(echoed, (Lines{"Error: missing file", "back on"}));
}

TEST(Log, LogLineWritesThroughTheNewestEngine) {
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

TEST(Log, LogLineWithoutAnEngineGoesToStderr) {
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    ::testing::internal::CaptureStderr();
    LogLine("no engine here");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no engine here\n");
}

TEST(Log, FirstDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"Stain12", "12"}, {"a1b22", "1"}, {"007x", "007"}, {"Lot 3 of 45", "3"},
        {"none", ""},      {"", ""},       {"Day6", "6"},   {"12", "12"},
    };
    for (auto [text, digits] : cases) EXPECT_EQ(FirstDigits(text), digits) << text;
}

}  // namespace
}  // namespace garden
