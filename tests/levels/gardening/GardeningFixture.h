// A small Gardening Flowers level to play in tests: a boot scene with the
// persistent game manager (its gardening records and times), progress store and
// sound manager, and a scene "GardeningFlowers" laid out like the shipped one
// with three lots, the five tools, the seed button, two packets per seed panel,
// a request board, the customer, the tutorial hand, the countdown display and
// the level's pop-ups (the shipped pieces).
//
// Pictures: ground "lot/0".."lot/2"; flower growth "grow/f1", "grow/f2"; one
// vegetable growth stage "grow/v1"; hints "hint/water", "hint/fertilizer",
// "hint/shovel", "hint/rake", "hint/seed"; packets "pkt/rose", "pkt/lily"
// (flowers) and "pkt/carrot", "pkt/bean" (vegetables), growing into
// "plant/rose", "plant/lily", "plant/carrot", "plant/bean".
//
// Layout, in canvas units from the screen centre (1080 × 1920 pixels, one
// pixel per unit): lots (200 × 200) at (-300, 0), (0, 0), (300, 0); tools
// (120 × 120) along y = -700; seed panels at y = -450.
#pragma once

#include <string>
#include <vector>

#include "Harness.h"
#include "core/types/Enums.h"

namespace garden {
class Animator;
class ChangeLotImage;
class GameManager;
class LotDrop;
}  // namespace garden

namespace garden::testing {

struct GardeningSetup {
    // One JSON record per level (GardeningFlowersLevel members), and the times.
    std::vector<std::string> records{
        R"({"timesToGrowFlowers": [1], "flowersToGrow": ["pkt/rose"], "timesToGrowVegetables": [1], "vegetablesToGrow": ["pkt/carrot"]})",
        R"({"timesToGrowFlowers": [1], "flowersToGrow": ["pkt/rose"], "timesToGrowVegetables": [1], "vegetablesToGrow": ["pkt/carrot"]})"};
    std::vector<int> times{60, 60};
    int boardSlots = 3;
    bool lotAnimations = true;     // each lot has its "Animation" child
    bool roseGrowsUp = true;       // the rose packet has its GrownPlantSprite
};

class GardeningGame {
public:
    explicit GardeningGame(GardeningSetup setup = {});

    Harness& game() { return game_; }
    GameManager& manager();
    // Boots and starts level `level` as the map starts it, at map stop
    // `mapStop` (0: the level's shipped stop, 2 for the first); one more frame
    // runs the level's first frame.
    void PlayLevel(int level, int mapStop = 0);

    static std::string Body(const std::string& path) { return std::string(kBody) + path; }
    static std::string Lot(int n) { return Body("Lots/Lot" + std::to_string(n)); }
    static std::string Tool(const std::string& name) { return Body("Tools/" + name); }
    ChangeLotImage& LotState(int n);
    LotDrop& LotDropOf(int n);
    Animator& AnimatorAt(const std::string& path);

    // Drags the tool (a shelf tool, or "SeedsFlowers/Rose") onto lot n and releases it there.
    void Use(const std::string& tool, int n);
    // Uses the tool and lets its one second of work pass.
    void UseAndWait(const std::string& tool, int n);
    // Waters or fertilises lot n, whichever its lower hint shows, as a player would.
    void Tend(int n);
    // The picture id an image shows ("" for none).
    std::string PictureOf(const std::string& path);
    std::string TextOf(const std::string& path);
    bool Shown(const std::string& path);
    // The board as the child sees it: "pkt/rose x1" for each shown slot.
    std::vector<std::string> Board();
    // Grows a plant of `packet` (under its seed panel) on lot n all the way and reaps it.
    void GrowAndReap(const std::string& packet, int n);

    static constexpr const char* kBody = "Canvas/GardeningFlowers/AnimationHolder/Body/";
    static constexpr const char* kCustomer = "Canvas/GardeningFlowers/AnimationHolder/Body/CharacterHolder/AnimationHolder";

private:
    Harness game_;
};

}  // namespace garden::testing
