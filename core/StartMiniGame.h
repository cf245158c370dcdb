// The button of a mini pop-up on the map: starts the memory or the fruit-slice
// game, alternately, for the locked stop the pop-up belongs to.
#pragma once

#include "core/types/Enums.h"
#include "platform/Component.h"

namespace garden {

class StartMiniGame : public Component {
    GARDEN_COMPONENT(StartMiniGame)
public:
    // The mini-game the next gated stop starts; loaded and saved under "MGT"
    // by GlobalVariables.
    static MiniGameType miniGameType;

    // Memory-game starting times in seconds, one chosen at random per start.
    static constexpr float startingTimes[] = {90, 100, 110, 120, 130, 140};

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click; }
    void OnPointerClick(const PointerEventData&) override;
    // The click's work: hands the stop over and loads the mini-game's scene.
    void StartGame();

    // The fruit-slice goal of the mini pop-up at `position` (stop position + 1):
    // record position − 4; when there is no such record, the last record's
    // goal, or FruitSliceManager::defaultPointsToScore without any record.
    static int PointsToScoreFor(int position);
};

}  // namespace garden
