// A child who keeps losing a mini-game at one map stop is helped on, never
// left stuck: the lost runs in a row at each stop are counted in the store
// ("LostRuns" followed by the stop number, whichever mini-game was played);
// from the fourth run on each run is easier, and the fifth loss in a row opens
// the stop anyway, with praise. A win, or the stop opening, clears the count.
#pragma once

namespace garden {

class Engine;

// Each call takes the engine whose store holds the counts.
struct LostRuns {
    // Lost runs in a row after which each further run is easier.
    static constexpr int easierAfter = 3;
    // Lost runs in a row that open the stop anyway.
    static constexpr int openAfter = 5;
    // Seconds the memory countdown gains per easier step.
    static constexpr float extraMemorySeconds = 30;
    static constexpr const char* praise = "You tried so hard! The next stop is open.";
    static constexpr const char* praiseTitle = "Well done!";

    // Lost runs in a row at `stop` (0 when none are stored).
    static int At(Engine& engine, int stop);
    // How many steps easier the next run at `stop` is: 0 up to three lost runs
    // in a row, then 1, 2, ...
    static int Easings(Engine& engine, int stop);

    // Counts a lost run at `stop`, unless the stop is open already. True when
    // this loss is the one that opens it anyway: the caller then shows the
    // praise (OpenWithPraise) instead of its time-up pop-up.
    static bool NoteLoss(Engine& engine, int stop);
    // A won run: the count at `stop` starts again.
    static void NoteWin(Engine& engine, int stop);
    // Unlocks `stop` through the game manager, clears its count and opens the
    // message pop-up with the praise, which the voice says.
    static void OpenWithPraise(Engine& engine, int stop);

    // The fruit slice goal after `easings` steps: a quarter of `goal` lower
    // per step, and never below one fruit (fruitPoints).
    static int EasierGoal(int goal, int easings);
    // The mean gap between bombs after `easings` steps: one more gap per step
    // (half the bombs after one step, a third after two).
    static float BombDelay(float delay, int easings);
};

}  // namespace garden
