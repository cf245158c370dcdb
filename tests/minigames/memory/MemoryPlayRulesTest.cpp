// The memory game's rules as a player meets them on the fixture scene: the pair
// check and its timing, points and added time, the unlock after board 6, the
// end after board 7 and the time-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "MemoryFixture.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "minigames/CardScript.h"
#include "minigames/MemoryGameManager.h"
#include "minigames/Timer.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

// These paths leave out "Canvas/", which both Shown and TextAt put in front.
const std::string kMessage = "PopUps/PopUpMessage";
const std::string kMessageTitle = kMessage + "/AnimationHolder/Body/HeaderHolder/TextHeader";
const std::string kMessageText = kMessage + "/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";

// The object has to exist and carry a Text, because the result is dereferenced unchecked.
std::string TextAt(MemoryGame& memory, const std::string& path) {
    return memory.game().Get<Text>("Canvas/" + path)->text;
}

TEST(MemoryPairCheck, TwoDifferentCardsTurnBackHalfASecondLater) {
    MemoryGame memory;
    memory.OpenAndStart();
    auto [a, b] = memory.Mismatch();
    ASSERT_NE(a, nullptr);
    // Emptying the log and the sounds here leaves only the two presses below to be counted.
    memory.game().TakeLog();
    memory.game().TakeSounds();
    memory.Press(*a);
    EXPECT_TRUE(a->turned);
    EXPECT_EQ(memory.CardState(*a), "TurnFront");
    memory.Press(*b);
    EXPECT_TRUE(b->turned);
    EXPECT_EQ(MemoryGameManager::clickedCards.size(), 2u);

    // The check is timed from the second press. Its own frames plus 0.4 s stay short of half a
    // second, and the next 0.1 s crosses it.
    memory.game().Seconds(0.4);
    EXPECT_TRUE(a->turned) << "both stay face up for half a second";
    memory.game().Seconds(0.1);
    EXPECT_FALSE(a->turned);
    EXPECT_FALSE(b->turned);
    EXPECT_EQ(memory.CardState(*a), "TurnBack");
    EXPECT_EQ(memory.CardState(*b), "TurnBack");
    EXPECT_TRUE(MemoryGameManager::clickedCards.empty());
    EXPECT_EQ(MemoryGameManager::pairs, 0);
    EXPECT_EQ(memory.PointsText(), "0");
    // One line per press, and no third one from the check itself.
    EXPECT_EQ(Count(memory.game().TakeLog(), "Memory game klik na karticu!"), 2);
    EXPECT_EQ(memory.game().TakeSounds(), (std::vector<std::string>{"buttonClick2", "buttonClick2"}))
        << "each card turned is heard; no pair sound";

    memory.Press(*a);
    EXPECT_TRUE(a->turned) << "a card turned back takes presses again";
}

TEST(MemoryPairCheck, PressesInTheWrongStateChangeNothingButAreLogged) {
    MemoryGame memory;
    memory.OpenAndStart();
    auto [a, b] = memory.Mismatch();
    memory.Press(*a);
    // Drained after the first press, so the count of 3 further down covers the repeated press on
    // a, the press on b and the refused third card.
    memory.game().TakeLog();
    memory.Press(*a);  // already face up
    EXPECT_EQ(MemoryGameManager::clickedCards.size(), 1u);

    memory.Press(*b);
    CardScript* third = nullptr;
    // Board 1 has four cards, so one other than a and b always exists; the last such card is kept.
    for (CardScript* c : memory.BoardCards())
        if (c != a && c != b) third = c;
    memory.Press(*third);  // two are face up
    EXPECT_FALSE(third->turned);
    EXPECT_EQ(MemoryGameManager::clickedCards.size(), 2u);
    EXPECT_EQ(Count(memory.game().TakeLog(), "Memory game klik na karticu!"), 3);
    // Lets the mismatch turn back. Until then two cards are face up and the presses on the next
    // pair would be refused.
    memory.game().Seconds(0.6);

    auto [p, q] = memory.Pair();
    memory.Press(*p);
    memory.Press(*q);
    memory.game().Seconds(0.6);
    ASSERT_TRUE(p->done);
    // Remembers whatever state the done card has reached, so the check is that a press changes
    // nothing, not that a certain state is playing.
    const std::string state = memory.CardState(*p);
    memory.Press(*p);  // a done card
    EXPECT_TRUE(MemoryGameManager::clickedCards.empty());
    EXPECT_EQ(memory.CardState(*p), state) << "it does not turn";

    MemoryGameManager::gamePaused = true;  // PauseGame
    memory.Press(*third);
    EXPECT_FALSE(third->turned);
    // The manager and the timer have separate pause flags. This one is cleared first so that the
    // next refusal cannot come from it.
    MemoryGameManager::gamePaused = false;
    memory.timer().gamePaused = true;  // the countdown stands still
    memory.Press(*third);
    EXPECT_FALSE(third->turned);
}

