// Sound in the page. Browsers start sound only after the player first touches
// the page; until then SDL_mixer's output stands still, and a clip "playing"
// there would never end. So while the browser holds the sound back, plays
// are kept by the clip's length (as the headless mixer does) and nothing
// waits on a spoken line the child could not hear; once sound runs, clips go
// to SDL_mixer.
#pragma once

#include <map>
#include <memory>

#include "platform/AudioDevice.h"

namespace garden {

class WebAudio final : public AudioDevice {
public:
    // SDL_mixer's device (may be null: no sound at all in this browser).
    explicit WebAudio(std::unique_ptr<AudioDevice> sound);
    int OpenChannel() override;
    void CloseChannel(int channel) override;
    void Play(int channel, const AudioClip& clip, float volume, bool muted, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume, bool muted) override;
    bool IsPlaying(int channel) const override;
    void Advance(float realSeconds) override;

    // Whether the browser lets the page's sound out now.
    static bool SoundRunning();

private:
    struct Channel {
        int sound = -1;      // the mixer's channel, -1 without a device
        int timing = 0;      // the length-keeping channel
        bool audible = false;  // the current clip went to the mixer
    };
    std::unique_ptr<AudioDevice> sound_;
    HeadlessMixer timing_;
    std::map<int, Channel> channels_;
    int next_ = 1;
};

}  // namespace garden
