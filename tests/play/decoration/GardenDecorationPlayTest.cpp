// The shipped Garden Decoration levels played with the finger only: from the
// map stop into the garden, every decoration clicked round its pictures, a
// picture saved into the pictures folder, back to the map (the stop counts as
// finished, so stop 5 offers its game), and back again to the garden as it was left.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "levels/decoration/ChangeDecoration.h"
#include "pictures/ScreenShot.h"
#include "play/cleaning/GardenPlayer.h"
#include "play/core/PlayFixture.h"
#include "support/TempDir.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Image.h"

namespace garden::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBody = "Canvas/GardenDecoration/AnimationHolder/Body/";
const std::string kHolder = kBody + "Decorations";

// One shipped garden: the 1-based level number used in its scene name and stored key, the map stop
// that leads to it, and how many decorations it must hold.
struct DecorationLevel {
    int level;
    int stop;
    size_t decorations;
};

// Names come in child order, which the record's list of indexes is matched against. A missing
// holder gives an empty list, so the caller's count check fails before anything is indexed.
std::vector<std::string> Names(Harness& game) {
    std::vector<std::string> names;
    GameObject* holder = game.Find(kHolder);
    for (size_t i = 0; holder && i < holder->childCount(); ++i) names.push_back(holder->child(i)->name());
    return names;
}

std::string Shown(Harness& game, const std::string& decoration) {
    const Sprite* s = game.Get<Image>(kHolder + "/" + decoration)->sprite;
    return s ? s->id : "<none>";
}

// A snapshot of the whole garden: two are equal only if every decoration, in order, shows the same
// picture.
std::vector<std::string> Looks(Harness& game) {
    std::vector<std::string> looks;
    for (const auto& name : Names(game)) looks.push_back(Shown(game, name));
    return looks;
}

class DecorationLevels : public ::testing::TestWithParam<DecorationLevel> {};

// Each garden has its decorations, each with 3 to 12 pictures, starting at its
// last; its record lists exactly those starting looks; every decoration goes
// round all its pictures with the click sound, and the level's key follows.
TEST_P(DecorationLevels, EveryDecorationGoesRoundItsPicturesAndTheRecordMatches) {
    const DecorationLevel& c = GetParam();
    Harness game;
    GardenPlayer player(game);
    player.StartOnMapAt(c.stop);
    player.ChooseStop(c.stop, "GardenDecoration" + std::to_string(c.level));
    const std::vector<std::string> names = Names(game);
    ASSERT_EQ(names.size(), c.decorations);
    EXPECT_TRUE(game.engine().scenes().FindWithTag("ChangeButtons") == game.Find(kHolder));
    // Levels count from 1 and the list from 0, so level 4 reads entry 3.
    const GardenDecorationLevel& record = GameManager::instance->gardenDecorationLevels[size_t(c.level - 1)];
    std::string stored;
    // Child i is paired with entry i of the record, so reordering the decorations in the scene
    // means reordering the record too.
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        auto* decoration = game.Get<ChangeDecoration>(kHolder + "/" + names[i]);
        const int count = int(decoration->images.size());
        EXPECT_GE(count, 3);
        EXPECT_LE(count, 12);
        EXPECT_EQ(Shown(game, names[i]), decoration->images.back()->id) << "it starts at its last picture";
        EXPECT_EQ((*record.indexesOfSprites)[i], count - 1) << "the record lists the starting look";
        // Starting from the last picture, the first click wraps to picture 0 and click k shows
        // picture k. With 3 pictures the index goes from 2 to 0, 1, 2, so the round ends where it
        // began.
        for (int k = 0; k < count; ++k) {
            // Empties the sounds heard so far, so the check after the click sees that click's
            // sound alone.
            game.TakeSounds();
            game.Click(kHolder + "/" + names[i]);
            EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"buttonClick2"});
            EXPECT_EQ(Shown(game, names[i]), decoration->images[size_t(k)]->id);
        }
        // Builds the expected key in child order, with a comma after every index, the last
        // included: counts of 3 and 5 give "2,4,".
        stored += std::to_string(count - 1) + ",";
    }
    EXPECT_EQ(game.store().GetString("GD" + std::to_string(c.level)), stored) << "every decoration came round";
}

// Level, stop, decorations: every fourth stop is a garden, so level 3 sits at stop 12 and must
// hold 9 decorations.
INSTANTIATE_TEST_SUITE_P(Shipped, DecorationLevels, ::testing::Values(
    DecorationLevel{1, 4, 6}, DecorationLevel{2, 8, 8}, DecorationLevel{3, 12, 9}, DecorationLevel{4, 16, 10}));

// Twelve pictures give indexes up to 11, so an entry in the comma-separated key can take two
// digits. The scene is loaded directly, without going through the map.
TEST(DecorationPlay, OneDecorationHasMoreThanTenPictures) {
    Harness game;
    ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
    game.Load("GardenDecoration1");
    EXPECT_EQ(game.Get<ChangeDecoration>(kHolder + "/Flowerbed")->images.size(), 12u);
}

