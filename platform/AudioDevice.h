// The audio seam: a mixer with one channel per audio source.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace garden {

class AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int OpenChannel() = 0;
    virtual void CloseChannel(int channel) = 0;
    // Plays `clip` from its start on the channel, replacing what it played.
    virtual void Play(int channel, const AudioClip& clip, float volume, bool muted, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, float volume, bool muted) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    // Engine: `realSeconds` of play time passed.
    virtual void Advance(float /*realSeconds*/) {}
};

// Plays nothing, but keeps each channel's playing state by the clip's length.
class HeadlessMixer final : public AudioDevice {
public:
    int OpenChannel() override;
    void CloseChannel(int channel) override;
    void Play(int channel, const AudioClip& clip, float volume, bool muted, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume, bool muted) override;
    bool IsPlaying(int channel) const override;
    void Advance(float realSeconds) override;

    struct ChannelState {
        bool playing = false, loop = false, muted = false;
        float volume = 1, remaining = 0;  // remaining: seconds left in the current pass
        float length = 0;                 // the clip's length, for looping
        std::string clip;
    };
    const ChannelState* channel(int c) const;

private:
    int next_ = 1;
    std::map<int, ChannelState> channels_;
};

}  // namespace garden
