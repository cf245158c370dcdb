// `garden --headless --size WxH`: reviews and screenshots are taken at the
// phone sizes the game is laid out for, and a bad size is refused plainly.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "support/GardenProcess.h"
#include "support/TempDir.h"

namespace garden::testing {
namespace {

// A PNG names its width and height, big-endian, right after its signature and IHDR tag.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& png) {
    std::ifstream in(png, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto be32 = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
               uint32_t(header[at + 3]);
    };
    return {be32(16), be32(20)};
}

TEST(SizeOption, ScreenshotsAreTakenAtTheGivenSize) {
    struct Case { const char* size; uint32_t width, height; };
    for (const Case& c : {Case{"540x960", 540, 960}, Case{"1080x1920", 1080, 1920}}) {
        TempDir dir;
        const auto png = dir / "shot.png";
        const GardenRun run = RunGarden(dir.path(), std::string("--size ") + c.size + " --screenshot '" + png.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << c.size << ": " << run.output;
        EXPECT_EQ(PngSize(png), std::make_pair(c.width, c.height)) << c.size;

        // The driver's screenshots are drawn at the same size, under the data folder.
        const GardenRun drive = RunGarden(dir.path(), std::string("--size ") + c.size,
                                          {R"({"cmd":"screenshot","file":"start/first.png"})"});
        ASSERT_EQ(drive.answers.size(), 1u);
        EXPECT_TRUE(drive.answers[0]["ok"]) << drive.answers[0].dump();
        EXPECT_EQ(PngSize(dir / "data" / "screenshots" / "start" / "first.png"), std::make_pair(c.width, c.height));
    }
}

TEST(SizeOption, RefusesSizesItCannotDraw) {
    for (const char* bad : {"540", "540x", "x960", "540x960x2", "0x960", "540x-960", "99999x960", "abcxdef"}) {
        TempDir dir;
        EXPECT_EQ(RunGarden(dir.path(), std::string("--size '") + bad + "'").exitCode, 2) << bad;
    }
}

TEST(ScreenshotCommand, WritesOnlyUnderTheDataFolder) {
    TempDir dir;
    const GardenRun run = RunGarden(dir.path(), "", {
        R"({"cmd":"screenshot","file":"../outside.png"})",
        R"({"cmd":"screenshot","file":"/tmp/outside.png"})",
        R"({"cmd":"screenshot","file":"shot.bmp"})",
        R"({"cmd":"screenshot","file":""})",
        R"({"cmd":"screenshot","file":"deep/../../outside.png"})",
    });
    ASSERT_EQ(run.answers.size(), 5u);
    for (const auto& a : run.answers) EXPECT_FALSE(a["ok"]) << a.dump();
    EXPECT_FALSE(std::filesystem::exists(dir / "outside.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "screenshots" / "shot.bmp"));
}

}  // namespace
}  // namespace garden::testing