TEST(DecorationPlay, DecorateSaveAPictureLeaveAndFindTheGardenAsLeft) {
    Harness game;
    game.engine().SetPictureMaker(std::make_unique<SdlPictures>());
    GardenPlayer player(game);
    player.StartOnMapAt(4);
    player.ChooseStop(4, "GardenDecoration1");

    game.Click(kHolder + "/Gnome");
    game.Click(kHolder + "/Gnome");
    game.Click(kHolder + "/Flowerbed");
    game.Click(kHolder + "/Birdhouse");
    const std::vector<std::string> decorated = Looks(game);
    EXPECT_EQ(Shown(game, "Gnome"), "decoration/gnome-1");

    game.engine().TakeSoundPlays();
    game.Click(kBody + "UI/ButtonCamera");
    game.Seconds(1.0);
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/save-picture-to-gallery"}) << "the question is asked aloud";
    // The file is written on a thread of its own, in real time.
    auto* shot = game.Get<ScreenShot>("Canvas/DialogSavePictureManager");
    for (int i = 0; i < 3000 && shot->writing(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        game.Step();
    }
    game.Click("Canvas/PopUps/PopUpDialogSavePicture/AnimationHolder/Body/ButtonYes");
    game.Seconds(1.5);
    const fs::path album = game.dataDir() / "Pictures" / "Garden" / "ScreenShots";
    std::vector<fs::path> saved;
    for (auto& entry : fs::directory_iterator(album)) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".png");
    EXPECT_GT(fs::file_size(saved[0]), 1000u);
    EXPECT_TRUE(fs::is_empty(game.dataDir() / "ScreenShots"));

    game.Click(kBody + "UI/ButtonBackToMap");
    game.Seconds(2.1);  // the cheer for the garden, then the transition
    ASSERT_EQ(game.SceneName(), "Map");
    EXPECT_EQ(game.store().GetString("Finished"), "1,2,3,4,");
    EXPECT_EQ(game.store().GetInt("LastFinished"), 4);
    game.Click(Stop(5));
    game.Step();
    EXPECT_TRUE(game.Find(MiniPopUp(5))->activeSelf()) << "stop 5 offers its game";
    game.Click(MiniPopUp(5) + "/Body/ButtonClose");
    game.Seconds(1.5);

    player.ChooseStop(4, "GardenDecoration1");
    EXPECT_EQ(Looks(game), decorated);
}

// What a kill would leave: the store file and its write-ahead log as they are
// on disk this moment, copied aside and opened as the next start would.
std::string StoredAfterAKill(Harness& game, const std::string& key) {
    TempDir copy;
    const fs::path file = game.dataDir() / "progress.sqlite";
    for (const char* end : {"", "-wal"}) {
        fs::path from = file;
        from += end;
        fs::path to = copy.path() / "progress.sqlite";
        to += end;
        if (fs::exists(from)) fs::copy_file(from, to);
    }
    SqliteStore restarted(copy.path() / "progress.sqlite");
    return restarted.GetString(key);
}

// Each tap's choice is in the store file at once, not only at quit: the game
// killed right after the tap starts with it.
TEST(DecorationPlay, EachTapReachesTheStoreFileBeforeAnyKill) {
    HarnessOptions options;
    options.sqliteStore = true;
    Harness game(options);
    GardenPlayer player(game);
    player.StartOnMapAt(4);
    player.ChooseStop(4, "GardenDecoration1");
    const std::string before = StoredAfterAKill(game, "GD1");
    game.Click(kHolder + "/Gnome");
    const std::string afterOne = StoredAfterAKill(game, "GD1");
    EXPECT_NE(afterOne, before) << "the first tap is in the file";
    EXPECT_EQ(afterOne, game.store().GetString("GD1"));
    game.Click(kHolder + "/Birdhouse");
    EXPECT_NE(StoredAfterAKill(game, "GD1"), afterOne) << "and so is the next";
    EXPECT_EQ(StoredAfterAKill(game, "GD1"), game.store().GetString("GD1"));
}

TEST(DecorationPlay, TheBackKeyLeavesForTheMapAndRecordsTheLevelFinished) {
    Harness game;
    GardenPlayer player(game);
    player.StartOnMapAt(4);
    player.ChooseStop(4, "GardenDecoration1");
    game.Click(kHolder + "/Bench");
    // Leaves by the Back key instead of the garden's button, and must record the same result.
    game.Back();
    game.Step(2);
    ASSERT_EQ(game.SceneName(), "Map");
    EXPECT_EQ(game.store().GetString("Finished"), "1,2,3,4,");
    EXPECT_EQ(GlobalVariables::lastFinished, 4);
    // Once the map is up, the manager must no longer be listening for scene loads on the garden's
    // behalf.
    EXPECT_FALSE(GameManager::instance->onSceneLoadedRegistered());
    game.Click(Stop(5));
    game.Step();
    EXPECT_TRUE(game.Find(MiniPopUp(5))->activeSelf());
}

