/*
 * Runs a timed round in which friends cross a field and are caught by tapping. Start prepares the
 * icons, time bar and counter, then the Round coroutine waits for play, counts the time down and
 * sends friends out through Spawn. Each friend gets its velocity and this round from Spawn, and a
 * catch comes back through Catch. Score, coins, the hold on play and the final pop-up belong to
 * ButtonsScript, so a scene without one never gets past the first wait.
 */
#include "minigames/CritterRound.h"

#include <algorithm>
#include <cmath>

#include "core/HintReminder.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "minigames/ButtonsScript.h"
#include "minigames/Critter.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_REGISTER(CritterRound) {
    kind.Field("critterTemplate", &CritterRound::critterTemplate)
        .Field("critterPictures", &CritterRound::critterPictures)
        .Field("critterSounds", &CritterRound::critterSounds)
        .Field("chosenIcons", &CritterRound::chosenIcons)
        .Field("field", &CritterRound::field)
        .Field("timeBar", &CritterRound::timeBar)
        .Field("scoreText", &CritterRound::scoreText)
        .Field("roundSeconds", &CritterRound::roundSeconds)
        .Field("spawnSeconds", &CritterRound::spawnSeconds)
        .Field("maxCritters", &CritterRound::maxCritters)
        .Field("critterSpeed", &CritterRound::critterSpeed)
        .Field("scorePerCatch", &CritterRound::scorePerCatch)
        .Field("coinsPerCatch", &CritterRound::coinsPerCatch);
}

// Said with the final pop-up, whatever the count: every round is a good one.
constexpr const char* kPraise = "Well done!";

GARDEN_GAME_VALUE(CritterRound::chosenCritter, 0);

void CritterRound::Start() {
    // Spawn uses both without checking, so the round is not started unless they are set.
    if (!field || !critterTemplate) {
        engine().log().Error("CritterRound on \"" + gameObject().Path() + "\" needs a field and a critter template");
        return;
    }
    if (!critterPictures.empty()) {
        // The choice is clamped to the list: with three pictures, 5 shows the last and -1 the
        // first.
        const Sprite* picture = critterPictures[size_t(std::clamp(chosenCritter, 0, int(critterPictures.size()) - 1))];
        for (const Ref<Image>& icon : chosenIcons)
            if (Image* i = icon.get()) i->SetSprite(picture);
    }
    // The full width is taken before the bar first shrinks, because ShowTimeLeft scales from it
    // each time.
    if (GameObject* bar = timeBar.get()) timeBarWidth_ = bar->rect().sizeDelta.x;
    secondsLeft_ = roundSeconds;
    if (Text* t = scoreText.get()) t->SetText("0");
    StartRoutine(Round());
}

bool CritterRound::playing() const {
    const ButtonsScript* buttons = ButtonsScript::Instance();
    // No controller counts as held. Once over_ is set this stays false, even if canPlay turns true
    // again.
    return !over_ && buttons && buttons->canPlay;
}

int CritterRound::Walking() const {
    int n = 0;
    // Tapped friends are left out, so one still flying off already frees its place for the next.
    if (const GameObject* f = field.get())
        for (const auto& child : f->children())
            if (const Critter* c = child->GetComponent<Critter>(); c && !c->tapped() && !child->destroyed()) ++n;
    return n;
}

