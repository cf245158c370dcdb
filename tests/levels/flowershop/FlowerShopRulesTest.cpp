// The flower shop's rules on the game manager: level set-up, the matching rule,
// serving a bouquet, the level end and the clock.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "ShopFixture.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

using Parts = std::vector<std::string>;

std::string Label(ShopGame& shop, const std::string& path) {
    auto* text = shop.game().Get<Text>(path);
    return text ? text->text : "<none>";
}

// ---------------------------------------------------------------- set-up

struct LoadCase {
    int level;
    int seconds;
};
// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << "level " << c.level; }


class LoadingALevel : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadingALevel, SetsItsTimeShowsTheBellWithThreeAndWaitsForTheFirstCustomer) {
    ShopGame shop;
    const int level = GetParam().level;
    shop.PlayLevel(level);
    GameManager& gm = shop.manager();
    EXPECT_EQ(gm.levelType, LevelType::FlowerShop);
    EXPECT_EQ(gm.levelNumber, level);
    EXPECT_EQ(gm.timer, GetParam().seconds);
    EXPECT_EQ(gm.numberOfFlowerShopOrders, 3);
    EXPECT_EQ(gm.activeBasketType, BasketType::Type1);
    // The expected text comes from TimerText itself, so this checks that the label follows the
    // timer and not how the time is written.
    EXPECT_EQ(Label(shop, "Canvas/Timer/Text"), GameManager::TimerText(GetParam().seconds));
    EXPECT_TRUE(shop.Body("Order/Icon")->activeSelf());
    EXPECT_EQ(Label(shop, std::string(ShopGame::kBody) + "Order/Icon/Text"), "3");
    EXPECT_FALSE(shop.Body("Order/Type1")->activeSelf());
    EXPECT_FALSE(shop.Body("Order/Type2")->activeSelf());
    EXPECT_TRUE(shop.ShownParts("Made/Type1").empty());
    EXPECT_TRUE(shop.ShownParts("Made/Type2").empty());
    EXPECT_FALSE(shop.Body("CheckButton")->activeSelf());
    EXPECT_TRUE(Contains(shop.game().TakeSounds(), "alert"));
    // Three seconds pass with the bell unanswered, and the timer must still hold its full time.
    shop.game().Seconds(3);
    EXPECT_EQ(gm.timer, GetParam().seconds) << "the clock waits for the bell";
}

