// Dragging trash as a player does: back to its start when released beside the
// bin, counted and shown in the bin when released over it, held below the drag
// limit, and only loose trash moves.
#include <gtest/gtest.h>

#include "CleaningFixture.h"
#include "core/GameManager.h"
#include "levels/cleaning/TrashDrag.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace garden::testing {
namespace {

constexpr float kNear = 1e-3f;

// A failed ASSERT leaves only this helper, so a null object is reported without being dereferenced
// here, while the calling test carries on.
void ExpectAt(GameObject* o, Vec3 where) {
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->position().x, where.x, kNear);
    EXPECT_NEAR(o->position().y, where.y, kNear);
    EXPECT_NEAR(o->position().z, where.z, kNear);
}

bool BlocksHits(GameObject* o) { return CanvasGroup::GroupBlocksRaycasts(*o); }

class TrashDragging : public ::testing::Test {
protected:
    // Forget comes after PlayLevel so that log lines, sounds and triggers of the level start do
    // not enter the exact lists the tests compare.
    void SetUp() override {
        level.PlayLevel(1);
        level.Forget();
    }
    int Trash() { return level.manager().currentCleaningLevel().numberOfTrash; }
    CleaningGame level;
};

TEST_F(TrashDragging, APieceReleasedBesideTheBinGoesBackExactly) {
    GameObject* piece = level.Body("TrashHolder/Trash1");
    const Vec3 start = piece->position();
    const Vec2 anchored = piece->rect().anchoredPosition;
    // The world and the anchored position are both taken beforehand, since the way back has to
    // restore both. The path ends at (0, -650), beside the bin, so no drop reaches it.
    level.DragAlong({level.At("TrashHolder/Trash1"), CleaningGame::Screen({100, 200}), CleaningGame::Screen({0, -650})});
    ExpectAt(piece, start);
    EXPECT_NEAR(piece->rect().anchoredPosition.x, anchored.x, kNear);
    EXPECT_NEAR(piece->rect().anchoredPosition.y, anchored.y, kNear);
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_TRUE(BlocksHits(piece));
    EXPECT_EQ(Trash(), 2);
    // The static pointer has to be cleared on a missed drop as well, or it would still name this
    // piece when the next drag starts.
    EXPECT_FALSE(TrashDrag::trashBeingDragged);
    const auto log = level.game().TakeLog();
    EXPECT_FALSE(Contains(log, "OnDropTrashBin"));
    EXPECT_TRUE(level.TakeTriggers("Bin").empty());
    EXPECT_TRUE(level.game().TakeSounds().empty());
    // The hint cloud hidden at the drag start comes back only with the next instruction.
    EXPECT_FALSE(level.Body("HintCloud")->activeSelf());
    EXPECT_EQ(level.TakeTriggers("Tutorial"), (std::vector<std::string>{"none"}));
}

TEST_F(TrashDragging, APieceFollowsTheFingerAndLogsTheWorldPoint) {
    GameObject* piece = level.Body("TrashHolder/Trash1");
    level.Press(level.At("TrashHolder/Trash1"));
    level.MoveTo(CleaningGame::Screen({0, 0}));
    // Canvas point (0, 0) is the world origin of the default view; pieces travel at z 10.
    ExpectAt(piece, {0, 0, 10});
    const auto log = level.game().TakeLog();
    // The log and the piece share x and y but not z: the converted point carries -10, while the
    // piece is put at 10.
    EXPECT_TRUE(Contains(log, "(0.00, 0.00, -10.00)")) << "the camera's z comes with the converted point";
    EXPECT_FALSE(BlocksHits(piece)) << "the bin under the piece must receive the drop";
    EXPECT_EQ(TrashDrag::trashBeingDragged.get(), piece);
    level.Release();
}

TEST_F(TrashDragging, APieceReleasedOverTheBinIsCountedHiddenAndShownInTheBin) {
    GameObject* piece = level.Body("TrashHolder/Trash1");
    level.game().Drag(std::string(CleaningGame::kBody) + "TrashHolder/Trash1", std::string(CleaningGame::kBody) + "Bin");
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_EQ(Trash(), 1);
    EXPECT_FALSE(TrashDrag::trashBeingDragged);
    // The bin shows the piece it took last: the bottle after Trash1, and the can once Trash2
    // follows in the next test.
    EXPECT_EQ(level.Body("Bin/Shown")->GetComponent<Image>()->sprite, level.game().engine().assets().FindSprite("trash/bottle"));
    EXPECT_EQ(level.game().TakeSounds(), (std::vector<std::string>{"trashDropSound"}));
    EXPECT_EQ(level.TakeTriggers("Bin"), (std::vector<std::string>{"trashDrop"}));
    EXPECT_EQ(Count(level.game().TakeLog(), "OnDropTrashBin"), 1);
    EXPECT_TRUE(level.TakeTriggers("Sparkles").empty()) << "one piece is still left";
}

