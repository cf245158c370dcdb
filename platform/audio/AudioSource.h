// The audio source component: plays one clip on its own mixer channel.
#pragma once

#include "platform/Component.h"

namespace garden {

class AudioClip;
class AudioDevice;

class AudioSource final : public Component {
    GARDEN_COMPONENT(AudioSource)

public:
    ~AudioSource() override;

    const AudioClip* clip = nullptr;
    float volume = 1;         // 0..1
    bool mute = false;        // a muted source keeps playing, silently
    bool loop = false;
    bool playOnAwake = false; // plays each time the source becomes active and enabled

    // Plays the clip from its start (nothing without a clip) and records the play.
    void Play();
    void Stop();
    bool isPlaying() const;
    void SetMute(bool muted);
    // Sets the volume, clamped to 0..1.
    void SetVolume(float v);
    float GetVolume() const { return volume; }
    const AudioClip* GetClip() const { return clip; }
    // Changes the clip; a playing clip goes on until Play or Stop.
    void SetClip(const AudioClip* c) { clip = c; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OpenChannel();
    void CloseChannel();
    void PushVolume();

    AudioDevice* device_ = nullptr;  // set while a channel is open
    int channel_ = 0;
    float sentVolume_ = 1;
    bool sentMute_ = false;
};

}  // namespace garden
