/*
 * Builds a small game for cleaning-level tests out of JSON text and plays it with a simulated
 * finger. The helpers at the top write scene fragments, which are joined into a boot scene holding
 * the level records and into one level scene used for each record. The constructor registers the
 * sound, the sprites and these scenes; PlayLevel then loads the boot scene before it starts a
 * level. After that, tests look objects up by their path below kBody, drag between points, and
 * read the animator triggers that fired. Press, MoveTo and Release share finger_, the last pointer
 * position, so they have to be called in that order.
 */
#include "CleaningFixture.h"

#include <sstream>

#include "GameScenes.h"
#include "core/GameManager.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"

namespace garden::testing {

namespace {

// A cleanable object and its highlight twin, both in the container.
std::string Cleanable(const std::string& name, const std::string& kind, Vec2 at, bool shown = true,
                      const std::string& extra = "") {
    // `extra` is pasted straight after the last component, so when it is not empty it has to begin
    // with a comma and hold whole component objects.
    std::string o = "{\"name\": " + Quoted(name) + ", " + (shown ? "" : "\"active\": false, ") + Rect(at, {100, 100}) +
                    R"(, "components": [{"kind": "Image", "color": [0.4, 0.3, 0.2, 1]}, {"kind": "TrashDrag", "trashType": )" +
                    Quoted(kind) + R"(}, {"kind": "TrashCleaning"})" + extra + "]},\n";
    // The twin's name must stay the object's name plus "HighLight", as in "Leaf1HighLight". It
    // starts inactive, is 110 wide against the object's 100, and is no raycast target, so it does
    // not take the pointer from the object.
    o += "{\"name\": " + Quoted(name + "HighLight") + R"(, "active": false, )" + Rect(at, {110, 110}) +
         R"(, "components": [{"kind": "Image", "color": [1, 1, 0, 1], "raycastTarget": false}]})";
    return o;
}

// The name doubles as the toolType, so renaming a tool also changes the type it reports. The tools
// share one place and one controller, and start inactive.
std::string Tool(const std::string& name) {
    return "{\"name\": " + Quoted(name) + R"(, "active": false, )" + Rect({-400, -800}, {120, 240}) +
           R"(, "components": [{"kind": "Image"}, {"kind": "Animator", "controller": "Tool"}, {"kind": "ToolDrag", "toolType": )" +
           Quoted(name) + "}]}";
}

// Unlike a Cleanable, a piece has no TrashCleaning component and no highlight twin. Its picture
// has to be one of the sprite ids the constructor registers.
std::string Piece(const std::string& name, Vec2 at, const std::string& picture) {
    return "{\"name\": " + Quoted(name) + ", " + Rect(at, {100, 100}) + R"(, "components": [{"kind": "Image", "sprite": )" +
           Quoted(picture) + R"(}, {"kind": "TrashDrag", "trashType": "DraggableTrash"}]})";
}

// Turns one record into the JSON object that Boot puts in the manager's level list; the keys have
// to match the field names read from the scene.
std::string Record(const CleaningRecord& r) {
    std::ostringstream s;
    s << "{\"numberOfTrash\": " << r.trash << ", \"numberOfLeaves\": " << r.leaves
      << ", \"numberOfBranches\": " << r.branches << ", \"numberOfWebs\": " << r.webs
      << ", \"numberOfStains\": " << r.stains << ", \"numberOfFoams\": " << r.foams
      << ", \"numberOfBroomable\": " << r.broomable << ", \"instructions\": [";
    for (size_t i = 0; i < r.instructions.size(); ++i) s << (i ? ", " : "") << Quoted(r.instructions[i]);
    s << "]}";
    return s.str();
}

// Joins the records in order, so records[0] describes level 1. The listed sounds share the id
// "sfx/cleaning", which must equal the id of the clip added in the constructor.
std::string Boot(const std::vector<CleaningRecord>& records) {
    std::string levels;
    for (size_t i = 0; i < records.size(); ++i) levels += (i ? ", " : "") + Record(records[i]);
    return BootScene({.managerFields = "\"cleaningGardenLevels\": [" + levels + "]",
                      .sounds = SoundSources({"trashDropSound", "raking", "brooming", "clipping", "spraying", "wiping",
                                              "particle"},
                                             "sfx/cleaning")});
}

// The scene has a fixed content: 2 trash pieces, 1 leaf, 1 broomable, 2 branches, 2 stains, 2
// foams and 1 web. A record meant to match it needs these counts, since nothing here adapts the
// scene to the record.
std::string LevelScene(bool handHidden) {
    // Each foam lies exactly on its stain and starts inactive: Foam1 and Stain1 are both at (-300,
    // -300). Move them together.
    std::string removable = Cleanable("Leaf1", "Rakeable", {-300, 0}) + ",\n" +
                            Cleanable("Broomable1", "Broomable", {-100, 0}) + ",\n" +
                            Cleanable("Branch1", "Clippable", {100, 0}, true, R"(, {"kind": "Animator", "controller": "Branch"})") + ",\n" +
                            Cleanable("Branch2", "Clippable", {300, 0}, true, R"(, {"kind": "Animator", "controller": "Branch"})") + ",\n" +
                            Cleanable("Stain1", "Dirt", {-300, -300}) + ",\n" +
                            Cleanable("Foam1", "Foam", {-300, -300}, false) + ",\n" +
                            Cleanable("Stain2", "Dirt", {-100, -300}) + ",\n" +
                            Cleanable("Foam2", "Foam", {-100, -300}, false) + ",\n" +
                            Cleanable("Web1", "Dustable", {300, -300});
    std::string tools;
    for (const char* t : {"Rake", "Broom", "Clippers", "CleaningLiquid", "Sponge", "Duster"})
        tools += std::string(tools.empty() ? "" : ",\n") + Tool(t);
    // Object names here form the paths that tests pass to Body, and the triggers t0 to t7 appear
    // both in the tutorial's list and in the Hand controller, so change both sides together.
    return std::string(R"({"objects": [
      {"name": "Canvas", )") + kFullRect + R"(, "components": [{"kind": "Canvas"}], "children": [
        {"name": "CleaningGardenView", )" + kFullRect + R"(, "children": [
          {"name": "AnimationHolder", )" + kFullRect + R"(, "children": [
            {"name": "Body", )" + kFullRect + R"(, "children": [
              {"name": "TrashHolder", )" + kFullRect + R"(, "children": [)" +
           Piece("Trash1", {-300, 400}, "trash/bottle") + ", " + Piece("Trash2", {-100, 400}, "trash/can") + R"(]},
              {"name": "Removable", "tag": "Removable", )" + kFullRect + R"(, "children": [)" + removable + R"(]},
              {"name": "Bin", )" + Rect({350, -650}, {200, 200}) + R"(, "components": [{"kind": "Image"}, {"kind": "Animator", "controller": "Bin"}, {"kind": "TrashBinDrop"}],
               "children": [{"name": "Shown", )" + Rect({0, 0}, {100, 100}) + R"(, "components": [{"kind": "Image", "raycastTarget": false}]}]},
              {"name": "Tools", "tag": "Tools", )" + kFullRect + R"(, "children": [)" + tools + R"(]},
              {"name": "HintCloud", )" + Rect({0, 600}, {400, 150}) + R"(, "children": [
                {"name": "Text", )" + Rect({0, 0}, {380, 130}) + R"(, "components": [{"kind": "Text", "text": "start", "raycastTarget": false}]}]},
              {"name": "Tutorial", )" + (handHidden ? R"("active": false, )" : "") + Rect({0, -500}, {80, 80}) + R"(, "components": [{"kind": "Animator", "controller": "Hand"},
                {"kind": "TutorialScript", "animationTriggersCleaningGarden": ["t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"]}]},
              {"name": "Sparkles", )" + Rect({0, 0}, {10, 10}) + R"(, "components": [{"kind": "Animator", "controller": "Sparkles"}]}
            ]}]}]},
        {"name": "DragLimit", )" + Rect({0, 800}, {10, 10}) + R"(}
      ]}],
    "controllers": {
      "Hand": {"parameters": {"t0": "trigger", "t1": "trigger", "t2": "trigger", "t3": "trigger", "t4": "trigger",
                              "t5": "trigger", "t6": "trigger", "t7": "trigger", "none": "trigger"},
               "states": {"Idle": {}}},
      "Sparkles": {"parameters": {"Sparkle": "trigger", "SparkleLevelComplete": "trigger"}, "states": {"Idle": {}}},
      "Tool": {"parameters": {"rake": "trigger", "broom": "trigger", "spray": "trigger", "wipe": "trigger",
                              "clip": "trigger", "dust": "trigger"}, "states": {"Idle": {}}},
      "Bin": {"parameters": {"trashDrop": "trigger"}, "states": {"Idle": {}}},
      "Branch": {"parameters": {"clipped1": "trigger", "clipped2": "trigger"}, "default": "New State",
                 "states": {"New State": {}, "Clipped": {}},
                 "transitions": [{"from": "New State", "to": "Clipped", "when": {"clipped1": true}},
                                 {"from": "New State", "to": "Clipped", "when": {"clipped2": true}}]}
    }})";
}

}  // namespace

