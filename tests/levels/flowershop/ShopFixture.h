// A small flower shop to play in tests: a boot scene with the persistent game
// manager (four level records), progress store and sound manager, and the level
// scene "FlowerShop" laid out like the shipped one with test pictures.
//
// Pictures: baskets "t1/a", "t1/b" (Type1) and "t2/a", "t2/b" (Type2); wrappings
// "wrap/a", "wrap/b" (the shelf rolls show "roll"); flowers "fl/a", "fl/b";
// bows "bow/a", "bow/b" (the spools show "spool"); cards "card/x", "card/y",
// "card/z". The preset tutorial order is Type1: t1/a, wrap/a, fl/a, bow/a,
// card/x, card/x. Every made part starts with the first picture of its kind.
//
// Shelf items, under Body/Shelves: Basket1A, Basket1B, Basket2A, Basket2B,
// CanvasA, CanvasB, FlowersA, FlowersB, RibbonA, RibbonB, CardX, CardY, CardZ.
#pragma once

#include <string>
#include <vector>

#include "Harness.h"
#include "core/types/Enums.h"

namespace garden {
class Animator;
class GameManager;
class Sprite;
}

namespace garden::testing {

struct ShopOptions {
    std::vector<int> times{60, 50, 40, 30};  // one level record per entry
    bool tutorialPassed = true;
    // Replaces the generator's field list (e.g. "\"ribbons\": []").
    std::string generatorOverride;
    // Drops one child of a holder: {"Made/Type1", "Ribbon"}.
    std::pair<std::string, std::string> withoutPart;
    // Adds the hint reminder with the shop's step keeper, as the shipped scene has.
    bool hints = false;
};

class ShopGame {
public:
    explicit ShopGame(ShopOptions options = {});

    Harness& game() { return game_; }
    GameManager& manager();
    // Boots and starts flower shop level `level` at its shipped map stop (3, 7,
    // 11, 15) as the map starts it; one more frame runs its first frame.
    void PlayLevel(int level);

    const Sprite* Picture(const std::string& id);
    GameObject* Body(const std::string& bodyPath);
    Animator* AnimatorAt(const std::string& bodyPath);
    // Clicks the object at `bodyPath` under the level body.
    void Click(const std::string& bodyPath);
    // The names of the shown children of a holder ("Order/Type1"), in child order.
    std::vector<std::string> ShownParts(const std::string& holder);
    // The picture ids of a holder's children, in child order ("" for none).
    std::vector<std::string> PictureIds(const std::string& holder);
    // Sets a holder's part: shown or hidden, with a picture ("" keeps it).
    void SetPart(const std::string& holder, const std::string& part, bool shown, const std::string& picture = "");

    // Takes the frame's records so a check sees only what follows.
    void Forget();
    std::vector<std::string> TakeTriggers(const std::string& bodyPath);

    static constexpr const char* kBody = "Canvas/FlowerShop/AnimationHolder/Body/";

private:
    Harness game_;
    ShopOptions options_;
};

}  // namespace garden::testing
