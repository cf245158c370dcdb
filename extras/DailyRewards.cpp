#include "extras/DailyRewards.h"

#include <charconv>

#include "core/SceneQueries.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace garden {

// Indexed directly by LevelReward, so the leading 0 stands for no reward yet and entry 3 is 300.
GARDEN_GAME_VALUE(DailyRewards::DailyRewardAmount, {0, 100, 200, 300, 400, 500, 1000});
GARDEN_GAME_VALUE(DailyRewards::LevelReward, 0);

GARDEN_REGISTER(DailyRewards) {
    kind.Method("TakeReward", &DailyRewards::TakeReward)
        .Method("TakeSixthReward", &DailyRewards::TakeSixthReward)
        .Method("Collect", &DailyRewards::Collect)
        .Method("HideAfterSixtDay", &DailyRewards::HideAfterSixtDay);
}

namespace {

constexpr const char* kLevelReward = "LevelReward";
constexpr const char* kQuitTime = "VremeQuit";

int IntegerOf(const std::string& text) {
    // The whole text must be a number that fits an int: "12a", an empty text or an overflow gives
    // 0.
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() ? value : 0;
}

bool IsLongMonth(int month) {
    return month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 || month == 12;
}

bool IsThirtyDayMonth(int month) { return month == 4 || month == 6 || month == 9 || month == 11; }

}  // namespace

bool DailyRewards::IsNextCalendarDay(const DateTime& before, const DateTime& today) {
    // Noon keeps the sum well away from midnight and drops the time of day, so 23:59 and 00:01 two
    // minutes later count as consecutive days.
    const DateTime next = DateTime{before.year, before.month, before.day, 12, 0, 0}.AddSeconds(24 * 60 * 60);
    return next.year == today.year && next.month == today.month && next.day == today.day;
}

void DailyRewards::Awake() { StartUpCheck(); }

void DailyRewards::Start() {
    std::vector<PendingPlay> plays;
    // Swapped out first, so the queue is empty before anything plays and no entry can run twice.
    plays.swap(pendingPlays_);
    for (auto& p : plays) PlayOn(p.object, std::move(p.state));
}

void DailyRewards::StartUpCheck() {
    GameObject* label = FindShownPath(engine(), coinsLabelPath);
    Text* text = label ? label->GetComponent<Text>() : nullptr;
    moneyText = text ? text->ref<Text>() : Ref<Text>();
    if (text) text->SetText("0");

    KeyValueStore& store = engine().store();
    const DateTime now = engine().clock().Now();
    enterDay = std::to_string(now.day);
    enterMonth = std::to_string(now.month);
    enterYear = std::to_string(now.year);

    if (store.waitingToOpen()) {
        // The file holds the streak and the last day, but cannot be read yet:
        // a first start's 0 would be laid over them once it opens.
        judgedWithoutFile_ = true;
        LevelReward = 0;
        return;
    }
    LevelReward = store.HasKey(kLevelReward) ? store.GetInt(kLevelReward) : 0;

    auto firstStart = [&] {
        LevelReward = 0;
        store.SetInt(kLevelReward, 0);
        store.Save();
    };
    if (!store.HasKey(kQuitTime)) return firstStart();

    lastPlayDate = store.GetString(kQuitTime);
    // The time may have been written before the system language changed.
    const auto parsed = Culture::ReadInAnyCulture(lastPlayDate, engine().culture(), now);
    if (!parsed) {
        // A damaged store: the streak starts over rather than guessing at a date.
        LogLine("DailyRewards: cannot read \"VremeQuit\" (" + lastPlayDate + "); treated as a first start");
        return firstStart();
    }
    if (parsed->culture != &engine().culture())
        LogLine("DailyRewards: \"VremeQuit\" (" + lastPlayDate + ") was written in the " + parsed->culture->name() +
                " form; read as " + parsed->time.Iso());
    quitTime = parsed->time;
    quitDay = std::to_string(quitTime.day);
    quitMonth = std::to_string(quitTime.month);
    quitYear = std::to_string(quitTime.year);

    const int todayDay = IntegerOf(enterDay), todayMonth = IntegerOf(enterMonth), todayYear = IntegerOf(enterYear);
    const int lastDay = IntegerOf(quitDay), lastMonth = IntegerOf(quitMonth), lastYear = IntegerOf(quitYear);

    // The calendar rules below only look at the day and month numbers; a gap of
    // a whole month or year (31 January to 1 March) would read as the next day.
    // An advance therefore also needs today to be the calendar day after.
    const bool nextDay = IsNextCalendarDay(quitTime, now);
    auto advanceOrReset = [&](bool advance, bool sameMonthGap) {
        if (advance && nextDay)
            Advance();
        else
            ResetStreak(sameMonthGap);
    };

    if (todayYear - lastYear < 1) {
        if (todayMonth == lastMonth) {
            const int days = todayDay - lastDay;
            if (days < 1) return;  // the same day, or a clock set back: nothing to show
            advanceOrReset(days == 1, true);
        } else if (todayDay == 1) {
            if (IsLongMonth(lastMonth))
                advanceOrReset(lastDay == 31, false);
            else if (IsThirtyDayMonth(lastMonth))
                advanceOrReset(lastDay == 30, false);
            else
                advanceOrReset(lastDay >= 28, false);
        } else {
            ResetStreak(false);
        }
    } else {
        advanceOrReset(lastDay == 31 && todayDay == 1, false);
    }

    // The advanced day and the time it was reached go to the file together: a
    // run that ends without a pause or a quit (a crash, a kill) would otherwise
    // advance the day again at the next start of the same day.
    const SaveBatch oneWrite(store);
    store.SetInt(kLevelReward, LevelReward);
    store.Save();
    WriteQuitTime();
}

