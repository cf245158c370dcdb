#include "core/Confetti.h"

#include <algorithm>
#include <cmath>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Graphic.h"

namespace garden {

GARDEN_REGISTER(Confetti) {
    kind.Field("fallSeconds", &Confetti::fallSeconds)
        .Field("fallDistance", &Confetti::fallDistance)
        .Field("swayDistance", &Confetti::swayDistance)
        .Field("spinDegrees", &Confetti::spinDegrees);
}

void Confetti::OnEnable() {
    if (starts_.empty())
        for (auto& piece : gameObject().children()) starts_.push_back(piece->localPosition());
    falling_ = true;
    StartRoutine(Fall());
}

void Confetti::OnDisable() {
    falling_ = false;
    Place(0);  // ready for the next win
}

// Piece i falls at its own pace and sways on its own phase, so the pieces
// spread without any randomness of the game's own source.
void Confetti::Place(float t) {
    const float duration = std::max(fallSeconds, 0.01f);
    for (size_t i = 0; i < starts_.size() && i < gameObject().childCount(); ++i) {
        GameObject& piece = *gameObject().child(i);
        const float pace = 0.75f + 0.25f * float((i * 7) % 5) / 4.0f;
        const float k = std::min(1.0f, t / duration) * pace;
        const float phase = float(i) * 2.39996f;  // the golden angle
        const Vec3 s = starts_[i];
        piece.SetLocalPosition({s.x + swayDistance * std::sin(phase + k * 9), s.y - fallDistance * k, s.z});
        piece.SetLocalRotation(spinDegrees * k * (i % 2 ? 1.0f : -1.0f));
        const float alpha = t >= duration ? 0.0f : std::clamp((1 - k) * 4, 0.0f, 1.0f);
        for (auto& c : piece.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) g->SetAlpha(alpha);
    }
}

Routine Confetti::Fall() {
    for (float t = 0; t < fallSeconds; t += FrameTime::deltaTime()) {
        Place(t);
        co_await NextFrame{};
    }
    Place(fallSeconds);
    falling_ = false;
}

}  // namespace garden
