// Scene-loaded handlers held by their connections, on the scene layer alone:
// a handler goes with the component that owns it, a newcomer at the same
// address gets only its own call, a moved connection keeps working, changing
// the handlers during a notification is safe, and one-shots outlive whoever
// asked for them.
#include <gtest/gtest.h>

#include "SceneTestHost.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden::testing {
namespace {

// Counts the loads it hears of; the handler reaches the listener by `this`
// alone, so a call after the listener is gone would be a use after free.
class Listener : public Component {
    GARDEN_COMPONENT(Listener)
public:
    int* calls = nullptr;
    SceneLoadedConnection connection;
    void Listen(int& counter) {
        calls = &counter;
        connection = gameObject().host().scenes().sceneLoaded().Connect(*this, [this](Scene&, LoadSceneMode) { ++*calls; });
    }
};
GARDEN_REGISTER(Listener) {}

class SceneLoaded : public ::testing::Test {
protected:
    void SetUp() override {
        host.AddScene("Garden", [](Scene& s) { s.CreateObject("Bed"); });
        host.AddScene("Shop", [](Scene& s) { s.CreateObject("Counter"); });
    }
    SceneLoadedSignal& signal() { return host.scenes().sceneLoaded(); }
    void Load(std::string_view name) {
        ASSERT_FALSE(host.scenes().LoadScene(name));
        host.Frame();
    }
    // A listener kept across loads, as the game's managers are.
    Listener& PersistentListener(int& counter) {
        GameObject& obj = host.active().CreateObject("Listener");
        host.scenes().DontDestroyOnLoad(obj);
        Listener& l = obj.AddComponent<Listener>();
        l.Listen(counter);
        return l;
    }
    SceneTestHost host;
};

TEST_F(SceneLoaded, AListenerHearsEveryLoadWhileItLives) {
    int calls = 0;
    PersistentListener(calls);
    Load("Garden");
    Load("Shop");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(signal().size(), 1u);
}

TEST_F(SceneLoaded, AnOwnerDestroyedBeforeTheNextLoadIsNotCalled) {
    struct Case {
        const char* how;
        bool now;
    };
    for (const Case c : {Case{"destroyed at the frame's end", false}, Case{"destroyed at once", true}}) {
        SCOPED_TRACE(c.how);
        int calls = 0;
        Listener& l = PersistentListener(calls);
        SceneLoadedConnection& connection = l.connection;
        if (c.now) {
            host.scenes().DestroyNow(l.gameObject());
            EXPECT_FALSE(connection.connected()) << "it reads disconnected as the owner's handles read empty";
        } else {
            host.scenes().Destroy(l.gameObject());
        }
        Load("Garden");
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(signal().size(), 0u) << "nothing is left behind";
    }
}

TEST_F(SceneLoaded, AnOwnerOfTheLeftSceneIsGoneBeforeTheNewSceneIsAnnounced) {
    Load("Garden");
    int calls = 0;
    host.active().CreateObject("Listener").AddComponent<Listener>().Listen(calls);
    Load("Shop");
    EXPECT_EQ(calls, 0);
}

TEST_F(SceneLoaded, ANewOwnerAtTheSameAddressGetsOnlyItsOwnCall) {
    int oldCalls = 0, newCalls = 0;
    Listener& old = PersistentListener(oldCalls);
    const void* place = &old;
    host.scenes().Destroy(old.gameObject());
    host.Frame();  // the old listener's memory goes
    Listener& newcomer = PersistentListener(newCalls);
    ASSERT_EQ(static_cast<const void*>(&newcomer), place) << "the pool hands the freed place out again";
    Load("Garden");
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 1);
    newcomer.Listen(newCalls);  // listening again replaces its connection
    Load("Shop");
    EXPECT_EQ(newCalls, 2);
}

TEST_F(SceneLoaded, AMovedConnectionKeepsWorking) {
    int calls = 0;
    SceneLoadedConnection first = signal().Connect([&](Scene&, LoadSceneMode) { ++calls; });
    SceneLoadedConnection second(std::move(first));
    EXPECT_FALSE(first.connected());  // NOLINT(bugprone-use-after-move): a moved-from connection reads empty
    EXPECT_TRUE(second.connected());
    SceneLoadedConnection third;
    third = std::move(second);
    first = SceneLoadedConnection{};  // ending moved-from ones disconnects nothing
    second.Disconnect();
    EXPECT_TRUE(third.connected());
    Load("Garden");
    EXPECT_EQ(calls, 1);
    third.Disconnect();
    Load("Shop");
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneLoaded, DisconnectingDuringTheNotificationIsSafe) {
    std::vector<std::string> heard;
    SceneLoadedConnection self, other, later;
    int ownerCalls = 0;
    Listener* listener = nullptr;
    self = signal().Connect([&](Scene&, LoadSceneMode) {
        heard.push_back("self");
        self.Disconnect();  // its own handler, while it runs
        other.Disconnect();
        host.scenes().DestroyNow(listener->gameObject());
        later = signal().Connect([&](Scene&, LoadSceneMode) { heard.push_back("later"); });
    });
    other = signal().Connect([&](Scene&, LoadSceneMode) { heard.push_back("other"); });
    listener = &PersistentListener(ownerCalls);  // connected after the first
    Load("Garden");
    EXPECT_EQ(heard, (std::vector<std::string>{"self"})) << "one removed meanwhile is skipped, one added waits";
    EXPECT_EQ(ownerCalls, 0) << "a listener destroyed meanwhile is not called";
    Load("Shop");
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "later"}));
}

TEST_F(SceneLoaded, AOneShotRunsAtTheNextLoadAfterWhoAskedIsGone) {
    Load("Garden");
    std::vector<std::string> heard;
    // Asked for by an object of the scene being left, twice.
    host.active().CreateObject("Asker");
    for (int i = 0; i < 2; ++i)
        signal().ConnectOnce("Hello", [&](Scene& s, LoadSceneMode) { heard.push_back("hello in " + s.name()); });
    EXPECT_TRUE(signal().waitingOnce("Hello"));
    Load("Shop");
    EXPECT_EQ(heard, (std::vector<std::string>{"hello in Shop"})) << "once, in the new scene";
    EXPECT_FALSE(signal().waitingOnce("Hello"));
    Load("Garden");
    EXPECT_EQ(heard.size(), 1u);

    signal().ConnectOnce("Hello", [&](Scene&, LoadSceneMode) { heard.push_back("taken back"); });
    signal().DisconnectOnce("Hello");
    Load("Shop");
    EXPECT_EQ(heard.size(), 1u);
}

TEST(SceneLoadedSignalLife, AConnectionOutlivingItsSignalReadsDisconnected) {
    SceneLoadedConnection kept;
    {
        SceneTestHost host;
        kept = host.scenes().sceneLoaded().Connect([](Scene&, LoadSceneMode) {});
        EXPECT_TRUE(kept.connected());
    }
    EXPECT_FALSE(kept.connected());
    kept.Disconnect();  // nothing to reach: safe
}

}  // namespace
}  // namespace garden::testing
