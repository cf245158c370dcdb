// The shipped Gardening Flowers levels, played with the finger only from their
// map stop: a gardener works every lot on screen by the hints it shows, sows
// what the request board asks for, closes the "GOOD JOB!" message, grows the
// vegetables and leaves from the level-complete pop-up. Level 1 is also lost
// by waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/HintReminder.h"
#include "levels/shared/TutorialScript.h"
#include "levels/gardening/ChangeLotImage.h"
#include "levels/gardening/LotDrop.h"
#include "levels/gardening/Seed.h"
#include "minigames/TimerScript.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/cleaning/GardenPlayer.h"
#include "play/core/PlayFixture.h"

namespace garden::testing {
namespace {

// Drives the gardening levels with drags and clicks through one harness, then checks what the
// scene, the sounds and the store show. Gardener chooses its moves from the hint pictures and the
// request board, and remembers which lots it has sown; GardeningRun joins it to the map player, so
// entering a stop comes before any round. Play goes on in rounds until a pop-up shows or a round
// limit is reached. The later tests let the time run out, start again, miss a drop on purpose, sit
// idle, and listen to what is said on a win.
const std::string kBody = "Canvas/GardeningFlowers/AnimationHolder/Body/";
const std::string kMessage = "Canvas/PopUps/PopUpMessage";
const std::string kTimeUp = "Canvas/PopUps/PopUpTimeUp";
// This object carries both the Animator whose states the tests read and the Image whose colour and
// place on screen they check.
const std::string kCustomer = kBody + "CharacterHolder/AnimationHolder";
// The number of lots in the scene, not in a level: the levels show two to five of them. Loops run
// over all six and skip the hidden ones, and the scene test asserts that the Lots object has
// exactly this many children.
constexpr int kLots = 6;

// Plays the level on screen as a child who reads the hints would.
class Gardener {
public:
    explicit Gardener(Harness& game) : game_(game) {}

    // A path that finds nothing counts as not shown, the same as an object that is inactive itself
    // or under an inactive parent, so callers need no null check.
    bool Shown(const std::string& path) {
        GameObject* o = game_.Find(path);
        return o && o->activeInHierarchy();
    }
    // Returns an empty text when there is no image or it has no sprite; comparisons with a picture
    // id then simply fail.
    std::string PictureOf(const std::string& path) {
        auto* image = game_.Get<Image>(path);
        return image && image->GetSprite() ? image->GetSprite()->id : "";
    }
    // The index counts from 0 and the scene's names from 1, so Lot(0) is the path ending in
    // "Lots/Lot1".
    static std::string Lot(int i) { return kBody + "Lots/Lot" + std::to_string(i + 1); }

    // The board: picture and remaining count of each shown slot.
    std::vector<std::pair<std::string, int>> Board() {
        // Stays empty when the scene has no board, so PacketFor then finds nothing wanted and sows
        // nothing.
        std::vector<std::pair<std::string, int>> slots;
        GameObject* board = game_.Find(kBody + "Goal");
        for (size_t i = 0; board && i < board->childCount(); ++i) {
            GameObject* slot = board->child(i);
            if (!slot->activeSelf()) continue;
            // The label has one character in front of its digits. It is cut off because std::stoi
            // throws on text that does not begin with a number; what is left of a label for three
            // is "3".
            const std::string count = slot->child(1)->GetComponent<Text>()->text;
            slots.push_back({PictureOf(slot->Path() + "/Picture"), std::stoi(count.substr(1))});
        }
        return slots;
    }

    int LotsShown() {
        int n = 0;
        for (int i = 0; i < kLots; ++i) n += Shown(Lot(i));
        return n;
    }

