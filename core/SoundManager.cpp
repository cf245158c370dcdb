/*
 * Plays effects, music and spoken lines through AudioSource references, gated by two static
 * switches: soundOn for effects and voice, musicOn for the music. The static helpers go through
 * Instance(), so callers need no reference and simply get silence when there is no manager. Start
 * makes the object persistent and loads the switches. Speech spans frames: Speak fills a queue and
 * starts its first line, and Update starts the next one once the voice is idle.
 */
#include "core/SoundManager.h"

#include "core/VoiceLines.h"
#include "platform/EngineAccess.h"
#include "platform/GameValue.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/audio/AudioSource.h"

namespace garden {

GARDEN_GAME_VALUE(SoundManager::musicOn, 1);
GARDEN_GAME_VALUE(SoundManager::soundOn, 1);
GARDEN_GAME_VALUE(SoundManager::instance);

GARDEN_REGISTER(SoundManager) {
    kind.Field("buttonClick", &SoundManager::buttonClick)
        .Field("gameplayMusic", &SoundManager::gameplayMusic)
        .Field("trashDropSound", &SoundManager::trashDropSound)
        .Field("raking", &SoundManager::raking)
        .Field("brooming", &SoundManager::brooming)
        .Field("clipping", &SoundManager::clipping)
        .Field("spraying", &SoundManager::spraying)
        .Field("wiping", &SoundManager::wiping)
        .Field("buttonClick2", &SoundManager::buttonClick2)
        .Field("particle", &SoundManager::particle)
        .Field("shoveling", &SoundManager::shoveling)
        .Field("watering", &SoundManager::watering)
        .Field("fertilizing", &SoundManager::fertilizing)
        .Field("reaping", &SoundManager::reaping)
        .Field("popUp", &SoundManager::popUp)
        .Field("alert", &SoundManager::alert)
        .Field("flowers", &SoundManager::flowers)
        .Field("bomb", &SoundManager::bomb)
        .Field("splashFruit", &SoundManager::splashFruit)
        .Field("sliceFruit", &SoundManager::sliceFruit)
        .Field("pickUp", &SoundManager::pickUp)
        .Field("missDrop", &SoundManager::missDrop)
        .Field("dusting", &SoundManager::dusting)
        .Field("cheer", &SoundManager::cheer)
        .Field("voice", &SoundManager::voice);
    // Two bound names differ from their C++ methods: "PlaySound" reaches PlaySoundOf, which takes
    // an object, and "Speak" reaches SayText, which drops the result.
    kind.Method("PlaySound", &SoundManager::PlaySoundOf)
        .Method("Play_ButtonClick", &SoundManager::Play_ButtonClick)
        .Method("Play_GameplayMusic", &SoundManager::Play_GameplayMusic)
        .Method("Stop_GameplayMusic", &SoundManager::Stop_GameplayMusic)
        .Method("MuteAllSounds", &SoundManager::MuteAllSounds)
        .Method("UnmuteAllSounds", &SoundManager::UnmuteAllSounds)
        .Method("Speak", &SoundManager::SayText);
}

// Answers from the cached reference while it resolves; otherwise searches the loaded scenes and
// caches the first manager visited. A failed search stores an empty reference, so the next call
// searches again.
SoundManager* SoundManager::Instance() {
    if (SoundManager* m = instance.get()) return m;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    SoundManager* found = nullptr;
    engine->scenes().ForEachObject([&](GameObject& o) {
        if (!found)
            if (auto* m = o.GetComponent<SoundManager>()) found = m;
    });
    instance = found ? found->ref<SoundManager>() : Ref<SoundManager>();
    return found;
}

void SoundManager::PlayButtonClick() {
    if (SoundManager* m = Instance()) m->PlaySound(m->buttonClick);
}

void SoundManager::Start() {
    // Keeps the manager and its child sources alive across scene loads, so music and speech are
    // not cut off by a scene change.
    engine().scenes().DontDestroyOnLoad(gameObject());
    LoadSwitches(engine().store());
    engine().host().SetScreenNeverSleeps(true);
}

void SoundManager::LoadSwitches(KeyValueStore& store) {
    // "SoundOn" stands for both switches: without it neither is touched. With it, a missing
    // "MusicOn" reads as 0, so music is off.
    if (!store.HasKey("SoundOn")) return;
    musicOn = store.GetInt("MusicOn", 0);
    soundOn = store.GetInt("SoundOn");
}

void SoundManager::PlaySound(AudioSource* source) {
    if (source && source->clip && soundOn == 1) source->Play();
    LogLine("SoundPlay");
}

void SoundManager::PlaySoundOf(GameObject* sourceObject) {
    PlaySound(sourceObject ? sourceObject->GetComponent<AudioSource>() : nullptr);
}

// Unlike PlaySound, this writes no "SoundPlay" line.
void SoundManager::Play_ButtonClick() {
    if (AudioSource* s = buttonClick.get(); s && s->clip && soundOn == 1) s->Play();
}

void SoundManager::Play_GameplayMusic() {
    if (AudioSource* s = gameplayMusic.get(); s && s->clip && musicOn == 1) s->Play();
}

void SoundManager::Stop_GameplayMusic() {
    // At 0.005 a frame, a source at full volume 1 takes about 200 frames to fade, some 3.3 seconds
    // at 60 frames a second. The length depends on the frame rate.
    if (AudioSource* s = gameplayMusic.get(); s && s->clip && musicOn == 1) StartRoutine(FadeOut(gameplayMusic, 0.005f));
}

Routine SoundManager::FadeOut(Ref<AudioSource> sound, float time) {
    AudioSource* source = sound.get();
    if (!source) co_return;
    const float startVolume = source->GetVolume();
    for (;;) {
        // The source may be gone after a wait, so the reference is resolved again on each pass
        // instead of keeping the pointer across frames.
        source = sound.get();
        if (!source) co_return;
        if (source->GetVolume() <= 0) {
            source->Stop();
            // Restored only after Stop, so the old volume is not heard again but the next Play
            // starts at it.
            source->SetVolume(startVolume);
            co_return;
        }
        source->SetVolume(source->GetVolume() - time);  // clamped at 0 by the source
        co_await NextFrame{};
    }
}

// Reaches direct children only, so a source placed deeper keeps sounding. The soundOn and musicOn
// switches are left as they are.
void SoundManager::SetChildrenMuted(bool muted) {
    for (auto& child : gameObject().children())
        if (auto* s = child->GetComponent<AudioSource>()) s->SetMute(muted);
}

void SoundManager::MuteAllSounds() { SetChildrenMuted(true); }
void SoundManager::UnmuteAllSounds() { SetChildrenMuted(false); }

// ---------------------------------------------------------------- the voice

bool SoundManager::Speak(std::string_view text) {
    AudioSource* source = voice.get();
    // The table is read from the voice source's own object; without a source, a table or a
    // matching line the answer is false.
    const VoiceLines* table = source ? source->GetComponent<VoiceLines>() : nullptr;
    const AudioClip* clip = table ? table->ClipFor(text) : nullptr;
    if (!clip) return false;
    // True although nothing is said: the result tells whether the text is known, not whether it
    // was heard.
    if (soundOn != 1) return true;
    const long frame = engine().time().frameCount();
    // The first request of a frame replaces older speech, later ones in that frame line up behind
    // it. If A and B are asked for in frame 10, A starts at once and B waits; C asked for in frame
    // 12 stops A, drops B and starts.
    if (frame != voiceFrame_) {
        // A new moment: what was being said gives way.
        voiceQueue_.clear();
        voiceFrame_ = frame;
        source->Stop();
    }
    for (const AudioClip* queued : voiceQueue_)
        if (queued == clip) return true;  // asked twice in one frame: said once
    voiceQueue_.push_back(clip);
    if (!source->isPlaying()) SayNext();
    return true;
}

void SoundManager::SayText(std::string text) { Speak(text); }

bool SoundManager::SpeakLine(std::string_view text) {
    SoundManager* m = Instance();
    return m && m->Speak(text);
}

// Takes a pointer to member, such as &SoundManager::pickUp, so a caller can name a sound without
// having a manager.
void SoundManager::PlayFeedback(Ref<AudioSource> SoundManager::*source) {
    if (SoundManager* m = Instance()) m->PlaySound(m->*source);
}

void SoundManager::SayNext() {
    AudioSource* source = voice.get();
    if (!source || voiceQueue_.empty()) return;
    source->SetClip(voiceQueue_.front());
    // Leaves the queue as it is handed to the source, so voiceQueue_ holds only lines not yet
    // started.
    voiceQueue_.erase(voiceQueue_.begin());
    // The voice keeps the sound switch's rule, without the "SoundPlay" line of
    // the game's own sounds.
    if (soundOn == 1) source->Play();
}

void SoundManager::Update() {
    // Waiting lines are dropped while sound is off, so they do not come out late when it is
    // switched on again.
    if (soundOn != 1) voiceQueue_.clear();
    if (AudioSource* source = voice.get(); source && !voiceQueue_.empty() && !source->isPlaying()) SayNext();
}

}  // namespace garden
