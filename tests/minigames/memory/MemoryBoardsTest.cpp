// The memory game's boards: the table of ten layouts, and the deal of each
// board under a seeded source.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "MemoryFixture.h"
#include "minigames/CardScript.h"
#include "minigames/MemoryGameManager.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/ui/SpriteRenderer.h"

namespace garden::testing {
namespace {

// Positions count in steps between cards and are multiplied by the distance d. They follow from
// centring the grid: 4 columns and 3 rows start at x = -(4 - 1) / 2 = -1.5 and y = (3 - 1) / 2 =
// 1. Board 1 is the exception, starting at y = 1 where centring would give 0.5.
struct BoardCase {
    int board, pictures, columns, rows;
    float firstX, firstY;  // in grid steps
};
// The table as the game's design gives it.
const BoardCase kBoards[] = {
    {1, 2, 2, 2, -0.5f, 1.0f},   {2, 3, 3, 2, -1.0f, 0.5f},   {3, 3, 2, 3, -0.5f, 1.0f},
    {4, 6, 4, 3, -1.5f, 1.0f},   {5, 6, 3, 4, -1.0f, 1.5f},   {6, 8, 4, 4, -1.5f, 1.5f},
    {7, 10, 5, 4, -2.0f, 1.5f},  {8, 15, 5, 6, -2.0f, 2.5f},  {9, 15, 6, 5, -2.5f, 2.0f},
    {10, 18, 6, 6, -2.5f, 2.5f},
};

// Allows for rounding in x and y, but z has to be exactly 0.
void ExpectAt(Vec3 actual, float x, float y, const std::string& what) {
    EXPECT_NEAR(actual.x, x, 1e-4) << what;
    EXPECT_NEAR(actual.y, y, 1e-4) << what;
    EXPECT_EQ(actual.z, 0) << what;
}

// Boards count from 1 and cards from 0. Four cards fix the whole grid: on board 4 with d = 1.7,
// card 0 lies at (-2.55, 1.7), card 1 at (-0.85, 1.7), card 4 opens the second row at (-2.55, 0),
// and card 11 closes the grid at (2.55, -1.7).
TEST(MemoryBoards, LayoutsFollowTheTableRowByRowFromTheTopLeft) {
    const float d = 1.7f;
    for (const BoardCase& c : kBoards) {
        SCOPED_TRACE("board " + std::to_string(c.board));
        const BoardLayout& layout = MemoryGameManager::boards[size_t(c.board - 1)];
        EXPECT_EQ(layout.pictures, c.pictures);
        EXPECT_EQ(layout.columns * layout.rows, 2 * c.pictures);
        ExpectAt(MemoryGameManager::CardPosition(c.board, 0, d), c.firstX * d, c.firstY * d, "first card");
        ExpectAt(MemoryGameManager::CardPosition(c.board, 1, d), (c.firstX + 1) * d, c.firstY * d, "second card");
        ExpectAt(MemoryGameManager::CardPosition(c.board, c.columns, d), c.firstX * d, (c.firstY - 1) * d,
                 "first card of the second row");
        ExpectAt(MemoryGameManager::CardPosition(c.board, 2 * c.pictures - 1, d), (c.firstX + float(c.columns - 1)) * d,
                 (c.firstY - float(c.rows - 1)) * d, "last card");
    }
    // Board 1 sits on y = d and y = 0; the others are centred on 0.
    ExpectAt(MemoryGameManager::CardPosition(1, 3, 2), 0.5f * 2, 0, "board 1, last card, d = 2");
}

// The seed may change which picture lies where, but not the counts or places checked here, so the
// same checks run under three seeds.
TEST(MemoryBoards, EachBoardDealsItsPicturesOnExactlyTwoCardsAtTheirPlaces) {
    for (uint64_t seed : {1u, 7u, 42u}) {
        for (const BoardCase& c : kBoards) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", board " + std::to_string(c.board));
            HarnessOptions options;
            options.seed = seed;
            MemoryGame memory({}, options);
            MemoryGameManager::currentLevel = c.board;
            memory.Open();
            EXPECT_TRUE(memory.manager().randomizedIndices.empty()) << "nothing is dealt before 0.3 s";
            // The deal comes 0.3 s after the start, so 0.35 s is just past it.
            memory.game().Seconds(0.35);

            auto& manager = memory.manager();
            ASSERT_EQ(manager.selectedSprites.size(), size_t(c.pictures));
            EXPECT_EQ(std::set<const Sprite*>(manager.selectedSprites.begin(), manager.selectedSprites.end()).size(),
                      size_t(c.pictures))
                << "no picture twice on a board";
            // Chosen pictures leave the pool of 20 so that none can be drawn twice; board 10 takes
            // 18 and leaves 2.
            EXPECT_EQ(manager.listOfAllSprites.size(), size_t(20 - c.pictures)) << "the rest stays in the pool";
            std::map<const Sprite*, int> onCards;
            for (int j = 0; j < 2 * c.pictures; ++j) {
                CardScript& card = memory.Card(j + 1);
                ++onCards[card.image];
                // A card holds both its picture and the picture's place in the chosen list, and
                // the two must agree.
                EXPECT_EQ(card.image, manager.selectedSprites[size_t(card.index)]) << "card " << j + 1;
                // Cards fill the rows from left to right: on board 4, j = 5 gives column 1 and row
                // 1, at (-0.85, 0).
                const int column = j % c.columns, row = j / c.columns;
                ExpectAt(card.gameObject().position(), (c.firstX + float(column)) * 1.7f, (c.firstY - float(row)) * 1.7f,
                         "card " + std::to_string(j + 1));
            }
            EXPECT_EQ(onCards.size(), size_t(c.pictures));
            for (auto& [picture, count] : onCards) EXPECT_EQ(count, 2) << (picture ? picture->id : "none");
            // Cards the board does not need are put aside at y = -40. Board 10 uses the full 36,
            // so there the loop does nothing.
            for (int j = 2 * c.pictures; j < 36; ++j)
                ExpectAt(memory.Card(j + 1).gameObject().position(), 0, -40, "unused card " + std::to_string(j + 1));
            // The deal already moves the level on to the following board, so after it the value is
            // not the board on the table. Board 10 is the last and stays at 10.
            EXPECT_EQ(MemoryGameManager::currentLevel, c.board == 10 ? 10 : c.board + 1);
        }
    }
}

TEST(MemoryBoards, TheBackIsOneOfTheScenesBacksOnEveryCard) {
    MemoryGame memory;
    memory.OpenAndStart();
    const Sprite* back = memory.manager().backImage;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->id.rfind("memory/back-", 0), 0u) << back->id;
    // Runs over all 36 cards, including those the first board leaves aside, because later boards
    // bring them in with the same back.
    for (int n = 1; n <= 36; ++n) {
        auto* renderer = memory.Card(n).GetComponent<SpriteRenderer>();
        EXPECT_EQ(renderer->sprite, back) << "card " << n;
    }
}

// Zero is taken as board 1: four cards are dealt, and the level then stands at 2, as after a
// normal first deal.
TEST(MemoryBoards, ARunStartedAtBoardZeroStartsAtBoardOne) {
    MemoryGame memory;
    MemoryGameManager::currentLevel = 0;
    memory.OpenAndStart();
    EXPECT_EQ(memory.manager().randomizedIndices.size(), 4u);
    EXPECT_EQ(MemoryGameManager::currentLevel, 2);
}

}  // namespace
}  // namespace garden::testing
