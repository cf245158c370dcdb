// Scene loading by name: the switch at the end of the frame, errors that keep
// the current scene, background loads, persistent objects and scene-loaded
// handlers held by their connections.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Engine.h"

namespace garden::testing {
namespace {

// Scenes are registered as JSON text under a name, loaded by that name, and the switch is then
// driven by calling Frame. LoadScene returns an error message or nothing, so ASSERT_FALSE on it
// means the request was accepted. Recorder components inside the scenes journal their hooks, which
// shows when the old scene ends and the new one starts.
constexpr float kFrame = 1.0f / 60.0f;

// The names are pasted into the JSON unescaped, so they must hold no quotes or backslashes. The
// label is read before the hooks run, which is why tests see "first.Awake" and not the default
// "r.Awake".
std::string OneObjectScene(const std::string& objectName, const std::string& label) {
    return R"({"objects": [{"name": ")" + objectName + R"(", "components": [{"kind": "Recorder", "label": ")" + label +
           R"("}]}]})";
}

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        scenes().AddSceneSource("First", OneObjectScene("Keeper", "first"));
        scenes().AddSceneSource("Second", OneObjectScene("Other", "second"));
        // The unknown kind is reported by LoadScene, so registering this source does not disturb
        // the other tests.
        scenes().AddSceneSource("Broken", R"({"objects": [{"name": "X", "components": [{"kind": "NoSuchKind"}]}]})");
    }
    SceneManager& scenes() { return engine.scenes(); }
    std::vector<std::string> Take() { return std::exchange(Journal(), {}); }
    Engine engine{EngineSettings{}, EngineServices::Headless()};
};

TEST_F(Scenes, LoadTakesEffectAtTheEndOfTheFrame) {
    ASSERT_FALSE(scenes().LoadScene("First"));
    EXPECT_EQ(scenes().activeSceneName(), "") << "nothing changes before the frame ends";
    EXPECT_TRUE(Take().empty()) << "a loading scene runs no hooks";
    engine.Frame(kFrame);
    EXPECT_EQ(scenes().activeSceneName(), "First");
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.Awake", "first.OnEnable"}));
    engine.Frame(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.Start", "first.Update", "first.LateUpdate"}));

    ASSERT_FALSE(scenes().LoadScene("Second"));
    engine.Frame(kFrame);
    // The old scene gets its full frame first, then is torn down before the new one wakes. The new
    // scene's Start waits for the following frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.Update", "first.LateUpdate", "first.OnDisable", "first.OnDestroy",
                                                "second.Awake", "second.OnEnable"}));
    EXPECT_EQ(scenes().Find("Keeper"), nullptr);
}

TEST_F(Scenes, AFailedLoadKeepsTheCurrentSceneAndSaysWhy) {
    ASSERT_FALSE(scenes().LoadScene("First"));
    engine.Frame(kFrame);
    auto missing = scenes().LoadScene("CleaningGarden9");
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("CleaningGarden9"), std::string::npos);
    auto broken = scenes().LoadScene("Broken");
    ASSERT_TRUE(broken);
    EXPECT_NE(broken->find("NoSuchKind"), std::string::npos) << *broken;
    // Runs the point where a switch would happen, to show that neither failed load left one
    // pending.
    engine.Frame(kFrame);
    EXPECT_EQ(scenes().activeSceneName(), "First");
    EXPECT_NE(scenes().Find("Keeper"), nullptr);
    const auto lines = engine.log().TakeLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Error: ", 0), 0u) << "load failures are logged as errors";
}

TEST_F(Scenes, PersistentObjectsSurviveLoads) {
    ASSERT_FALSE(scenes().LoadScene("First"));
    engine.Frame(kFrame);
    GameObject* keeper = scenes().Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    scenes().DontDestroyOnLoad(*keeper);
    Take();
    ASSERT_FALSE(scenes().LoadScene("Second"));
    engine.Frame(kFrame);
    // Comparing pointers tells the surviving object from a new one with the same name.
    EXPECT_EQ(scenes().Find("Keeper"), keeper);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "first.OnDestroy"), 0);
    // First brings its own Keeper again; loading does not look for a persistent one of that name.
    // Other has gone with Second, which leaves two objects.
    ASSERT_FALSE(scenes().LoadScene("First"));
    engine.Frame(kFrame);
    EXPECT_EQ(scenes().FindAllWithTag("Untagged").size(), 2u) << "the persistent one and the scene's new one";
}

TEST_F(Scenes, BackgroundLoadReportsProgress) {
    auto load = scenes().LoadSceneAsync("Second");
    EXPECT_FLOAT_EQ(load->progress, 0);
    engine.Frame(kFrame);
    // A background load takes two frames here: half done after the first, switched at the end of
    // the second.
    EXPECT_FLOAT_EQ(load->progress, 0.5f);
    EXPECT_EQ(scenes().activeSceneName(), "");
    engine.Frame(kFrame);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1);
    EXPECT_EQ(scenes().activeSceneName(), "Second");

    auto bad = scenes().LoadSceneAsync("Nowhere");
    engine.Frame(kFrame);
    // A failed background load also ends as done, so waiting code must read error to tell the
    // outcomes apart.
    EXPECT_TRUE(bad->isDone);
    EXPECT_FALSE(bad->error.empty());
    EXPECT_EQ(scenes().activeSceneName(), "Second");
}

TEST_F(Scenes, AHandlerRegisteredAgainThroughItsConnectionRunsOncePerLoad) {
    int calls = 0;
    SceneLoadedConnection handler = scenes().sceneLoaded().Connect([&](Scene&, LoadSceneMode) { ++calls; });
    // If the first handler stayed connected, the first load would count 2.
    handler = scenes().sceneLoaded().Connect([&](Scene&, LoadSceneMode) { ++calls; });  // replaces the first
    ASSERT_FALSE(scenes().LoadScene("First"));
    engine.Frame(kFrame);
    EXPECT_EQ(calls, 1);
    ASSERT_FALSE(scenes().LoadScene("Second"));
    engine.Frame(kFrame);
    EXPECT_EQ(calls, 2) << "a handler stays until it is removed";
    handler.Disconnect();
    ASSERT_FALSE(scenes().LoadScene("First"));
    engine.Frame(kFrame);
    EXPECT_EQ(calls, 2);
}

TEST_F(Scenes, OneShotHandlerRemovesItselfAndSeesTheNewScene) {
    std::vector<std::string> seen;
    // Declared before it is assigned because the handler captures it by reference to disconnect
    // itself.
    SceneLoadedConnection once;
    once = scenes().sceneLoaded().Connect([&](Scene& s, LoadSceneMode) {
        // Finding Other shows that the new scene's objects are already in place when handlers run.
        seen.push_back(s.name() + (scenes().Find("Other") ? " with Other" : ""));
        once.Disconnect();
    });
    ASSERT_FALSE(scenes().LoadScene("Second"));
    engine.Frame(kFrame);
    ASSERT_FALSE(scenes().LoadScene("First"));
    engine.Frame(kFrame);
    // One entry after two loads: the handler was gone before First loaded.
    EXPECT_EQ(seen, (std::vector<std::string>{"Second with Other"}));
}

}  // namespace
}  // namespace garden::testing
