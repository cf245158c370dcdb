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
