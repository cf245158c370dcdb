// The shipped Home, map and garden at both phone sizes: what the child taps is
// on screen, big enough for a small finger, and not covered by the bars and
// banners around it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "core/GlobalVariables.h"
#include "core/MenuManager.h"
#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Drawing.h"

namespace garden::testing {
namespace {

// A screen in pixels, handed to each test through GetParam(); the width and height also make up
// the test's name, such as 540x960.
struct ScreenSize {
    int width, height;
};
// Both sizes have the same 9:16 shape, the second exactly twice the first. ExpectTappable relies
// on that: it scales heights by the width ratio too, so a size of another shape would need its own
// height scale.
const ScreenSize kSizes[] = {{540, 960}, {1080, 1920}};

// Holds one running game and the measuring helpers. GoogleTest builds a new fixture for each test
// and size, so game starts empty; Open, or a test that makes its own Harness, has to run before
// any helper, since Drawn uses game unchecked.
class Layout : public ::testing::TestWithParam<ScreenSize> {
protected:
    // Starts a new game at the current screen size and goes to the scene. It may be called again
    // within a test: the new Harness replaces the old one, so pointers taken from the earlier game
    // must not be kept.
    void Open(const std::string& scene) {
        HarnessOptions options;
        options.screenWidth = GetParam().width;
        options.screenHeight = GetParam().height;
        game = std::make_unique<Harness>(options);
        StartAt(*game, scene);
        game->Seconds(1);  // past the opening animations
    }
    // Measures an object afresh in screen pixels on each call, so ask again after anything has
    // moved. A missing or undrawn object marks the test failed and yields a default Rect; the test
    // runs on, and later failures on the same path may only follow from the first.
    Rect Drawn(const std::string& path) {
        GameObject* o = game->Find(path);
        EXPECT_NE(o, nullptr) << path;
        const std::optional<Rect> r = o ? ScreenRectOf(game->engine(), *o) : std::nullopt;
        EXPECT_TRUE(r.has_value()) << path;
        return r.value_or(Rect{});
    }
    // The half pixel of slack absorbs rounding: on the small phone a right edge at 540.5 still
    // passes, one at 541 does not.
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
        // Brings drawn pixels back to the small phone's: at 540 wide the scale is 1, at 1080 it is
        // 0.5, so a button there must be drawn at least 120 pixels each way.
        const float scale = 540.0f / float(GetParam().width);
        EXPECT_GE(r.w * scale, 60) << path;
        EXPECT_GE(r.h * scale, 60) << path;
    }
    void ExpectApart(const std::string& a, const std::string& b) {
        const Rect p = Drawn(a), q = Drawn(b);
        // The comparisons are strict, so boxes that only touch count as apart: one from 0 to 100
        // and one starting at 100 do not overlap.
        const bool overlap = p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
        EXPECT_FALSE(overlap) << a << " and " << b << " overlap";
    }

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
    for (int n = 1; n <= 8; ++n) {
        // The helpers' failures point at lines inside the helpers; the trace adds which stop was
        // being checked.
        SCOPED_TRACE("stop " + std::to_string(n));
        ExpectTappable(Stop(n));
        for (const char* top : {"ButtonHome", "TitleBanner", "ButtonParents"}) ExpectApart(Stop(n), bar + top);
    }
}

TEST_P(Layout, TheGardensControlsAreOnScreenAndApart) {
    Open("CleaningGarden1");
    const std::string body = "Canvas/CleaningGardenView/AnimationHolder/Body/";
    for (const char* button : {"Canvas/ButtonBackToMap", "Canvas/ButtonRestart"}) {
        ExpectTappable(button);
        ExpectApart(button, body + "HintCloud");
    }
    ExpectOnScreen(body + "HintCloud");
    ExpectTappable(body + "Bin");
    for (const char* piece : {"Trash1", "Trash2", "Trash3"}) ExpectTappable(body + "TrashHolder/" + piece);
}

TEST_P(Layout, TheWinPopUpsButtonsFitSideBySide) {
    Open("CleaningGarden1");
    // Pushed after the scene has opened and before the pop-up is shown, so the pop-up finds stop 2
    // open from the start.
    GlobalVariables::unlockedLevels.push_back(2);  // the next stop is open: all three buttons show
    MenuManager::ShowPopUpUnderRootCanvas(game->engine(), "PopUps/PopUpLevelCompleteGardenDecoration");
    game->Seconds(1);
    const std::string body = "Canvas/PopUps/PopUpLevelCompleteGardenDecoration/AnimationHolder/Body/";
    for (const char* button : {"ButtonAgain", "ButtonMap", "ButtonNext"}) {
        // A hidden button is faded, not removed, and can still have a rectangle, so the size
        // checks alone would not notice it. A button without a CanvasGroup counts as fully
        // visible, 1.0.
        EXPECT_GT(game->Find(body + button)->GetComponent<CanvasGroup>() ? game->Find(body + button)->GetComponent<CanvasGroup>()->alpha : 1.0f, 0.5f) << button;
        ExpectTappable(body + button);
    }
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
    // True containment on all four sides, with half a pixel of slack: in an outer box from 100 to
    // 400, the inner one may run from 99.5 to 400.5.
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
        // Fetched again for each scene, because Open has just replaced the whole game.
        MenuManager* menus = MenuManager::OfRootCanvas(game->engine());
        ASSERT_NE(menus, nullptr);
        float shortHeight = 0;
        // The short message must come first: it sets shortHeight, which the long one is measured
        // against. The pop-up is not closed in between, so the panel has to grow while already
        // open.
        for (const std::string& message : {std::string("Hooray!"), kLong}) {
            menus->ShowPopUpMessage("Hello!", message);
            game->Seconds(1);
            inside(box + "/TextMessage", box);
            inside(box, frame);
            ExpectOnScreen(frame);
            GameObject* b = game->Find(body);
            ASSERT_NE(b, nullptr);
            // Picks children whose name begins with "Button"; rfind with position 0 matches at the
            // start only. ButtonSpace is left out of the tap checks.
            for (const auto& child : b->children())
                if (child->name().rfind("Button", 0) == 0 && child->name() != "ButtonSpace") {
                    ExpectTappable(body + child->name());
                    inside(body + child->name(), frame);
                    ExpectApart(body + child->name(), box);
                }
            if (message == "Hooray!") {
                shortHeight = Drawn(frame).h;
                // sizeDelta is in canvas units, so one figure serves both phones, while Drawn
                // gives pixels that differ between them.
                EXPECT_EQ(b->rect().sizeDelta, (Vec2{900, 700})) << "a short message keeps the panel's size";
            } else {
                EXPECT_GT(Drawn(frame).h, shortHeight) << "the panel grows with a long message";
            }
        }
    }
}

