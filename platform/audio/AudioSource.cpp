/*
 * Ties a component's clip, volume and mute fields to one channel of the engine's audio device. The
 * channel is opened by Awake or by the first Play, whichever comes first, stays open while the
 * component is disabled, and is closed on destruction. The last volume and mute sent are
 * remembered, so Update contacts the device only when the fields have drifted from them.
 */
#include "platform/AudioDevice.h"
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(AudioSource) {
    kind.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
    kind.Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("SetMute", &AudioSource::SetMute)
        .Method("SetVolume", &AudioSource::SetVolume);
}

namespace {
float Clamped(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

AudioSource::~AudioSource() { CloseChannel(); }

void AudioSource::OpenChannel() {
    if (channel_) return;
    device_ = &engine().audio();
    channel_ = device_->OpenChannel();
}

void AudioSource::CloseChannel() {
    // Clearing both members below makes a second call harmless: OnDestroy and the destructor each
    // close the channel.
    if (device_ && channel_) device_->CloseChannel(channel_);
    device_ = nullptr;
    channel_ = 0;
}

void AudioSource::PushVolume() {
    if (!channel_) return;
    // The field itself may lie outside the range: a volume of 1.5 is sent as 1, and Update
    // compares the clamped value, so it is not sent again every frame.
    sentVolume_ = Clamped(volume);
    sentMute_ = mute;
    device_->SetVolume(channel_, sentVolume_, sentMute_);
}

void AudioSource::Play() {
    if (!clip) return;
    // A source on an object never shown has no channel yet.
    OpenChannel();
    sentVolume_ = Clamped(volume);
    sentMute_ = mute;
    device_->Play(channel_, *clip, sentVolume_, sentMute_, loop);
    // A muted play is recorded too, with its last value false.
    engine().RecordSoundPlay(SoundPlay{gameObject().name(), clip->id, !mute});
}

void AudioSource::Stop() {
    if (channel_) device_->Stop(channel_);
}

bool AudioSource::isPlaying() const { return channel_ && device_->IsPlaying(channel_); }

void AudioSource::SetMute(bool muted) {
    mute = muted;
    PushVolume();
}

void AudioSource::SetVolume(float v) {
    volume = Clamped(v);
    PushVolume();
}

void AudioSource::Awake() { OpenChannel(); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Fields set directly (scene bindings, a fade) reach the mixer once a frame.
void AudioSource::Update() {
    if (channel_ && (Clamped(volume) != sentVolume_ || mute != sentMute_)) PushVolume();
}

void AudioSource::OnDestroy() { CloseChannel(); }

}  // namespace garden
