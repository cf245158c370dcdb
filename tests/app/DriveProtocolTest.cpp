// The `garden --headless --drive` protocol, run as a real process: one JSON
// answer per command line, errors answered instead of crashing, and a clean quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TempDir.h"

namespace garden::testing {
namespace {

using json = nlohmann::json;

// The outcome of one process run. Answers are kept in output order, so answers[i] belongs to
// command i only while each command gives exactly one line; the tests therefore check the count
// before they index.
struct DriveRun {
    int exitCode = -1;
    std::vector<json> answers;
};

// Runs the real executable with the commands as its standard input and parses each output line as
// JSON. Standard output must carry nothing but answers, since json::parse throws on other text;
// diagnostics go to their own file. The shell sees extraArgs as it stands, so values with special
// characters must come already quoted.
DriveRun Drive(const std::vector<std::string>& lines, const std::string& extraArgs = "") {
    TempDir dir;
    {
        // The inner scope closes the file, and so flushes it, before the process reads it.
        std::ofstream in(dir / "in.txt");
        for (auto& l : lines) in << l << "\n";
    }
    const std::string cmd = std::string("'") + GARDEN_EXECUTABLE + "' --headless --drive --scene Start --assets '" +
                            GARDEN_FIXTURES_DIR + "/drive' --data-dir '" + (dir / "data").string() + "' --seed 3 " +
                            extraArgs + " < '" + (dir / "in.txt").string() + "' > '" + (dir / "out.txt").string() +
                            "' 2> '" + (dir / "err.txt").string() + "'";
    DriveRun run;
    const int status = std::system(cmd.c_str());
    // A process ended by a signal has no exit code; -1 keeps such a crash from passing as 0.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(dir / "out.txt");
    for (std::string line; std::getline(out, line);) run.answers.push_back(json::parse(line));
    return run;
}

// Answers are picked by position below, so a command added in the middle shifts the indexes that
// follow.
TEST(DriveProtocol, AnswersEveryCommandOnItsOwnLine) {
    const DriveRun run = Drive({
        R"({"cmd":"scene"})",
        R"({"cmd":"step","frames":3})",
        R"({"cmd":"tree"})",
        R"({"cmd":"click","path":"Canvas/Box"})",
        R"({"cmd":"store"})",
        R"({"cmd":"sounds"})",
        R"({"cmd":"clock","set":"2026-02-01T09:30:00"})",
        R"({"cmd":"quit"})",
    }, "--clock 2026-01-31T23:59:00");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 8u);
    for (auto& a : run.answers) EXPECT_TRUE(a.value("ok", false)) << a.dump();
    EXPECT_EQ(run.answers[0]["scene"], "Start");
    // Two frames run before the first command and the scene command adds none, so stepping three
    // gives 2 + 3 = 5.
    EXPECT_EQ(run.answers[1]["frame"], 5)
        << "a frame of no time puts the first scene in place, and one frame runs before the first command";

