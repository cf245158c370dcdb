/*
 * Finds the text beside it once, then late in each frame switches that text on or off with the
 * engine's display setting, and rewrites it when the rounded rate differs from the last one
 * written.
 */
#include "platform/ui/FrameRateLabel.h"

#include <cmath>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_REGISTER(FrameRateLabel) { kind.Field("suffix", &FrameRateLabel::suffix); }

void FrameRateLabel::Awake() {
    if (Text* text = GetComponent<Text>()) label_ = text->ref<Text>();
    else engine().log().Error("FrameRateLabel on \"" + gameObject().Path() + "\" has no Text to write in");
}

void FrameRateLabel::LateUpdate() {
    Text* label = label_.get();
    if (!label) return;
    const bool shown = engine().frameRateShown();
    label->SetEnabled(shown);
    if (!shown) return;
    // Halves round away from zero, so 59.5 reads as 60.
    const int rate = int(std::lround(engine().frameRate()));
    if (rate == shownRate_) return;  // a new text is a new texture to lay out: only when it changes
    shownRate_ = rate;
    label->SetText(std::to_string(rate) + suffix);
}

}  // namespace garden
