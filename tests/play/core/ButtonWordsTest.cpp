// A child who cannot read hears the word of every button it presses: each
// pop-up button that shows "Again", "Map", "Yes" and the rest says it when the
// finger lifts, in every scene that holds it, and still does what it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "core/ButtonWord.h"
#include "core/MenuManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

const std::set<std::string> kWords = {"Yes", "No", "Again", "Map", "Next", "OK", "Keep", "Erase", "Start over"};

struct Press {
    const char* scene;
    const char* popUp;   // opened as the game opens it
    const char* button;  // under the pop-up's body
    const char* clip;    // the word's voice clip
};

std::ostream& operator<<(std::ostream& out, const Press& p) { return out << p.scene << " " << p.popUp << " " << p.button; }

const Press kPresses[] = {
    {"GardeningFlowers", "PopUps/PopUpTimeUp", "ButtonRestart", "voice/again"},
    {"GardeningFlowers", "PopUps/PopUpTimeUp", "ButtonMap", "voice/map"},
    {"GardeningFlowers", "PopUps/PopUpMessage", "ButtonOk", "voice/ok"},
    {"FlowerShop", "PopUps/PopUpTimeUp", "ButtonRestart", "voice/again"},
    {"FlowerShop", "PopUps/PopUpDialogBackToMap", "ButtonYes", "voice/yes"},
    {"FlowerShop", "PopUps/PopUpDialogBackToMap", "ButtonNo", "voice/no"},
    {"CleaningGarden1", "PopUps/PopUpLevelCompleteGardenDecoration", "ButtonAgain", "voice/again"},
    {"CleaningGarden1", "PopUps/PopUpLevelCompleteGardenDecoration", "ButtonMap", "voice/map"},
    {"CleaningGarden1", "PopUps/PopUpMessage", "ButtonOk", "voice/ok"},
    {"Map", "PopUps/PopUpParents", "ButtonReset", "voice/start-over"},
    {"Map", "PopUps/PopUpResetConfirm", "ButtonNo", "voice/keep"},
    {"Map", "PopUps/PopUpResetConfirm", "ButtonYes", "voice/erase"},
    {"MemoryGame", "PopUps/PopUpTimeUp", "ButtonMap", "voice/map"},
    {"MiniGameFruitSlice", "PopUps/PopUpTimeUp", "ButtonRestart", "voice/again"},
};

class ButtonWords : public ::testing::TestWithParam<Press> {};

TEST_P(ButtonWords, PressingAButtonWithAWordSaysTheWord) {
    const Press& p = GetParam();
    Harness game;
    StartAt(game, p.scene);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    MenuManager::ShowPopUpUnderRootCanvas(game.engine(), p.popUp);
    game.Seconds(1.5);
    Said(game);
    game.Click(std::string("Canvas/") + p.popUp + "/AnimationHolder/Body/" + p.button);
    const std::vector<std::string> said = Said(game);
    EXPECT_TRUE(std::find(said.begin(), said.end(), p.clip) != said.end()) << "said: " << ::testing::PrintToString(said);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ButtonWords, ::testing::ValuesIn(kPresses));

// The button that acts on a click: the label itself or its nearest ancestor
// with a click handler.
GameObject* ButtonOf(GameObject* label) {
    for (GameObject* o = label; o; o = o->parent())
        for (auto& c : o->components())
            if (Has(c->HandledPointerEvents(), PointerEvent::Click) && !dynamic_cast<ButtonWord*>(c.get())) return o;
    return nullptr;
}

// Every word button of every shipped scene, the ones a test cannot reach at
// once included, carries its word.
TEST(ButtonWordsEverywhere, EveryButtonOfEveryShippedSceneThatShowsAWordSaysIt) {
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GARDEN_ASSETS_DIR) / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        const std::string scene = entry.path().stem().string();
        SCOPED_TRACE(scene);
        Harness game;
        StartAt(game, scene);
        game.engine().scenes().ForEachObject(
            [&](GameObject& o) {
                const Text* label = o.GetComponent<Text>();
                if (!label || !kWords.count(label->text)) return;
                GameObject* button = ButtonOf(&o);
                if (!button) return;  // a word that is no button
                ++found;
                const ButtonWord* word = button->GetComponent<ButtonWord>();
                ASSERT_NE(word, nullptr) << button->Path() << " shows \"" << label->text << "\" but does not say it";
                EXPECT_EQ(word->Word(), label->text) << button->Path();
            },
            true);
    }
    EXPECT_GE(found, 20) << "the pop-ups' buttons were seen";
}

}  // namespace
}  // namespace garden::testing
