/*
 * Compares the label with the text last said and passes on a change.
 */
#include "core/SpokenText.h"

#include "core/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_REGISTER(SpokenText) { kind.Field("repeatOnShow", &SpokenText::repeatOnShow); }

void SpokenText::OnEnable() {
    if (repeatOnShow) saidOnce_ = false;
}

void SpokenText::LateUpdate() {
    const Text* label = GetComponent<Text>();
    if (!label || label->text.empty()) return;
    // The flag is tested too, so clearing it in OnEnable makes an unchanged text count as new.
    if (saidOnce_ && label->text == said_) return;
    said_ = label->text;
    saidOnce_ = true;
    SoundManager::SpeakLine(said_);
}

}  // namespace garden
