// The four shipped Cleaning Garden levels, played with the finger from their
// map stop to the level-complete pop-up and back to the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GardenPlayer.h"
#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/LevelOnMapScript.h"
#include "levels/shared/ToolDrag.h"
#include "levels/cleaning/TrashDrag.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace garden::testing {
namespace {

// Takes the four cleaning levels through GardenPlayer, which does the finger work and records each
// step, then compares that record with the stored progress, the map and the loaded scene. The
// tests in which a finger plays open the map with StartOnMapAt, then ChooseStop, and only then
// touch the level; SceneHoldsWhatTheRecordCounts loads the scene directly and plays nothing.
// Progress is read from the harness's store, while GameManager, GlobalVariables and the drag flags
// are reached as statics. The tutorial tests hook into PlayLevel through onStepShown to look at
// the hand before a step is touched.
struct LevelCase {
    int level;
    int stop;
    std::vector<std::string> steps;  // the steps the level goes through, in order
};

// GoogleTest prints a parameter with this operator in its failure messages. It must stay in the
// same namespace as LevelCase, or argument-dependent lookup does not find it.
std::ostream& operator<<(std::ostream& out, const LevelCase& c) { return out << "CleaningGarden" << c.level; }

// The stop is 4 * (level - 1) + 1, so level 3 sits at stop 9. The step names are compared with
// StepRecord::name, so they must be "trash" or a tool string from kToolSteps. The lists differ:
// level 2 has no Clippers step and level 3 no Broom step.
const std::vector<LevelCase> kLevels = {
    {1, 1, {"trash", "Rake", "Broom", "Clippers", "CleaningLiquid", "Sponge", "Duster"}},
    {2, 5, {"trash", "Rake", "Broom", "CleaningLiquid", "Sponge", "Duster"}},
    {3, 9, {"trash", "Rake", "Clippers", "CleaningLiquid", "Sponge", "Duster"}},
    {4, 13, {"trash", "Rake", "Broom", "Clippers", "CleaningLiquid", "Sponge", "Duster"}},
};

std::string Scene(int level) { return "CleaningGarden" + std::to_string(level); }

// Reads the text through the game's own parser, so the tests hold no second idea of how a list is
// stored.
std::vector<int> StoredList(KeyValueStore& store, const char* key) {
    std::vector<int> list;
    GlobalVariables::ParseListText(store.GetString(key), list);
    return list;
}

// EXPECT is used because ASSERT cannot return from a function with a result. If the object is not
// drawn, the test is marked failed and goes on with a default Vec2.
Vec2 CentreOf(Harness& game, const std::string& path) {
    auto c = game.driver().CenterOf(path);
    EXPECT_TRUE(c.has_value()) << path << " is not drawn";
    return c.value_or(Vec2{});
}

bool Holds(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

std::string StopPicture(Harness& game, int stop) {
    auto* image = game.Get<Image>(MapStop(stop) + "/State");
    return image && image->sprite ? image->sprite->id : "<none>";
}

class CleaningGardenLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(CleaningGardenLevels, PlaysFromItsMapStopToTheLevelCompletePopUpAndBack) {
    const LevelCase& c = GetParam();
    Harness game;
    GardenPlayer player(game);
    player.StartOnMapAt(c.stop);
    player.ChooseStop(c.stop, Scene(c.level));
    // A fatal failure inside a helper returns from that helper alone, so the test has to ask for
    // it here. Without this check the lines below would run on a level that was not reached.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(GameManager::instance->levelType, LevelType::CleaningGarden);
    EXPECT_EQ(GameManager::instance->levelNumber, c.level);

    player.PlayLevel(c.level);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    std::vector<std::string> names;
    for (const auto& s : player.steps) names.push_back(s.name);
    // Comparing the whole list catches a missing step, an extra one and a wrong order alike.
    EXPECT_EQ(names, c.steps);

    KeyValueStore& store = game.store();
    EXPECT_TRUE(Holds(StoredList(store, "Finished"), c.stop));
    EXPECT_EQ(store.GetInt("LastFinished"), c.stop);
    // The first stops unlock one another; from stop 5 on a mini-game opens the next one.
    const bool opensNext = c.stop <= 3;
    // Stop 1 must have put 2 into the list; for stop 5 the check is that 6 is absent.
    EXPECT_EQ(Holds(StoredList(store, "Unlocked"), c.stop + 1), opensNext);
    if (opensNext) {
        EXPECT_EQ(store.GetInt("Next"), c.stop + 1);
    }
    EXPECT_EQ(store.GetString("CGTut"), "true");
    // Both flags are static and outlive the scene, so a drag that did not end properly would still
    // show here after the level is over.
    EXPECT_FALSE(ToolDrag::dragging);
    EXPECT_FALSE(TrashDrag::trashBeingDragged);

    player.BackToMapFromPopUp();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    GameObject* stop = game.Find(MapStop(c.stop));
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->child(2)->activeSelf()) << "the stop shows it is finished";
    // The following stop exists in each case: the highest is 13, and the map has stops up to 16.
    EXPECT_EQ(game.Get<LevelOnMapScript>(MapStop(c.stop + 1))->locked, !opensNext);
    if (opensNext) {
        EXPECT_EQ(StopPicture(game, c.stop + 1), "map/stop-next");
    }
}

// The level's record and its scene agree before anything is played: what the
// rules count is what the scene holds, laid out where the finger can work it.
TEST_P(CleaningGardenLevels, SceneHoldsWhatTheRecordCounts) {
    const LevelCase& c = GetParam();
    Harness game;
    GardenPlayer player(game);
    // The returned optional holds a value on failure, so an empty one means success. This test
    // skips StartOnMapAt and has to create the persistent objects itself before loading the level.
    ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
    game.Load(Scene(c.level));
    const CleaningGardenLevel& record = player.Record(c.level);
    EXPECT_GE(record.numberOfWebs, 1) << "only the duster ends a level";
    EXPECT_EQ(int(player.TrashPieces().size()), record.numberOfTrash);

    GameObject* limit = game.Find("Canvas/DragLimit");
    ASSERT_NE(limit, nullptr) << "DragLimit is a child of the root canvas";
    GameObject* removable = player.Body("Removable");
    ASSERT_NE(removable, nullptr);
    EXPECT_EQ(removable->tag(), "Removable");
    int stains = 0;
    for (size_t i = 0; i < removable->childCount(); ++i) {
        GameObject* o = removable->child(i);
        // Highlights share the container with the cleanable objects and are told apart by name.
        // They must be skipped here, because the checks below ask each object for a highlight of
        // its own: "XHighLight" would then need an "XHighLightHighLight".
        if (o->name().find("HighLight") != std::string::npos) {
            EXPECT_FALSE(o->activeSelf()) << o->name() << " starts hidden";
            EXPECT_FALSE(o->GetComponent<Image>()->raycastTarget) << o->name() << " lets the finger through";
            continue;
        }
        auto* kind = o->GetComponent<TrashDrag>();
        ASSERT_NE(kind, nullptr) << o->name();
        EXPECT_NE(removable->FindChild(o->name() + "HighLight"), nullptr) << o->name() << " has its highlight";
        // In position() a smaller y is lower. The pixel points used in WatchHand run the other
        // way, where adding to y moves down.
        EXPECT_LT(o->position().y, limit->position().y) << o->name() << " lies below the drag limit";
        // Foam is the one kind that starts hidden; the other kinds must be visible from the start.
        EXPECT_EQ(o->activeSelf(), kind->trashType != TrashType::Foam) << o->name();
        if (kind->trashType == TrashType::Dirt) {
            ++stains;
            // Stain and foam are paired by number: a stain whose digits are "2" needs an object
            // named "Foam2" in the same container.
            const std::string foam = "Foam" + FirstDigits(o->name());
            GameObject* f = removable->FindChild(foam);
            ASSERT_NE(f, nullptr) << o->name() << " has its foam " << foam;
            EXPECT_EQ(f->GetComponent<TrashDrag>()->trashType, TrashType::Foam);
        }
    }
    EXPECT_EQ(stains, record.numberOfStains);
    EXPECT_EQ(record.numberOfFoams, record.numberOfStains) << "every stain leaves one foam";

    GameObject* tools = player.Body("Tools");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->tag(), "Tools");
    EXPECT_EQ(tools->parent()->FindChild("HintCloud"), player.Body("HintCloud")) << "the hint cloud sits beside the tools";
    // Six is the length of kToolSteps. The tools are present even in a level that does not use
    // them, such as the Clippers in level 2.
    ASSERT_EQ(tools->childCount(), 6u);
    for (size_t i = 0; i < tools->childCount(); ++i) {
        GameObject* t = tools->child(i);
        auto* drag = t->GetComponent<ToolDrag>();
        ASSERT_NE(drag, nullptr) << t->name();
        // Object names and enum names must match, since the tests build tool paths from the same
        // strings.
        EXPECT_EQ(EnumName(drag->toolType), t->name());
        EXPECT_FALSE(t->activeSelf()) << t->name() << " waits for its turn";
        EXPECT_NE(t->GetComponent<Animator>(), nullptr) << t->name();
    }
    for (const char* popUp : {"PopUpLevelCompleteGardenDecoration", "PopUpTimeUp", "PopUpDialogBackToMap", "PopUpMessage"}) {
        GameObject* p = game.Find(std::string("Canvas/PopUps/") + popUp);
        ASSERT_NE(p, nullptr) << popUp;
        EXPECT_FALSE(p->activeSelf()) << popUp;
    }
}

