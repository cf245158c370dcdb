// The game core played through the shipped scenes, as a child would: from the
// splash to the home screen and the map, into levels and mini-games and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/LevelOnMapScript.h"
#include "core/MenuManager.h"
#include "core/StartMiniGame.h"
#include "minigames/FruitSliceManager.h"
#include "minigames/MemoryGameManager.h"
#include "platform/Assets.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

// Plays the shipped scenes with taps, long presses, the back key and simulated time, then checks
// the scene, pictures, sounds, log and stored progress. SeedFinished writes progress into the
// store and has to run before StartAt, while PlayAndFinish takes one stop from the tap to the
// redrawn map. TakeSounds and TakeLog hand over what has gathered and empty it, so a test drains
// them just before the action it wants to judge. Tests about a later start of the game let two
// harnesses use one data directory, one after the other.
const Sprite* StatePicture(Harness& game, int n) {
    auto* image = game.Get<Image>(Stop(n) + "/State");
    return image ? image->sprite : nullptr;
}

std::string PictureId(Harness& game, int n) {
    const Sprite* s = StatePicture(game, n);
    return s ? s->id : "<none>";
}

// The three children are alternative looks of a stop. Checking that the first two are hidden
// catches a stop that shows two looks at once. The stop itself must exist.
bool FinishedLook(Harness& game, int n) {
    GameObject* stop = game.Find(Stop(n));
    return !stop->child(0)->activeSelf() && !stop->child(1)->activeSelf() && stop->child(2)->activeSelf();
}

// Asks for activeInHierarchy, so an object under a hidden parent does not count as shown, unlike
// with the activeSelf checks elsewhere. A path that is not found counts as not shown.
bool Shown(Harness& game, const std::string& path) {
    GameObject* o = game.Find(path);
    return o && o->activeInHierarchy();
}

// Usable only once the persistent objects exist, that is after Splash, StartAt or
// CreatePersistentObjects.
GameManager& Manager() { return *GameManager::instance.get(); }

// Progress as the store holds it after stops 1 to `last` were finished in order
// (stops 1 to 3 unlock the one after them).
void SeedFinished(KeyValueStore& store, int last) {
    std::string finished, unlocked;
    for (int n = 1; n <= last; ++n) finished += std::to_string(n) + ",";
    // For last = 3 the lists are "1,2,3," and "1,2,3,4," and Next is 4. For last = 6 both are
    // "1,2,3,4,5,6," and Next stays 6, so stop 7 is locked but follows the last finished one and
    // can offer its mini-game.
    unlocked = last <= 3 ? finished + std::to_string(last + 1) + "," : finished;
    store.SetString("Unlocked", unlocked);
    store.SetString("Finished", finished);
    store.SetInt("LastFinished", last);
    store.SetInt("Next", last <= 3 ? last + 1 : last);
    store.Save();
}

TEST(Play, FreshStoreGoesFromSplashToHomeToTheMap) {
    Harness game;
    game.Load("Splash");
    ASSERT_NE(game.Find("Persistent/GameManager"), nullptr);
    EXPECT_EQ(game.engine().scenes().persistent().FindPath("Persistent"), game.Find("Persistent"))
        << "the splash's persistent objects outlive it";
    EXPECT_EQ(Manager().miniGamesLevelUnlock.size(), 12u);

    // The two waits pin the splash's length: it is still up after 5.0 seconds and gone by 5.1.
    // Other tests rely on this when they wait 5.1 seconds.
    game.Seconds(5.0);
    EXPECT_EQ(game.SceneName(), "Splash");
    game.Seconds(0.1);
    ASSERT_EQ(game.SceneName(), "Home");
    game.Step();
    EXPECT_EQ(game.store().GetInt("appStartedNumber"), 1);
    EXPECT_TRUE(game.Get<AudioSource>(kSounds + "gameplayMusic")->isPlaying());
    const auto sounds = game.TakeSounds();
    EXPECT_TRUE(Contains(sounds, "gameplayMusic"));
    EXPECT_FALSE(Contains(sounds, "popUp")) << "no prompt opens on the first start";
    EXPECT_FALSE(game.Find("Canvas/PopUps/PopUpRate")->activeSelf());
    EXPECT_TRUE(Contains(game.TakeLog(), "appStartedNumber 1"));

    game.Click(kHomeBody + "ButtonPlay");
    EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"buttonClick"}) << "the play button clicks like every button";
    game.Step();
    ASSERT_EQ(game.SceneName(), "Map");
    game.Step();
    EXPECT_EQ(PictureId(game, 1), "map/stop-next");
    for (int n = 2; n <= 16; ++n) {
        EXPECT_EQ(PictureId(game, n), "map/stop-locked") << "stop " << n;
        EXPECT_TRUE(game.Get<LevelOnMapScript>(Stop(n))->locked) << "stop " << n;
    }
    EXPECT_TRUE(game.Get<AudioSource>(kSounds + "gameplayMusic")->isPlaying()) << "the music plays on";

    game.TakeSounds();
    game.Click(Stop(2));
    // Waits a full second so that a scene change started with a delay would also be noticed. The
    // locked stop may click, but it must lead nowhere.
    game.Seconds(1);
    EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"buttonClick"});
    EXPECT_EQ(game.SceneName(), "Map");
}

