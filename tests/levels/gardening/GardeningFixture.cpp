/*
 * Writes a boot scene and a level scene as JSON text from a GardeningSetup, then plays them with
 * drags and clicks and reads the outcome back from objects found by path. The constructor only
 * registers assets and scenes; PlayLevel has to run before the helpers that look up lots, tools or
 * pictures. Use is the base of the tool helpers: UseAndWait adds the working time, Tend chooses
 * the tool from the hint, and GrowAndReap chains them for a whole plant. Object names in the scene
 * text and the path helpers in the header have to change together.
 */
#include "GardeningFixture.h"

#include "GameScenes.h"
#include "core/GameManager.h"
#include "levels/gardening/ChangeLotImage.h"
#include "levels/gardening/LotDrop.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace garden::testing {

namespace {

// The records are already JSON objects and are pasted in unquoted, so a malformed record spoils
// the whole scene text. Times of {60, 60} become "60, 60".
std::string Boot(const GardeningSetup& setup) {
    std::string levels, times;
    for (size_t i = 0; i < setup.records.size(); ++i) levels += (i ? ", " : "") + setup.records[i];
    for (size_t i = 0; i < setup.times.size(); ++i) times += (i ? ", " : "") + std::to_string(setup.times[i]);
    return BootScene({.managerFields = "\"gardeningFlowersLevels\": [" + levels + "], \"gardeningFlowersTimes\": [" + times + "]",
                      .sounds = SoundSources({"shoveling", "raking", "watering", "fertilizing", "reaping", "buttonClick", "popUp"},
                                             "sfx/garden")});
}

// The lot and its Plant and HintLower children start inactive, so a test that sees them shown
// knows the level code turned them on. With `animation` false the Animation child is left out
// altogether, which gives a lot without an Animator to trigger.
std::string LotObject(int n, int x, bool animation) {
    return "{\"name\": " + Quoted("Lot" + std::to_string(n)) + ", \"active\": false, " + Rect(x, 0, 200, 200) +
           R"(, "components": [{"kind": "Image", "sprite": "lot/0"},
              {"kind": "ChangeLotImage", "lotImages": ["lot/0", "lot/1", "lot/2"],
               "plantGrowthImagesFlowers": ["grow/f1", "grow/f2"], "plantGrowthImagesVegetables": ["grow/v1"],
               "waterFertilizer": ["hint/water", "hint/fertilizer"], "showelRake": ["hint/shovel", "hint/rake", "hint/seed"]},
              {"kind": "LotDrop"}],
            "children": [
              {"name": "Plant", "active": false, )" + Rect(0, 40, 120, 120) + R"(, "components": [{"kind": "Image", "raycastTarget": false}]},
              {"name": "HintUpper", )" + Rect(-60, 60, 60, 60) + R"(, "components": [{"kind": "Image", "color": [0.2, 0.4, 0.6, 1], "raycastTarget": false}]},
              {"name": "HintLower", "active": false, )" + Rect(60, 60, 60, 60) + R"(, "components": [{"kind": "Image", "color": [0.6, 0.4, 0.2, 1], "raycastTarget": false}]})" +
           (animation ? std::string(R"(,
              {"name": "Animation", )") + Rect(0, 0, 100, 100) + R"(, "components": [{"kind": "Image", "raycastTarget": false}, {"kind": "Animator", "controller": "LotTool"}]})"
                      : std::string()) +
           "]}";
}

// The name serves as both object name and toolType, so it has to be spelled as the tool type is,
// "Showel" included.
std::string ShelfTool(const std::string& name, int x) {
    return "{\"name\": " + Quoted(name) + ", " + Rect(x, -700, 120, 120) + R"(, "components": [{"kind": "Image"}, {"kind": "ToolDrag", "toolType": )" +
           Quoted(name) + "}]}";
}

// Each packet has the tool type Seeds, so its Seed component and picture tell it from the others,
// not its type. With `grows` false the GrownPlantSprite field is omitted rather than left empty.
// The picture sits on a child that fills the packet, while the drag and seed components sit on the
// parent.
std::string Packet(const std::string& name, int x, const std::string& sort, bool grows) {
    return "{\"name\": " + Quoted(name) + ", " + Rect(x, 0, 120, 150) + R"(, "components": [{"kind": "ToolDrag", "toolType": "Seeds"}, {"kind": "Seed")" +
           (grows ? ", \"GrownPlantSprite\": " + Quoted("plant/" + sort) : std::string()) + R"(}],
             "children": [{"name": "Packet", )" + kFullRect + R"(, "components": [{"kind": "Image", "sprite": )" + Quoted("pkt/" + sort) + "}]}]}";
}

