/*
 * Plays a level by dragging and clicking through the harness and compares scene, sounds, log and
 * animators with the level's record after each move. StartOnMapAt has to come first, then
 * ChooseStop, PlayLevel and BackToMapFromPopUp, each starting from the scene the one before left.
 * Sounds, log lines and triggers are taken, which empties them, so a check sees just what came
 * since the last take; an extra take in between would rob a later check. The public methods and
 * the two step methods use ASSERT, which leaves the current method alone, so callers have to look
 * for a fatal failure before going on.
 */
#include "GardenPlayer.h"

#include <algorithm>

#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "levels/cleaning/TrashDrag.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace garden::testing {

namespace {

// ListUpTo(3) gives "1,2,3,", with the comma after the last number as well. Zero gives an empty
// list.
std::string ListUpTo(int last) {
    std::string list;
    for (int n = 1; n <= last; ++n) list += std::to_string(n) + ",";
    return list;
}

// Ties a kind of object to the record's counter for it. Loose trash has no case of its own and
// falls to the default, so a new kind added without a case would be compared with the trash count.
int CountFor(const CleaningGardenLevel& r, TrashType kind) {
    switch (kind) {
        case TrashType::Rakeable: return r.numberOfLeaves;
        case TrashType::Broomable: return r.numberOfBroomable;
        case TrashType::Clippable: return r.numberOfBranches;
        case TrashType::Dirt: return r.numberOfStains;
        case TrashType::Foam: return r.numberOfFoams;
        case TrashType::Dustable: return r.numberOfWebs;
        default: return r.numberOfTrash;
    }
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Bad content shows at run time only as error lines (an animator missing a
// trigger, a clip track without a target): a level must write none.
void ExpectNoErrors(const std::vector<std::string>& lines, const std::string& during) {
    // Searching backwards from position 0 can match at the very start of the line alone, so a line
    // that mentions the prefix further on does not count as an error.
    for (const auto& line : lines) EXPECT_EQ(line.rfind("Error: ", 0), std::string::npos) << during << ": " << line;
}

}  // namespace

// ---------------------------------------------------------------- map and transition

void GardenPlayer::StartOnMapAt(int stop) {
    KeyValueStore& store = game_.store();
    // Stop 1 needs an untouched store. For stop 5 this writes "1,2,3,4,5," as unlocked, "1,2,3,4,"
    // as finished, 4 as the last finished and 5 as the next, even though finishing stop 4 would
    // not unlock stop 5 by itself.
    if (stop > 1) {
        store.SetString("Unlocked", ListUpTo(stop));
        store.SetString("Finished", ListUpTo(stop - 1));
        store.SetInt("LastFinished", stop - 1);
        store.SetInt("Next", stop);
        store.SetString("CGTut", "true");
        store.Save();
    }
    ASSERT_FALSE(CreatePersistentObjects(game_.engine()).has_value());
    game_.Load("Map");
    game_.Step();
}

void GardenPlayer::ChooseStop(int stop, const std::string& scene) {
    // The map is taller than the screen: the finger scrolls it until the stop
    // sits clear of the top bar.
    for (int tries = 0; tries < 8; ++tries) {
        auto centre = game_.driver().CenterOf(StopPath(stop));
        ASSERT_TRUE(centre.has_value()) << "no stop " << stop << " on the map";
        // The y values grow downward, so below 400 the stop is too near the top and above 1500 too
        // near the bottom. If eight drags do not bring it into this band, the click still follows
        // and the scene check after it fails.
        if (centre->y >= 400 && centre->y <= 1500) break;
        // A stop too high up is pulled down: dy is 600 and the finger goes from y 660 to 1260. One
        // too low reverses this, from 1260 to 660. Both strokes are centred on y 960.
        const float dy = centre->y < 400 ? 600.0f : -600.0f;
        game_.Drag(Vec2{100, 960 - dy / 2}, Vec2{100, 960 + dy / 2}, 10);
    }
    // Drops what the scrolling produced, so the click sound and the single run of the level loader
    // counted further down belong to this choice.
    game_.TakeSounds();
    game_.TakeLog();
    game_.Click(StopPath(stop));
    EXPECT_TRUE(Contains(game_.TakeSounds(), "buttonClick"));
    ASSERT_EQ(game_.SceneName(), "TransitionScene") << "stop " << stop << " is unlocked";
    game_.Seconds(0.5);
    ASSERT_EQ(game_.SceneName(), scene);
    game_.Step();
    const auto log = game_.TakeLog();
    EXPECT_EQ(Count(log, "Handler OnSceneLoaded (ucitava nivo)"), 1);
    ExpectNoErrors(log, "loading " + scene);
}

void GardenPlayer::BackToMapFromPopUp() {
    GameObject* popUp = game_.Find(kLevelComplete);
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(popUp->activeSelf()) << "the level-complete pop-up opens at the end";
    game_.Seconds(0.5);  // lets it grow to full size before the finger finds its button
    game_.Click(kLevelComplete + "/AnimationHolder/Body/ButtonMap");
    EXPECT_EQ(game_.SceneName(), "TransitionScene");
    game_.Seconds(0.5);
    ASSERT_EQ(game_.SceneName(), "Map");
    game_.Step();
}

// ---------------------------------------------------------------- the level

void GardenPlayer::PlayLevel(int level) {
    steps.clear();
    const CleaningGardenLevel& record = Record(level);
    // Entry 0 is the text for the trash and entries 1 to 6 belong to the six tools, so fewer than
    // seven would put the duster's index past the end.
    ASSERT_GE(record.instructions->size(), 7u) << "level " << level << " has an instruction for every step";
    game_.TakeSounds();
    // Called for its side effect: it empties the sparkles' trigger list, so that DropAllTrash
    // finds its own burst and nothing older.
    Triggers("Sparkles");
    EXPECT_EQ(HintText(), (*record.instructions)[0]);
    EXPECT_EQ(ToolOnScreen(), "") << "the tools wait until the trash is gone";

    DropAllTrash(level);
    for (const ToolStep& step : kToolSteps) {
        // Stops after the first step that broke off. Otherwise each later tool would fail as well
        // and bury the real cause.
        if (::testing::Test::HasFatalFailure()) return;
        CleanWith(step, level);
    }
    EXPECT_EQ(ToolOnScreen(), "");
    // The index runs past the duster's entry at the end: the cloud keeps the last text it had.
    const size_t last = std::min<size_t>(record.instructions->size() - 1, 7);
    // A list of seven texts gives min(6, 7) = 6, the duster's own entry; a list of eight or more
    // would give entry 7.
    EXPECT_EQ(HintText(), (*record.instructions)[last]);
}

void GardenPlayer::DropAllTrash(int level) {
    const CleaningGardenLevel& record = Record(level);
    const std::vector<GameObject*> pieces = TrashPieces();
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(int(pieces.size()), record.numberOfTrash) << "level " << level << ": pieces of trash in the scene";
    GameObject* shownInBin = Body("Bin")->child(0);
    if (onStepShown) onStepShown("trash");
    StepRecord done{"trash", {}, {}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        GameObject* piece = pieces[i];
        const std::string path = kCleaningBody + "TrashHolder/" + piece->name();
        // Runs before each drag. A tool showing here means that the trash counter reached zero
        // while pieces were still on the ground.
        ASSERT_EQ(ToolOnScreen(), "") << "level " << level << ": a tool came out with " << path << " still lying there";
        game_.Drag(path, kCleaningBody + "Bin", 12);
        const auto sounds = game_.TakeSounds();
        ExpectNoErrors(game_.TakeLog(), path);
        EXPECT_FALSE(piece->activeSelf()) << path << " went into the bin";
        EXPECT_EQ(Count(sounds, "trashDropSound"), 1) << path;
        EXPECT_EQ(Triggers("Bin"), std::vector<std::string>{"trashDrop"}) << path;
        EXPECT_EQ(shownInBin->GetComponent<Image>()->sprite, piece->GetComponent<Image>()->sprite)
            << "the bin shows the piece just dropped in";
        // The burst sound marks the end of the step: with four pieces the counts must be 0, 0, 0,
        // 1.
        const bool last = i + 1 == pieces.size();
        EXPECT_EQ(Count(sounds, "particle"), last ? 1 : 0) << path;
        Append(done.sounds, sounds);
    }
    // Read once, after the last piece. A burst that came too early would appear as a second entry
    // and fail the comparison.
    done.sparkles = Triggers("Sparkles");
    EXPECT_EQ(done.sparkles, std::vector<std::string>{"Sparkle"}) << "level " << level << ": the trash is done";
    EXPECT_EQ(AnimatorAt("Sparkles")->currentStateName(), "Sparkle") << "the sparkles burst as the last piece drops";
    steps.push_back(std::move(done));
}

void GardenPlayer::CleanWith(const ToolStep& step, int level) {
    const CleaningGardenLevel& record = Record(level);
    const std::vector<GameObject*> objects = Cleanables(step.cleans);
    const std::string where = "level " + std::to_string(level) + ", " + step.tool;
    const int actionsPerObject = step.cleans == TrashType::Clippable ? 3 : 1;  // a bush takes three snips
    // Two bushes need a counter of 6, because each snip counts and not each bush. A counter too
    // low would end the step early; one too high would leave the level unable to go on.
    EXPECT_EQ(CountFor(record, step.cleans), actionsPerObject * int(objects.size()))
        << where << ": the record counts every action the scene needs";
    if (objects.empty()) {
        EXPECT_NE(ToolOnScreen(), step.tool) << where << ": a tool with nothing to clean is skipped";
        return;
    }
    ASSERT_EQ(ToolOnScreen(), step.tool) << where;
    EXPECT_EQ(HintText(), (*record.instructions)[size_t(step.instruction)]) << where;
    // Foam starts hidden, so for the Sponge this holds just because the CleaningLiquid step ran
    // before it and brought the foam out.
    for (GameObject* o : objects) EXPECT_TRUE(o->activeSelf()) << where << ": " << o->name() << " waits to be cleaned";

    if (onStepShown) onStepShown(step.tool);
    const std::string toolPath = kCleaningBody + "Tools/" + step.tool;
    StepRecord done{step.tool, {}, {}};
    for (GameObject* o : objects) {
        const std::string path = kCleaningBody + "Removable/" + o->name();
        Animator* branch = step.cleans == TrashType::Clippable ? o->GetComponent<Animator>() : nullptr;
        // Each pass is one drag of the tool, and the object leaves the loop by going inactive: a
        // bush after three passes. The limit of six keeps an object that never gets clean from
        // hanging the test; the check after the loop then reports it.
        for (int pass = 0; o->activeSelf() && pass < 6; ++pass) {
            ASSERT_EQ(ToolOnScreen(), step.tool) << where << ": the step ended with " << path << " still dirty";
            game_.Drag(toolPath, path, 12);
            if (step.cleans == TrashType::Clippable) game_.Seconds(0.6);  // the clippers rest between snips
            if (step.cleans == TrashType::Dirt) game_.Seconds(1.1);       // the spray soaks in
            const auto sounds = game_.TakeSounds();
            ExpectNoErrors(game_.TakeLog(), path);
            // Tests the first character, so the Duster's "" means that no sound is demanded.
            if (*step.sound) {
                EXPECT_TRUE(Contains(sounds, step.sound)) << path << ", pass " << pass + 1;
            }
            if (branch) {
                EXPECT_EQ(branch->TakeFiredTriggers(), std::vector<std::string>{"clipped" + std::to_string(level)})
                    << path << ", pass " << pass + 1;
            }
            // The win puts the hint away: nothing of the level shows behind its pop-up.
            const bool won = game_.Find(kLevelComplete)->activeSelf();
            // Two booleans that must differ: either the cloud is visible or the level is won,
            // never both and never neither.
            EXPECT_NE(Body("HintCloud")->activeSelf(), won) << "the hint cloud is back after the drag, until the win";
            Append(done.sounds, sounds);
        }
        EXPECT_FALSE(o->activeSelf()) << path << " is clean after enough passes";
        if (GameObject* highlight = o->parent()->FindChild(o->name() + "HighLight")) {
            EXPECT_FALSE(highlight->activeSelf()) << path;
        }
    }
    EXPECT_NE(ToolOnScreen(), step.tool) << where << ": the step ends with its last object";
    const bool last = step.cleans == TrashType::Dustable;
    done.sparkles = Triggers("Sparkles");
    const std::vector<std::string> sparkles =
        last ? std::vector<std::string>{"SparkleLevelComplete", "Sparkle"} : std::vector<std::string>{"Sparkle"};
    // The order counts: on the last step the big burst is fired before the plain one, and the
    // animator must still end up in the big one.
    EXPECT_EQ(done.sparkles, sparkles) << where;
    if (last) {
        EXPECT_EQ(AnimatorAt("Sparkles")->currentStateName(), "SparkleLevelComplete") << "the big burst wins";
    }
    // The last step makes the sound twice, once for the finished step and once for the win.
    EXPECT_EQ(Count(done.sounds, "particle"), last ? 2 : 1) << where;
    steps.push_back(std::move(done));
}

// ---------------------------------------------------------------- what the scene shows

GameObject* GardenPlayer::Body(const std::string& rest) {
    GameObject* o = game_.Find(kCleaningBody + rest);
    EXPECT_NE(o, nullptr) << "no " << kCleaningBody << rest;
    return o;
}

// Hidden pieces are included, so the result keeps its size and order while the trash disappears. A
// child of another kind fails the test but stays in the list.
std::vector<GameObject*> GardenPlayer::TrashPieces() {
    std::vector<GameObject*> pieces;
    GameObject* holder = Body("TrashHolder");
    if (!holder) return pieces;
    for (size_t i = 0; i < holder->childCount(); ++i) {
        GameObject* c = holder->child(i);
        auto* trash = c->GetComponent<TrashDrag>();
        EXPECT_TRUE(trash && trash->trashType == TrashType::DraggableTrash) << c->name() << " is loose trash";
        pieces.push_back(c);
    }
    return pieces;
}

std::vector<GameObject*> GardenPlayer::Cleanables(TrashType kind) {
    std::vector<GameObject*> found;
    GameObject* container = Body("Removable");
    if (!container) return found;
    for (size_t i = 0; i < container->childCount(); ++i) {
        GameObject* c = container->child(i);
        if (auto* trash = c->GetComponent<TrashDrag>(); trash && trash->trashType == kind) found.push_back(c);
    }
    return found;
}

std::string GardenPlayer::ToolOnScreen() {
    std::string shown;
    GameObject* tools = Body("Tools");
    if (!tools) return shown;
    for (size_t i = 0; i < tools->childCount(); ++i) {
        GameObject* t = tools->child(i);
        if (!t->activeSelf()) continue;
        EXPECT_EQ(shown, "") << "two tools on screen: " << shown << " and " << t->name();
        shown = t->name();
    }
    return shown;
}

std::string GardenPlayer::HintText() {
    GameObject* label = Body("HintCloud/Text");
    return label ? label->GetComponent<Text>()->text : std::string();
}

Animator* GardenPlayer::AnimatorAt(const std::string& bodyPath) {
    GameObject* o = Body(bodyPath);
    Animator* a = o ? o->GetComponent<Animator>() : nullptr;
    EXPECT_NE(a, nullptr) << bodyPath << " has an animator";
    return a;
}

std::vector<std::string> GardenPlayer::Triggers(const std::string& bodyPath) {
    Animator* a = AnimatorAt(bodyPath);
    return a ? a->TakeFiredTriggers() : std::vector<std::string>{};
}

// Levels count from 1 and the records from 0. The first check gives a readable failure; at() then
// throws for a number out of range, so no reference to a missing record gets out.
const CleaningGardenLevel& GardenPlayer::Record(int level) {
    const auto& records = GameManager::instance->cleaningGardenLevels;
    EXPECT_GE(records.size(), size_t(level));
    return records.at(size_t(level - 1));
}

}  // namespace garden::testing
