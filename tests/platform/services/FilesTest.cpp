// File writes replace whole files or leave everything as it was; moves and
// deletes report what went wrong instead of throwing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace garden {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// with the expected text.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Entries come in whatever order the file system gives them. The tests compare against a single
// name; a longer list would need sorting first.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

TEST(Files, AWriteReplacesTheFileWhole) {
    testing::TempDir dir;
    // A FileError is true when something went wrong, so EXPECT_FALSE here means the write
    // succeeded.
    EXPECT_FALSE(WriteFileReplacing(dir / "a.png", Bytes("first")));
    EXPECT_FALSE(WriteFileReplacing(dir / "a.png", Bytes("second")));
    EXPECT_EQ(Read(dir / "a.png"), "second");
    // A temporary file left behind by the replacement would show up as a second name.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.png"});
}

TEST(Files, AWriteIntoAMissingFolderFailsAndNamesTheFile) {
    testing::TempDir dir;
    const FileError error = WriteFileReplacing(dir / "none" / "a.png", Bytes("x"));
    ASSERT_TRUE(error);
    EXPECT_NE(error.message.find("a.png"), std::string::npos);
}

TEST(Files, AWriteThatRunsOutOfRoomKeepsTheOldFileAndLeavesNoPart) {
    testing::TempDir dir;
    ASSERT_FALSE(WriteFileReplacing(dir / "a.png", Bytes("old")));
    FileError error;
    {
        // 64 KiB cannot fit under a limit of 1024 bytes, so the write fails partway. The inner
        // block ends the limit before the checks run, and the error is declared outside it to
        // outlive it.
        testing::FileSizeLimit full(1024);
        error = WriteFileReplacing(dir / "a.png", std::vector<uint8_t>(64 * 1024, 7));
    }
    EXPECT_TRUE(error);
    EXPECT_EQ(Read(dir / "a.png"), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.png"});
}

TEST(Files, AFolderCannotBeMadeWhereAFileIs) {
    testing::TempDir dir;
    std::ofstream(dir / "taken") << "x";
    // Both fail for the same reason: a plain file cannot become a folder, nor can it hold one.
    EXPECT_TRUE(CreateFolder(dir / "taken"));
    EXPECT_TRUE(CreateFolder(dir / "taken" / "below"));
    // Two missing levels are made by one call.
    EXPECT_FALSE(CreateFolder(dir / "new" / "deeper"));
    EXPECT_TRUE(fs::is_directory(dir / "new" / "deeper"));
}

TEST(Files, MovesAndDeletes) {
    testing::TempDir dir;
    ASSERT_FALSE(WriteFileReplacing(dir / "a.png", Bytes("picture")));
    ASSERT_FALSE(CreateFolder(dir / "album"));
    EXPECT_FALSE(MoveFile(dir / "a.png", dir / "album" / "a.png"));
    EXPECT_FALSE(FileExists(dir / "a.png"));
    EXPECT_EQ(Read(dir / "album" / "a.png"), "picture");
    // The source left in the first move, so this one has to fail, and the next failing move still
    // has album/a.png to work on.
    EXPECT_TRUE(MoveFile(dir / "a.png", dir / "album" / "b.png")) << "nothing to move";
    EXPECT_TRUE(MoveFile(dir / "album" / "a.png", dir / "none" / "a.png")) << "no folder to move into";
    EXPECT_TRUE(FileExists(dir / "album" / "a.png")) << "a failed move leaves the file";
    EXPECT_FALSE(DeleteFile(dir / "album" / "a.png"));
    EXPECT_FALSE(FileExists(dir / "album" / "a.png"));
    // Deleting is judged by its outcome, so repeating it succeeds.
    EXPECT_FALSE(DeleteFile(dir / "album" / "a.png")) << "a file that is not there is no failure";
}

}  // namespace
}  // namespace garden
