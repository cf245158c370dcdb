/*
 * Hands the address in appLink to the host when the control is clicked.
 */
#include "core/OpenLink.h"

#include "platform/EngineAccess.h"
#include "platform/Host.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(OpenLink) { kind.Field("appLink", &OpenLink::appLink); }

void OpenLink::OnPointerClick(const PointerEventData&) { engine().host().OpenUrl(appLink); }

}  // namespace garden
