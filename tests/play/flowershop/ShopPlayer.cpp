/*
 * Drives the flower shop scene by clicking object paths under one common prefix and reading back
 * what the scene shows. The map steps go to a GardenPlayer made for the call, so the state kept
 * here is the harness, the start time and the pace. ServeOrder ties the rest together: it lists
 * the parts of the shown order, finds the shelf item with the same picture for each, clicks it and
 * ends with the check button. StartOnMapAt comes first, then ChooseStop, which sets the time
 * SecondsPlayed counts from, then one ServeOrder per customer.
 */
#include "ShopPlayer.h"

#include "levels/flowershop/FlowerShopCanvasOnClick.h"
#include "levels/flowershop/FlowerShopRibbonOnClick.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/cleaning/GardenPlayer.h"

namespace garden::testing {

namespace {

const Sprite* PictureAt(GameObject* o) {
    auto* image = o ? o->GetComponent<Image>() : nullptr;
    return image ? image->sprite : nullptr;
}

}  // namespace

// The map part is the cleaning player's: the same stops, transition and pop-up.
void ShopPlayer::StartOnMapAt(int stop) {
    KeyValueStore& store = game_.store();
    store.SetString("GFTut", "true");
    // Stop 3 is the first flower shop and keeps the key unset, so its tutorial runs; 7, 11 and 15
    // skip it.
    if (stop > 3) store.SetString("FSTut", "true");
    GardenPlayer(game_).StartOnMapAt(stop);
}

void ShopPlayer::ChooseStop(int stop) {
    GardenPlayer(game_).ChooseStop(stop, "FlowerShop");
    // Read after the transition has been waited out, so the way from the map doesn't count as
    // play.
    startTime_ = game_.engine().time().time();
}

void ShopPlayer::BackToMapFromPopUp() { GardenPlayer(game_).BackToMapFromPopUp(); }

double ShopPlayer::SecondsPlayed() { return game_.engine().time().time() - startTime_; }

GameObject* ShopPlayer::Body(const std::string& rest) { return game_.Find(kShopBody + rest); }

Animator* ShopPlayer::AnimatorAt(const std::string& bodyPath) {
    GameObject* o = Body(bodyPath);
    return o ? o->GetComponent<Animator>() : nullptr;
}

std::vector<std::string> ShopPlayer::Triggers(const std::string& bodyPath) {
    Animator* a = AnimatorAt(bodyPath);
    return a ? a->TakeFiredTriggers() : std::vector<std::string>{};
}

std::string ShopPlayer::TimerText() {
    auto* text = game_.Get<Text>("Canvas/Timer/Text");
    // No clock text equals this marker, so a missing timer fails the comparison instead of
    // crashing the test.
    return text ? text->text : "<none>";
}

std::vector<std::string> ShopPlayer::OrderParts(BasketType type) {
    std::vector<std::string> parts;
    GameObject* order = Body(std::string("Order/") + (type == BasketType::Type1 ? "Type1" : "Type2"));
    // A hidden holder gives an empty list, even if its children are still switched on.
    if (!order || !order->activeSelf()) return parts;
    for (const auto& c : order->children())
        if (c->activeSelf()) parts.push_back(c->name());
    return parts;
}

// The shelf item that offers `picture` for `part`: baskets, flowers and cards
// offer what they show; wrapping paper and ribbons offer the picture set on them.
std::string ShopPlayer::ShelfItemFor(const std::string& part, const Sprite* picture) {
    GameObject* shelves = Body("Shelves");
    if (!shelves) return "";
    for (const auto& item : shelves->children()) {
        const Sprite* offered = PictureAt(item.get());
        if (part == "Canvas") {
            auto* c = item->GetComponent<FlowerShopCanvasOnClick>();
            offered = c ? c->canvas : nullptr;
        } else if (part == "Ribbon") {
            auto* r = item->GetComponent<FlowerShopRibbonOnClick>();
            offered = r ? r->ribbonSprite : nullptr;
        }
        // Pictures are compared by address, so order and shelf must share the same Sprite object.
        // The first match in child order wins, and its path is relative to the shop body.
        if (offered == picture) return "Shelves/" + item->name();
    }
    return "";
}

ServedOrder ShopPlayer::ServeOrder() {
    ServedOrder served;
    // Throws away the triggers fired before the bell, so handTriggers starts with this order.
    Triggers("Tutorial");
    EXPECT_TRUE(Body("Order/Icon")->activeSelf()) << "the bell waits for the player";
    game_.Click(kShopBody + "Order/Icon");
    game_.Seconds(pace);
    EXPECT_FALSE(Body("Order/Icon")->activeSelf()) << "the bell is put away while an order shows";
    const bool type1 = Body("Order/Type1")->activeSelf();
    EXPECT_NE(type1, Body("Order/Type2")->activeSelf()) << "one order holder shows";
    served.type = type1 ? BasketType::Type1 : BasketType::Type2;
    const std::string order = std::string("Order/") + (type1 ? "Type1/" : "Type2/");
    served.parts = OrderParts(served.type);
    for (const std::string& part : served.parts) {
        const std::string item = ShelfItemFor(part, PictureAt(Body(order + part)));
        EXPECT_NE(item, "") << "no shelf item offers the ordered " << part;
        // The order goes on without the part and without counting a click; the check button then
        // shows whether the bouquet still matched.
        if (item.empty()) continue;
        game_.Click(kShopBody + item);
        ++served.clicks;
        game_.Seconds(pace);
    }
    // Taken before the check button is clicked, so the hand's reaction to the handover isn't
    // recorded here.
    for (const auto& t : Triggers("Tutorial")) served.handTriggers.push_back(t);
    GameObject* check = Body("CheckButton");
    EXPECT_TRUE(check && check->activeSelf()) << "the check button shows once the bouquet matches";
    if (!check || !check->activeSelf()) return served;
    game_.Click(kShopBody + "CheckButton");
    game_.Seconds(pace);
    return served;
}

}  // namespace garden::testing
