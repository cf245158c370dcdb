/*
 * Holds the one journal shared by all recorders, and registers the recorder's label and ping
 * methods under their names.
 */
#include "Recorder.h"

#include "platform/Registry.h"

namespace garden::testing {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

GARDEN_REGISTER(Recorder) {
    kind.Field("label", &Recorder::label);
    kind.Method("Ping", &Recorder::Ping);
    kind.Method("PingWith", &Recorder::PingWith);
}

}  // namespace garden::testing
