// The desktop's picture maker draws a frame into pixels and encodes pixels as
// a PNG that reads back as the same colours, without alpha.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/sdl/SdlPictures.h"

namespace garden {
namespace {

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
    // Four bytes a pixel in the order red, green, blue, alpha, so index 2 is the first pixel's
    // blue.
    EXPECT_EQ(drawn->rgba[0], 0);
    EXPECT_EQ(drawn->rgba[2], 255);
}

TEST(SdlPictures, APngKeepsTheColoursAndHasNoAlpha) {
    PixelImage picture;
    picture.width = 3;
    picture.height = 2;
    picture.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  //
                    10, 20, 30, 255, 200, 100, 50, 255, 255, 255, 255, 255};
    SdlPictures pictures;
    std::string error;
    const std::vector<uint8_t> png = pictures.EncodePng(picture, error);
    ASSERT_FALSE(png.empty()) << error;
    // A PNG begins with one byte that is not a letter, then these three.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");

    // The stream reads straight from png, which must outlive the load; the final 1 makes SDL_image
    // close the stream.
    SDL_Surface* read = IMG_Load_RW(SDL_RWFromConstMem(png.data(), int(png.size())), 1);
    ASSERT_NE(read, nullptr) << IMG_GetError();
    EXPECT_EQ(read->w, 3);
    EXPECT_EQ(read->h, 2);
    EXPECT_FALSE(SDL_ISPIXELFORMAT_ALPHA(read->format->format));
    // The picture comes back without alpha, so its pixels need not take four bytes; converting
    // gives a fixed byte order to index.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels);
    // pitch skips the first row and 4 the first pixel, which leads to 200, 100, 50, the second
    // pixel of the second row.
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
    // 4 x 4 pixels need 64 bytes, so 10 cannot be a whole picture.
    broken.rgba.resize(10);
    SdlPictures pictures;
    std::string error;
    EXPECT_TRUE(pictures.EncodePng(broken, error).empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace garden
