/*
 * Checks that a log keeps its lines in order, marks errors, obeys its switch, and is reached by
 * the free functions through a log set per thread. TakeLines empties the log as it reads, while
 * lines only looks. A test that sets the thread's log has to put back null, because a later one
 * starts from there.
 */
#include <gtest/gtest.h>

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
    // The echo is handed a view, so the text is copied into a string that outlasts the call.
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

TEST(Log, LogLineAndLogErrorWriteToTheThreadsLog) {
    Log outer, inner;
    // SetThreadLog returns the log it replaces, which lets a caller nest logs and restore the
    // former one.
    EXPECT_EQ(SetThreadLog(&outer), nullptr);
    LogLine("to outer");
    EXPECT_EQ(SetThreadLog(&inner), &outer);
    LogError("bad picture");
    EXPECT_EQ(ThreadLog(), &inner);
    EXPECT_EQ(SetThreadLog(&outer), &inner);
    LogLine("outer again");
    // Both logs are locals, so the thread must let go of them before they are destroyed.
    EXPECT_EQ(SetThreadLog(nullptr), &outer);
    EXPECT_EQ(outer.TakeLines(), (Lines{"to outer", "outer again"}));
    EXPECT_EQ(inner.TakeLines(), (Lines{"Error: bad picture"}));
}

TEST(Log, LogLineWithoutALogGoesToStderr) {
    ASSERT_EQ(ThreadLog(), nullptr);
    ::testing::internal::CaptureStderr();
    LogLine("no engine here");
    LogError("nor here");
    // Without a log the error goes out bare, with no "Error: " in front.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no engine here\nnor here\n");
}

TEST(Log, FirstDigits) {
    // The first run of digits counts, so "a1b22" gives "1". The result is text, which keeps the
    // zeros of "007".
    const std::pair<const char*, const char*> cases[] = {
        {"Stain12", "12"}, {"a1b22", "1"}, {"007x", "007"}, {"Lot 3 of 45", "3"},
        {"none", ""},      {"", ""},       {"Day6", "6"},   {"12", "12"},
    };
    for (auto [text, digits] : cases) EXPECT_EQ(FirstDigits(text), digits) << text;
}

}  // namespace
}  // namespace garden
