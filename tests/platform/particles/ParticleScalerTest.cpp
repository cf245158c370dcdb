// The particle-effect scaler: an effect keeps its share of the screen at both
// portrait sizes, in landscape and when the window changes while it plays, and
// follows a camera that shows another height of world than it was made for.
#include <gtest/gtest.h>

#include <string>

#include "platform/particles/ParticleScaler.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Drawing.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

// A camera showing `halfHeight` × 2 world units high, and one drop made for a
// view 10 units high: 1 unit wide at its start, thrown straight up at 3 units
// a second under a gravity of 10.
std::string Fixture(float halfHeight, const std::string& scaler = R"({"kind": "ParticleScaler", "referenceWorldHeight": 10},)") {
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"kind": "Camera", "orthographicSize": )" + std::to_string(halfHeight) + R"(}]},
      {"name": "Splash", "components": [)" + scaler + R"(
        {"kind": "ParticleSystem", "burst": 1, "duration": 0.01, "lifetime": 100,
         "minSpeed": 3, "maxSpeed": 3, "direction": 90, "spread": 0, "gravity": [0, -10],
         "startSize": 1, "endSize": 1}]}
    ]})";
}

HarnessOptions ScreenOf(int width, int height) {
    HarnessOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    return options;
}

// The fixture played on a screen of `width` × `height` pixels.
struct Played {
    Harness game;
    ParticleScaler* scaler = nullptr;
    ParticleSystem* effect = nullptr;
    explicit Played(float halfHeight, int width = 1080, int height = 1920) : game(ScreenOf(width, height)) {
        game.AddScene("Fixture", Fixture(halfHeight));
        game.Load("Fixture");
        scaler = game.Get<ParticleScaler>("Splash");
        effect = game.Get<ParticleSystem>("Splash");
    }
    // The drawn drop's height as a share of the screen's height.
    float DropShareOfHeight() {
        Engine& engine = game.engine();
        for (const DrawItem& item : engine.BuildDrawList().items)
            if (item.object && item.object->name() == "Splash") return item.screenRect.h / float(engine.screen().height());
        ADD_FAILURE() << "the drop is not drawn";
        return 0;
    }
};

struct ScreenSize { int width, height; };

TEST(ParticleScaler, AnEffectKeepsItsShareOfTheScreenAtEverySize) {
    // Made for the camera it plays under: a tenth of the screen's height
    // (1 unit of 10) whether the screen has 960, 1920 or 1080 pixels of height.
    for (const ScreenSize c : {ScreenSize{540, 960}, ScreenSize{1080, 1920}, ScreenSize{1920, 1080}}) {
        Played p(5, c.width, c.height);
        ASSERT_TRUE(p.scaler && p.effect);
        EXPECT_FLOAT_EQ(p.scaler->scale(), 1) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(p.effect->startSize, 1);
        EXPECT_NEAR(p.DropShareOfHeight(), 0.1f, 1e-4) << c.width << "x" << c.height;
    }
}

TEST(ParticleScaler, AWindowThatChangesWhilePlayingKeepsTheLook) {
    Played p(5);
    ASSERT_NE(p.effect, nullptr);
    for (const ScreenSize c : {ScreenSize{540, 960}, ScreenSize{1920, 1080}, ScreenSize{1080, 1920}}) {
        p.game.engine().screen().SetSize(c.width, c.height);
        p.game.Step();
        EXPECT_FLOAT_EQ(p.effect->startSize, 1) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(p.effect->maxSpeed, 3);
        EXPECT_NEAR(p.DropShareOfHeight(), 0.1f, 1e-4) << c.width << "x" << c.height;
    }
}

TEST(ParticleScaler, ACameraShowingMoreWorldScalesSizeSpeedAndArea) {
    // Under a camera 20 units high the effect made for 10 doubles: the drop is
    // still a tenth of the screen, thrown twice as fast, pulled twice as hard,
    // so it rises to the same share of the screen.
    Played p(10);
    ASSERT_TRUE(p.scaler && p.effect);
    EXPECT_FLOAT_EQ(p.scaler->scale(), 2);
    EXPECT_FLOAT_EQ(p.effect->startSize, 2);
    EXPECT_FLOAT_EQ(p.effect->endSize, 2);
    EXPECT_FLOAT_EQ(p.effect->minSpeed, 6);
    EXPECT_FLOAT_EQ(p.effect->maxSpeed, 6);
    EXPECT_EQ(p.effect->gravity, (Vec2{0, -20}));
    ASSERT_EQ(p.effect->particles().size(), 1u);
    EXPECT_NEAR(p.effect->particles()[0].velocity.y, 6, 1e-4) << "the first burst is thrown scaled";
    EXPECT_NEAR(p.DropShareOfHeight(), 0.1f, 1e-4);
}

TEST(ParticleScaler, ACameraThatZoomsWhilePlayingRescalesFromTheEffectsOwnNumbers) {
    Played p(5);
    auto* camera = p.game.Get<Camera>("Main Camera");
    ASSERT_TRUE(camera && p.effect);
    struct Case { float halfHeight, size, speed, gravity; };
    for (const Case c : {Case{10, 2, 6, -20}, Case{2.5f, 0.5f, 1.5f, -5}, Case{5, 1, 3, -10}}) {
        camera->orthographicSize = c.halfHeight;
        p.game.Step();
        EXPECT_FLOAT_EQ(p.effect->startSize, c.size) << c.halfHeight;
        EXPECT_FLOAT_EQ(p.effect->minSpeed, c.speed) << c.halfHeight;
        EXPECT_FLOAT_EQ(p.effect->gravity.y, c.gravity) << c.halfHeight;
    }
}

TEST(ParticleScaler, BadSetUpIsReportedAndTheEffectPlaysAsMade) {
    struct Case { const char* scaler; const char* line; };
    const Case cases[] = {
        {R"({"kind": "ParticleScaler"},)", "needs a referenceWorldHeight above 0"},
        {"", nullptr},  // no scaler: nothing to say
    };
    for (const Case& c : cases) {
        Harness game;
        game.AddScene("Fixture", Fixture(10, c.scaler));
        game.Load("Fixture");
        auto* effect = game.Get<ParticleSystem>("Splash");
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(effect->startSize, 1) << c.scaler;
        bool said = false;
        for (const std::string& line : game.TakeLog())
            if (c.line && line.find(c.line) != std::string::npos) said = true;
        EXPECT_EQ(said, c.line != nullptr) << c.scaler;
    }

    // A scaler listed after its effect, and one with no effect at all.
    Harness game;
    game.AddScene("Late", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"kind": "Camera"}]},
      {"name": "Late", "components": [{"kind": "ParticleSystem", "burst": 3},
                                      {"kind": "ParticleScaler", "referenceWorldHeight": 10}]},
      {"name": "Alone", "components": [{"kind": "ParticleScaler", "referenceWorldHeight": 10}]}
    ]})");
    game.Load("Late");
    bool late = false, alone = false;
    for (const std::string& line : game.TakeLog()) {
        late |= line.find("\"Late\" woke after its ParticleSystem") != std::string::npos;
        alone |= line.find("\"Alone\" has no ParticleSystem") != std::string::npos;
    }
    EXPECT_TRUE(late);
    EXPECT_TRUE(alone);
}

}  // namespace
}  // namespace garden::testing
