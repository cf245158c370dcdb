// The offscreen renderer draws small draw lists; the tests read its pixels back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sdl/SdlRenderer.h"
#include "support/DrawItems.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace garden {
namespace {

using Rgba = std::array<int, 4>;

// Draws small hand-made draw lists through SdlRenderer and checks the pixels that come back. Many
// tests build a list with List, pass it to Draw, which presents it on a new offscreen renderer and
// captures the target, then pick pixels with At and compare them with ExpectNear. Two tests open
// hidden OpenGL windows and compare two ways of drawing the same list, pixel for pixel; they are
// skipped where OpenGL is not to be had. The text tests look at the bounds of the ink, since the
// exact glyph shapes depend on the installed font.
const Color kBlue{0, 0, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// Rows are packed without padding, so pixel (2, 1) of an image 32 wide starts at byte (32 + 2) * 4
// = 136. The sizes are widened before multiplying. There is no range check: x and y must lie
// inside the image.
Rgba At(const PixelImage& img, int x, int y) {
    const size_t i = (size_t(y) * size_t(img.width) + size_t(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

// Compares the channels one by one, so a failure names the place and the channel that is off.
void ExpectNear(Rgba got, Rgba want, int tolerance, const char* where) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << where << " channel " << c;
}

using testing::Quad;

// The blue default lets red, green and white items stand out from the background.
DrawList List(int w, int h, Color clear = kBlue) {
    DrawList list;
    list.width = w;
    list.height = h;
    list.clear = clear;
    return list;
}

// A target size of 0 means the list's own size; another size makes the renderer letterbox. The
// renderer is made anew for each call, so no texture carries over from one Draw to the next.
PixelImage Draw(const DrawList& list, int targetW = 0, int targetH = 0) {
    auto r = SdlRenderer::Offscreen(targetW ? targetW : list.width, targetH ? targetH : list.height);
    EXPECT_TRUE(r);
    if (!r) return {};
    r->Present(list);
    auto img = r->Capture();
    EXPECT_TRUE(img);
    return img ? *img : PixelImage{};
}

// A PNG whose left half is red and right half green, both opaque.
std::filesystem::path WriteHalvesPng(const std::filesystem::path& file, int w, int h) {
    // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, which is
    // what the writes through p rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are found through the pitch, which may be larger than w * 4.
            uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = x < w / 2 ? 255 : 0;
            p[1] = x < w / 2 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return file;
}

// The video subsystem for a test that opens hidden OpenGL windows, shut at the
// end of its scope. The OpenGL driver keeps what it allocates for a context to
// the end of the process; the leak checker is not to count that against us.
class VideoForWindows {
public:
    VideoForWindows() {
#if defined(__SANITIZE_ADDRESS__)
        // Allocations made from here until the matching enable in the destructor are left out of
        // the leak report, so the guard has to exist before the first window is made.
        __lsan_disable();
#endif
        ready_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~VideoForWindows() {
        // SDL counts the starts of a subsystem, so only a start that succeeded is paired with a
        // quit.
        if (ready_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    // A copy would shut the video and switch the leak checker back on a second time.
    VideoForWindows(const VideoForWindows&) = delete;
    VideoForWindows& operator=(const VideoForWindows&) = delete;
    bool ready() const { return ready_; }

private:
    bool ready_ = false;
};

class SdlRendererTest : public ::testing::Test {
protected:
    testing::TempDir dir;
};

TEST_F(SdlRendererTest, ClearsToTheListColourAndCapturesTheTargetSize) {
    const PixelImage img = Draw(List(32, 24, {0, 1, 0, 1}));
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 24);
    ExpectNear(At(img, 0, 0), {0, 255, 0, 255}, 0, "corner");
    // (31, 23) is the last pixel of a 32 × 24 target, so a clear that stops short of the far edge
    // shows here.
    ExpectNear(At(img, 31, 23), {0, 255, 0, 255}, 0, "opposite corner");
}

TEST_F(SdlRendererTest, APlainQuadFillsItsRectangleOnly) {
    DrawList list = List(64, 64);
    // The rectangle is x, y, width, height: it covers columns 16 to 35 and rows 8 to 37. The
    // samples keep at least a pixel away from the edges, so the test does not hang on how an edge
    // is rounded.
    list.items.push_back(Quad({16, 8, 20, 30}, kRed));
    const PixelImage img = Draw(list);
    ExpectNear(At(img, 17, 9), {255, 0, 0, 255}, 0, "inside, near the top-left corner");
    ExpectNear(At(img, 34, 36), {255, 0, 0, 255}, 0, "inside, near the bottom-right corner");
    ExpectNear(At(img, 14, 20), {0, 0, 255, 255}, 0, "left of it");
    ExpectNear(At(img, 38, 20), {0, 0, 255, 255}, 0, "right of it");
    ExpectNear(At(img, 20, 6), {0, 0, 255, 255}, 0, "above it");
    ExpectNear(At(img, 20, 40), {0, 0, 255, 255}, 0, "below it (y grows downwards)");
}

TEST_F(SdlRendererTest, AlphaBlendsOverWhatIsBelow) {
    DrawList list = List(16, 16);
    list.items.push_back(Quad({0, 0, 16, 16}, {0, 1, 0, 0.5f}));
    // Half of green's 255 and half of the blue below come to about 128 each; the tolerance of 2
    // allows for rounding. The target itself stays opaque.
    ExpectNear(At(Draw(list), 8, 8), {0, 128, 128, 255}, 2, "half green over blue");
}

TEST_F(SdlRendererTest, FullyTransparentItemsDrawNothing) {
    DrawList list = List(16, 16);
    list.items.push_back(Quad({0, 0, 16, 16}, {1, 0, 0, 0}));
    ExpectNear(At(Draw(list), 8, 8), {0, 0, 255, 255}, 0, "untouched");
}

TEST_F(SdlRendererTest, LaterItemsDrawOnTop) {
    // Both orders are tried, so neither colour can win for a reason other than its place in the
    // list. (15, 15) lies in both quads, (5, 5) in the first alone.
    for (bool redFirst : {true, false}) {
        DrawList list = List(32, 32);
        list.items.push_back(Quad({0, 0, 20, 20}, redFirst ? kRed : kGreen));
        list.items.push_back(Quad({10, 10, 20, 20}, redFirst ? kGreen : kRed));
        const PixelImage img = Draw(list);
        const Rgba second = redFirst ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255};
        const Rgba first = redFirst ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
        ExpectNear(At(img, 15, 15), second, 0, "overlap shows the later item");
        ExpectNear(At(img, 5, 5), first, 0, "the earlier item outside the overlap");
    }
}

TEST_F(SdlRendererTest, OrderHoldsAcrossPicturesPlainQuadsAndClips) {
    Sprite sprite;
    sprite.id = "halves";
    sprite.file = WriteHalvesPng(dir / "halves.png", 8, 8);
    DrawList list = List(40, 40);
    list.items.push_back(Quad({0, 0, 40, 40}, {1, 1, 1, 1}, &sprite));  // red left, green right
    list.items.push_back(Quad({10, 10, 20, 20}, {1, 1, 1, 1}));          // white middle
    list.items.push_back(Quad({0, 0, 40, 40}, {1, 1, 1, 1}, &sprite));  // the picture again, clipped
    list.items.back().hasClip = true;
    // Covers rows 15 to 24. At column 15, row 12 therefore still shows the white quad, while row
    // 20 shows the red half of the picture drawn over it.
    list.items.back().clip = {0, 15, 40, 10};
    // If the clip of the item before stuck, this strip at rows 34 to 39 would be cut away and (5,
    // 37) would show the picture's red.
    list.items.push_back(Quad({0, 34, 40, 6}, {0, 0, 0, 1}));            // unclipped black strip
    const PixelImage img = Draw(list);
    ExpectNear(At(img, 15, 12), {255, 255, 255, 255}, 0, "white over the picture");
    ExpectNear(At(img, 15, 20), {255, 0, 0, 255}, 0, "the clipped picture over the white");
    ExpectNear(At(img, 25, 20), {0, 255, 0, 255}, 0, "the clipped picture's right half");
    ExpectNear(At(img, 25, 27), {255, 255, 255, 255}, 0, "white below the clip");
    ExpectNear(At(img, 5, 37), {0, 0, 0, 255}, 0, "the last item, after the clip");
    ExpectNear(At(img, 5, 5), {255, 0, 0, 255}, 0, "the first picture where nothing covers it");
}

TEST_F(SdlRendererTest, ClipRectangleLimitsTheItem) {
    DrawList list = List(40, 40);
    DrawItem item = Quad({0, 0, 40, 40}, kRed);
    item.hasClip = true;
    // Leaves columns 10 to 19 and rows 20 to 29 of a quad that would otherwise fill the target.
    item.clip = {10, 20, 10, 10};
    list.items.push_back(item);
    const PixelImage img = Draw(list);
    ExpectNear(At(img, 15, 25), {255, 0, 0, 255}, 0, "inside the clip");
    ExpectNear(At(img, 15, 15), {0, 0, 255, 255}, 0, "above the clip");
    ExpectNear(At(img, 25, 25), {0, 0, 255, 255}, 0, "right of the clip");
    ExpectNear(At(img, 5, 35), {0, 0, 255, 255}, 0, "below-left of the clip");
}

TEST_F(SdlRendererTest, AClipOutsideTheScreenDrawsNothing) {
    DrawList list = List(20, 20);
    DrawItem item = Quad({0, 0, 20, 20}, kRed);
    item.hasClip = true;
    // The clip starts at 30 on a target 20 wide, so nothing of it is on the screen. The empty
    // overlap has to mean that nothing is drawn, not that there is no clip.
    item.clip = {30, 30, 5, 5};
    list.items.push_back(item);
    ExpectNear(At(Draw(list), 10, 10), {0, 0, 255, 255}, 0, "untouched");
}

TEST_F(SdlRendererTest, AnotherAspectIsLetterBoxedWithBars) {
    // A 20 × 40 portrait frame in a 200 × 100 target: scale 2.5, 50 px wide, centred.
    DrawList list = List(20, 40, kGreen);
    // At scale 2.5 and with a left bar of 75 the quad lands on columns 75 to 99 and rows 0 to 49,
    // so (80, 10) is inside it, (110, 10) to the right and (80, 60) below.
    list.items.push_back(Quad({0, 0, 10, 20}, kRed));  // the frame's top-left quarter
    auto r = SdlRenderer::Offscreen(200, 100);
    ASSERT_TRUE(r);
    r->Present(list);
    const PixelImage img = *r->Capture();
    // The 50 pixels are centred in 200: (200 - 50) / 2 = 75.
    EXPECT_FLOAT_EQ(r->letterbox().area.x, 75);
    EXPECT_FLOAT_EQ(r->letterbox().area.w, 50);
    ExpectNear(At(img, 10, 50), {0, 0, 0, 255}, 0, "left bar");
    ExpectNear(At(img, 190, 50), {0, 0, 0, 255}, 0, "right bar");
    ExpectNear(At(img, 80, 10), {255, 0, 0, 255}, 0, "the quad, scaled into the area");
    ExpectNear(At(img, 110, 10), {0, 255, 0, 255}, 0, "right of the quad");
    ExpectNear(At(img, 80, 60), {0, 255, 0, 255}, 0, "below the quad");
}

TEST_F(SdlRendererTest, ItemsDoNotSpillIntoTheBars) {
    DrawList list = List(20, 40, kGreen);
    // Scaled by 2.5 from a left edge of 75, the quad would reach from -25 to 225 and cover both
    // bars; holding it to the frame's area keeps them black.
    list.items.push_back(Quad({-40, 0, 100, 40}, kRed));  // wider than the frame
    const PixelImage img = Draw(list, 200, 100);
    ExpectNear(At(img, 10, 50), {0, 0, 0, 255}, 0, "left bar");
    ExpectNear(At(img, 100, 50), {255, 0, 0, 255}, 0, "inside the area");
}

TEST_F(SdlRendererTest, PngPictureIsTexturedAndTinted) {
    Sprite sprite;
    sprite.id = "halves";
    sprite.file = WriteHalvesPng(dir / "halves.png", 8, 8);
    sprite.size = {8, 8};
    DrawList list = List(40, 20);
    list.items.push_back(Quad({0, 0, 40, 20}, {1, 1, 1, 1}, &sprite));
    PixelImage img = Draw(list);
    // Columns 5 and 35 are far from the seam at 20, where filtering could mix the two halves.
    ExpectNear(At(img, 5, 10), {255, 0, 0, 255}, 0, "left half");
    ExpectNear(At(img, 35, 10), {0, 255, 0, 255}, 0, "right half");

    // The tint multiplies the picture: 255 * 0.5 is 127.5, which may round either way, hence the
    // tolerance. Channels that are 0 in the picture stay 0.
    list.items[0].color = {0.5f, 0.5f, 0.5f, 1};
    img = Draw(list);
    ExpectNear(At(img, 5, 10), {128, 0, 0, 255}, 2, "tinted left half");
    ExpectNear(At(img, 35, 10), {0, 128, 0, 255}, 2, "tinted right half");
}

TEST_F(SdlRendererTest, TurnedCornersTurnThePicture) {
    Sprite sprite;
    sprite.id = "halves";
    sprite.file = WriteHalvesPng(dir / "halves.png", 8, 8);
    DrawList list = List(40, 40);
    // Corners are listed from the picture's top left, then top right, bottom right and bottom
    // left. Moving all of them on by two places turns the picture by 180 degrees; swapping a pair
    // would mirror it.
    DrawItem item = Quad({0, 0, 40, 40}, {1, 1, 1, 1}, &sprite);
    // Half a turn: the picture's top-left corner is drawn at the bottom right.
    item.corners[0] = {40, 40};
    item.corners[1] = {0, 40};
    item.corners[2] = {0, 0};
    item.corners[3] = {40, 0};
    list.items.push_back(item);
    const PixelImage img = Draw(list);
    ExpectNear(At(img, 5, 20), {0, 255, 0, 255}, 0, "left shows the picture's right half");
    ExpectNear(At(img, 35, 20), {255, 0, 0, 255}, 0, "right shows the picture's left half");
}

TEST_F(SdlRendererTest, SvgPictureIsDrawn) {
    const auto file = dir / "square.svg";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // renderer opens it.
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                           R"(<rect x="0" y="0" width="5" height="10" fill="#ffff00"/></svg>)";
    Sprite sprite;
    sprite.id = "square";
    sprite.file = file;
    sprite.size = {10, 10};
    DrawList list = List(60, 60);
    // The ten-unit picture is drawn 40 pixels wide, so its yellow half covers columns 10 to 29 and
    // the empty half columns 30 to 49.
    list.items.push_back(Quad({10, 10, 40, 40}, {1, 1, 1, 1}, &sprite));
    const PixelImage img = Draw(list);
    ExpectNear(At(img, 20, 30), {255, 255, 0, 255}, 2, "the filled left half");
    ExpectNear(At(img, 40, 30), {0, 0, 255, 255}, 2, "the transparent right half shows the clear colour");
    ExpectNear(At(img, 5, 30), {0, 0, 255, 255}, 0, "outside the quad");
}

TEST_F(SdlRendererTest, PicturesMadeAtRunTimeAreDrawnFromTheirPixels) {
    auto pixels = std::make_shared<PixelImage>();
    pixels->width = 2;
    pixels->height = 1;
    pixels->rgba = {255, 255, 255, 255, 0, 0, 0, 0};  // white, then transparent
    Sprite sprite;
    sprite.id = "made";
    sprite.pixels = pixels;
    sprite.size = {2, 1};
    DrawList list = List(40, 20);
    list.items.push_back(Quad({0, 0, 40, 20}, {1, 1, 1, 1}, &sprite));
    // Each texel is stretched over 20 columns; the samples at 3 and 37 sit near the outer edges,
    // away from where filtering could blend the two.
    const PixelImage img = Draw(list);
    ExpectNear(At(img, 3, 10), {255, 255, 255, 255}, 2, "the white texel");
    ExpectNear(At(img, 37, 10), {0, 0, 255, 255}, 2, "the transparent texel");
}

TEST_F(SdlRendererTest, AMissingPictureDrawsAPlaceholderAndDoesNotStopTheFrame) {
    Sprite gone, known;
    gone.id = "gone";
    gone.file = dir / "nothing-here.png";  // went missing after the assets were read
    known.id = "known";
    known.missing = true;  // found missing when the assets were read
    // One sprite fails when its file is opened, the other is marked missing beforehand; both have
    // to end in the placeholder.
    for (const Sprite* sprite : {&gone, &known}) {
        DrawList list = List(20, 20);
        list.items.push_back(Quad({0, 0, 20, 20}, {1, 1, 1, 1}, sprite));
        list.items.push_back(Quad({0, 0, 5, 5}, kRed));
        const PixelImage img = Draw(list);
        // Magenta and white checks: full red and blue whatever the green, unlike the blue background.
        const Rgba p = At(img, 15, 15);
        EXPECT_EQ(p[0], 255) << sprite->id;
        EXPECT_EQ(p[2], 255) << sprite->id;
        EXPECT_EQ(p[3], 255) << sprite->id;
        ExpectNear(At(img, 2, 2), {255, 0, 0, 255}, 0, "the next item still drawn");
    }
}

TEST_F(SdlRendererTest, MeshTrianglesAreFilled) {
    DrawList list = List(40, 40);
    DrawItem mesh;
    mesh.type = DrawItem::Type::Mesh;
    mesh.color = kRed;
    // The triangle holds the points with x + y below 40: (8, 8) gives 16 and is inside, (32, 32)
    // gives 64 and is outside.
    mesh.vertices = {{{0, 0}, {0, 0}}, {{40, 0}, {1, 0}}, {{0, 40}, {0, 1}}};  // upper-left half
    list.items.push_back(mesh);
    const PixelImage img = Draw(list);
    ExpectNear(At(img, 8, 8), {255, 0, 0, 255}, 0, "inside the triangle");
    ExpectNear(At(img, 32, 32), {0, 0, 255, 255}, 0, "across the diagonal");
}

TEST_F(SdlRendererTest, MeshesShowTheirPartOfThePictureAndTintEachVertex) {
    Sprite sprite;
    sprite.id = "halves";
    sprite.file = WriteHalvesPng(dir / "halves.png", 8, 8);  // red left, green right
    DrawList list = List(40, 40);
    // A sliced piece: the picture's right half stretched over the left of the target.
    DrawItem piece;
    piece.type = DrawItem::Type::Mesh;
    piece.sprite = &sprite;
    piece.color = {1, 1, 1, 1};
    // Each vertex is a position and a place in the picture from 0 to 1. The sample (4, 8) lies a
    // fifth of the way across, so it reads the picture at 0.5 + 0.2 * 0.5 = 0.6, in the green
    // half.
    piece.vertices = {{{0, 0}, {0.5f, 0}}, {{20, 0}, {1, 0}}, {{0, 40}, {0.5f, 1}}};
    list.items.push_back(piece);
    // A particle batch: one white square tinted by its vertices to half-transparent blue.
    DrawItem particles;
    particles.type = DrawItem::Type::Mesh;
    particles.color = {1, 1, 1, 1};
    // Two triangles that share a diagonal. The mesh has no index list, so the vertices at both
    // ends of the diagonal are written twice.
    particles.vertices = {{{24, 24}, {0, 0}}, {{36, 24}, {1, 0}}, {{36, 36}, {1, 1}},
                          {{24, 24}, {0, 0}}, {{36, 36}, {1, 1}}, {{24, 36}, {0, 1}}};
    // One colour for each of the six vertices, in the same order.
    particles.vertexColors.assign(6, Color{0, 0, 1, 1});
    list.items.push_back(particles);
    const PixelImage img = Draw(list);
    ExpectNear(At(img, 4, 8), {0, 255, 0, 255}, 0, "the picture's green half, where the piece lies");
    ExpectNear(At(img, 30, 30), {0, 0, 255, 255}, 0, "the tinted particle");
}

// A frame of sprites that interleave two pictures, plain quads, a clip and
// meshes, overlapping so that any change of order or of texture shows.
DrawList MixedFrame(const Sprite& halves, const Sprite& disc) {
    // In bytes this clear colour is 51, 77, 102, the value the tests below use to tell background
    // from drawing.
    DrawList list = List(96, 64, {0.2f, 0.3f, 0.4f, 1});
    for (int i = 0; i < 24; ++i) {
        // The steps of 37 and 23 scatter the sprites the same way in each run: i = 3 gives 111 %
        // 80 - 4 = 27 and 69 % 50 - 4 = 15. The -4 lets some of them hang over the left and top
        // edges.
        const float x = float((i * 37) % 80) - 4, y = float((i * 23) % 50) - 4;
        // Sprites change in pairs, with plain quads thrown in: 0 and 1 use halves, 2 uses disc, 3
        // is plain, 4 and 5 use halves again. This gives short runs, so the batching has to stop
        // and start often.
        const Sprite* sprite = i % 5 == 3 ? nullptr : (i / 2) % 2 ? &disc : &halves;
        DrawItem item = Quad({x, y, 20, 16}, {1, 1 - float(i % 3) * 0.25f, 1, i % 4 == 1 ? 0.6f : 1}, sprite);
        if (i % 7 == 2) {  // a quarter turn about its first corner
            // The side that is 20 long now runs downwards and the one that is 16 long to the left,
            // with corner 0 staying at (x, y).
            item.corners[1] = {x, y + 20};
            item.corners[2] = {x - 16, y + 20};
            item.corners[3] = {x - 16, y};
        }
        // Items 10 to 13 are clipped, in the middle of the list, so a clip both begins and ends
        // between other items. The mesh added after item 11 has no clip, which interrupts the
        // clipped ones once more.
        if (i >= 10 && i < 14) {
            item.hasClip = true;
            item.clip = {20, 10, 40, 30};
        }
        list.items.push_back(item);
        // True for 5, 11, 17 and 23, so four meshes join the 24 quads. The mesh follows the quad
        // it is placed by and is drawn over it.
        if (i % 6 == 5) {  // a mesh on the halves picture, tinted per vertex
            DrawItem mesh;
            mesh.type = DrawItem::Type::Mesh;
            mesh.sprite = &halves;
            mesh.color = {1, 1, 1, 0.8f};
            mesh.vertices = {{{x, y}, {0, 0}}, {{x + 30, y + 4}, {1, 0}}, {{x + 6, y + 26}, {0.5f, 1}}};
            mesh.vertexColors = {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 0.5f}};
            list.items.push_back(mesh);
        }
    }
    return list;
}

TEST_F(SdlRendererTest, ABatchedFrameDrawsExactlyWhatOneCallPerItemDraws) {
    Sprite halves;
    halves.id = "halves";
    halves.file = WriteHalvesPng(dir / "halves.png", 8, 8);
    halves.size = {8, 8};
    Sprite disc;
    disc.id = "disc";
    auto discPixels = std::make_shared<PixelImage>();
    discPixels->width = discPixels->height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Keeps the texels within about 3.46 of the centre: (3, 1) gives 0.25 + 6.25 = 6.5 and
            // is in, (3, 0) gives 12.5 and is out. Those outside are fully transparent but still
            // carry some green and blue.
            const bool in = (x - 3.5f) * (x - 3.5f) + (y - 3.5f) * (y - 3.5f) <= 12;
            discPixels->rgba.insert(discPixels->rgba.end(),
                                    {uint8_t(in ? 250 : 0), uint8_t(x * 32), uint8_t(y * 32), uint8_t(in ? 255 : 0)});
        }
    disc.pixels = discPixels;
    disc.size = {8, 8};
    const DrawList list = MixedFrame(halves, disc);

    // Drawn at the list's size and letterboxed into another aspect, each twice
    // on one renderer (the second frame draws from the textures made by the first).
    for (auto [w, h] : {std::pair{96, 64}, std::pair{150, 80}}) {
        // The first index says whether the frame was batched, the second which of the two
        // submissions it is.
        PixelImage frames[2][2];
        for (bool batched : {true, false}) {
            // The renderer is made inside the loop, so the batched and the unbatched pass start
            // without each other's textures.
            auto r = SdlRenderer::Offscreen(w, h);
            ASSERT_TRUE(r);
            r->SetBatching(batched);
            for (PixelImage& frame : frames[batched]) {
                r->Present(list);
                frame = *r->Capture();
            }
        }
        // The first unbatched frame is the reference for the other three.
        const PixelImage& unbatched = frames[0][0];
        int drawn = 0;  // pixels that are not the clear colour or the bars
        for (int y = 0; y < unbatched.height; ++y)
            for (int x = 0; x < unbatched.width; ++x) {
                const Rgba p = At(unbatched, x, y);
                // The comparison adds 1 or 0. Black is left out as well, because the 150 × 80
                // target has bars.
                drawn += p != Rgba{51, 77, 102, 255} && p != Rgba{0, 0, 0, 255};
            }
        // Two empty frames would match as well, so at least a third of the target must have been
        // drawn on before the comparison means anything.
        EXPECT_GT(drawn, unbatched.width * unbatched.height / 3) << w << " x " << h << ": the frame draws its sprites";
        // Both batched frames and the second unbatched one, so a fault that shows only once the
        // textures are reused is caught too.
        for (const PixelImage* frame : {&frames[1][0], &frames[1][1], &frames[0][1]}) {
            ASSERT_EQ(frame->width, unbatched.width);
            ASSERT_EQ(frame->height, unbatched.height);
            // The count goes up after it is tested against 0, so the position is stored for the
            // first differing pixel and left alone from then on.
            int differing = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < frame->height; ++y)
                for (int x = 0; x < frame->width; ++x)
                    if (At(*frame, x, y) != At(unbatched, x, y) && differing++ == 0) firstX = x, firstY = y;
            EXPECT_EQ(differing, 0) << w << " x " << h << ": first at (" << firstX << ", " << firstY << ")";
        }
    }
}

// A 16 × 16 picture "gradient" whose every texel differs (red along x, green
// along y, a blue pattern), so a UV a little off shows in the pixels.
Sprite GradientSprite() {
    constexpr int side = 16;
    // Red and green rise by 17 a texel, 255 over 15 steps, so neighbours can be told apart. The
    // first column has alpha 128, which also makes the picture's left edge visible.
    auto img = std::make_shared<PixelImage>();
    img->width = img->height = side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            img->rgba.insert(img->rgba.end(), {uint8_t(x * 255 / (side - 1)), uint8_t(y * 255 / (side - 1)),
                                               uint8_t((x * 7 + y * 13) % 256), uint8_t(x == 0 ? 128 : 255)});
    Sprite gradient;
    gradient.id = "gradient";
    gradient.pixels = img;
    gradient.size = {float(side), float(side)};
    return gradient;
}

// What `frames` submissions of `list` leave in a hidden OpenGL window of
// w × h, read back, with `setup` applied to its renderer first; the last
// frame's draw calls in `drawCalls`. Empty with `software` set when the
// window gets SDL's software renderer (no OpenGL here).
struct GlFrame {
    // Empty pixels with software unset mean that the window, the renderer or the read failed; the
    // callers take that as a failure and software as a reason to skip.
    std::optional<PixelImage> pixels;
    bool software = false;
    int drawCalls = 0;
};
// Opens a new window and renderer for each call, so two calls share no textures or settings and
// the difference between them comes from setup.
GlFrame DrawInHiddenGlWindow(const DrawList& list, int w, int h, const std::function<void(SdlRenderer&)>& setup,
                             int frames = 1) {
    GlFrame out;
    SDL_Window* window = SDL_CreateWindow("gl", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) return out;
    {
        // The inner block ends the renderer's life before the window it draws into is destroyed.
        auto r = SdlRenderer::ForWindow(window, false);
        if (r && r->name() == "software") {
            out.software = true;
        } else if (r) {
            setup(*r);
            // The draw calls and the pixels are overwritten in each round, so what is returned
            // belongs to the last frame.
            for (int i = 0; i < frames; ++i) {
                r->Submit(list);
                out.drawCalls = r->drawCalls();
                // Read between Submit and Flip, because what the back buffer holds after a flip is
                // not defined.
                out.pixels = r->ReadTarget();
                r->Flip();
            }
        }
    }
    SDL_DestroyWindow(window);
    return out;
}

// The pixels of two frames that differ, and where the first is.
struct Difference {
    int count = 0, firstX = -1, firstY = -1;
};
// Both images must have the same size: the loops run over a, and b is read at the same places. The
// position stays at -1 when nothing differs.
Difference Differ(const PixelImage& a, const PixelImage& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (At(a, x, y) != At(b, x, y) && d.count++ == 0) d.firstX = x, d.firstY = y;
    return d;
}

// Quads cut to the clip before they go to SDL draw what the whole quads held
// in by the clip rectangle draw, pixel for pixel, through OpenGL in a hidden
// window (the renderers that cut; SDL's software one never does).
TEST_F(SdlRendererTest, QuadsCutToTheClipDrawExactlyWhatWholeQuadsDraw) {
    // Declared first, so the video is shut after all else in the test is gone. Skipping leaves the
    // test and still runs this destructor.
    VideoForWindows video;
    if (!video.ready()) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    Sprite gradient = GradientSprite();
    struct Case {
        const char* name;
        Rect rect;
        float turn = 0;  // degrees about the quad's centre
        bool mirrored = false;
    };
    // On an 80 × 60 list; the 16-texel picture 32 pixels wide is 2 pixels a texel.
    const Case cases[] = {
        {"inside", {20, 14, 32, 32}},
        {"across the left edge", {-10, 20, 32, 32}},
        {"across the right edge", {64, 6, 32, 32}},
        {"across the top edge", {30, -12, 32, 32}},
        {"across the bottom edge", {12, 44, 32, 32}},
        {"across a corner", {-6, -4, 32, 32}},
        {"across the far corner", {62, 46, 32, 32}},
        {"wider than the screen", {-16, 26, 128, 8}},
        {"mirrored across the left edge", {-6, 34, 32, 16}, 0, true},
        {"outside", {90, 10, 16, 16}},
        {"outside above", {10, -40, 16, 16}},
        {"rotated across the edge", {-5, 10, 24, 24}, 30},
    };
    // Covers columns 16 to 63 and rows 8 to 47. The "inside" case fits in it whole, while "across
    // the left edge", on columns -10 to 21, keeps columns 16 to 21.
    const Rect itemClip{16, 8, 48, 40};  // an item's own clip, for the second pass
    for (const Case& c : cases) {
        for (bool clipped : {false, true}) {
            DrawList list = List(80, 60);
            DrawItem item = Quad(c.rect, {1, 0.9f, 0.8f, 0.95f}, &gradient);
            if (c.mirrored) {
                // Swapping left and right corners in both pairs mirrors the picture and leaves the
                // rectangle where it was, so a cut from the left must take away the picture's
                // right side.
                std::swap(item.corners[0], item.corners[1]);
                std::swap(item.corners[2], item.corners[3]);
            }
            if (c.turn != 0) {
                const Vec2 centre{c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2};
                const float a = c.turn * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
                // The offset is copied before p is overwritten, so both new coordinates come from
                // the old point. For the 30 degree case the centre is (7, 22), and the corner (-5,
                // 10) moves to about (2.6, 5.6). The edges are then no longer upright, which a cut
                // along the axes has to allow for.
                for (Vec2& p : item.corners) {
                    const Vec2 d = p - centre;
                    p = {centre.x + d.x * cs - d.y * sn, centre.y + d.x * sn + d.y * cs};
                }
            }
            // The rectangle is filled in for both passes; hasClip decides whether it counts.
            item.hasClip = clipped;
            item.clip = itemClip;
            list.items.push_back(item);
            list.items.push_back(Quad({40, 30, 8, 8}, kGreen));  // a later item of the same batch
            // At the list's size and twice as large.
            for (auto [w, h] : {std::pair{80, 60}, std::pair{160, 120}}) {
                // Index 0 is drawn with whole quads, index 1 with quads cut to the clip, and
                // nothing else differs between the two.
                PixelImage frames[2];
                for (bool cut : {false, true}) {
                    GlFrame f = DrawInHiddenGlWindow(list, w, h, [&](SdlRenderer& r) { r.SetClipQuads(cut); });
                    // Ends the whole test at the first draw, since the answer would be the same
                    // for the remaining cases.
                    if (f.software) GTEST_SKIP() << "no OpenGL renderer for a hidden window here";
                    ASSERT_TRUE(f.pixels) << SDL_GetError();
                    frames[cut] = std::move(*f.pixels);
                }
                int drawn = 0;
                const Rgba clear = At(frames[0], w / 2, 1);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) drawn += At(frames[0], x, y) != clear;
                const Difference d = Differ(frames[1], frames[0]);
                EXPECT_EQ(d.count, 0) << c.name << (clipped ? ", in an item's clip" : "") << " at " << w << " x " << h
                                      << ": first at (" << d.firstX << ", " << d.firstY << ")";
                // For the two "outside" cases it is the small green quad that makes this true: the
                // item before it may vanish, but it must not take the later one with it.
                EXPECT_GT(drawn, 0) << c.name << ": the frame draws something";
            }
        }
    }
}

// Long runs of one picture drawn indexed from the renderer's own buffer draw
// what SDL draws of them, pixel for pixel, in hidden OpenGL windows: runs
// inside and across the edges, mirrored and turned, in an item's clip, runs
// between plain quads and another picture, meshes in a run, and a frame of
// short runs drawn indexed too; each at the list's size and letterboxed, two
// frames on one renderer.
TEST_F(SdlRendererTest, IndexedRunsDrawExactlyWhatSdlDraws) {
    VideoForWindows video;
    if (!video.ready()) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    Sprite gradient = GradientSprite();
    Sprite halves;
    halves.id = "halves";
    halves.file = WriteHalvesPng(dir / "halves.png", 8, 8);
    halves.size = {8, 8};

    // `n` quads of `sprite` on a 96 × 64 list, spread over (x0, y0) + the
    // area's size, tinted and faded by turns.
    const auto run = [](DrawList& list, const Sprite* sprite, int n, Rect area) {
        // Spreads the starting points over the area with fixed steps, the same in each run: with
        // the area {4, 4, 70, 44}, i = 2 gives 74 % 70 + 4 = 8 and 46 % 44 + 4 = 6. The area has
        // to be at least one pixel wide and high, as its size is the divisor.
        for (int i = 0; i < n; ++i) {
            const float x = area.x + float((i * 37) % int(area.w)), y = area.y + float((i * 23) % int(area.h));
            // The tint repeats after 3 quads, the blue after 2 and the fading after 4, so 12 quads
            // pass before a mix comes back.
            list.items.push_back(
                Quad({x, y, 18, 14}, {1, 1 - float(i % 3) * 0.3f, 0.5f + float(i % 2) * 0.5f, i % 4 == 1 ? 0.6f : 1},
                     sprite));
        }
    };
    struct Case {
        const char* name;
        // Gets an empty 96 × 64 list and adds to it. The case that replaces the list keeps the
        // same size and clear colour, which the count of drawn pixels below relies on.
        std::function<void(DrawList&)> fill;
        // The run length from which the indexed path is used; a case may lower it to bring short
        // runs onto that path.
        int fromQuads = SdlRenderer::kIndexedFromQuads;
    };
    const Case cases[] = {
        {"one long run inside", [&](DrawList& l) { run(l, &gradient, 40, {4, 4, 70, 44}); }},
        {"a long run across every edge, mirrored and turned",
         [&](DrawList& l) {
             // The area starts left of and above the list and reaches beyond its right and bottom
             // edges, so quads of one run get cut on different sides.
             run(l, &gradient, 30, {-12, -10, 110, 80});
             DrawItem mirrored = Quad({-6, 30, 24, 16}, {1, 1, 1, 1}, &gradient);
             std::swap(mirrored.corners[0], mirrored.corners[1]);
             std::swap(mirrored.corners[2], mirrored.corners[3]);
             l.items.push_back(mirrored);
             DrawItem turned = Quad({80, 40, 20, 20}, {1, 1, 1, 0.9f}, &gradient);
             // A quarter turn about (80, 40): the quad now lies on columns 60 to 80, where
             // unturned it would have run over the right edge at 96.
             turned.corners[1] = {80, 60}, turned.corners[2] = {60, 60}, turned.corners[3] = {60, 40};
             l.items.push_back(turned);
         }},
        {"runs between plain quads and another picture",
         [&](DrawList& l) {
             run(l, &gradient, 20, {0, 0, 60, 40});
             // Uses no picture, so it ends the run before it; the run of halves after it has to
             // start afresh.
             l.items.push_back(Quad({30, 20, 30, 20}, kRed));
             run(l, &halves, 20, {20, 10, 70, 50});
             run(l, &gradient, 18, {10, 30, 80, 30});
             l.items.push_back(Quad({5, 50, 20, 10}, {0, 1, 0, 0.5f}));
         }},
        {"a run in an item's clip, then one outside it",
         [&](DrawList& l) {
             const size_t first = l.items.size();
             run(l, &gradient, 24, {0, 0, 90, 60});
             // Clips just the quads added since first was taken. The run that follows uses the
             // same picture, so the end of the clip alone has to separate the two.
             for (size_t i = first; i < l.items.size(); ++i) l.items[i].hasClip = true, l.items[i].clip = {16, 8, 48, 40};
             run(l, &gradient, 24, {30, 20, 60, 40});
         }},
        {"meshes in a run",
         [&](DrawList& l) {
             run(l, &halves, 16, {0, 0, 80, 50});
             DrawItem mesh;
             mesh.type = DrawItem::Type::Mesh;
             mesh.sprite = &halves;
             mesh.color = {1, 1, 1, 0.8f};
             // Two triangles, the second reaching almost to the right edge; the six vertex colours
             // below belong to them in order.
             mesh.vertices = {{{10, 10}, {0, 0}}, {{60, 14}, {1, 0}}, {{16, 56}, {0.5f, 1}},
                              {{70, 5}, {0, 0}}, {{95, 40}, {1, 1}}, {{50, 60}, {0, 1}}};
             mesh.vertexColors = {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 0.5f}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.3f}};
             l.items.push_back(mesh);
             // Mesh and quads share one picture, so the vertices of both kinds can come to lie in
             // the same run, and these four show whether the quads after a mesh still find theirs.
             run(l, &halves, 4, {40, 20, 40, 30});
         }},
        {"short runs drawn indexed too", [&](DrawList& l) { l = MixedFrame(halves, gradient); }, 2},
    };
    for (const Case& c : cases) {
        DrawList list = List(96, 64, {0.2f, 0.3f, 0.4f, 1});
        c.fill(list);
        for (auto [w, h] : {std::pair{96, 64}, std::pair{150, 80}}) {
            // Index 0 is drawn by SDL, index 1 with indexed runs. Each is given two frames, so the
            // pixels compared come from a renderer that has already used its buffers once.
            GlFrame frames[2];
            for (bool indexed : {false, true})
                frames[indexed] = DrawInHiddenGlWindow(
                    list, w, h, [&](SdlRenderer& r) { r.SetIndexedRuns(indexed, c.fromQuads); }, 2);
            if (frames[0].software) GTEST_SKIP() << "no OpenGL renderer for a hidden window here";
            ASSERT_TRUE(frames[0].pixels && frames[1].pixels) << SDL_GetError();
            // Without this check the pixels would also match if the indexed path were not taken at
            // all.
            EXPECT_GT(frames[1].drawCalls, frames[0].drawCalls) << c.name << ": the indexed path drew";
            const Difference d = Differ(*frames[1].pixels, *frames[0].pixels);
            EXPECT_EQ(d.count, 0) << c.name << " at " << w << " x " << h << ": first at (" << d.firstX << ", "
                                  << d.firstY << ")";
            int drawn = 0;
            const PixelImage& p = *frames[0].pixels;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) drawn += At(p, x, y) != Rgba{51, 77, 102, 255} && At(p, x, y) != Rgba{0, 0, 0, 255};
            // An eighth of the target has to differ from both the clear colour and the bars, so
            // two frames that are blank in the same way do not pass.
            EXPECT_GT(drawn, p.width * p.height / 8) << c.name << ": the frame draws its pictures";
        }
    }
}