// The generator names the cases after their scenes, such as CleaningGarden3. GoogleTest accepts
// only letters, digits and underscores in these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Shipped, CleaningGardenLevels, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return Scene(info.param.level); });

// ---------------------------------------------------------------- the tutorial hand

// Watches the hand through one loop of its animation; true when its centre,
// while it is visible, comes within 30 pixels of `point`.
struct HandWatch {
    bool nearStart = false, nearEnd = false;
};

HandWatch WatchHand(Harness& game, Vec2 start, Vec2 end) {
    // The hand's centre sits below and right of the fingertip that touches the point.
    const Vec2 offset{22, 103};
    HandWatch seen;
    auto* image = game.Get<Image>(kCleaningBody + "Tutorial");
    // 26 samples at 0.1 seconds cover 2.6 seconds of game time. The flags stay set once reached,
    // because the hand is at the two points at different moments.
    for (int i = 0; i < 26; ++i) {
        game.Seconds(0.1);
        auto centre = game.driver().CenterOf(kCleaningBody + "Tutorial");
        // Samples in which the hand is not drawn or is less than half opaque do not count. If the
        // image is missing, both flags stay false and the caller's checks fail without a null
        // access.
        if (!centre || !image || image->color.a < 0.5f) continue;
        // For a point at (100, 200) the centre is expected at (122, 303), and a distance under 30
        // pixels is accepted.
        auto near = [&](Vec2 p) { return std::hypot(centre->x - p.x - offset.x, centre->y - p.y - offset.y) < 30; };
        seen.nearStart = seen.nearStart || near(start);
        seen.nearEnd = seen.nearEnd || near(end);
    }
    return seen;
}

