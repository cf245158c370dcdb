// Screenshots of a headless engine's frame, as `garden --headless --screenshot` takes them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/sdl/Desktop.h"
#include "support/TempDir.h"

namespace garden {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelOf(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    std::memcpy(&v, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

class ScreenshotTest : public ::testing::Test {
protected:
    ScreenshotTest() : engine(Settings(), EngineServices::Headless(dir.path())) {}

    static EngineSettings Settings() {
        EngineSettings s;
        s.screenWidth = 90;
        s.screenHeight = 160;
        return s;
    }

    // A camera showing 10 world units vertically on a green background, and a
    // 2 × 2 unit red square at the world's origin (the screen's centre).
    void BuildScene() {
        GameObject& cam = engine.scenes().active().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.SetLocalPosition({0, 0, -10});
        auto& camera = cam.AddComponent<Camera>();
        camera.orthographicSize = 5;
        camera.backgroundColor = {0, 1, 0, 1};

        auto pixels = std::make_shared<PixelImage>();
        pixels->width = pixels->height = 1;
        pixels->rgba = {255, 0, 0, 255};
        Sprite s;
        s.id = "red";
        s.pixels = pixels;
        s.size = {2, 2};
        s.pixelsPerUnit = 1;
        const Sprite& red = engine.assets().AddSprite(std::move(s));
        GameObject& square = engine.scenes().active().CreateObject("Square");
        square.AddComponent<SpriteRenderer>().sprite = &red;
    }

    testing::TempDir dir;
    Engine engine;
};

TEST_F(ScreenshotTest, WritesTheLastFrameAsAPng) {
    BuildScene();
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    const auto png = dir / "shot.png";
    ASSERT_TRUE(RenderScreenshot(engine, png));
    SDL_Surface* img = IMG_Load(png.string().c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, 90);
    EXPECT_EQ(img->h, 160);
    const Rgb centre = PixelOf(img, 45, 80), corner = PixelOf(img, 3, 3);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.g, 255);
    // The square is 2 of 10 units high: 32 pixels; 30 px from the centre is background.
    EXPECT_EQ(PixelOf(img, 45, 80 - 30).g, 255);
    SDL_FreeSurface(img);
}

TEST_F(ScreenshotTest, AnUnwritableFileFails) {
    BuildScene();
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(RenderScreenshot(engine, dir / "no-such-folder" / "shot.png"));
}

TEST_F(ScreenshotTest, DrawsAFrameWhenNoneWasDrawnYet) {
    BuildScene();
    const auto png = dir / "first.png";
    ASSERT_TRUE(RenderScreenshot(engine, png));
    SDL_Surface* img = IMG_Load(png.string().c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 90);
    EXPECT_EQ(PixelOf(img, 3, 3).g, 255);
    SDL_FreeSurface(img);
}

// `garden --headless --frames 1 --screenshot`: the very first frame of a start
// already shows the first scene (the fixture's half-red box on the camera's
// blue), not an empty black screen.
TEST(FirstFrame, ShowsTheFirstScene) {
    testing::TempDir dir;
    const auto png = dir / "first.png";
    const std::string cmd = std::string("'") + GARDEN_EXECUTABLE + "' --headless --scene Start --assets '" +
                            GARDEN_FIXTURES_DIR + "/drive' --data-dir '" + (dir / "data").string() +
                            "' --size 540x960 --frames 1 --screenshot '" + png.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    SDL_Surface* img = IMG_Load(png.string().c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    const Rgb centre = PixelOf(img, 270, 480), corner = PixelOf(img, 5, 5);
    EXPECT_GT(centre.r, 100) << "the box is drawn";
    EXPECT_GT(corner.r + corner.g + corner.b, 60) << "the background is the scene's, not black";
    SDL_FreeSurface(img);
}

}  // namespace
}  // namespace garden
