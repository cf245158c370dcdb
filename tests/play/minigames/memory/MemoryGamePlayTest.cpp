// The shipped memory game played from the map as a child plays it, with the
// finger only: stop 5's mini pop-up opens the game, the picture tutorial is
// closed, every board is cleared by turning cards two at a time, and the way
// back leads through "LoadingAfterMiniGame" to the map with stop 5 unlocked.
#include <gtest/gtest.h>

#include <set>

#include "core/GlobalVariables.h"
#include "core/LevelOnMapScript.h"
#include "core/StartMiniGame.h"
#include "minigames/CardScript.h"
#include "minigames/MemoryGameManager.h"
#include "minigames/Timer.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/core/PlayFixture.h"

namespace garden::testing {
namespace {

// Plays the memory game through clicks, the back key and simulated time, then checks the scene,
// the pop-ups, the stored progress and the spoken lines. MemoryPlayer wraps the harness and reads
// the board from the static MemoryGameManager, so its board methods need the MemoryGame scene to
// be loaded. One test wins six boards from the map, plays the seventh and returns; the other two
// open the game directly and cover the start prompt and the leave dialog. Waits between clicks
// matter, since pop-ups, card checks and scene changes take game time.
const std::string kPopUps = "Canvas/PopUps/";
const std::string kMessage = kPopUps + "PopUpMessage/AnimationHolder/Body/";
const std::string kFinished = kPopUps + "PopUpFinished/AnimationHolder/Body/";

class MemoryPlayer {
public:
    explicit MemoryPlayer(Harness& game) : game_(game) {}

    // Dereferences the static pointer unchecked, so the game scene must have set it before the
    // call.
    MemoryGameManager& manager() { return *MemoryGameManager::memoryGameManager.get(); }
    // A path that finds nothing counts as not shown, and an active object under an inactive parent
    // does too.
    bool Shown(const std::string& path) {
        GameObject* o = game_.Find(path);
        return o && o->activeInHierarchy();
    }

    // The cards of the board on the table, as the child sees them: on screen.
    std::vector<CardScript*> BoardCards() {
        std::vector<CardScript*> out;
        // The board's size comes from randomizedIndices, not from cards, so entries of cards
        // beyond the current board are left out.
        for (size_t j = 0; j < manager().randomizedIndices.size(); ++j) out.push_back(manager().cards[j].get());
        return out;
    }

    // Every card of the board is a finger-sized target inside the screen, and
    // no two overlap.
    void CheckBoardFitsAFinger() {
        std::vector<Rect> rects;
        for (CardScript* card : BoardCards()) {
            auto r = ScreenRectOf(game_.engine(), card->gameObject());
            ASSERT_TRUE(r.has_value());
            EXPECT_GE(r->w, 60) << card->gameObject().name();
            EXPECT_GE(r->h, 60) << card->gameObject().name();
            EXPECT_GE(r->x, 0);
            EXPECT_GE(r->y, 0);
            EXPECT_LE(r->x + r->w, float(game_.engine().screen().width()));
            EXPECT_LE(r->y + r->h, float(game_.engine().screen().height()));
            // Each card is compared with those before it, so each pair is tested once. The
            // comparisons are strict: a card at x 60 beside one spanning 0 to 60 only touches it
            // and passes.
            for (const Rect& o : rects)
                EXPECT_FALSE(r->x < o.x + o.w && o.x < r->x + r->w && r->y < o.y + o.h && o.y < r->y + r->h)
                    << card->gameObject().name() << " overlaps another card";
            rects.push_back(*r);
        }
    }