    // One round: each lot gets the tool its hints ask for, then the tools work
    // for their second.
    void Round() {
        // The message takes up the whole round: it is closed and the function returns, so no tool
        // is dragged while the pop-up is open or closing.
        if (Shown(kMessage)) {
            // "GOOD JOB!": on to the vegetables; every lot starts over.
            ++messages;
            game_.Seconds(0.5);
            game_.Click(kMessage + "/AnimationHolder/Body/ButtonOk");
            // Entries left from the flowers would still count as growing in PacketFor, although
            // their lots have started over.
            sown_.clear();
            game_.Seconds(1.3);
            return;
        }
        for (int i = 0; i < kLots; ++i) {
            if (!Shown(Lot(i))) continue;
            const std::string tool = ToolFor(i);
            // No tool means the lot is between two steps, or that enough is already growing; it is
            // looked at again in the next round.
            if (tool.empty()) continue;
            game_.Drag(kBody + "Tools/" + tool, Lot(i), 8);
        }
        // Slightly more than the second a tool works, so that the next round reads the hint of the
        // following step and not the one just answered.
        game_.Seconds(1.05);
    }

    // Counts the messages closed by Round; a level played to its end is expected to have exactly
    // one.
    int messages = 0;

private:
    // Reads the upper hint, then the lower one, and looks at the plant last, so a lot that still
    // asks for something is served before it is reaped. The returned name is a path below
    // "Tools/", spelled as in the scene, and empty when the lot needs nothing now.
    std::string ToolFor(int i) {
        const std::string lot = Lot(i);
        if (Shown(lot + "/HintUpper")) {
            const std::string hint = PictureOf(lot + "/HintUpper");
            if (hint == "gardening/hint-shovel") return "Showel";
            if (hint == "gardening/hint-rake") return "Rake";
        }
        if (Shown(lot + "/HintLower")) {
            const std::string hint = PictureOf(lot + "/HintLower");
            if (hint == "gardening/hint-water") return "Water";
            if (hint == "gardening/hint-fertilizer") return "Fertilizer";
            if (hint == "gardening/hint-seed") return PacketFor(i);
        }
        if (Shown(lot + "/Plant")) {
            // The lot gives up its claim when the reaping hook is chosen. Left in the map, it
            // would go on covering a request on the board with a plant that is gone. Erasing a lot
            // that is not in the map does nothing, so a repeated try does no harm.
            sown_.erase(i);
            return "ReapingHook";
        }
        return "";
    }

    // The packet of the first request not yet covered by the lots already sown.
    std::string PacketFor(int lot) {
        // Which panel is open tells the phase. When the flower panel is not shown the vegetable
        // one is assumed, and the next check finds out whether that one is really open.
        std::string panel = Shown(kBody + "Tools/SeedsFlowers") ? "SeedsFlowers" : "SeedsVegetables";
        if (!Shown(kBody + "Tools/" + panel)) {
            // With neither panel open, the seed button is clicked and the flower panel looked up
            // again, because the button may have opened either of them.
            game_.Click(kBody + "Tools/SeedButton");
            panel = Shown(kBody + "Tools/SeedsFlowers") ? "SeedsFlowers" : "SeedsVegetables";
        }
        std::map<std::string, int> growing;
        for (const auto& [l, picture] : sown_) ++growing[picture];
        std::string wanted;
        // Takes the first request whose remaining count is higher than the lots already growing
        // it. With 2 of A and 1 of B on the board and A in one lot, 2 - 1 = 1 picks A again; with
        // A in two lots, 2 - 2 = 0 passes on to B. A picture not sown yet reads as 0 from the map.
        for (const auto& [picture, count] : Board())
            if (count - growing[picture] > 0) {
                wanted = picture;
                break;
            }
        if (wanted.empty()) return "";  // enough is growing; the lot waits
        GameObject* packets = game_.Find(kBody + "Tools/" + panel);
        for (size_t k = 0; packets && k < packets->childCount(); ++k) {
            GameObject* packet = packets->child(k);
            if (PictureOf(packet->Path() + "/Packet") != wanted) continue;
            // Recorded as soon as the packet is chosen, so the next lot in the same round already
            // sees this request as covered and does not sow it twice.
            sown_[lot] = wanted;
            return panel + "/" + packet->name();
        }
        // Marks the test as failed without stopping it; the lot is left alone and the round goes
        // on.
        ADD_FAILURE() << "no packet on " << panel << " shows " << wanted;
        return "";
    }