TEST(MemoryPairCheck, APairIsDoneAfterHalfASecondAndTheLastOneDealsTheNextBoard) {
    MemoryGame memory;  // timeForLevelCompleted 15
    memory.OpenAndStart();
    // Board 1 holds two pairs, so after this one the pair found next is the last and triggers the
    // deal.
    memory.FindPair();
    EXPECT_EQ(MemoryGameManager::hits, 1);
    auto [a, b] = memory.Pair();
    memory.Press(*a);
    memory.Press(*b);
    memory.game().Seconds(0.4);
    EXPECT_FALSE(a->done);
    memory.game().Seconds(0.1);
    EXPECT_TRUE(a->done);
    EXPECT_TRUE(b->done);
    EXPECT_EQ(memory.CardState(*a), "DoneAnimation");
    EXPECT_EQ(memory.manager().randomizedIndices.size(), 4u) << "the next board waits 0.3 s";
    memory.timer().gamePaused = true;  // so that only the added time changes the time left
    // Minutes are folded in because the added time can carry over: 0:50 plus 15 s is 1:05, where
    // the seconds alone would drop from 50 to 5.
    const float before = memory.timer().seconds + 60.0f * float(memory.timer().minutes);

    memory.game().Seconds(0.3);
    EXPECT_EQ(memory.manager().randomizedIndices.size(), 6u) << "board 2: 3 × 2";
    EXPECT_EQ(MemoryGameManager::levelsPassed, 1);
    EXPECT_EQ(MemoryGameManager::hits, 0);
    // currentLevel already points past the board on the table, which is board 2.
    EXPECT_EQ(MemoryGameManager::currentLevel, 3);
    const float after = memory.timer().seconds + 60.0f * float(memory.timer().minutes);
    EXPECT_EQ(after - before, 15) << "timeForLevelCompleted is added";
    // The board takes the front of the same card list, so cards done on board 1 have to come back
    // face down and playable.
    for (CardScript* card : memory.BoardCards()) {
        EXPECT_FALSE(card->done);
        EXPECT_FALSE(card->turned);
    }
}

TEST(MemoryPoints, PairsAndBoardsAddUp) {
    MemoryGame memory;  // 10 a pair, 50 a board
    memory.OpenAndStart();
    memory.FindPair();
    EXPECT_EQ(memory.PointsText(), "10");
    // One pair is already found, so this adds only the second one and the board bonus: 10 + 10 +
    // 50 = 70.
    memory.ClearBoard();
    EXPECT_EQ(memory.PointsText(), "70") << "2 pairs and board 1";
    memory.FindPair();
    EXPECT_EQ(memory.PointsText(), "80") << "3 pairs × 10 + 1 board × 50";
}