TEST(Play, EveryStopNamesItsLevelInOrder) {
    Harness game;
    StartAt(game, "Map");
    const char* kinds[] = {"CleaningGarden", "GardeningFlowers", "FlowerShop", "GardenDecoration"};
    GameObject* levels = game.Find(kMapContent + "Levels");
    ASSERT_EQ(levels->childCount(), 16u);
    ASSERT_EQ(game.Find(kMapContent + "MiniPopUps")->childCount(), 16u);
    for (int n = 1; n <= 16; ++n) {
        auto* stop = levels->child(size_t(n - 1))->GetComponent<LevelOnMapScript>();
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->mapLevelNumber, n);
        // The kinds repeat every four stops and the level number rises after each round. Stop 7
        // gives 6 / 4 + 1 = 2 and 6 % 4 = 2, so it is FlowerShop level 2.
        EXPECT_EQ(stop->levelToLoad, (n - 1) / 4 + 1) << "stop " << n;
        EXPECT_EQ(EnumName(stop->levelType), kinds[(n - 1) % 4]) << "stop " << n;
        GameObject* mini = game.Find(MiniPopUp(n));
        EXPECT_FALSE(mini->activeSelf());
        GameObject* button = mini->Find("Body/ButtonStart");
        // Stops 1 to 4 must have no start button, or one without StartMiniGame. The remaining
        // twelve match the twelve entries of miniGamesLevelUnlock.
        EXPECT_EQ(button != nullptr && button->GetComponent<StartMiniGame>() != nullptr, n >= 5) << "stop " << n;
    }
}

TEST(Play, ChoosingStopOneRunsTheLevelLoaderOnceThroughTheTransition) {
    Harness game;
    AddStandInScenes(game);
    StartAt(game, "Map");
    game.TakeLog();

    game.Click(Stop(1));
    ASSERT_EQ(game.SceneName(), "TransitionScene");
    EXPECT_EQ(GlobalVariables::SceneToLoad, "CleaningGarden1");
    game.Seconds(0.3);
    EXPECT_EQ(game.SceneName(), "TransitionScene");
    // Brings the total to 0.5 seconds. The transition is still up after 0.3, and the other tests
    // wait 0.5 to be past it.
    game.Seconds(0.2);
    ASSERT_EQ(game.SceneName(), "CleaningGarden1");
    // Runs on for a second after the level is up, so that a second run of the loader would be
    // counted as well.
    game.Seconds(1);
    EXPECT_EQ(Count(game.TakeLog(), "Handler OnSceneLoaded (ucitava nivo)"), 1);
    EXPECT_EQ(Manager().levelType, LevelType::CleaningGarden);
    EXPECT_EQ(Manager().levelNumber, 1);
    EXPECT_EQ(Manager().mapLevelNumber, 1);
    EXPECT_FALSE(GlobalVariables::levelLoad);
}

// Plays stop n from the map to its level and back, finishing it as its level would.
void PlayAndFinish(Harness& game, int n) {
    game.Click(Stop(n));
    game.Seconds(0.5);
    // The map must be active and stop n open to play when this is called. Checking that both Map
    // and TransitionScene are gone means that the level itself has loaded.
    ASSERT_NE(game.SceneName(), "Map");
    ASSERT_NE(game.SceneName(), "TransitionScene");
    if (Manager().levelType == LevelType::GardenDecoration) {
        // A decoration level counts as finished when it is left.
        game.Click("Canvas/ButtonBackToMap");
    } else {
        // Ends the level through the manager instead of playing it, then gives the pop-up half a
        // second to appear before its map button is tapped.
        Manager().FinishLevel(true);
        game.Seconds(0.5);
        ASSERT_TRUE(Shown(game, "Canvas/PopUps/PopUpLevelCompleteGardenDecoration"));
        game.Click("Canvas/PopUps/PopUpLevelCompleteGardenDecoration/AnimationHolder/Body/ButtonMap");
    }
    ASSERT_EQ(game.SceneName(), "TransitionScene");
    game.Seconds(0.5);
    ASSERT_EQ(game.SceneName(), "Map");
    game.Step();
}

