// The engine's per-frame lists: components called by the hooks they have,
// joining and leaving in the middle of a pass, the shown flag kept down the
// tree, and the main camera and canvases found without searching the tree.
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

namespace garden::testing {
namespace {

// Each test drives a headless engine frame by frame and checks either the lines Recorder
// components write to the shared Journal or what the engine answers directly. Actor runs a
// callback from its own Update, so a test can change the scene in the middle of the update pass.
// Take empties the journal as it reads it, so an expectation covers what happened since the Take
// before it. Setup calls write lines too, which is why many tests run a frame and drop its lines
// before the part they check.
constexpr float kFrame = 1.0f / 60.0f;

// Runs a test's action in its Update, once per frame while set.
class Actor : public Component {
    GARDEN_COMPONENT(Actor)
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// Has no frame hook of its own: the engine never lists it.
class Quiet : public Component {
    GARDEN_COMPONENT(Quiet)
};

GARDEN_REGISTER(Actor) {}
GARDEN_REGISTER(Quiet) {}

class FrameLists : public ::testing::Test {
protected:
    // The journal and the flag are shared by the whole process and outlive a test, so leftovers
    // from an earlier one would break exact comparisons here.
    void SetUp() override {
        Journal().clear();
        Recorder::recordFixed = false;
    }
    std::vector<std::string> Take() { return std::exchange(Journal(), {}); }
    // Awake and OnEnable run inside AddComponent, before the label is set, so they are journaled
    // as "r.Awake" and "r.OnEnable"; later hooks carry the given label.
    Recorder& MakeRecorder(const std::string& label, GameObject* parent = nullptr) {
        GameObject& o = scene().CreateObject(label);
        if (parent) o.SetParent(parent);
        auto& r = o.AddComponent<Recorder>();
        r.label = label;
        return r;
    }
    Engine engine{EngineSettings{}, EngineServices::Headless()};
    Scene& scene() { return engine.scenes().active(); }
};

TEST_F(FrameLists, KindsTellWhichHooksTheyHave) {
    // The flags follow from which hooks each class overrides: Recorder all three, Actor just
    // Update, Quiet none.
    struct Case { const ComponentKindBase& kind; bool update, late, fixed; };
    for (const Case& c : {Case{Recorder::Kind(), true, true, true}, Case{Actor::Kind(), true, false, false},
                          Case{Quiet::Kind(), false, false, false}}) {
        EXPECT_EQ(c.kind.frameHooks().update, c.update) << c.kind.name();
        EXPECT_EQ(c.kind.frameHooks().lateUpdate, c.late) << c.kind.name();
        EXPECT_EQ(c.kind.frameHooks().fixedUpdate, c.fixed) << c.kind.name();
    }
}

TEST_F(FrameLists, ComponentsMadeDuringAPassWaitForTheNextFrame) {
    auto& actor = scene().CreateObject("Maker").AddComponent<Actor>();
    actor.onUpdate = [&] {
        MakeRecorder("late");
        // Clearing the callback makes the change happen in one frame only. It stays the last
        // statement because the lambda's captures go away with it.
        actor.onUpdate = nullptr;
    };
    engine.Frame(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "late.LateUpdate"}))
        << "made in Update: its LateUpdate comes the same frame, its Update and Start the next";
    engine.Frame(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(FrameLists, ComponentsLeavingDuringAPassAreSkippedAndComeBackOnce) {
    // Creation order matters: a has had its Update when the actor's turn comes, while b still
    // waits for its own.
    Recorder& a = MakeRecorder("a");
    auto& actor = scene().CreateObject("Toggler").AddComponent<Actor>();
    Recorder& b = MakeRecorder("b");
    engine.Frame(kFrame);
    Take();

    // Hidden and shown again three times within the pass, before its own turn.
    actor.onUpdate = [&] {
        // Each hiding takes b off the lists and each showing adds it at the end, so a stale or
        // doubled entry would show as a second LateUpdate.
        for (int i = 0; i < 3; ++i) {
            b.gameObject().SetActive(false);
            b.gameObject().SetActive(true);
        }
        a.SetEnabled(false);
        actor.onUpdate = nullptr;
    };
    engine.Frame(kFrame);
    // Lines are counted by name because the toggling also journals OnDisable and OnEnable calls,
    // which are not the subject here.
    const auto frame = Take();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "b.Update"), 0) << "it joined again behind the pass";
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "b.LateUpdate"), 1) << "never twice";
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "a.LateUpdate"), 0) << "disabled during the pass";

    a.SetEnabled(true);
    // Drops the OnEnable line that enabling a has just written.
    Take();
    engine.Frame(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}))
        << "the order they joined in: b again last frame, a now";
}

