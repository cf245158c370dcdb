/*
 * Makes loading the scene "Splash" callable by name, so that a binding can trigger it.
 */
#include "core/IntroLoading.h"

#include "platform/EngineAccess.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(IntroLoading) { kind.Method("LoadSpashScreen", &IntroLoading::LoadSpashScreen); }

void IntroLoading::LoadSpashScreen() { engine().scenes().LoadScene("Splash"); }

}  // namespace garden