// Text needs one of the fonts the game draws with.
class SdlTextTest : public SdlRendererTest {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test's body from running, so the text tests need no check of
        // their own.
        if (FindFontFile(false).empty()) GTEST_SKIP() << "no font installed";
    }

    static DrawItem Text(std::string text, Rect r, TextAnchor anchor, float size = 16) {
        DrawItem item;
        item.type = DrawItem::Type::Text;
        item.text = std::move(text);
        item.screenRect = r;
        // The corners repeat screenRect, clockwise from the top left, so both describe the same
        // upright rectangle.
        item.corners[0] = {r.x, r.y};
        item.corners[1] = {r.x + r.w, r.y};
        item.corners[2] = {r.x + r.w, r.y + r.h};
        item.corners[3] = {r.x, r.y + r.h};
        item.color = {1, 1, 1, 1};
        item.fontSize = size;
        item.anchor = anchor;
        return item;
    }

    // Bounds of the pixels that differ from the clear colour (blue).
    struct Ink {
        // The bounds start inside out, the lower ones at 2^30 and the upper ones at -1, so the
        // first ink pixel sets all four. While count is 0 they mean nothing.
        int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    };
    static Ink InkOf(const PixelImage& img) {
        Ink ink;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Rgba p = At(img, x, y);
                // White text on blue differs in red and green but not in blue, so blue is not
                // looked at. The threshold of 40 leaves out the faintest edge pixels.
                if (p[0] > 40 || p[1] > 40) {
                    ++ink.count;
                    ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
                    ink.x1 = std::max(ink.x1, x), ink.y1 = std::max(ink.y1, y);
                }
            }
        return ink;
    }
};