// Five components of one kind stand next to each other in the list, followed by one of another
// kind. Actor 1 disables actor 3 before its turn, so whether a component is still enabled must be
// checked per component, not once for the run.
TEST_F(FrameLists, OneOfAKindDisabledByAnotherInTheSameRunIsSkippedAndTheRestStillRun) {
    std::vector<Actor*> actors;
    for (int i = 0; i < 5; ++i) {
        auto& a = scene().CreateObject("Actor" + std::to_string(i)).AddComponent<Actor>();
        a.onUpdate = [i] { Journal().push_back("actor" + std::to_string(i) + ".Update"); };
        actors.push_back(&a);
    }
    MakeRecorder("after");
    engine.Frame(kFrame);
    Take();
    actors[1]->onUpdate = [&] {
        Journal().push_back("actor1.Update");
        actors[3]->SetEnabled(false);
        // Later frames still expect a line from actor 1, so the callback is swapped for a plain
        // one instead of being cleared.
        actors[1]->onUpdate = [] { Journal().push_back("actor1.Update"); };
    };
    engine.Frame(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"actor0.Update", "actor1.Update", "actor2.Update", "actor4.Update",
                                                "after.Update", "after.LateUpdate"}));
    actors[3]->SetEnabled(true);
    engine.Frame(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"actor0.Update", "actor1.Update", "actor2.Update", "actor4.Update",
                                                "after.Update", "actor3.Update", "after.LateUpdate"}))
        << "enabled again: it joined behind the others";
}

TEST_F(FrameLists, AnObjectMadePersistentAfterJoiningRunsAfterTheLoadedScene) {
    Recorder& kept = MakeRecorder("kept");
    MakeRecorder("a");
    engine.Frame(kFrame);
    // kept joined first and would run first; being persistent moves it behind the scene's own
    // components, in the late pass too.
    engine.scenes().DontDestroyOnLoad(kept.gameObject());
    Take();
    engine.Frame(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "kept.Update", "a.LateUpdate", "kept.LateUpdate"}));
    // It leaves from its new place when it is hidden, and comes back there.
    kept.gameObject().SetActive(false);
    engine.Frame(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"kept.OnDisable", "a.Update", "a.LateUpdate"}));
    kept.gameObject().SetActive(true);
    // b joins after kept has come back and still runs before it: persistent components stay behind
    // the scene's, whatever the time of joining.
    MakeRecorder("b");
    Take();
    engine.Frame(kFrame);
    // b.Start leads because pending Start calls run before the first Update of the frame, not next
    // to b's own.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "kept.Update", "a.LateUpdate",
                                                "b.LateUpdate", "kept.LateUpdate"}));
}

TEST_F(FrameLists, HidingAndDestroyingManyKeepsTheRestInOrder) {
    std::vector<Recorder*> all;
    for (int i = 0; i < 40; ++i) all.push_back(&MakeRecorder("o" + std::to_string(i)));
    engine.Frame(kFrame);
    // Of the 40, numbers 0, 3, ... 39 are hidden (14), 1, 4, ... 37 destroyed (13), and 2, 5, ...
    // 38 remain (13), so gaps are spread over the whole list. The final frame should give 13
    // Update lines, then 13 LateUpdate lines.
    for (int i = 0; i < 40; ++i) {
        if (i % 3 == 0) all[size_t(i)]->gameObject().SetActive(false);
        if (i % 3 == 1) engine.scenes().Destroy(all[size_t(i)]->gameObject());
    }
    engine.Frame(kFrame);  // destroyed at its end, lists compacted
    Take();
    engine.Frame(kFrame);
    std::vector<std::string> expected;
    for (int i = 2; i < 40; i += 3) expected.push_back("o" + std::to_string(i) + ".Update");
    for (int i = 2; i < 40; i += 3) expected.push_back("o" + std::to_string(i) + ".LateUpdate");
    EXPECT_EQ(Take(), expected);
}