std::string LevelScene(const GardeningSetup& setup) {
    std::string slots;
    // Slots are 150 units apart starting at -150, so the default three stand at -150, 0 and 150.
    // They start inactive, and Board() skips any that stay so.
    for (int i = 0; i < setup.boardSlots; ++i)
        slots += std::string(i ? ", " : "") + "{\"name\": " + Quoted("Slot" + std::to_string(i + 1)) + ", \"active\": false, " +
                 Rect(-150 + 150 * i, 0, 140, 200) + R"(, "children": [
                   {"name": "Picture", )" + Rect(0, 30, 100, 100) + R"(, "components": [{"kind": "Image", "raycastTarget": false}]},
                   {"name": "Count", )" + Rect(0, -60, 100, 50) + R"(, "components": [{"kind": "Text", "text": "", "raycastTarget": false}]}]})";
    // The nesting down to Body has to match kBody, and the customer's inner AnimationHolder has to
    // match kCustomer, or the lookups by path find nothing.
    return std::string(R"({"objects": [
      {"name": "Canvas", )") + kFullRect + R"(, "components": [{"kind": "Canvas"}, {"kind": "MenuManager"}, {"kind": "TimerScript"}], "children": [
        {"name": "GardeningFlowers", )" + kFullRect + R"(, "children": [
          {"name": "AnimationHolder", )" + kFullRect + R"(, "children": [
            {"name": "Body", )" + kFullRect + R"(, "children": [
              {"name": "CharacterHolder", )" + Rect(-300, 600, 200, 300) + R"(, "children": [
                {"name": "AnimationHolder", )" + kFullRect + R"(, "components": [{"kind": "Animator", "controller": "Customer"}]}]},
              {"name": "Goal", "tag": "GardeningGoal", )" + Rect(200, 600, 500, 250) + R"(, "children": [)" + slots + R"(]},
              {"name": "Lots", )" + kFullRect + R"(, "children": [)" + LotObject(1, -300, setup.lotAnimations) + ", " +
           LotObject(2, 0, setup.lotAnimations) + ", " + LotObject(3, 300, setup.lotAnimations) + R"(]},
              {"name": "Tools", "tag": "Tools", )" + kFullRect + R"(, "children": [)" + ShelfTool("Showel", -450) + ", " +
           ShelfTool("Rake", -300) + ", " + ShelfTool("Water", -150) + ", " + ShelfTool("Fertilizer", 0) + ", " +
           ShelfTool("ReapingHook", 150) + R"(,
                {"name": "SeedButton", )" + Rect(400, -700, 120, 120) + R"(, "components": [{"kind": "Image"}, {"kind": "Animator", "controller": "Button"}, {"kind": "SeedButtonToggle"}]},
                {"name": "SeedsFlowers", "active": false, )" + Rect(0, -450, 800, 180) + R"(, "children": [)" +
           Packet("Rose", -200, "rose", setup.roseGrowsUp) + ", " + Packet("Lily", 200, "lily", true) + R"(]},
                {"name": "SeedsVegetables", "active": false, )" + Rect(0, -450, 800, 180) + R"(, "children": [)" +
           Packet("Carrot", -200, "carrot", true) + ", " + Packet("Bean", 200, "bean", true) + R"(]}]},
              {"name": "Tutorial", )" + Rect(0, -300, 80, 80) + R"(, "components": [{"kind": "Animator", "controller": "Hand"},
                {"kind": "TutorialScript", "animationTriggersGardeningFlowers": ["shovel"]}]}
            ]}]}]},
        {"name": "Timer", "tag": "Timer", )" + Rect(0, 850, 300, 100) + R"(, "children": [
          {"name": "Text", )" + Rect(0, 0, 300, 100) + R"(, "components": [{"kind": "Text", "text": "", "raycastTarget": false}]}]},
        {"include": "pieces/cleaning/ButtonRestart.json"},
        {"name": "DragLimit", )" + Rect(0, 800, 10, 10) + R"(},
        {"name": "PopUps", )" + kFullRect + R"(, "children": [
          {"include": "pieces/PopUps/PopUpLevelCompleteGardenDecoration.json", "active": false},
          {"include": "pieces/gardening/PopUpTimeUp.json", "active": false},
          {"include": "pieces/gardening/PopUpMessage.json", "active": false}]}
      ]}],
    "controllers": {
      "Hand": {"parameters": {"shovel": "trigger", "seed": "trigger", "reap": "trigger", "none": "trigger"}, "states": {"Idle": {}}},
      "Button": {"parameters": {"Pressed": "trigger"}, "states": {"Idle": {}}},
      "LotTool": {"parameters": {"shovel": "trigger", "rake": "trigger", "water": "trigger", "fertilize": "trigger",
                                 "seed": "trigger", "reap": "trigger"}, "states": {"Idle": {}}},
      "Customer": {"parameters": {"Basket": "trigger"}, "default": "Idle",
                   "states": {"Idle": {}, "CharacterHappyDeparting": {}, "CharacterMadDeparting": {}}}
    }})";
}

}  // namespace