TEST_F(SdlTextTest, TextPutsInkInsideItsRectangle) {
    DrawList list = List(120, 80);
    list.items.push_back(Text("Hello", {10, 20, 100, 40}, TextAnchor::MiddleCenter));
    const Ink ink = InkOf(Draw(list));
    // Checked first, because with no ink the starting bounds would satisfy all four comparisons
    // below.
    ASSERT_GT(ink.count, 20);
    EXPECT_GE(ink.x0, 10);
    EXPECT_LE(ink.x1, 110);
    EXPECT_GE(ink.y0, 20);
    EXPECT_LE(ink.y1, 60);
}

TEST_F(SdlTextTest, AnchorPlacesTheText) {
    // The same rectangle is used three times, so the anchor alone moves the text. The limits are
    // wide because the font, and with it the width of the letters, may differ from machine to
    // machine.
    const Rect r{0, 0, 200, 100};
    DrawList upperLeft = List(200, 100), lowerRight = List(200, 100), centre = List(200, 100);
    upperLeft.items.push_back(Text("Ab", r, TextAnchor::UpperLeft));
    lowerRight.items.push_back(Text("Ab", r, TextAnchor::LowerRight));
    centre.items.push_back(Text("Ab", r, TextAnchor::MiddleCenter));
    const Ink a = InkOf(Draw(upperLeft)), b = InkOf(Draw(lowerRight)), c = InkOf(Draw(centre));
    ASSERT_GT(a.count, 0);
    EXPECT_LT(a.x1, 60);
    EXPECT_LT(a.y1, 40);
    EXPECT_GT(b.x0, 140);
    EXPECT_GT(b.y0, 60);
    // The middle of the ink is compared with the middle of the 200 × 100 rectangle; letters are
    // seldom symmetric in their line, hence the 10 pixels of play.
    EXPECT_NEAR((c.x0 + c.x1) / 2, 100, 10);
    EXPECT_NEAR((c.y0 + c.y1) / 2, 50, 10);
}

