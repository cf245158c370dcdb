/*
 * Moves a friend in a straight line each frame while its round is playing, and swaps that walk for
 * a short flight once it is tapped. SetOff has to hand over the round first: without it both
 * Update and OnPointerDown return at once. `tapped_` keeps the two phases apart, so after a tap
 * only the FlyAway routine moves the object, and that routine destroys it at the end.
 */
#include "minigames/Critter.h"

#include <cmath>

#include "minigames/CritterRound.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Image.h"

namespace garden {

GARDEN_REGISTER(Critter) { kind.Field("flySeconds", &Critter::flySeconds); }

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kSwayDegrees = 12;  // side to side while walking
constexpr float kSwayPerUnit = 0.05f;
}  // namespace

void Critter::SetOff(CritterRound& round, Vec2 velocity, float fieldHalfWidth) {
    round_ = round.ref<CritterRound>();
    velocity_ = velocity;
    fieldHalfWidth_ = fieldHalfWidth;
}

void Critter::Update() {
    CritterRound* round = round_.get();
    if (tapped_ || !round || !round->playing()) return;
    const float dt = FrameTime::deltaTime();
    RectLayout& r = gameObject().rect();
    r.anchoredPosition = r.anchoredPosition + velocity_ * dt;
    walked_ += std::sqrt(velocity_.x * velocity_.x + velocity_.y * velocity_.y) * dt;
    // The pictures face up: turn to the heading, with a sway as it walks.
    const float heading = std::atan2(velocity_.y, velocity_.x) * 180 / kPi - 90;
    // The sway follows the distance walked, not the clock: one full swing takes 2 pi / 0.05, about
    // 126 units.
    gameObject().SetLocalRotation(heading + kSwayDegrees * std::sin(walked_ * kSwayPerUnit));
    // Spawn starts a friend exactly at this half width, so the extra unit keeps it from counting
    // as gone on arrival.
    if (std::fabs(r.anchoredPosition.x) > fieldHalfWidth_ + 1) engine().scenes().Destroy(gameObject());
}

void Critter::OnPointerDown(const PointerEventData&) {
    CritterRound* round = round_.get();
    if (tapped_ || !round || !round->playing()) return;
    tapped_ = true;
    round->Catch(*this);
    StartRoutine(FlyAway());
}

Routine Critter::FlyAway() {
    // Up and away, growing a little and fading, then gone.
    Image* image = GetComponent<Image>();
    const Vec2 start = gameObject().rect().anchoredPosition;
    // With `flySeconds` at 0 the loop is skipped, so the division below never sees a zero.
    for (float t = 0; t < flySeconds; t += FrameTime::deltaTime()) {
        const float k = t / flySeconds;
        gameObject().rect().anchoredPosition = start + Vec2{0, 260 * k};
        const float s = 1 + 0.4f * k;
        gameObject().SetLocalScale({s, s, 1});
        gameObject().SetLocalRotation(gameObject().localRotation() + 8);
        if (image) image->SetAlpha(1 - k);
        co_await NextFrame{};
    }
    engine().scenes().Destroy(gameObject());
}

}  // namespace garden
