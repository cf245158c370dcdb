// Two copies of the game on one data folder, as two real processes: the second
// finds the folder held, shows that the game is open already, says so in the
// log and ends without writing anything; the first plays on untouched.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "play/core/PlayFixture.h"
#include "platform/Assets.h"
#include "platform/ui/Image.h"
#include "core/GameOpenElsewhere.h"
#include "pictures/PictureFiles.h"
#include "platform/FolderLock.h"
#include "support/TempDir.h"

namespace garden::testing {
namespace {

namespace fs = std::filesystem;

std::string Garden() { return std::string("'") + GARDEN_EXECUTABLE + "' --assets '" + GARDEN_ASSETS_DIR + "'"; }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry under `folder` with its size and last change, to see that nothing was written.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    entries["."] = std::to_string(fs::last_write_time(folder).time_since_epoch().count());
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        entries[name] = std::to_string(fs::last_write_time(e.path()).time_since_epoch().count()) +
                        (e.is_regular_file() ? " " + std::to_string(e.file_size()) : " folder");
    }
    return entries;
}

// The first copy, driven through its standard input; it holds the folder until it quits.
class FirstCopy {
public:
    FirstCopy(const fs::path& data, const fs::path& out) : out_(out) {
        const std::string cmd = Garden() + " --headless --drive --scene Map --data-dir '" + data.string() + "' > '" +
                                out.string() + "' 2> '" + out.string() + ".err'";
        pipe_ = popen(cmd.c_str(), "w");
    }
    ~FirstCopy() {
        if (pipe_) Quit();
    }
    bool running() const { return pipe_ != nullptr; }
    // Sends one command and waits for its answer (the n-th line of the output).
    bool Send(const std::string& line, int answers) {
        std::fputs((line + "\n").c_str(), pipe_);
        std::fflush(pipe_);
        for (int i = 0; i < 3000; ++i) {
            std::istringstream text(ReadAll(out_));
            int lines = 0;
            for (std::string l; std::getline(text, l);) ++lines;
            if (lines >= answers) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    int Quit() {
        std::fputs("{\"cmd\":\"quit\"}\n", pipe_);
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    fs::path out_;
    FILE* pipe_ = nullptr;
};

TEST(TwoCopies, ASecondCopyOnTheSameFolderSaysTheGameIsOpenAndEndsWithoutWritingAnything) {
    TempDir dir;
    const fs::path data = dir / "data";
    FirstCopy first(data, dir / "first.out");
    ASSERT_TRUE(first.running());
    ASSERT_TRUE(first.Send(R"({"cmd":"scene"})", 1)) << ReadAll(dir / "first.out.err");
    ASSERT_TRUE(fs::exists(data / kFolderLockFile));
    ASSERT_TRUE(fs::exists(data / "progress.sqlite"));
    // A capture the first copy is still asking about: a starting copy would
    // tidy it away, this one must not.
    fs::create_directories(data / kCaptureFolderName);
    std::ofstream(data / kCaptureFolderName / "Garden_20260310_100000.png") << "a picture being asked about";
    const auto before = Snapshot(data);

    // Driven or not, the second copy only shows its screen and ends.
    for (const char* how : {"--headless", "--headless --drive --scene Map"}) {
        SCOPED_TRACE(how);
        const fs::path out = dir / "second.out";
        const std::string cmd = Garden() + " " + how + " --data-dir '" + data.string() + "' < /dev/null > '" +
                                out.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3) << ReadAll(out);
        EXPECT_NE(ReadAll(out).find("the game is already open on the data folder"), std::string::npos) << ReadAll(out);
        EXPECT_TRUE(Snapshot(data) == before) << "the second copy wrote into the data folder";
    }

    // The first copy still plays and saves.
    EXPECT_TRUE(first.Send(R"({"cmd":"store"})", 2));
    EXPECT_EQ(first.Quit(), 0);
    EXPECT_EQ(ReadAll(dir / "first.out.err").find("already open"), std::string::npos);

    // Once the first has ended, a new copy plays on the folder.
    const std::string again = Garden() + " --headless --scene Map --frames 2 --data-dir '" + data.string() +
                              "' > /dev/null 2>&1";
    const int status = std::system(again.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(TwoCopies, TheOpenElsewhereScreenShowsItsPictureSaysItsLineAndEndsByItselfOrAtATap) {
    for (const bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "a tap" : "waiting");
        Harness game;
        StartAt(game, GameOpenElsewhere::sceneName);
        ASSERT_EQ(game.SceneName(), GameOpenElsewhere::sceneName);
        game.Step();
        const auto said = Said(game);
        EXPECT_EQ(said, std::vector<std::string>{"voice/the-game-is-already-open"});
        const auto* picture = game.Get<Image>("Canvas/GameOpenElsewhere/Picture");
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->sprite, nullptr);
        EXPECT_FALSE(picture->sprite->missing);
        EXPECT_FALSE(game.engine().quitRequested());
        if (tap) {
            game.Click("Canvas/GameOpenElsewhere");
        } else {
            game.Seconds(game.Get<GameOpenElsewhere>("Canvas/GameOpenElsewhere")->showSeconds + 0.1);
        }
        EXPECT_TRUE(game.engine().quitRequested());
        EXPECT_TRUE(game.store().values().empty()) << "nothing stored";
    }
}

}  // namespace
}  // namespace garden::testing
