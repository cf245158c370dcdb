// Every sound of the game goes through here: one audio source per sound, the
// music source, and the sound and music switches kept in the store. A sound
// plays only while sound is on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace garden {

class AudioClip;
class AudioSource;
class KeyValueStore;

class SoundManager : public Component {
    GARDEN_COMPONENT(SoundManager)
public:
    static int musicOn;  // 1 on, 0 off
    static int soundOn;  // only 1 counts as on
    static Ref<SoundManager> instance;

    // The live manager, found in the loaded scenes on first use; nullptr when none.
    static SoundManager* Instance();

    Ref<AudioSource> buttonClick;
    Ref<AudioSource> gameplayMusic;
    Ref<AudioSource> trashDropSound;
    Ref<AudioSource> raking;
    Ref<AudioSource> brooming;
    Ref<AudioSource> clipping;
    Ref<AudioSource> spraying;
    Ref<AudioSource> wiping;
    Ref<AudioSource> buttonClick2;
    Ref<AudioSource> particle;
    Ref<AudioSource> shoveling;
    Ref<AudioSource> watering;
    Ref<AudioSource> fertilizing;
    Ref<AudioSource> reaping;
    Ref<AudioSource> popUp;
    Ref<AudioSource> alert;
    Ref<AudioSource> flowers;
    Ref<AudioSource> bomb;
    Ref<AudioSource> splashFruit;
    Ref<AudioSource> sliceFruit;

    // --- touch feedback and the voice ---
    Ref<AudioSource> pickUp;     // something is taken in the finger
    Ref<AudioSource> missDrop;   // a drop that missed: the thing wobbles back
    Ref<AudioSource> dusting;    // the duster at work
    Ref<AudioSource> cheer;      // a level won
    // The spoken lines: a source beside the others (so muting takes it too)
    // carrying the VoiceLines table.
    Ref<AudioSource> voice;

    // Says `text` when the voice table has a line for it and sound is on.
    // Lines asked for in one frame are said one after the other, in order;
    // a line asked for later cuts short what is being said. Returns whether
    // the table knows the text.
    bool Speak(std::string_view text);
    // For bindings ("Speak" with a text argument).
    void SayText(std::string text);
    // The manager's voice, when there is a manager: `Speak` for any caller.
    static bool SpeakLine(std::string_view text);
    // Plays one of the sources above through PlaySound, when there is a manager.
    static void PlayFeedback(Ref<AudioSource> SoundManager::*source);
    void Update() override;

    // First frame: persistent object, switches from the store, screen kept awake.
    void Start() override;
    // The switches as the store holds them, only when "SoundOn" is stored
    // (otherwise they stay as they are). Also read again whenever the store's
    // values come from its file, such as a file that was locked at start.
    static void LoadSwitches(KeyValueStore& store);

    // Plays `source` from its start while sound is on; always logs "SoundPlay".
    void PlaySound(AudioSource* source);
    void PlaySound(const Ref<AudioSource>& source) { PlaySound(source.get()); }
    // For bindings: the audio source on `sourceObject`.
    void PlaySoundOf(GameObject* sourceObject);
    void Play_ButtonClick();
    void Play_GameplayMusic();
    void Stop_GameplayMusic();
    // Lowers the volume by `time` each frame down to 0, then stops the source
    // and puts its volume back.
    Routine FadeOut(Ref<AudioSource> sound, float time);
    void MuteAllSounds();
    void UnmuteAllSounds();

    // Shortcut used by buttons everywhere: the click sound, when a manager exists.
    static void PlayButtonClick();

private:
    void SetChildrenMuted(bool muted);
    void SayNext();

    std::vector<const AudioClip*> voiceQueue_;  // lines waiting for the voice
    long voiceFrame_ = -1;                      // the frame the queue was started in
};

}  // namespace garden