void DailyRewards::Advance() {
    pendingPlays_.push_back({std::string(popUpName), "DailyRewardArrival"});
    LevelReward = LevelReward < 6 ? LevelReward + 1 : 1;
    ActivateDay(LevelReward);
    pendingPlays_.push_back({"Day" + std::to_string(LevelReward), "DailyRewardDay"});
}

void DailyRewards::ResetStreak(bool sameMonthGap) {
    LevelReward = 1;
    pendingPlays_.push_back({std::string(popUpName), "DailyRewardArrival"});
    ActivateDay(1);
    pendingPlays_.push_back({sameMonthGap ? std::string(dayOneName) : std::string("Day1"), "DailyRewardDay"});
}

void DailyRewards::ActivateDay(int n) {
    GameObject* image = FindShownPath(engine(), "Day" + std::to_string(n) + "/Image");
    if (auto* picture = image ? image->GetComponent<Image>() : nullptr)
        picture->SetColor(Color{1, 1, 1, 1});  // red, green and blue of 255 on the 0..1 scale saturate to white
}

void DailyRewards::PlayOn(std::string_view name, std::string state) {
    GameObject* target = engine().scenes().Find(name);
    if (auto* animator = target ? target->GetComponent<Animator>() : nullptr) animator->Play(state);
}

void DailyRewards::TakeReward() {
    // Day 6 is left to TakeSixthReward, and the range test guards the array index, since the day
    // can come straight from the store. rewardCompleted is set either way, so repeated calls start
    // no second count.
    if (!rewardCompleted && LevelReward != 6 && LevelReward >= 0 && LevelReward < int(DailyRewardAmount.size()))
        StartRoutine(CountCoins(DailyRewardAmount[size_t(LevelReward)]));
    rewardCompleted = true;
}

void DailyRewards::TakeSixthReward() { rewardCompleted = true; }

void DailyRewards::Collect() {
    // Like every button, the tap is heard first.
    SoundManager::PlayButtonClick();
    if (LevelReward == 6)
        TakeSixthReward();
    else
        TakeReward();
}

// A separate call, because day 6 doesn't start CountCoins, which plays this state on the other
// days.
void DailyRewards::HideAfterSixtDay() { PlayOn(popUpName, "DailyRewardDeparting"); }

void DailyRewards::OnApplicationPause(bool paused) {
    if (paused) WriteQuitTime();
}

void DailyRewards::OnApplicationQuit() { WriteQuitTime(); }

void DailyRewards::WriteQuitTime() {
    if (judgedWithoutFile_) return;  // the next start judges the day from the file
    timeQuitString = engine().culture().DateTimeText(engine().clock().Now());
    engine().store().SetString(kQuitTime, timeQuitString);
    engine().store().Save();
}

Routine DailyRewards::CountCoins(int amount) {
    int current = moneyText ? IntegerOf(moneyText->GetText()) : 0;
    const int target = current + amount;
    // Every amount of the table is a multiple of 10; any other still ends at the target.
    const int step = amount / 10 != 0 ? amount / 10 : amount;
    // Counting from 0, an amount of 300 takes ten steps of 30. For 105 the step is 10, and the
    // eleventh is cut from 110 to 105. An amount below 10 is added in one step, so the loop can't
    // stall on a step of 0.
    while (amount >= 0 ? current < target : current > target) {
        current += step;
        if (amount >= 0 ? current > target : current < target) current = target;
        if (moneyText) moneyText->SetText(std::to_string(current));
        co_await WaitForSeconds{countStepSeconds};
    }
    // Stamps the time of collecting, so a later start on the same day finds less than one day
    // passed and queues nothing.
    WriteQuitTime();
    co_await WaitForSeconds{departDelaySeconds};
    PlayOn(popUpName, "DailyRewardDeparting");
}

}  // namespace garden
