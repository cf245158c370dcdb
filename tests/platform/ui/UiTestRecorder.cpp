/*
 * Registers the recorder kind, making Mark bindable by name for buttons.
 */
#include "UiFixture.h"

namespace garden::test {

GARDEN_REGISTER(UiTestRecorder) { kind.Method("Mark", &UiTestRecorder::Mark); }

}  // namespace garden::test
