/*
 * Writes a boot scene and a flower shop level as JSON text, then drives them through the harness
 * for the tests. The constructor registers the clip, the pictures and both scenes, but nothing
 * runs until PlayLevel loads the boot scene and starts the level; the manager and all body paths
 * are usable only after that. Tests act through Click and SetPart and read back shown parts,
 * picture ids and animator triggers, all addressed by paths below the level body. Sounds, log
 * lines and triggers pile up until they are taken, so Forget is called right before the step under
 * test.
 */
#include "ShopFixture.h"

#include <map>

#include "GameScenes.h"
#include "core/GameManager.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace garden::testing {

namespace {

// This order is the child order of each holder, so it also fixes the index in every picture list
// and in PictureIds: 0 is the basket, 3 the ribbon, 5 the second card.
const char* kParts[] = {"Basket", "Canvas", "Flowers", "Ribbon", "Card", "Card2"};

// A bouquet holder with its six parts, hidden, with the given pictures; parts
// take no clicks. `path` names the holder for ShopOptions::withoutPart.
std::string Holder(const std::string& name, const std::string& path, const std::vector<std::string>& pictures,
                   const ShopOptions& o, bool shown = true) {
    std::string children;
    // Reads six entries of the picture list, so callers must pass at least six, using an empty
    // string for a part without a picture.
    for (size_t i = 0; i < 6; ++i) {
        // A dropped part is absent, not hidden, so later children move up: without the ribbon, the
        // card is child 3 instead of 4.
        if (o.withoutPart.first == path && o.withoutPart.second == kParts[i]) continue;
        // The comma depends on whether any text was written yet, not on the index, because the
        // first part may be the one left out.
        children += std::string(children.empty() ? "" : ", ") + "{\"name\": " + Quoted(kParts[i]) +
                    R"(, "active": false, )" + Rect(0, 0, 10, 10) + R"(, "components": [{"kind": "Image", "sprite": )" +
                    (pictures[i].empty() ? "null" : Quoted(pictures[i])) + R"(, "raycastTarget": false}]})";
    }
    // Only the parts start hidden; the holder itself is active unless asked otherwise.
    return "{\"name\": " + Quoted(name) + ", " + (shown ? "" : "\"active\": false, ") + kFullRect + ", \"children\": [" +
           children + "]}";
}

// The component argument is a complete JSON object and goes in as it is, while the name and
// picture are quoted here. Unlike the bouquet parts, the image does not switch off raycastTarget.
std::string Item(const std::string& name, int x, int y, const std::string& shows, const std::string& component) {
    return "{\"name\": " + Quoted(name) + ", " + Rect(x, y) + R"(, "components": [{"kind": "Image", "sprite": )" +
           Quoted(shows) + "}, " + component + "]}";
}

std::string Boot(const ShopOptions& o) {
    std::string levels;
    // Joins one record per entry: times 60 and 50 become {"time": 60}, {"time": 50}. An empty list
    // gives an empty array.
    for (size_t i = 0; i < o.times.size(); ++i) levels += (i ? ", " : "") + std::string("{\"time\": ") + std::to_string(o.times[i]) + "}";
    // All five sound sources share the clip sfx/shop, which the constructor has to register under
    // the same id.
    return BootScene({.managerFields = "\"flowerShopLevels\": [" + levels + "]",
                      .sounds = SoundSources({"flowers", "alert", "particle", "buttonClick", "popUp"}, "sfx/shop")});
}

std::string LevelScene(const ShopOptions& o) {
    // The pictures already in the Type1 order holder are the preset tutorial order. Both cards are
    // card/x, so CardX has to be clicked twice to complete it.
    const std::vector<std::string> tutorial{"t1/a", "wrap/a", "fl/a", "bow/a", "card/x", "card/x"};
    const std::vector<std::string> made1{"t1/a", "wrap/a", "fl/a", "bow/a", "card/x", "card/x"};
    // Differs from the Type1 list only in the basket, and also fills the Type2 order holder.
    const std::vector<std::string> made2{"t2/a", "wrap/a", "fl/a", "bow/a", "card/x", "card/x"};
    // Empty names become null sprites, so the basket the customer carries starts with no pictures.
    const std::vector<std::string> none(6, "");
    // An override stands in for the whole field list, not for single entries, so a test that
    // empties one list must spell out the others.
    const std::string generator = o.generatorOverride.empty()
        ? R"("type1Baskets": ["t1/a", "t1/b"], "type2Baskets": ["t2/a", "t2/b"], "ribbons": ["bow/a", "bow/b"],
             "flowers": ["fl/a", "fl/b"], "canvases": ["wrap/a", "wrap/b"], "cards": ["card/x", "card/y", "card/z"])"
        : o.generatorOverride;
    // Baskets carry the layout type they belong to. Wrappings and ribbons name the picture they
    // place apart from the one they display, while flowers and cards have only the displayed
    // picture. Each item has its own position in one of two rows.
    const std::string shelf =
        Item("Basket1A", -450, -600, "t1/a", R"({"kind": "FlowerShopBasketOnClick", "basketType": "Type1"})") + ", " +
        Item("Basket1B", -300, -600, "t1/b", R"({"kind": "FlowerShopBasketOnClick", "basketType": "Type1"})") + ", " +
        Item("Basket2A", -150, -600, "t2/a", R"({"kind": "FlowerShopBasketOnClick", "basketType": "Type2"})") + ", " +
        Item("Basket2B", 0, -600, "t2/b", R"({"kind": "FlowerShopBasketOnClick", "basketType": "Type2"})") + ", " +
        Item("CanvasA", 150, -600, "roll", R"({"kind": "FlowerShopCanvasOnClick", "canvas": "wrap/a"})") + ", " +
        Item("CanvasB", 300, -600, "roll", R"({"kind": "FlowerShopCanvasOnClick", "canvas": "wrap/b"})") + ", " +
        Item("FlowersA", 450, -600, "fl/a", R"({"kind": "FlowerShopFlowersOnClick"})") + ", " +
        Item("FlowersB", -450, -750, "fl/b", R"({"kind": "FlowerShopFlowersOnClick"})") + ", " +
        Item("RibbonA", -300, -750, "spool", R"({"kind": "FlowerShopRibbonOnClick", "ribbonSprite": "bow/a"})") + ", " +
        Item("RibbonB", -150, -750, "spool", R"({"kind": "FlowerShopRibbonOnClick", "ribbonSprite": "bow/b"})") + ", " +
        Item("CardX", 0, -750, "card/x", R"({"kind": "FlowerShopCardOnClick"})") + ", " +
        Item("CardY", 150, -750, "card/y", R"({"kind": "FlowerShopCardOnClick"})") + ", " +
        Item("CardZ", 300, -750, "card/z", R"({"kind": "FlowerShopCardOnClick"})");
    // The nesting of names down to Body must spell the path in kBody, and the names below it are
    // the paths used by the tests. The check button starts inactive, so seeing it active later
    // means the bouquet was matched. The optional hint object brings its own leading comma, which
    // keeps the child list valid with or without it. Each controller declares the triggers that
    // the tests read back.
    return std::string(R"({"objects": [
      {"name": "Canvas", )") + kFullRect + R"(, "components": [{"kind": "Canvas"}, {"kind": "MenuManager"}, {"kind": "TimerScript"}], "children": [
        {"name": "FlowerShop", )" + kFullRect + R"(, "children": [
          {"name": "AnimationHolder", )" + kFullRect + R"(, "children": [
            {"name": "Body", )" + kFullRect + R"(, "children": [
              {"name": "Order", )" + Rect(0, 500, 10, 10) + R"(, "components": [{"kind": "FlowerShopGenerateOrder", )" + generator + R"(}], "children": [
                )" + Holder("Type1", "Order/Type1", tutorial, o) + ", " + Holder("Type2", "Order/Type2", made2, o) + R"(,
                {"name": "Icon", )" + Rect(0, 700) + R"(, "components": [{"kind": "Image"}, {"kind": "OrderIconOnClick"}],
                 "children": [{"name": "Text", )" + Rect(0, 0, 50, 50) + R"(, "components": [{"kind": "Text", "text": "", "raycastTarget": false}]}]},
                {"name": "RedCover", "components": [{"kind": "Animator", "controller": "Flash"}]}]},
              {"name": "Made", )" + Rect(0, 0, 10, 10) + R"(, "children": [)" + Holder("Type1", "Made/Type1", made1, o) + ", " +
           Holder("Type2", "Made/Type2", made2, o) + R"(]},
              {"name": "CharacterHolder", "children": [{"name": "AnimationHolder", "components": [{"kind": "Animator", "controller": "Customer"}],
                "children": [{"name": "Basket", "children": [)" +
           Holder("Type1", "Basket/Type1", none, o) + ", " + Holder("Type2", "Basket/Type2", none, o) + R"(]}]}]},
              {"name": "CheckButton", "active": false, )" + Rect(300, 0) + R"(, "components": [{"kind": "Image"}, {"kind": "FlowerShopCheckButtonClick"}]},
              {"name": "Sparkles", "components": [{"kind": "Animator", "controller": "Sparkles"}]},
              {"name": "Shelves", )" + kFullRect + R"(, "children": [)" + shelf + R"(]},
              {"name": "Tutorial", "components": [{"kind": "Animator", "controller": "Hand"}, {"kind": "TutorialScript"}]})" +
           (o.hints ? std::string(R"(,
              {"name": "HintReminder", "components": [{"kind": "HintReminder", "hand": "Canvas/FlowerShop/AnimationHolder/Body/Tutorial",
                "handTriggers": ["", "basket", "canvas", "flowers", "ribbon", "card", ""]}, {"kind": "FlowerShopHints"}]})")
                    : std::string()) + R"(
            ]}]}]},
        {"name": "Timer", "tag": "Timer", )" + Rect(0, 850, 200, 80) + R"(, "children": [
          {"name": "Text", )" + Rect(0, 0, 200, 80) + R"(, "components": [{"kind": "Text", "text": "", "raycastTarget": false}]}]},
        {"name": "PopUps", )" + kFullRect + R"(, "children": [
          {"include": "pieces/PopUps/PopUpLevelCompleteGardenDecoration.json", "active": false},
          {"include": "pieces/PopUps/PopUpTimeUp.json", "active": false}]}
      ]}],
    "controllers": {
      "Hand": {"parameters": {"basket": "trigger", "canvas": "trigger", "flowers": "trigger", "ribbon": "trigger",
                              "card": "trigger", "none": "trigger"}, "states": {"Idle": {}}},
      "Flash": {"parameters": {"Flash": "trigger"}, "states": {"Idle": {}}},
      "Sparkles": {"parameters": {"SparkleFlowerShop": "trigger"}, "states": {"Idle": {}}},
      "Customer": {"default": "Waiting", "states": {"Waiting": {}, "CharacterHappyDeparting": {}, "CharacterMadDeparting": {}}}
    }})";
}

}  // namespace

// The options are moved into the member, so the body must read options_ and not the emptied
// parameter.
ShopGame::ShopGame(ShopOptions options) : options_(std::move(options)) {
    Assets& assets = game_.engine().assets();
    assets.AddClip(AudioClip{.id = "sfx/shop", .file = {}, .length = 0.2f});
    // Covers every picture named by the default scene text, including "roll" and "spool", which
    // appear only on the shelf.
    for (const char* id : {"t1/a", "t1/b", "t2/a", "t2/b", "wrap/a", "wrap/b", "roll", "fl/a", "fl/b", "bow/a", "bow/b",
                           "spool", "card/x", "card/y", "card/z"})
        assets.AddSprite(Sprite{.id = id});
    // Written to the store before any scene is loaded, so the flag is already there when the boot
    // scene starts. Without it, the first order is the tutorial's.
    if (options_.tutorialPassed) game_.store().SetString("FSTut", "true");
    // The scene text is built here from the options, so changing the options later would have no
    // effect on it.
    game_.AddScene("Boot", Boot(options_));
    game_.AddScene("FlowerShop", LevelScene(options_));
}

// Dereferences the global instance, so it may be called only once the boot scene has been loaded
// by PlayLevel.
GameManager& ShopGame::manager() { return *GameManager::instance; }

// The order matters: the boot objects must exist and have had their first frame before the level
// replaces the scene, or the sound manager would not be carried over.
void ShopGame::PlayLevel(int level) {
    game_.Load("Boot");
    game_.Step();  // the sound manager's first frame makes it persistent
    StartLevel(game_, LevelType::FlowerShop, level);
}

const Sprite* ShopGame::Picture(const std::string& id) { return game_.engine().assets().FindSprite(id); }

// The prefix ends in a slash, so the path is given without a leading one, as in "Made/Type1".
GameObject* ShopGame::Body(const std::string& bodyPath) { return game_.Find(kBody + bodyPath); }

// Gives null both when the object is missing and when it has no animator; callers have to check.
Animator* ShopGame::AnimatorAt(const std::string& bodyPath) {
    GameObject* o = Body(bodyPath);
    return o ? o->GetComponent<Animator>() : nullptr;
}

void ShopGame::Click(const std::string& bodyPath) { game_.Click(kBody + bodyPath); }

// Looks at each child's own flag, so a part switched on inside a hidden holder still counts as
// shown. A holder that is not found gives an empty list, just as one with all parts hidden does.
std::vector<std::string> ShopGame::ShownParts(const std::string& holder) {
    std::vector<std::string> names;
    if (GameObject* h = Body(holder))
        for (const auto& c : h->children())
            if (c->activeSelf()) names.push_back(c->name());
    return names;
}

// Gives one entry per child, hidden ones included, so the index stays tied to the child order and
// a picture here does not mean the part is shown.
std::vector<std::string> ShopGame::PictureIds(const std::string& holder) {
    std::vector<std::string> ids;
    if (GameObject* h = Body(holder))
        for (const auto& c : h->children()) {
            // A child without an image and an image without a sprite both give an empty string,
            // which keeps the later indices in place.
            auto* image = c->GetComponent<Image>();
            ids.push_back(image && image->sprite ? image->sprite->id : "");
        }
    return ids;
}

void ShopGame::SetPart(const std::string& holder, const std::string& part, bool shown, const std::string& picture) {
    GameObject* o = Body(holder + "/" + part);
    // A failed assertion leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_NE(o, nullptr) << holder << "/" << part;
    // The picture is changed before the part is shown or hidden, and hiding a part does not clear
    // it.
    if (!picture.empty()) o->GetComponent<Image>()->sprite = Picture(picture);
    o->SetActive(shown);
}

void ShopGame::Forget() {
    // The returned records are thrown away; taking them is what empties them.
    game_.TakeLog();
    game_.TakeSounds();
    // Triggers and played states are kept by each animator separately, so they have to be emptied
    // one by one.
    game_.engine().scenes().ForEachObject([](GameObject& o) {
        if (auto* a = o.GetComponent<Animator>()) {
            a->TakeFiredTriggers();
            a->TakePlayedStates();
        }
    });
}

std::vector<std::string> ShopGame::TakeTriggers(const std::string& bodyPath) {
    Animator* a = AnimatorAt(bodyPath);
    // EXPECT is used because ASSERT needs a function returning void. A wrong path therefore fails
    // the test here, and the empty list keeps the caller running.
    EXPECT_NE(a, nullptr) << bodyPath << " has no animator";
    return a ? a->TakeFiredTriggers() : std::vector<std::string>{};
}

}  // namespace garden::testing
