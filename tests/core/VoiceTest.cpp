// The voice: every line of the shipped table has its clip and is said when a
// label shows its text; every instruction and praise of the game has a line;
// the sound switch silences the voice with the other sounds; lines of one
// moment are said in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "core/HintReminder.h"
#include "core/SoundManager.h"
#include "core/SoundSettings.h"
#include "core/SpokenText.h"
#include "core/VoiceLines.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

// Two labels that say what they show; the second is hidden and only said when shown.
const char* kLabels = R"({ "scene": "Labels", "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ] },
  { "name": "Canvas", "components": [ { "kind": "Canvas" }, { "kind": "MenuManager" } ], "children": [
    { "name": "Title", "rect": { "position": [0, 300], "size": [600, 100] },
      "components": [ { "kind": "Text", "text": "" }, { "kind": "SpokenText" } ] },
    { "name": "Message", "active": false, "rect": { "position": [0, 0], "size": [600, 100] },
      "components": [ { "kind": "Text", "text": "Your garden looks great!" }, { "kind": "SpokenText" } ] },
    { "name": "Hint", "rect": { "position": [0, -300], "size": [600, 100] },
      "components": [ { "kind": "Text", "text": "Rake up the leaves!" },
                      { "kind": "SpokenText", "repeatOnShow": false } ] } ] } ] })";

// Checks what the voice says for the labels of a small scene, and that the texts of the shipped
// levels are in its table. A label with SpokenText is noticed on a frame step, its exact text is
// looked up in VoiceLines, and the clip plays on the sound manager's voice source. Said() then
// picks those plays out of the engine's queue. The table tests play nothing: they load scenes or
// walk lists and ask the same table for a clip.
class Voice : public ::testing::Test {
protected:
    // A failed ASSERT here also keeps the test body from running, so the tests can use sounds and
    // table without checking them for null.
    void SetUp() override {
        // The result holds a value only on failure.
        ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
        game.AddScene("Labels", kLabels);
        game.Load("Labels");
        game.Step();
        sounds = SoundManager::Instance();
        ASSERT_NE(sounds, nullptr);
        ASSERT_NE(sounds->voice.get(), nullptr) << "the voice is a source of the sound manager";
        table = sounds->voice->GetComponent<VoiceLines>();
        ASSERT_NE(table, nullptr);
        // The "Hint" label is visible from the start, so whatever the first frame said is dropped;
        // a test's first Said() then covers that test alone.
        game.engine().TakeSoundPlays();
    }
    // The voice's plays since the last call: clip ids, and whether each was audible.
    std::vector<std::string> Said(std::vector<bool>* audible = nullptr) {
        // Takes the whole queue, so plays of other sources are discarded with it. Flags are
        // appended to audible without clearing it; start with an empty vector so that its entries
        // line up with the clips.
        std::vector<std::string> clips;
        for (const SoundPlay& p : game.engine().TakeSoundPlays())
            if (p.source == "voice") {
                clips.push_back(p.clip);
                if (audible) audible->push_back(p.audible);
            }
        return clips;
    }
    // Sets the text and runs one frame, which is when the label speaks. It does not activate the
    // label, so a hidden one needs SetActive first.
    void Show(const std::string& label, const std::string& text) {
        game.Find("Canvas/" + label)->GetComponent<Text>()->SetText(text);
        game.Step();
    }

    Harness game;
    // Both pointers lead to persistent objects, not to the "Labels" scene, so they stay usable
    // after a test loads another scene.
    SoundManager* sounds = nullptr;
    const VoiceLines* table = nullptr;
};

TEST_F(Voice, EveryLineOfTheTableHasItsClipAndIsSaidWhenALabelShowsItsText) {
    // Without a lower bound, a table that failed to fill would pass the loop below untested.
    ASSERT_GE(table->lines.size(), 30u);
    std::set<std::string> texts;
    for (const VoiceLine& line : table->lines) {
        SCOPED_TRACE(line.text);
        // insert reports false in second when the text is already in the set, which catches a
        // duplicate line.
        EXPECT_TRUE(texts.insert(line.text).second) << "each text has one line";
        ASSERT_NE(line.clip, nullptr);
        EXPECT_TRUE(std::filesystem::exists(line.clip->file));
        EXPECT_GT(line.clip->length, 0.3f) << "a clip says its words";
        EXPECT_LT(line.clip->length, 6.0f);
        Show("Title", line.text);
        EXPECT_EQ(Said(), std::vector<std::string>{line.clip->id});
        // Waits out the clip and 0.1 s more, so the next line starts on a silent voice.
        game.Seconds(line.clip->length + 0.1);
    }
}

