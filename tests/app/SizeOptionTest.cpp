// `garden --headless --size WxH`: reviews and screenshots are taken at the
// phone sizes the game is laid out for, and a bad size is refused plainly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "support/TempDir.h"

namespace garden::testing {
namespace {

int RunGarden(const TempDir& dir, const std::string& args) {
    const std::string cmd = std::string("'") + GARDEN_EXECUTABLE + "' --headless --scene Start --assets '" +
                            GARDEN_FIXTURES_DIR + "/drive' --data-dir '" + (dir / "data").string() + "' " + args +
                            " > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
        ASSERT_EQ(RunGarden(dir, std::string("--size ") + c.size + " --screenshot '" + png.string() + "'"), 0) << c.size;
        EXPECT_EQ(PngSize(png), std::make_pair(c.width, c.height)) << c.size;
    }
}

TEST(SizeOption, RefusesSizesItCannotDraw) {
    for (const char* bad : {"540", "540x", "x960", "540x960x2", "0x960", "540x-960", "99999x960", "abcxdef"}) {
        TempDir dir;
        EXPECT_EQ(RunGarden(dir, std::string("--size '") + bad + "'"), 2) << bad;
    }
}

}  // namespace
}  // namespace garden::testing