bool HasErrorAbout(const std::vector<std::string>& lines, const std::string& scene) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        // rfind with position 0 tests whether the line begins with this text, so whatever follows,
        // such as a reason, does not matter.
        return l.rfind("Error: Scene \"" + scene + "\" cannot be loaded", 0) == 0;
    });
}

TEST(Play, AStopWhoseLevelIsNotInTheGameYetKeepsThePlayerOnTheMap) {
    Harness game;
    ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
    // Stop 2 is unlocked before the map loads, so that the tap below is not turned away for being
    // locked and really tries to open the level.
    GameManager::instance->UnlockLevel(2);
    game.Load("Map");
    // Stop 2 made to lead to a level the game does not have.
    game.Get<LevelOnMapScript>(Stop(2))->levelToLoad = 9;
    // Level and kind can be changed only now, because the stop exists once the map has loaded.
    // Together they give the scene name CleaningGarden9, which the error must mention.
    game.Get<LevelOnMapScript>(Stop(2))->levelType = LevelType::CleaningGarden;
    game.Step();
    game.TakeLog();
    game.Click(Stop(2));
    EXPECT_EQ(game.SceneName(), "Map") << "the map is not left for the transition";
    game.Seconds(1);
    EXPECT_EQ(game.SceneName(), "Map");
    EXPECT_TRUE(HasErrorAbout(game.TakeLog(), "CleaningGarden9"));
    EXPECT_FALSE(GlobalVariables::levelLoad) << "nothing was handed over";
    EXPECT_FALSE(GameManager::instance->onSceneLoadedRegistered());
}

TEST(Play, ATransitionWhoseTargetCannotLoadReturnsToTheMap) {
    Harness game;
    ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
    // These two statics are what a tap on a stop leaves for the transition. Setting them by hand
    // reaches the failure inside the transition, which the map's own check would otherwise
    // prevent.
    GlobalVariables::SceneToLoad = "CleaningGarden9";
    GlobalVariables::levelLoad = true;
    game.Load("TransitionScene");
    game.TakeLog();
    game.Seconds(0.5);
    EXPECT_EQ(game.SceneName(), "Map");
    EXPECT_TRUE(HasErrorAbout(game.TakeLog(), "CleaningGarden9"));
    EXPECT_FALSE(GameManager::instance->onSceneLoadedRegistered()) << "the level's loader does not run at the map";
}

TEST(Play, FinishingStopsOneToFourRedrawsTheMapEachTime) {
    Harness game;
    AddStandInScenes(game);
    StartAt(game, "Map");
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("stop " + std::to_string(n));
        PlayAndFinish(game, n);
        // Earlier stops are checked again in each round, because the map is loaded anew and has to
        // draw them from the saved progress.
        for (int done = 1; done <= n; ++done) EXPECT_TRUE(FinishedLook(game, done)) << "stop " << done;
        if (n < 4) {
            EXPECT_EQ(PictureId(game, n + 1), "map/stop-next");
            EXPECT_FALSE(game.Get<LevelOnMapScript>(Stop(n + 1))->locked);
        }
    }
    EXPECT_EQ(GlobalVariables::lastFinished, 4);
    // Next falls back to the last finished stop when nothing was unlocked, the same rule
    // SeedFinished follows for last > 3.
    EXPECT_EQ(GlobalVariables::nextToPlay, 4) << "stop 4 unlocks nothing";
    EXPECT_EQ(PictureId(game, 5), "map/stop-locked");
    EXPECT_TRUE(game.Get<LevelOnMapScript>(Stop(5))->locked);

    // Stop 4 was finished last, so stop 5 may offer a game and stop 6 may not. Stop 6 is tapped
    // first, while no mini pop-up is open that could affect the result.
    game.Click(Stop(6));
    game.Step();
    EXPECT_FALSE(game.Find(MiniPopUp(6))->activeSelf()) << "only the stop after the last finished one offers a game";
    game.Click(Stop(5));
    game.Step();
    EXPECT_TRUE(game.Find(MiniPopUp(5))->activeSelf());
    EXPECT_EQ(game.SceneName(), "Map");

    game.Click(MiniPopUp(5) + "/Body/ButtonClose");
    EXPECT_FALSE(game.Find(MiniPopUp(5))->activeSelf());
}

