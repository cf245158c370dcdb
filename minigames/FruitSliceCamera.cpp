/*
 * Each LateUpdate sizes the view to the larger of the scene's own size and what halfWidth needs at
 * the current aspect, then moves the object so the lower edge stays in place.
 */
#include "minigames/FruitSliceCamera.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Camera.h"

namespace garden {

GARDEN_REGISTER(FruitSliceCamera) {
    kind.Field("halfWidth", &FruitSliceCamera::halfWidth).Field("bottom", &FruitSliceCamera::bottom);
}

void FruitSliceCamera::Awake() {
    if (const Camera* camera = GetComponent<Camera>()) baseSize_ = camera->orthographicSize;
    Fit();
}

void FruitSliceCamera::LateUpdate() { Fit(); }

void FruitSliceCamera::Fit() {
    Camera* camera = GetComponent<Camera>();
    if (!camera || camera->aspect() <= 0) return;
    // Never narrower than the scene's own view; taller screens see more sky.
    const float size = std::max(baseSize_, halfWidth / camera->aspect());
    if (size == camera->orthographicSize) return;
    camera->orthographicSize = size;
    Vec3 at = gameObject().position();
    // With halfWidth 6, aspect 0.5, bottom -5 and a scene size below 12, size is 12 and y becomes
    // 7.
    at.y = bottom + size;
    gameObject().SetPosition(at);
}

}  // namespace garden
