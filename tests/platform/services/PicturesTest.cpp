// A capture takes the renderer's own pixels when they are the frame's, and
// otherwise has the frame drawn again; without a picture maker it says why.
#include <gtest/gtest.h>

#include "platform/Pictures.h"

namespace garden {
namespace {

// Each pixel takes four bytes. All are set to 255 first, then every fourth one, starting at the
// first, gets the red value. Widening to size_t before multiplying keeps a large picture from
// overflowing int.
PixelImage Filled(int w, int h, uint8_t red) {
    PixelImage p;
    p.width = w;
    p.height = h;
    p.rgba.assign(size_t(w) * size_t(h) * 4, 255);
    for (size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = red;
    return p;
}

// Hands back the same picture whatever is presented, so its size and red value are fixed by the
// test.
class KeepingRenderer final : public Renderer {
public:
    explicit KeepingRenderer(PixelImage kept) : kept_(std::move(kept)) {}
    void Present(const DrawList&) override {}
    std::optional<PixelImage> Capture() override { return kept_; }

private:
    PixelImage kept_;
};

// Draws in red 9 where the kept pictures use 200, so one byte of the result tells which source
// served it. The counter shows whether a drawing was asked for at all.
class CountingMaker final : public PictureMaker {
public:
    std::optional<PixelImage> Draw(const DrawList& frame, std::string&) override {
        ++draws;
        return Filled(frame.width, frame.height, 9);
    }
    std::vector<uint8_t> EncodePng(const PixelImage&, std::string&) override { return {1}; }
    int draws = 0;
};

DrawList Frame(int w, int h) {
    DrawList f;
    f.width = w;
    f.height = h;
    return f;
}

TEST(Pictures, TheRenderersOwnPixelsServeWhenTheyAreTheFrames) {
    KeepingRenderer renderer(Filled(4, 2, 200));
    CountingMaker maker;
    std::string error;
    auto picture = CaptureDrawnFrame(renderer, maker, Frame(4, 2), error);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->rgba[0], 200);
    EXPECT_EQ(maker.draws, 0);
}

TEST(Pictures, ARendererOfAnotherSizeHasTheFrameDrawnAgain) {
    // 8 by 8 does not match the 4 by 2 frame, so these pixels cannot be the frame's and the maker
    // has to draw.
    KeepingRenderer window(Filled(8, 8, 200));
    CountingMaker maker;
    std::string error;
    auto picture = CaptureDrawnFrame(window, maker, Frame(4, 2), error);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 4);
    EXPECT_EQ(picture->rgba[0], 9);
    NullRenderer none;
    EXPECT_TRUE(CaptureDrawnFrame(none, maker, Frame(4, 2), error));
    // One drawing for the wrong size, one for the renderer with no pixels to give.
    EXPECT_EQ(maker.draws, 2);
}

TEST(Pictures, NothingToCaptureSaysWhy) {
    NullRenderer none;
    NoPictureMaker maker;
    std::string error;
    // A frame of size zero is reported as not drawn, although the maker is missing too: the frame
    // is judged before the maker is asked.
    EXPECT_FALSE(CaptureDrawnFrame(none, maker, Frame(0, 0), error));
    EXPECT_EQ(error, "no frame has been drawn yet");
    EXPECT_FALSE(CaptureDrawnFrame(none, maker, Frame(4, 2), error));
    EXPECT_EQ(error, "this build has no picture maker to draw the frame with");
    // An empty byte list is how encoding reports failure.
    EXPECT_TRUE(maker.EncodePng(Filled(1, 1, 0), error).empty());
}

}  // namespace
}  // namespace garden