TEST(Play, MiniGameButtonAlternatesAndHandsOverTheStop) {
    Harness game;
    AddStandInScenes(game);
    // Finishing up to stop 6 makes stop 7 the one that offers a mini-game.
    SeedFinished(game.store(), 6);
    StartAt(game, "Map");

    game.Click(Stop(7));
    game.Step();
    ASSERT_TRUE(game.Find(MiniPopUp(7))->activeSelf());
    game.TakeSounds();
    game.Click(MiniPopUp(7) + "/Body/ButtonStart");
    ASSERT_EQ(game.SceneName(), "MemoryGame");
    EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"buttonClick"});
    EXPECT_EQ(MemoryGameManager::levelToUnlock, 7);
    EXPECT_EQ(MemoryGameManager::currentLevel, 1);
    const std::vector<float> times{90, 100, 110, 120, 130, 140};
    // The starting time may be any of the six values, so the test checks membership and not one
    // number.
    EXPECT_NE(std::find(times.begin(), times.end(), MemoryGameManager::startingTime), times.end());
    // The stored value names the game that comes next: Memory has just been opened, so FruitSlice
    // is now waiting.
    EXPECT_EQ(game.store().GetString("MGT"), "FruitSlice");

    game.Load("Map");
    game.Click(Stop(7));
    game.Step();
    game.Click(MiniPopUp(7) + "/Body/ButtonStart");
    ASSERT_EQ(game.SceneName(), "MiniGameFruitSlice");
    EXPECT_EQ(FruitSliceManager::levelToUnlock, 7);
    // Mini-games begin at stop 5, so stop 7 uses entry 7 - 5 = 2, whose goal is 1400.
    EXPECT_EQ(FruitSliceManager::pointsToScore, Manager().miniGamesLevelUnlock[2].pointsToScore);
    EXPECT_EQ(FruitSliceManager::pointsToScore, 1400);
    // The second press leaves the stored value as the first one wrote it; the static miniGameType
    // alone has turned back to Memory.
    EXPECT_EQ(game.store().GetString("MGT"), "FruitSlice");
    EXPECT_EQ(StartMiniGame::miniGameType, MiniGameType::Memory);
}

TEST(Play, FruitSliceGoalsRiseWithTheStop) {
    Harness game;
    StartAt(game, "Map");
    const auto& goals = Manager().miniGamesLevelUnlock;
    ASSERT_EQ(goals.size(), 12u);
    EXPECT_EQ(goals.front().pointsToScore, 1000);
    EXPECT_EQ(goals.back().pointsToScore, 3200);
    // Demands a strict rise, so two neighbouring stops with equal goals fail too.
    for (size_t k = 1; k < goals.size(); ++k) EXPECT_GT(goals[k].pointsToScore, goals[k - 1].pointsToScore);
    EXPECT_EQ(Manager().cleaningGardenLevels.size(), 4u);
    for (const auto& level : Manager().cleaningGardenLevels) {
        EXPECT_GE(level.numberOfWebs, 1) << "a cleaning level ends with its duster step";
        // One instruction for the trash and one for each of the six tools. kToolSteps uses indexes
        // 1 to 6 and the trash hint is index 0.
        EXPECT_EQ(level.instructions->size(), 7u);
    }
    EXPECT_EQ(Manager().gardeningFlowersLevels.size(), 4u);
    EXPECT_EQ(Manager().gardeningFlowersTimes.size(), 4u);
    EXPECT_EQ(Manager().flowerShopLevels.size(), 4u);
    EXPECT_EQ(Manager().gardenDecorationLevels.size(), 4u);
}

