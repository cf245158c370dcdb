/*
 * Plays clips through SDL_mixer, with a mixer channel for each opened id. Callers hold ids one
 * above the mixer's number, and the calls that take an id look it up in the open set first, so a
 * closed or unknown id has no effect. Channel numbers move between that set and a free list, and
 * loaded clips stay cached by file until the device is destroyed.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace garden {

namespace {

// Channel ids start at 1 so that 0 can mean "no channel" to their holders.
int IdOf(int mixChannel) { return mixChannel + 1; }

// The volume is limited to 0..1 before scaling, so 0.5 gives 64 of 128 and 3.0 gives 128.
int MixVolume(float volume, bool muted) {
    if (muted) return 0;
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * float(MIX_MAX_VOLUME)));
}

void ReportError(const std::string& line) {
    LogError(line);
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio);
    // An argument of -1 changes nothing and returns the present number of channels.
    audio->allocated_ = Mix_AllocateChannels(-1);
    for (int c = audio->allocated_ - 1; c >= 0; --c) audio->free_.push_back(c);
    return audio;
}

SdlAudio::~SdlAudio() {
    // Playback stops before the chunks are freed, since the mixer would still be reading them, and
    // the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::OpenChannel() {
    if (free_.empty()) {
        // Grow in steps so that a burst of sources does not reallocate each time.
        const int grown = std::max(8, allocated_ * 2);
        Mix_AllocateChannels(grown);
        // Pushed from the top down because channels are taken from the back: growing from 8 to 16
        // hands out 8 next.
        for (int c = grown - 1; c >= allocated_; --c) free_.push_back(c);
        allocated_ = grown;
    }
    const int c = free_.back();
    free_.pop_back();
    open_.insert(c);
    // A reused channel would otherwise keep its last holder's volume.
    Mix_Volume(c, MIX_MAX_VOLUME);
    return IdOf(c);
}

void SdlAudio::CloseChannel(int channel) {
    const int c = MixChannel(channel);
    if (c < 0) return;
    Mix_HaltChannel(c);
    open_.erase(c);
    // The number can be given out again at once, so the holder must forget its id.
    free_.push_back(c);
}

int SdlAudio::MixChannel(int channel) const {
    // The id 0 becomes -1, which is never in the open set.
    const int c = channel - 1;
    return open_.count(c) ? c : -1;
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
    if (clip.missing) return nullptr;  // reported when the assets were read: silence
    const std::string file = clip.file.string();
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
    if (!chunk) ReportError("audio: sound " + clip.id + " (" + file + "): " + (file.empty() ? "no file" : Mix_GetError()));
    // Failures are stored too, so a bad file is tried and reported once.
    chunks_[file] = chunk;
    return chunk;
}

void SdlAudio::Play(int channel, const AudioClip& clip, float volume, bool muted, bool loop) {
    const int c = MixChannel(channel);
    if (c < 0) return;
    // Halting comes before loading, so the old sound ends even when the new clip cannot be played.
    Mix_HaltChannel(c);
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    Mix_Volume(c, MixVolume(volume, muted));
    Mix_PlayChannel(c, chunk, loop ? -1 : 0);
}

void SdlAudio::Stop(int channel) {
    if (const int c = MixChannel(channel); c >= 0) Mix_HaltChannel(c);
}

void SdlAudio::SetVolume(int channel, float volume, bool muted) {
    if (const int c = MixChannel(channel); c >= 0) Mix_Volume(c, MixVolume(volume, muted));
}

bool SdlAudio::IsPlaying(int channel) const {
    const int c = MixChannel(channel);
    return c >= 0 && Mix_Playing(c) != 0;
}

int SdlAudio::MixerVolume(int channel) const {
    const int c = MixChannel(channel);
    // A volume of -1 asks the mixer without changing anything.
    return c < 0 ? -1 : Mix_Volume(c, -1);
}

std::unique_ptr<AudioDevice> MakeAudioDevice() {
    if (auto audio = SdlAudio::Open()) return audio;
    return std::make_unique<HeadlessMixer>();
}

}  // namespace garden