    // Turns the cards two at a time until every pair of the board is found;
    // the pictures are those the child remembers from turning them.
    void ClearBoard() {
        // Read before play because the manager moves on to the next board once the last pair is
        // found, which would change the size by the time of the final check.
        const size_t cards = manager().randomizedIndices.size();
        ASSERT_GT(cards, 0u);
        CheckBoardFitsAFinger();
        std::set<CardScript*> found;
        // The outer list is a snapshot taken once. With pictures A B A B, the first card pairs
        // with the third and the second with the fourth; the last two are then skipped as found.
        for (CardScript* a : BoardCards()) {
            if (found.count(a)) continue;
            for (CardScript* b : BoardCards()) {
                if (b == a || found.count(b) || b->image != a->image) continue;
                game_.Click(a->gameObject().Path());
                game_.Click(b->gameObject().Path());
                // The manager needs this time to judge the two cards; done is checked only
                // afterwards.
                game_.Seconds(0.6);
                ASSERT_TRUE(a->done) << a->gameObject().name();
                found.insert(a);
                found.insert(b);
                break;
            }
        }
        // A card whose picture has no partner is never added, so the count would fall short here.
        EXPECT_EQ(found.size(), cards);
        // Lets the next board or the closing pop-up appear, as callers check for it right after.
        game_.Seconds(0.4);
    }

private:
    Harness& game_;
};

TEST(MemoryPlay, StopFivesMiniGameIsWonByCardPressesAndUnlocksTheStop) {
    HarnessOptions options;
    // The 60-unit minimum card size in CheckBoardFitsAFinger is measured against this screen.
    options.screenWidth = 540;
    options.screenHeight = 960;
    Harness game(options);
    // Stops 1 to 4 finished in order; stop 5 waits for a mini-game.
    game.store().SetString("Unlocked", "1,2,3,4,");
    game.store().SetString("Finished", "1,2,3,4,");
    game.store().SetInt("LastFinished", 4);
    game.store().SetInt("Next", 4);
    game.store().Save();
    StartAt(game, "Map");
    // No "MGT" value was seeded, and the type still comes out as Memory.
    ASSERT_EQ(StartMiniGame::miniGameType, MiniGameType::Memory);

    game.Click(Stop(5));
    game.Step();
    ASSERT_TRUE(game.Find(MiniPopUp(5))->activeSelf());
    game.Click(MiniPopUp(5) + "/Body/ButtonStart");
    ASSERT_EQ(game.SceneName(), "MemoryGame");
    game.Step();
    MemoryPlayer player(game);
    EXPECT_EQ(MemoryGameManager::levelToUnlock, 5);

    // The first mini-game on this device: the picture tutorial, then play.
    ASSERT_TRUE(player.Shown(kPopUps + "PopUpTutorial"));
    EXPECT_FALSE(player.Shown(kPopUps + "TapScreenToStart"));
    game.Seconds(0.6);
    EXPECT_TRUE(Contains(Said(game), "voice/find-two-cards-that-match")) << "the picture tutorial says what to do";
    game.Click(kPopUps + "PopUpTutorial/AnimationHolder/Body/ButtonsHolder/ButtonClose");
    game.Seconds(1);
    EXPECT_FALSE(player.Shown(kPopUps + "PopUpTutorial"));
    EXPECT_FALSE(Timer::instance->gamePaused) << "the countdown runs";

    for (int board = 1; board <= 6; ++board) {
        SCOPED_TRACE("board " + std::to_string(board));
        ASSERT_FALSE(player.Shown(kPopUps + "PopUpTimeUp"));
        // Boards count from 1 and the table from 0, so board 1 reads boards[0]; each picture lies
        // on the table twice.
        EXPECT_EQ(player.manager().randomizedIndices.size(),
                  size_t(2 * MemoryGameManager::boards[size_t(board - 1)].pictures));
        player.ClearBoard();
    }
    ASSERT_TRUE(player.Shown(kPopUps + "PopUpMessage"));
    EXPECT_TRUE(Contains(Said(game), "voice/congratulations-title")) << "the pop-up is said";
    EXPECT_EQ(game.Get<Text>(kMessage + "HeaderHolder/TextHeader")->text, "CONGRATULATIONS!");
    EXPECT_EQ(game.Get<Text>(kMessage + "ContentHolder/TextBG/TextMessage")->text, "Level successfully unlocked!");
    // Progress is already stored while the pop-up is open, before the return to the map.
    EXPECT_EQ(game.store().GetString("Unlocked"), "1,2,3,4,5,");
    EXPECT_EQ(game.store().GetInt("Next"), 5);

    // Play on to the last board of the run.
    game.Seconds(0.5);
    game.Click(kMessage + "ButtonPlayOn");
    game.Seconds(1.3);
    // The total fits 10 points a pair and 50 a board: 28 × 10 + 6 × 50 = 580.
    EXPECT_EQ(game.Get<Text>("Canvas/HUD/PointsPanel/TextPoints")->text, "580") << "28 pairs and 6 boards";
    player.ClearBoard();
    ASSERT_TRUE(player.Shown(kPopUps + "PopUpMessage"));
    game.Seconds(0.5);
    game.Click(kMessage + "ButtonPlayOn");
    game.Seconds(0.5);
    ASSERT_TRUE(player.Shown(kPopUps + "PopUpFinished"));
    EXPECT_TRUE(Contains(Said(game), "voice/hooray-for-you"));
    // The seventh board's ten pairs add 100 to 580, with no further 50.
    EXPECT_EQ(game.Get<Text>("Canvas/HUD/PointsPanel/TextPoints")->text, "680") << "38 pairs; no board follows the seventh";

    // Empties the recorded sounds so that the exact list below holds only those of the click on
    // ButtonMap.
    game.TakeSounds();
    game.Click(kFinished + "ButtonMap");
    EXPECT_EQ(game.TakeSounds(), (std::vector<std::string>{"voice", "buttonClick"})) << "the word, then the click";
    game.Seconds(2.1);
    ASSERT_EQ(game.SceneName(), "LoadingAfterMiniGame");
    game.Seconds(1);
    ASSERT_EQ(game.SceneName(), "Map");
    game.Step();
    // Stop 5 is unlocked but not yet finished, so it shows as next while stop 6 stays locked.
    EXPECT_EQ(game.Get<Image>(Stop(5) + "/State")->sprite->id, "map/stop-next");
    EXPECT_FALSE(game.Get<LevelOnMapScript>(Stop(5))->locked);
    EXPECT_EQ(game.Get<Image>(Stop(6) + "/State")->sprite->id, "map/stop-locked");
}

TEST(MemoryPlay, ALaterOpeningStartsWithTheTapToStartPrompt) {
    Harness game;
    // With this set, the game opens on the tap prompt instead of the picture tutorial that the
    // first test meets.
    game.store().SetInt("MGTut", 1);
    StartAt(game, "MemoryGame");
    EXPECT_FALSE(game.Find("Canvas/GameLoadingHolderInMiniGames")->activeSelf());
    ASSERT_TRUE(game.Find(kPopUps + "TapScreenToStart")->activeInHierarchy());
    EXPECT_FALSE(game.Find(kPopUps + "PopUpTutorial")->activeSelf());
    game.Click(kPopUps + "TapScreenToStart");
    EXPECT_FALSE(Timer::instance->gamePaused) << "the tap reaches the manager on the camera";
    EXPECT_FALSE(game.Find(kPopUps + "TapScreenToStart")->activeSelf());
}

TEST(MemoryPlay, TheBackKeyAsksBeforeLeavingForTheMap) {
    Harness game;
    game.store().SetInt("MGTut", 1);
    StartAt(game, "MemoryGame");
    const std::string dialog = kPopUps + "PopUpDialog";
    // Discards what was played while the scene opened, since the check below compares the whole
    // list of spoken lines.
    game.engine().TakeSoundPlays();
    game.Back();
    game.Seconds(0.4);
    ASSERT_TRUE(game.Find(dialog)->activeInHierarchy());
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/back-to-the-map"}) << "the question is asked aloud";
    game.Click(dialog + "/AnimationHolder/Body/ButtonNo");
    game.Seconds(1.3);
    EXPECT_FALSE(game.Find(dialog)->activeSelf());
    EXPECT_EQ(game.SceneName(), "MemoryGame");

    // Asking again after a "no" also shows that the dialog can be reopened.
    game.Back();
    game.Seconds(0.4);
    game.Click(dialog + "/AnimationHolder/Body/ButtonYes");
    game.Seconds(2.1);
    EXPECT_EQ(game.SceneName(), "LoadingAfterMiniGame");
    game.Seconds(1);
    EXPECT_EQ(game.SceneName(), "Map");
}

}  // namespace
}  // namespace garden::testing
