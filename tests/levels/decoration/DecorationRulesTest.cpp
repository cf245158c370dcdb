// The decoration rules on a small garden: three decorations with 3, 1 and 12
// pictures. Each click shows the next picture and stores the looks of the
// whole level under its "GD" key; a later visit restores them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "levels/decoration/ChangeDecoration.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "support/GameScenes.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

// Shown and Click put this path before a decoration's name, so it has to follow the nesting of
// objects that Garden builds.
const std::string kHolder = "Canvas/Garden/Decorations/";

// The Image starts on the last picture, pictures - 1, so the first click comes round to picture 0:
// Bench with 3 pictures starts on bench-2.
std::string Decoration(const std::string& name, const std::string& kind, int pictures, int x) {
    std::string images;
    for (int i = 0; i < pictures; ++i) images += (i ? ", " : "") + std::string("\"decoration/") + kind + "-" + std::to_string(i) + "\"";
    return R"({"name": ")" + name + R"(", "rect": {"position": [)" + std::to_string(x) +
           R"(, 0], "size": [200, 200]}, "components": [
        {"kind": "Image", "sprite": "decoration/)" + kind + "-" + std::to_string(pictures - 1) + R"("},
        {"kind": "ChangeDecoration", "images": [)" + images + R"(], "image": "."},
        {"kind": "Button", "onClick": [{"component": "ChangeDecoration", "method": "ChangeImage"}]}]})";
}