    const json& objects = run.answers[2]["objects"];
    auto find = [&](const std::string& path) -> json {
        for (auto& o : objects)
            if (o["path"] == path) return o;
        // An unknown path gives JSON null. Looking up a key in that temporary gives null again, so
        // a missing label fails its comparison without throwing.
        return json();
    };
    const json box = find("Canvas/Box");
    ASSERT_FALSE(box.is_null());
    EXPECT_EQ(box["components"], json::array({"Image"}));
    // These values are exact in floating point, and the library compares whole and fractional
    // numbers by value, so no tolerance is needed.
    EXPECT_EQ(box["color"], json::array({1, 0, 0, 0.5}));
    EXPECT_EQ(box["shown"], true);
    // 540 × 480 canvas units on a 1080 × 1920 canvas drawn at 1080 × 1920 pixels, centred.
    EXPECT_NEAR(box["screen"]["x"].get<double>(), 270, 0.5);
    // Centring gives (1080 - 540) / 2 = 270 across and (1920 - 480) / 2 = 720 down.
    EXPECT_NEAR(box["screen"]["y"].get<double>(), 720, 0.5);
    EXPECT_NEAR(box["screen"]["w"].get<double>(), 540, 0.5);
    EXPECT_EQ(find("Canvas/Label")["text"], "Hello");
    EXPECT_EQ(objects[0]["path"], "Main Camera") << "depth first in sibling order";
}

// Each line fails in its own way: broken JSON, an unknown command, no command key, a missing
// object, a negative count, an unreadable time, an unknown pointer action and an object without an
// animator. The scene command at the end shows that the process still answers afterwards.
TEST(DriveProtocol, BadCommandsAreAnsweredNotFatal) {
    const DriveRun run = Drive({
        "this is not json",
        R"({"cmd":"fly"})",
        R"({"nocmd":1})",
        R"({"cmd":"click","path":"Canvas/Nowhere"})",
        R"({"cmd":"step","frames":-2})",
        R"({"cmd":"clock","set":"yesterday"})",
        R"({"cmd":"pointer","action":"wiggle","x":1,"y":2})",
        R"({"cmd":"animator","path":"Canvas/Box"})",
        R"({"cmd":"scene"})",
    });
    EXPECT_EQ(run.exitCode, 0) << "input closing quits like a player would";
    ASSERT_EQ(run.answers.size(), 9u);
    // Leaves out the last answer, the one that is expected to succeed.
    for (size_t i = 0; i + 1 < run.answers.size(); ++i) {
        EXPECT_FALSE(run.answers[i]["ok"]) << i;
        // An absent error key reads as empty, so it fails here too.
        EXPECT_FALSE(run.answers[i].value("error", "").empty()) << i;
    }
    EXPECT_EQ(run.answers.back()["scene"], "Start");
}

// Refused commands come first and accepted ones after them, so the accepted answers are found by
// their offset from std::size(cases).
TEST(DriveProtocol, NumbersOutOfRangeAndOverlongLinesAreRefused) {
    struct Case {
        std::string line;
        const char* error;  // a part of the error answer
    };
    // The wordings tell two checks apart. JSON reads 1e20 and 2.5 as floating-point numbers,
    // refused as not whole, while -1 and 18446744073709551615 are integers, refused by range. The
    // latter is 2^64 - 1, which would become -1 if squeezed into a signed 64-bit integer.
    const Case cases[] = {
        {R"({"cmd":"step","frames":1e20})", "\"frames\" must be a whole number from 0 to 216000"},
        {R"({"cmd":"step","frames":2000000000})", "\"frames\" must be from 0 to 216000"},
        {R"({"cmd":"step","frames":18446744073709551615})", "\"frames\" must be from 0 to 216000"},
        {R"({"cmd":"step","frames":-1})", "\"frames\" must be from 0 to 216000"},
        {R"({"cmd":"step","frames":2.5})", "\"frames\" must be a whole number"},
        {R"({"cmd":"step","frames":"10"})", "\"frames\" must be a whole number"},
        {R"({"cmd":"step","seconds":1e300})", "\"seconds\" must be a number from 0"},
        {R"({"cmd":"step","seconds":3600.5})", "\"seconds\" must be a number from 0"},
        {R"({"cmd":"step","seconds":-0.5})", "\"seconds\" must be a number from 0"},
        {R"({"cmd":"pointer","action":"down","x":1e40,"y":2})", "\"x\" must be a number"},
        {R"({"cmd":"pointer","action":"down","x":1,"y":"high"})", "\"y\" must be a number"},
        {R"({"cmd":"drag","from":{"x":1,"y":1},"to":{"x":2,"y":2},"frames":0})", "\"frames\" must be from 1 to 3600"},
        {R"({"cmd":"drag","from":{"x":1,"y":1},"to":{"x":2,"y":2},"frames":1e9})", "\"frames\" must be a whole number"},
        {R"({"cmd":"log","pad":")" + std::string(70000, 'x') + R"("})", "a command line holds at most 65536 bytes"},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) lines.push_back(c.line);
    // The limits themselves are accepted.
    lines.push_back(R"({"cmd":"step","frames":0})");
    lines.push_back(R"({"cmd":"step","seconds":0.05})");
    lines.push_back(R"({"cmd":"drag","from":{"x":1,"y":1},"to":{"x":2,"y":2},"frames":1})");
    lines.push_back(R"({"cmd":"scene"})");
    const DriveRun run = Drive(lines);
    EXPECT_EQ(run.exitCode, 0);
    // The 4 are the accepted commands appended after the table.
    ASSERT_EQ(run.answers.size(), std::size(cases) + 4);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Cut short because the padded case is over 70000 characters long.
        SCOPED_TRACE(cases[i].line.substr(0, 80));
        EXPECT_EQ(run.answers[i]["ok"], false);
        EXPECT_NE(run.answers[i].value("error", "").find(cases[i].error), std::string::npos) << run.answers[i].dump();
    }
    const json& zero = run.answers[std::size(cases)];
    EXPECT_EQ(zero["ok"], true);
    // Frame numbers run on through the session, so the difference from the zero-frame answer
    // isolates this step: 3 frames in 0.05 s is 60 a second.
    const json& afterSeconds = run.answers[std::size(cases) + 1];
    EXPECT_EQ(afterSeconds["frame"].get<int>() - zero["frame"].get<int>(), 3) << "0.05 s is three frames";
    EXPECT_EQ(run.answers[std::size(cases) + 2]["ok"], true);
    EXPECT_EQ(run.answers.back()["scene"], "Start");
}

