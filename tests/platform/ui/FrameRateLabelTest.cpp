// The frame-rate label: the figure follows the real frame time, the label is
// drawn only while the display is switched on, and the driver reads the figure.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

constexpr const char* kOverlay = R"({
  "objects": [{
    "name": "Overlay", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    "components": [{"kind": "Canvas"}],
    "children": [{
      "name": "FrameRate", "rect": {"size": [260, 70]},
      "components": [{"kind": "Text", "text": "", "raycastTarget": false}, {"kind": "FrameRateLabel"}]
    }]
  }]
})";

bool Drawn(Engine& engine, const std::string& name) {
    for (auto& item : engine.BuildDrawList().items)
        if (item.object && item.object->name() == name) return true;
    return false;
}

TEST(FrameRateLabel, ShowsTheRateOfRealFramesWhileSwitchedOn) {
    Harness game;
    game.AddScene("Overlay", kOverlay);
    game.Load("Overlay");
    Text* label = game.Get<Text>("Overlay/FrameRate");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(Drawn(game.engine(), "FrameRate")) << "hidden until asked for";

    game.engine().SetFrameRateShown(true);
    struct Case { float frameSeconds; const char* text; };
    for (const Case& c : {Case{1.0f / 60, "60 fps"}, Case{1.0f / 20, "20 fps"}, Case{1.0f / 144, "144 fps"}}) {
        for (int i = 0; i < 200; ++i) game.engine().Frame(c.frameSeconds);  // whole half-second samples of this rate
        EXPECT_EQ(label->text, c.text);
        EXPECT_TRUE(Drawn(game.engine(), "FrameRate")) << c.text;
    }

    game.engine().time().SetTimeScale(0);  // a paused game still has frames
    for (int i = 0; i < 80; ++i) game.engine().Frame(1.0f / 30);
    EXPECT_EQ(label->text, "30 fps");

    game.engine().SetFrameRateShown(false);
    game.Step();
    EXPECT_FALSE(Drawn(game.engine(), "FrameRate"));
}

TEST(FrameRateLabel, WithoutATextItSaysSo) {
    Harness game;
    game.AddScene("Bare", R"({"objects": [{"name": "Counter", "components": [{"kind": "FrameRateLabel"}]}]})");
    game.Load("Bare");
    game.engine().SetFrameRateShown(true);
    game.Step(40);
    EXPECT_TRUE(Contains(game.TakeLog(), "Error: FrameRateLabel on \"Counter\" has no Text to write in"));
}

}  // namespace
}  // namespace garden::testing
