// Plays the shipped Flower Shop the way a child does, with the finger only:
// from the map stop through the transition into the shop, the bell for each
// customer, the shelf items the order bubble shows, the check button, and back
// to the map from the level-complete pop-up. The player reads the order off
// the bubble's pictures and finds on the shelves the item that offers each one.
#pragma once

#include <string>
#include <vector>

#include "core/types/Enums.h"
#include "support/Harness.h"

namespace garden {
class Animator;
class Sprite;
}

namespace garden::testing {

inline const std::string kShopBody = "Canvas/FlowerShop/AnimationHolder/Body/";
inline const std::string kShopTimeUp = "Canvas/PopUps/PopUpTimeUp";

// What serving one order took and showed.
struct ServedOrder {
    BasketType type = BasketType::Type1;
    std::vector<std::string> parts;         // the order's parts, in child order
    std::vector<std::string> handTriggers;  // the tutorial hand's triggers, bell to match
    int clicks = 0;                         // shelf clicks it took
};

class ShopPlayer {
public:
    explicit ShopPlayer(Harness& game) : game_(game) {}

    // Seeds the store as a player who has finished every stop before `stop`
    // (with the flower shop tutorial passed when `stop` is not the first flower
    // shop), then opens the map.
    void StartOnMapAt(int stop);
    // Scrolls the map to the stop, clicks it and waits out the transition into "FlowerShop".
    void ChooseStop(int stop);
    // Rings the bell, builds the order shown and hands it over with the check button.
    ServedOrder ServeOrder();
    // Waits for the level-complete pop-up and leaves through its map button.
    void BackToMapFromPopUp();

    // The shown order holder's parts and the shelf item that offers each one.
    std::vector<std::string> OrderParts(BasketType type);
    std::string ShelfItemFor(const std::string& part, const Sprite* picture);
    GameObject* Body(const std::string& rest);
    Animator* AnimatorAt(const std::string& bodyPath);
    std::vector<std::string> Triggers(const std::string& bodyPath);
    std::string TimerText();
    // Game seconds since the level's scene opened.
    double SecondsPlayed();
    // Seconds the finger rests after each tap: a small child's pace.
    double pace = 2.0;

private:
    Harness& game_;
    double startTime_ = 0;
};

}  // namespace garden::testing