    Harness& game_;
    std::map<int, std::string> sown_;  // lot → packet picture growing there
};

// A run started on the map with every stop before `stop` finished, and the
// stop's level chosen with the finger.
class GardeningRun {
public:
    // Both steps belong to the map player. A fatal assertion inside a helper returns from that
    // helper alone, which is why tests ask HasFatalFailure straight after this call.
    void Enter(int stop) {
        map.StartOnMapAt(stop);
        map.ChooseStop(stop, "GardeningFlowers");
    }
    // Reads the list from the store's text rather than from the lists in memory, so the checks are
    // about what has been kept.
    std::vector<int> Stored(const char* key) {
        std::vector<int> list;
        GlobalVariables::ParseListText(game.store().GetString(key), list);
        return list;
    }
    static bool Holds(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }
    // The limit stops a level that makes no progress: 400 rounds are at least 400 x 1.05 = 420 s
    // of game time. Reaching it reports nothing here, so a test that needs the win checks for the
    // level-complete pop-up itself.
    void PlayToTheEnd() {
        for (int round = 0; round < 400 && !gardener.Shown(kLevelComplete); ++round) gardener.Round();
    }
    // Stop 2 entered and its three minutes let run out.
    void EnterAndRunOutOfTime() {
        Enter(2);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // The pop-up comes 181 s after the load for a countdown of 180 s; this waits 0.2 s past
        // that.
        game.Seconds(181.2);
        ASSERT_TRUE(gardener.Shown(kTimeUp));
    }

    // Must stay the first member: members are built in the order they are declared, and the two
    // below take a reference to it.
    Harness game;
    GardenPlayer map{game};
    Gardener gardener{game};
};

// The level counts from 1, so its countdown is kCountdown[level - 1]; the stop is its place on the
// map, and lots is how many the level shows.
struct LevelCase {
    int level;
    int stop;
    int lots;
};

// googletest finds this operator and prints the case as, for example, "GardeningFlowers2" instead
// of its raw bytes.
std::ostream& operator<<(std::ostream& out, const LevelCase& c) { return out << "GardeningFlowers" << c.level; }

// Pinned from the level data: lots per level, and the countdown of each.
const LevelCase kLevelCases[] = {{1, 2, 2}, {2, 6, 3}, {3, 10, 4}, {4, 14, 5}};
// Seconds per phase, in level order. A new row in kLevelCases needs an entry here too, as the
// level number indexes this array without a check.
const int kCountdown[] = {180, 200, 220, 240};

class GardeningFlowersLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(GardeningFlowersLevels, PlaysFromItsMapStopToTheLevelCompletePopUpWithinItsCountdown) {
    const LevelCase& c = GetParam();
    GardeningRun run;
    Harness& game = run.game;
    Gardener& gardener = run.gardener;
    run.Enter(c.stop);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(GameManager::instance->levelType, LevelType::GardeningFlowers);
    EXPECT_EQ(GameManager::instance->levelNumber, c.level);