// ---------------------------------------------------------------- a child who cannot read

const std::string kUi = kBody + "UI/";
const std::string kIntroLine = "voice/tap-the-things-in-the-garden-to-change-them";

bool Overlap(const Rect& p, const Rect& q) { return p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h; }

class DecorationFirstVisit : public ::testing::TestWithParam<DecorationLevel> {};

// The first visit says what to do and a hand taps a decoration; the first
// touch puts both away; a garden already left once starts quiet.
TEST_P(DecorationFirstVisit, SaysWhatToDoAndShowsAHandTappingADecorationUntilTheFirstTouch) {
    const DecorationLevel& c = GetParam();
    Harness game;
    GardenPlayer player(game);
    player.StartOnMapAt(c.stop);
    player.ChooseStop(c.stop, "GardenDecoration" + std::to_string(c.level));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    game.Seconds(0.3);
    EXPECT_TRUE(Contains(Said(game), kIntroLine));
    GameObject* hint = game.Find(kUi + "HintCloud");
    GameObject* hand = game.Find(kUi + "DemoHand");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hint->activeInHierarchy());
    ASSERT_TRUE(hand->activeInHierarchy()) << "the hand shows how";
    const std::string first = kHolder + "/" + Names(game).front();
    const auto handAt = ScreenRectOf(game.engine(), *hand);
    const auto decorationAt = ScreenRectOf(game.engine(), *game.Find(first));
    ASSERT_TRUE(handAt && decorationAt);
    EXPECT_TRUE(Overlap(*handAt, *decorationAt)) << "over the first decoration: hand " << handAt->x << "," << handAt->y
                                                  << " decoration " << decorationAt->x << "," << decorationAt->y;

    // Left alone, it comes back: said again with the hand after a quiet while.
    game.Seconds(14);
    EXPECT_TRUE(Contains(Said(game), kIntroLine)) << "said again";
    EXPECT_TRUE(hand->activeInHierarchy());

    // The first touch: both go for the visit, and the decoration changes as ever.
    const std::string before = Shown(game, Names(game).front());
    game.Click(first);
    EXPECT_NE(Shown(game, Names(game).front()), before);
    EXPECT_FALSE(hint->activeInHierarchy());
    EXPECT_FALSE(hand->activeInHierarchy());
    game.Seconds(40);
    EXPECT_FALSE(Contains(Said(game), kIntroLine)) << "no more once the child plays";

    // The map button cheers for the garden, then leaves; the stop counts as finished.
    game.engine().TakeSoundPlays();
    game.Click(kUi + "ButtonBackToMap");
    game.Step();
    std::vector<std::string> heard;
    for (const SoundPlay& p : game.engine().TakeSoundPlays()) heard.push_back(p.source == "voice" ? p.clip : p.source);
    EXPECT_TRUE(Contains(heard, "cheer")) << ::testing::PrintToString(heard);
    EXPECT_TRUE(Contains(heard, "voice/what-a-lovely-garden"));
    game.Click(kUi + "ButtonBackToMap");  // a second tap while cheering changes nothing
    game.Seconds(1);
    EXPECT_EQ(game.SceneName(), "GardenDecoration" + std::to_string(c.level)) << "the cheer is heard in the garden";
    const auto* voice = game.Get<AudioSource>(kSounds + "voice");
    ASSERT_NE(voice, nullptr);
    for (int f = 0; f < 300 && game.SceneName() != "TransitionScene"; ++f) game.Step();
    ASSERT_EQ(game.SceneName(), "TransitionScene");
    EXPECT_FALSE(voice->isPlaying()) << "the line was said to its end before leaving";
    game.Seconds(1);
    ASSERT_EQ(game.SceneName(), "Map");
    const auto& finished = GlobalVariables::finishedLevels;
    EXPECT_NE(std::find(finished.begin(), finished.end(), c.stop), finished.end());
    EXPECT_EQ(Count(game.TakeLog(), "Handler OnSceneLoaded (ucitava nivo)"), 0) << "the map runs no level loader";

    // The next visit starts quiet.
    player.ChooseStop(c.stop, "GardenDecoration" + std::to_string(c.level));
    game.Seconds(0.5);
    EXPECT_FALSE(Contains(Said(game), kIntroLine));
    EXPECT_FALSE(game.Find(kUi + "HintCloud")->activeInHierarchy());
    EXPECT_FALSE(game.Find(kUi + "DemoHand")->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Shipped, DecorationFirstVisit, ::testing::Values(
    DecorationLevel{1, 4, 6}, DecorationLevel{2, 8, 8}, DecorationLevel{3, 12, 9}, DecorationLevel{4, 16, 10}));

}  // namespace
}  // namespace garden::testing
