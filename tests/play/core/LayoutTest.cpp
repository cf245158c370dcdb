// The shipped Home, map and garden at both phone sizes: what the child taps is
// on screen, big enough for a small finger, and not covered by the bars and
// banners around it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "core/MenuManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Drawing.h"

namespace garden::testing {
namespace {

struct ScreenSize {
    int width, height;
};
// Both sizes are 9:16 and the second is exactly twice the first, so one set of limits serves both
// once lengths are scaled by width.
const ScreenSize kSizes[] = {{540, 960}, {1080, 1920}};

// Each TEST_P runs once for every entry of kSizes. A test calls Open first, since the helpers use
// the running game; they then measure drawn rectangles in screen pixels. The helpers report
// through EXPECT, so one run lists every misplaced object instead of stopping at the first.
class Layout : public ::testing::TestWithParam<ScreenSize> {
protected:
    // May be called again within a test: the previous harness is destroyed, so pointers taken from
    // the earlier scene are no longer valid. A fatal failure inside StartAt returns only from
    // StartAt, and Open still goes on to run the second below.
    void Open(const std::string& scene) {
        HarnessOptions options;
        options.screenWidth = GetParam().width;
        options.screenHeight = GetParam().height;
        game = std::make_unique<Harness>(options);
        StartAt(*game, scene);
        game->Seconds(1);  // past the opening animations
    }
    // A missing or undrawn object records a failure under its path and yields a default Rect.
    // Callers can go on comparing without a null check, and the test fails whatever those
    // comparisons give.
    Rect Drawn(const std::string& path) {
        GameObject* o = game->Find(path);
        EXPECT_NE(o, nullptr) << path;
        const std::optional<Rect> r = o ? ScreenRectOf(game->engine(), *o) : std::nullopt;
        EXPECT_TRUE(r.has_value()) << path;
        return r.value_or(Rect{});
    }
    // Half a pixel of slack on each side lets fractional layout edges pass: at width 540 a right
    // edge of 540.4 is accepted, 541 is not.
    void ExpectOnScreen(const std::string& path) {
        const Rect r = Drawn(path);
        EXPECT_GE(r.x, -0.5f) << path;
        EXPECT_GE(r.y, -0.5f) << path;
        EXPECT_LE(r.x + r.w, float(GetParam().width) + 0.5f) << path;
        EXPECT_LE(r.y + r.h, float(GetParam().height) + 0.5f) << path;
    }
    // Tap targets at least 60 px on the small phone (120 canvas units).
    void ExpectTappable(const std::string& path) {
        ExpectOnScreen(path);
        const Rect r = Drawn(path);
        // Brings the large phone down to the small one's pixels: at width 1080 the scale is 0.5,
        // so a button must be drawn 120 px wide to count as 60. The height can use the same factor
        // because both screens have the same proportions.
        const float scale = 540.0f / float(GetParam().width);
        EXPECT_GE(r.w * scale, 60) << path;
        EXPECT_GE(r.h * scale, 60) << path;
    }
    void ExpectApart(const std::string& a, const std::string& b) {
        const Rect p = Drawn(a), q = Drawn(b);
        // Two rectangles overlap only if their spans cross on both axes. The comparisons are
        // strict, so touching edges count as apart: with p from 0 to 100 and q starting at 100,
        // 100 < 100 is false.
        const bool overlap = p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
        EXPECT_FALSE(overlap) << a << " and " << b << " overlap";
    }

