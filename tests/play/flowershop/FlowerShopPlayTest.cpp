// The shipped Flower Shop, played with the finger from each of its map stops:
// three customers served to the level-complete pop-up and back to the map, the
// tutorial hand guiding the first bouquet of the first shop, and the first
// shop lost by waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ShopPlayer.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/HintReminder.h"
#include "core/LevelOnMapScript.h"
#include "platform/GameObject.h"
#include "levels/shared/TutorialScript.h"
#include "levels/flowershop/FlowerShopBasketOnClick.h"
#include "platform/Assets.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/cleaning/GardenPlayer.h"
#include "play/core/PlayFixture.h"

namespace garden::testing {
namespace {

// The random-order part count does not cover the preset first order of shop 1: that customer asks
// for six parts, while the other two ask for three.
struct ShopCase {
    int level;
    int stop;
    int seconds;               // the level's countdown
    size_t partsPerOrder;      // shown parts of each random order
};

// GoogleTest prints the parameter through this operator when a case fails; without it the message
// would show the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ShopCase& c) { return out << "FlowerShop" << c.level; }

// The rows follow a pattern: shop n sits at stop 4n - 1, has 195 - 15n seconds and asks for n + 2
// parts. Shop 3, for instance, gives stop 11, 150 seconds and 5 parts.
const std::vector<ShopCase> kShops = {
    {1, 3, 180, 3},
    {2, 7, 165, 4},
    {3, 11, 150, 5},
    {4, 15, 135, 6},
};

// Turns a stored comma list such as "1,2,3,4," into numbers, so that callers compare whole stops
// and not pieces of text: a search for "1," would also hit the end of "11,".
std::vector<int> StoredList(KeyValueStore& store, const char* key) {
    std::vector<int> list;
    GlobalVariables::ParseListText(store.GetString(key), list);
    return list;
}

bool Holds(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

class FlowerShopLevels : public ::testing::TestWithParam<ShopCase> {};

// One pass from map to shop to map. The checks run in play order because the sounds are taken as
// they are read and the clock only stops once the third bouquet is done.
TEST_P(FlowerShopLevels, ThreeCustomersServedFromTheMapStopToTheLevelCompletePopUp) {
    const ShopCase& c = GetParam();
    Harness game;
    ShopPlayer player(game);
    player.StartOnMapAt(c.stop);
    player.ChooseStop(c.stop);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    GameManager& gm = *GameManager::instance;
    EXPECT_EQ(gm.levelType, LevelType::FlowerShop);
    EXPECT_EQ(gm.levelNumber, c.level);
    EXPECT_EQ(player.TimerText(), GameManager::TimerText(c.seconds)) << "the clock shows the level's time and waits";
    // This also takes the first customer's bell out of the recorded sounds, so an "alert" found
    // later in the loop belongs to the next customer.
    EXPECT_TRUE(Contains(game.TakeSounds(), "alert"));

    // Only shop 1 is entered with the tutorial still to do; the later shops start with it passed,
    // so their first customer already brings a random order.
    const bool tutorial = c.level == 1;
    for (int customer = 1; customer <= 3; ++customer) {
        ServedOrder served = player.ServeOrder();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Six parts give seven hand triggers: one for each part, with "card" twice because Card
        // and Card2 are both placed from a card, and a closing "none" that puts the hand to rest.
        if (tutorial && customer == 1) {
            EXPECT_EQ(served.parts, (std::vector<std::string>{"Basket", "Canvas", "Flowers", "Ribbon", "Card", "Card2"}))
                << "the first order is the preset tutorial order";
            EXPECT_EQ(served.type, BasketType::Type1);
            EXPECT_EQ(served.handTriggers,
                      (std::vector<std::string>{"basket", "canvas", "flowers", "ribbon", "card", "card", "none"}));
        } else {
            EXPECT_EQ(served.parts.size(), c.partsPerOrder) << "customer " << customer;
            EXPECT_EQ(served.handTriggers, std::vector<std::string>{"none"}) << "the hand only rests once the tutorial is passed";
        }
        const auto sounds = game.TakeSounds();
        // Counted against the clicks ServeOrder reports, so a part placed silently or a sound
        // played twice both show up.
        EXPECT_EQ(Count(sounds, "flowers"), served.clicks) << "every placed part sounds";
        EXPECT_TRUE(Contains(sounds, "particle"));
        EXPECT_TRUE(Contains(sounds, "buttonClick"));
        // Compares two truth values: after customers 1 and 2 a bell must be heard, after customer
        // 3 it must not. The order counter below runs 2, 1, 0 in step with this.
        EXPECT_EQ(Contains(sounds, "alert"), customer < 3) << "the bell rings for the next customer only";
        EXPECT_EQ(gm.numberOfFlowerShopOrders, 3 - customer);
    }
    // Reported, not asserted: the figure for the level's countdown.
    std::printf("[ flower shop %d ] three customers served at a tap every %.1f s in %.1f s of its %d s (clock shows %s)\n",
                c.level, player.pace, player.SecondsPlayed(), c.seconds, player.TimerText().c_str());

    KeyValueStore& store = game.store();
    EXPECT_TRUE(Holds(StoredList(store, "Finished"), c.stop));
    EXPECT_EQ(store.GetInt("LastFinished"), c.stop);
    EXPECT_EQ(store.GetString("FSTut"), "true");
    // True for the stop 3 row alone: finishing it unlocks stop 4. After stops 7, 11 and 15 the
    // following stop must still be missing from the store's list and locked on the map.
    const bool opensNext = c.stop <= 3;
    EXPECT_EQ(Holds(StoredList(store, "Unlocked"), c.stop + 1), opensNext);
    EXPECT_EQ(player.Body("Order/Icon/Text")->GetComponent<Text>()->text, "0");
    // The clock shows whole seconds, so three more seconds of play would change the text if the
    // countdown were still running.
    const std::string clockAtEnd = player.TimerText();
    game.Seconds(3);
    EXPECT_EQ(player.TimerText(), clockAtEnd) << "the clock stopped with the last bouquet";
    EXPECT_FALSE(game.Find(kShopTimeUp)->activeSelf());

    player.BackToMapFromPopUp();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Reads the stop as the reloaded map built it, which checks that the map agrees with the
    // stored list looked at above.
    EXPECT_EQ(game.Get<LevelOnMapScript>(MapStop(c.stop + 1))->locked, !opensNext);
}

// The generator names each case by its shop, as in FlowerShop3, instead of by its index.
// GoogleTest accepts only letters, digits and underscores here, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Shipped, FlowerShopLevels, ::testing::ValuesIn(kShops),
                         [](const auto& info) { return "FlowerShop" + std::to_string(info.param.level); });

TEST(FlowerShopPlay, TheFirstShopIsLostByWaitingAndCanBePlayedAgain) {
    Harness game;
    ShopPlayer player(game);
    player.StartOnMapAt(3);
    player.ChooseStop(3);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Ringing for the customer is what starts the countdown, so the waits below are measured from
    // this click: 0.5 + 178.5 + 1 = 180 seconds, the whole time of shop 1.
    game.Click(kShopBody + "Order/Icon");
    game.Seconds(0.5);
    EXPECT_EQ(player.TimerText(), "2 : 59") << "the clock starts with the first customer";
    game.Seconds(178.5);
    EXPECT_FALSE(game.Find(kShopTimeUp)->activeSelf()) << "half a second is still left";
    game.Seconds(1);
    EXPECT_EQ(player.TimerText(), "0 : 00");
    EXPECT_TRUE(game.Find(kShopTimeUp)->activeSelf());
    EXPECT_EQ(player.AnimatorAt("CharacterHolder/AnimationHolder")->currentStateName(), "CharacterMadDeparting");
    EXPECT_TRUE(player.Body("Order/Type1")->activeSelf()) << "the order stays as it was";
    KeyValueStore& store = game.store();
    EXPECT_FALSE(Holds(StoredList(store, "Finished"), 3));
    // A lost round leaves the tutorial unpassed. That is why the restarted shop at the end of this
    // test serves the six-part preset order again and not a random one of three.
    EXPECT_FALSE(store.HasKey("FSTut"));

    // "Again" opens a fresh shop with the full time and the customer back.
    game.Seconds(0.5);
    game.Click(kShopTimeUp + "/AnimationHolder/Body/ButtonRestart");
    game.Step(2);
    // The scene has the same name before and after a restart, so this line alone proves little;
    // the full clock, the waiting customer and the visible bell below show that the shop really
    // started over.
    ASSERT_EQ(game.SceneName(), "FlowerShop");
    EXPECT_FALSE(game.Find(kShopTimeUp)->activeSelf());
    EXPECT_EQ(player.TimerText(), "3 : 00");
    EXPECT_EQ(player.AnimatorAt("CharacterHolder/AnimationHolder")->currentStateName(), "Waiting");
    EXPECT_TRUE(player.Body("Order/Icon")->activeSelf());
    ServedOrder served = player.ServeOrder();
    EXPECT_EQ(served.parts.size(), 6u) << "the tutorial order comes again";
}

// Random taps all over the shop, the way a small child explores it: the shop
// keeps running, writes no error and leaves only for the map.
TEST(FlowerShopPlay, RandomTapsNeverBreakTheShop) {
    Harness game;
    ShopPlayer player(game);
    player.StartOnMapAt(15);
    player.ChooseStop(15);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // A constant seed gives the same taps on every run with the same standard library, so a
    // failure can be played again.
    std::mt19937 rng(20261224u);
    // Below the top bar, whose map and restart buttons would end the visit early.
    std::uniform_real_distribution<float> x(0, 1080), y(200, 1920);
    for (int tap = 0; tap < 400 && game.SceneName() == "FlowerShop"; ++tap) {
        // Braces evaluate from left to right, so x is always drawn before y; the tap sequence
        // depends on that order.
        const Vec2 p{x(rng), y(rng)};
        // The frame between press and lift lets the game see the finger down before it goes up
        // again.
        game.driver().PointerDown(p);
        game.Step();
        game.driver().PointerUp(p);
        // Taps 19, 39 and so on up to 399 are followed by 30 frames instead of one, which gives
        // routines and animations time to move on between the bursts.
        game.Step(tap % 20 == 19 ? 30 : 1);
    }
    game.Seconds(1);
    // The loop stops as soon as another scene is up, so a tap that leaves the shop is caught here.
    EXPECT_EQ(game.SceneName(), "FlowerShop");
    for (const auto& line : game.TakeLog()) {
        // rfind with position 0 matches only at the start of the line, whereas the routine message
        // below may stand anywhere in it.
        EXPECT_EQ(line.rfind("Error: ", 0), std::string::npos) << line;
        EXPECT_EQ(line.find("A routine failed"), std::string::npos) << line;
    }
}

// ---------------------------------------------------------------- a child who cannot read

// The shop's steps are said by the hint reminder; the hand comes back only
// where its clip points at what the order wants.
class ShopChildFirst : public ::testing::Test {
protected:
    // Call this first in a test: the reminder can only be looked up once the shop scene is loaded.
    // The last line throws away the hand triggers recorded so far, so tests see only what their
    // own steps cause.
    void Open(int stop) {
        player.StartOnMapAt(stop);
        player.ChooseStop(stop);
        ASSERT_FALSE(HasFatalFailure());
        reminder = HintReminder::InScene();
        ASSERT_NE(reminder, nullptr) << "the shop has its hint reminder";
        player.Triggers("Tutorial");
    }
    // Rings the bell; the order's type folder ("Order/Type1/").
    std::string CallCustomer() {
        game.Click(kShopBody + "Order/Icon");
        game.Seconds(0.5);
        // Anything but an active Type1 folder is taken to be a Type2 order, so the half second
        // above must be enough for the order to appear.
        return player.Body("Order/Type1")->activeSelf() ? "Order/Type1/" : "Order/Type2/";
    }
    // A shelf item that offers nothing of the order shown.
    std::string WrongItem(const std::string& order) {
        // Collects the shelf item for every part of the order, not just the next one, so an item
        // that is merely too early is not returned as wrong.
        std::vector<std::string> right;
        const BasketType type = order == "Order/Type1/" ? BasketType::Type1 : BasketType::Type2;
        for (const std::string& part : player.OrderParts(type))
            right.push_back(player.ShelfItemFor(part, game.Get<Image>(kShopBody + order + part)->GetSprite()));
        for (const auto& item : player.Body("Shelves")->children()) {
            const std::string path = "Shelves/" + item->name();
            if (item->activeSelf() && !Contains(right, path)) return path;
        }
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded here and the caller gets an empty path.
        ADD_FAILURE() << "every shelf item belongs to the order";
        return "";
    }
    std::string BasketItem(const std::string& order) {
        return player.ShelfItemFor("Basket", game.Get<Image>(kShopBody + order + "Basket")->GetSprite());
    }