    EXPECT_EQ(gardener.LotsShown(), c.lots);
    EXPECT_FALSE(gardener.Board().empty());
    // Takes out the sounds made while entering, so the list below holds those of the play alone.
    game.TakeSounds();
    std::vector<std::string> sounds;
    const double start = game.engine().time().time();
    // Does by hand what PlayToTheEnd does, with the same limit, because that helper would leave no
    // chance to look in between rounds.
    for (int round = 0; round < 400 && !gardener.Shown(kLevelComplete); ++round) {
        // Played round by round here, to hear every sound and see the countdown hold.
        ASSERT_FALSE(gardener.Shown(kTimeUp)) << "time ran out";
        gardener.Round();
        for (auto& s : game.TakeSounds()) sounds.push_back(s);
    }
    const double took = game.engine().time().time() - start;
    ASSERT_TRUE(gardener.Shown(kLevelComplete));
    EXPECT_EQ(gardener.messages, 1) << "one switch from flowers to vegetables";
    EXPECT_TRUE(game.Get<Animator>(kCustomer)->IsInState("CharacterHappyDeparting"));
    for (const char* sound : {"shoveling", "raking", "reaping", "buttonClick", "popUp"})
        EXPECT_TRUE(Contains(sounds, sound)) << sound;
    // Which of the two a lot asks for is left open; hearing one of them is enough.
    EXPECT_TRUE(Contains(sounds, "watering") || Contains(sounds, "fertilizing"));
    // The time covers both phases, while the countdown is that of one phase. For level 1 the
    // flowers and the vegetables together must take less than 180 x 0.5 = 90 s.
    EXPECT_LT(took, kCountdown[c.level - 1] * 0.5) << "a child gets room to spare";
    std::printf("[ finish   ] GardeningFlowers level %d (stop %d): %.1f s of play against a countdown of %d s per phase\n",
                c.level, c.stop, took, kCountdown[c.level - 1]);

    // Checked while the pop-up is still open: the finished stop has to be stored by then, not
    // first on the way back to the map.
    EXPECT_TRUE(run.Holds(run.Stored("Finished"), c.stop));
    run.map.BackToMapFromPopUp();
}

INSTANTIATE_TEST_SUITE_P(Shipped, GardeningFlowersLevels, ::testing::ValuesIn(kLevelCases));

// The level records and the scene agree before anything is played: every
// request can be sown from its phase's panel and shown on the board, and every
// lot has what its cycle needs.
TEST(GardeningFlowersPlay, TheSceneHoldsWhatEveryLevelAsksFor) {
    Harness game;
    // The scene is loaded directly here, without the map, so the persistent objects, GameManager
    // among them, are created first. An empty result means this went well.
    ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
    // Empties the log, so the check after the load sees the lines of this scene alone.
    game.TakeLog();
    game.Load("GardeningFlowers");
    // A backward search that starts at position 0 can match at the very beginning only, so this
    // asks whether the line starts with "Error: ".
    for (const auto& line : game.TakeLog()) EXPECT_EQ(line.rfind("Error: ", 0), std::string::npos) << line;
    Gardener gardener(game);
    GameObject* board = game.Find(kBody + "Goal");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->tag(), "GardeningGoal");
    EXPECT_EQ(game.Find(kBody + "Tools")->tag(), "Tools");
    EXPECT_EQ(game.Find("Canvas/Timer")->tag(), "Timer");
    EXPECT_NE(game.Get<TimerScript>("Canvas"), nullptr);

