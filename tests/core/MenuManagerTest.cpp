// The menu and pop-up manager: opening and closing pop-ups, scene loads for
// buttons, the shared message pop-up, the start-up steps of "Home" with the
// rate check, and the rate prompt's buttons.
#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "core/Menu.h"
#include "core/MenuManager.h"
#include "core/Rate.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

// Drives the MenuManager on the scene's "Canvas", by direct calls or by button clicks, and judges
// it by what is shown, which Menu is open, and the queued sounds and log lines. Shown and open are
// separate states: a pop-up that is closing stays shown until its delay has run, and a menu
// replaced by another stays shown but closed. The rate tests fill the store before entering
// "Home", because the check reads it while that scene starts. Delays are tested by stepping to
// just before and just after the moment they end.
constexpr const char* kRate = "Canvas/PopUps/PopUpRate";
constexpr const char* kMessage = "Canvas/PopUps/PopUpMessage";
// Both labels lie inside the pop-up of kMessage. The message methods and the dialog methods write
// to this same pair.
constexpr const char* kTitle = "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
constexpr const char* kText = "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";

// Keeps no scene object between calls: the helpers look up the manager, objects and labels each
// time, so they still work after another Enter.
class MenuManagerTest : public ::testing::Test {
protected:
    // Call it only after entering a scene whose "Canvas" carries a MenuManager, since the result
    // is a reference.
    MenuManager& manager() {
        auto* m = world_.game().Get<MenuManager>("Canvas");
        EXPECT_NE(m, nullptr);
        return *m;
    }
    GameObject* Find(const std::string& path) { return world_.game().Find(path); }
    bool Shown(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // Tells whether the Menu is open, not whether it can be seen; an object without a Menu counts
    // as closed.
    bool IsOpen(const std::string& path) {
        Menu* m = world_.game().Get<Menu>(path);
        return m && m->IsOpen();
    }
    // Reads the label even while its pop-up is hidden, which the title test relies on. The path
    // must name an object with a Text.
    std::string Label(const std::string& path) { return world_.game().Get<Text>(path)->text; }

    CoreWorld world_;
};

// ---------------------------------------------------------------- pop-ups

TEST_F(MenuManagerTest, ShowPopUpMenuPlaysItsSoundShowsAndOpens) {
    world_.Enter("FlowerShop");
    world_.game().TakeSounds();
    GameObject* popUp = Find("Canvas/PopUps/PopUpTimeUp");
    manager().ShowPopUpMenu(popUp);
    EXPECT_EQ(world_.game().TakeSounds(), std::vector<std::string>{"PopUp"});
    EXPECT_TRUE(Shown("Canvas/PopUps/PopUpTimeUp"));
    EXPECT_TRUE(IsOpen("Canvas/PopUps/PopUpTimeUp"));
    EXPECT_EQ(manager().currentPopUp(), popUp->GetComponent<Menu>());
    // Showing a pop-up that is already open leaves it open but is not silent.
    manager().ShowPopUpMenu(popUp);
    EXPECT_EQ(world_.game().TakeSounds(), std::vector<std::string>{"PopUp"}) << "again: the sound again";
    EXPECT_TRUE(IsOpen("Canvas/PopUps/PopUpTimeUp"));
}

TEST_F(MenuManagerTest, ClosePopUpMenuHidesAfterOnePointTwoSeconds) {
    world_.Enter("FlowerShop");
    GameObject* popUp = Find("Canvas/PopUps/PopUpTimeUp");
    manager().ShowPopUpMenu(popUp);
    world_.game().TakeSounds();
    manager().ClosePopUpMenu(popUp);
    EXPECT_EQ(world_.game().TakeSounds(), std::vector<std::string>{"ButtonClick"});
    // The Menu closes at once; only the hiding of its object waits.
    EXPECT_FALSE(IsOpen("Canvas/PopUps/PopUpTimeUp"));
    world_.game().Seconds(1.1);
    EXPECT_TRUE(Shown("Canvas/PopUps/PopUpTimeUp"));
    // 1.1 + 0.2 = 1.3 s, just past the delay of 1.2 s.
    world_.game().Seconds(0.2);
    EXPECT_FALSE(Shown("Canvas/PopUps/PopUpTimeUp"));
    // The closed pop-up remains the current one, so currentPopUp() alone does not tell whether
    // anything is open.
    EXPECT_EQ(manager().currentPopUp(), popUp->GetComponent<Menu>()) << "not cleared";
}

TEST_F(MenuManagerTest, ReopenedWithinTheDelayIsStillHiddenByTheEarlierClose) {
    world_.Enter("FlowerShop");
    GameObject* popUp = Find("Canvas/PopUps/PopUpTimeUp");
    manager().ShowPopUpMenu(popUp);
    manager().ClosePopUpMenu(popUp);
    world_.game().Seconds(0.5);
    manager().ShowPopUpMenu(popUp);
    EXPECT_TRUE(IsOpen("Canvas/PopUps/PopUpTimeUp"));
    // The close at 0 s set the hiding for 1.2 s, and reopening at 0.5 s does not cancel it: at 0.5
    // + 0.8 = 1.3 s the object is hidden.
    world_.game().Seconds(0.8);
    EXPECT_FALSE(Shown("Canvas/PopUps/PopUpTimeUp"));
}

TEST_F(MenuManagerTest, ShowMenuClosesThePreviousMenuWithoutHidingIt) {
    world_.Enter("FlowerShop");
    world_.game().TakeSounds();
    GameObject* a = Find("Canvas/PopUps/PopUpDialog");
    GameObject* b = Find("Canvas/PopUps/PopUpDialogBackToMap");
    manager().ShowMenu(a);
    // Showing b closes a through currentMenu but leaves a's object active, so a is shown and
    // closed at the same time.
    manager().ShowMenu(b);
    EXPECT_TRUE(Shown("Canvas/PopUps/PopUpDialog"));
    EXPECT_FALSE(IsOpen("Canvas/PopUps/PopUpDialog"));
    EXPECT_TRUE(IsOpen("Canvas/PopUps/PopUpDialogBackToMap"));
    EXPECT_EQ(manager().currentMenu.get(), b->GetComponent<Menu>());
    EXPECT_TRUE(world_.game().TakeSounds().empty()) << "no sound";
    // Unlike ClosePopUpMenu, this hides the object at once, with no delay to step through.
    manager().CloseMenu(b);
    EXPECT_FALSE(Shown("Canvas/PopUps/PopUpDialogBackToMap"));
    EXPECT_FALSE(IsOpen("Canvas/PopUps/PopUpDialogBackToMap"));
    // Null is accepted and does nothing; the test only needs the call to return.
    manager().CloseMenu(nullptr);
    manager().EnableObject(b);
    EXPECT_TRUE(Shown("Canvas/PopUps/PopUpDialogBackToMap"));
    manager().DisableObject(b);
    EXPECT_FALSE(Shown("Canvas/PopUps/PopUpDialogBackToMap"));
}

TEST_F(MenuManagerTest, MenuRectangleMatchesItsAnchorsAndHelpersHide) {
    // The panel is written with offsets of 20, 30, -40 and -50, so finding zeros after Enter
    // proves that its Menu reset them and the rectangle fills its anchors.
    world_.game().AddScene("Offsets", R"({ "objects": [ { "name": "Canvas",
        "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        "components": [ { "kind": "Canvas" } ], "children": [
          { "name": "Panel", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [20, 30], "offsetMax": [-40, -50] },
            "components": [ { "kind": "Menu" } ] },
          { "name": "Other", "components": [] } ] } ] })");
    world_.Enter("Offsets");
    GameObject* panel = Find("Canvas/Panel");
    EXPECT_EQ(panel->rect().offsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(panel->rect().offsetMax(), (Vec2{0, 0}));
    // The object is found by name and need not belong to the panel: "Other" is its sibling.
    panel->GetComponent<Menu>()->DisableObject("Other");
    EXPECT_FALSE(Shown("Canvas/Other"));
    // No object has this name, and the call must pass quietly.
    panel->GetComponent<Menu>()->DisableObject("Nobody");
    // The handler is reached by its name as a string and hides the panel itself, not a named
    // object.
    panel->SendMessage("ResetObject");
    EXPECT_FALSE(Shown("Canvas/Panel"));
}