TEST_P(Layout, TheMapsTitleIsCentredAndNoStopShowsUnderTheTopBar) {
    Open("Map");
    const std::string bar = "Canvas/MapMenu/AnimationHolder/Body/TopBar/";
    const Rect title = Drawn(bar + "TitleBanner");
    EXPECT_NEAR(title.x + title.w / 2, float(GetParam().width) / 2, 1) << "the title sits in the middle";
    for (const char* control : {"ButtonHome", "ButtonParents"}) ExpectApart(bar + control, bar + "TitleBanner");
    // The stops scroll in a view that ends where the bar begins: stop 9, at the
    // top of the opening view, is not drawn under the title.
    const Rect view = Drawn("Canvas/MapMenu/AnimationHolder/Body/Scroll View");
    const Rect band = Drawn(bar + "Band");
    // Screen y grows downward, so y plus height is the bar's lower edge, and the view's top may
    // not lie above it.
    EXPECT_GE(view.y + 0.5f, band.y + band.h) << "the map's view starts below the bar";
    EXPECT_LE(Drawn(Stop(9)).y + Drawn(Stop(9)).h, view.y + 0.5f) << "stop 9 is above the view at the start";
}

TEST_P(Layout, AMiniPopUpsCloseButtonIsOnScreenAndTappable) {
    // Stops 1 to 5 finished: a tap on stop 6 opens its mini pop-up at the right edge.
    HarnessOptions options;
    // Set up by hand instead of with Open, because the saved progress must be in the store before
    // StartAt loads the map.
    options.screenWidth = GetParam().width;
    options.screenHeight = GetParam().height;
    game = std::make_unique<Harness>(options);
    game->store().SetString("Unlocked", "1,2,3,4,5,");
    game->store().SetString("Finished", "1,2,3,4,5,");
    game->store().SetInt("LastFinished", 5);
    game->store().SetInt("Next", 5);
    StartAt(*game, "Map");
    game->Seconds(1);
    game->Click(Stop(6));
    game->Step();
    // Stops the test here if the tap did not open the pop-up, as the checks and taps below would
    // mean nothing.
    ASSERT_TRUE(game->Find(MiniPopUp(6))->activeSelf());
    ExpectTappable(MiniPopUp(6) + "/Body/ButtonClose");
    ExpectTappable(MiniPopUp(6) + "/Body/ButtonStart");
    game->Click(MiniPopUp(6) + "/Body/ButtonClose");
    EXPECT_FALSE(game->Find(MiniPopUp(6))->activeSelf());
    // Every other mini pop-up's close button fits across the screen the same way
    // (how high it sits depends on the scrolling).
    for (int n = 5; n <= 16; ++n) {
        SCOPED_TRACE("stop " + std::to_string(n));
        GameObject* popUp = game->Find(MiniPopUp(n));
        // Switched on directly, so the stop need not be unlocked or scrolled to. The step lets the
        // game run a frame before measuring, and each pop-up is switched off again before the
        // next.
        popUp->SetActive(true);
        game->Step();
        const Rect close = Drawn(MiniPopUp(n) + "/Body/ButtonClose");
        EXPECT_GE(close.x, -0.5f);
        EXPECT_LE(close.x + close.w, float(GetParam().width) + 0.5f);
        EXPECT_GE(close.w * 540.0f / float(GetParam().width), 60);
        popUp->SetActive(false);
    }
}

