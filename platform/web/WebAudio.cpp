/*
 * Each channel pairs one on the sounding device, which may be absent, with one on a silent mixer
 * that only keeps time. Play starts the timing side and, if sound can be heard at that moment, the
 * sounding side too. It records that choice, which IsPlaying later reads to pick the side that
 * answers. Calls on an unknown or closed channel do nothing.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>

namespace garden {

namespace {
// clang-format off
EM_JS(int, AudioContextRunning, (), {
    var sdl = Module["SDL2"];
    return sdl && sdl.audioContext && sdl.audioContext.state === "running" ? 1 : 0;
});
// clang-format on
}  // namespace

bool WebAudio::SoundRunning() { return AudioContextRunning() != 0; }

WebAudio::WebAudio(std::unique_ptr<AudioDevice> sound) : sound_(std::move(sound)) {}

int WebAudio::OpenChannel() {
    const int id = next_++;
    // The id is this class's own, counted up from 1 and not reused after closing; -1 keeps later
    // calls away from the device.
    channels_[id] = {sound_ ? sound_->OpenChannel() : -1, timing_.OpenChannel(), false};
    return id;
}

void WebAudio::CloseChannel(int channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    if (sound_ && it->second.sound >= 0) sound_->CloseChannel(it->second.sound);
    timing_.CloseChannel(it->second.timing);
    channels_.erase(it);
}

void WebAudio::Play(int channel, const AudioClip& clip, float volume, bool muted, bool loop) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    Channel& c = it->second;
    // Started even for a heard clip, so IsPlaying has an answer if the browser suspends sound
    // midway.
    timing_.Play(c.timing, clip, volume, muted, loop);
    // A clip started while the browser holds sound back stays silent rather
    // than bursting out late, when the child has moved on.
    c.audible = sound_ && c.sound >= 0 && SoundRunning();
    // When the new clip is held back, the channel's previous one must still be stopped, or it
    // could sound on.
    if (c.audible) sound_->Play(c.sound, clip, volume, muted, loop);
    else if (sound_ && c.sound >= 0) sound_->Stop(c.sound);
}

void WebAudio::Stop(int channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    timing_.Stop(it->second.timing);
    if (sound_ && it->second.sound >= 0) sound_->Stop(it->second.sound);
    it->second.audible = false;
}

void WebAudio::SetVolume(int channel, float volume, bool muted) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    timing_.SetVolume(it->second.timing, volume, muted);
    if (sound_ && it->second.sound >= 0) sound_->SetVolume(it->second.sound, volume, muted);
}

bool WebAudio::IsPlaying(int channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return false;
    const Channel& c = it->second;
    // Heard: the mixer says when it ends. Held back: the clip's length does.
    if (c.audible && SoundRunning()) return sound_->IsPlaying(c.sound);
    // An unlooped 2-second clip begun in silence ends after 2 seconds of Advance, even if sound
    // starts after 1, since audible changes only in Play and Stop.
    return timing_.IsPlaying(c.timing);
}

void WebAudio::Advance(float realSeconds) {
    timing_.Advance(realSeconds);
    if (sound_) sound_->Advance(realSeconds);
}

}  // namespace garden