// The order of the children is the order of the numbers in a stored text: Bench, Plain, Flowerbed.
// Plain borrows the bench pictures with a count of 1, so bench-0 is its one look.
std::string Garden(const std::string& name) {
    return R"({"scene": ")" + name + R"(", "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"kind": "Camera"}]},
      {"name": "Canvas", "components": [{"kind": "Canvas"}, {"kind": "MenuManager"}], "children": [
        {"name": "Garden", )" + std::string(kFullRect) + R"(, "children": [
          {"name": "Decorations", "tag": "ChangeButtons", )" + kFullRect + R"(,
           "children": [)" + Decoration("Bench", "bench", 3, -300) + ", " + Decoration("Plain", "bench", 1, 0) + ", " +
           Decoration("Flowerbed", "flowerbed", 12, 300) + R"(]}]}]}]})";
}

// Both records hold 2, 0 and 11, the last index of each decoration, in agreement with the sprites
// that Decoration sets. firstDecorated reaches the first record alone; the second leaves the field
// out.
std::string Boot(bool firstDecorated) {
    return BootScene({.managerFields = std::string(R"("gardenDecorationLevels": [
          {"indexesOfSprites": [2, 0, 11], "decorated": )") + (firstDecorated ? "true" : "false") + R"(},
          {"indexesOfSprites": [2, 0, 11]}])",
                      .sounds = {{"buttonClick2", "buttonClick2", "buttonClick2"}}});
}

class Decorations : public ::testing::Test {
protected:
    // Starts the game with the records and opens decoration level `level` as the map does.
    void Open(int level, bool firstDecorated = false) {
        // Boot is built and loaded once per test, so firstDecorated counts on the first Open and
        // is ignored on later ones.
        if (!booted_) {
            game.AddScene("Boot", Boot(firstDecorated));
            game.AddScene("GardenDecoration1", Garden("GardenDecoration1"));
            game.AddScene("GardenDecoration2", Garden("GardenDecoration2"));
            game.Load("Boot");
            booted_ = true;
        }
        StartLevel(game, LevelType::GardenDecoration, level);
    }
    std::string Shown(const std::string& name) {
        const Sprite* s = game.Get<Image>(kHolder + name)->sprite;
        return s ? s->id : "<none>";
    }
    void Click(const std::string& name, int times = 1) {
        for (int i = 0; i < times; ++i) game.Click(kHolder + name);
    }
    // HasKey is asked first so that a key never written reads differently from an empty stored
    // text.
    std::string Stored(int level) {
        const std::string key = "GD" + std::to_string(level);
        return game.store().HasKey(key) ? game.store().GetString(key) : "<no key>";
    }

    Harness game;
    bool booted_ = false;
};

TEST_F(Decorations, AFirstVisitStoresNothingUntilTheFirstClickShowsPictureZero) {
    Open(1);
    EXPECT_EQ(Stored(1), "<no key>");
    EXPECT_EQ(Shown("Bench"), "decoration/bench-2");
    // Drops the sounds of opening the level, so the last check sees those of the click alone.
    game.TakeSounds();

    Click("Bench");
    EXPECT_EQ(Shown("Bench"), "decoration/bench-0");
    EXPECT_EQ(Stored(1), "0,0,11,");
    EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"buttonClick2"});
}

TEST_F(Decorations, EachClickShowsTheNextPictureAndComesRoundAgain) {
    Open(1);
    Click("Bench");
    Click("Bench");
    EXPECT_EQ(Shown("Bench"), "decoration/bench-1");
    EXPECT_EQ(Stored(1), "1,0,11,");
    // From picture 1 the three clicks show 2, 0 and 1 again.
    Click("Bench", 3);
    EXPECT_EQ(Shown("Bench"), "decoration/bench-1") << "three clicks on three pictures come back to the same one";
    EXPECT_EQ(Stored(1), "1,0,11,");
}

TEST_F(Decorations, ADecorationWithOnePictureStaysOnIt) {
    Open(1);
    // The look cannot change, yet the click still stores the level: the text holds the starting 2
    // and 11 of the other two.
    Click("Plain", 2);
    EXPECT_EQ(Shown("Plain"), "decoration/bench-0");
    EXPECT_EQ(Stored(1), "2,0,11,");
}

TEST_F(Decorations, TwoDigitIndicesAreStoredAndRestored) {
    Open(1);
    Click("Flowerbed", 11);  // from its last picture round to picture 10
    EXPECT_EQ(Shown("Flowerbed"), "decoration/flowerbed-10");
    EXPECT_EQ(Stored(1), "2,0,10,");
    Click("Flowerbed");
    EXPECT_EQ(Stored(1), "2,0,11,");
    // Eleven clicks lead from 11 through 0 to 10, and Bench goes from 2 to 0, so the text before
    // leaving is 0,0,10.
    Click("Flowerbed", 11);
    Click("Bench");

    // Going to level 2 and back makes level 1 set itself up again from its stored text.
    Open(2);
    Open(1);
    EXPECT_EQ(Shown("Flowerbed"), "decoration/flowerbed-10");
    EXPECT_EQ(Shown("Bench"), "decoration/bench-0");
    EXPECT_EQ(Stored(1), "0,0,10,") << "restoring rewrites the same text";
}

TEST_F(Decorations, TwoLevelsKeepTheirOwnKeys) {
    Open(1);
    Click("Bench");
    Open(2);
    EXPECT_EQ(Shown("Bench"), "decoration/bench-2") << "level 2 was never changed";
    Click("Flowerbed");
    EXPECT_EQ(Stored(2), "2,0,0,");
    EXPECT_EQ(Stored(1), "0,0,11,");
}

TEST_F(Decorations, ARecordMarkedDecoratedWithNothingStoredStoresTheDefaultsAtOnce) {
    // The flag in the record is enough for the set-up to write the text; without it the key stays
    // absent until a click.
    Open(1, /*firstDecorated=*/true);
    EXPECT_EQ(Stored(1), "2,0,11,");
    EXPECT_EQ(Shown("Flowerbed"), "decoration/flowerbed-11");
}

TEST_F(Decorations, RestartingTheLevelKeepsTheGardenAsItIs) {
    Open(1);
    Click("Bench");
    Click("Flowerbed", 3);
    GameManager::instance.get()->RestartLevel();
    game.Step();
    EXPECT_EQ(Shown("Bench"), "decoration/bench-0");
    EXPECT_EQ(Shown("Flowerbed"), "decoration/flowerbed-2");
    EXPECT_EQ(Stored(1), "0,0,2,");
}

TEST_F(Decorations, FlagDecoratedStoresNothingByItself) {
    Open(1);
    GameManager::instance.get()->FlagDecorated();
    EXPECT_EQ(Stored(1), "<no key>");
    // The explicit save writes the looks now shown, here the starting ones, as nothing was
    // clicked.
    GameManager::instance.get()->SaveDecorationToPrefs();
    EXPECT_EQ(Stored(1), "2,0,11,");
}

// A stored text as it may come back from a damaged or older store: what still
// reads is kept in order, what cannot be shown takes the decoration's
// starting look, and the level plays on.
struct StoredCase {
    const char* stored;
    const char* bench;      // the pictures shown after the set-up
    const char* flowerbed;
    const char* rewritten;  // the text the set-up stores
    bool logged;            // a line names the damage
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from Decorations.
class DamagedStore : public Decorations, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(DamagedStore, KeepsWhatReadsAndShowsTheRestAtItsStartingLook) {
    const StoredCase& c = GetParam();
    // The text must be in the store before Open, because the level's set-up reads it.
    game.store().SetString("GD1", c.stored);
    Open(1);
    EXPECT_EQ(Shown("Bench"), c.bench);
    EXPECT_EQ(Shown("Flowerbed"), c.flowerbed);
    EXPECT_EQ(Stored(1), c.rewritten);
    bool logged = false;
    for (const auto& line : game.TakeLog()) logged = logged || line.find("GD1") != std::string::npos;
    EXPECT_EQ(logged, c.logged);
    Click("Bench");
    EXPECT_NE(Shown("Bench"), c.bench) << "the level plays on";
}

// A piece that is no number, or too large for an int, is dropped and the later ones move up:
// "1,junk,0,5," reads as 1, 0, 5. A number outside the pictures keeps its place and gives the
// starting look: -1 becomes 2 for Bench, and 12 becomes 11 for Flowerbed. Both kinds are logged.
// Empty pieces, a lacking last comma, too few numbers and a surplus one pass without a log line;
// the surplus 9 is even written back.
INSTANTIATE_TEST_SUITE_P(Texts, DamagedStore, ::testing::Values(
    StoredCase{"1,0,7,", "decoration/bench-1", "decoration/flowerbed-7", "1,0,7,", false},
    StoredCase{"1,junk,0,5,", "decoration/bench-1", "decoration/flowerbed-5", "1,0,5,", true},
    StoredCase{"1,,0,5", "decoration/bench-1", "decoration/flowerbed-5", "1,0,5,", false},
    StoredCase{"-1,0,5,", "decoration/bench-2", "decoration/flowerbed-5", "2,0,5,", true},
    StoredCase{"1,0,12,", "decoration/bench-1", "decoration/flowerbed-11", "1,0,11,", true},
    StoredCase{"99999999999,1,0,4,", "decoration/bench-1", "decoration/flowerbed-4", "1,0,4,", true},
    StoredCase{"1,", "decoration/bench-1", "decoration/flowerbed-11", "1,0,11,", false},
    StoredCase{"", "decoration/bench-2", "decoration/flowerbed-11", "2,0,11,", false},
    StoredCase{"0,0,3,9,", "decoration/bench-0", "decoration/flowerbed-3", "0,0,3,9,", false}));

}  // namespace
}  // namespace garden::testing