TEST(MemoryRun, BoardSixUnlocksTheStopAndThePlayerPlaysOnAfterTheMessage) {
    MemoryGame memory;
    memory.ClearFirstBoard(6, 5);

    // Stop 1 is open from the start and stop 5 is the one handed over. The stored text ends every
    // number with a comma, the last one too.
    EXPECT_EQ(GlobalVariables::unlockedLevels, (std::vector<int>{1, 5}));
    EXPECT_EQ(memory.game().store().GetString("Unlocked"), "1,5,");
    EXPECT_TRUE(memory.timer().gamePaused);
    ASSERT_TRUE(memory.Shown(kMessage));
    EXPECT_EQ(TextAt(memory, kMessageTitle), "CONGRATULATIONS!");
    EXPECT_EQ(TextAt(memory, kMessageText), "Level successfully unlocked!");
    EXPECT_EQ(memory.manager().randomizedIndices.size(), 20u) << "board 7 is dealt behind the message";

    // The message covers the cards; even a press that reaches one is refused
    // while the countdown stands still.
    CardScript& first = memory.Card(1);
    // Calls the handler directly, because a finger press at this spot would land on the message.
    first.OnPointerDown({});
    EXPECT_FALSE(first.turned);
    const std::string shown = memory.TimerText();
    // The label shows whole seconds, so a running countdown would have to change it within two.
    memory.game().Seconds(2);
    EXPECT_EQ(memory.TimerText(), shown) << "the countdown is paused";

    memory.game().Click("Canvas/" + kMessage + "/AnimationHolder/Body/ButtonPlayOn");
    // The countdown resumes with the click itself, while the pop-up needs time to close. The card
    // can be pressed only after that, hence the wait below.
    EXPECT_FALSE(memory.timer().gamePaused);
    memory.game().Seconds(1.3);
    EXPECT_FALSE(memory.Shown(kMessage));
    memory.Press(first);
    EXPECT_TRUE(first.turned);
}

TEST(MemoryRun, BoardSevenEndsTheRunWithTheShortMessageAndTheFinishedPanel) {
    MemoryGame memory;
    memory.ClearFirstBoard(7, 5);

    EXPECT_EQ(GlobalVariables::unlockedLevels, (std::vector<int>{1, 5}));
    EXPECT_TRUE(memory.timer().gamePaused);
    ASSERT_TRUE(memory.Shown(kMessage));
    EXPECT_EQ(TextAt(memory, kMessageText), "Level successfully unlocked!");
    EXPECT_EQ(TextAt(memory, kMessageTitle), "Hello!") << "the short message leaves the title as it was";
    // Far longer than the 0.3 s a deal waits, so a board 8 would have shown up by now. The 20
    // entries are still those of board 7.
    memory.game().Seconds(5);
    EXPECT_EQ(memory.manager().randomizedIndices.size(), 20u) << "no board follows board 7";
    EXPECT_EQ(MemoryGameManager::currentLevel, 8);

    memory.game().Click("Canvas/" + kMessage + "/AnimationHolder/Body/ButtonPlayOn");
    memory.game().Seconds(0.5);
    EXPECT_TRUE(memory.Shown("PopUps/PopUpFinished"));
    EXPECT_TRUE(memory.timer().gamePaused) << "the countdown stays stopped once the run is over";
    const std::string finish = TextAt(memory, "PopUps/PopUpFinished/AnimationHolder/Body/ContentHolder/TextBG/TextFinish");
    // Which text appears is not fixed, so any of the four passes, and a failure prints the one
    // found.
    const std::vector<std::string> messages{"Great job!", "Well done!", "Congratulations!", "Awesome!"};
    EXPECT_NE(std::find(messages.begin(), messages.end(), finish), messages.end()) << finish;
}

