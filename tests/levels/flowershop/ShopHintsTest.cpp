// The flower shop's steps as its hint reminder sees them: the bell while no
// customer waits, each part of the order in bouquet order until it is on the
// counter with the ordered picture, then the check button; the hand is kept
// back wherever its clip, made for the tutorial's preset order, would point at
// another picture.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "core/GameManager.h"
#include "core/HintReminder.h"
#include "platform/GameObject.h"

namespace garden::testing {
namespace {

constexpr int kBell = 0, kBasket = 1, kCanvas = 2, kFlowers = 3, kRibbon = 4, kCard = 5, kCheck = 6;

class ShopHints : public ::testing::Test {
protected:
    explicit ShopHints(bool tutorialPassed = false) : shop({.tutorialPassed = tutorialPassed, .hints = true}) {}
    void SetUp() override {
        shop.PlayLevel(1);
        reminder = HintReminder::InScene();
        ASSERT_NE(reminder, nullptr);
    }
    // Clicks `item` under the level body and lets the step keeper see the result.
    void Tap(const std::string& item) {
        shop.Click(item);
        shop.game().Step();
    }

    ShopGame shop;
    HintReminder* reminder = nullptr;
};

TEST_F(ShopHints, TheStepFollowsTheTutorialOrderFromTheBellToTheCheckButton) {
    shop.game().Step();
    EXPECT_EQ(reminder->step(), kBell);
    const std::pair<const char*, int> taps[] = {
        {"Order/Icon", kBasket}, {"Shelves/Basket1A", kCanvas}, {"Shelves/CanvasA", kFlowers},
        {"Shelves/FlowersA", kRibbon}, {"Shelves/RibbonA", kCard},
        {"Shelves/CardX", kCard},  // the order has two cards
        {"Shelves/CardX", kCheck},
    };
    for (auto [item, step] : taps) {
        SCOPED_TRACE(item);
        Tap(item);
        EXPECT_EQ(reminder->step(), step);
        EXPECT_TRUE(reminder->handPoints) << "the preset order is where the hand's clips lead";
    }
    Tap("CheckButton");
    EXPECT_EQ(reminder->step(), kBell) << "served: the next customer is called with the bell";
}

TEST_F(ShopHints, AWrongPictureOnTheCounterIsStillTheStepToDo) {
    Tap("Order/Icon");
    Tap("Shelves/Basket1A");
    ASSERT_EQ(reminder->step(), kCanvas);
    Tap("Shelves/CanvasB");  // not in the order: only the flash
    EXPECT_EQ(reminder->step(), kCanvas);
    // A made part with another picture than the ordered one is not done.
    shop.SetPart("Made/Type1", "Canvas", true, "wrap/b");
    shop.game().Step();
    EXPECT_EQ(reminder->step(), kCanvas);
}

class ShopHintsAfterTheTutorial : public ShopHints {
protected:
    ShopHintsAfterTheTutorial() : ShopHints(true) {}
};

TEST_F(ShopHintsAfterTheTutorial, TheHandIsKeptBackWhereItsClipWouldPointAtAnotherPicture) {
    Tap("Order/Icon");
    // The order as a drawn one could be: a Type1 basket other than the preset's, the preset's paper.
    GameManager& gm = shop.manager();
    gm.activeOrderType = gm.activeBasketType = BasketType::Type1;
    shop.Body("Order/Type2")->SetActive(false);
    shop.Body("Order/Type1")->SetActive(true);
    for (const char* part : {"Flowers", "Ribbon", "Card", "Card2"}) shop.SetPart("Order/Type1", part, false);
    shop.SetPart("Order/Type1", "Basket", true, "t1/b");
    shop.SetPart("Order/Type1", "Canvas", true, "wrap/a");
    shop.game().Step();
    EXPECT_EQ(reminder->step(), kBasket);
    EXPECT_FALSE(reminder->handPoints) << "the basket clip leads to the preset's basket";

    Tap("Shelves/Basket1B");
    EXPECT_EQ(reminder->step(), kCanvas);
    EXPECT_TRUE(reminder->handPoints) << "the paper is the preset's";
    shop.SetPart("Order/Type1", "Canvas", true, "wrap/b");
    shop.game().Step();
    EXPECT_FALSE(reminder->handPoints);

    Tap("Shelves/CanvasB");
    EXPECT_EQ(reminder->step(), kCheck);
    EXPECT_TRUE(reminder->handPoints) << "the check button has no clip to mislead";
}

}  // namespace
}  // namespace garden::testing
