// The desktop front end: a window showing the game, its input and its frame loop.
#pragma once

#include <filesystem>
#include <string>

#include "platform/Screen.h"
#include "platform/sdl/Letterbox.h"

namespace garden {

class Engine;

struct DesktopOptions {
    int width = 540, height = 960;  // window size in portrait; turned for landscape
    bool fullscreen = false;
    std::string title = "Garden";
    // When set, each frame's main-thread CPU (events, the engine's frame, its
    // drawing and present; not the sleep) and draw calls are written here at
    // the end, one line each: scene, milliseconds, draw calls (tab-separated).
    std::filesystem::path stats;
};

// Runs the game in a window until it is closed or the game quits; 0 then, 1
// when no window can be opened. Installs a window renderer into the engine for
// the run and puts the null renderer back before returning.
int RunDesktop(Engine& engine, const DesktopOptions& options);

// Draws engine.lastFrame() (a fresh draw list when no frame was drawn) with
// the offscreen renderer and writes it as a PNG; false on failure.
bool RenderScreenshot(Engine& engine, const std::filesystem::path& png);

// The drawn area's aspect (width ÷ height): the 1080 × 1920 layout, turned
// for landscape.
float DrawnAspect(ScreenOrientation orientation);

// Where the drawn area sits in a window of windowWidth × windowHeight units
// whose renderer has pixelWidth × pixelHeight pixels: the area in window
// units, the content in pixels (what the game's screen is set to).
Letterbox DesktopLayout(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight, ScreenOrientation orientation);

}  // namespace garden
