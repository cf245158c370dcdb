/*
 * Imitates a mixer without making sound: each open channel is a record whose remaining time
 * Advance counts down, so IsPlaying turns false when a clip that does not loop would have ended.
 * Stop, SetVolume and IsPlaying accept a channel number that is not open and treat it as silent.
 */
#include "platform/AudioDevice.h"
#include "platform/Assert.h"

#include <cmath>

#include "platform/Assets.h"

namespace garden {

int HeadlessMixer::OpenChannel() {
    // Numbers only count up, so closing a channel does not hand its number to the next one.
    const int c = next_++;
    channels_[c] = ChannelState{};
    return c;
}

void HeadlessMixer::CloseChannel(int channel) { channels_.erase(channel); }

void HeadlessMixer::Play(int channel, const AudioClip& clip, float volume, bool muted, bool loop) {
    auto it = channels_.find(channel);
    GARDEN_ASSERT(it != channels_.end(), "open the channel before playing on it");
    if (it == channels_.end()) return;
    ChannelState& s = it->second;
    s.playing = true;
    s.loop = loop;
    s.muted = muted;
    s.volume = volume;
    s.length = clip.length;
    s.remaining = clip.length;
    s.clip = clip.id;
}

void HeadlessMixer::Stop(int channel) {
    if (auto it = channels_.find(channel); it != channels_.end()) {
        it->second.playing = false;
        it->second.remaining = 0;
    }
}

void HeadlessMixer::SetVolume(int channel, float volume, bool muted) {
    if (auto it = channels_.find(channel); it != channels_.end()) {
        it->second.volume = volume;
        it->second.muted = muted;
    }
}

bool HeadlessMixer::IsPlaying(int channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.playing;
}

void HeadlessMixer::Advance(float realSeconds) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(realSeconds > 0)) return;
    for (auto& [id, s] : channels_) {
        if (!s.playing) continue;
        s.remaining -= realSeconds;
        if (s.remaining > 0) continue;
        // The overshoot carries into the next pass. With length 2 and 0.5 remaining, a step of 5
        // leaves -4.5; fmod gives -0.5, so 1.5 remains.
        if (s.loop) {
            // Wrap into the next pass; a clip of no length just keeps playing.
            s.remaining = s.length > 0 ? s.length + std::fmod(s.remaining, s.length) : 0;
            if (s.remaining <= 0 && s.length > 0) s.remaining += s.length;
        } else {
            s.playing = false;
            s.remaining = 0;
        }
    }
}

const HeadlessMixer::ChannelState* HeadlessMixer::channel(int c) const {
    auto it = channels_.find(c);
    return it == channels_.end() ? nullptr : &it->second;
}

}  // namespace garden
