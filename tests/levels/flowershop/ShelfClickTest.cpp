// The shelf items' clicks: refused pictures, what each item places, the card
// rule, the move of a half-made bouquet between the two layouts, the tutorial
// hand's walk-through, and shops built from faulty data.
#include <gtest/gtest.h>

#include <ostream>

#include "ShopFixture.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "levels/shared/TutorialScript.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"

namespace garden::testing {
namespace {

using Parts = std::vector<std::string>;

// Names of the children under Body/Shelves in the test level; each is appended to "Shelves/" to
// make a click path, so a name must match the scene exactly.
const Parts kShelf{"Basket1A", "Basket1B", "Basket2A", "Basket2B", "CanvasA", "CanvasB", "FlowersA",
                   "FlowersB", "RibbonA", "RibbonB", "CardX", "CardY", "CardZ"};

// A Type1 order of level 4 set by hand: t1/b, wrap/b, fl/b, bow/b and the two cards.
void SetOrder(ShopGame& shop, const std::string& card, const std::string& card2, bool card2Shown = true) {
    GameManager& gm = shop.manager();
    // The ordered layout and the layout being built are held separately. Both are set to Type1
    // here, and a test that wants them to differ changes activeBasketType afterwards.
    gm.activeOrderType = gm.activeBasketType = BasketType::Type1;
    // The bell is hidden and the holder shown by hand instead of clicking the bell, because a
    // generated order would hold pictures the test cannot know beforehand.
    shop.Body("Order/Icon")->SetActive(false);
    shop.Body("Order/Type1")->SetActive(true);
    shop.SetPart("Order/Type1", "Basket", true, "t1/b");
    shop.SetPart("Order/Type1", "Canvas", true, "wrap/b");
    shop.SetPart("Order/Type1", "Flowers", true, "fl/b");
    shop.SetPart("Order/Type1", "Ribbon", true, "bow/b");
    shop.SetPart("Order/Type1", "Card", true, card);
    // The second card's picture is written even when the card stays hidden, which lets the card
    // cases put a leftover picture in a hidden part.
    shop.SetPart("Order/Type1", "Card2", card2Shown, card2);
}

// ---------------------------------------------------------------- refused clicks

TEST(ShelfClicks, BetweenOrdersEveryItemOnlyFlashesTheRedCover) {
    ShopGame shop;
    shop.PlayLevel(4);
    // Drops whatever loading the level recorded, so the first item's check sees only its own
    // click.
    shop.Forget();
    for (const std::string& item : kShelf) {
        shop.Click("Shelves/" + item);
        // Taking the triggers also empties the record, so each pass must find exactly one Flash; a
        // second flash from the same click would fail the comparison.
        EXPECT_EQ(shop.TakeTriggers("Order/RedCover"), Parts{"Flash"}) << item;
    }
    // Both layouts are checked because the shelf list holds baskets of both types, and either
    // could have filled its own holder.
    EXPECT_TRUE(shop.ShownParts("Made/Type1").empty());
    EXPECT_TRUE(shop.ShownParts("Made/Type2").empty());
    EXPECT_TRUE(shop.game().TakeSounds().empty());
}

TEST(ShelfClicks, AnItemNotInTheOrderChangesNothingButTheFlash) {
    // Without the stored tutorial flag, the first order is the preset one, so its pictures are
    // known without setting them by hand.
    ShopGame shop(ShopOptions{.tutorialPassed = false});
    shop.PlayLevel(1);
    shop.Click("Order/Icon");  // the preset order: t1/a, wrap/a, fl/a, bow/a, card/x, card/x
    // One accepted click comes first, so there is a half-made bouquet that the refused clicks
    // could damage.
    shop.Click("Shelves/CanvasA");
    shop.Forget();
    // The two baskets are refused for different reasons: Basket2A is of the other type, while
    // Basket1B has the right type but the wrong picture. The rest are the wrong variant of each
    // remaining kind.
    for (const char* item : {"Basket2A", "Basket1B", "CanvasB", "FlowersB", "RibbonB", "CardY"}) {
        shop.Click("Shelves/" + std::string(item));
        EXPECT_EQ(shop.TakeTriggers("Order/RedCover"), Parts{"Flash"}) << item;
        EXPECT_TRUE(shop.TakeTriggers("Tutorial").empty()) << item;
    }
    // Basket2A is Type2, so this would fail if a refused basket switched the layout before the
    // order was checked.
    EXPECT_EQ(shop.manager().activeBasketType, BasketType::Type1);
    // CanvasA alone accounts for both parts, since placing a wrapping also shows the basket.
    EXPECT_EQ(shop.ShownParts("Made/Type1"), (Parts{"Basket", "Canvas"}));
    EXPECT_TRUE(shop.ShownParts("Made/Type2").empty());
    EXPECT_TRUE(shop.game().TakeSounds().empty());
}

// ---------------------------------------------------------------- what each item places

struct PlaceCase {
    // One shelf item, the made part it must fill and the picture expected there. The item name
    // also becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* item;
    const char* part;
    const char* picture;  // the picture placed
};
// Lets a failure message print the item's name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const PlaceCase& c) { return out << c.item; }


// Holds no state of its own; each case builds a fresh ShopGame, so nothing placed by one case
// reaches the next.
class ShelfItem : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ShelfItem, PlacesItsPictureAndBringsTheBasketAsItLastWas) {
    const PlaceCase& c = GetParam();
    ShopGame shop;
    shop.PlayLevel(4);
    // Two different cards make the destination unambiguous: CardY can only belong in Card, and
    // CardZ only in Card2.
    SetOrder(shop, "card/y", "card/z");
    // The leftover basket differs from the ordered t1/b, so the later check can tell a basket that
    // kept its picture from one filled in from the order.
    shop.SetPart("Made/Type1", "Basket", false, "t1/a");  // what the last order left
    shop.Forget();
    shop.Click("Shelves/" + std::string(c.item));
    EXPECT_TRUE(shop.TakeTriggers("Order/RedCover").empty());
    // A part other than the basket brings the basket along. CanvasB, for example, must give Basket
    // and Canvas, in the holder's child order.
    const Parts expected = std::string(c.part) == "Basket" ? Parts{"Basket"} : Parts{"Basket", c.part};
    EXPECT_EQ(shop.ShownParts("Made/Type1"), expected);
    const Parts ids = shop.PictureIds("Made/Type1");
    // Follows the child order of the holder, so an index here is also the index into the picture
    // ids. This holds because no part is left out of the scene in this test.
    const Parts names{"Basket", "Canvas", "Flowers", "Ribbon", "Card", "Card2"};
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == c.part) {
            EXPECT_EQ(ids[i], c.picture);
        }
    }
    // After FlowersB, for instance, the basket is shown but still holds t1/a although the order
    // asks for t1/b; only a basket click changes its picture.
    if (std::string(c.part) != "Basket") {
        EXPECT_EQ(ids[0], "t1/a") << "the basket keeps its last picture";
    }
    EXPECT_EQ(Count(shop.game().TakeSounds(), "flowers"), 1);
    EXPECT_FALSE(shop.Body("CheckButton")->activeSelf()) << "one part is not the bouquet";
}

