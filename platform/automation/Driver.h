// Automation: drives a headless engine the way a player would, for tests, tools
// and anyone reproducing a play session. The `garden --headless --drive`
// protocol (one JSON command per line in, one JSON answer per line out) and the
// C++ test harness both go through this class.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace garden {

class Engine;
class GameObject;

class Driver {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // What one protocol command may ask for; anything beyond is refused with an
    // error answer (no test needs more, and a number past what the field holds
    // must never reach the engine).
    static constexpr int kMaxFrames = 60 * 60 * 60;          // one hour of game time per step
    static constexpr double kMaxSeconds = 60.0 * 60.0;       // the same in seconds
    static constexpr int kMaxDragFrames = 60 * 60;           // a one-minute drag
    static constexpr double kMaxCoordinate = 1'000'000.0;    // screen points, either sign
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    explicit Driver(Engine& engine) : engine_(engine) {}
    Engine& engine() { return engine_; }

    // Whole frames at the fixed frame time.
    void Step(int frames = 1);
    // As many whole frames as cover `seconds` (rounded to the nearest frame).
    void StepSeconds(double seconds);

    // Pointer actions at screen points in pixels, origin TOP left. They are
    // queued for the next frame; the frame is not advanced.
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    // Down and up at the centre of the object's drawn rectangle, with a frame
    // between and one after. False when the object has no rectangle.
    bool Click(const std::string& path);
    // Press at `from`, move in `frames` steps (one frame each) to `to`, release.
    void Drag(Vec2 from, Vec2 to, int frames = 10);
    bool Drag(const std::string& fromPath, const std::string& toPath, int frames = 10);
    // The back key pressed and released (a frame between, one after).
    void Back();

    // An object by its full path of names from its root ("Canvas/PopUps/X"),
    // in the active scene first, then among the persistent objects; shown or hidden.
    GameObject* Object(const std::string& path) const;
    // Centre of the object's drawn rectangle, screen pixels origin top left.
    std::optional<Vec2> CenterOf(const std::string& path) const;

    // Handles one protocol line and returns the one-line JSON answer. Never throws.
    std::string HandleLine(const std::string& line);
    // Reads one protocol line from `in` without holding more than a little over
    // kMaxLineBytes of it: the rest of a longer line is skipped, and the line
    // kept is one HandleLine refuses as too long. False at the end of input.
    static bool ReadLine(std::istream& in, std::string& line);
    bool quitRequested() const { return quit_; }

    // Writes the last drawn frame as a PNG; the front end that can draw sets it.
    std::function<bool(const std::filesystem::path& png)> screenshot;

    // Per-frame CPU of this thread while stepping, by the scene active after the
    // frame, in milliseconds; off unless switched on (the "cpu" command). Read
    // and cleared by the command, for benchmarks that watch a played session.
    bool recordCpu = false;
    std::map<std::string, std::vector<double>> cpuByScene;

private:
    struct Commands;  // Driver.cpp: the protocol's commands by name

    Engine& engine_;
    bool quit_ = false;
};

}  // namespace garden
