// The frame order of life-cycle hooks, shown and hidden objects, and destruction.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Engine.h"

namespace garden::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LifeCycle : public ::testing::Test {
protected:
    // The journal and the fixed-step switch are static, so they outlive each test. Both go back to
    // their defaults here, or one test's entries and settings would show up in the next.
    void SetUp() override {
        Journal().clear();
        Recorder::recordFixed = false;
    }
    // Hands back the lines so far and leaves the journal empty, so an expectation covers only the
    // hooks that ran since the previous call.
    std::vector<std::string> Take() { return std::exchange(Journal(), {}); }
    Engine engine{EngineSettings{}, EngineServices::Headless()};
    Scene& scene() { return engine.scenes().active(); }
};

TEST_F(LifeCycle, FirstFramesFollowTheDocumentedOrder) {
    Recorder::recordFixed = true;
    auto& obj = scene().CreateObject("A");
    obj.AddComponent<Recorder>().label = "a";
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}))
        << "creation hooks run at once in a running scene, before the label is set";
    engine.Frame(kFrame);  // 1/60 s: no fixed step is due yet
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    // The first frame left 0.0167 s, short of a step. This one brings it to 0.0333 s, enough for
    // one step of 0.02 s but not for two.
    engine.Frame(kFrame);  // 2/60 s passes the first 0.02 s fixed step
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifeCycle, FixedStepsFollowGameTime) {
    Recorder::recordFixed = true;
    scene().CreateObject("A").AddComponent<Recorder>();
    Take();
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.FixedUpdate"), 50) << "one second is 50 steps of 0.02 s";
    // Throws away the running frames' lines, so that the counts below cover the frozen frames
    // alone.
    Take();
    engine.time().SetTimeScale(0);
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.FixedUpdate"), 0) << "time scale 0 freezes fixed steps";
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Update"), 30) << "but frames still run";
}

TEST_F(LifeCycle, HiddenObjectIsCreatedWhenFirstShown) {
    auto& parent = scene().CreateObject("Parent");
    auto& child = scene().CreateObject("Child");
    child.SetParent(&parent);
    // The parent must be hidden before the recorder is added, because adding a component under a
    // shown object runs its creation hooks at once.
    parent.SetActive(false);
    child.AddComponent<Recorder>();
    engine.Frame(kFrame);
    EXPECT_TRUE(Take().empty()) << "nothing runs under a hidden parent";
    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // Hiding and showing again run their hooks without a frame in between. No Start appears, since
    // no frame has run since the child was first shown.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable", "r.OnEnable"})) << "creation runs once";
}

TEST_F(LifeCycle, DisabledComponentGetsCreationButNoFrames) {
    auto& obj = scene().CreateObject("A");
    // Hidden first so that the component can be disabled before its creation hooks run. On a shown
    // object OnEnable would already have come from AddComponent.
    obj.SetActive(false);
    auto& r = obj.AddComponent<Recorder>();
    r.SetEnabled(false);
    obj.SetActive(true);
    engine.Frame(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake"}));
    r.SetEnabled(true);
    engine.Frame(kFrame);
    // Awake does not come again. Start was held back while the component was disabled, and now
    // runs ahead of its first Update.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifeCycle, DestroyWaitsForTheEndOfTheFrame) {
    auto& obj = scene().CreateObject("A");
    auto& r = obj.AddComponent<Recorder>();
    Ref<GameObject> handle = obj.ref();
    Ref<Recorder> compHandle = r.ref<Recorder>();
    engine.Frame(kFrame);
    Take();
    engine.scenes().Destroy(obj);
    EXPECT_TRUE(handle) << "a deferred destroy keeps the object until the frame ends";
    engine.Frame(kFrame);
    // The object still gets its whole last frame, and only then the two closing hooks, OnDisable
    // before OnDestroy.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(compHandle);
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(LifeCycle, DestroyNowEmptiesHandlesAtOnce) {
    auto& parent = scene().CreateObject("P");
    auto& child = scene().CreateObject("C");
    child.SetParent(&parent);
    child.AddComponent<Recorder>();
    Ref<GameObject> childHandle = child.ref();
    Take();
    // The parent has no recorder of its own, so both closing hooks in the journal come from the
    // child.
    engine.scenes().DestroyNow(parent);
    EXPECT_FALSE(childHandle) << "children go with their parent";
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(engine.scenes().Find("P"), nullptr);
    engine.Frame(kFrame);
    EXPECT_TRUE(Take().empty()) << "a destroyed component gets no more frames";
}

TEST_F(LifeCycle, PauseAndQuitReachEveryActiveComponent) {
    scene().CreateObject("A").AddComponent<Recorder>();
    auto& hidden = scene().CreateObject("B");
    hidden.AddComponent<Recorder>().label = "b";
    // Hiding writes a b.OnDisable line, which the Take below removes. After that, a line starting
    // with b would mean a hidden object was reached.
    hidden.SetActive(false);
    Take();
    engine.SetPaused(true);
    engine.SetPaused(false);
    engine.Quit();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Pause", "r.Resume", "r.Quit"}));
    EXPECT_TRUE(engine.quitRequested());
    // The count covers the pause, the resume and the quit together, so a save on pausing would
    // make it two.
    EXPECT_EQ(engine.store().saveCount(), 1) << "quitting saves the store";
}

TEST_F(LifeCycle, SendMessageReachesEveryAnsweringComponent) {
    auto& obj = scene().CreateObject("A");
    auto& a = obj.AddComponent<Recorder>();
    auto& b = obj.AddComponent<Recorder>();
    // Ping is found through the name registered in Recorder.cpp. Both components sit on the same
    // object, so the message must not stop at the first that answers.
    obj.SendMessage("Ping");
    obj.SendMessage("NobodyAnswers");  // no error when nothing answers
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
}

}  // namespace
}  // namespace garden::testing