    // Collects the picture ids a panel offers and checks on the way that each packet has a sprite
    // for the grown plant. A missing panel gives an empty list, which the size checks below then
    // catch.
    auto packets = [&](const char* panel) {
        std::vector<std::string> pictures;
        GameObject* p = game.Find(kBody + "Tools/" + panel);
        for (size_t k = 0; p && k < p->childCount(); ++k) {
            EXPECT_NE(p->child(k)->GetComponent<Seed>()->GrownPlantSprite, nullptr) << p->child(k)->name();
            pictures.push_back(gardener.PictureOf(p->child(k)->Path() + "/Packet"));
        }
        return pictures;
    };
    const std::vector<std::string> flowers = packets("SeedsFlowers"), vegetables = packets("SeedsVegetables");
    EXPECT_GE(flowers.size(), 4u);
    EXPECT_GE(vegetables.size(), 4u);
    const GameManager& gm = *GameManager::instance;
    ASSERT_EQ(gm.gardeningFlowersLevels.size(), 4u);
    ASSERT_EQ(gm.gardeningFlowersTimes, (std::vector<int>{180, 200, 220, 240}));
    for (size_t level = 0; level < gm.gardeningFlowersLevels.size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        const GardeningFlowersLevel& record = gm.gardeningFlowersLevels[level];
        // Pairs what a phase asks for with what its own panel offers, so a vegetable that is found
        // among the flower packets alone does not pass.
        const std::pair<const std::vector<const Sprite*>*, const std::vector<std::string>*> phases[] = {
            {&record.flowersToGrow, &flowers}, {&record.vegetablesToGrow, &vegetables}};
        for (const auto& [asked, panel] : phases) {
            EXPECT_FALSE(asked->empty());
            EXPECT_LE(asked->size(), board->childCount()) << "the board has a slot for every request";
            for (const Sprite* picture : *asked) {
                ASSERT_NE(picture, nullptr);
                EXPECT_NE(std::find(panel->begin(), panel->end(), picture->id), panel->end()) << picture->id << " can be sown";
            }
        }
        // The times run parallel to the requests, one for each, so the two lists must have the
        // same length.
        EXPECT_EQ(record.timesToGrowFlowers.size(), record.flowersToGrow.size());
        EXPECT_EQ(record.timesToGrowVegetables.size(), record.vegetablesToGrow.size());
    }
    GameObject* lots = game.Find(kBody + "Lots");
    // Fatal, because the loop below takes children by index up to kLots.
    ASSERT_EQ(lots->childCount(), size_t(kLots));
    for (int i = 0; i < kLots; ++i) {
        GameObject* lot = lots->child(size_t(i));
        EXPECT_FALSE(lot->activeSelf()) << "the level shows its own lots";
        EXPECT_NE(lot->FindChild("Animation"), nullptr);
        EXPECT_EQ(lot->GetComponent<ChangeLotImage>()->lotImages.size(), 3u);
        EXPECT_NE(lot->GetComponent<LotDrop>(), nullptr);
    }
}

TEST(GardeningFlowersPlay, FinishingStopTwoOffersStopThree) {
    GardeningRun run;
    run.Enter(2);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    run.PlayToTheEnd();
    run.map.BackToMapFromPopUp();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(run.Holds(run.Stored("Unlocked"), 3));
    // A missing key reads as 0, so it cannot pass for stop 3.
    EXPECT_EQ(run.game.store().GetInt("Next", 0), 3);
    auto* stop = run.game.Get<Image>(MapStop(3) + "/State");
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->GetSprite()->id, "map/stop-next") << "the map offers stop 3";
}

TEST(GardeningFlowersPlay, LevelOneIsLostByWaiting) {
    GardeningRun run;
    Harness& game = run.game;
    Gardener& gardener = run.gardener;
    run.Enter(2);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // A countdown of 180 s is up 181 s after the load.
    game.Seconds(180.5);
    // At 180.5 s the label already stands at zero but the level is not lost yet. The 0.7 s that
    // follow make 181.2 s, just past the moment the pop-up is due.
    EXPECT_FALSE(gardener.Shown(kTimeUp));
    EXPECT_EQ(game.Get<Text>("Canvas/Timer/Text")->text, "0 : 00");
    game.Seconds(0.7);
    ASSERT_TRUE(gardener.Shown(kTimeUp));
    EXPECT_TRUE(game.Get<Animator>(kCustomer)->IsInState("CharacterMadDeparting"));
    EXPECT_FALSE(gardener.Shown(kLevelComplete));

    // Back to the map: stop 2 is not finished, stop 3 stays locked.
    game.Seconds(0.5);
    game.Click(kTimeUp + "/AnimationHolder/Body/ButtonMap");
    game.Seconds(0.5);
    ASSERT_EQ(game.SceneName(), "Map");
    EXPECT_FALSE(run.Holds(run.Stored("Finished"), 2));
    EXPECT_FALSE(run.Holds(run.Stored("Unlocked"), 3));
}

