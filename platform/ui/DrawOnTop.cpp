/*
 * Registers the component kind and binds screenOffset under its name.
 */
#include "platform/ui/DrawOnTop.h"

#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(DrawOnTop) { kind.Field("screenOffset", &DrawOnTop::screenOffset); }

}  // namespace garden