// ---------------------------------------------------------------- scene loads

TEST_F(MenuManagerTest, LoadSceneWithoutANameOrWithABadOneWritesWhy) {
    world_.Enter("FlowerShop");
    world_.game().TakeLog();
    manager().LoadScene("");
    EXPECT_TRUE(Contains(world_.game().TakeLog(), "Can't load scene: Level name to set"));
    // The wording after the prefix is left open: the loop accepts a line that starts with "Can't
    // load scene: " and names the scene somewhere.
    manager().LoadScene("NoSuchScene");
    bool reported = false;
    for (const auto& line : world_.game().TakeLog())
        reported |= line.rfind("Can't load scene: ", 0) == 0 && line.find("NoSuchScene") != std::string::npos;
    EXPECT_TRUE(reported);
    // Gives a load, had one been queued, the frame it needs to take effect.
    world_.game().Step();
    EXPECT_EQ(world_.game().SceneName(), "FlowerShop");
    // A good name still loads after two refused ones, so a failure leaves the manager usable.
    manager().LoadScene("Map");
    world_.game().Step();
    EXPECT_EQ(world_.game().SceneName(), "Map");
}

TEST_F(MenuManagerTest, LoadSceneAsyncLoadsOrReportsLater) {
    world_.Enter("FlowerShop");
    world_.game().TakeLog();
    manager().LoadSceneAsync("NoSuchScene");
    // The failure is reported in a later frame, so the log is read only after stepping.
    world_.game().Step(3);
    bool reported = false;
    for (const auto& line : world_.game().TakeLog())
        reported |= line.rfind("Can't load scene: ", 0) == 0 && line.find("NoSuchScene") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_EQ(world_.game().SceneName(), "FlowerShop");
    manager().LoadSceneAsync("Map");
    world_.game().Step(3);
    EXPECT_EQ(world_.game().SceneName(), "Map");
}