TEST_F(Voice, LinesAreSaidByTheirOwnClips) {
    // The lookup is exact, down to capitals: "CONGRATULATIONS!" and "Congratulations!" are
    // separate lines with separate clips.
    const std::pair<const char*, const char*> cases[] = {
        {"Drag the trash into the bin!", "voice/drag-the-trash-into-the-bin"},
        {"Well done!", "voice/well-done"},
        {"Back to the map?", "voice/back-to-the-map"},
        {"Play a game to get to stop 7!", "voice/play-a-game-to-get-to-stop-7"},
        // Shown in capitals or with a slash: said from plainer words, by their own clips.
        {"GOOD JOB!", "voice/good-job"},
        {"NOW LETS GROW SOME FRUITS/VEGETABLES", "voice/now-lets-grow-some-fruits-vegetables"},
        {"CONGRATULATIONS!", "voice/congratulations-title"},
        {"Congratulations!", "voice/congratulations"},
        {"Save picture to gallery", "voice/save-picture-to-gallery"},
        {"Ring the bell for a customer!", "voice/ring-the-bell-for-a-customer"},
    };
    for (auto [text, clip] : cases) {
        SCOPED_TRACE(text);
        Show("Title", text);
        // No wait is needed between cases: each new text cuts off the line before it.
        EXPECT_EQ(Said(), std::vector<std::string>{clip});
    }
    Show("Title", "A text with no line");
    EXPECT_TRUE(Said().empty()) << "a text the table does not know stays silent";
    // Asking the sound manager directly also gives false, so a caller can tell that nothing was
    // said.
    EXPECT_FALSE(sounds->Speak("A text with no line"));
}

TEST_F(Voice, EveryInstructionOfEveryCleaningLevelHasALine) {
    const GameManager* manager = GameManager::instance.get();
    ASSERT_NE(manager, nullptr);
    // The count is fixed so that the loop cannot pass on missing levels; a new cleaning level has
    // to be counted here as well.
    ASSERT_EQ(manager->cleaningGardenLevels.size(), 4u);
    for (const CleaningGardenLevel& level : manager->cleaningGardenLevels)
        for (const std::string& instruction : *level.instructions)
            EXPECT_NE(table->ClipFor(instruction), nullptr) << "no spoken line for \"" << instruction << "\"";
}

// Every label of the shipped scenes that is said aloud has its line.
TEST_F(Voice, EverySpokenLabelOfTheShippedScenesHasALine) {
    // Each number is the least count of speaking labels expected in that scene. It keeps a scene
    // in which no such label is found from passing.
    const std::pair<const char*, int> scenes[] = {
        {"Splash", 1},           {"Home", 1},
        {"Map", 1},              {"TransitionScene", 1},
        {"CleaningGarden1", 8},  {"CleaningGarden2", 8},
        {"CleaningGarden3", 8},  {"CleaningGarden4", 8},
        {"GardeningFlowers", 8}, {"FlowerShop", 8},
        {"GardenDecoration1", 1}, {"GardenDecoration2", 1},
        {"GardenDecoration3", 1}, {"GardenDecoration4", 1},
        {"MemoryGame", 9},
    };
    for (auto [scene, atLeast] : scenes) {
        SCOPED_TRACE(scene);
        game.Load(scene);
        int spoken = 0;
        game.engine().scenes().ForEachObject([&](GameObject& o) {
            // Leaves only the lambda, so the walk goes on with the next object.
            if (!o.GetComponent<SpokenText>()) return;
            ++spoken;
            const Text* label = o.GetComponent<Text>();
            // Inside the lambda a failed ASSERT ends the visit to this one object, not the whole
            // test.
            ASSERT_NE(label, nullptr) << o.Path();
            // An empty label is a pop-up's message, filled when it is shown.
            if (!label->text.empty()) {
                EXPECT_NE(table->ClipFor(label->text), nullptr) << o.Path() << ": \"" << label->text << "\"";
            }
        });
        EXPECT_GE(spoken, atLeast) << "the titles and messages of its pop-ups are said";
    }
}

