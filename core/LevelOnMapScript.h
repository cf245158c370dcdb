// One stop of the level map: a click goes to its level, or opens the mini
// pop-up of a locked stop that a mini-game unlocks.
#pragma once

#include "core/LevelChoice.h"
#include "core/types/Enums.h"
#include "platform/Component.h"

namespace garden {

class LevelOnMapScript : public Component {
    GARDEN_COMPONENT(LevelOnMapScript)
public:
    int levelToLoad = 1;  // level number within its kind, from 1
    LevelType levelType = LevelType::CleaningGarden;
    bool locked = false;  // written by Map each time the map is drawn
    int mapLevelNumber = 1;  // the stop's position in the stops container + 1

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
    // Starts the stop's level through the game manager's ChooseLevel.
    void LoadLevel();
    void ShowMiniPopUp();

    // What choosing this stop hands over.
    LevelChoice Choice() const { return {levelType, levelToLoad, mapLevelNumber}; }
};

}  // namespace garden
