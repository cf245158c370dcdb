// Whether the game is asking the player something right now: the back key's
// question, the grown-ups' corner, or a first-time tutorial or tap-to-start
// prompt is open in the scene being played. Every clock of the game (the level
// countdown, the memory countdown, the fruit slice stopwatch) stands still
// while it is, so the time spent answering is never taken from the child.
#pragma once

#include "platform/Routine.h"

namespace garden {

class Engine;

// True while one of the asking pop-ups is open under the current scene's root
// canvas. A pop-up with a Menu counts from its opening until its close starts
// (its "IsOpen" flag); a prompt without one counts while it is shown.
bool GameIsAsking(Engine& engine);

// A wait of `seconds` of game time in which the frames the game spends asking
// do not count: a routine's second of play, not of the clock on the wall.
WaitUntil WaitForPlaySeconds(Engine& engine, float seconds);

}  // namespace garden