// Runs without the drive protocol: the process ends by itself after two frames and must leave its
// store file behind.
TEST(DriveProtocol, StoreIsWrittenUnderTheDataDir) {
    TempDir dir;
    const std::string cmd = std::string("'") + GARDEN_EXECUTABLE + "' --headless --frames 2 --scene Start --assets '" +
                            GARDEN_FIXTURES_DIR + "/drive' --data-dir '" + dir.path().string() + "' > /dev/null 2>&1";
    // The raw status is 0 only for a normal exit with code 0, so a crash fails as well.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "progress.sqlite"));
}

// Each cpu answer hands over the samples gathered since the one before. Four frames before
// recording give none, seven steps and a click give nine, and three frames after recording stops
// give none.
TEST(DriveProtocol, CpuSamplesEveryFrameSteppedWhileRecording) {
    const DriveRun run = Drive({
        R"({"cmd":"step","frames":4})",
        R"({"cmd":"cpu","record":true})",
        R"({"cmd":"step","frames":7})",
        R"({"cmd":"click","path":"Canvas/Box"})",
        R"({"cmd":"cpu"})",
        R"({"cmd":"cpu","record":false})",
        R"({"cmd":"step","frames":3})",
        R"({"cmd":"cpu"})",
    });
    ASSERT_EQ(run.answers.size(), 8u);
    EXPECT_TRUE(run.answers[1]["scenes"].empty()) << "nothing is sampled before recording starts";
    EXPECT_TRUE(run.answers[1]["recording"]);
    const json& scenes = run.answers[4]["scenes"];
    ASSERT_EQ(scenes.size(), 1u) << scenes.dump();
    // Must hold before the lookups below, because operator[] on a const json does not insert a
    // missing key and its behaviour is then undefined.
    ASSERT_TRUE(scenes.contains("Start"));
    EXPECT_EQ(scenes["Start"].size(), 7u + 2u) << "seven steps and the click's two frames";
    // Times depend on the machine, so just the sign is checked.
    for (const json& ms : scenes["Start"]) EXPECT_GE(ms.get<double>(), 0.0);
    EXPECT_TRUE(run.answers[5]["scenes"].empty()) << "each answer holds only frames since the last";
    EXPECT_FALSE(run.answers[5]["recording"]);
    EXPECT_TRUE(run.answers[7]["scenes"].empty()) << "recording off samples nothing";
}

// A start scene that does not exist must end the process with code 1 and be named on the error
// stream.
TEST(DriveProtocol, UnknownStartSceneFailsClearly) {
    TempDir dir;
    const std::string cmd = std::string("'") + GARDEN_EXECUTABLE + "' --headless --frames 2 --scene Nowhere --assets '" +
                            GARDEN_FIXTURES_DIR + "/drive' --data-dir '" + dir.path().string() + "' > /dev/null 2> '" +
                            (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream err(dir / "err.txt");
    std::stringstream text;
    text << err.rdbuf();
    EXPECT_NE(text.str().find("Nowhere"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace garden::testing

namespace garden::testing {
namespace {

// Bad command lines stop before anything starts, with the usage text.
TEST(CommandLine, BadOptionsAreRefusedWithTheUsage) {
    // In turn: an unknown option, --drive without --headless, a negative duration, a count that is
    // not a number, and an option without its value.
    const char* cases[] = {"--bogus", "--drive", "--headless --seconds -1", "--headless --frames many", "--scene"};
    for (const char* args : cases) {
        // A new directory for each case, so the usage text found below comes from this run.
        TempDir dir;
        const std::string cmd = std::string("'") + GARDEN_EXECUTABLE + "' " + args + " > /dev/null 2> '" +
                                (dir / "err.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        // Distinct from the 1 that an unknown start scene gives.
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
        std::ifstream err(dir / "err.txt");
        std::stringstream text;
        text << err.rdbuf();
        EXPECT_NE(text.str().find("usage: garden"), std::string::npos) << args;
    }
}

}  // namespace
}  // namespace garden::testing
