// The table of spoken lines: each text the child meets (an instruction, a
// praise, a question) paired with the clip that says it. It sits on the voice
// source, a child of the sound manager; scripts/voicegen.py speaks the same
// table into the clips.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace garden {

class AudioClip;

struct VoiceLine {
    std::string text;               // exactly as shown on screen
    const AudioClip* clip = nullptr;
};

template <> struct RecordFields<VoiceLine> {
    static constexpr std::string_view name = "VoiceLine";
    static void Describe(RecordTable<VoiceLine>& t);
};

class VoiceLines : public Component {
    GARDEN_COMPONENT(VoiceLines)
public:
    std::vector<VoiceLine> lines;

    // The clip that says `text`, or nullptr when the table has no such line.
    const AudioClip* ClipFor(std::string_view text) const;
};

}  // namespace garden