// Only the B items and the two cards appear because the order set by hand asks for exactly those
// pictures; an A item would be refused.
INSTANTIATE_TEST_SUITE_P(FlowerShop, ShelfItem,
                         ::testing::Values(PlaceCase{"Basket1B", "Basket", "t1/b"}, PlaceCase{"CanvasB", "Canvas", "wrap/b"},
                                           PlaceCase{"FlowersB", "Flowers", "fl/b"}, PlaceCase{"RibbonB", "Ribbon", "bow/b"},
                                           PlaceCase{"CardY", "Card", "card/y"}, PlaceCase{"CardZ", "Card2", "card/z"}),
                         [](const auto& info) { return std::string(info.param.item); });

// The shelf images of these items show "roll" and "spool", so placing the displayed picture would
// give ids that no order contains. The made parts start with wrap/a and bow/a, so the expected ids
// cannot be left over from the start either.
TEST(ShelfClicks, WrappingAndRibbonItemsPlaceThePictureSetOnThemNotTheOneTheyShow) {
    ShopGame shop;
    shop.PlayLevel(4);
    SetOrder(shop, "card/y", "card/z");
    shop.Click("Shelves/CanvasB");
    shop.Click("Shelves/RibbonB");
    const Parts ids = shop.PictureIds("Made/Type1");
    EXPECT_EQ(ids[1], "wrap/b");
    EXPECT_EQ(ids[3], "bow/b");
}