CleaningGame::CleaningGame(std::vector<CleaningRecord> records, bool handHidden) {
    Assets& assets = game_.engine().assets();
    assets.AddClip(AudioClip{.id = "sfx/cleaning", .file = {}, .length = 0.2f});
    assets.AddSprite(Sprite{.id = "trash/bottle"});
    assets.AddSprite(Sprite{.id = "trash/can"});
    game_.AddScene("Boot", Boot(records));
    // Scene numbers start at 1: three records give CleaningGarden1 to CleaningGarden3, all with
    // the same content.
    for (int level = 1; level <= int(records.size()); ++level) game_.AddScene("CleaningGarden" + std::to_string(level), LevelScene(handHidden));
}

// Dereferences the instance unchecked, so a game manager must exist first; call PlayLevel before
// this.
GameManager& CleaningGame::manager() { return *GameManager::instance; }

// `level` runs from 1 to the number of records, as only those scenes are registered.
void CleaningGame::PlayLevel(int level) {
    game_.Load("Boot");
    game_.Step();  // the sound manager's first frame makes it persistent
    StartLevel(game_, LevelType::CleaningGarden, level);
}

GameObject* CleaningGame::Body(const std::string& bodyPath) { return game_.Find(kBody + bodyPath); }

Animator* CleaningGame::AnimatorAt(const std::string& bodyPath) {
    GameObject* o = Body(bodyPath);
    return o ? o->GetComponent<Animator>() : nullptr;
}

