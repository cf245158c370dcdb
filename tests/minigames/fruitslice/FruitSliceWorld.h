// The shipped fruit slice scene in a headless run, with the few moves its
// tests make: start the run from the tutorial, place fruits and bombs where a
// finger will find them, and press, hold and swipe the pointer.
#pragma once

#include <string>
#include <vector>

#include "core/GameBootstrap.h"
#include "minigames/FruitSliceManager.h"
#include "minigames/FruitSpawner.h"
#include "minigames/StopwatchScript.h"
#include "platform/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"

namespace garden::testing {

inline const std::string kTutorialPlay = "Canvas/PopUps/PopUpTutorial/AnimationHolder/Body/ButtonPlay";
inline const std::string kTimeUp = "Canvas/PopUps/PopUpTimeUp";
inline const std::string kMessage = "Canvas/PopUps/PopUpMessage";

class FruitSliceWorld {
public:
    explicit FruitSliceWorld(uint64_t seed = 1, std::filesystem::path assetsDir = GARDEN_ASSETS_DIR)
        : game(HarnessOptions{.assetsDir = std::move(assetsDir), .seed = seed}) {}

    // The scene's first frame: the tutorial is open.
    void Open() {
        ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
        game.Load("MiniGameFruitSlice");
        game.Step();
    }
    // Opens the scene and starts the run through the tutorial's control.
    void OpenAndPlay() {
        Open();
        game.Click(kTutorialPlay);
    }
    // No fruit or bomb is thrown: the test places its own.
    void StopThrowing() { spawner().SetEnabled(false); }
    // A running game in which only the test's own fruits and bombs fly.
    void OpenQuiet() {
        OpenAndPlay();
        StopThrowing();
    }

    FruitSpawner& spawner() { return *game.Get<FruitSpawner>("FruitSpawner"); }
    FruitSliceManager& manager() { return *game.Get<FruitSliceManager>("FruitSliceController"); }
    StopwatchScript& stopwatch() { return *game.Get<StopwatchScript>("Canvas/HUD/Stopwatch"); }
    std::string Label(const std::string& path) { return game.Get<Text>(path)->text; }
    std::string ScoreLabel() { return Label("Canvas/HUD/Score/ScoreText"); }
    std::string GoalLabel() { return Label("Canvas/HUD/Goal/GoalText"); }
    std::string TimerLabel() { return Label("Canvas/HUD/Stopwatch/TimerText"); }
    bool Shown(const std::string& path) { return game.Find(path)->activeInHierarchy(); }

    // A copy of the scene's first fruit (an apple with a box collider) or its
    // bomb, floating where it is put.
    GameObject& Place(const ObjectTemplate* what, Vec3 at) {
        GameObject& o = game.engine().scenes().Instantiate(*what, at);
        o.GetComponent<Rigidbody2D>()->gravityScale = 0;
        o.GetComponent<Rigidbody2D>()->angularVelocity = 0;
        return o;
    }
    GameObject& PlaceApple(Vec3 at) { return Place(spawner().fruit[0], at); }
    GameObject& PlaceBomb(Vec3 at) { return Place(spawner().bombTemplate, at); }

    // Screen point (pixels, origin top left) of a world point.
    Vec2 ScreenOf(Vec3 world) { return MainView(game.engine()).WorldToDrawList(world); }

    // Press on the point, hold it there for `frames` frames, release. The
    // pointer is brought there first, so the press itself is no swipe.
    void Hold(Vec3 world, int frames) {
        const Vec2 p = ScreenOf(world);
        game.driver().PointerMove(p);
        game.Step(2);
        game.driver().PointerDown(p);
        game.Step(frames);
        game.driver().PointerUp(p);
        game.Step();
    }

    // A floating apple pressed for two frames: one slice.
    void SliceApple(Vec3 at) {
        PlaceApple(at);
        Hold(at, 2);
    }

    // Objects in the scene tagged `tag`, and the pieces of earlier slices.
    std::vector<GameObject*> Tagged(const std::string& tag) { return game.engine().scenes().FindAllWithTag(tag); }
    std::vector<GameObject*> Pieces() {
        std::vector<GameObject*> out;
        game.engine().scenes().ForEachObject(
            [&](GameObject& o) {
                if (o.name().find(" piece ") != std::string::npos) out.push_back(&o);
            },
            false);
        return out;
    }

    Harness game;
};

}  // namespace garden::testing
