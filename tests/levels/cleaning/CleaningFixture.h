// A small cleaning level to play in tests: a boot scene with the persistent
// game manager (its level records), progress store and sound manager, and
// level scenes "CleaningGarden<n>" laid out like the shipped ones, with two
// pieces of trash, a bin, the six tools and one or two objects of every kind.
//
// Layout, in canvas units from the screen centre (the test screen is
// 1080 × 1920 pixels with one pixel per canvas unit):
//   tools (120 × 240) at (-400, -800), bin (200 × 200) at (350, -650),
//   trash at (-300, 400) and (-100, 400), leaf (-300, 0), broomable (-100, 0),
//   branches (100, 0) and (300, 0), stains (-300, -300) and (-100, -300) with
//   their foams on top, web (300, -300), hint cloud (0, 600), drag limit y 800.
#pragma once

#include <string>
#include <vector>

#include "Harness.h"
#include "core/types/Enums.h"
#include "platform/Math.h"

namespace garden {
class GameManager;
class Animator;
}

namespace garden::testing {

struct CleaningRecord {
    int trash = 2, leaves = 1, broomable = 1, branches = 3, stains = 2, foams = 2, webs = 1;
    std::vector<std::string> instructions{"trash", "rake", "broom", "clippers", "liquid", "sponge", "duster", "done"};
};

class CleaningGame {
public:
    // One record per level, level n using element n - 1. With `handHidden` the
    // tutorial hand starts hidden, as a scene whose hand comes in later would.
    explicit CleaningGame(std::vector<CleaningRecord> records = {CleaningRecord{}, CleaningRecord{}},
                          bool handHidden = false);

    Harness& game() { return game_; }
    GameManager& manager();
    // Boots and starts level `level` at its shipped map stop as the map starts
    // it (through the transition); one more frame runs the level's first frame.
    void PlayLevel(int level);

    // Screen point (pixels, origin top left, as the driver takes them) of a
    // canvas point given from the screen centre.
    static Vec2 Screen(Vec2 canvas) { return {540 + canvas.x, 960 - canvas.y}; }
    // Screen point of an object's centre under the level's Canvas/.../Body.
    Vec2 At(const std::string& bodyPath);
    GameObject* Body(const std::string& bodyPath);
    Animator* AnimatorAt(const std::string& bodyPath);

    // A drag along the points (pressed at the first, released at the last), a
    // frame per point, the way the driver moves a finger.
    void DragAlong(const std::vector<Vec2>& points, int stepsPerLeg = 4);
    // Presses at `from`, drags past the threshold and holds there; Release ends it.
    void Press(Vec2 from);
    void MoveTo(Vec2 to, int steps = 4);
    void Release();

    // Takes the frame's records so a check sees only what follows.
    void Forget();
    std::vector<std::string> TakeTriggers(const std::string& bodyPath);

    static constexpr const char* kBody = "Canvas/CleaningGardenView/AnimationHolder/Body/";

private:
    Harness game_;
    Vec2 finger_{};
};

}  // namespace garden::testing
