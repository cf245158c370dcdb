/*
 * Maps each tool type to a fixed row of cleaning data and plays that row's sound on request.
 */
#include "levels/cleaning/CleaningSupport.h"

#include <array>

#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"

namespace garden {

const ToolRow& ToolRowOf(ToolType type) {
    // The switch below picks rows by position, so reorder both together; static storage keeps
    // returned references valid.
    static const std::array<ToolRow, 7> rows{{
        {TrashType::Broomable, "broom", &SoundManager::brooming},
        {TrashType::Rakeable, "rake", &SoundManager::raking},
        {TrashType::Dirt, "spray", &SoundManager::spraying},
        {TrashType::Foam, "wipe", &SoundManager::wiping},
        {TrashType::Clippable, "clip", &SoundManager::clipping},
        {TrashType::Dustable, "dust", nullptr},
        {TrashType::DraggableTrash, "", nullptr},
    }};
    switch (type) {
        case ToolType::Broom: return rows[0];
        case ToolType::Rake: return rows[1];
        case ToolType::CleaningLiquid: return rows[2];
        case ToolType::Sponge: return rows[3];
        case ToolType::Clippers: return rows[4];
        case ToolType::Duster: return rows[5];
        // The Hand lands here; TrashCleaning rejects DraggableTrash before comparing rows, so it
        // cleans nothing.
        default: return rows[6];
    }
}

void PlayToolSound(const ToolRow& row) {
    if (!row.sound) return;
    // The member pointer is resolved against the manager present now; without one, nothing plays.
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sounds->*row.sound);
}

}  // namespace garden
