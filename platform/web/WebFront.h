// The browser front end: the game in a page's canvas. The browser's animation
// frame drives Engine::Frame (no loop of our own may block the page); the
// desktop's SDL pieces draw, play and translate input, and this adds what a
// page needs: the canvas sized to the window at the device's pixel ratio, the
// back gesture, hiding and showing, the store's write-back to the browser's
// storage, and the drive protocol as window.gardenDrive (docs/automation.md).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace garden {

class Engine;

struct WebOptions {
    // Frames advance only by the protocol's "step" (as headless); else in real time.
    bool drive = false;
    // Told the grown-ups' note about the store ("" when there is nothing to say).
    std::function<void(const std::string&)> storeNote;
};

// Starts the game in the page and returns at once; the engine lives on with
// the page. False when the canvas cannot be drawn to (the page says why).
bool RunWeb(std::unique_ptr<Engine> engine, WebOptions options);

// The game could not start: the page is told why, and the drive protocol
// answers every line with it.
void WebStartFailed(const std::string& why);

}  // namespace garden