    Harness game;
    // Declared after game because members are built in this order and the player is made from the
    // harness.
    ShopPlayer player{game};
    HintReminder* reminder = nullptr;
};

TEST_F(ShopChildFirst, OnAPassedShopWaitingSaysTheStepAndAWrongItemBringsItBack) {
    Open(7);
    EXPECT_TRUE(Contains(Said(game), "voice/ring-the-bell-for-a-customer")) << "the first step is said as the shop opens";
    // The two waits close in on the reminder from both sides: nothing half a second before
    // idleSeconds, the line by half a second after it. Said takes what it returns, so each check
    // hears only the time since the last one.
    game.Seconds(reminder->idleSeconds - 0.5);
    EXPECT_TRUE(Said(game).empty()) << "not yet";
    game.Seconds(1);
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/ring-the-bell-for-a-customer"}) << "and again after a wait";
    EXPECT_TRUE(player.Triggers("Tutorial").empty()) << "the hand has no clip for the bell";

    const std::string order = CallCustomer();
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/pick-the-basket-the-customer-wants"}) << "each new step is said";
    player.Triggers("Order/RedCover");
    game.Click(kShopBody + WrongItem(order));
    // The flash comes at once, while the spoken hint is still silent at 0.1 seconds and has been
    // heard by 0.7.
    EXPECT_EQ(player.Triggers("Order/RedCover"), std::vector<std::string>{"Flash"}) << "the rule's own answer";
    game.Seconds(0.1);
    EXPECT_TRUE(Said(game).empty());
    game.Seconds(0.6);
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/pick-the-basket-the-customer-wants"});
    // The hand's basket clip leads to the round wicker basket of the tutorial's order.
    const bool wicker = game.Get<Image>(kShopBody + order + "Basket")->GetSprite()->id == "flowershop/basket-round-wicker";
    EXPECT_EQ(player.Triggers("Tutorial"), wicker ? std::vector<std::string>{"basket"} : std::vector<std::string>{});

    // Only what the child sees and hears: the order, the counter and the store are as they were.
    EXPECT_EQ(GameManager::instance->numberOfFlowerShopOrders, 3);
    EXPECT_FALSE(player.Body("Made/Type1/Basket")->activeSelf());
    EXPECT_FALSE(player.Body("Made/Type2/Basket")->activeSelf());
    EXPECT_EQ(game.store().GetString("FSTut"), "true");

    // The right basket is progress: no reminder, and the wait starts over on the next step.
    const int reminders = reminder->reminders();
    game.Click(kShopBody + BasketItem(order));
    game.Step();
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/now-pick-the-paper"});
    game.Seconds(reminder->idleSeconds - 0.5);
    EXPECT_EQ(reminder->reminders(), reminders);
    game.Seconds(1);
    EXPECT_EQ(reminder->reminders(), reminders + 1);
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/now-pick-the-paper"});
}

TEST_F(ShopChildFirst, AWrongBasketAnswersWithTheMissSoundAndAWobble) {
    Open(7);
    const std::string order = CallCustomer();
    const std::string right = BasketItem(order);
    std::string wrong;
    // Looks for a basket in particular, not any wrong item as WrongItem would return, because the
    // miss sound and the wobble are tested on baskets.
    for (const auto& item : player.Body("Shelves")->children())
        if (item->activeSelf() && item->GetComponent<FlowerShopBasketOnClick>() && "Shelves/" + item->name() != right)
            wrong = "Shelves/" + item->name();
    ASSERT_FALSE(wrong.empty()) << "the shelf offers another basket";
    GameObject* basket = player.Body(wrong);
    const float angle = basket->localRotation();
    game.TakeSounds();
    game.Click(kShopBody + wrong);
    EXPECT_TRUE(Contains(game.TakeSounds(), "missDrop")) << "the tap is answered";
    game.Seconds(0.1);
    EXPECT_NE(basket->localRotation(), angle) << "the basket shakes its head";
    game.Seconds(0.6);
    // An exact comparison on purpose: the wobble has to put back the very angle it started from,
    // or repeated wrong taps could leave the basket tilted.
    EXPECT_EQ(basket->localRotation(), angle) << "and stands still again";
    EXPECT_FALSE(player.Body("Made/Type1/Basket")->activeSelf()) << "the wrong basket is not taken";
    EXPECT_FALSE(player.Body("Made/Type2/Basket")->activeSelf());

    game.TakeSounds();
    game.Click(kShopBody + right);
    EXPECT_FALSE(Contains(game.TakeSounds(), "missDrop")) << "the right basket is no miss";
}

TEST_F(ShopChildFirst, InTheTutorialShopAWrongItemBringsTheHandBackWithoutMovingTheTutorial) {
    Open(3);
    const std::string order = CallCustomer();
    ASSERT_EQ(order, "Order/Type1/") << "the tutorial's preset order";
    // Ringing the bell has already caused hand triggers and a spoken step; both are emptied here
    // so that the checks below see only the answer to the wrong item.
    player.Triggers("Tutorial");
    Said(game);
    const int tutorialIndex = player.Body("Tutorial")->GetComponent<TutorialScript>()->triggerIndex();
    game.Click(kShopBody + WrongItem(order));
    game.Seconds(0.7);
    EXPECT_EQ(player.Triggers("Tutorial"), std::vector<std::string>{"basket"});
    EXPECT_EQ(Said(game), std::vector<std::string>{"voice/pick-the-basket-the-customer-wants"});
    // The hand's clip is replayed without advancing the tutorial, so its index must equal the one
    // saved before the tap.
    EXPECT_EQ(player.Body("Tutorial")->GetComponent<TutorialScript>()->triggerIndex(), tutorialIndex);
    EXPECT_FALSE(game.store().HasKey("FSTut"));
}

TEST_F(ShopChildFirst, TheWinCheersPutsTheHandAwayAndNextStartsTheDecoration) {
    Open(3);
    for (int customer = 1; customer <= 3; ++customer) {
        player.ServeOrder();
        // A fatal failure inside ServeOrder returns only from that helper, so the loop has to stop
        // the test itself.
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(game.Find(kLevelComplete)->activeSelf());
    EXPECT_TRUE(Contains(game.TakeSounds(), "cheer"));
    EXPECT_EQ(player.AnimatorAt("Tutorial")->currentStateName(), "Hidden") << "no hand through the dim layer";
    EXPECT_TRUE(reminder->finished());
    game.engine().TakeSoundPlays();
    // One second longer than the idle wait, so a reminder still running after the win would have
    // come by now.
    game.Seconds(reminder->idleSeconds + 1);
    EXPECT_EQ(reminder->reminders(), 0) << "no reminder comes after the win";

    // The shop was won at stop 3, so Next must lead to stop 4, where the first Garden Decoration
    // level is.
    ExpectNextStartsStop(game, 4, "GardenDecoration1", LevelType::GardenDecoration);
}

}  // namespace
}  // namespace garden::testing
