// The reachability probe's address as a start option and through the drive
// protocol; nothing here leaves the machine (a refused address on loopback).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace garden::testing {
namespace {

using json = nlohmann::json;

// Feeds the commands to a real process and returns its parsed answers. A bad exit is recorded as a
// failure but does not stop the helper, so the caller still has to check the count before
// indexing.
std::vector<json> Drive(const std::vector<std::string>& lines, const std::string& extraArgs) {
    TempDir dir;
    {
        // Closed at the end of this scope, so the commands are on disk before the process starts.
        std::ofstream in(dir / "in.txt");
        for (auto& l : lines) in << l << "\n";
    }
    const std::string cmd = std::string("'") + GARDEN_EXECUTABLE + "' --headless --drive --scene Start --assets '" +
                            GARDEN_FIXTURES_DIR + "/drive' --data-dir '" + (dir / "data").string() + "' " + extraArgs +
                            " < '" + (dir / "in.txt").string() + "' > '" + (dir / "out.txt").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::vector<json> answers;
    std::ifstream out(dir / "out.txt");
    for (std::string line; std::getline(out, line);) answers.push_back(json::parse(line));
    return answers;
}

// The commands build on each other: read the address given at start, replace it and begin a probe,
// run two frames, wait for the outcome, then begin again with unusable text.
TEST(ProbeOption, TheAddressIsASettingAndTheResultIsReadable) {
    const auto answers = Drive({R"({"cmd":"probe"})",
                                R"({"cmd":"probe","url":"http://127.0.0.1:1/","start":true})",
                                R"({"cmd":"step","frames":2})",
                                R"({"cmd":"probe","wait":20})",
                                R"({"cmd":"probe","url":"no address","start":true})"},
                               "--probe-url 'http://127.0.0.1:9/'");
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0]["url"], "http://127.0.0.1:9/") << "--probe-url sets it";
    EXPECT_EQ(answers[0]["state"], "idle") << "nothing asks before the game does";

    EXPECT_EQ(answers[1]["url"], "http://127.0.0.1:1/");
    // Port 1 on loopback refuses at once; the wait is only a bound.
    EXPECT_EQ(answers[3]["state"], "done");
    // A failed probe also ends as done; reachable and error tell how it went.
    EXPECT_EQ(answers[3]["reachable"], false);
    EXPECT_NE(answers[3]["error"], "");

    EXPECT_EQ(answers[4]["state"], "done");
    // This answer comes without a further step or wait, and its text replaces the earlier
    // connection error.
    EXPECT_EQ(answers[4]["error"], "\"no address\" is not a web address");
}

}  // namespace
}  // namespace garden::testing
