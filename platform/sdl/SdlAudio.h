// Sound through SDL2_mixer: one mixer channel per audio source, each clip
// loaded once.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

struct Mix_Chunk;

namespace garden {

class SdlAudio final : public AudioDevice {
public:
    // Opens the system's audio output; nullptr when there is none.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int OpenChannel() override;
    void CloseChannel(int channel) override;
    void Play(int channel, const AudioClip& clip, float volume, bool muted, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume, bool muted) override;
    bool IsPlaying(int channel) const override;

    // The mixer's volume of a channel, 0..128 (0 while muted); -1 for no such channel.
    int MixerVolume(int channel) const;

private:
    SdlAudio() = default;
    // The SDL_mixer channel behind an open channel id, or -1.
    int MixChannel(int channel) const;
    Mix_Chunk* Chunk(const AudioClip& clip);

    int allocated_ = 0;           // channels SDL_mixer has been given
    std::vector<int> free_;       // mixer channels closed and ready for reuse
    std::set<int> open_;          // mixer channels in use
    std::map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr for a file that failed
};

// The SDL_mixer device, or the headless mixer when no audio output can be
// opened (servers, CI): the game then runs silently, without an error.
std::unique_ptr<AudioDevice> MakeAudioDevice();

}  // namespace garden