INSTANTIATE_TEST_SUITE_P(FlowerShop, LoadingALevel,
                         ::testing::Values(LoadCase{1, 60}, LoadCase{2, 50}, LoadCase{3, 40}, LoadCase{4, 30}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(FlowerShopLoad, EachLevelIsPlayedAtItsShippedMapStop) {
    // The first entry spells out std::pair and so fixes the element type that the plain braces
    // after it are converted to.
    for (auto [level, stop] : {std::pair{1, 3}, {2, 7}, {3, 11}, {4, 15}}) {
        // Four levels share one test, so the trace adds the level to a failure's message.
        SCOPED_TRACE(level);
        ShopGame shop;
        shop.PlayLevel(level);
        EXPECT_EQ(shop.manager().mapLevelNumber, stop);
        EXPECT_EQ(shop.manager().levelNumber, level);
        EXPECT_EQ(shop.game().SceneName(), "FlowerShop");
    }
}

TEST(FlowerShopLoad, ALevelWithoutARecordSaysSoAndGoesBackToTheMap) {
    ShopGame shop;
    Harness& game = shop.game();
    // The way back leads through TransitionScene to Map, so both scenes are added before the level
    // is started.
    game.AddScene("TransitionScene", R"({"objects": [{"name": "Canvas", "components": [{"kind": "Canvas"}, {"kind": "TransitionScene"}]}]})");
    game.AddScene("Map", R"({"objects": [{"name": "Canvas", "components": [{"kind": "Canvas"}]}]})");
    // Level 5 lies one past the four records, the nearest number that has none.
    shop.PlayLevel(5);
    const auto log = game.TakeLog();
    EXPECT_TRUE(Contains(log, "Error: GameManager: no flowerShopLevels record for flower shop level 5 (4 records); back to the map"))
        << ::testing::PrintToString(log);
    EXPECT_EQ(game.SceneName(), "TransitionScene");
    game.Seconds(0.5);
    EXPECT_EQ(game.SceneName(), "Map");
    // A start that was given up must not leave the manager registered for scene loads, or it would
    // still react to later scenes.
    EXPECT_FALSE(shop.manager().onSceneLoadedRegistered());
}

// ---------------------------------------------------------------- the matching rule

// One part of a holder set up for a case: shown or hidden, with a picture ("" keeps it).
struct PartSet {
    std::string holder, part;
    bool shown;
    std::string picture;
};
using Steps = std::vector<PartSet>;

struct MatchCase {
    const char* name;
    int level;
    // Used for the active order and the active basket alike, so it decides which Order holder and
    // which Made holder are compared.
    BasketType orderType;
    Steps setUp;  // applied in order to the cleared shop
    bool matches;
};
std::ostream& operator<<(std::ostream& out, const MatchCase& c) { return out << c.name; }


class MatchingRule : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchingRule, ComparesEveryShownPartOfTheOrderWithTheMadeHolderOfTheOrdersType) {
    const MatchCase& c = GetParam();
    ShopGame shop;
    shop.PlayLevel(c.level);
    GameManager& gm = shop.manager();
    // The fields are set directly instead of ringing the bell, so that the case alone decides what
    // is ordered.
    gm.activeOrderType = gm.activeBasketType = c.orderType;
    gm.numberOfFlowerShopOrders = 2;
    const std::string type = c.orderType == BasketType::Type1 ? "Type1" : "Type2";
    // The order's holder has to be active: while it is hidden nothing matches, whatever its parts
    // show.
    shop.Body("Order/" + type)->SetActive(true);
    for (const PartSet& p : c.setUp) shop.SetPart(p.holder, p.part, p.shown, p.picture);
    // Clears what the set-up left recorded, so the sounds and triggers below belong to the one
    // CheckIfCreationDone call.
    shop.Forget();

    gm.CheckIfCreationDone();
    const auto sounds = shop.game().TakeSounds();
    // The "flowers" sound is expected with or without a match; the check button, "particle" and
    // both triggers depend on the result.
    EXPECT_EQ(Count(sounds, "flowers"), 1) << "every call sounds";
    EXPECT_EQ(shop.Body("CheckButton")->activeSelf(), c.matches);
    EXPECT_EQ(Contains(sounds, "particle"), c.matches);
    EXPECT_EQ(shop.TakeTriggers("Sparkles"), c.matches ? Parts{"SparkleFlowerShop"} : Parts{});
    EXPECT_EQ(shop.TakeTriggers("Tutorial"), c.matches ? Parts{"none"} : Parts{});
}

// A three-part order of Type1 (t1/b, wrap/b, fl/b) and the same bouquet made.
const Steps kOrder1 = {
    {"Order/Type1", "Basket", true, "t1/b"}, {"Order/Type1", "Canvas", true, "wrap/b"},
    {"Order/Type1", "Flowers", true, "fl/b"}};
const Steps kMade1 = {
    {"Made/Type1", "Basket", true, "t1/b"}, {"Made/Type1", "Canvas", true, "wrap/b"},
    {"Made/Type1", "Flowers", true, "fl/b"}};

// The fold appends the lists from left to right, and steps are applied in that order, so a later
// step for the same part wins: kMade1 followed by Flowers with fl/a leaves fl/a in the made
// bouquet.
template <class... Lists> auto Join(const Lists&... lists) {
    Steps all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

// The comparison runs one way, from the shown order parts to the made ones. An extra made Ribbon
// therefore does no harm, and an order showing no part matches at once. A made part must be
// visible too: the hidden Canvas keeps wrap/b and still fails. Card and Card2 are compared
// separately, so one placed card/y does not serve for two. The Type2 case sets its basket to t2/a
// again after kMade1, which would otherwise leave t1/b there; the bouquet fails because it stands
// in Made/Type1.
INSTANTIATE_TEST_SUITE_P(
    FlowerShop, MatchingRule,
    ::testing::Values(
        MatchCase{"TheSameBouquet", 1, BasketType::Type1, Join(kOrder1, kMade1), true},
        MatchCase{"AnExtraPartTheOrderLacks", 1, BasketType::Type1,
                  Join(kOrder1, kMade1, Steps{
                                                     {"Made/Type1", "Ribbon", true, "bow/b"}}),
                  true},
        MatchCase{"AHiddenOrderPartIsNotCompared", 1, BasketType::Type1,
                  Join(kOrder1, kMade1, Steps{
                                            {"Order/Type1", "Ribbon", false, "bow/a"}, {"Made/Type1", "Ribbon", true, "bow/b"}}),
                  true},
        MatchCase{"ADifferentPicture", 1, BasketType::Type1,
                  Join(kOrder1, kMade1, Steps{
                                            {"Made/Type1", "Flowers", true, "fl/a"}}),
                  false},
        MatchCase{"AMissingPartWithTheRightPictureHidden", 1, BasketType::Type1,
                  Join(kOrder1, kMade1, Steps{
                                            {"Made/Type1", "Canvas", false, ""}}),
                  false},
        MatchCase{"TheBouquetInTheOtherBasketTypesHolder", 1, BasketType::Type2,
                  Join(Steps{
                           {"Order/Type2", "Basket", true, "t2/a"}, {"Order/Type2", "Canvas", true, "wrap/b"},
                           {"Order/Type2", "Flowers", true, "fl/b"}, {"Made/Type1", "Basket", true, "t2/a"}},
                       kMade1, Steps{
                                   {"Made/Type1", "Basket", true, "t2/a"}}),
                  false},
        MatchCase{"TwoEqualCardsWithOneCardPlaced", 4, BasketType::Type1,
                  Join(kOrder1, kMade1, Steps{
                                            {"Order/Type1", "Card", true, "card/y"}, {"Order/Type1", "Card2", true, "card/y"},
                                            {"Made/Type1", "Card", true, "card/y"}}),
                  false},
        MatchCase{"TwoEqualCardsBothPlaced", 4, BasketType::Type1,
                  Join(kOrder1, kMade1, Steps{
                                            {"Order/Type1", "Card", true, "card/y"}, {"Order/Type1", "Card2", true, "card/y"},
                                            {"Made/Type1", "Card", true, "card/y"}, {"Made/Type1", "Card2", true, "card/y"}}),
                  true},
        MatchCase{"AnOrderWithNoPartShownAsksForNothing", 1, BasketType::Type1, Join(kMade1), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlowerShopMatch, AnOrderHolderThatIsHiddenNeverMatches) {
    ShopGame shop;
    shop.PlayLevel(2);
    // These are the parts of the case TheSameBouquet, which does match, so the hidden holder is
    // what keeps the button away.
    for (const PartSet& p : Join(kOrder1, kMade1)) shop.SetPart(p.holder, p.part, p.shown, p.picture);
    shop.Body("Order/Type1")->SetActive(false);
    shop.manager().CheckIfCreationDone();
    EXPECT_FALSE(shop.Body("CheckButton")->activeSelf());
}

struct PassCase {
    int level;
    bool passes;
};
std::ostream& operator<<(std::ostream& out, const PassCase& c) { return out << "level " << c.level; }


class TutorialPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(TutorialPass, OnlyABouquetOfTheFirstShopPassesTheTutorial) {
    // With the tutorial not yet passed the first order is the preset one, which is why a fixed
    // list of shelf items can build it on each level tried.
    ShopGame shop(ShopOptions{.tutorialPassed = false});
    shop.PlayLevel(GetParam().level);
    shop.Click("Order/Icon");
    // CardX is clicked twice because the order asks for two cards, and each click fills one of the
    // card places.
    for (const char* item : {"Basket1A", "CanvasA", "FlowersA", "RibbonA", "CardX", "CardX"}) shop.Click("Shelves/" + std::string(item));
    EXPECT_TRUE(shop.Body("CheckButton")->activeSelf()) << "the preset order is built";
    EXPECT_EQ(GlobalVariables::FSTutorialPassed, GetParam().passes);
    // On the other levels the bouquet is accepted as well, but the key must be absent altogether,
    // not merely stored with another value.
    EXPECT_EQ(shop.game().store().HasKey("FSTut"), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(FlowerShop, TutorialPass, ::testing::Values(PassCase{1, true}, PassCase{2, false}, PassCase{4, false}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// ---------------------------------------------------------------- serving and the level end

// Builds the shown order by clicking the shelf items that offer its parts.
void BuildShownOrder(ShopGame& shop) {
    GameManager& gm = shop.manager();
    const std::string order = gm.activeOrderType == BasketType::Type1 ? "Order/Type1/" : "Order/Type2/";
    // Both calls want the holder without the slash at its end, so the last character is cut off.
    const auto ids = shop.PictureIds(order.substr(0, order.size() - 1));
    const auto shown = shop.ShownParts(order.substr(0, order.size() - 1));
    // Leads from a picture to the shelf item that offers it. The look-up uses at(), which throws
    // on an unlisted id, so a new picture in the shop needs an entry here.
    static const std::map<std::string, std::string> items{
        {"t1/a", "Basket1A"}, {"t1/b", "Basket1B"}, {"t2/a", "Basket2A"}, {"t2/b", "Basket2B"},
        {"wrap/a", "CanvasA"}, {"wrap/b", "CanvasB"}, {"fl/a", "FlowersA"}, {"fl/b", "FlowersB"},
        {"bow/a", "RibbonA"}, {"bow/b", "RibbonB"}, {"card/x", "CardX"}, {"card/y", "CardY"}, {"card/z", "CardZ"}};
    // The names must stand in the order in which PictureIds returns its pictures, because names[i]
    // and ids[i] are taken as the same part. Hidden parts are skipped, and two equal cards click
    // the same item twice.
    const Parts names{"Basket", "Canvas", "Flowers", "Ribbon", "Card", "Card2"};
    for (size_t i = 0; i < names.size(); ++i)
        if (Contains(shown, names[i])) shop.Click("Shelves/" + items.at(ids[i]));
}

TEST(FlowerShopServing, TheCheckButtonHandsTheBouquetToTheCustomerAndTheBellComesBack) {
    ShopGame shop;
    shop.PlayLevel(4);
    GameManager& gm = shop.manager();
    shop.Click("Order/Icon");
    BuildShownOrder(shop);
    ASSERT_TRUE(shop.Body("CheckButton")->activeSelf());
    const std::string type = gm.activeOrderType == BasketType::Type1 ? "Type1" : "Type2";
    // Noted before the click, since serving empties the Made holder and the pictures are then
    // looked for in the customer's basket.
    const auto made = shop.PictureIds("Made/" + type);
    shop.Forget();

    shop.Click("CheckButton");
    const auto sounds = shop.game().TakeSounds();
    EXPECT_TRUE(Contains(sounds, "buttonClick"));
    EXPECT_TRUE(Contains(sounds, "alert")) << "another customer follows";
    EXPECT_EQ(gm.numberOfFlowerShopOrders, 2);
    EXPECT_EQ(shop.PictureIds("CharacterHolder/AnimationHolder/Basket/" + type), made);
    EXPECT_EQ(shop.ShownParts("CharacterHolder/AnimationHolder/Basket/" + type),
              (Parts{"Basket", "Canvas", "Flowers", "Ribbon", "Card", "Card2"}));
    // The list must hold exactly this one state, so a second departure or another animation would
    // fail too.
    EXPECT_EQ(shop.AnimatorAt("CharacterHolder/AnimationHolder")->TakePlayedStates(), Parts{"CharacterHappyDeparting"});
    EXPECT_FALSE(shop.Body("CheckButton")->activeSelf()) << "one bouquet is served once";
    EXPECT_TRUE(shop.ShownParts("Made/" + type).empty());
    EXPECT_FALSE(shop.Body("Order/" + type)->activeSelf());
    EXPECT_TRUE(shop.Body("Order/Icon")->activeSelf());
    EXPECT_EQ(Label(shop, std::string(ShopGame::kBody) + "Order/Icon/Text"), "2");

    // The next bell clears what the customer carried away.
    shop.Click("Order/Icon");
    // The served bouquet stays in the customer's basket until this bell.
    EXPECT_TRUE(shop.ShownParts("CharacterHolder/AnimationHolder/Basket/" + type).empty());
}

TEST(FlowerShopServing, TheLastBouquetFreezesTheClockAndItsCheckButtonEndsTheLevel) {
    ShopGame shop;
    shop.PlayLevel(1);
    GameManager& gm = shop.manager();
    Harness& game = shop.game();
    // Serves two of the three customers, with one second of play for each, so that the third
    // bouquet is the last.
    for (int customer = 1; customer <= 2; ++customer) {
        shop.Click("Order/Icon");
        BuildShownOrder(shop);
        game.Seconds(1);
        shop.Click("CheckButton");
    }
    // Read after the second customer is served and before the third bell. Unlike the wait for the
    // first customer, this one costs time: two seconds take two off the timer.
    const int before = gm.timer;
    game.Seconds(2);
    EXPECT_EQ(gm.timer, before - 2) << "the clock runs while the bell waits";
    shop.Click("Order/Icon");
    BuildShownOrder(shop);
    ASSERT_TRUE(shop.Body("CheckButton")->activeSelf());
    const int frozen = gm.timer;
    // Ten seconds go by between finishing the last bouquet and handing it over, and none may be
    // counted.
    game.Seconds(10);
    EXPECT_EQ(gm.timer, frozen) << "the clock stops with the last bouquet";
    // Drops earlier sounds, as the bells before this point also gave "alert".
    game.TakeSounds();
    shop.Click("CheckButton");
    EXPECT_FALSE(Contains(game.TakeSounds(), "alert")) << "no customer follows the third";
    EXPECT_EQ(gm.numberOfFlowerShopOrders, 0);
    EXPECT_EQ(Label(shop, std::string(ShopGame::kBody) + "Order/Icon/Text"), "0");
    // The flower shop ends with this pop-up too, although it is named for the garden decoration.
    EXPECT_TRUE(game.Find("Canvas/PopUps/PopUpLevelCompleteGardenDecoration")->activeSelf());
    EXPECT_FALSE(game.Find("Canvas/PopUps/PopUpTimeUp")->activeSelf());
    // The stored number is the map stop and not the shop level: level 1 is played at stop 3.
    EXPECT_EQ(game.store().GetString("Finished"), "3,");
    // Seventy seconds are more than the level's whole 60, so a clock still running would bring up
    // the time-up pop-up.
    game.Seconds(70);
    EXPECT_FALSE(game.Find("Canvas/PopUps/PopUpTimeUp")->activeSelf()) << "a finished level never runs out of time";
}

TEST(FlowerShopServing, TimeUpSendsTheCustomerAwayCrossAndKeepsTheOrder) {
    ShopGame shop;
    shop.PlayLevel(4);
    Harness& game = shop.game();
    shop.Click("Order/Icon");
    shop.Click("Shelves/CanvasA");
    // Kept from before the time runs out, to compare with the parts shown afterwards.
    const auto order = shop.ShownParts(shop.manager().activeOrderType == BasketType::Type1 ? "Order/Type1" : "Order/Type2");
    // Level 4 has 30 seconds, so 31 carry the clock past its end.
    game.Seconds(31);
    EXPECT_TRUE(game.Find("Canvas/PopUps/PopUpTimeUp")->activeSelf());
    EXPECT_EQ(shop.AnimatorAt("CharacterHolder/AnimationHolder")->TakePlayedStates(), Parts{"CharacterMadDeparting"});
    EXPECT_EQ(shop.ShownParts(shop.manager().activeOrderType == BasketType::Type1 ? "Order/Type1" : "Order/Type2"), order);
    // A level lost on time adds no stop to the finished ones, so the text stays empty.
    EXPECT_EQ(game.store().GetString("Finished"), "");
}

TEST(FlowerShopServing, EachBellRestartsTheClockFromTheSecondsLeft) {
    ShopGame shop;
    shop.PlayLevel(1);
    GameManager& gm = shop.manager();
    shop.Click("Order/Icon");
    // The half second puts the reading of the timer between two ticks and not on one.
    shop.game().Seconds(5.5);
    const int left = gm.timer;
    // With the countdown stopped, three more seconds must leave the timer where it was.
    gm.StopTimerCoroutine();
    shop.game().Seconds(3);
    EXPECT_EQ(gm.timer, left);
    // Clicking the bell again is possible only between orders: serve first.
    BuildShownOrder(shop);
    shop.Click("CheckButton");
    shop.Click("Order/Icon");
    // No time is let pass after the bell, so the one second is taken as the countdown starts. It
    // goes on from the seconds left and does not return to the level's 60.
    EXPECT_EQ(gm.timer, left - 1) << "the countdown goes on from where it stood";
}

}  // namespace
}  // namespace garden::testing