TEST(GardeningFlowersPlay, AgainAfterTheTimeIsUpStartsTheLevelOverWithOneCountdown) {
    GardeningRun run;
    Harness& game = run.game;
    Gardener& gardener = run.gardener;
    run.EnterAndRunOutOfTime();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    game.Seconds(0.5);
    game.Click(kTimeUp + "/AnimationHolder/Body/ButtonRestart");
    game.Seconds(1.5);
    EXPECT_FALSE(gardener.Shown(kTimeUp));
    // With the 1.5 s above, 11.5 s have gone by since the click. "2 : 49" is 169 s, 11 less than
    // 180; a countdown left over from the lost run and ticking along would have brought the label
    // much lower.
    game.Seconds(10);
    EXPECT_EQ(game.Get<Text>("Canvas/Timer/Text")->text, "2 : 49");
    // And it can still be won.
    run.PlayToTheEnd();
    EXPECT_TRUE(gardener.Shown(kLevelComplete));
}

TEST(GardeningFlowersPlay, AgainAfterTheTimeIsUpBringsTheCustomerBackToTakeTheFlowers) {
    GardeningRun run;
    Harness& game = run.game;
    Gardener& gardener = run.gardener;
    run.EnterAndRunOutOfTime();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    game.Seconds(2);
    Animator* customer = game.Get<Animator>(kCustomer);
    // Proves that the customer had really gone, without which finding it back after the restart
    // would say nothing.
    ASSERT_TRUE(customer->IsInState("CharacterMadDeparting")) << "the customer left when the time ran out";

    game.Seconds(0.5);
    game.Click(kTimeUp + "/AnimationHolder/Body/ButtonRestart");
    game.Seconds(1.5);
    // Back, standing where the child sees the customer, fully drawn.
    EXPECT_TRUE(customer->IsInState("Idle"));
    EXPECT_FLOAT_EQ(game.Get<Image>(kCustomer)->color.a, 1);
    const std::optional<Rect> at = ScreenRectOf(game.engine(), *game.Find(kCustomer));
    ASSERT_TRUE(at.has_value());
    EXPECT_GE(at->x, 0);
    EXPECT_LE(at->x + at->w, 1080);
    EXPECT_GE(at->y, 0);
    EXPECT_LE(at->y + at->h, 1920);

    // The first finished flower goes into the customer's basket.
    const std::string lot = Gardener::Lot(0);
    bool reaped = false;
    for (int round = 0; round < 40 && !reaped; ++round) {
        // A plant with neither hint beside it is ready to reap. The test asks this before each
        // round, so that Round does not reap this lot first.
        if (gardener.Shown(lot + "/Plant") && !gardener.Shown(lot + "/HintUpper") && !gardener.Shown(lot + "/HintLower")) {
            game.Drag(kBody + "Tools/ReapingHook", lot, 8);
            // Steps frame by frame, because the "Basket" state may be over before a whole Round
            // has passed. There is one try: after these 90 frames the outer loop ends either way.
            for (int f = 0; f < 90 && !reaped; ++f) {
                game.Step();
                reaped = customer->IsInState("Basket");
            }
            break;
        }
        gardener.Round();
    }
    EXPECT_TRUE(reaped) << "the customer takes the flower";
}

// ---------------------------------------------------------------- a child who cannot read

// Stop 6 (level 2) with the gardening tutorial passed: the hints that come back
// are the reminder's alone.
class GardeningChildFirst : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored before Enter, so the value is in place when the map and the scene open.
        run.game.store().SetString("GFTut", "true");
        run.Enter(6);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(Contains(Said(game), "voice/dig-the-ground-with-the-shovel")) << "the first step is said as the level opens";
        reminder = HintReminder::InScene();
        ASSERT_NE(reminder, nullptr) << "the gardening scene has its hint reminder";
        // Throws away the triggers fired while the level opened; the next line does the same for
        // the sounds. The tests can then expect exact lists of what their own steps cause.
        Hand();
        game.engine().TakeSoundPlays();
    }
    // Reading also empties the list, so each call returns what fired since the one before.
    std::vector<std::string> Hand() { return game.Get<Animator>(kBody + "Tutorial")->TakeFiredTriggers(); }
    ChangeLotImage* FirstLot() { return game.Get<ChangeLotImage>(Gardener::Lot(0)); }

    GardeningRun run;
    // Bound to the harness inside run, so it has to be declared after it.
    Harness& game = run.game;
    HintReminder* reminder = nullptr;
};

