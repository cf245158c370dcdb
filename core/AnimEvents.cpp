/*
 * Lets scene data call, by its registered name, the removal of the effect's own object.
 */
#include "core/AnimEvents.h"

#include "platform/EngineAccess.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(AnimEvents) { kind.Method("SelfDestroy", &AnimEvents::SelfDestroy); }

void AnimEvents::SelfDestroy() { engine().scenes().Destroy(gameObject()); }

}  // namespace garden
