// The data folder's lock: one holder at a time, free again once the holder
// goes, and a folder where no lock file can be made never stops the game.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "platform/FolderLock.h"

namespace garden {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(FolderLock, OneHolderAtATimeAndFreeAgainWhenTheHolderGoes) {
    TempDir dir;
    auto first = LockFolder(dir.path());
    ASSERT_TRUE(first->Acquire());
    EXPECT_TRUE(first->Acquire()) << "taking it again is harmless";
    EXPECT_EQ(first->problem(), "");
    EXPECT_TRUE(fs::exists(dir / kFolderLockFile));

    auto second = LockFolder(dir.path());
    EXPECT_FALSE(second->Acquire());
    EXPECT_NE(second->problem().find("held by another copy"), std::string::npos) << second->problem();
    EXPECT_FALSE(second->Acquire()) << "still held";

    first.reset();
    EXPECT_TRUE(second->Acquire()) << "the waiting copy (a browser tab) takes it once free";
    EXPECT_EQ(second->problem(), "");
}

TEST(FolderLock, AMissingFolderCountsAsHeldAndSaysWhy) {
    TempDir dir;
    auto lock = LockFolder(dir / "not-there");
    EXPECT_TRUE(lock->Acquire());
    EXPECT_NE(lock->problem().find("cannot open"), std::string::npos) << lock->problem();
}

}  // namespace
}  // namespace garden
