/*
 * Supplies the probe's methods that act on its own object and registers the probe's methods by
 * name, which is how an animation event written in JSON text reaches them.
 */
#include "AnimFixture.h"

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace garden::testing {

std::vector<std::string>& ProbeJournal() {
    static std::vector<std::string> journal;
    return journal;
}

void AnimEventProbe::HideSelf() {
    Note("HideSelf");
    gameObject().SetActive(false);
}

void AnimEventProbe::Vanish() {
    // Noted first, because DestroyNow ends the probe's life and its members must not be touched
    // afterwards.
    Note("Vanish");
    engine().scenes().DestroyNow(gameObject());
}

GARDEN_REGISTER(AnimEventProbe) {
    kind.Method("Ping", &AnimEventProbe::Ping);
    kind.Method("Count", &AnimEventProbe::Count);
    kind.Method("Weigh", &AnimEventProbe::Weigh);
    kind.Method("Say", &AnimEventProbe::Say);
    kind.Method("Toggle", &AnimEventProbe::Toggle);
    kind.Method("HideSelf", &AnimEventProbe::HideSelf);
    kind.Method("Vanish", &AnimEventProbe::Vanish);
}

}  // namespace garden::testing
