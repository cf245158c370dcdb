// A menu or pop-up: opens and closes through its animator's flag "IsOpen".
#pragma once

#include <string>

#include "platform/Component.h"

namespace garden {

class Animator;

class Menu : public Component {
    GARDEN_COMPONENT(Menu)
public:
    // Creation: takes the animator and makes the rectangle match its anchors.
    void Awake() override;

    // The animator flag "IsOpen" (false without an animator).
    bool IsOpen() const;
    void SetIsOpen(bool open);

    // Hides the menu's own object; for the end of a closing animation.
    void ResetObject();
    // Hides the shown object of that name, searched in the whole scene.
    void DisableObject(std::string gameObjectName);

private:
    Animator* animator() const;
    Ref<Animator> _animtor;
};

}  // namespace garden
