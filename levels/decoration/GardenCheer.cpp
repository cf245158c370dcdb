#include "levels/decoration/GardenCheer.h"

#include <cmath>

#include "core/BackToMapOnClick.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/audio/AudioSource.h"

namespace garden {

GARDEN_REGISTER(GardenCheer) {
    kind.Field("line", &GardenCheer::line)
        .Field("cheerSeconds", &GardenCheer::cheerSeconds)
        .Field("showBackInterStitial", &GardenCheer::showBackInterStitial)
        .Field("showCheckInterStitial", &GardenCheer::showCheckInterStitial);
}

namespace {

// The longest the way out waits for the line after the cheer.
constexpr float kMostVoiceSeconds = 3;

bool VoiceSpeaking() {
    SoundManager* sounds = SoundManager::Instance();
    AudioSource* voice = sounds ? sounds->voice.get() : nullptr;
    return voice && voice->isPlaying();
}

}  // namespace

void GardenCheer::OnPointerClick(const PointerEventData&) {
    if (cheering_) return;
    cheering_ = true;
    SoundManager::PlayButtonClick();
    SoundManager::PlayFeedback(&SoundManager::cheer);
    SoundManager::SpeakLine(line);
    StartRoutine(CheerThenLeave());
}

Routine GardenCheer::CheerThenLeave() {
    constexpr float kPi = 3.14159265f;
    const Vec3 scale = gameObject().localScale();
    for (float t = 0; t < cheerSeconds; t += FrameTime::deltaTime()) {
        // Two happy hops, then still.
        const float hop = t < 0.8f ? 0.15f * std::fabs(std::sin(t / 0.4f * kPi)) : 0;
        gameObject().SetLocalScale(scale * (1 + hop));
        co_await NextFrame{};
    }
    gameObject().SetLocalScale(scale);
    // A slower voice still finishes the line here: the map's own lines would cut it short.
    for (float waited = 0; waited < kMostVoiceSeconds && VoiceSpeaking(); waited += FrameTime::deltaTime())
        co_await NextFrame{};
    BackToMapOnClick::LeaveForMap(engine(), showBackInterStitial, showCheckInterStitial);
}

}  // namespace garden
