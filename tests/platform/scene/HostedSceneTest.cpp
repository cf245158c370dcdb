// The scene layer on a host that is no engine: objects get their creation
// hooks, Start and Update come through the frame hooks the host keeps,
// routines wait on the host's game time, a load replaces the active scene and
// keeps the persistent objects, and a failed load names what is missing.
#include <gtest/gtest.h>

#include <utility>

#include "SceneTestHost.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Routines.h"

namespace garden::testing {
namespace {

// The list is static, so it outlives each fixture; lines a test leaves behind would still be here
// for the next one, which is why SetUp clears it.
std::vector<std::string>& Heard() {
    static std::vector<std::string> lines;
    return lines;
}

class Sprout : public Component {
    GARDEN_COMPONENT(Sprout)
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Nothing is noted until the wait ends, so a "Grown" line shows that a full second of game
    // time has passed since the routine started.
    Routine GrowAfterOneSecond() {
        co_await WaitForSeconds{1};
        Note("Grown");
    }
    int updates = 0;

private:
    void Note(const std::string& what) { Heard().push_back(gameObject().name() + "." + what); }
};
GARDEN_REGISTER(Sprout) {}

class HostedScene : public ::testing::Test {
protected:
    void SetUp() override {
        Heard().clear();
        host.AddScene("Garden", [](Scene& s) { s.CreateObject("Seed").AddComponent<Sprout>(); });
        host.AddScene("Shop", [](Scene& s) { s.CreateObject("Counter"); });
    }
    // Taking empties the list, so each expectation compares only what was heard since the previous
    // Take.
    std::vector<std::string> Take() { return std::exchange(Heard(), {}); }
    SceneTestHost host;
};

TEST_F(HostedScene, AnObjectMadeInTheRunningSceneGetsItsHooksInTheFrameOrder) {
    // Awake and OnEnable run before AddComponent returns; Start waits in the host's queue for the
    // next Frame.
    Sprout& s = host.active().CreateObject("Seed").AddComponent<Sprout>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Seed.Awake", "Seed.OnEnable"}));
    EXPECT_EQ(host.listed(), 1u);
    host.Frame();
    host.Frame();
    // The first Frame empties the start queue and then updates in the same pass, so two frames
    // give one Start and two Updates.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Seed.Start"}));
    EXPECT_EQ(s.updates, 2);
    s.gameObject().SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Seed.OnDisable"}));
    EXPECT_EQ(host.listed(), 0u) << "a hidden object's components leave the frame hooks";
}

TEST_F(HostedScene, ARoutineWaitsOnTheHostsGameTime) {
    Sprout& s = host.active().CreateObject("Seed").AddComponent<Sprout>();
    // A frame of zero seconds delivers Start without using up game time.
    host.Frame(0);
    Take();  // its creation hooks and Start
    s.StartRoutine(s.GrowAfterOneSecond());
    // Five frames of 0.1 make 0.5 seconds, half the wait. The twenty frames at scale 0 add
    // nothing, and six more bring the total to 1.1, past the second with room for float rounding.
    for (int i = 0; i < 5; ++i) host.Frame(0.1f);
    EXPECT_TRUE(Take().empty());
    host.time().SetTimeScale(0);
    for (int i = 0; i < 20; ++i) host.Frame(0.1f);
    EXPECT_TRUE(Take().empty()) << "a time scale of 0 freezes the wait";
    host.time().SetTimeScale(1);
    for (int i = 0; i < 6; ++i) host.Frame(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Seed.Grown"}));
}

TEST_F(HostedScene, ALoadReplacesTheActiveSceneAndKeepsPersistentObjects) {
    // LoadScene gives back an error, so a false result means the load was accepted; the change
    // itself waits for the end of Frame.
    ASSERT_FALSE(host.scenes().LoadScene("Garden"));
    EXPECT_EQ(host.scenes().activeSceneName(), "") << "nothing changes before the frame ends";
    host.Frame();
    EXPECT_EQ(host.scenes().activeSceneName(), "Garden");
    EXPECT_EQ(Take(), (std::vector<std::string>{"Seed.Awake", "Seed.OnEnable"}));
    GameObject& keeper = host.active().CreateObject("Keeper");
    keeper.AddComponent<Sprout>();
    host.scenes().DontDestroyOnLoad(keeper);
    Take();
    ASSERT_FALSE(host.scenes().LoadScene("Shop"));
    host.Frame();
    // Frame runs the start queue before the end-of-frame load, so both Starts precede the teardown
    // of the old scene. Keeper gets no OnDisable or OnDestroy, and Counter has no Sprout to write
    // a line.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Seed.Start", "Keeper.Start", "Seed.OnDisable", "Seed.OnDestroy"}));
    EXPECT_EQ(host.scenes().Find("Keeper"), &keeper);
    EXPECT_EQ(host.scenes().Find("Seed"), nullptr);
    EXPECT_NE(host.scenes().Find("Counter"), nullptr);
}

TEST_F(HostedScene, AFailedLoadKeepsTheSceneAndIsLoggedAsAnError) {
    host.Frame();
    const auto error = host.scenes().LoadScene("Orchard");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Orchard"), std::string::npos) << *error;
    host.Frame();
    EXPECT_EQ(host.scenes().activeSceneName(), "");
    const auto lines = host.log().TakeLines();
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(lines[0].rfind("Error: ", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace garden::testing