TEST(ShelfClicks, ClickingAPlacedItemAgainPlacesItAgainAndSparklesAgain) {
    ShopGame shop;
    shop.PlayLevel(4);
    SetOrder(shop, "card/y", "card/z");
    for (const char* item : {"Basket1B", "CanvasB", "FlowersB", "RibbonB", "CardY", "CardZ"}) shop.Click("Shelves/" + std::string(item));
    // The rest of the test is about a finished bouquet, so it stops here if the six clicks did not
    // complete the order.
    ASSERT_TRUE(shop.Body("CheckButton")->activeSelf());
    // Clears the sounds and sparkles of the six first placements, leaving only the repeated click
    // to be counted.
    shop.Forget();
    shop.Click("Shelves/FlowersB");
    EXPECT_EQ(Count(shop.game().TakeSounds(), "flowers"), 1);
    EXPECT_EQ(shop.TakeTriggers("Sparkles"), Parts{"SparkleFlowerShop"});
}

// ---------------------------------------------------------------- the card rule

struct CardCase {
    // An order's two cards, the card items clicked in turn, and the cards and match expected at
    // the end. A hidden second card may still carry a picture.
    const char* name;
    const char* card;
    const char* card2;
    bool card2Shown;
    Parts clicks;
    Parts madeCards;  // pictures of the made card and second card, "" when hidden
    bool matches;
};
// Prints the case by name when a check fails.
std::ostream& operator<<(std::ostream& out, const CardCase& c) { return out << c.name; }


// Stateless like the fixture above; the order is set anew from each case's cards.
class CardRule : public ::testing::TestWithParam<CardCase> {};

TEST_P(CardRule, FillsTheCardsOfTheBouquet) {
    const CardCase& c = GetParam();
    ShopGame shop;
    shop.PlayLevel(4);
    SetOrder(shop, c.card, c.card2, c.card2Shown);
    // The four other parts are matched first, so whether the check button appears depends on the
    // cards alone.
    for (const char* item : {"Basket1B", "CanvasB", "FlowersB", "RibbonB"}) shop.Click("Shelves/" + std::string(item));
    for (const std::string& item : c.clicks) shop.Click("Shelves/" + item);
    const Parts shown = shop.ShownParts("Made/Type1");
    const Parts ids = shop.PictureIds("Made/Type1");
    // Made cards hold card/x from the start even while hidden, so the picture counts only if the
    // part is shown; otherwise an untouched card would look placed.
    const Parts made{Contains(shown, "Card") ? ids[4] : "", Contains(shown, "Card2") ? ids[5] : ""};
    EXPECT_EQ(made, c.madeCards);
    EXPECT_EQ(shop.Body("CheckButton")->activeSelf(), c.matches);
}

