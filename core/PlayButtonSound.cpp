/*
 * Plays the shared click sound on a click, and nothing when no SoundManager exists.
 */
#include "core/PlayButtonSound.h"

#include "core/SoundManager.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(PlayButtonSound) {}

void PlayButtonSound::OnPointerClick(const PointerEventData&) { SoundManager::PlayButtonClick(); }

}  // namespace garden