Vec2 CleaningGame::At(const std::string& bodyPath) {
    auto c = game_.driver().CenterOf(kBody + bodyPath);
    // A failed expectation does not stop the test: the caller goes on with a default Vec2, so
    // later failures may stem from this one.
    EXPECT_TRUE(c.has_value()) << bodyPath << " is not drawn";
    return c.value_or(Vec2{});
}

void CleaningGame::Press(Vec2 from) {
    Driver& d = game_.driver();
    d.PointerDown(from);
    game_.Step();
    finger_ = from;
}

// Moves in equal parts with one frame for each, so the game sees a drag and not a jump: from x = 0
// to x = 100 in 4 steps sends 25, 50, 75 and 100. With 0 steps no move is sent, yet finger_ still
// becomes `to`.
void CleaningGame::MoveTo(Vec2 to, int steps) {
    Driver& d = game_.driver();
    const Vec2 from = finger_;
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        d.PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        game_.Step();
    }
    finger_ = to;
}

void CleaningGame::Release() {
    game_.driver().PointerUp(finger_);
    game_.Step();
}

// Three points with 5 steps per leg take 12 frames: one for the press, ten for the moves, one for
// the release. A single point is a tap in place.
void CleaningGame::DragAlong(const std::vector<Vec2>& points, int stepsPerLeg) {
    if (points.empty()) return;
    Press(points.front());
    for (size_t i = 1; i < points.size(); ++i) MoveTo(points[i], stepsPerLeg);
    Release();
}

// Drops the log, sounds and fired triggers gathered so far, so that what a test takes next comes
// from its own actions and not from the level's start.
void CleaningGame::Forget() {
    game_.TakeLog();
    game_.TakeSounds();
    game_.engine().scenes().ForEachObject([](GameObject& o) {
        if (auto* a = o.GetComponent<Animator>()) a->TakeFiredTriggers();
    });
}

std::vector<std::string> CleaningGame::TakeTriggers(const std::string& bodyPath) {
    Animator* a = AnimatorAt(bodyPath);
    EXPECT_NE(a, nullptr) << bodyPath << " has no animator";
    // The expectation above only records the failure, so a missing animator still has to be
    // handled here; it yields an empty list.
    return a ? a->TakeFiredTriggers() : std::vector<std::string>{};
}

}  // namespace garden::testing