TEST_F(SdlTextTest, TextWiderThanItsRectangleWraps) {
    const std::string words = "one two three four five six";
    DrawList wide = List(400, 200), narrow = List(400, 200);
    wide.items.push_back(Text(words, {0, 0, 400, 200}, TextAnchor::UpperLeft));
    // The words and the size are the same as in the wide list, so the narrower rectangle is the
    // sole cause of the line breaks.
    narrow.items.push_back(Text(words, {0, 0, 80, 200}, TextAnchor::UpperLeft));
    const Ink one = InkOf(Draw(wide)), wrapped = InkOf(Draw(narrow));
    ASSERT_GT(one.count, 0);
    EXPECT_LE(wrapped.x1, 80);
    // Ink more than twice as tall as the single line's cannot come from one line at the same size.
    EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * (one.y1 - one.y0));
}

TEST_F(SdlTextTest, TextIsTintedByItsColour) {
    // Black adds nothing to any channel, so green or blue found in the picture must come from the
    // text.
    DrawList list = List(100, 50, {0, 0, 0, 1});
    DrawItem t = Text("MMMM", {0, 0, 100, 50}, TextAnchor::MiddleCenter, 30);
    t.color = {1, 0, 0, 1};
    list.items.push_back(t);
    const PixelImage img = Draw(list);
    int red = 0, other = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgba p = At(img, x, y);
            // Above 200 counts the solid inside of the strokes, while the low limit of 10 for the
            // other channels also catches a faint tint at their edges.
            if (p[0] > 200) ++red;
            if (p[1] > 10 || p[2] > 10) ++other;
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
}

