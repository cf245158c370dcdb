// A headless engine with a scene made in code, controllers built from JSON
// text, and a probe component that records the animation events it receives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorJson.h"

namespace garden::testing {

// Every probe call of every probe, in order; outlives destroyed probes.
std::vector<std::string>& ProbeJournal();

// Answers animation events and writes each call into `calls` and the journal.
class AnimEventProbe : public Component {
    GARDEN_COMPONENT(AnimEventProbe)
public:
    std::string label = "probe";
    std::vector<std::string> calls;
    void Ping() { Note("Ping"); }
    void Count(int n) { Note("Count " + std::to_string(n)); }
    void Weigh(float x) { Note("Weigh " + std::to_string(x)); }
    void Say(std::string s) { Note("Say " + s); }
    void Toggle(bool b) { Note(std::string("Toggle ") + (b ? "true" : "false")); }
    // Hides the probe's own object, as a closing animation's last event does.
    void HideSelf();
    // Destroys the probe's object at once, in the middle of the animator's tick.
    void Vanish();

private:
    void Note(const std::string& what) {
        calls.push_back(label + "." + what);
        ProbeJournal().push_back(label + "." + what);
    }
};

class AnimTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // Exact in binary, so that keyed values at given times can be compared closely.
    static constexpr float kStep = 0.125f;

    TempDir temp;
    Engine engine{EngineSettings{}, EngineServices::Headless(temp.path())};
    std::vector<std::shared_ptr<const AnimatorController>> controllers;

    Scene& scene() { return engine.scenes().active(); }

    const AnimatorController* Controller(const std::string& jsonText, const std::string& name = "Test") {
        controllers.push_back(ParseAnimatorController(nlohmann::json::parse(jsonText), name, engine.assets()));
        return controllers.back().get();
    }
    GameObject& Child(GameObject& parent, const std::string& name) {
        GameObject& c = scene().CreateObject(name);
        c.SetParent(&parent, false);
        return c;
    }
    void Frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // Error lines logged since the last call.
    std::vector<std::string> TakeErrors() {
        std::vector<std::string> out;
        for (auto& l : engine.log().TakeLines())
            if (l.rfind("Error: ", 0) == 0) out.push_back(l);
        return out;
    }
};

}  // namespace garden::testing
