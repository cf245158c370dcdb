// Orders by level under a seeded source: which parts an order has, the fixed
// sequence of draws, and the preset tutorial order.
#include <gtest/gtest.h>

#include <ostream>

#include "ShopFixture.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

namespace garden::testing {
namespace {

using Parts = std::vector<std::string>;

// Uses EXPECT because ASSERT needs a function returning void. If both holders or neither are
// shown, the test is marked failed but still gets a path to go on with.
std::string ShownHolder(ShopGame& shop) {
    const bool one = shop.Body("Order/Type1")->activeSelf(), two = shop.Body("Order/Type2")->activeSelf();
    EXPECT_NE(one, two) << "exactly one order holder shows";
    return one ? "Order/Type1" : "Order/Type2";
}

struct LevelParts {
    int level;
    Parts parts;
};
std::ostream& operator<<(std::ostream& out, const LevelParts& c) { return out << "level " << c.level; }


class OrdersOfALevel : public ::testing::TestWithParam<LevelParts> {};

TEST_P(OrdersOfALevel, ShowExactlyTheLevelsParts) {
    // A fifth time is supplied so that level 5 has a record. Without it the level would go back to
    // the map instead of drawing orders.
    ShopGame shop(ShopOptions{.times = {60, 50, 40, 30, 20}});
    shop.PlayLevel(GetParam().level);
    GameManager& gm = shop.manager();
    // Twelve draws in a row make it likely that both types turn up, and show that a new order
    // leaves no extra parts from the one before.
    for (int order = 0; order < 12; ++order) {
        gm.GenerateOrder();
        const std::string holder = ShownHolder(shop);
        EXPECT_EQ(shop.ShownParts(holder), GetParam().parts) << "order " << order;
        EXPECT_EQ(gm.activeOrderType, holder == "Order/Type1" ? BasketType::Type1 : BasketType::Type2);
        EXPECT_EQ(gm.activeBasketType, gm.activeOrderType);
    }
}

// Level 2 adds the ribbon, level 3 a card and level 4 the second card. Level 5 repeats level 4, so
// the set of parts stops growing there.
INSTANTIATE_TEST_SUITE_P(
    FlowerShop, OrdersOfALevel,
    ::testing::Values(LevelParts{1, {"Basket", "Canvas", "Flowers"}}, LevelParts{2, {"Basket", "Canvas", "Flowers", "Ribbon"}},
                      LevelParts{3, {"Basket", "Canvas", "Flowers", "Ribbon", "Card"}},
                      LevelParts{4, {"Basket", "Canvas", "Flowers", "Ribbon", "Card", "Card2"}},
                      LevelParts{5, {"Basket", "Canvas", "Flowers", "Ribbon", "Card", "Card2"}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// The pictures a level 4 order of a source seeded with `seed` is drawn from,
// in the fixed sequence type, basket, canvas, flowers, ribbon, card, second card.
struct Expected {
    std::string holder;
    Parts pictures;
};
Expected Predict(Random& r) {
    // The upper bound of Range is exclusive: (0, 2) gives 0 or 1, which selects one of the two
    // baskets, and (0, 3) below covers the three cards.
    const int t = r.Range(0, 2);
    const Parts baskets = t == 0 ? Parts{"t1/a", "t1/b"} : Parts{"t2/a", "t2/b"};
    const Parts canvases{"wrap/a", "wrap/b"}, flowers{"fl/a", "fl/b"}, ribbons{"bow/a", "bow/b"},
        cards{"card/x", "card/y", "card/z"};
    Parts p;
    // Each draw is a statement of its own, which fixes their sequence. Drawing inside the
    // arguments of one call would leave the order of evaluation to the compiler.
    p.push_back(baskets[size_t(r.Range(0, 2))]);
    p.push_back(canvases[size_t(r.Range(0, 2))]);
    p.push_back(flowers[size_t(r.Range(0, 2))]);
    p.push_back(ribbons[size_t(r.Range(0, 2))]);
    p.push_back(cards[size_t(r.Range(0, 3))]);
    p.push_back(cards[size_t(r.Range(0, 3))]);
    return {t == 0 ? "Order/Type1" : "Order/Type2", p};
}

TEST(FlowerShopOrders, TheDrawsComeInTheFixedSequenceAndBothTypesAppear) {
    ShopGame shop;
    shop.PlayLevel(4);
    // Seeded after the level has loaded, so draws made during loading cannot put the game's source
    // and the predictor out of step.
    shop.game().engine().random().Seed(2024);
    Random predictor(2024);
    int type2 = 0, sameCards = 0;
    for (int order = 0; order < 30; ++order) {
        shop.manager().GenerateOrder();
        // One prediction per generated order keeps both sources level. A draw added, dropped or
        // moved in the game would shift the orders that follow as well.
        const Expected e = Predict(predictor);
        ASSERT_EQ(ShownHolder(shop), e.holder) << "order " << order;
        EXPECT_EQ(shop.PictureIds(e.holder), e.pictures) << "order " << order;
        type2 += e.holder == "Order/Type2";
        sameCards += e.pictures[4] == e.pictures[5];
    }
    // Out of 30 orders about 15 are expected to be Type2. The wide bounds catch a type that hardly
    // ever or nearly always appears.
    EXPECT_GT(type2, 5);
    EXPECT_LT(type2, 25);
    EXPECT_GT(sameCards, 0) << "the two cards are drawn independently and may agree";
}

TEST(FlowerShopOrders, ThePresetTutorialOrderStillTakesTheTypeDraw) {
    ShopGame shop(ShopOptions{.tutorialPassed = false});
    shop.PlayLevel(1);
    GameManager& gm = shop.manager();
    shop.game().engine().random().Seed(7);
    shop.Forget();
    // Both types are set to the wrong value first, so reading Type1 afterwards proves that
    // generating the order wrote them.
    gm.activeBasketType = gm.activeOrderType = BasketType::Type2;
    gm.GenerateOrder();
    EXPECT_EQ(ShownHolder(shop), "Order/Type1");
    EXPECT_EQ(gm.activeOrderType, BasketType::Type1);
    EXPECT_EQ(gm.activeBasketType, BasketType::Type1);
    EXPECT_EQ(shop.ShownParts("Order/Type1"), (Parts{"Basket", "Canvas", "Flowers", "Ribbon", "Card", "Card2"}));
    EXPECT_EQ(shop.PictureIds("Order/Type1"), (Parts{"t1/a", "wrap/a", "fl/a", "bow/a", "card/x", "card/x"}));
    EXPECT_EQ(shop.TakeTriggers("Tutorial"), Parts{"basket"});
    // The next value of the source is the second of the seed's sequence.
    Random predictor(7);
    // Skips the one draw the preset order must have taken. Had it taken none or two, the sources
    // would stand at different places and the wide range below would almost surely show it.
    predictor.Range(0, 2);
    EXPECT_EQ(shop.game().engine().random().Range(0, 1000), predictor.Range(0, 1000));
}

TEST(FlowerShopOrders, WhileTheTutorialIsPendingEveryOrderOfALaterShopIsThePresetOne) {
    ShopGame shop(ShopOptions{.tutorialPassed = false});
    shop.PlayLevel(3);
    for (int order = 0; order < 3; ++order) {
        shop.manager().GenerateOrder();
        EXPECT_EQ(ShownHolder(shop), "Order/Type1");
        // A random order at level 3 has five parts, so six parts mark the preset one.
        EXPECT_EQ(shop.ShownParts("Order/Type1").size(), 6u);
    }
}

TEST(FlowerShopOrders, DrawingAnOrderHidesTheBellAndTheLastOrder) {
    ShopGame shop;
    shop.PlayLevel(4);
    // Both holders and their second cards are shown by hand, so whichever type is drawn, the other
    // one has something left to hide.
    shop.Body("Order/Type1")->SetActive(true);
    shop.Body("Order/Type2")->SetActive(true);
    shop.SetPart("Order/Type1", "Card2", true);
    shop.SetPart("Order/Type2", "Card2", true);
    shop.manager().GenerateOrder();
    EXPECT_FALSE(shop.Body("Order/Icon")->activeSelf());
    const std::string other = ShownHolder(shop) == "Order/Type1" ? "Order/Type2" : "Order/Type1";
    EXPECT_FALSE(shop.Body(other)->activeSelf());
    EXPECT_TRUE(shop.ShownParts(other).empty());
}

}  // namespace
}  // namespace garden::testing
