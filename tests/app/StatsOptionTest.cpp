// `garden --stats FILE` belongs to the window, whose frames are drawn and
// timed; a headless run (fixed frames, no drawing) refuses it plainly rather
// than writing figures that would look like the window's.
#include <gtest/gtest.h>

#include "support/GardenProcess.h"
#include "support/TempDir.h"

namespace garden::testing {
namespace {

TEST(StatsOption, IsRefusedWithoutAWindowAndWritesNothing) {
    TempDir dir;
    const auto stats = dir / "stats.tsv";
    const GardenRun run = RunGarden(dir.path(), "--frames 3 --stats '" + stats.string() + "'");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("--stats"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(stats));
}

}  // namespace
}  // namespace garden::testing
