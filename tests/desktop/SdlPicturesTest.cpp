// The desktop's picture maker draws a frame into pixels and encodes pixels as
// a PNG that reads back as the same colours, without alpha; a frame whose
// pictures were read ahead is drawn exactly as one read while drawing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/sdl/SdlPictures.h"
#include "support/DrawItems.h"
#include "support/TempDir.h"

namespace garden {
namespace {

// Checks SdlPictures from both ends: Draw turns a draw list into pixels, EncodePng turns pixels
// into PNG bytes, and both explain a failure in an error string. The read-ahead tests call Prepare
// on one picture maker, leave another unprepared, draw the same frame with both and compare the
// pixels. picturesReadWhileDrawing counts the files Draw still had to read, which shows whether
// the preparation was of use. Reading may go on after Prepare has returned, so a test waits for
// preparing() to turn false, drives the work with PrepareStep, or draws at once on purpose.
TEST(SdlPictures, DrawsAFrameAtItsSize) {
    DrawList frame;
    frame.width = 40;
    frame.height = 20;
    frame.clear = {0, 0, 1, 1};
    SdlPictures pictures;
    std::string error;
    auto drawn = pictures.Draw(frame, error);
    ASSERT_TRUE(drawn) << error;
    EXPECT_EQ(drawn->width, 40);
    EXPECT_EQ(drawn->height, 20);
    // Four bytes a pixel, so indices 0 and 2 are red and blue of the top-left pixel: the clear
    // colour {0, 0, 1, 1} gives 0 and 255.
    EXPECT_EQ(drawn->rgba[0], 0);
    EXPECT_EQ(drawn->rgba[2], 255);
}

TEST(SdlPictures, APngKeepsTheColoursAndHasNoAlpha) {
    PixelImage picture;
    picture.width = 3;
    picture.height = 2;
    // Two rows of three pixels at four bytes each, 24 bytes in all; the second row starts at byte
    // 12.
    picture.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  //
                    10, 20, 30, 255, 200, 100, 50, 255, 255, 255, 255, 255};
    SdlPictures pictures;
    std::string error;
    const std::vector<uint8_t> png = pictures.EncodePng(picture, error);
    ASSERT_FALSE(png.empty()) << error;
    // A PNG starts with a byte that is not a letter, followed by "PNG", so bytes 1 to 3 are
    // compared.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");