TEST_F(SdlRendererTest, SavesAPngOfTheFrame) {
    DrawList list = List(12, 10, kRed);
    auto r = SdlRenderer::Offscreen(12, 10);
    ASSERT_TRUE(r);
    r->Present(list);
    const auto file = dir / "frame.png";
    ASSERT_TRUE(r->SavePng(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 12);
    EXPECT_EQ(loaded->h, 10);
    Uint32 pixel = 0;
    // The number of bytes a pixel depends on how the PNG was loaded, so that many are copied into
    // a zeroed value, which SDL_GetRGB then takes apart by the surface's format. The pixel is (6,
    // 5), in the middle.
    std::memcpy(&pixel, static_cast<uint8_t*>(loaded->pixels) + 5 * loaded->pitch + 6 * loaded->format->BytesPerPixel,
                loaded->format->BytesPerPixel);
    Uint8 cr = 0, cg = 0, cb = 0;
    SDL_GetRGB(pixel, loaded->format, &cr, &cg, &cb);
    EXPECT_EQ(cr, 255);
    EXPECT_EQ(cg, 0);
    EXPECT_EQ(cb, 0);
    SDL_FreeSurface(loaded);
}

TEST(SdlRendererMaking, OffscreenRefusesAnEmptySize) {
    // A size of zero and a negative one are both answered with null, so a caller has to test the
    // result before using it.
    EXPECT_EQ(SdlRenderer::Offscreen(0, 10), nullptr);
    EXPECT_EQ(SdlRenderer::Offscreen(10, -1), nullptr);
}


// ---------------------------------------------------------------- mark-up in labels

namespace markup {

// Ink of one colour: red (r high, g low) or green (g high, r low).
struct ColourInk {
    // Columns alone are kept, as the runs are told apart by their place from left to right.
    int count = 0, x0 = 1 << 30, x1 = -1;
};
ColourInk InkOfColour(const PixelImage& img, bool red) {
    ColourInk ink;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgba p = At(img, x, y);
            // The two conditions exclude each other: red needs the first channel above 150, green
            // needs it below 90. Mixed or dim edge pixels count for neither.
            const bool hit = red ? (p[0] > 150 && p[1] < 90) : (p[1] > 150 && p[0] < 90);
            if (!hit) continue;
            ++ink.count;
            ink.x0 = std::min(ink.x0, x);
            ink.x1 = std::max(ink.x1, x);
        }
    return ink;
}

}  // namespace markup

