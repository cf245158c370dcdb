/*
 * Tests a point by taking it into the mask's own space, so turned or scaled masks work, and walks
 * from an object up through its parents until an enabled mask refuses.
 */
#include "platform/ui/RectMask.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(RectMask) {}

bool RectMask::ContainsWorld(Vec2 worldPoint) const {
    const GameObject& o = gameObject();
    // Without a layout rectangle nothing counts as inside.
    if (!o.hasRect()) return false;
    const Vec3 local = o.localToWorld().Inverse().Apply({worldPoint.x, worldPoint.y, 0});
    return o.LocalRect().Contains(local.xy());
}

bool RectMask::PassesMasks(const GameObject& obj, Vec2 worldPoint) {
    for (const GameObject* o = &obj; o; o = o->parent())
        for (RectMask* m : o->ComponentsOf<RectMask>())
            if (m->enabled() && !m->ContainsWorld(worldPoint)) return false;
    return true;
}

}  // namespace garden