TEST_F(FrameLists, TheShownFlagFollowsEveryAncestor) {
    GameObject& root = scene().CreateObject("Root");
    GameObject& mid = scene().CreateObject("Mid");
    GameObject& leaf = scene().CreateObject("Leaf");
    GameObject& other = scene().CreateObject("Other");
    mid.SetParent(&root);
    leaf.SetParent(&mid);
    // The definition: the own flag and every ancestor's.
    auto walked = [](const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent())
            if (!p->activeSelf()) return false;
        return true;
    };
    struct Step { const char* what; std::function<void()> act; };
    // The steps build on each other, so their order is part of the test. For example, moving mid
    // under the hidden other must hide leaf as well, though neither had its own flag changed.
    const Step steps[] = {
        {"root hidden", [&] { root.SetActive(false); }},
        {"leaf hidden under a hidden root", [&] { leaf.SetActive(false); }},
        {"root shown, leaf still hidden", [&] { root.SetActive(true); }},
        {"leaf shown", [&] { leaf.SetActive(true); }},
        {"other hidden", [&] { other.SetActive(false); }},
        {"mid moved under the hidden other", [&] { mid.SetParent(&other); }},
        {"other shown", [&] { other.SetActive(true); }},
        {"mid hidden, then made a root", [&] { mid.SetActive(false); mid.SetParent(nullptr); }},
        {"mid shown as a root", [&] { mid.SetActive(true); }},
        {"leaf moved under the root", [&] { leaf.SetParent(&root); }},
    };
    for (const Step& s : steps) {
        s.act();
        // All four objects are compared after each step, so a change that leaks into an unrelated
        // branch is caught too.
        for (GameObject* o : {&root, &mid, &leaf, &other})
            EXPECT_EQ(o->activeInHierarchy(), walked(*o)) << s.what << ": " << o->name();
    }
}

TEST_F(FrameLists, TheMainCameraIsTheTaggedOneElseTheFirstInTheTree) {
    GameObject& first = scene().CreateObject("First");
    GameObject& second = scene().CreateObject("Second");
    GameObject& tagged = scene().CreateObject("Tagged");
    tagged.SetTag("MainCamera");
    // Made in another order than the tree's.
    Camera& t = tagged.AddComponent<Camera>();
    Camera& s = second.AddComponent<Camera>();
    Camera& f = first.AddComponent<Camera>();
    EXPECT_EQ(engine.mainCamera(), &t);
    // A disabled camera does not count even with the tag, so the choice falls back to tree order.
    t.SetEnabled(false);
    EXPECT_EQ(engine.mainCamera(), &f) << "first in the tree, not first made";
    first.SetActive(false);
    EXPECT_EQ(engine.mainCamera(), &s);
    tagged.SetTag("Untagged");
    t.SetEnabled(true);
    // t is enabled again but has lost its tag, and Second stands before Tagged in the tree.
    EXPECT_EQ(engine.mainCamera(), &s) << "a tag taken away counts at once";
    engine.scenes().DestroyNow(second);
    EXPECT_EQ(engine.mainCamera(), &t);
    engine.scenes().DestroyNow(tagged);
    // First still exists with its camera, but it is hidden, so no camera is left to choose.
    EXPECT_EQ(engine.mainCamera(), nullptr);
}

TEST_F(FrameLists, CanvasesSortByOrderThenByTheirPlaceInTheTree) {
    auto make = [&](const char* name, int order) -> Canvas& {
        GameObject& o = scene().CreateObject(name);
        o.rect();
        Canvas& c = o.AddComponent<Canvas>();
        c.sortingOrder = order;
        return c;
    };
    Canvas& a = make("A", 0);
    Canvas& top = make("Top", 5);
    Canvas& b = make("B", 0);
    // A and B share order 0, so their place decides: after the move B comes before A although A
    // was made first. Top has order 5 and comes last.
    a.gameObject().SetSiblingIndex(2);  // the tree now reads Top, B, A
    GameObject& nested = scene().CreateObject("Nested");
    nested.SetParent(&b.gameObject());
    nested.rect();
    // Were it counted as a root, order 9 would put it at the end of the first result.
    nested.AddComponent<Canvas>().sortingOrder = 9;  // not a root canvas: drawn with B
    EXPECT_EQ(SortedRootCanvases(engine), (std::vector<Canvas*>{&b, &a, &top}));
    // Only the canvas component is disabled; B's object stays active, so the nested canvas is
    // still shown and now sorts by its own 9, after 0 and 5.
    b.SetEnabled(false);
    EXPECT_EQ(SortedRootCanvases(engine), (std::vector<Canvas*>{&a, &top, nested.GetComponent<Canvas>()}))
        << "without B's canvas the nested one is a root";
}

}  // namespace
}  // namespace garden::testing
