// The grown-ups' corner tells a grown-up what the child is never told: while
// a part of the game has a trouble to report, its note shows in the corner,
// and it goes when the part takes it back.
#include <gtest/gtest.h>

#include <string>

#include "PlayFixture.h"
#include "core/GrownUpNotes.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

const std::string kGate = "Canvas/MapMenu/AnimationHolder/Body/TopBar/ButtonParents";

std::string NotesShown(Harness& game) {
    const Text* notes = game.Get<Text>(kParentsBody + "Notes");
    return notes ? notes->text : "(no notes label)";
}

TEST(GrownUpNotes, ANoteSetWhileTheGamePlaysShowsInTheCornerAndGoesWhenTakenBack) {
    Harness game;
    StartAt(game, "Map");
    GrownUpNotes::Set("store", "Progress is not being kept.");
    GrownUpNotes::Set("pictures", "Pictures cannot be saved.");
    GrownUpNotes::Set("store", "Progress is not being kept yet.");  // a topic keeps its place

    Hold(game, kGate, 3.1);
    ASSERT_TRUE(game.Find(kParents)->activeInHierarchy());
    EXPECT_EQ(NotesShown(game), "Progress is not being kept yet.\nPictures cannot be saved.");

    GrownUpNotes::Clear("store");  // the store opened at last, while the corner is open
    game.Step();
    EXPECT_EQ(NotesShown(game), "Pictures cannot be saved.");
    GrownUpNotes::Clear("pictures");
    GrownUpNotes::Clear("pictures");  // taking back twice is harmless
    game.Step();
    EXPECT_EQ(NotesShown(game), "");
}

TEST(GrownUpNotes, ANewRunStartsWithNoNotes) {
    GrownUpNotes::Set("store", "Progress is not being kept.");
    Harness game;  // a new engine is a new run
    EXPECT_EQ(GrownUpNotes::Text(), "");
}

}  // namespace
}  // namespace garden::testing
