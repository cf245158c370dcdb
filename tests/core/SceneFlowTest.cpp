// Moving along the chain of scenes: the splash, the transition and what it
// hands over, the back-to-map, back-to-home and restart buttons, the settings
// button, links, animation-event helpers and the start of a run.
#include <gtest/gtest.h>

#include <fstream>

#include "CoreWorld.h"
#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/SettingsButtonOnClick.h"
#include "core/SoundManager.h"
#include "platform/Host.h"
#include "platform/anim/Animator.h"

namespace garden::testing {
namespace {

using GV = GlobalVariables;

// The tests enter a scene, press its buttons or let time pass, and then look at the scene name,
// the global flags and the log. A back-to-map button notes the target and the interstitial flags
// in GlobalVariables and loads the transition scene, which acts on the flags, clears them and
// moves on to the target within half a second. The level loader and the interstitial handlers show
// themselves through log lines, so a test empties the log just before the stretch it wants to
// judge. The last tests cover the start of a run, where the persistent objects have to exist
// before the first scene does.
constexpr const char* kHandlerLine = "Handler OnSceneLoaded (ucitava nivo)";
constexpr const char* kBackAdded = "Dodat ShowBackInterStitial na naredno load-ovanje scene!";
constexpr const char* kCheckAdded = "Dodat ShowCHECKInterStitial na naredno load-ovanje scene!";

// ---------------------------------------------------------------- splash

TEST(Splash, CountsOneStartPerRunAndLeavesForHomeAfterItsTime) {
    CoreWorld world;
    world.Enter("Splash");
    EXPECT_EQ(world.store().GetInt("appStartedNumber", 0), 1);
    // The two waits bracket the splash time: still there after 5.0 seconds, gone after 5.1. A tap
    // and a Back press in between must neither shorten the wait nor lead elsewhere.
    world.game().Seconds(5.0);
    EXPECT_EQ(world.game().SceneName(), "Splash");
    // Whatever the player does meanwhile.
    world.game().driver().PointerDown({540, 960});
    world.game().driver().PointerUp({540, 960});
    world.game().Back();
    world.game().Seconds(0.1);
    EXPECT_EQ(world.game().SceneName(), "Home");
}

TEST(Splash, EveryLaterStartAddsOne) {
    CoreWorld world;
    // Stored before the scene is entered, since entering it is what counts the start.
    world.store().SetInt("appStartedNumber", 6);
    world.Enter("Splash");
    EXPECT_EQ(world.store().GetInt("appStartedNumber"), 7);
}

// ---------------------------------------------------------------- transition

TEST(Transition, InterstitialFlagsRegisterTheirOneShotHandler) {
    struct Case {
        bool back, check;
        std::vector<std::string> addedLines;
        std::vector<std::string> handlerLines;
    };
    // With both flags set the back interstitial wins and the check one is dropped, so the last row
    // expects the same lines as the second.
    const Case cases[] = {
        {false, false, {}, {}},
        {true, false, {kBackAdded}, {"[20231121] 插屏"}},
        {false, true, {kCheckAdded}, {"HANDLER SHOW CHECK INTERSTITIAL"}},
        {true, true, {kBackAdded}, {"[20231121] 插屏"}},
    };
    // Every line either handler can log. Filtering by it lets the comparison below catch a line of
    // the wrong handler as well as a missing one.
    const std::vector<std::string> all = {kBackAdded, kCheckAdded, "[20231121] 插屏", "HANDLER SHOW CHECK INTERSTITIAL"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("back ") + (c.back ? "on" : "off") + ", check " + (c.check ? "on" : "off"));
        CoreWorld world;
        GV::showBackInterstitial = c.back;
        GV::showCheckInterstitial = c.check;
        GV::SceneToLoad = "Map";
        world.Enter("TransitionScene");
        // Drops the lines of entering the scene; the registration is expected in the half second
        // that follows.
        world.game().TakeLog();
        world.game().Seconds(0.5);
        ASSERT_EQ(world.game().SceneName(), "Map");
        EXPECT_FALSE(GV::showBackInterstitial);
        EXPECT_FALSE(GV::showCheckInterstitial);
        EXPECT_EQ(GV::SceneToLoad, "Map") << "keeps the last target";
        std::vector<std::string> seen;
        for (const auto& line : world.game().TakeLog())
            if (Contains(all, line)) seen.push_back(line);
        // Order counts: the line about adding the handler comes first, and the handler's own line
        // follows when the next scene loads.
        std::vector<std::string> expected = c.addedLines;
        expected.insert(expected.end(), c.handlerLines.begin(), c.handlerLines.end());
        EXPECT_EQ(seen, expected);
        // One more load shows that the handlers took themselves off after their single run.
        world.Load("Home");
        for (const auto& line : world.game().TakeLog()) EXPECT_FALSE(Contains(all, line)) << line << " again";
    }
}

TEST(Transition, RegistersTheLoaderOnlyForALevel) {
    CoreWorld world;
    // A level type is set on purpose: with levelLoad false it must not be enough to register the
    // loader.
    world.manager().levelType = LevelType::GardenDecoration;
    GV::SceneToLoad = "Map";
    GV::levelLoad = false;
    world.Enter("TransitionScene");
    world.game().TakeLog();
    world.game().Seconds(0.5);
    EXPECT_EQ(world.game().SceneName(), "Map");
    EXPECT_FALSE(Contains(world.game().TakeLog(), kHandlerLine));
    EXPECT_FALSE(world.manager().onSceneLoadedRegistered());
}

// ---------------------------------------------------------------- back to the map, back home

TEST(BackToMap, LeavesThroughTheTransitionWithoutTheLoader) {
    CoreWorld world;
    GameManager& gm = world.manager();
    gm.levelType = LevelType::FlowerShop;
    gm.mapLevelNumber = 4;
    // Registered by hand, so that the click has a loader to take off. If it stayed, its line would
    // show up in the log when the map loads.
    gm.RegisterOnSceneLoaded();
    world.Enter("FlowerShop");
    gm.timer = 50;
    gm.StartTimer();
    world.game().TakeLog();
    world.game().TakeSounds();
    world.game().Click("Canvas/BackToMap");
    EXPECT_EQ(world.game().TakeSounds(), std::vector<std::string>{"ButtonClick"});
    EXPECT_FALSE(gm.onSceneLoadedRegistered());
    EXPECT_EQ(world.game().SceneName(), "TransitionScene");
    EXPECT_EQ(GV::SceneToLoad, "Map");
    EXPECT_FALSE(GV::levelLoad);
    // Read right after the click, so an equal value half a second later means that no tick fell in
    // between.
    const int left = gm.timer;
    world.game().Seconds(0.5);
    EXPECT_EQ(world.game().SceneName(), "Map");
    EXPECT_EQ(gm.timer, left) << "countdown stopped";
    const auto log = world.game().TakeLog();
    EXPECT_FALSE(Contains(log, kHandlerLine));
    EXPECT_FALSE(Contains(log, kBackAdded));
    EXPECT_FALSE(Contains(log, kCheckAdded));
    EXPECT_TRUE(GV::finishedLevels.empty()) << "only a decoration level counts as finished when left";
}

TEST(BackToMap, WithBothInterstitialsOnlyTheBackOneIsAdded) {
    CoreWorld world;
    world.Enter("CleaningGarden1");
    world.game().TakeLog();
    world.game().Click("Canvas/BackToMapBoth");
    // The button sets both flags and leaves the choice to the transition. They are checked before
    // time passes because the transition clears them.
    EXPECT_TRUE(GV::showBackInterstitial);
    EXPECT_TRUE(GV::showCheckInterstitial);
    world.game().Seconds(0.5);
    const auto log = world.game().TakeLog();
    EXPECT_EQ(Count(log, kBackAdded), 1);
    EXPECT_FALSE(Contains(log, kCheckAdded));
    EXPECT_FALSE(Contains(log, "HANDLER SHOW CHECK INTERSTITIAL"));
}

TEST(BackToMap, FromADecorationLevelRecordsItBeforeTheTransition) {
    CoreWorld world;
    GameManager& gm = world.manager();
    gm.levelType = LevelType::GardenDecoration;
    gm.mapLevelNumber = 2;
    GV::unlockedLevels = {1, 2};
    GV::nextToPlay = 2;
    world.Enter("GardenDecoration1");
    world.game().Click("Canvas/BackToMap");
    // Still in the transition scene here, so the finished stop and the step of nextToPlay from 2
    // to 3 come from the click and not from reaching the map.
    EXPECT_EQ(world.game().SceneName(), "TransitionScene");
    EXPECT_EQ(GV::finishedLevels, std::vector<int>{2});
    EXPECT_EQ(GV::nextToPlay, 3);
}

// Going home leaves the loader registered, and picking the next level asks for it again. The
// second request must not add a second registration, or one scene load would set the level up
// twice.
TEST(BackToHome, LeavesTheHandlerAndAnotherLevelStillLoadsOnce) {
    CoreWorld world;
    GV::unlockedLevels = {1, 2, 3, 4};
    world.Enter("Map");
    world.game().Click(CoreWorld::Stop(2));  // a decoration level
    world.game().Seconds(0.5);
    ASSERT_EQ(world.game().SceneName(), "GardenDecoration1");
    world.game().TakeSounds();
    world.game().Click("Canvas/BackToHome");
    EXPECT_EQ(world.game().TakeSounds(), std::vector<std::string>{"ButtonClick"});
    EXPECT_EQ(world.game().SceneName(), "Home");
    EXPECT_TRUE(world.manager().onSceneLoadedRegistered()) << "not unregistered";
    EXPECT_TRUE(GV::finishedLevels.empty());

    world.game().Click("Canvas/Play");
    world.game().Step();
    ASSERT_EQ(world.game().SceneName(), "Map");
    world.game().Click(CoreWorld::Stop(3));
    // Still registered, it also runs at the loads of the map and the transition scene.
    world.game().TakeLog();
    world.game().Seconds(0.5);
    ASSERT_EQ(world.game().SceneName(), "GardeningFlowers");
    EXPECT_EQ(Count(world.game().TakeLog(), kHandlerLine), 1) << "one call for the level's load, not two";
}

// Stops 1 and 5 are both cleaning levels, so the loader left over from the first visit meets a
// second level of the same kind. It has to run once and use the record of the new level, which the
// trash count of 3 shows.
TEST(BackToHome, ThenACleaningLevelRunsItsLoaderOnce) {
    CoreWorld world;
    GV::unlockedLevels = {1, 2, 3, 4, 5};
    world.Enter("Map");
    world.game().Click(CoreWorld::Stop(1));
    world.game().Seconds(0.5);
    ASSERT_EQ(world.game().SceneName(), "CleaningGarden1");
    world.game().Click("Canvas/BackToHome");
    world.Enter("Map");
    world.game().Click(CoreWorld::Stop(5));
    world.game().TakeLog();
    world.game().Seconds(0.5);
    ASSERT_EQ(world.game().SceneName(), "CleaningGarden2");
    EXPECT_EQ(Count(world.game().TakeLog(), kHandlerLine), 1);
    EXPECT_EQ(world.manager().currentCleaningLevel().numberOfTrash, 3) << "record 2 of the cleaning levels";
}

// ---------------------------------------------------------------- restart, settings, links, helpers

TEST(RestartButton, PlaysTheClickAndPressesBeforeRestarting) {
    CoreWorld world;
    world.manager().levelType = LevelType::GardenDecoration;  // its restart joins with its level
    world.Enter("GardenDecoration1");
    // Emptied right before the click, so only the sound of the button is left to compare.
    world.game().TakeSounds();
    world.game().Click("Canvas/Restart");
    EXPECT_EQ(world.game().TakeSounds(), std::vector<std::string>{"ButtonClick"});
    EXPECT_EQ(world.game().Get<Animator>("Canvas/Restart")->TakeFiredTriggers(), std::vector<std::string>{"Pressed"});
}

TEST(RestartButton, RestartsACleaningLevelByReloadingItsScene) {
    CoreWorld world;
    GameManager& gm = world.manager();
    gm.levelType = LevelType::CleaningGarden;
    gm.levelNumber = 1;
    // Entering the scene directly skips the map, so the loader has to be registered here for the
    // reload to run it.
    gm.RegisterOnSceneLoaded();
    world.Enter("CleaningGarden1");
    // The scene name is the same before and after a reload and proves nothing. This handle turns
    // false once its object is destroyed, which shows that the old scene is really gone.
    const Ref<GameObject> before = world.game().Find("Canvas/Restart")->ref();
    // Removes the loader line of the first load, so the count of 1 below belongs to the restart.
    world.game().TakeLog();
    world.game().Click("Canvas/Restart");
    world.game().Step();
    EXPECT_FALSE(before) << "the scene was loaded again";
    EXPECT_EQ(world.game().SceneName(), "CleaningGarden1");
    EXPECT_EQ(Count(world.game().TakeLog(), kHandlerLine), 1) << "and its loader ran again";
}

TEST(SettingsButton, OpensThenClosesAndStartsClosedWithEachLoad) {
    CoreWorld world;
    world.Enter("Home");
    auto* panel = world.game().Get<Animator>("Canvas/Home/AnimationHolder/Body/SettingsPanel");
    ASSERT_NE(panel, nullptr);
    world.game().TakeSounds();
    // An odd number of clicks leaves the panel open. Only then does the "Open" after the next load
    // prove that the state starts closed again; after two clicks a state carried over would give
    // the same trigger.
    world.game().Click("Canvas/Settings");
    world.game().Click("Canvas/Settings");
    world.game().Click("Canvas/Settings");
    EXPECT_EQ(panel->TakeFiredTriggers(), (std::vector<std::string>{"Open", "Close", "Open"}));
    EXPECT_TRUE(world.game().TakeSounds().empty()) << "no sound";
    world.Enter("Home");
    // Fetched again because the earlier pointer belongs to the panel of the previous load.
    panel = world.game().Get<Animator>("Canvas/Home/AnimationHolder/Body/SettingsPanel");
    world.game().Click("Canvas/Settings");
    EXPECT_EQ(panel->TakeFiredTriggers(), std::vector<std::string>{"Open"});
}

TEST(OpenLinkButton, AsksTheHostToOpenTheAddress) {
    CoreWorld world;
    world.Enter("Home");
    world.game().TakeSounds();
    world.game().Click("Canvas/Link");
    // The recording host keeps the addresses in a list instead of opening them, so the test can
    // read them back.
    auto& host = dynamic_cast<RecordingHost&>(world.engine().host());
    EXPECT_EQ(host.openedUrls, std::vector<std::string>{"https://example.org/garden"});
    EXPECT_TRUE(world.game().TakeSounds().empty());
}

TEST(AnimEventsHelper, SelfDestroyRemovesTheObjectAtTheEndOfTheFrame) {
    CoreWorld world;
    world.game().AddScene("Effects", R"({ "objects": [ { "name": "Sparkle", "components": [ { "kind": "AnimEvents" } ] } ] })");
    world.Load("Effects");
    GameObject* sparkle = world.game().Find("Sparkle");
    ASSERT_NE(sparkle, nullptr);
    // A handle and not the raw pointer, because it can still be asked after the object is
    // destroyed.
    const Ref<GameObject> handle = sparkle->ref();
    sparkle->SendMessage("SelfDestroy");
    EXPECT_TRUE(handle) << "still there until the frame ends";
    world.game().Step();
    EXPECT_FALSE(handle);
}

TEST(IntroLoadingHelper, LoadsTheSplash) {
    CoreWorld world;
    world.game().AddScene("Intro", R"({ "objects": [ { "name": "Intro", "components": [ { "kind": "IntroLoading" } ] } ] })");
    world.Load("Intro");
    // The message is found by its text, so this spelling has to match the component's; the
    // compiler would not notice a difference.
    world.game().Find("Intro")->SendMessage("LoadSpashScreen");
    world.game().Step();
    EXPECT_EQ(world.game().SceneName(), "Splash");
}

// ---------------------------------------------------------------- start of a run

TEST(Bootstrap, AnyFirstSceneButSplashGetsThePersistentObjectsOnce) {
    // Starts without the persistent objects, so whatever is found below was made by the bootstrap.
    CoreWorld world(CoreWorldOptions{.createPersistent = false});
    // The bootstrap returns an error text on failure, so an empty result means success. The
    // manager and the loaded progress are checked before the first step, since the first scene may
    // rely on them.
    ASSERT_FALSE(BootstrapGame(world.engine(), "Map"));
    ASSERT_TRUE(GameManager::instance);
    EXPECT_NE(SoundManager::Instance(), nullptr);
    EXPECT_EQ(GV::unlockedLevels, std::vector<int>{1}) << "progress loaded";
    // Kept to compare with the count after the second creation call, which must succeed without
    // adding another set.
    const size_t persistentRoots = world.engine().scenes().persistent().roots().size();
    world.game().Step();
    EXPECT_EQ(world.game().SceneName(), "Map");
    world.game().Step();
    EXPECT_TRUE(dynamic_cast<RecordingHost&>(world.engine().host()).screenNeverSleeps) << "sound manager started";
    ASSERT_FALSE(CreatePersistentObjects(world.engine()));
    EXPECT_EQ(world.engine().scenes().persistent().roots().size(), persistentRoots) << "created once";
    EXPECT_EQ(world.manager().miniGamesLevelUnlock.size(), 3u) << "with the level records";
}

TEST(Bootstrap, SplashBringsItsOwnObjects) {
    CoreWorld world(CoreWorldOptions{.createPersistent = false});
    ASSERT_FALSE(BootstrapGame(world.engine(), "Splash"));
    world.game().Step();
    EXPECT_EQ(world.game().SceneName(), "Splash");
    // Neither the bootstrap nor the loaded splash has made a manager by now, and the persistent
    // scene is still empty.
    EXPECT_FALSE(GameManager::instance);
    EXPECT_TRUE(world.engine().scenes().persistent().roots().empty());
}

TEST(Bootstrap, AMissingPieceOrSceneIsReported) {
    CoreWorld world(CoreWorldOptions{.createPersistent = false});
    // Removed before the bootstrap, which must then name the piece in its error and leave no
    // persistent object behind.
    std::filesystem::remove(world.assetsDir() / "scenes" / std::string(kPersistentPiece));
    auto error = BootstrapGame(world.engine(), "Map");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Persistent.json"), std::string::npos) << *error;
    EXPECT_TRUE(world.engine().scenes().persistent().roots().empty());

    // This world keeps the default options, so the unknown scene is the only thing that can fail.
    CoreWorld other;
    auto missing = BootstrapGame(other.engine(), "NoSuchScene");
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("NoSuchScene"), std::string::npos) << *missing;
}

// The shipped piece, once the scene data holds it.
TEST(Bootstrap, TheGamesOwnPieceCreatesTheThreeObjects) {
    const std::filesystem::path piece = std::filesystem::path(GARDEN_ASSETS_DIR) / "scenes" / std::string(kPersistentPiece);
    // Skips instead of failing, so the suite also passes on a checkout whose scene data lacks the
    // piece.
    if (!std::filesystem::exists(piece)) GTEST_SKIP() << "no " << piece << " yet";
    Harness game;
    ASSERT_FALSE(CreatePersistentObjects(game.engine()));
    EXPECT_TRUE(GameManager::instance);
    EXPECT_NE(SoundManager::Instance(), nullptr);
    // Only asks for some unlocked stop, as the test is about the piece and not about particular
    // progress.
    EXPECT_FALSE(GV::unlockedLevels.empty());
}

}  // namespace
}  // namespace garden::testing
