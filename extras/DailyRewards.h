// The home screen's daily reward: a streak of reward days (1 to 6) that moves
// on when the game is played on the next calendar day and falls back to day 1
// after a longer gap. The pop-up slides in, marks the day, and collecting
// counts the day's coins up on a label before the pop-up slides out. Coins are
// shown only; nothing stores or spends them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Component.h"

namespace garden {

class Animator;
class Text;

class DailyRewards : public Component {
    GARDEN_COMPONENT(DailyRewards)
public:
    // Coins per reward day, indexed by the day (0 before any reward).
    static std::array<int, 7> DailyRewardAmount;
    // The current reward day: 0 before any reward, then 1..6.
    static int LevelReward;

    bool rewardCompleted = false;  // the reward of this showing was taken
    Ref<Text> moneyText;           // found at creation; empty when the scene has no label
    DateTime quitTime;
    std::string lastPlayDate, timeQuitString;
    std::string enterDay, enterMonth, enterYear;
    std::string quitDay, quitMonth, quitYear;

    // Scene objects, found by the end of their path anywhere in the scene.
    static constexpr std::string_view coinsLabelPath = "DailyReward/AnimationHolder/Body/CoinsHolder/AnimationHolder/Text";
    static constexpr std::string_view popUpName = "DailyReward";
    static constexpr std::string_view dayOneName = "DayOne";

    // Seconds between two steps of the coin count, and before the pop-up leaves.
    static constexpr float countStepSeconds = 0.07f;
    static constexpr float departDelaySeconds = 0.2f;

    // Creation: compares today with the stored "VremeQuit" and moves the streak.
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void TakeReward();
    void TakeSixthReward();
    void Collect();
    void HideAfterSixtDay();

    // True when `today` is the calendar day right after `before`.
    static bool IsNextCalendarDay(const DateTime& before, const DateTime& today);

private:
    void StartUpCheck();
    void Advance();
    void ResetStreak(bool sameMonthGap);
    void ActivateDay(int n);
    // Plays `state` on the animator of the shown object named `name`.
    void PlayOn(std::string_view name, std::string state);
    void WriteQuitTime();
    Routine CountCoins(int amount);

    // Animators below this object start over when they are enabled, which comes
    // after this creation hook; the plays of the start-up check wait for Start.
    struct PendingPlay {
        std::string object, state;
    };
    std::vector<PendingPlay> pendingPlays_;
    // The store could not be read at start (held locked by another program):
    // the day was not judged, so nothing of the reward is written over the file.
    bool judgedWithoutFile_ = false;
};

}  // namespace garden