// What the levels put on their pop-ups from code, and the steps their hint
// reminders say, have their lines too.
TEST_F(Voice, EveryTextTheLevelsShowFromCodeAndEveryStepLineHasALine) {
    // These texts are set from code, where a walk over the scenes cannot find them, so a new one
    // has to be added here by hand.
    for (const char* text : {"GOOD JOB!", "NOW LETS GROW SOME FRUITS/VEGETABLES", "Save picture to gallery",
                             "CONGRATULATIONS!", "Level successfully unlocked!", "Great job!", "Well done!",
                             "Congratulations!", "Awesome!", "Hello!"})
        EXPECT_NE(table->ClipFor(text), nullptr) << "no spoken line for \"" << text << "\"";
    const std::pair<const char*, size_t> levels[] = {{"GardeningFlowers", 6}, {"FlowerShop", 7}};
    for (auto [scene, steps] : levels) {
        SCOPED_TRACE(scene);
        game.Load(scene);
        HintReminder* reminder = HintReminder::InScene();
        ASSERT_NE(reminder, nullptr) << "the level brings its hints back";
        // Fixes the number of steps, so a lost step line fails here and does not just shorten the
        // loop.
        ASSERT_EQ(reminder->stepLines.size(), steps);
        for (const std::string& line : reminder->stepLines)
            EXPECT_NE(table->ClipFor(line), nullptr) << "no spoken line for the step \"" << line << "\"";
    }
}

TEST_F(Voice, TheSoundSwitchSilencesTheVoiceWithEverySound) {
    // Muting and switching off act differently. A muted voice still plays its clip, only not
    // audibly; with soundOn at 0 no play is made at all.
    sounds->MuteAllSounds();
    EXPECT_TRUE(sounds->voice->mute);
    std::vector<bool> audible;
    Show("Title", "Well done!");
    EXPECT_EQ(Said(&audible), std::vector<std::string>{"voice/well-done"});
    EXPECT_EQ(audible, std::vector<bool>{false}) << "a muted voice plays silently, as every muted source";
    // Lifts the mute, so that the second half tests soundOn alone.
    sounds->UnmuteAllSounds();

    // soundOn is static and would outlast this test, so it is set back to 1 below.
    SoundManager::soundOn = 0;
    Show("Title", "Back to the map?");
    EXPECT_TRUE(Said().empty()) << "with sound off nothing is said";
    SoundManager::soundOn = 1;
    // Only the new text is heard: the line refused while sound was off was dropped, not kept for
    // later.
    Show("Title", "Time's up!");
    EXPECT_EQ(Said(), std::vector<std::string>{"voice/times-up"});
}

TEST_F(Voice, LinesOfOneMomentAreSaidInTurnAndALaterLineCutsIn) {
    // Both labels change before a single step, which makes them one moment: the first line plays
    // and the second waits its turn.
    game.Find("Canvas/Title")->GetComponent<Text>()->SetText("Well done!");
    game.Find("Canvas/Message")->SetActive(true);
    game.Step();
    EXPECT_EQ(Said(), std::vector<std::string>{"voice/well-done"}) << "one line at a time";
    // The waiting line starts once the first clip has run out, hence its length plus a margin of
    // 0.1 s.
    game.Seconds(table->ClipFor("Well done!")->length + 0.1);
    EXPECT_EQ(Said(), std::vector<std::string>{"voice/your-garden-looks-great"}) << "then the next";

    // The second line has only just begun, so this text arrives while the voice is busy and
    // replaces it without queueing.
    Show("Title", "Hooray for you!");
    EXPECT_EQ(Said(), std::vector<std::string>{"voice/hooray-for-you"}) << "a new moment cuts in";
    EXPECT_EQ(sounds->voice->GetClip()->id, "voice/hooray-for-you");
}

TEST_F(Voice, ALabelShownAgainIsSaidAgainUnlessItSaysOnlyNewTexts) {
    GameObject* message = game.Find("Canvas/Message");
    // This label has repeatOnShow set to false in the scene, while "Message" keeps the default.
    GameObject* hint = game.Find("Canvas/Hint");
    message->SetActive(true);
    game.Step();
    EXPECT_EQ(Said(), std::vector<std::string>{"voice/your-garden-looks-great"});
    // Lets the first line run out before the labels are hidden.
    game.Seconds(3);
    for (GameObject* o : {message, hint}) o->SetActive(false);
    // A frame passes while both are hidden, so switching them on again counts as a new showing.
    game.Step();
    for (GameObject* o : {message, hint}) o->SetActive(true);
    game.Step();
    EXPECT_EQ(Said(), std::vector<std::string>{"voice/your-garden-looks-great"})
        << "the hint label, shown again with the same text, stays quiet";
}

}  // namespace
}  // namespace garden::testing
