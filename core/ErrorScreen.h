// The plain screen shown when a scene the game needs cannot be loaded (its file
// is missing or broken): a calm picture-free page for a few seconds, then back
// to the scene that was working. A tap goes back at once.
#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"

namespace garden {

class Engine;

class ErrorScreen : public Component {
    GARDEN_COMPONENT(ErrorScreen)
public:
    static constexpr float showSeconds = 3.0f;
    // The scene to go back to; set when the screen is shown.
    static std::string returnTo;
    // True from a failed load until the screen starts: it is on its way.
    static bool coming;

    void Start() override;
    void GoBack();

    // From now on every failed scene load shows this screen, which returns to
    // the scene active at the failure. Built from text in the code, so it still
    // shows when the scene files themselves are gone.
    static void ShowOnFailedLoads(Engine& engine);
    // A curtain scene whose next scene failed is no place to go back to: when
    // the screen is on its way, it goes back to `scene` instead and this says
    // true; false when no screen is coming (the caller finds its own way on).
    static bool ReturnInsteadTo(std::string scene);

private:
    Routine ReturnLater();
    bool leaving_ = false;
};

}  // namespace garden
