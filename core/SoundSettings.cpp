/*
 * Flips the sound and music switches held by SoundManager, writes them to the store and updates
 * their pictures. MuteUnMute also mutes or unmutes the sources and then refreshes its pictures
 * from the store. SoundOnOff and MusicOnOff change a switch and one picture, then store both
 * switches.
 */
#include "core/SoundSettings.h"

#include <string_view>

#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/ui/Image.h"

namespace garden {

GARDEN_REGISTER(SoundSettings) {
    kind.Method("InitialiseSoundSettings", &SoundSettings::InitialiseSoundSettings)
        .Method("MuteUnMute", &SoundSettings::MuteUnMute)
        .Method("SoundOnOff", &SoundSettings::SoundOnOff)
        .Method("MusicOnOff", &SoundSettings::MusicOnOff);
}

namespace {

// Enables or disables the image of the shown object of that name, if any.
void EnableImage(Engine& engine, std::string_view name, bool on) {
    if (GameObject* o = engine.scenes().Find(name))
        if (auto* image = o->GetComponent<Image>()) image->SetEnabled(on);
}

void StoreSwitches(Engine& engine) {
    engine.store().SetInt("SoundOn", SoundManager::soundOn);
    engine.store().SetInt("MusicOn", SoundManager::musicOn);
    engine.store().Save();
}

}  // namespace

void SoundSettings::Start() { InitialiseSoundSettings(); }

void SoundSettings::InitialiseSoundSettings() {
    // The stored value replaces the one in memory, so a change must be stored before this runs or
    // it would be undone here.
    SoundManager::soundOn = engine().store().GetInt("SoundOn", 1);
    const bool on = SoundManager::soundOn != 0;
    EnableImage(engine(), "SoundOff", !on);
    EnableImage(engine(), "SoundOn", on);
}

void SoundSettings::MuteUnMute() {
    SoundManager* manager = SoundManager::Instance();
    KeyValueStore& store = engine().store();
    if (SoundManager::soundOn == 1) {
        SoundManager::soundOn = 0;
        store.SetInt("SoundOn", 0);
        if (manager) manager->MuteAllSounds();
    } else {
        SoundManager::soundOn = 1;
        store.SetInt("SoundOn", 1);
        if (manager) {
            manager->UnmuteAllSounds();
            manager->PlaySound(manager->gameplayMusic);
        }
    }
    // Played after the flip and after unmuting, so the click is heard when sound has just come on
    // and not when it has just gone off.
    if (manager) manager->PlaySound(manager->buttonClick);
    store.Save();
    InitialiseSoundSettings();
}

void SoundSettings::SoundOnOff() {
    // Played before the flip, so turning sound off still clicks and turning it on does not.
    SoundManager::PlayButtonClick();
    if (SoundManager::soundOn == 1) {
        SoundManager::soundOn = 0;
        EnableImage(engine(), "SoundOnOff", true);
    } else {
        SoundManager::soundOn = 1;
        EnableImage(engine(), "SoundOnOff", false);
    }
    StoreSwitches(engine());
}

void SoundSettings::MusicOnOff() {
    SoundManager::PlayButtonClick();
    if (SoundManager::musicOn == 1) {
        SoundManager::musicOn = 0;
        // This picture marks the off state, so it is enabled when music goes off.
        EnableImage(engine(), "MusicOnOff", true);
    } else {
        SoundManager::musicOn = 1;
        EnableImage(engine(), "MusicOnOff", false);
    }
    StoreSwitches(engine());
}

}  // namespace garden