Routine CritterRound::Round() {
    co_await WaitUntil{[this] { return playing(); }};
    // The one thing to do is said as the round starts, and again (with the
    // tapping hand) when no friend was caught for a while.
    if (HintReminder* reminder = HintReminder::InScene()) reminder->SetStep(0);
    // The first friend comes at once; the next is due after spawnSeconds of play.
    Spawn();
    float untilNext = spawnSeconds;
    while (secondsLeft_ > 0) {
        co_await NextFrame{};
        // Paused, nobody is stuck: the reminder waits with the round.
        if (HintReminder* reminder = HintReminder::InScene()) reminder->SetEnabled(playing());
        // Skipping the rest of the frame leaves both secondsLeft_ and untilNext untouched, so a
        // pause costs no round time.
        if (!playing()) continue;  // held: the vine and the friends wait too
        const float dt = FrameTime::deltaTime();
        secondsLeft_ = std::max(0.0f, secondsLeft_ - dt);
        ShowTimeLeft();
        untilNext -= dt;
        if (untilNext <= 0) {
            // Adding rather than resetting keeps the overshoot: with 1.1 s between friends and
            // untilNext at -0.02, the next is due in 1.08 s. When the field is full, this turn is
            // dropped, not saved up.
            untilNext += spawnSeconds;
            if (Walking() < maxCritters) Spawn();
        }
    }
    // Set before the pop-up appears, so playing() is already false while the final score shows.
    over_ = true;
    if (HintReminder* reminder = HintReminder::InScene()) reminder->Finish();
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sounds->popUp);
    if (ButtonsScript* buttons = ButtonsScript::Instance()) buttons->ShowFinal();
    SoundManager::SpeakLine(kPraise);
}

void CritterRound::ShowTimeLeft() {
    GameObject* bar = timeBar.get();
    // Also guards the division below. With a full width of 400 and 12 of 30 seconds left, the bar
    // is 160 wide.
    if (!bar || roundSeconds <= 0) return;
    bar->rect().sizeDelta.x = timeBarWidth_ * secondsLeft_ / roundSeconds;
}

void CritterRound::Spawn() {
    GameObject* f = field.get();
    const Vec2 size = f->RectSize();
    Random& random = engine().random();
    // In at one side edge, out at the other, crossing the leaves on a slant.
    const bool fromLeft = random.Range(0, 2) == 0;
    // Widens the path sideways, so friends start and end beyond the edges, but narrows it
    // vertically to keep them inside. A 960 by 600 field gives halfW 600 and halfH 180.
    const float margin = 120;
    const float halfW = size.x / 2 + margin, halfH = size.y / 2 - margin;
    const Vec2 from{fromLeft ? -halfW : halfW, random.Range(-halfH, halfH)};
    const Vec2 to{fromLeft ? halfW : -halfW, random.Range(-halfH, halfH)};
    const Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);

    GameObject& critter = engine().scenes().Instantiate(*critterTemplate, f->position(), f);
    critter.rect().anchoredPosition = from;
    if (Image* image = critter.GetComponent<Image>(); image && !critterPictures.empty())
        image->SetSprite(critterPictures[size_t(std::clamp(chosenCritter, 0, int(critterPictures.size()) - 1))]);
    // Dividing by the length gives every slant the same speed. For d = (1200, 350) the length is
    // 1250, so a speed of 170 gives (163.2, 47.6). The length cannot be 0, as the ends lie on
    // opposite sides.
    if (Critter* c = critter.GetComponent<Critter>()) c->SetOff(*this, d * (critterSpeed / length), halfW);
}

// Neither playing() nor an earlier tap is checked here, so the caller must report each friend once
// and only during play.
void CritterRound::Catch(Critter&) {
    ++caught_;
    if (ButtonsScript* buttons = ButtonsScript::Instance()) {
        buttons->AddScore(scorePerCatch);
        buttons->AddCoins(coinsPerCatch);
    }
    // Shows the score, not caught_: at 2 points a catch, the third catch reads 6. AddScore must
    // therefore come first.
    if (Text* t = scoreText.get()) t->SetText(std::to_string(ButtonsScript::playerScore));
    HintReminder::NoteProgress();
    if (SoundManager* sounds = SoundManager::Instance()) {
        const size_t friendIndex = size_t(std::max(chosenCritter, 0));
        // A choice past the end of the sounds, or an empty entry, falls back to the second click;
        // unlike the pictures, it does not take the last entry.
        AudioSource* own = friendIndex < critterSounds.size() ? critterSounds[friendIndex].get() : nullptr;
        sounds->PlaySound(own ? own : sounds->buttonClick2.get());
    }
}

}  // namespace garden
