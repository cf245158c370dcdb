// Opacity and interactivity for an object and everything under it.
#pragma once

#include "platform/Component.h"

namespace garden {

class GameObject;

class CanvasGroup final : public Component {
    GARDEN_COMPONENT(CanvasGroup)
public:
    float alpha = 1;              // multiplies the drawn alpha of everything under it
    bool interactable = true;     // controls (Button) under it answer the pointer
    bool blocksRaycasts = true;   // elements under it take hit tests
    bool ignoreParentGroups = false;

    // Product of the alphas of the groups on `obj` and its ancestors.
    static float GroupAlpha(const GameObject& obj);
    static bool GroupInteractable(const GameObject& obj);
    static bool GroupBlocksRaycasts(const GameObject& obj);
};

}  // namespace garden