TEST(Play, TheResetWaitsBehindTheParentsGateAndAsksFirst) {
    Harness game;
    SeedFinished(game.store(), 3);
    StartAt(game, "Map");
    ASSERT_TRUE(FinishedLook(game, 2));
    const std::string gate = "Canvas/MapMenu/AnimationHolder/Body/TopBar/ButtonParents";
    // The number of stored values is kept so that opening the question and answering No can both
    // be shown to remove nothing.
    const size_t stored = game.store().values().size();

    // A child's taps and short presses open nothing.
    game.Click(gate);
    // Half of the needed time must not be enough; the 3.1 seconds below lie just over the limit of
    // three.
    Hold(game, gate, 1.5);
    EXPECT_FALSE(Shown(game, kParents));
    Hold(game, gate, 3.1);
    ASSERT_TRUE(Shown(game, kParents)) << "a hold of three seconds opens the parents' corner";

    game.Click(kParentsBody + "ButtonReset");
    ASSERT_TRUE(Shown(game, kResetConfirm));
    EXPECT_EQ(game.store().values().size(), stored) << "nothing is erased before the answer";
    game.Click(kResetConfirm + "/AnimationHolder/Body/ButtonNo");
    // The pop-up stays active while it closes, so the test waits 1.3 seconds before expecting it
    // to be hidden.
    game.Seconds(1.3);
    EXPECT_FALSE(Shown(game, kResetConfirm));
    EXPECT_EQ(game.store().values().size(), stored) << "keeping erases nothing";
    EXPECT_EQ(GlobalVariables::finishedLevels, (std::vector<int>{1, 2, 3}));

    game.Click(kParentsBody + "ButtonReset");
    game.TakeSounds();
    game.Click(kResetConfirm + "/AnimationHolder/Body/ButtonYes");
    EXPECT_TRUE(game.store().values().empty());
    // The lists in memory must be reset along with the store, or the old progress would live on
    // until the game is started again. Stop 1 remains unlocked, as on a first start.
    EXPECT_EQ(GlobalVariables::unlockedLevels, std::vector<int>{1});
    EXPECT_TRUE(GlobalVariables::finishedLevels.empty());
    // Besides the button's word, only the closing pop-ups click.
    for (const std::string& heard : game.TakeSounds())
        if (heard != "voice") {
            EXPECT_EQ(heard, "buttonClick") << "only the closing pop-ups click";
        }
    // The reset changes the data but not the scene in view. The new state appears after the map is
    // loaded again below.
    EXPECT_TRUE(FinishedLook(game, 2)) << "the map on screen is not redrawn";
    game.Seconds(1.3);
    EXPECT_FALSE(Shown(game, kResetConfirm));
    EXPECT_FALSE(Shown(game, kParents)) << "the answer closes the parents' corner too";

    game.Load("Map");
    game.Step();
    EXPECT_FALSE(FinishedLook(game, 2));
    EXPECT_EQ(PictureId(game, 1), "map/stop-next");
    EXPECT_EQ(PictureId(game, 2), "map/stop-locked");
}

TEST(Play, RatePromptOpensOnTheSeventhStart) {
    // Declared before the harnesses, so it is destroyed after them and the directory lasts as long
    // as a store uses it.
    TempDir data;
    HarnessOptions options;
    options.sqliteStore = true;
    options.dataDir = data.path();
    {
        // The block ends this harness before the next one opens the same directory, so the second
        // reads what was really saved.
        Harness first(options);
        // Six earlier starts are stored and the start below counts as the seventh. Once the prompt
        // has opened, the counter is back at 1.
        first.store().SetInt("appStartedNumber", 6);
        first.store().Save();
    }
    Harness game(options);
    game.Load("Splash");
    game.Seconds(5.1);
    ASSERT_EQ(game.SceneName(), "Home");
    game.Step();
    EXPECT_TRUE(Contains(game.TakeLog(), "appStartedNumber 7"));
    const std::string rate = "Canvas/PopUps/PopUpRate";
    ASSERT_TRUE(game.Find(rate)->activeSelf());
    EXPECT_TRUE(game.Get<Animator>(rate)->GetBool("IsOpen"));
    EXPECT_TRUE(Contains(game.TakeSounds(), "popUp"));
    EXPECT_EQ(game.store().GetInt("appStartedNumber"), 1);

    game.Seconds(0.5);
    game.Click(rate + "/AnimationHolder/Body/Stars/Star5");
    EXPECT_TRUE(Contains(game.TakeLog(), "[20231121] 评价"));
    EXPECT_TRUE(game.Find(rate)->activeSelf()) << "a rating leaves the prompt open";

    // A star leaves the prompt open; this button closes it and stores alreadyRated as 1.
    game.Click(rate + "/AnimationHolder/Body/ButtonNoThanks");
    EXPECT_EQ(game.store().GetInt("alreadyRated"), 1);
    EXPECT_TRUE(Contains(game.TakeSounds(), "buttonClick"));
    game.Seconds(1.3);
    EXPECT_FALSE(game.Find(rate)->activeSelf());
}