TEST_F(GardeningChildFirst, AWrongToolOnALotWobblesBackAndBringsTheHandAndTheStepBack) {
    ASSERT_EQ(FirstLot()->expectedToolType, ToolType::Showel);
    const int tutorialIndex = game.Get<TutorialScript>(kBody + "Tutorial")->triggerIndex();
    GameObject* rake = game.Find(kBody + "Tools/Rake");
    const float rotation = rake->localRotation();

    game.Drag(kBody + "Tools/Rake", Gardener::Lot(0), 8);  // the lot wants the shovel
    const auto heard = game.TakeSounds();
    EXPECT_TRUE(Contains(heard, "pickUp")) << ::testing::PrintToString(heard);
    EXPECT_TRUE(Contains(heard, "missDrop"));
    EXPECT_FALSE(Contains(heard, "raking")) << "the lot did not take the rake";
    // Still within the wobble, so the rotation differs from the one noted before the drag; 0.6 s
    // later it must be back and the hand must have come.
    game.Seconds(0.1);
    EXPECT_NE(rake->localRotation(), rotation) << "it wobbles back";
    EXPECT_TRUE(Hand().empty()) << "not before the wobble";

    game.Seconds(0.6);
    EXPECT_EQ(Hand(), std::vector<std::string>{"shovel"}) << "the hand shows the shovel's way again";
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/dig-the-ground-with-the-shovel"});
    EXPECT_FLOAT_EQ(rake->localRotation(), rotation);

    // Only what the child sees and hears: the lot, the tutorial and the store are as they were.
    EXPECT_EQ(FirstLot()->expectedToolType, ToolType::Showel);
    EXPECT_EQ(FirstLot()->stage(), 0);
    EXPECT_EQ(game.Get<TutorialScript>(kBody + "Tutorial")->triggerIndex(), tutorialIndex);
    EXPECT_EQ(game.store().GetString("GFTut"), "true");

    // The right tool is no miss: no wobble, no reminder.
    const int reminders = reminder->reminders();
    game.Drag(kBody + "Tools/Showel", Gardener::Lot(0), 8);
    EXPECT_FALSE(Contains(game.TakeSounds(), "missDrop"));
    game.Seconds(0.7);
    EXPECT_EQ(reminder->reminders(), reminders);
    // The list is not expected to be empty, since putting the hand away fires a trigger as well.
    EXPECT_FALSE(Contains(Hand(), "shovel")) << "the hand only went away";
}

TEST_F(GardeningChildFirst, SecondsWithoutProgressSayTheFirstLotsStepAgain) {
    // Measured from the reminder's own setting, so the test follows when that changes: half a
    // second before the wait is up, then half a second after.
    game.Seconds(reminder->idleSeconds - 0.5);
    EXPECT_TRUE(Hand().empty()) << "not yet";
    EXPECT_TRUE(Said(game).empty());
    game.Seconds(1);
    EXPECT_EQ(Hand(), std::vector<std::string>{"shovel"});
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/dig-the-ground-with-the-shovel"});
    EXPECT_EQ(reminder->reminders(), 1);

    // Dug: the lot wants the rake, a step the hand has no way for; it is said.
    game.Drag(kBody + "Tools/Showel", Gardener::Lot(0), 8);
    EXPECT_TRUE(Contains(Hand(), "none")) << "the child is busy: the hand goes";
    game.Seconds(1.1);
    ASSERT_EQ(FirstLot()->expectedToolType, ToolType::Rake);
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/rake-the-ground"}) << "the new step is said as it begins";
    // By now about idleSeconds + 0.1 s have passed since the drop. A wait counted from the drop
    // would have brought the second reminder already, so a count of 1 shows that it runs from the
    // new step.
    game.Seconds(reminder->idleSeconds - 1);
    EXPECT_EQ(reminder->reminders(), 1) << "the new step started the wait over";
    game.Seconds(1);
    EXPECT_EQ(reminder->reminders(), 2);
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/rake-the-ground"});
    EXPECT_TRUE(Hand().empty());
}