TEST_F(SdlTextTest, MarkUpRunsDrawSideBySideInTheirOwnColours) {
    DrawList list = List(300, 60, {0, 0, 0, 1});
    list.items.push_back(Text("<color=#ff0000>MMM</color><color=#00ff00>MMM</color>", {0, 0, 300, 60},
                              TextAnchor::MiddleCenter, 30));
    const PixelImage img = Draw(list);
    // The same image is searched twice, once for each colour.
    const auto red = markup::InkOfColour(img, true), green = markup::InkOfColour(img, false);
    ASSERT_GT(red.count, 30);
    ASSERT_GT(green.count, 30);
    // The last red column has to lie left of the first green one, so runs drawn on top of each
    // other fail as well as runs in the wrong order.
    EXPECT_LT(red.x1, green.x0) << "the red run comes first, the green one after it";
}

TEST_F(SdlTextTest, ASizedRunIsLargerAndBadMarkUpIsDrawnAsItIsWritten) {
    // The text is anchored at the left, so extra characters push the right end of the ink, x1,
    // further out. That is how the tests below see whether a tag was drawn or taken as mark-up.
    auto inkOf = [&](const std::string& text) {
        DrawList list = List(400, 120);
        list.items.push_back(Text(text, {0, 0, 400, 120}, TextAnchor::MiddleLeft, 24));
        return InkOf(Draw(list));
    };
    const Ink plain = inkOf("Ab"), big = inkOf("<size=200>Ab</size>");
    // At least half as tall again, worked out in whole numbers: a plain height of 17 asks for more
    // than 51 / 2 = 25.
    EXPECT_GT(big.y1 - big.y0, (plain.y1 - plain.y0) * 3 / 2);
    // An unclosed tag and an unknown one are plain text: all their characters show.
    EXPECT_GT(inkOf("<b>Ab").x1, plain.x1 + 20);
    // The 20 pixels beyond the plain text's end are the room the written-out tags must take up at
    // the least.
    EXPECT_GT(inkOf("<blink>Ab</blink>").x1, plain.x1 + 20);
}

TEST_F(SdlTextTest, MeasuredTextIsAsWideAsItsInk) {
    auto r = SdlRenderer::Offscreen(400, 100);
    ASSERT_TRUE(r);
    // Measured by the renderer that draws the text afterwards, so both use the same font.
    const Vec2 size = r->MeasureText("Hello", 40, false);
    DrawList list = List(400, 100);
    list.items.push_back(Text("Hello", {0, 0, 400, 100}, TextAnchor::MiddleLeft, 40));
    r->Present(list);
    const Ink ink = InkOf(*r->Capture());
    // The text starts at column 0, so the last ink column plus one is its width. The measured
    // width may include the blank space beside the letters, hence the tolerance of 8.
    EXPECT_NEAR(size.x, float(ink.x1 + 1), 8);
    EXPECT_GT(size.y, float(ink.y1 - ink.y0));
    // Widths need not double exactly, since glyphs may be rounded to whole pixels at each size; 6
    // pixels are allowed for that.
    EXPECT_NEAR(r->MeasureText("Hello", 80, false).x, 2 * size.x, 6) << "twice the size, twice as wide";
}

}  // namespace
}  // namespace garden