    // The last argument lets the loader close the stream; the stream reads from the vector's own
    // memory, so png has to live until the load is done.
    SDL_Surface* read = IMG_Load_RW(SDL_RWFromConstMem(png.data(), int(png.size())), 1);
    ASSERT_NE(read, nullptr) << IMG_GetError();
    EXPECT_EQ(read->w, 3);
    EXPECT_EQ(read->h, 2);
    EXPECT_FALSE(SDL_ISPIXELFORMAT_ALPHA(read->format->format));
    // A picture without alpha may load with three bytes a pixel, so it is converted to a known
    // four-byte order before it is indexed.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels);
    // One pitch down and four bytes along is the second pixel of the second row, {200, 100, 50}.
    // The pitch is used because SDL may pad its rows.
    EXPECT_EQ(p[rgba->pitch + 4 + 0], 200);
    EXPECT_EQ(p[rgba->pitch + 4 + 1], 100);
    EXPECT_EQ(p[rgba->pitch + 4 + 2], 50);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(read);
}

TEST(SdlPictures, PixelsThatDoNotMatchTheirSizeAreRefused) {
    PixelImage broken;
    broken.width = 4;
    broken.height = 4;
    // 4 × 4 pixels need 64 bytes, so 10 cannot match.
    broken.rgba.resize(10);
    SdlPictures pictures;
    std::string error;
    EXPECT_TRUE(pictures.EncodePng(broken, error).empty());
    EXPECT_FALSE(error.empty());
}

// ---------------------------------------------------------------- reading pictures ahead

// Pictures of every kind a frame draws: an SVG at two sizes and on a mesh, a
// PNG, pixels made at run time and a picture whose file is missing.
class SdlPicturesReadAhead : public ::testing::Test {
protected:
    SdlPicturesReadAhead() {
        const auto svg = dir / "flower.svg";
        // The stream is a temporary and closes at the end of the statement, so the whole SVG is on
        // disk before a test reads it.
        std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
                              R"(<circle cx="6" cy="5" r="4" fill="#ff8000"/><rect x="12" y="1" width="6" height="8" )"
                              R"(fill="#20c040" fill-opacity="0.5"/></svg>)";
        flower.id = "flower";
        flower.file = svg;
        flower.size = {20, 10};
        const auto png = dir / "halves.png";
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                // Red on the left, green on the right, and blue rising by row through 0, 60, 120
                // and 180, so a flipped or shifted picture shows.
                p[0] = x < 4 ? 255 : 0, p[1] = x < 4 ? 0 : 255, p[2] = uint8_t(y * 60), p[3] = 255;
            }
        EXPECT_EQ(IMG_SavePNG(s, png.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        halves.id = "halves";
        halves.file = png;
        halves.size = {8, 4};
        auto pixels = std::make_shared<PixelImage>();
        pixels->width = 2;
        pixels->height = 1;
        pixels->rgba = {255, 255, 255, 255, 10, 20, 30, 128};
        madeNow.id = "made now";
        madeNow.pixels = pixels;
        madeNow.size = {2, 1};
        gone.id = "gone";
        gone.file = dir / "gone.svg";
        gone.missing = true;
        gone.size = {4, 4};
    }

    static DrawItem Quad(Rect r, const Sprite* sprite, Color color = {1, 1, 1, 1}) {
        return testing::Quad(r, color, sprite);
    }
    DrawList Garden() const {
        DrawList frame;
        frame.width = 120;
        frame.height = 200;
        frame.clear = {0.2f, 0.5f, 0.9f, 1};
        // Four of these items read a file: the flower at 120 × 60 and at 30 × 15, the halves, and
        // the flower on the mesh. The picture made at run time has its pixels in memory and the
        // gone one is marked missing, so neither adds to the count.
        frame.items.push_back(Quad({0, 0, 120, 60}, &flower));
        frame.items.push_back(Quad({10, 70, 30, 15}, &flower, {1, 0.8f, 0.8f, 0.9f}));
        frame.items.push_back(Quad({50, 70, 64, 32}, &halves));
        frame.items.push_back(Quad({10, 110, 40, 20}, &madeNow));
        frame.items.push_back(Quad({60, 110, 20, 20}, &gone));
        DrawItem mesh;
        mesh.type = DrawItem::Type::Mesh;
        mesh.sprite = &flower;
        mesh.color = {1, 1, 1, 1};
        mesh.vertices = {{{0, 140}, {0, 0}}, {{100, 140}, {1, 0}}, {{0, 190}, {0, 1}}};
        frame.items.push_back(mesh);
        return frame;
    }
    // Polls up to 5000 times with a millisecond's sleep between, so a reader that hangs fails the
    // test and does not block it. A failed assertion leaves this helper, not the test that called
    // it.
    static void WaitUntilRead(const SdlPictures& pictures) {
        for (int i = 0; i < 5000 && pictures.preparing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(pictures.preparing()) << "the pictures were never read";
    }
    // On failure the test is already marked as failed and an empty image comes back, so the caller
    // can carry on.
    static PixelImage DrawnBy(SdlPictures& pictures, const DrawList& frame) {
        std::string error;
        auto drawn = pictures.Draw(frame, error);
        EXPECT_TRUE(drawn) << error;
        return drawn ? *drawn : PixelImage{};
    }

    testing::TempDir dir;
    Sprite flower, halves, madeNow, gone;
};

TEST_F(SdlPicturesReadAhead, AFrameReadAheadIsDrawnPixelForPixelAsOneReadWhileDrawingAndReadsNoFileThen) {
    SdlPictures unprepared;
    const PixelImage expected = DrawnBy(unprepared, Garden());
    EXPECT_EQ(unprepared.picturesReadWhileDrawing(), 4) << "the SVG at two sizes, on the mesh, and the PNG";

    // A maker of its own, so nothing the first one loaded can help it.
    SdlPictures prepared;
    prepared.Prepare(Garden());
    WaitUntilRead(prepared);
    const PixelImage drawn = DrawnBy(prepared, Garden());
    EXPECT_EQ(prepared.picturesReadWhileDrawing(), 0) << "every file was read ahead";
    ASSERT_EQ(drawn.width, expected.width);
    ASSERT_EQ(drawn.height, expected.height);
    EXPECT_TRUE(drawn.rgba == expected.rgba);
}

TEST_F(SdlPicturesReadAhead, PicturesMadeReadyAStepAtATimeOverFramesDrawTheSame) {
    SdlPictures unprepared;
    const PixelImage expected = DrawnBy(unprepared, Garden());

    SdlPictures prepared;
    prepared.Prepare(Garden());
    int steps = 0;
    // The loop counts the calls that report work left; the sleep gives the reading time to move
    // on, and the bound ends a run that makes no progress.
    for (; steps < 5000 && prepared.PrepareStep(); ++steps) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(steps, 5) << "the target, then one picture a step";
    EXPECT_FALSE(prepared.PrepareStep()) << "nothing is left";
    EXPECT_TRUE(DrawnBy(prepared, Garden()).rgba == expected.rgba);
    EXPECT_EQ(prepared.picturesReadWhileDrawing(), 0);
}

TEST_F(SdlPicturesReadAhead, ADrawRightAfterPreparingReadsWhatIsNotReadyItselfAndDrawsTheSame) {
    SdlPictures unprepared;
    const PixelImage expected = DrawnBy(unprepared, Garden());
    // How far the reading gets before the draw varies with timing, so the race is run five times,
    // with a new maker in each round.
    for (int round = 0; round < 5; ++round) {
        SdlPictures hurried;
        hurried.Prepare(Garden());
        EXPECT_TRUE(DrawnBy(hurried, Garden()).rgba == expected.rgba) << "round " << round;
        // An upper bound, since between none and all four of the files may be ready when the draw
        // begins.
        EXPECT_LE(hurried.picturesReadWhileDrawing(), 4);
    }
}

TEST_F(SdlPicturesReadAhead, PreparingAgainReadsOnlyWhatIsNewAndLetsGoOfWhatIsNoLongerShown) {
    SdlPictures pictures;
    DrawList first = Garden();
    DrawList onlyFlower = first;
    // Keeps the first item, the large flower; items[2] below is the halves quad.
    onlyFlower.items.resize(1);
    DrawList onlyHalves = first;
    onlyHalves.items = {first.items[2]};

    pictures.Prepare(onlyFlower);
    WaitUntilRead(pictures);
    DrawnBy(pictures, onlyFlower);
    EXPECT_EQ(pictures.picturesReadWhileDrawing(), 0);

    // The flower is drawn already: asking again reads nothing more; the
    // halves read ahead and then no longer asked for are let go, and read
    // when they are drawn after all.
    pictures.Prepare(onlyHalves);
    WaitUntilRead(pictures);
    pictures.Prepare(onlyFlower);
    DrawnBy(pictures, onlyHalves);
    EXPECT_EQ(pictures.picturesReadWhileDrawing(), 1);
}

TEST_F(SdlPicturesReadAhead, AFileThatCannotBeReadIsStillDrawnAsThePlaceholder) {
    Sprite broken;
    broken.id = "broken";
    // Unlike the fixture's gone picture this one is not marked missing, so the failure comes up
    // when the file is opened.
    broken.file = dir / "not-there.svg";
    broken.size = {4, 4};
    DrawList frame = Garden();
    frame.items = {Quad({0, 0, 40, 40}, &broken)};
    SdlPictures unprepared, prepared;
    const PixelImage expected = DrawnBy(unprepared, frame);
    prepared.Prepare(frame);
    WaitUntilRead(prepared);
    EXPECT_TRUE(DrawnBy(prepared, frame).rgba == expected.rgba);
    EXPECT_EQ(prepared.picturesReadWhileDrawing(), 1) << "the failed read is tried again, and fails the same way";
}

}  // namespace
}  // namespace garden