TEST(Play, TheRatePromptAsksTheChildForAGrownUpAndKeepsItsButtons) {
    Harness game;
    // Home is opened directly here with the count already at 7, whereas the test above stores 6
    // and passes through the splash.
    game.store().SetInt("appStartedNumber", 7);
    StartAt(game, "Home");
    game.Seconds(8);  // Home's own labels are said first, one after the other
    const std::string rate = "Canvas/PopUps/PopUpRate";
    ASSERT_TRUE(Shown(game, rate));
    EXPECT_TRUE(Contains(Said(game), "voice/ask-a-grown-up-to-help"));
    EXPECT_EQ(game.Get<Text>(rate + "/AnimationHolder/Body/TextMessage")->GetText(), "Ask a grown-up to help!");
    for (int star = 1; star <= 5; ++star) EXPECT_TRUE(Shown(game, rate + "/AnimationHolder/Body/Stars/Star" + std::to_string(star)));
    EXPECT_TRUE(Shown(game, rate + "/AnimationHolder/Body/ButtonNoThanks"));
    EXPECT_TRUE(Shown(game, rate + "/AnimationHolder/Body/ButtonClose"));
}

TEST(Play, SoundButtonSwitchesEverySoundOffAndBackOn) {
    Harness game;
    StartAt(game, "Home");
    const std::string sound = kParentsBody + "ButtonSound";
    // Looks at whether the image component is enabled, not at whether its object is active.
    auto imageOn = [&](const char* name) { return game.Get<Image>(sound + "/" + name)->enabled(); };

    game.Click(kHomeBody + "ButtonSettings");
    EXPECT_FALSE(Shown(game, kParents)) << "a tap on the gear opens nothing";
    Hold(game, kHomeBody + "ButtonSettings", 3.1);
    ASSERT_TRUE(Shown(game, kParents)) << "the switches wait in the parents' corner";
    game.Seconds(0.4);
    EXPECT_TRUE(imageOn("SoundOn"));
    EXPECT_FALSE(imageOn("SoundOff"));
    game.TakeSounds();

    game.Click(sound);
    // The default of -1 keeps a missing key from passing as 0, which means off.
    EXPECT_EQ(game.store().GetInt("SoundOn", -1), 0);
    // The sound is switched off before the button's click would play, so the tap itself is silent.
    EXPECT_TRUE(game.TakeSounds().empty()) << "no click is heard once sound is off";
    for (GameObject* source : {game.Find(kSounds + "buttonClick"), game.Find(kSounds + "gameplayMusic"),
                               game.Find(kSounds + "voice")})
        EXPECT_TRUE(source->GetComponent<AudioSource>()->mute) << source->name();
    EXPECT_FALSE(imageOn("SoundOn"));
    EXPECT_TRUE(imageOn("SoundOff"));

    game.Click(sound);
    EXPECT_EQ(game.store().GetInt("SoundOn", -1), 1);
    // When switching on, the order is reversed in effect: the sound is back first, the music
    // starts, and then the click is heard.
    EXPECT_EQ(game.TakeSounds(), (std::vector<std::string>{"gameplayMusic", "buttonClick"}));
    EXPECT_FALSE(game.Get<AudioSource>(kSounds + "gameplayMusic")->mute);
    EXPECT_TRUE(imageOn("SoundOn"));
    EXPECT_FALSE(imageOn("SoundOff"));

    game.Click(kParentsBody + "ButtonClose");
    game.Seconds(1.3);
    EXPECT_FALSE(Shown(game, kParents));
}