// A card goes to the part whose ordered picture it equals. With card/x and card/y ordered,
// clicking CardY first fills Card2, and CardX then fills Card. With card/y twice, the first click
// fills Card and the second fills Card2. A hidden second card is not needed for the match, yet it
// is still filled when its leftover picture equals the clicked card; when it holds card/z, the
// second CardX click leaves it hidden.
INSTANTIATE_TEST_SUITE_P(
    FlowerShop, CardRule,
    ::testing::Values(CardCase{"FirstThenSecond", "card/x", "card/y", true, {"CardX", "CardY"}, {"card/x", "card/y"}, true},
                      CardCase{"SecondThenFirst", "card/x", "card/y", true, {"CardY", "CardX"}, {"card/x", "card/y"}, true},
                      CardCase{"TwoEqualCardsNeedTwoClicks", "card/y", "card/y", true, {"CardY"}, {"card/y", ""}, false},
                      CardCase{"TwoEqualCardsPlacedTwice", "card/y", "card/y", true, {"CardY", "CardY"}, {"card/y", "card/y"}, true},
                      // Below level 4 the second card is hidden but may still hold a picture.
                      CardCase{"HiddenSecondCardHoldingTheSamePicture", "card/x", "card/x", false, {"CardX", "CardX"},
                               {"card/x", "card/x"}, true},
                      CardCase{"HiddenSecondCardHoldingAnotherPicture", "card/x", "card/z", false, {"CardX", "CardX"},
                               {"card/x", ""}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the two layouts

TEST(ShelfClicks, ABasketOfTheOtherTypeMovesTheHalfMadeBouquetToItsLayout) {
    ShopGame shop;
    shop.PlayLevel(2);
    GameManager& gm = shop.manager();
    SetOrder(shop, "card/y", "card/z", false);
    // No picture is passed, so the card keeps card/y and is only hidden. The order is now basket,
    // wrapping, flowers and ribbon.
    shop.SetPart("Order/Type1", "Card", false);
    gm.activeBasketType = BasketType::Type2;  // building in the tall layout
    // The order is still Type1, but the parts land in the active Type2 layout: acceptance follows
    // the order, placement follows the basket type.
    shop.Click("Shelves/CanvasB");
    shop.Click("Shelves/FlowersB");
    ASSERT_EQ(shop.ShownParts("Made/Type2"), (Parts{"Basket", "Canvas", "Flowers"}));
    // Puts a different wrapping in the destination, so finding wrap/b there later proves that the
    // picture moved along with the part.
    shop.SetPart("Made/Type1", "Canvas", false, "wrap/a");

    shop.Click("Shelves/Basket1B");
    EXPECT_EQ(gm.activeBasketType, BasketType::Type1);
    EXPECT_TRUE(shop.ShownParts("Made/Type2").empty());
    EXPECT_EQ(shop.ShownParts("Made/Type1"), (Parts{"Basket", "Canvas", "Flowers"}));
    const Parts ids = shop.PictureIds("Made/Type1");
    // The basket's picture comes from the clicked item; the wrapping and flowers below it come
    // from the other layout.
    EXPECT_EQ(ids[0], "t1/b");
    EXPECT_EQ(ids[1], "wrap/b");
    EXPECT_EQ(ids[2], "fl/b");
    // The ribbon is the only ordered part still open, so the button appearing shows that the moved
    // parts count towards the match.
    shop.Click("Shelves/RibbonB");
    EXPECT_TRUE(shop.Body("CheckButton")->activeSelf());
}

TEST(ShelfClicks, ChangeBasketMovesOnlyToTheOtherType) {
    ShopGame shop;
    shop.PlayLevel(4);
    GameManager& gm = shop.manager();
    shop.SetPart("Made/Type1", "Ribbon", true, "bow/b");
    // Asking for the layout the ribbon is already in must leave it there; copying it onto itself
    // and then hiding the source would lose it.
    gm.ChangeBasket(BasketType::Type1);
    EXPECT_EQ(shop.ShownParts("Made/Type1"), Parts{"Ribbon"});
    gm.ChangeBasket(BasketType::Type2);
    EXPECT_EQ(gm.activeBasketType, BasketType::Type2);
    EXPECT_TRUE(shop.ShownParts("Made/Type1").empty());
    EXPECT_EQ(shop.ShownParts("Made/Type2"), Parts{"Ribbon"});
    // The Type2 ribbon starts as bow/a, so bow/b can only have come across with the move.
    EXPECT_EQ(shop.PictureIds("Made/Type2")[3], "bow/b");
    EXPECT_EQ(shop.PictureIds("Made/Type2")[0], "t2/a") << "the basket picture stays for the basket click";
}

// ---------------------------------------------------------------- the tutorial hand

struct WalkCase {
    // The order of the item clicks and the exact sequence of hand triggers they must cause,
    // counting the one from the bell.
    const char* name;
    Parts clicks;
    Parts triggers;  // fired on the hand from the bell to the match
};
std::ostream& operator<<(std::ostream& out, const WalkCase& c) { return out << c.name; }


// Needs no shared setup; each walk starts its own shop with the tutorial not yet passed.
class TutorialWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(TutorialWalk, TheHandPointsAtTheNextPartUntilTheBouquetMatches) {
    ShopGame shop(ShopOptions{.tutorialPassed = false});
    shop.PlayLevel(1);
    // Forgetting comes before the bell click, because the bell's own "basket" trigger is the first
    // one each case expects.
    shop.Forget();
    shop.Click("Order/Icon");
    for (const std::string& item : GetParam().clicks) shop.Click("Shelves/" + item);
    Parts fired = shop.TakeTriggers("Tutorial");
    // The triggers are taken once after all clicks, so both their order and their repeats are
    // compared.
    EXPECT_EQ(fired, GetParam().triggers);
    EXPECT_TRUE(shop.Body("CheckButton")->activeSelf());
    EXPECT_TRUE(GlobalVariables::FSTutorialPassed);
    EXPECT_EQ(Count(shop.game().TakeLog(), "PLAY TUT ANIMATION"), 1) << "the ribbon's step only writes its log line";
    // Served, the next order is a random one and the hand stays away.
    shop.Click("CheckButton");
    shop.Click("Order/Icon");
    EXPECT_TRUE(shop.TakeTriggers("Tutorial").empty());
    // The random order may be of either type, so the holder is picked by the type that came up.
    // Level 1 shows three parts outside the tutorial, against six in the preset order.
    EXPECT_EQ(shop.ShownParts(shop.manager().activeOrderType == BasketType::Type1 ? "Order/Type1" : "Order/Type2").size(), 3u);
}

// The trigger count need not equal the click count. In order, the bell and six clicks give seven
// triggers, ending with "none" at the match. With the cards first, both cards are down while
// everything else is open, so one check of the missing parts fires canvas, flowers and ribbon
// together, which brings the total to nine.
INSTANTIATE_TEST_SUITE_P(
    FlowerShop, TutorialWalk,
    ::testing::Values(
        WalkCase{"InOrder",
                 {"Basket1A", "CanvasA", "FlowersA", "RibbonA", "CardX", "CardX"},
                 {"basket", "canvas", "flowers", "ribbon", "card", "card", "none"}},
        // A part whose successor is placed already hands over to the check of
        // the missing canvas, flowers and ribbon.
        WalkCase{"OutOfOrder",
                 {"CanvasA", "FlowersA", "Basket1A", "CardX", "RibbonA", "CardX"},
                 {"basket", "flowers", "ribbon", "ribbon", "card", "none"}},
        WalkCase{"CardsFirst",
                 {"CardX", "CardX", "Basket1A", "FlowersA", "CanvasA", "RibbonA"},
                 {"basket", "card", "canvas", "flowers", "ribbon", "canvas", "ribbon", "ribbon", "none"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShopTutorialHand, PointsOnlyIntoTheShownType1HolderAndAtPartsItHas) {
    // The flowers are removed from the made Type1 holder only, so the hand has one part it cannot
    // find.
    ShopGame shop(ShopOptions{.withoutPart = {"Made/Type1", "Flowers"}});
    shop.PlayLevel(1);
    TutorialScript* hand = shop.Body("Tutorial")->GetComponent<TutorialScript>();
    shop.Forget();
    // Called directly, without an order. One call fires a trigger for every open part it looks at,
    // and the basket and cards are not among them.
    hand->FSCheckMissing();
    EXPECT_EQ(shop.TakeTriggers("Tutorial"), (Parts{"canvas", "ribbon"})) << "a part the scene lacks cannot be placed";
    // The same parts are still open; only the holder is hidden, so the silence that follows comes
    // from the holder's state.
    shop.Body("Made/Type1")->SetActive(false);
    hand->FSCheckMissing();
    EXPECT_TRUE(shop.TakeTriggers("Tutorial").empty()) << "the bouquet is not being made in a hidden holder";
}

// ---------------------------------------------------------------- faulty shops

TEST(FaultyShop, AnEmptyPictureListLeavesItsPartOutOfTheOrder) {
    // The override replaces the whole field list, so the other lists are repeated. With one
    // picture in each, only the basket type is left to chance.
    ShopGame shop(ShopOptions{.generatorOverride = R"("type1Baskets": ["t1/a"], "type2Baskets": ["t2/a"], "ribbons": [],
        "flowers": ["fl/a"], "canvases": ["wrap/a"], "cards": ["card/x"])"});
    shop.PlayLevel(3);
    shop.Forget();
    shop.Click("Order/Icon");
    const std::string holder = shop.manager().activeOrderType == BasketType::Type1 ? "Order/Type1" : "Order/Type2";
    EXPECT_EQ(shop.ShownParts(holder), (Parts{"Basket", "Canvas", "Flowers", "Card"}));
    // The log was emptied after loading, so this message has to come from making the order at the
    // bell click.
    EXPECT_TRUE(Contains(shop.game().TakeLog(),
                         "Error: FlowerShopGenerateOrder on \"Canvas/FlowerShop/AnimationHolder/Body/Order\": the picture "
                         "list \"ribbons\" is empty; the order goes without its Ribbon"));
    // The basket must be of the type that was drawn; the other items are the same for both types.
    const std::string basket = holder == "Order/Type1" ? "Basket1A" : "Basket2A";
    for (const std::string& item : {basket, std::string("CanvasA"), std::string("FlowersA"), std::string("CardX")})
        shop.Click("Shelves/" + item);
    EXPECT_TRUE(shop.Body("CheckButton")->activeSelf()) << "the order can still be served";
}

TEST(FaultyShop, AMadeHolderWithoutAPartIsNamedAndTheOrderGoesWithoutIt) {
    ShopGame shop(ShopOptions{.withoutPart = {"Made/Type1", "Ribbon"}});
    shop.PlayLevel(2);
    GameManager& gm = shop.manager();
    bool sawType1 = false;
    // The type is drawn at random and only the Type1 made holder lacks its ribbon, so orders are
    // drawn until one is Type1, at most eight times.
    for (int order = 0; order < 8 && !sawType1; ++order) {
        gm.GenerateOrder();
        sawType1 = gm.activeOrderType == BasketType::Type1;
    }
    // Stops the test if no Type1 order came up, since the checks below would then read a holder
    // that was not filled.
    ASSERT_TRUE(sawType1);
    // The order drops the ribbon as well, because a bouquet that cannot hold one could never match
    // an order asking for it.
    EXPECT_EQ(shop.ShownParts("Order/Type1"), (Parts{"Basket", "Canvas", "Flowers"}));
    EXPECT_TRUE(Contains(shop.game().TakeLog(),
                         "Error: FlowerShop: the part \"Ribbon\" of \"Canvas/FlowerShop/AnimationHolder/Body/Made/Type1\" "
                         "is missing from the scene; that part of the bouquet is left out"));
    shop.Click("Shelves/RibbonA");  // refused: not in the order, and nowhere to go
    // Even the basket stays hidden, although an accepted ribbon would have brought it along.
    EXPECT_TRUE(shop.ShownParts("Made/Type1").empty());
}

}  // namespace
}  // namespace garden::testing
