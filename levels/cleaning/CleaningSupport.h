// The cleaning tools' table: what each tool cleans, the trigger it fires while
// it works and its sound, read by the cleaning of an object and by the outline
// of the trash a held tool cleans.
#pragma once

#include <string_view>

#include "core/types/Enums.h"
#include "platform/Ref.h"

namespace garden {

class AudioSource;
class SoundManager;

// What a tool type cleans, the trigger fired on the tool's own animator while it
// works ("" for none) and its sound (nullptr for none).
struct ToolRow {
    TrashType cleans;
    std::string_view trigger;
    Ref<AudioSource> SoundManager::*sound;
};
// The row of `type`; every type that is not a cleaning tool gets the last row
// (cleans DraggableTrash, no trigger, no sound).
const ToolRow& ToolRowOf(ToolType type);

// Plays the row's sound through the sound manager; nothing for a silent row.
void PlayToolSound(const ToolRow& row);

}  // namespace garden
