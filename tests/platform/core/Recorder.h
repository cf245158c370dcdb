// A component that writes every hook it receives into a shared journal, so
// tests can compare the order of calls with the documented frame order.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace garden::testing {

std::vector<std::string>& Journal();

class Recorder : public Component {
    GARDEN_COMPONENT(Recorder)
public:
    std::string label = "r";
    // Fixed steps depend on accumulated game time; only tests about them record them.
    static inline bool recordFixed = false;
    int calls = 0;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override {
        if (recordFixed) Note("FixedUpdate");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void Ping() { ++calls; Note("Ping"); }
    void PingWith(int n) { calls += n; Note("PingWith " + std::to_string(n)); }

private:
    void Note(const std::string& what) { Journal().push_back(label + "." + what); }
};

}  // namespace garden::testing