    // Null until Open has run.
    std::unique_ptr<Harness> game;
};

TEST_P(Layout, HomeKeepsItsButtonsClearOfTheTitle) {
    Open("Home");
    const std::string title = kHomeBody + "TitleBanner";
    ExpectOnScreen(title);
    for (const char* button : {"ButtonPlay", "ButtonSettings"}) {
        ExpectTappable(kHomeBody + button);
        ExpectApart(kHomeBody + button, title);
    }
}

TEST_P(Layout, TheFirstStopsOfTheMapSitClearOfItsTopBar) {
    Open("Map");
    const std::string bar = "Canvas/MapMenu/AnimationHolder/Body/TopBar/";
    for (const char* control : {"ButtonHome", "ButtonParents"}) ExpectTappable(bar + control);
    ExpectOnScreen(bar + "TitleBanner");
    // Nothing scrolls the map before these checks, so all eight stops have to fit in the view as
    // it first opens. The trace names the stop when a shared helper fails.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("stop " + std::to_string(n));
        ExpectTappable(Stop(n));
        for (const char* top : {"ButtonHome", "TitleBanner", "ButtonParents"}) ExpectApart(Stop(n), bar + top);
    }
}

TEST_P(Layout, TheGardensControlsAreOnScreenAndApart) {
    Open("CleaningGarden1");
    const std::string body = "Canvas/CleaningGardenView/AnimationHolder/Body/";
    // These two hang directly under the Canvas, not in the view's Body, so they carry full paths.
    for (const char* button : {"Canvas/ButtonBackToMap", "Canvas/ButtonRestart"}) {
        ExpectTappable(button);
        ExpectApart(button, body + "HintCloud");
    }
    ExpectOnScreen(body + "HintCloud");
    ExpectTappable(body + "Bin");
    // Measured at their starting places, before any piece is dragged.
    for (const char* piece : {"Trash1", "Trash2", "Trash3"}) ExpectTappable(body + "TrashHolder/" + piece);
}

TEST_P(Layout, TheWinPopUpsButtonsFitSideBySide) {
    Open("CleaningGarden1");
    MenuManager::ShowPopUpUnderRootCanvas("PopUps/PopUpLevelCompleteGardenDecoration");
    // The pop-up opens with its own animation, after the second already spent in Open; measuring
    // sooner could catch the buttons on their way.
    game->Seconds(1);
    const std::string body = "Canvas/PopUps/PopUpLevelCompleteGardenDecoration/AnimationHolder/Body/";
    for (const char* button : {"ButtonAgain", "ButtonMap", "ButtonNext"}) ExpectTappable(body + button);
    ExpectApart(body + "ButtonAgain", body + "ButtonMap");
    ExpectApart(body + "ButtonMap", body + "ButtonNext");
}

TEST_P(Layout, TheMessagePopUpsPanelGrowsWithItsMessage) {
    // Each scene's own copy of the message pop-up, a short message and one
    // that wraps to four lines: the message stays in its box, the box and
    // the button in the panel, apart; the panel keeps its size for a short one.
    const std::string body = "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/";
    const std::string box = body + "ContentHolder/TextBG";
    const std::string frame = body + "Frame";
    // True when inner lies within outer widened by half a pixel on every side. Both paths are
    // measured afresh on each call, so it follows the panel as it changes size.
    auto inside = [&](const std::string& inner, const std::string& outer) {
        const Rect a = Drawn(inner), b = Drawn(outer);
        EXPECT_TRUE(a.x >= b.x - 0.5f && a.y >= b.y - 0.5f && a.x + a.w <= b.x + b.w + 0.5f &&
                    a.y + a.h <= b.y + b.h + 0.5f)
            << inner << " is not inside " << outer;
    };
    const std::string kLong = "Play a game to open stop 5! Then come back to the map and tap the shining stop to play on.";
    for (const char* scene : {"Home", "GardeningFlowers", "MiniGameFruitSlice", "MemoryGame"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        // The fruit game holds its time (and so the pop-ups' animations) while its tutorial asks.
        if (std::string(scene) == "MiniGameFruitSlice")
            game->Click("Canvas/PopUps/PopUpTutorial/AnimationHolder/Body/ButtonPlay");
        // Looked up again for each scene, because Open has just replaced the whole game. The
        // ASSERT below ends the test for the remaining scenes too.
        MenuManager* menus = MenuManager::OfRootCanvas();
        ASSERT_NE(menus, nullptr);
        // Filled by the short message and read by the long one, so "Hooray!" has to stay first in
        // the list.
        float shortHeight = 0;
        for (const std::string& message : {std::string("Hooray!"), kLong}) {
            // The second message is shown without closing the first, so the panel has to resize
            // from the state the short one left.
            menus->ShowPopUpMessage("Hello!", message);
            game->Seconds(1);
            inside(box + "/TextMessage", box);
            inside(box, frame);
            ExpectOnScreen(frame);
            GameObject* b = game->Find(body);
            ASSERT_NE(b, nullptr);
            // Buttons are picked by name prefix, not from a fixed list, so each scene's copy may
            // carry its own set. rfind with position 0 matches only at the start of the name;
            // ButtonSpace has the prefix but is left out.
            for (const auto& child : b->children())
                if (child->name().rfind("Button", 0) == 0 && child->name() != "ButtonSpace") {
                    ExpectTappable(body + child->name());
                    inside(body + child->name(), frame);
                    ExpectApart(body + child->name(), box);
                }
            if (message == "Hooray!") {
                shortHeight = Drawn(frame).h;
                // sizeDelta is the panel's own layout size, not screen pixels, so the same 900 by
                // 700 holds on both phones. The long message is instead compared by drawn height
                // within one run.
                EXPECT_EQ(b->rect().sizeDelta, (Vec2{900, 700})) << "a short message keeps the panel's size";
            } else {
                EXPECT_GT(Drawn(frame).h, shortHeight) << "the panel grows with a long message";
            }
        }
    }
}

// The size becomes the end of each test's name, as in 540x960, so a failure tells which phone it
// was. These suffixes must be unique and free of punctuation for the test library.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, Layout, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace garden::testing
