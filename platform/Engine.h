// The engine: owns the services and the scenes, and runs frames in a fixed
// order (see docs/architecture.md, "The frame"). This is its construction
// side, with the header of every service; components include
// platform/EngineAccess.h instead.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/EngineAccess.h"
#include "platform/EngineSetup.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Pictures.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Store.h"
#include "platform/Time.h"

namespace garden {

// Class-wide game values are reset to their start values whenever an engine is
// constructed, as they would be by starting the application.
struct StaticReset {
    explicit StaticReset(void (*fn)());
    static void RunAll();
};
#define GARDEN_STATIC_RESET(Name)                                            \
    static void garden_reset_##Name();                                       \
    [[maybe_unused]] static ::garden::StaticReset garden_reset_reg_##Name{   \
        &garden_reset_##Name};                                               \
    static void garden_reset_##Name()

}  // namespace garden
