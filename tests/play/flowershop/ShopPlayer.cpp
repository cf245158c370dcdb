#include "ShopPlayer.h"

#include "core/GameBootstrap.h"
#include "levels/flowershop/FlowerShopCanvasOnClick.h"
#include "levels/flowershop/FlowerShopRibbonOnClick.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace garden::testing {

namespace {

std::string ListUpTo(int last) {
    std::string list;
    for (int n = 1; n <= last; ++n) list += std::to_string(n) + ",";
    return list;
}

const Sprite* PictureAt(GameObject* o) {
    auto* image = o ? o->GetComponent<Image>() : nullptr;
    return image ? image->sprite : nullptr;
}

// Bad content shows at run time only as error lines: the shop must write none.
void ExpectNoErrors(const std::vector<std::string>& lines, const std::string& during) {
    for (const auto& line : lines) EXPECT_EQ(line.rfind("Error: ", 0), std::string::npos) << during << ": " << line;
}

}  // namespace

void ShopPlayer::StartOnMapAt(int stop) {
    KeyValueStore& store = game_.store();
    store.SetString("Unlocked", ListUpTo(stop));
    store.SetString("Finished", ListUpTo(stop - 1));
    store.SetInt("LastFinished", stop - 1);
    store.SetInt("Next", stop);
    store.SetString("CGTut", "true");
    store.SetString("GFTut", "true");
    if (stop > 3) store.SetString("FSTut", "true");
    store.Save();
    ASSERT_FALSE(CreatePersistentObjects(game_.engine()).has_value());
    game_.Load("Map");
    game_.Step();
}

void ShopPlayer::ChooseStop(int stop) {
    const std::string path = kShopMapStops + "Level" + std::to_string(stop);
    for (int tries = 0; tries < 8; ++tries) {
        auto centre = game_.driver().CenterOf(path);
        ASSERT_TRUE(centre.has_value()) << "no stop " << stop << " on the map";
        if (centre->y >= 400 && centre->y <= 1500) break;
        const float dy = centre->y < 400 ? 600.0f : -600.0f;
        game_.Drag(Vec2{100, 960 - dy / 2}, Vec2{100, 960 + dy / 2}, 10);
    }
    game_.TakeSounds();
    game_.TakeLog();
    game_.Click(path);
    ASSERT_EQ(game_.SceneName(), "TransitionScene") << "stop " << stop << " is unlocked";
    game_.Seconds(0.5);
    ASSERT_EQ(game_.SceneName(), "FlowerShop");
    game_.Step();
    const auto log = game_.TakeLog();
    EXPECT_EQ(Count(log, "Handler OnSceneLoaded (ucitava nivo)"), 1);
    ExpectNoErrors(log, "loading the shop");
    startTime_ = game_.engine().time().time();
}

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
    return text ? text->text : "<none>";
}

std::vector<std::string> ShopPlayer::OrderParts(BasketType type) {
    std::vector<std::string> parts;
    GameObject* order = Body(std::string("Order/") + (type == BasketType::Type1 ? "Type1" : "Type2"));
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
        if (offered == picture) return "Shelves/" + item->name();
    }
    return "";
}

ServedOrder ShopPlayer::ServeOrder() {
    ServedOrder served;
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
        if (item.empty()) continue;
        game_.Click(kShopBody + item);
        ++served.clicks;
        game_.Seconds(pace);
    }
    for (const auto& t : Triggers("Tutorial")) served.handTriggers.push_back(t);
    GameObject* check = Body("CheckButton");
    EXPECT_TRUE(check && check->activeSelf()) << "the check button shows once the bouquet matches";
    if (!check || !check->activeSelf()) return served;
    game_.Click(kShopBody + "CheckButton");
    game_.Seconds(pace);
    return served;
}

void ShopPlayer::BackToMapFromPopUp() {
    GameObject* popUp = game_.Find(kShopLevelComplete);
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(popUp->activeSelf()) << "the level-complete pop-up opens at the end";
    game_.Seconds(0.5);
    game_.Click(kShopLevelComplete + "/AnimationHolder/Body/ButtonMap");
    EXPECT_EQ(game_.SceneName(), "TransitionScene");
    game_.Seconds(0.5);
    ASSERT_EQ(game_.SceneName(), "Map");
    game_.Step();
}

}  // namespace garden::testing
