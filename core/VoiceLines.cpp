/*
 * Registers the line table as component data and looks a clip up by its text.
 */
#include "core/VoiceLines.h"

namespace garden {

void RecordFields<VoiceLine>::Describe(RecordTable<VoiceLine>& t) {
    t.Field("text", &VoiceLine::text).Field("say", &VoiceLine::say).Field("clip", &VoiceLine::clip);
}

GARDEN_REGISTER(VoiceLines) { kind.Field("lines", &VoiceLines::lines); }

const AudioClip* VoiceLines::ClipFor(std::string_view text) const {
    // Exact match, case included; the first of duplicate texts wins.
    for (const VoiceLine& line : lines)
        if (line.text == text) return line.clip;
    return nullptr;
}

}  // namespace garden