struct RibbonPopUp {
    const char* scene;
    const char* popUp;
};

TEST_P(Layout, PopUpCloseButtonsSitClearOfTheirRibbons) {
    const RibbonPopUp popUps[] = {
        {"Home", "PopUps/PopUpRate"}, {"Home", "PopUps/DailyReward"}, {"Home", "PopUps/PopUpParents"},
        {"Map", "PopUps/PopUpParents"}};
    for (const RibbonPopUp& p : popUps) {
        SCOPED_TRACE(std::string(p.scene) + " " + p.popUp);
        // Compared as a std::string, since comparing two char pointers would compare addresses,
        // not text.
        const bool gift = std::string(p.popUp) == "PopUps/DailyReward";
        HarnessOptions options;
        options.screenWidth = GetParam().width;
        options.screenHeight = GetParam().height;
        // Nine in the morning, against a last quit at seven the evening before: only 14 hours, but
        // already the next calendar day.
        options.clock = "2026-03-10T09:00:00";
        game = std::make_unique<Harness>(options);
        if (gift) {
            // Back the next day: the gift comes in by itself.
            game->store().SetString("VremeQuit", game->engine().culture().DateTimeText(*DateTime::ParseIso("2026-03-09T19:00:00")));
            game->store().SetInt("LevelReward", 2);
        }
        StartAt(*game, p.scene);
        if (!gift) MenuManager::ShowPopUpUnderRootCanvas(game->engine(), p.popUp);
        game->Seconds(1.5);
        const std::string body = std::string("Canvas/") + p.popUp + "/AnimationHolder/Body/";
        ExpectTappable(body + "ButtonClose");
        ExpectOnScreen(body + "HeaderHolder");
        ExpectApart(body + "ButtonClose", body + "HeaderHolder");
    }
}

TEST_P(Layout, TheWinPopUpsButtonsStayCentredWhenNextIsHidden) {
    Open("CleaningGarden1");
    const std::string body = "Canvas/PopUps/PopUpLevelCompleteGardenDecoration/AnimationHolder/Body/";
    const float middle = float(GetParam().width) / 2;
    auto centreOf = [&](const std::string& path) { const Rect r = Drawn(path); return r.x + r.w / 2; };
    // Stop 1 is the map's next stop when this test opens the garden; stop 2 is locked, so "Next" fades.
    MenuManager::ShowPopUpUnderRootCanvas(game->engine(), "PopUps/PopUpLevelCompleteGardenDecoration");
    game->Seconds(1);
    // The faded button stays in place as an object; only its alpha says it is hidden.
    ASSERT_FALSE(game->Find(body + "ButtonNext")->GetComponent<CanvasGroup>()->alpha > 0) << "stop 2 is locked";
    const float again = centreOf(body + "ButtonAgain"), map = centreOf(body + "ButtonMap");
    // On the small phone the middle is 270, so centres at 170 and 370 would pass.
    EXPECT_NEAR((again + map) / 2, middle, 1) << "the two shown buttons share the middle";
    ExpectApart(body + "ButtonAgain", body + "ButtonMap");
    // Once the next stop opens, the three share it.
    GlobalVariables::unlockedLevels.push_back(2);
    // The pop-up is not shown again: the open one must notice the unlocked stop and rearrange its
    // buttons within two steps.
    game->Step(2);
    EXPECT_NEAR(centreOf(body + "ButtonMap"), middle, 1);
    const float next = centreOf(body + "ButtonNext");
    EXPECT_NEAR((centreOf(body + "ButtonAgain") + next) / 2, middle, 1);
    ExpectApart(body + "ButtonMap", body + "ButtonNext");
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, Layout, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and each must be unique, hence the plain "x" between the
                             // numbers.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace garden::testing