// The setup is turned into scene text here, so changing a GardeningSetup afterwards has no effect
// on this game.
GardeningGame::GardeningGame(GardeningSetup setup) {
    Assets& assets = game_.engine().assets();
    // The seven sound sources share this one clip; tests tell them apart by sound name, such as
    // "shoveling".
    assets.AddClip(AudioClip{.id = "sfx/garden", .file = {}, .length = 0.2f});
    // These are the picture ids used by the scene text above and by the default records; a new id
    // in either belongs here too.
    for (const char* id : {"lot/0", "lot/1", "lot/2", "grow/f1", "grow/f2", "grow/v1", "hint/water", "hint/fertilizer",
                           "hint/shovel", "hint/rake", "hint/seed", "pkt/rose", "pkt/lily", "pkt/carrot", "pkt/bean",
                           "plant/rose", "plant/lily", "plant/carrot", "plant/bean"})
        assets.AddSprite(Sprite{.id = id});
    game_.AddScene("Boot", Boot(setup));
    game_.AddScene("GardeningFlowers", LevelScene(setup));
}

// Dereferences the instance unchecked, so call it only once PlayLevel has loaded the boot scene.
GameManager& GardeningGame::manager() { return *GameManager::instance; }

void GardeningGame::PlayLevel(int level, int mapStop) {
    game_.Load("Boot");
    game_.Step();  // the sound manager's first frame makes it persistent
    // Zero stands for the shipped stop, so it cannot be passed as a stop of its own.
    const int stop = mapStop ? mapStop : ShippedStop(LevelType::GardeningFlowers, level);
    StartLevel(game_, LevelChoice{LevelType::GardeningFlowers, level, stop});
}

// This and the next two accessors dereference the lookup without a check: the lot has to be 1 to
// 3, and AnimatorAt needs a path that holds an Animator.
ChangeLotImage& GardeningGame::LotState(int n) { return *game_.Get<ChangeLotImage>(Lot(n)); }
LotDrop& GardeningGame::LotDropOf(int n) { return *game_.Get<LotDrop>(Lot(n)); }
Animator& GardeningGame::AnimatorAt(const std::string& path) { return *game_.Get<Animator>(path); }

// Returns right after the release, while an accepted tool is still at work and the lot is busy.
void GardeningGame::Use(const std::string& tool, int n) { game_.Drag(Tool(tool), Lot(n)); }

void GardeningGame::UseAndWait(const std::string& tool, int n) {
    Use(tool, n);
    // The extra 0.05 s carries the clock past the end of the one-second job, so the lot has
    // already changed when this returns.
    game_.Seconds(1.05);
}

// The choice between water and fertiliser is drawn at random, so the tool is read from the hint
// instead of being fixed in the test.
void GardeningGame::Tend(int n) {
    const std::string hint = PictureOf(Lot(n) + "/HintLower");
    // A failed ASSERT leaves only this function: the test is marked failed, but a caller such as
    // GrowAndReap carries on.
    ASSERT_TRUE(hint == "hint/water" || hint == "hint/fertilizer") << "lot " << n << " shows " << hint;
    UseAndWait(hint == "hint/water" ? "Water" : "Fertilizer", n);
}

// An empty string covers both a missing Image and an Image without a sprite, so a comparison fails
// instead of crashing.
std::string GardeningGame::PictureOf(const std::string& path) {
    auto* image = game_.Get<Image>(path);
    const Sprite* s = image ? image->GetSprite() : nullptr;
    return s ? s->id : "";
}

std::string GardeningGame::TextOf(const std::string& path) {
    auto* text = game_.Get<Text>(path);
    return text ? text->text : "";
}

// An object that is not found counts as not shown, so a mistyped path also satisfies a check for
// false. A hidden parent hides the object too.
bool GardeningGame::Shown(const std::string& path) {
    GameObject* o = game_.Find(path);
    return o && o->activeInHierarchy();
}

// Entries follow the order of the slots under Goal, and a missing board gives an empty list.
std::vector<std::string> GardeningGame::Board() {
    std::vector<std::string> shown;
    GameObject* board = game_.Find(Body("Goal"));
    for (size_t i = 0; board && i < board->childCount(); ++i) {
        GameObject* slot = board->child(i);
        // Looks at the slot's own flag only, so slots are still listed if a parent of the board is
        // hidden.
        if (!slot->activeSelf()) continue;
        const std::string path = slot->Path();
        shown.push_back(PictureOf(path + "/Picture") + " " + TextOf(path + "/Count"));
    }
    return shown;
}

// Expects an untouched lot, since it begins with the shovel. A rose with two growth pictures is
// dug, raked, tended once, sown, tended twice more and then reaped.
void GardeningGame::GrowAndReap(const std::string& packet, int n) {
    UseAndWait("Showel", n);
    UseAndWait("Rake", n);
    Tend(n);
    // "SeedsFlowers/Rose" is cut at the slash to "SeedsFlowers", the panel that has to be open
    // before the packet can be dragged.
    const std::string panel = packet.substr(0, packet.find('/'));
    // The button is pressed only while the panel is hidden, so growing a second plant does not
    // press it again with the panel already open.
    if (!Shown(Tool(panel))) game_.Click(Tool("SeedButton"));
    UseAndWait(packet, n);
    // Bounded, so that a lot that never ripens fails the test instead of hanging it.
    for (int step = 0; step < 10 && LotState(n).expectedToolType != ToolType::ReapingHook; ++step) Tend(n);
    // Runs even if the ten tendings did not ripen the plant; the test then has to notice from the
    // lot or the board.
    UseAndWait("ReapingHook", n);
}

}  // namespace garden::testing