TEST_F(MenuManagerTest, ShowMessageIsALogLine) {
    world_.Enter("FlowerShop");
    world_.game().TakeLog();
    manager().ShowMessage("Well done!");
    // The whole log is compared, so the text must arrive unchanged, once and with nothing added.
    EXPECT_EQ(world_.game().TakeLog(), std::vector<std::string>{"Well done!"});
}

// ---------------------------------------------------------------- message pop-up

TEST_F(MenuManagerTest, TitleAloneShowsNothingThenTheMessageShowsBoth) {
    world_.Enter("Home");
    // The title call only fills the label; the message call that follows opens the pop-up. Callers
    // therefore set the title first.
    manager().ShowPopUpMessageTitleText("Bravo");
    EXPECT_EQ(Label(kTitle), "Bravo");
    EXPECT_FALSE(Shown(kMessage));
    manager().ShowPopUpMessageCustomMessageText("All flowers delivered");
    EXPECT_TRUE(Shown(kMessage));
    EXPECT_TRUE(IsOpen(kMessage));
    EXPECT_EQ(Label(kTitle), "Bravo");
    EXPECT_EQ(Label(kText), "All flowers delivered");
}

TEST_F(MenuManagerTest, MessageAndDialogShareThePopUp) {
    world_.Enter("Home");
    manager().ShowPopUpMessage("Oops", "Time is up");
    EXPECT_EQ(Label(kTitle), "Oops");
    EXPECT_EQ(Label(kText), "Time is up");
    EXPECT_TRUE(IsOpen(kMessage));
    // CloseMenu hides at once, so the next check can tell that a dialog title alone does not bring
    // the pop-up back.
    manager().CloseMenu(Find(kMessage));
    manager().ShowPopUpDialogTitleText("Leave?");
    EXPECT_FALSE(Shown(kMessage));
    manager().ShowPopUpDialogCustomMessageText("Your garden waits");
    EXPECT_EQ(Label(kTitle), "Leave?");
    EXPECT_EQ(Label(kText), "Your garden waits");
    EXPECT_TRUE(IsOpen(kMessage));
    // Called while the pop-up is still open: both texts are simply replaced.
    manager().ShowPopUpDialog("A", "B");
    EXPECT_EQ(Label(kTitle), "A");
    EXPECT_EQ(Label(kText), "B");
}