TEST_F(GardeningChildFirst, TheToolInTheFingerIsDrawnAboveTheLotsTheCustomerAndTheHand) {
    GameObject* shovel = game.Find(kBody + "Tools/Showel");
    const Vec3 scale = shovel->localScale();
    const Vec2 from = *game.driver().CenterOf(kBody + "Tools/Showel");
    const Vec2 to = *game.driver().CenterOf(Gardener::Lot(0));
    // Moves the pointer by hand instead of calling Drag, so that a frame can be looked at while
    // the finger is still down.
    game.driver().PointerDown(from);
    game.Step();
    for (int i = 1; i <= 8; ++i) {
        // Eight equal parts of the way: i = 4 is the middle, and i = 8 lands exactly on the lot.
        game.driver().PointerMove(from * (1 - i / 8.0f) + to * (i / 8.0f));
        game.Step();
    }
    EXPECT_TRUE(Contains(game.TakeSounds(), "pickUp"));
    EXPECT_NEAR(shovel->localScale().x, scale.x * 1.12f, 1e-3f) << "it grows a little in the finger";
    const DrawList frame = game.engine().BuildDrawList();
    // Later entries of the draw list are painted over earlier ones, so the higher index is the one
    // on top.
    const int at = LastDrawn(frame, shovel);
    ASSERT_GE(at, 0);
    for (const std::string& below : {Gardener::Lot(0), Gardener::Lot(0) + "/HintUpper", Gardener::Lot(1), kCustomer,
                                     kBody + "Tutorial", kBody + "Goal", std::string("Canvas/Timer/Text")})
        EXPECT_GT(at, LastDrawn(frame, game.Find(below))) << below;
    game.driver().PointerUp(to);
    game.Step();
    EXPECT_FALSE(Contains(game.TakeSounds(), "missDrop"));
    EXPECT_NEAR(shovel->localScale().x, scale.x, 1e-3f) << "back to its size";
}

TEST(GardeningChildFirstWin, TheWinCheersPutsTheHandAwayAndNextStartsTheFlowerShop) {
    GardeningRun run;
    Harness& game = run.game;
    run.Enter(2);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    run.PlayToTheEnd();
    ASSERT_TRUE(run.gardener.Shown(kLevelComplete));
    game.Step();
    EXPECT_TRUE(game.Get<AudioSource>(kSounds + "cheer")->isPlaying());
    EXPECT_EQ(game.Get<Animator>(kBody + "Tutorial")->currentStateName(), "Hidden") << "no hand through the dim layer";
    EXPECT_TRUE(HintReminder::InScene()->finished());
    game.Seconds(3);
    EXPECT_TRUE(Contains(Said(game), "voice/your-garden-looks-great"));

    // Stop 2 has just been won, so Next has to lead to stop 3.
    ExpectNextStartsStop(game, 3, "FlowerShop", LevelType::FlowerShop);
    EXPECT_EQ(GameManager::instance->levelNumber, 1) << "the first flower shop";
}

TEST(GardeningChildFirstWin, TheGoodJobMessageBetweenThePhasesIsSaid) {
    GardeningRun run;
    Harness& game = run.game;
    run.Enter(2);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The message is looked for before each round, because the next Round would click it away.
    for (int round = 0; round < 200 && !run.gardener.Shown(kMessage); ++round) run.gardener.Round();
    ASSERT_TRUE(run.gardener.Shown(kMessage));
    // Said hands over what was heard so far, so the lines from before and after the wait are
    // joined; the two clips need not fall in the same part.
    std::vector<std::string> said = Said(game);
    game.Seconds(4);
    for (const auto& clip : Said(game)) said.push_back(clip);
    EXPECT_TRUE(Contains(said, "voice/good-job")) << ::testing::PrintToString(said);
    EXPECT_TRUE(Contains(said, "voice/now-lets-grow-some-fruits-vegetables"));
}

}  // namespace
}  // namespace garden::testing