TEST_F(TrashDragging, TheLastPieceInTheBinBringsOutTheRake) {
    const std::string body = CleaningGame::kBody;
    level.game().Drag(body + "TrashHolder/Trash1", body + "Bin");
    // The count goes 2, 1, 0, and only this second drop reaches zero, which is what brings out the
    // rake and moves the instruction index to 1.
    level.game().Drag(body + "TrashHolder/Trash2", body + "Bin");
    EXPECT_EQ(Trash(), 0);
    EXPECT_EQ(level.Body("Bin/Shown")->GetComponent<Image>()->sprite, level.game().engine().assets().FindSprite("trash/can"));
    EXPECT_TRUE(level.Body("Tools/Rake")->activeSelf());
    EXPECT_EQ(level.manager().instructionIndex(), 1);
    EXPECT_TRUE(level.Body("HintCloud")->activeSelf());
    // The order matters: "particle" sounds once, after the second drop sound, so the end of the
    // step does not play for each piece.
    EXPECT_EQ(level.game().TakeSounds(), (std::vector<std::string>{"trashDropSound", "trashDropSound", "particle"}));
    EXPECT_EQ(level.TakeTriggers("Sparkles"), (std::vector<std::string>{"Sparkle"}));
    EXPECT_EQ(level.TakeTriggers("Bin"), (std::vector<std::string>{"trashDrop", "trashDrop"}));
}

TEST_F(TrashDragging, AboveTheDragLimitThePieceWaitsAtItsLastPlaceBelow) {
    GameObject* piece = level.Body("TrashHolder/Trash1");
    level.Press(level.At("TrashHolder/Trash1"));
    level.MoveTo(CleaningGame::Screen({-200, 700}));
    const Vec3 below = piece->position();
    EXPECT_NEAR(below.y, 700.0f / 192.0f, kNear);
    level.MoveTo(CleaningGame::Screen({-100, 900}), 1);
    // Both moves end above the limit and also change x, from -100 to 100, so an unchanged place
    // shows that x is held along with y.
    level.MoveTo(CleaningGame::Screen({100, 1000}), 3);
    ExpectAt(piece, below);
    level.MoveTo(CleaningGame::Screen({0, 500}));
    EXPECT_NEAR(piece->position().y, 500.0f / 192.0f, kNear) << "it catches up below the limit";
    level.Release();
}

TEST_F(TrashDragging, OtherCleanablesCannotBeDragged) {
    GameObject* leaf = level.Body("Removable/Leaf1");
    const Vec3 start = leaf->position();
    level.Press(level.At("Removable/Leaf1"));
    level.MoveTo(CleaningGame::Screen({0, 300}));
    ExpectAt(leaf, start);
    EXPECT_FALSE(TrashDrag::trashBeingDragged);
    EXPECT_TRUE(BlocksHits(leaf));
    level.MoveTo(level.At("Bin"));
    level.Release();
    ExpectAt(leaf, start);
    EXPECT_TRUE(leaf->activeSelf());
    EXPECT_EQ(Trash(), 2);
    // No drag began, so the hint cloud stays up and the hand gets no "none", unlike after a drag
    // of loose trash.
    EXPECT_TRUE(level.Body("HintCloud")->activeSelf());
    EXPECT_TRUE(level.TakeTriggers("Tutorial").empty());
}

TEST_F(TrashDragging, AToolDroppedOverTheBinOnlyWritesTheLogLine) {
    const std::string body = CleaningGame::kBody;
    level.game().Drag(body + "TrashHolder/Trash1", body + "Bin");
    level.game().Drag(body + "TrashHolder/Trash2", body + "Bin");
    // Both pieces must be gone before the rake is out. Forgetting their drops leaves the rake's
    // own log line as the one counted below.
    level.Forget();
    level.game().Drag(body + "Tools/Rake", body + "Bin");
    EXPECT_EQ(Count(level.game().TakeLog(), "OnDropTrashBin"), 1);
    EXPECT_EQ(Trash(), 0);
    EXPECT_TRUE(level.TakeTriggers("Bin").empty());
    EXPECT_TRUE(level.game().TakeSounds().empty());
    EXPECT_TRUE(level.Body("Tools/Rake")->activeSelf());
}

TEST(TrashDraggingPassedTutorial, TheHandIsLeftAlone) {
    CleaningGame level;
    // The key has to be stored before PlayLevel, which is why this test builds its own level: the
    // fixture would already have started one. With no Forget after the start, the empty trigger
    // list covers the level start too.
    level.game().store().SetString("CGTut", "true");
    level.PlayLevel(1);
    level.game().Drag(CleaningGame::Screen({-300, 400}), CleaningGame::Screen({0, -400}));
    EXPECT_TRUE(level.TakeTriggers("Tutorial").empty());
    EXPECT_FALSE(level.Body("HintCloud")->activeSelf());
}

}  // namespace
}  // namespace garden::testing