// ---------------------------------------------------------------- Home start-up and the rate check

TEST_F(MenuManagerTest, HomeStartsTheMusicOnceAndHidesTheRatePrompt) {
    world_.Enter("Home");
    EXPECT_TRUE(Contains(world_.game().TakeSounds(), "GameplayMusic"));
    EXPECT_TRUE(world_.Source("GameplayMusic")->isPlaying());
    EXPECT_FALSE(Shown(kRate)) << "listed among the objects hidden at the start";
    // Once the prompt is hidden the manager still holds it, so the rate check can open it later.
    EXPECT_EQ(manager().ratePopUpObject(), Find(kRate)) << "found before it was hidden";
    world_.Enter("Map");
    world_.Enter("Home");
    // The sounds were taken after the first visit, so a second start of the music would show up in
    // this queue.
    EXPECT_FALSE(Contains(world_.game().TakeSounds(), "GameplayMusic")) << "not restarted while playing";
}

TEST_F(MenuManagerTest, RateCheckOpensThePromptFromTheSeventhStart) {
    struct Case {
        const char* what;
        int alreadyRated;  // -1: absent
        int started;       // -1: absent
        const char* line;  // nullptr: none
        bool opens;
        int startedAfter;
    };
    // The prompt opens from a count of 7 on, and opening sets the count back to 1: both 7 and 9
    // end as 1. Below that nothing is written, so 6 stays 6 and an absent key stays absent. The
    // check itself does not add to the count. Once declined, it neither logs nor touches the 9.
    const Case cases[] = {
        {"nothing stored", -1, -1, "appStartedNumber 0", false, -1},
        {"sixth start", -1, 6, "appStartedNumber 6", false, 6},
        {"seventh start", -1, 7, "appStartedNumber 7", true, 1},
        {"rated 0 is as absent", 0, 9, "appStartedNumber 9", true, 1},
        {"declined", 1, 9, nullptr, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreWorld world;
        // -1 leaves the key unwritten, which keeps "absent" apart from a stored 0.
        if (c.alreadyRated >= 0) world.store().SetInt("alreadyRated", c.alreadyRated);
        if (c.started >= 0) world.store().SetInt("appStartedNumber", c.started);
        world.Enter("Home");
        const auto log = world.game().TakeLog();
        int lines = 0;
        // Each comparison adds 0 or 1, so this counts the lines that start with the prefix.
        for (const auto& l : log) lines += l.rfind("appStartedNumber ", 0) == 0;
        if (c.line) {
            EXPECT_TRUE(Contains(log, c.line));
            EXPECT_EQ(lines, 1);
        } else {
            EXPECT_EQ(lines, 0);
        }
        GameObject* prompt = world.game().Find(kRate);
        EXPECT_EQ(prompt->activeInHierarchy(), c.opens);
        EXPECT_EQ(prompt->GetComponent<Menu>()->IsOpen(), c.opens);
        // The default of -1 doubles as "absent", matching startedAfter in the first case.
        EXPECT_EQ(world.store().GetInt("appStartedNumber", -1), c.startedAfter);
        // An absent key is read as 0, hence max(-1, 0) = 0; a stored 1 stays 1.
        EXPECT_EQ(Rate::alreadyRated, std::max(c.alreadyRated, 0));
        if (c.opens) {
            EXPECT_TRUE(Contains(world.game().TakeSounds(), "PopUp"));
        }
    }
}

TEST_F(MenuManagerTest, OtherScenesNeitherStartMusicNorCheckButHideTheirList) {
    // A count of 8 is enough to open the prompt and be set back to 1, so finding 8 at the end
    // proves the check did not run.
    world_.store().SetInt("appStartedNumber", 8);
    // "Kept" is not in disabledObjects and must stay visible, which shows that only the listed
    // paths are hidden.
    world_.game().AddScene("Garden", R"({ "objects": [ { "name": "Canvas", "components": [ { "kind": "Canvas" },
        { "kind": "MenuManager", "disabledObjects": [ "Canvas/Hint", "Canvas/Tip" ] } ],
        "children": [ { "name": "Hint" }, { "name": "Tip" }, { "name": "Kept" } ] } ] })");
    world_.Enter("Garden");
    EXPECT_FALSE(Shown("Canvas/Hint"));
    EXPECT_FALSE(Shown("Canvas/Tip"));
    EXPECT_TRUE(Shown("Canvas/Kept"));
    EXPECT_FALSE(Contains(world_.game().TakeSounds(), "GameplayMusic"));
    // rfind with position 0 returns 0 only for a line that begins with the prefix.
    for (const auto& l : world_.game().TakeLog()) EXPECT_NE(l.rfind("appStartedNumber ", 0), 0u) << l;
    EXPECT_EQ(world_.store().GetInt("appStartedNumber"), 8);
}

