#include "DrawOnTop.h"

#include "../Registry.h"

namespace garden {

GARDEN_REGISTER(DrawOnTop) { kind.Field("screenOffset", &DrawOnTop::screenOffset); }

}  // namespace garden