TEST(Play, BackKeyInEachKindOfScene) {
    Harness game;
    AddStandInScenes(game);
    game.Load("Splash");
    game.TakeSounds();
    game.Back();
    EXPECT_EQ(game.SceneName(), "Splash");
    // The splash says its title; the back key itself makes no sound.
    for (const std::string& source : game.TakeSounds()) EXPECT_EQ(source, "voice");

    game.Seconds(5.1);
    ASSERT_EQ(game.SceneName(), "Home");
    game.TakeLog();
    game.Back();
    game.Back();
    // Back was pressed twice on Home, yet the line may appear just once, and the game stays where
    // it is.
    EXPECT_EQ(Count(game.TakeLog(), "[20231121] 插屏"), 1);
    EXPECT_EQ(game.SceneName(), "Home");

    game.Load("Map");
    game.Back();
    EXPECT_EQ(game.SceneName(), "Home");

    game.Load("Map");
    game.Click(Stop(1));
    // Pressed in the middle of the transition, the key must neither cancel it nor lead elsewhere;
    // the level still arrives 0.5 seconds after the tap.
    game.Back();
    EXPECT_EQ(game.SceneName(), "TransitionScene") << "the transition goes on";
    game.Seconds(0.5);
    ASSERT_EQ(game.SceneName(), "CleaningGarden1");

    const std::string dialog = "Canvas/PopUps/PopUpDialogBackToMap";
    game.Back();
    game.Seconds(0.4);
    ASSERT_TRUE(Shown(game, dialog));
    // No has to leave the level running and the dialog closed, so that the next back press can
    // open it again. Yes then leaves through the transition.
    game.Click(dialog + "/AnimationHolder/Body/ButtonNo");
    game.Seconds(1.3);
    EXPECT_FALSE(Shown(game, dialog));
    EXPECT_EQ(game.SceneName(), "CleaningGarden1");

    game.Back();
    game.Seconds(0.4);
    game.Click(dialog + "/AnimationHolder/Body/ButtonYes");
    ASSERT_EQ(game.SceneName(), "TransitionScene");
    game.Seconds(0.5);
    EXPECT_EQ(game.SceneName(), "Map");
}

TEST(Play, BackKeyLeavesADecorationLevelFinished) {
    Harness game;
    AddStandInScenes(game);
    // With three stops finished, stop 4 is unlocked. It is the first decoration level, which
    // counts as finished when it is left.
    SeedFinished(game.store(), 3);
    StartAt(game, "Map");
    game.Click(Stop(4));
    game.Seconds(0.5);
    ASSERT_EQ(game.SceneName(), "GardenDecoration1");
    game.Back();
    EXPECT_EQ(game.SceneName(), "Map") << "straight to the map, without the transition";
    game.Step();
    EXPECT_TRUE(FinishedLook(game, 4));
}

TEST(Play, TimeUpPopUpRestartsOrLeaves) {
    Harness game;
    AddStandInScenes(game);
    StartAt(game, "Map");
    game.Click(Stop(1));
    game.Seconds(0.5);
    ASSERT_EQ(game.SceneName(), "CleaningGarden1");
    const std::string timeUp = "Canvas/PopUps/PopUpTimeUp";
    // Starting the timer at zero brings the time-up pop-up within 0.4 seconds, without playing
    // through the level's whole time.
    Manager().timer = 0;
    Manager().StartTimer();
    game.Seconds(0.4);
    ASSERT_TRUE(Shown(game, timeUp));
    game.TakeLog();
    // The scene has the same name before and after the restart, so the name cannot prove a reload.
    // This reference does not keep the object alive: it turns false once the old scene's object is
    // destroyed.
    const Ref<GameObject> field = game.Find("Canvas/Field")->ref();
    game.Click(timeUp + "/AnimationHolder/Body/ButtonRestart");
    game.Step();
    EXPECT_EQ(game.SceneName(), "CleaningGarden1");
    EXPECT_FALSE(field) << "the cleaning restart loads the level's scene again";
    EXPECT_EQ(Count(game.TakeLog(), "Handler OnSceneLoaded (ucitava nivo)"), 1);
    EXPECT_FALSE(Shown(game, timeUp));

    Manager().StartTimer();
    game.Seconds(0.4);
    ASSERT_TRUE(Shown(game, timeUp));
    game.Click(timeUp + "/AnimationHolder/Body/ButtonMap");
    game.Seconds(0.5);
    EXPECT_EQ(game.SceneName(), "Map");
    // The log was last emptied after the restart, so this counts just the way back to the map.
    EXPECT_EQ(Count(game.TakeLog(), "Handler OnSceneLoaded (ucitava nivo)"), 0) << "the map runs no level loader";
}