TEST(MemoryRun, BoardSixOnAStopAlreadyUnlockedStillPausesAndCongratulates) {
    MemoryGame memory;
    // ClearFirstBoard is not used here because the unlock has to happen between opening the scene
    // and clearing the board.
    MemoryGameManager::levelToUnlock = 5;
    MemoryGameManager::currentLevel = 6;
    memory.OpenAndStart();
    GameManager::instance->UnlockLevel(5);
    // Read after the unlock above, so that its own save is part of the baseline.
    const long saves = memory.game().store().saveCount();
    memory.ClearBoard();
    EXPECT_EQ(memory.game().store().saveCount(), saves) << "the store is not written again";
    EXPECT_EQ(GlobalVariables::unlockedLevels, (std::vector<int>{1, 5}));
    EXPECT_TRUE(memory.timer().gamePaused);
    EXPECT_TRUE(memory.Shown(kMessage));
}

TEST(MemoryRun, WhenTheTimeRunsOutTheCardsStopAndTheTimeUpPopUpOpensOnce) {
    MemoryGame memory;
    // Has to be set before opening. The countdown starts 1 s in, so at 1.05 s there are 2.95 s
    // left and the label reads 0:02.
    MemoryGameManager::startingTime = 3;
    memory.OpenAndStart();
    EXPECT_EQ(memory.TimerText(), "0:02");
    memory.game().TakeSounds();
    // Time runs out 4 s after opening. This reaches about 3.55 s, still too early, and the next
    // 0.6 s goes past the end.
    memory.game().Seconds(2.5);
    EXPECT_FALSE(memory.Shown("PopUps/PopUpTimeUp"));
    memory.game().Seconds(0.6);
    ASSERT_TRUE(memory.Shown("PopUps/PopUpTimeUp"));
    EXPECT_EQ(memory.TimerText(), "0:00");
    EXPECT_TRUE(memory.timer().gameoverCalled);
    EXPECT_TRUE(MemoryGameManager::gamePaused);
    for (CardScript* card : memory.BoardCards()) EXPECT_FALSE(card->enabled());
    // Keeps running after the end, because a second opening would only show as another "popUp"
    // sound.
    memory.game().Seconds(3);
    EXPECT_EQ(Count(memory.game().TakeSounds(), "popUp"), 1) << "the pop-up opens once";
    EXPECT_EQ(memory.TimerText(), "0:00");

    CardScript* card = memory.BoardCards().front();
    card->OnPointerDown({});
    EXPECT_FALSE(card->turned) << "a press that reaches a card is refused";
}

TEST(MemoryRun, AgainFromTheTimeUpPopUpStartsAFreshRun) {
    MemoryGame memory;
    MemoryGameManager::startingTime = 2;
    memory.OpenAndStart();
    memory.FindPair();
    // Opening and the pair take about 1.6 s and the time ends at 3 s, so two more seconds pass the
    // limit.
    memory.game().Seconds(2);
    ASSERT_TRUE(memory.Shown("PopUps/PopUpTimeUp"));
    memory.game().Seconds(0.5);
    memory.game().Click("Canvas/PopUps/PopUpTimeUp/AnimationHolder/Body/ButtonRestart");
    memory.game().Step();
    // The name is the same before and after a restart, so the cleared counters below are what show
    // that a new run began.
    ASSERT_EQ(memory.game().SceneName(), "MemoryFixture");
    EXPECT_EQ(MemoryGameManager::pairs, 0);
    EXPECT_EQ(MemoryGameManager::levelsPassed, 0);
    EXPECT_FALSE(MemoryGameManager::gamePaused);
    EXPECT_EQ(memory.TimerText(), "0:02") << "the same starting time";
    // The deal at 0.3 s is done and the countdown has run for about 0.4 s of its 2, which reads as
    // 0:01.
    memory.game().Seconds(1.4);
    EXPECT_EQ(memory.manager().randomizedIndices.size(), 4u) << "board 1 again";
    EXPECT_EQ(memory.TimerText(), "0:01");
    // The time-up had disabled the cards; the reloaded scene must not inherit that.
    for (CardScript* card : memory.BoardCards()) EXPECT_TRUE(card->enabled());
}

}  // namespace
}  // namespace garden::testing