TEST_F(MenuManagerTest, RatingButtonWritesItsLineAndLeavesThePromptOpen) {
    world_.store().SetInt("appStartedNumber", 7);
    world_.Enter("Home");
    world_.game().TakeLog();
    world_.game().Click("Canvas/PopUps/PopUpRate/Star3");
    EXPECT_EQ(world_.game().TakeLog(), std::vector<std::string>{"[20231121] 评价"});
    // Two seconds outlast the 1.2 s closing delay, so a close started by the click would have
    // finished.
    world_.game().Seconds(2);
    EXPECT_TRUE(IsOpen(kRate));
    // The rating button stores no answer; in these tests it is declining that sets this key.
    EXPECT_FALSE(world_.store().HasKey("alreadyRated"));
}

TEST_F(MenuManagerTest, DeclineClosesThePromptForGood) {
    world_.store().SetInt("appStartedNumber", 7);
    world_.Enter("Home");
    world_.game().TakeSounds();
    // Taken before the click, so that a higher count proves the answer was saved and not only set.
    const long saves = world_.store().saveCount();
    world_.game().Click("Canvas/PopUps/PopUpRate/NoThanks");
    EXPECT_EQ(world_.game().TakeSounds(), std::vector<std::string>{"ButtonClick"});
    EXPECT_EQ(Rate::alreadyRated, 1);
    EXPECT_EQ(world_.store().GetInt("alreadyRated"), 1);
    EXPECT_GT(world_.store().saveCount(), saves);
    EXPECT_FALSE(IsOpen(kRate));
    world_.game().Seconds(1.3);
    EXPECT_FALSE(Shown(kRate));
    // 12 would open the prompt if the stored answer did not stop the check.
    world_.store().SetInt("appStartedNumber", 12);
    // The line logged by the first visit is still queued and would fail the loop below.
    world_.game().TakeLog();
    world_.Enter("Home");
    for (const auto& l : world_.game().TakeLog()) EXPECT_NE(l.rfind("appStartedNumber ", 0), 0u) << l;
    EXPECT_FALSE(Shown(kRate));
}

TEST_F(MenuManagerTest, ShowRateMenuPlaysItsOpenState) {
    world_.Enter("Home");
    GameObject* prompt = Find(kRate);
    // Entering "Home" has hidden the prompt, so it is made active before the message is sent.
    prompt->SetActive(true);
    prompt->SendMessage("ShowRateMenu");
    EXPECT_EQ(prompt->GetComponent<Animator>()->TakePlayedStates(), std::vector<std::string>{"Open"});
}

}  // namespace
}  // namespace garden::testing