TEST(Play, DailyGiftArrivesOnTheNextDayAndCountsItsCoins) {
    HarnessOptions options;
    options.clock = "2026-03-10T09:00:00";
    Harness game(options);
    // Only 14 hours lie between 19:00 on 9 March and 09:00 on 10 March. The gift must therefore
    // depend on the calendar day and not on 24 hours having passed. The time is stored as text in
    // the engine's own culture format.
    game.store().SetString("VremeQuit", game.engine().culture().DateTimeText(*DateTime::ParseIso("2026-03-09T19:00:00")));
    game.store().SetInt("LevelReward", 2);
    StartAt(game, "Home");
    const std::string gift = "Canvas/PopUps/DailyReward";
    game.Seconds(1);
    EXPECT_EQ(game.Get<Animator>(gift)->currentStateName(), "Shown");
    // A stored LevelReward of 2 makes Day3 the day that is animated, and collecting it brings the
    // counter to 300.
    EXPECT_EQ(game.Get<Animator>(gift + "/AnimationHolder/Body/Days/Day3")->currentStateName(), "DailyRewardDay");
    EXPECT_TRUE(Shown(game, gift + "/Dim"));

    game.TakeSounds();
    game.Click(gift + "/AnimationHolder/Body/ButtonCollect");
    EXPECT_TRUE(Contains(game.TakeSounds(), "buttonClick")) << "the tap on Collect is heard";
    game.Seconds(1);
    EXPECT_EQ(game.Get<Text>(gift + "/AnimationHolder/Body/CoinsHolder/AnimationHolder/Text")->GetText(), "300");
    game.Seconds(1);
    EXPECT_EQ(game.Get<Animator>(gift)->currentStateName(), "Away");
    // The dimming layer must be gone as well, or the tap on the play button below could not get
    // through.
    EXPECT_FALSE(Shown(game, gift + "/Dim"));
    EXPECT_TRUE(game.store().HasKey("VremeQuit"));

    game.Click(kHomeBody + "ButtonPlay");
    game.Step();
    EXPECT_EQ(game.SceneName(), "Map") << "the gift no longer covers the home screen";
}

TEST(Play, MessagePopUpShowsItsTextsAndCloses) {
    Harness game;
    StartAt(game, "Map");
    const std::string message = "Canvas/PopUps/PopUpMessage";
    MenuManager::OfRootCanvas(game.engine())->ShowPopUpMessage("Hooray", "A new stop is open!");
    game.Seconds(0.5);
    ASSERT_TRUE(Shown(game, message));
    EXPECT_EQ(game.Get<Text>(message + "/AnimationHolder/Body/HeaderHolder/TextHeader")->GetText(), "Hooray");
    EXPECT_EQ(game.Get<Text>(message + "/AnimationHolder/Body/ContentHolder/TextBG/TextMessage")->GetText(),
              "A new stop is open!");
    game.TakeSounds();
    game.Click(message + "/AnimationHolder/Body/ButtonOk");
    // The exact list also fixes the order and rules out a third sound.
    EXPECT_EQ(game.TakeSounds(), (std::vector<std::string>{"voice", "buttonClick"})) << "the word, then the click";
    game.Seconds(1.3);
    EXPECT_FALSE(Shown(game, message));
}

TEST(Play, ProgressSurvivesARestartOfTheGame) {
    TempDir data;
    HarnessOptions options;
    options.sqliteStore = true;
    options.dataDir = data.path();
    {
        // The first session ends with this block, so the second one can know about stop 1 only
        // through the data directory.
        Harness first(options);
        AddStandInScenes(first);
        first.Load("Splash");
        first.Seconds(5.1);
        first.Click(kHomeBody + "ButtonPlay");
        first.Step();
        ASSERT_EQ(first.SceneName(), "Map");
        first.Step();
        PlayAndFinish(first, 1);
    }
    Harness game(options);
    game.Load("Splash");
    game.Seconds(5.1);
    ASSERT_EQ(game.SceneName(), "Home");
    game.Click(kHomeBody + "ButtonPlay");
    game.Step();
    ASSERT_EQ(game.SceneName(), "Map");
    game.Step();
    EXPECT_TRUE(FinishedLook(game, 1));
    EXPECT_EQ(PictureId(game, 2), "map/stop-next");
    EXPECT_EQ(PictureId(game, 3), "map/stop-locked");
    // Each of the two sessions passed through the splash once, so the count is 2. This shows that
    // the second session continued the same store and did not begin a new one.
    EXPECT_EQ(game.store().GetInt("appStartedNumber"), 2);
}

}  // namespace
}  // namespace garden::testing