TEST(CleaningGardenTutorial, TheHandPointsAtEachNextThingOnTheFirstLevel) {
    Harness game;
    GardenPlayer player(game);
    player.StartOnMapAt(1);
    player.ChooseStop(1, "CleaningGarden1");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_FALSE(GlobalVariables::CGTutorialPassed) << "a fresh store has the tutorial still to do";
    Animator* hand = player.AnimatorAt("Tutorial");
    ASSERT_NE(hand, nullptr);
    // Taking the triggers also empties the list, so the callback below sees only what was fired
    // later. That is why pointedAt already starts with "trash".
    EXPECT_EQ(hand->TakeFiredTriggers(), std::vector<std::string>{"trash"}) << "the level's load starts the hand";

    // These are the animator's trigger names, not the tool names: CleaningLiquid is "spray" here.
    const std::vector<std::string> expected = {"trash", "rake", "broom", "clippers", "spray", "sponge", "duster"};
    std::vector<std::string> pointedAt{"trash"};
    // PlayLevel calls this before it touches the step's objects, so the hand is still showing. An
    // ASSERT in here leaves the callback only; the check after PlayLevel picks up the failure.
    player.onStepShown = [&](const std::string& step) {
        // Everything the hand was told since the last step: put away at each drag
        // start, then the next thing to do once the step before was finished.
        std::vector<std::string> told = hand->TakeFiredTriggers();
        if (step != "trash") {
            ASSERT_FALSE(told.empty()) << step;
            // With told = {"none", "none", "rake"}, the first two must be "none" and "rake" is
            // what the hand points at next. A lone {"rake"} passes this loop but fails the check
            // of the first entry.
            for (size_t i = 0; i + 1 < told.size(); ++i) EXPECT_EQ(told[i], "none") << step;
            EXPECT_EQ(told.front(), "none") << "the first drag put the hand away, before " << step;
            pointedAt.push_back(told.back());
        }
        EXPECT_EQ(hand->currentStateName(), pointedAt.back()) << step;
        // It moves from where the finger starts to where it should go.
        Vec2 from, to;
        if (step == "trash") {
            from = CentreOf(game, kCleaningBody + "TrashHolder/Trash1");
            to = CentreOf(game, kCleaningBody + "Bin");
        } else {
            from = CentreOf(game, kCleaningBody + "Tools/" + step);
            const ToolStep* tool = nullptr;
            for (const ToolStep& s : kToolSteps)
                if (step == s.tool) tool = &s;
            ASSERT_NE(tool, nullptr);
            // The target is the first object of the kind this tool cleans. Nothing has been swept
            // yet when the callback runs, so it should still be on screen.
            to = CentreOf(game, kCleaningBody + "Removable/" + player.Cleanables(tool->cleans).front()->name());
        }
        const HandWatch seen = WatchHand(game, from, to);
        EXPECT_TRUE(seen.nearStart) << "the hand starts at the " << step << "'s first touch";
        EXPECT_TRUE(seen.nearEnd) << "the hand shows where the " << step << " goes";
    };
    player.PlayLevel(1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(pointedAt, expected);
    for (const auto& t : hand->TakeFiredTriggers()) EXPECT_EQ(t, "none") << "nothing after the last cobweb";
    EXPECT_EQ(hand->currentStateName(), "Hidden");
    EXPECT_TRUE(GlobalVariables::CGTutorialPassed);
    EXPECT_EQ(game.store().GetString("CGTut"), "true");
}

TEST(CleaningGardenTutorial, TheHandStaysAwayOnceTheTutorialIsPassed) {
    Harness game;
    // The flag has to be stored before StartOnMapAt, which seeds the store before the persistent
    // objects are created.
    game.store().SetString("CGTut", "true");
    GardenPlayer player(game);
    player.StartOnMapAt(1);
    player.ChooseStop(1, "CleaningGarden1");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    game.Drag(kCleaningBody + "TrashHolder/Trash1", kCleaningBody + "Bin", 12);
    // In an unfinished tutorial a drag start fires "none", so an empty list after a real drag
    // shows that the hand is not being driven at all.
    EXPECT_TRUE(player.Triggers("Tutorial").empty());
    EXPECT_EQ(player.AnimatorAt("Tutorial")->currentStateName(), "Hidden");
}

// ---------------------------------------------------------------- the level's buttons

TEST(CleaningGardenButtons, RestartMakesTheGardenMessyAgain) {
    Harness game;
    GardenPlayer player(game);
    player.StartOnMapAt(1);
    player.ChooseStop(1, "CleaningGarden1");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::vector<GameObject*> pieces = player.TrashPieces();
    ASSERT_GE(pieces.size(), 2u);
    // Stops one piece short, so the trash step stays unfinished and the count checked next is
    // exactly 1.
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        game.Drag(kCleaningBody + "TrashHolder/" + pieces[i]->name(), kCleaningBody + "Bin", 12);
    EXPECT_EQ(GameManager::instance->currentCleaningLevel().numberOfTrash, 1);
    // Empties sounds and log so that the checks below see nothing but the restart.
    game.TakeSounds();
    game.TakeLog();

    game.Click("Canvas/ButtonRestart");
    EXPECT_TRUE(Contains(game.TakeSounds(), "buttonClick"));
    EXPECT_EQ(game.SceneName(), "CleaningGarden1");
    game.Step();
    EXPECT_EQ(Count(game.TakeLog(), "Handler OnSceneLoaded (ucitava nivo)"), 1);
    for (GameObject* piece : player.TrashPieces()) EXPECT_TRUE(piece->activeSelf()) << piece->name() << " is back";
    // The count in play had fallen to 1, while the record keeps the full number. Equality here
    // shows that the restart took a fresh count from the record.
    EXPECT_EQ(GameManager::instance->currentCleaningLevel().numberOfTrash, player.Record(1).numberOfTrash);
    EXPECT_EQ(player.HintText(), (*player.Record(1).instructions)[0]);
    EXPECT_EQ(player.Triggers("Tutorial"), std::vector<std::string>{"trash"}) << "the hand starts over";
    EXPECT_EQ(player.ToolOnScreen(), "");
}

TEST(CleaningGardenButtons, TheMapButtonLeavesWithoutFinishing) {
    Harness game;
    GardenPlayer player(game);
    player.StartOnMapAt(1);
    player.ChooseStop(1, "CleaningGarden1");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // One piece is moved first, so the level is left half played and not merely opened.
    game.Drag(kCleaningBody + "TrashHolder/Trash1", kCleaningBody + "Bin", 12);
    game.TakeSounds();

    game.Click("Canvas/ButtonBackToMap");
    EXPECT_TRUE(Contains(game.TakeSounds(), "buttonClick"));
    EXPECT_EQ(game.SceneName(), "TransitionScene");
    game.Seconds(0.5);
    ASSERT_EQ(game.SceneName(), "Map");
    game.Step();
    // Checks for the key itself, so even an empty list written on leaving would fail.
    EXPECT_FALSE(game.store().HasKey("Finished"));
    EXPECT_FALSE(GameManager::instance->onSceneLoadedRegistered()) << "the map loads no level";
    EXPECT_TRUE(game.Get<LevelOnMapScript>(MapStop(2))->locked);
}

}  // namespace
}  // namespace garden::testing
