// Scene files: every field type, references (forward and relative), includes,
// templates, and bad files refused with the file, object path and field named.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/loader/SceneLoader.h"
#include "platform/loader/SceneResources.h"

namespace garden {

// Checks how scene text in JSON becomes live objects, and how faulty text is turned away. Most
// tests hand text to the fixture, which parses it into shared resources and then builds objects
// from them into a scene; the tests then look objects up by path and compare their fields, or
// compare the text of the LoadError. Two registered components serve as subjects: a probe that
// holds one field for each supported type, and a target that logs the calls bindings make on it.
// Both also count Awake calls in a shared counter, since building must run no hooks. The last
// tests cut and alter one large scene and accept either a load or a LoadError.
enum class Fruit { Apple, Pear, Plum };
// The array holds names without values, so a name is tied to its enumerator by position alone:
// "Pear" at index 1 stands for Fruit::Pear. Adding or reordering an enumerator means changing this
// list in the same way. Spelling counts too, as the bad-input table expects "apple" to be refused.
template <> struct EnumNames<Fruit> {
    static constexpr std::array names{std::string_view("Apple"), std::string_view("Pear"), std::string_view("Plum")};
};

namespace {

// A plain record, not a component, used both as a single field and as a list element. The default
// count of 1 lets a test tell an absent member from one that was zeroed.
struct Seed {
    std::string label;
    int count = 1;
    Fruit fruit = Fruit::Apple;
    Vec2 at{};
};

}  // namespace

// This specialisation must sit directly in garden, because an unnamed namespace inside it does not
// enclose the primary template; that is why the unnamed namespace is closed above and opened again
// below.
template <> struct RecordFields<Seed> {
    static constexpr std::string_view name = "Seed";
    static void Describe(RecordTable<Seed>& t) {
        // The strings are the keys a scene file uses. Their order shows in the error for an
        // unknown member, which a test expects to read "members: label, count, fruit, at".
        t.Field("label", &Seed::label).Field("count", &Seed::count).Field("fruit", &Seed::fruit).Field("at", &Seed::at);
    }
};

namespace {

// Both test components raise this in Awake. Being global it outlives a single test, so the
// fixture's constructor sets it back to 0.
int gAwakes = 0;  // hooks must not run while a scene is built

// The receiver of references and bindings.
class LoaderTarget : public Component {
    GARDEN_COMPONENT(LoaderTarget)
public:
    int value = 0;
    // Each method below appends one line with its name and argument, so a test can check in one
    // comparison which methods ran, in what order and with what values.
    std::vector<std::string> calls;
    void Awake() override { ++gAwakes; }
    void Ping() { calls.push_back("Ping"); }
    void SetFlag(bool b) { calls.push_back(std::string("SetFlag ") + (b ? "true" : "false")); }
    void SetCount(int n) { calls.push_back("SetCount " + std::to_string(n)); }
    // std::to_string prints a float with six decimals, so 2 is logged as "SetSpeed 2.000000". The
    // test builds its expected text with the same function.
    void SetSpeed(float f) { calls.push_back("SetSpeed " + std::to_string(f)); }
    void SetLabel(std::string s) { calls.push_back("SetLabel " + s); }
    // A null object is logged as "null" rather than followed, so a binding that passes no object
    // would show up in the log and not crash the test.
    void Aim(GameObject* o) { calls.push_back("Aim " + (o ? o->name() : std::string("null"))); }
    // Pick and PickText are registered under the one name "Pick". Their log lines differ ("Pick
    // int", "Pick text") so that a test can see which of the two was chosen.
    void Pick(int n) { calls.push_back("Pick int " + std::to_string(n)); }
    void PickText(std::string s) { calls.push_back("Pick text " + s); }
};

GARDEN_REGISTER(LoaderTarget) {
    kind.Field("value", &LoaderTarget::value);
    // "Pick" is registered twice on purpose, once taking an int and once a string. A binding to
    // "Pick" must then be settled by the type of its argument.
    kind.Method("Ping", &LoaderTarget::Ping)
        .Method("SetFlag", &LoaderTarget::SetFlag)
        .Method("SetCount", &LoaderTarget::SetCount)
        .Method("SetSpeed", &LoaderTarget::SetSpeed)
        .Method("SetLabel", &LoaderTarget::SetLabel)
        .Method("Aim", &LoaderTarget::Aim)
        .Method("Pick", &LoaderTarget::Pick)
        .Method("Pick", &LoaderTarget::PickText);
}

// A component with a field of every type scene files can set.
class LoaderProbe : public Component {
    GARDEN_COMPONENT(LoaderProbe)
public:
    // The defaults from here on are mostly values other than zero, so that a loader which cleared
    // absent fields would be caught. Fruit starts at Pear for the same reason, as Apple is the
    // zero enumerator.
    int count = 7;
    float speed = 1.5f;
    bool flag = false;
    std::string label = "default";
    Fruit fruit = Fruit::Pear;
    Vec2 size{1, 2};
    Vec3 offset{1, 2, 3};
    Color tint{};
    // Pictures and sounds are plain pointers that the probe does not own. They are expected to be
    // the very entries held by the engine's assets, which the tests check by comparing addresses.
    const Sprite* picture = nullptr;
    const AudioClip* sound = nullptr;
    Ref<GameObject> other;
    Ref<LoaderTarget> target;
    // Points at a template held by the parsed resources, not at a built object. A test has to call
    // BuildTemplate on it to get a copy.
    const ObjectTemplate* spawn = nullptr;
    const AnimatorController* controller = nullptr;
    Binding onClick;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> others;
    std::vector<Seed> seeds;
    Seed seed;
    void Awake() override { ++gAwakes; }
};

GARDEN_REGISTER(LoaderProbe) {
    // The order of registration shows in messages: the error for an unknown field lists the known
    // ones, and a test looks for "count, speed" in it. Moving these two apart breaks that case.
    kind.Field("count", &LoaderProbe::count)
        .Field("speed", &LoaderProbe::speed)
        .Field("flag", &LoaderProbe::flag)
        .Field("label", &LoaderProbe::label)
        .Field("fruit", &LoaderProbe::fruit)
        .Field("size", &LoaderProbe::size)
        .Field("offset", &LoaderProbe::offset)
        .Field("tint", &LoaderProbe::tint)
        .Field("picture", &LoaderProbe::picture)
        .Field("sound", &LoaderProbe::sound)
        .Field("other", &LoaderProbe::other)
        .Field("target", &LoaderProbe::target)
        .Field("spawn", &LoaderProbe::spawn)
        .Field("controller", &LoaderProbe::controller)
        .Field("onClick", &LoaderProbe::onClick)
        .Field("numbers", &LoaderProbe::numbers)
        .Field("others", &LoaderProbe::others)
        .Field("seeds", &LoaderProbe::seeds)
        .Field("seed", &LoaderProbe::seed);
}

using nlohmann::json;

// The name that errors give to a scene parsed from text instead of from a file. It contains the
// scene name passed in Parse, so the two must change together.
constexpr const char* kTextFile = "scene \"Fixture\" (text)";

// GoogleTest makes a new fixture object for each test, so files, assets and scene objects from one
// test are not seen by the next.
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() : engine_(EngineSettings{}, EngineServices::Headless(temp_.path() / "data")), scene_("Fixture", engine_) {
        gAwakes = 0;
        // The fixture adds one picture, "ui/star", and one sound, "sfx/pop". Tests for unknown ids
        // rely on names such as "ui/star-gold" and "sfx/boom" not being added here.
        Sprite star;
        star.id = "ui/star";
        engine_.assets().AddSprite(star);
        AudioClip pop;
        pop.id = "sfx/pop";
        engine_.assets().AddClip(pop);
        // Creates the scenes folder and its pieces folder in one call, since create_directories
        // also makes the missing parents.
        std::filesystem::create_directories(scenesDir() / "pieces");
    }

    std::filesystem::path scenesDir() const { return temp_.path() / "scenes"; }

    // Writes a file below the scenes folder, replacing one of the same name. The path is given in
    // the form an include uses, for example "pieces/Body.json".
    void WriteFile(const std::string& relative, const std::string& text) {
        const auto file = scenesDir() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader can read the whole file straight afterwards. Binary mode keeps line ends as
        // given.
        std::ofstream(file, std::ios::binary) << text;
    }

    // Includes in the text are looked up from the scenes folder. The name "Fixture" has to agree
    // with a "scene" key in the text, because a different one is refused.
    std::shared_ptr<const SceneResources> Parse(const std::string& text) {
        return ParseSceneText("Fixture", text, scenesDir(), engine_.assets());
    }
    // Parses and builds into the fixture scene.
    void Load(const std::string& text) { BuildScene(Parse(text), scene_); }
    // The message of the LoadError that loading `text` throws; "" when none.
    std::string LoadFailure(const std::string& text) {
        // Only LoadError is turned into a message. Another exception leaves this function and
        // fails the test, so a crash of a different sort cannot pass for a proper refusal.
        try {
            Load(text);
        } catch (const LoadError& e) {
            return e.what();
        }
        // An empty result means that the load succeeded, and the new objects then stay in scene_.
        // Callers that go on using the fixture's scene have to allow for that.
        return "";
    }

    GameObject* Find(const std::string& path) { return scene_.FindPath(path); }
    template <class T> T* Get(const std::string& path) {
        // A missing object and a missing component both give null, so a test needs one check on
        // the result before it reads fields.
        GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // The order of these three members matters. The engine's constructor takes a path inside temp_
    // and the scene takes the engine, so each must exist before the next. Destruction runs the
    // other way, which removes the scene first and the folder last.
    testing::TempDir temp_;
    Engine engine_;
    Scene scene_;
};

// A scene with every kind of key and field, used for the happy path and fuzzing.
const char* kFullScene = R"({
  "scene": "Fixture",
  "objects": [
    { "name": "Canvas", "tag": "Board", "layer": 5,
      "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 20], "offsetMax": [-30, -40] },
      "components": [
        { "kind": "LoaderProbe", "count": -3, "speed": 2, "flag": true, "label": "hello", "fruit": "Plum",
          "size": [4, 5], "offset": [6, 7, 8], "tint": "#FF800080", "picture": "ui/star", "sound": "sfx/pop",
          "other": "Canvas/Panel/Button", "target": "./Panel/Button", "spawn": "Leaf",
          "onClick": { "target": "Canvas/Panel/Button", "component": "LoaderTarget", "method": "SetCount", "arg": 4 },
          "numbers": [1, 2, 3], "others": ["Canvas", null, "Canvas/Panel"],
          "seeds": [ { "label": "a", "count": 2, "fruit": "Pear", "at": [1, 2] }, { "label": "b" } ],
          "seed": { "count": 9 } }
      ],
      "children": [
        { "name": "Panel", "active": false, "rect": { "pivot": [0, 1], "position": [3, 4], "size": [50, 60], "z": -2 },
          "children": [
            { "name": "Button", "components": [ { "kind": "LoaderTarget", "enabled": false, "value": 11 } ] }
          ] }
      ] },
    { "name": "World", "position": [1, 2, 3], "scale": 2, "rotation": 90,
      "children": [ { "name": "Stretched", "scale": [1, 2, 3] } ] }
  ],
  "templates": {
    "Leaf": { "name": "Leaf", "components": [ { "kind": "LoaderProbe", "other": "Leaf/Stem", "target": "./Stem" } ],
              "children": [ { "name": "Stem", "components": [ { "kind": "LoaderTarget" } ] } ] }
  }
})";

// ---------------------------------------------------------------- happy paths

TEST_F(SceneLoaderTest, EveryFieldTypeIsSetFromItsValue) {
    // The values in this scene differ from the probe's defaults, so a field that the loader
    // skipped would fail its check below.
    Load(kFullScene);
    auto* probe = Get<LoaderProbe>("Canvas");
    ASSERT_NE(probe, nullptr);
    GameObject* button = Find("Canvas/Panel/Button");
    ASSERT_NE(button, nullptr);

    EXPECT_EQ(probe->count, -3);
    // The file writes a whole number, 2, for a float field. That is accepted, whereas the reverse,
    // 1.5 for an int, is refused in the bad-input table.
    EXPECT_FLOAT_EQ(probe->speed, 2.0f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->label, "hello");
    EXPECT_EQ(probe->fruit, Fruit::Plum);
    EXPECT_EQ(probe->size, (Vec2{4, 5}));
    EXPECT_EQ(probe->offset, (Vec3{6, 7, 8}));
    // Eight hex digits are read as red, green, blue, alpha. "#FF800080" gives FF = 255/255 = 1 for
    // red, 80 = 128/255 for green, 00 for blue and 80 = 128/255 for alpha.
    EXPECT_FLOAT_EQ(probe->tint.r, 1.0f);
    EXPECT_FLOAT_EQ(probe->tint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(probe->tint.b, 0.0f);
    EXPECT_FLOAT_EQ(probe->tint.a, 128 / 255.0f);
    // Compares addresses: the field must point to the stored sprite itself, not to an equal copy.
    EXPECT_EQ(probe->picture, engine_.assets().FindSprite("ui/star"));
    EXPECT_EQ(probe->sound, engine_.assets().FindClip("sfx/pop"));
    // "Canvas/Panel/Button" lies below the object that refers to it, and a path without a leading
    // dot starts at the scene's roots.
    EXPECT_EQ(probe->other.get(), button);
    // The path names an object, but the field's type is Ref<LoaderTarget>, so the loader has to
    // fetch that component from the object found. "./Panel/Button" starts at the probe's own
    // object.
    EXPECT_EQ(probe->target.get(), button->GetComponent<LoaderTarget>());
    ASSERT_NE(probe->spawn, nullptr);
    EXPECT_EQ(probe->spawn->name(), "Leaf");
    EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(probe->others.size(), 3u);
    EXPECT_EQ(probe->others[0].get(), Find("Canvas"));
    // A null inside a list keeps its place as an empty reference, so the elements after it do not
    // move up.
    EXPECT_EQ(probe->others[1].get(), nullptr);
    EXPECT_EQ(probe->others[2].get(), Find("Canvas/Panel"));
    ASSERT_EQ(probe->seeds.size(), 2u);
    EXPECT_EQ(probe->seeds[0].label, "a");
    EXPECT_EQ(probe->seeds[0].count, 2);
    EXPECT_EQ(probe->seeds[0].fruit, Fruit::Pear);
    EXPECT_EQ(probe->seeds[0].at, (Vec2{1, 2}));
    EXPECT_EQ(probe->seeds[1].label, "b");
    EXPECT_EQ(probe->seeds[1].count, 1) << "an absent member keeps its default";
    EXPECT_EQ(probe->seed.count, 9);
    // The file gives only a count for this record, so the label stays at its empty default.
    EXPECT_EQ(probe->seed.label, "");

    // The target component is disabled and its parent Panel is inactive, yet the call must still
    // arrive: a binding does not look at either flag.
    probe->onClick.Invoke();
    EXPECT_EQ(button->GetComponent<LoaderTarget>()->calls, (std::vector<std::string>{"SetCount 4"}));
    EXPECT_EQ(gAwakes, 0) << "building runs no life-cycle hook";
}

TEST_F(SceneLoaderTest, AbsentFieldsKeepTheirDefaults) {
    Load(R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe"}]}]})");
    auto* probe = Get<LoaderProbe>("A");
    ASSERT_NE(probe, nullptr);
    // Each expected value is the member initialiser of LoaderProbe. Change a default there and
    // these lines must follow.
    EXPECT_EQ(probe->count, 7);
    EXPECT_EQ(probe->label, "default");
    EXPECT_EQ(probe->fruit, Fruit::Pear);
    EXPECT_EQ(probe->offset, (Vec3{1, 2, 3}));
    // The component's own enabled flag is on unless the file turns it off.
    EXPECT_TRUE(probe->enabled());
}

TEST_F(SceneLoaderTest, ObjectKeysSetIdentityTransformAndRect) {
    Load(kFullScene);
    // The file also defines the template "Leaf". Two roots, in file order, show that a template is
    // kept aside and does not become an object of the scene.
    ASSERT_EQ(scene_.roots().size(), 2u);
    EXPECT_EQ(scene_.roots()[0]->name(), "Canvas");
    EXPECT_EQ(scene_.roots()[1]->name(), "World");

    GameObject* canvas = Find("Canvas");
    EXPECT_EQ(canvas->tag(), "Board");
    EXPECT_EQ(canvas->layer(), 5);
    ASSERT_TRUE(canvas->hasRect());
    EXPECT_EQ(canvas->rect().anchorMax, (Vec2{1, 1}));
    // This rect was written as two offsets from the anchors instead of as a position and a size.
    // Reading the offsets back must give the numbers from the file, negative ones included.
    EXPECT_EQ(canvas->rect().offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(canvas->rect().offsetMax(), (Vec2{-30, -40}));

    GameObject* panel = Find("Canvas/Panel");
    EXPECT_FALSE(panel->activeSelf());
    // Panel has no "tag" key, and "Untagged" is what an object without one reports.
    EXPECT_EQ(panel->tag(), "Untagged");
    EXPECT_EQ(panel->rect().pivot, (Vec2{0, 1}));
    // In a rect, "position" sets anchoredPosition and "size" sets sizeDelta. Outside a rect,
    // "position" sets the local position instead, as checked for World below.
    EXPECT_EQ(panel->rect().anchoredPosition, (Vec2{3, 4}));
    EXPECT_EQ(panel->rect().sizeDelta, (Vec2{50, 60}));
    // A rect's "z" does not belong to its two-dimensional data and ends up in the local position.
    EXPECT_FLOAT_EQ(panel->localPosition().z, -2.0f);

    auto* target = Get<LoaderTarget>("Canvas/Panel/Button");
    ASSERT_NE(target, nullptr);
    // "enabled" stands among the component's fields in the file but is not registered as one; the
    // loader handles it as a key of its own.
    EXPECT_FALSE(target->enabled());
    EXPECT_EQ(target->value, 11);

    GameObject* world = Find("World");
    EXPECT_FALSE(world->hasRect());
    EXPECT_EQ(world->localPosition(), (Vec3{1, 2, 3}));
    // A single number for scale applies to all three axes, so 2 becomes (2, 2, 2). The list form
    // for separate axes is checked on Stretched.
    EXPECT_EQ(world->localScale(), (Vec3{2, 2, 2}));
    EXPECT_FLOAT_EQ(world->localRotation(), 90.0f);
    EXPECT_EQ(Find("World/Stretched")->localScale(), (Vec3{1, 2, 3}));
}

TEST_F(SceneLoaderTest, ReferencesMayPointForwardAndRelative) {
    Load(R"({"objects": [
      {"name": "First", "components": [{"kind": "LoaderProbe", "other": "Last/Deep", "target": "Last/Deep",
        "others": [".", "./Kid", "./Kid/..", "../Last"]}],
       "children": [{"name": "Kid", "components": [{"kind": "LoaderProbe", "other": "../../Last",
         "others": ["..", "../Kid", "."]}]}]},
      {"name": "Last", "children": [{"name": "Deep", "components": [{"kind": "LoaderTarget"}]}]}
    ]})");
    // "Last/Deep" belongs to a root written after the one that refers to it. Such references can
    // be resolved only once the whole set of objects exists.
    auto* first = Get<LoaderProbe>("First");
    GameObject* deep = Find("Last/Deep");
    EXPECT_EQ(first->other.get(), deep);
    EXPECT_EQ(first->target.get(), deep->GetComponent<LoaderTarget>());
    ASSERT_EQ(first->others.size(), 4u);
    // The four paths start at First. "." is First itself, "./Kid" its child, "./Kid/.." goes down
    // and back up to First, and "../Last" steps out to the level of the roots and picks another
    // one.
    EXPECT_EQ(first->others[0].get(), Find("First"));
    EXPECT_EQ(first->others[1].get(), Find("First/Kid"));
    EXPECT_EQ(first->others[2].get(), Find("First"));
    EXPECT_EQ(first->others[3].get(), Find("Last"));

    auto* kid = Get<LoaderProbe>("First/Kid");
    // From First/Kid, the first ".." reaches First and the second reaches the level of the roots,
    // where "Last" is looked up. Standing on that level is allowed as long as a name follows.
    EXPECT_EQ(kid->other.get(), Find("Last"));
    EXPECT_EQ(kid->others[0].get(), Find("First"));
    // "../Kid" goes up to First and down again by name, which leads back to the object that holds
    // the reference.
    EXPECT_EQ(kid->others[1].get(), Find("First/Kid"));
    EXPECT_EQ(kid->others[2].get(), Find("First/Kid"));
}

TEST_F(SceneLoaderTest, DuplicateSiblingNamesAreAllowedAndPathsTakeTheFirst) {
    Load(R"({"objects": [
      {"name": "A", "components": [{"kind": "LoaderProbe", "other": "A/Twin"}],
       "children": [{"name": "Twin", "tag": "one"}, {"name": "Twin", "tag": "two"}]}
    ]})");
    // Both twins must be built: the second neither replaces the first nor causes an error.
    EXPECT_EQ(Find("A")->childCount(), 2u);
    // A path cannot tell the twins apart, so it takes the earlier child, which carries the tag
    // "one". The order of children in a file therefore has meaning.
    EXPECT_EQ(Get<LoaderProbe>("A")->other->tag(), "one");
}

TEST_F(SceneLoaderTest, BindingsPickTheOverloadForTheArgument) {
    Load(R"({"objects": [
      {"name": "T", "components": [{"kind": "LoaderTarget"}]},
      {"name": "Calls", "children": [
        {"name": "None", "components": [{"kind": "LoaderProbe", "onClick": {"target": "T", "component": "LoaderTarget", "method": "Ping"}}]},
        {"name": "Bool", "components": [{"kind": "LoaderProbe", "onClick": {"target": "T", "component": "LoaderTarget", "method": "SetFlag", "arg": true}}]},
        {"name": "Float", "components": [{"kind": "LoaderProbe", "onClick": {"target": "T", "component": "LoaderTarget", "method": "SetSpeed", "arg": 2}}]},
        {"name": "Text", "components": [{"kind": "LoaderProbe", "onClick": {"target": "T", "component": "LoaderTarget", "method": "SetLabel", "arg": "hi"}}]},
        {"name": "Object", "components": [{"kind": "LoaderProbe", "onClick": {"target": "T", "component": "LoaderTarget", "method": "Aim", "arg": "./.."}}]},
        {"name": "PickInt", "components": [{"kind": "LoaderProbe", "onClick": {"target": "T", "component": "LoaderTarget", "method": "Pick", "arg": 3}}]},
        {"name": "PickText", "components": [{"kind": "LoaderProbe", "onClick": {"target": "T", "component": "LoaderTarget", "method": "Pick", "arg": "x"}}]}
      ]},
      {"name": "Self", "components": [{"kind": "LoaderTarget"}, {"kind": "LoaderProbe", "onClick": {"component": "LoaderTarget", "method": "Ping"}}]}
    ]})");
    // Invoked in this fixed order because all seven bindings write to the one log on T, and the
    // comparison below depends on the order of its lines.
    for (const char* name : {"None", "Bool", "Float", "Text", "Object", "PickInt", "PickText"})
        Get<LoaderProbe>(std::string("Calls/") + name)->onClick.Invoke();
    // SetSpeed got the whole number 2 and must receive it as a float. Aim's argument "./.." is
    // resolved from the object that holds the binding, Calls/Object, which gives Calls; it is not
    // resolved from the target T. The two Pick calls differ only in the JSON type of their
    // argument.
    EXPECT_EQ(Get<LoaderTarget>("T")->calls,
              (std::vector<std::string>{"Ping", "SetFlag true", "SetSpeed " + std::to_string(2.0f), "SetLabel hi",
                                        "Aim Calls", "Pick int 3", "Pick text x"}));
    // This binding has no "target" key, so it must find the LoaderTarget on its own object and
    // leave the log of T alone.
    Get<LoaderProbe>("Self")->onClick.Invoke();
    EXPECT_EQ(Get<LoaderTarget>("Self")->calls, (std::vector<std::string>{"Ping"})) << "the target defaults to \".\"";
}

TEST_F(SceneLoaderTest, ColoursAsListsOrHex) {
    Load(R"({"objects": [
      {"name": "A", "components": [{"kind": "LoaderProbe", "tint": [0.25, 0.5, 0.75, 0]}]},
      {"name": "B", "components": [{"kind": "LoaderProbe", "tint": [0, 1, 0]}]},
      {"name": "C", "components": [{"kind": "LoaderProbe", "tint": "#00ff00"}]}
    ]})");
    // A list gives red, green, blue, alpha on a scale of 0 to 1. The numbers used here are exact
    // in binary, so plain equality is enough.
    EXPECT_EQ(Get<LoaderProbe>("A")->tint, (Color{0.25f, 0.5f, 0.75f, 0}));
    // With three numbers the colour is opaque: alpha becomes 1.
    EXPECT_EQ(Get<LoaderProbe>("B")->tint, (Color{0, 1, 0, 1}));
    // Six hex digits also mean alpha 1, and lower-case digits are accepted.
    EXPECT_EQ(Get<LoaderProbe>("C")->tint, (Color{0, 1, 0, 1}));
}

TEST_F(SceneLoaderTest, BuildingIntoARunningSceneRunsNoHooks) {
    Scene& active = engine_.scenes().active();
    // The check on hooks below says something new only if this scene is running, so the test stops
    // here when it is not.
    ASSERT_TRUE(active.running());
    // The active scene may already hold roots of its own, so the test compares the growth and not
    // the total.
    const size_t before = active.roots().size();
    BuildScene(Parse(kFullScene), active);
    EXPECT_EQ(active.roots().size(), before + 2);
    EXPECT_EQ(gAwakes, 0);
}

TEST_F(SceneLoaderTest, ScenesMayBeBuiltTwiceFromOneParse) {
    // The parsed resources are kept in a variable here, where Load would drop its handle after a
    // single build.
    auto res = Parse(kFullScene);
    BuildScene(res, scene_);
    Scene other("Fixture", engine_);
    BuildScene(res, other);
    ASSERT_EQ(other.roots().size(), 2u);
    EXPECT_NE(other.FindPath("Canvas"), scene_.FindPath("Canvas"));
    // The reference must lead to the Button of the second scene. Had resolved pointers been stored
    // in the parsed resources, it would still lead into the first one.
    EXPECT_EQ(other.FindPath("Canvas")->GetComponent<LoaderProbe>()->other.get(), other.FindPath("Canvas/Panel/Button"));
}

// ---------------------------------------------------------------- templates

TEST_F(SceneLoaderTest, TemplatesBuildDetachedTreesWithInnerReferences) {
    // The handle is kept for the whole test because leaf points into these resources.
    auto res = Parse(kFullScene);
    const ObjectTemplate* leaf = res->FindTemplate("Leaf");
    ASSERT_NE(leaf, nullptr);
    // Two copies from one template, so that the last checks can show each has references of its
    // own.
    auto a = BuildTemplate(*leaf, scene_);
    auto b = BuildTemplate(*leaf, scene_);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    // The scene is passed to BuildTemplate, but the copy is not placed in it. It has no parent and
    // no scene, and the caller holds it.
    EXPECT_EQ(a->scene(), nullptr);
    EXPECT_EQ(a->name(), "Leaf");
    GameObject* stem = a->FindChild("Stem");
    ASSERT_NE(stem, nullptr);
    auto* probe = a->GetComponent<LoaderProbe>();
    // "Leaf/Stem" is not a relative path, yet it does not start at the scene's roots: inside a
    // template, paths start at the template's own root object.
    EXPECT_EQ(probe->other.get(), stem);
    EXPECT_EQ(probe->target.get(), stem->GetComponent<LoaderTarget>());
    EXPECT_EQ(b->GetComponent<LoaderProbe>()->other.get(), b->FindChild("Stem")) << "each copy points into itself";
    EXPECT_EQ(gAwakes, 0);
}

TEST_F(SceneLoaderTest, TemplatesMayReferToOtherTemplates) {
    Load(R"({"objects": [{"name": "Spawner", "components": [{"kind": "LoaderProbe", "spawn": "Outer"}]}],
      "templates": {
        "Outer": {"name": "Outer", "components": [{"kind": "LoaderProbe", "spawn": "Inner"}]},
        "Inner": {"name": "Inner"}
      }})");
    // Load has given up its handle on the parsed resources by now, so following this pointer
    // relies on the built scene to keep the templates alive.
    const ObjectTemplate* outer = Get<LoaderProbe>("Spawner")->spawn;
    ASSERT_NE(outer, nullptr);
    auto copy = BuildTemplate(*outer, scene_);
    // The template "Outer" names "Inner", which is written after it, so the order of templates in
    // the file must not matter.
    ASSERT_NE(copy->GetComponent<LoaderProbe>()->spawn, nullptr);
    EXPECT_EQ(copy->GetComponent<LoaderProbe>()->spawn->name(), "Inner");
}

TEST_F(SceneLoaderTest, ABadTemplateFailsTheSceneLoad) {
    // No object here uses the template "Fruit". The load must fail all the same, so that a mistake
    // shows when the scene is loaded and not at the first attempt to make a copy.
    const std::string msg = LoadFailure(R"({"objects": [{"name": "A"}],
      "templates": {"Fruit": {"name": "Fruit", "children": [{"name": "Body",
         "components": [{"kind": "LoaderProbe", "other": "Canvas/Elsewhere"}]}]}}})");
    EXPECT_NE(msg.find(kTextFile), std::string::npos) << msg;
    EXPECT_NE(msg.find("template \"Fruit\", object \"Fruit/Body\", component LoaderProbe, field \"other\""),
              std::string::npos)
        << msg;
    // "Canvas/Elsewhere" looks like a path in the scene, so the message also explains where paths
    // in a template begin.
    EXPECT_NE(msg.find("paths in a template start at its root object \"Fruit\""), std::string::npos) << msg;
    // Object "A" has nothing wrong with it, but it is not added either, since a load succeeds or
    // fails as a whole.
    EXPECT_TRUE(scene_.roots().empty());
}

// ---------------------------------------------------------------- includes

TEST_F(SceneLoaderTest, IncludesBringPiecesWithOverridesControllersAndTemplates) {
    // The piece lies in the pieces folder but writes its own include as "pieces/Body.json": paths
    // in nested includes also start at the scenes folder, not at the folder of the file that holds
    // them.
    WriteFile("pieces/PopUp.json", R"({
      "object": {"name": "PopUp", "active": true, "tag": "Window", "rect": {"size": [10, 20], "position": [1, 1]},
                 "components": [{"kind": "LoaderProbe", "target": "./Body", "spawn": "Star"}],
                 "children": [{"include": "pieces/Body.json"}]},
      "templates": {"Star": {"name": "Star"}}
    })");
    WriteFile("pieces/Body.json", R"({"object": {"name": "Body", "components": [{"kind": "LoaderTarget", "value": 5}]}})");
    // The template "Star" is defined by the scene and by the piece, and the piece is included
    // twice. Equal definitions of one name are accepted; the test on conflicting definitions
    // covers unequal ones.
    Load(R"({"objects": [{"name": "Canvas", "children": [
        {"include": "pieces/PopUp.json", "name": "PopUpRate", "active": false, "tag": "Rate", "rect": {"position": [7, 8]}},
        {"include": "pieces/PopUp.json"}
      ]}],
      "templates": {"Star": {"name": "Star"}}})");
    GameObject* rate = Find("Canvas/PopUpRate");
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(rate->activeSelf());
    EXPECT_EQ(rate->tag(), "Rate");
    EXPECT_EQ(rate->rect().anchoredPosition, (Vec2{7, 8}));
    EXPECT_EQ(rate->rect().sizeDelta, (Vec2{10, 20})) << "an overriding rect keeps the piece's other keys";
    // The piece writes "./Body", which still holds after the include has renamed the piece's root
    // to PopUpRate.
    EXPECT_EQ(Get<LoaderProbe>("Canvas/PopUpRate")->target.get(), Get<LoaderTarget>("Canvas/PopUpRate/Body"));
    EXPECT_EQ(Get<LoaderTarget>("Canvas/PopUpRate/Body")->value, 5);

    // The second include has no overrides and must show the piece's own name, tag and active
    // state. This would fail if the overrides of the first include had changed a shared copy of
    // the piece.
    GameObject* plain = Find("Canvas/PopUp");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_EQ(plain->tag(), "Window");
    EXPECT_EQ(Get<LoaderProbe>("Canvas/PopUp")->target.get(), Get<LoaderTarget>("Canvas/PopUp/Body"));
    EXPECT_EQ(Get<LoaderProbe>("Canvas/PopUp")->spawn->name(), "Star");
}

TEST_F(SceneLoaderTest, ErrorsInsideAPieceNameThePieceAndTheScenePath) {
    // The piece calls its root "Inner" while the scene renames it to "Renamed", so the test can
    // tell which of the two names a message uses.
    WriteFile("pieces/Bad.json", R"({"object": {"name": "Inner", "children": [{"name": "Leaf",
        "components": [{"kind": "LoaderProbe", "picture": "ui/star-gold"}]}]}})");
    const std::string msg = LoadFailure(R"({"objects": [{"name": "Canvas", "children": [{"include": "pieces/Bad.json", "name": "Renamed"}]}]})");
    const std::string piece = (scenesDir() / "pieces/Bad.json").lexically_normal().string();
    // The message names the piece file, where the mistake is to be corrected, but gives the
    // object's path as it is in the scene, with the new name. As the whole text is compared, it
    // also shows that no suggestion is made for "ui/star-gold", which is five characters longer
    // than the known id.
    EXPECT_EQ(msg, piece + ": object \"Canvas/Renamed/Leaf\", component LoaderProbe, field \"picture\": "
                           "unknown picture \"ui/star-gold\"");
}

TEST_F(SceneLoaderTest, AMisspeltPictureNamesWhereItIsWrittenAndTheNameThatWasMeant) {
    // "ui/stra" is the known id "ui/star" with its last two letters swapped, close enough for the
    // loader to suggest it.
    WriteFile("pieces/Sky.json", R"({"object": {"name": "Sky", "children": [{"name": "Twinkle",
        "components": [{"kind": "LoaderProbe", "picture": "ui/stra"}]}]}})");
    const std::string scene = R"({"objects": [{"name": "Canvas", "children": [{"include": "pieces/Sky.json"}]}]})";
    const std::string piece = (scenesDir() / "pieces/Sky.json").lexically_normal().string();
    const std::string where = piece + ": object \"Canvas/Sky/Twinkle\", component LoaderProbe, field \"picture\"";

    // Tools and tests: the load fails and says what to write instead.
    EXPECT_EQ(LoadFailure(scene), where + ": unknown picture \"ui/stra\" (did you mean \"ui/star\"?)");

    // The game: a placeholder, and one report that says the same.
    std::vector<std::string> reports;
    // From this call on, an unknown id is reported and no longer fails the load, so the check of
    // the strict behaviour has to come before it.
    engine_.assets().DegradeUnknownIds([&](std::string_view line) { reports.emplace_back(line); });
    EXPECT_EQ(LoadFailure(scene), "");
    // The field does not stay null: it points to a placeholder sprite marked as missing, so code
    // that draws the picture has something to follow.
    EXPECT_TRUE(Get<LoaderProbe>("Canvas/Sky/Twinkle")->picture->missing);
    EXPECT_EQ(reports, (std::vector<std::string>{"picture \"ui/stra\" is missing; drawn as a placeholder (" + where +
                                                 ") (did you mean \"ui/star\"?)"}));
}

TEST_F(SceneLoaderTest, IncludeCyclesAreRefused) {
    // The two pieces include each other, so expanding them without a check would not end.
    WriteFile("pieces/A.json", R"({"object": {"name": "A", "children": [{"include": "pieces/B.json"}]}})");
    WriteFile("pieces/B.json", R"({"object": {"name": "B", "children": [{"include": "pieces/A.json"}]}})");
    const std::string msg = LoadFailure(R"({"objects": [{"include": "pieces/A.json"}]})");
    EXPECT_NE(msg.find("include cycle"), std::string::npos) << msg;
    EXPECT_NE(msg.find("A.json -> "), std::string::npos) << msg;
    // The include that closes the circle stands in B, so B's file is named. The piece behind it
    // has not been expanded and has no name yet, so it is given by its position, "#1", below A/B.
    EXPECT_NE(msg.find("B.json: object \"A/B/#1\""), std::string::npos) << "named where the include is written: " << msg;

    // The shortest circle: the root object of the piece is itself an include of the same file.
    WriteFile("pieces/Self.json", R"({"object": {"include": "pieces/Self.json"}})");
    EXPECT_NE(LoadFailure(R"({"objects": [{"include": "pieces/Self.json"}]})").find("include cycle"), std::string::npos);
}

TEST_F(SceneLoaderTest, APieceMayBeAnIncludeItself) {
    WriteFile("pieces/Core.json", R"({"object": {"name": "Core", "components": [{"kind": "LoaderProbe", "other": "."}]}})");
    WriteFile("pieces/Wrapper.json", R"({"object": {"include": "pieces/Core.json", "name": "Wrapped", "tag": "inner"}})");
    // Overrides apply from the inside out. The name goes from "Core" to "Wrapped" to "Outer",
    // while the tag "inner" set by the wrapper remains because the scene does not set one.
    Load(R"({"objects": [{"include": "pieces/Wrapper.json", "name": "Outer"}]})");
    ASSERT_NE(Find("Outer"), nullptr);
    EXPECT_EQ(Find("Outer")->tag(), "inner");
    EXPECT_EQ(Get<LoaderProbe>("Outer")->other.get(), Find("Outer"));
}

TEST_F(SceneLoaderTest, ConflictingDefinitionsFromPiecesAreRefused) {
    // This "Star" has a tag that the scene's "Star" lacks. Neither definition takes precedence;
    // the load is refused and the message names both places.
    WriteFile("pieces/P.json", R"({"object": {"name": "P"}, "templates": {"Star": {"name": "Star", "tag": "piece"}}})");
    const std::string msg =
        LoadFailure(R"({"objects": [{"include": "pieces/P.json"}], "templates": {"Star": {"name": "Star"}}})");
    EXPECT_NE(msg.find("P.json: template \"Star\" differs from the template of that name in " + std::string(kTextFile)),
              std::string::npos)
        << msg;
}

TEST_F(SceneLoaderTest, SceneFilesResolveIncludesFromTheirFolder) {
    WriteFile("pieces/Title.json", R"({"object": {"name": "Title", "components": [{"kind": "LoaderTarget"}]}})");
    WriteFile("Home.json", R"({"scene": "Home", "objects": [{"name": "Canvas", "children": [{"include": "pieces/Title.json"}]}]})");
    // No folder for includes is passed here, so the loader has to take it from the location of the
    // scene file.
    auto res = ParseSceneFile("Home", scenesDir() / "Home.json", engine_.assets());
    BuildScene(res, scene_);
    EXPECT_NE(Get<LoaderTarget>("Canvas/Title"), nullptr);

    try {
        // The file says "scene": "Home", so loading it under another name must throw. The line
        // after this one is reached only if it does not.
        ParseSceneFile("Home2", scenesDir() / "Home.json", engine_.assets());
        FAIL() << "a scene name that differs from the file's \"scene\" is refused";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), (scenesDir() / "Home.json").string() +
                                             ": \"scene\" says \"Home\" but the scene is loaded as \"Home2\"");
    }
    try {
        ParseSceneFile("Gone", scenesDir() / "Gone.json", engine_.assets());
        FAIL() << "a missing file is refused";
    } catch (const LoadError& e) {
        // The whole message is compared, path included: a file that cannot be read is reported as
        // a LoadError, like faulty content.
        EXPECT_EQ(std::string(e.what()), (scenesDir() / "Gone.json").string() + ": cannot read the file");
    }
}

// ---------------------------------------------------------------- controllers

TEST_F(SceneLoaderTest, ControllersAreFoundByName) {
    const std::string unknown =
        LoadFailure(R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "controller": "PopUp"}]}]})");
    EXPECT_NE(unknown.find("object \"A\", component LoaderProbe, field \"controller\": unknown animator controller "
                           "\"PopUp\""),
              std::string::npos)
        << unknown;
    // The scene has no objects that could use this controller, yet its faulty definition is enough
    // to refuse the scene.
    const std::string bad = LoadFailure(R"({"objects": [], "controllers": {"PopUp": 5}})");
    EXPECT_NE(bad.find(std::string(kTextFile) + ": controller \"PopUp\": "), std::string::npos) << bad;
    // Null is the way to write "no controller" and must not be looked up as a name.
    Load(R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "controller": null}]}]})");
    EXPECT_EQ(Get<LoaderProbe>("A")->controller, nullptr);
}

TEST_F(SceneLoaderTest, ControllersFromTheSceneAndItsPiecesAreShared) {
    // The controller "Shine" is defined in the piece and used there, but is expected in the same
    // table as those of the scene.
    WriteFile("pieces/Glow.json", R"({"object": {"name": "Glow", "components": [{"kind": "LoaderProbe", "controller": "Shine"}]},
                                      "controllers": {"Shine": {"states": {"Idle": {}}}}})");
    // Parses and builds in two steps to keep the resources, so that the controllers in the fields
    // can be compared with those found by name.
    auto res = Parse(R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "controller": "PopUp"}]},
                                     {"name": "B", "components": [{"kind": "LoaderProbe", "controller": "PopUp"}]},
                                     {"include": "pieces/Glow.json"}],
                         "controllers": {"PopUp": {"states": {"Closed": {}}}}})");
    BuildScene(res, scene_);
    const AnimatorController* popUp = res->FindController("PopUp");
    const AnimatorController* shine = res->FindController("Shine");
    ASSERT_NE(popUp, nullptr);
    ASSERT_NE(shine, nullptr);
    EXPECT_NE(popUp, shine);
    // A and B must hold the same address: a controller is made once for each name and shared, not
    // copied for each component that uses it.
    EXPECT_EQ(Get<LoaderProbe>("A")->controller, popUp);
    EXPECT_EQ(Get<LoaderProbe>("B")->controller, popUp);
    EXPECT_EQ(Get<LoaderProbe>("Glow")->controller, shine);
}

// ---------------------------------------------------------------- bad input

struct BadCase {
    // Shown through SCOPED_TRACE when a check fails, which tells the cases apart since they run in
    // one loop.
    const char* label;
    const char* json;
    std::vector<std::string> parts;  // each must appear in the message
};

TEST_F(SceneLoaderTest, BadInputIsRefusedWithItsLocation) {
    // Positions after "#" count from 1, so the second object is "#2", but brackets count from 0,
    // so "numbers[1]" is the second element. The number 9999999999 is a valid integer in JSON but
    // more than the 2147483647 a 32-bit int can hold. From the root object A, "./.." ends on the
    // level above the roots, where there is no object to refer to, while "../.." tries to climb
    // past that level; the two have different messages.
    const std::vector<BadCase> cases = {
        {"not an object", R"([1, 2])", {"a scene file holds an object"}},
        {"unknown top key", R"({"objcts": []})", {"unknown key \"objcts\""}},
        {"scene name differs", R"({"scene": "Other", "objects": []})", {"\"scene\" says \"Other\""}},
        {"objects not a list", R"({"objects": {}})", {"\"objects\" must be a list"}},
        {"object not an object", R"({"objects": [3]})", {"object \"#1\"", "expected an object, got the number 3"}},
        {"missing name", R"({"objects": [{"name": "A"}, {"tag": "x"}]})", {"object \"#2\"", "missing \"name\""}},
        {"name with slash", R"({"objects": [{"name": "A/B"}]})", {"cannot be used in paths"}},
        {"unknown object key", R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})",
         {"object \"A/B\"", "unknown key \"colour\""}},
        {"tag not text", R"({"objects": [{"name": "A", "tag": 3}]})", {"object \"A\", key \"tag\"", "expected text"}},
        {"layer not integer", R"({"objects": [{"name": "A", "layer": 1.5}]})", {"key \"layer\"", "expected an integer"}},
        {"active not bool", R"({"objects": [{"name": "A", "active": 1}]})", {"key \"active\"", "expected true or false"}},
        {"position of two", R"({"objects": [{"name": "A", "position": [1, 2]}]})", {"key \"position\"", "[x, y, z]"}},
        {"scale text", R"({"objects": [{"name": "A", "scale": "big"}]})", {"key \"scale\""}},
        {"rect and position", R"({"objects": [{"name": "A", "position": [0, 0, 0], "rect": {}}]})",
         {"\"position\" and \"rect\" together"}},
        {"rect unknown key", R"({"objects": [{"name": "A", "rect": {"width": 3}}]})", {"key \"rect\"", "unknown key \"width\""}},
        {"rect both forms", R"({"objects": [{"name": "A", "rect": {"size": [1, 1], "offsetMin": [0, 0]}}]})", {"not both"}},
        {"components not list", R"({"objects": [{"name": "A", "components": {}}]})", {"\"components\" must be a list"}},
        {"component without kind", R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})",
         {"object \"A\", component #1", "missing \"kind\""}},
        {"unknown kind", R"({"objects": [{"name": "A", "components": [{"kind": "loaderprobe"}]}]})",
         {"unknown component kind \"loaderprobe\"", "did you mean LoaderProbe?"}},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "cont": 1}]}]})",
         {"component LoaderProbe", "unknown field \"cont\"", "count, speed"}},
        {"enabled not bool", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "enabled": "no"}]}]})",
         {"key \"enabled\""}},
        {"int gets float", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "count": 1.5}]}]})",
         {"field \"count\": expected an integer, got the number 1.5"}},
        {"int out of range", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "count": 9999999999}]}]})",
         {"field \"count\"", "out of range"}},
        {"float gets text", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "speed": "fast"}]}]})",
         {"field \"speed\": expected a number, got the text \"fast\""}},
        {"bool gets number", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "flag": 1}]}]})",
         {"field \"flag\": expected true or false"}},
        {"text gets null", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "label": null}]}]})",
         {"field \"label\": expected text, got null"}},
        {"unknown enum name", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "fruit": "apple"}]}]})",
         {"field \"fruit\"", "expected one of \"Apple\", \"Pear\", \"Plum\", got \"apple\""}},
        {"enum by number", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "fruit": 1}]}]})",
         {"field \"fruit\"", "(by name)"}},
        {"vec2 of three", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "size": [1, 2, 3]}]}]})",
         {"field \"size\"", "[x, y]"}},
        {"vec3 element text", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "offset": [1, "2", 3]}]}]})",
         {"field \"offset[1]\": expected a number"}},
        {"colour on 0..255", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "tint": [255, 0, 0, 1]}]}]})",
         {"field \"tint\"", "0..1 scale, got 255"}},
        {"colour bad hex", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "tint": "#GG0000"}]}]})",
         {"field \"tint\"", "\"#RRGGBB\""}},
        {"unknown picture", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "picture": "ui/star-gold"}]}]})",
         {"object \"A\", component LoaderProbe, field \"picture\": unknown picture \"ui/star-gold\""}},
        {"unknown sound", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "sound": "sfx/boom"}]}]})",
         {"field \"sound\": unknown sound \"sfx/boom\""}},
        {"picture not text", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "picture": 4}]}]})",
         {"field \"picture\": expected a picture id"}},
        {"dangling reference", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "other": "A/Missing"}]}]})",
         {"field \"other\": reference \"A/Missing\": there is no object \"Missing\" under \"A\""}},
        {"unknown root", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "other": "B"}]}]})",
         {"there is no root object \"B\""}},
        {"above the roots", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "other": "../.."}]}]})",
         {"goes above the root objects"}},
        {"ends above the roots", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "other": "./.."}]}]})",
         {"ends above the root objects"}},
        {"no such sibling root", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "other": "../B"}]}]})",
         {"reference \"../B\": there is no root object \"B\""}},
        {"empty path step", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "other": "A//B"}]}]})",
         {"empty name"}},
        {"component missing", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "target": "."}]}]})",
         {"field \"target\": object \"A\" has no component LoaderTarget"}},
        {"unknown template", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "spawn": "Tree"}]}]})",
         {"field \"spawn\": unknown template \"Tree\""}},
        {"list gets object", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "numbers": {}}]}]})",
         {"field \"numbers\": expected list of integer (a list), got an object"}},
        {"list element", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "numbers": [1, true]}]}]})",
         {"field \"numbers[1]\": expected an integer, got true"}},
        {"record unknown member", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "seed": {"labl": "x"}}]}]})",
         {"field \"seed\": unknown member \"labl\" of Seed (members: label, count, fruit, at)"}},
        {"record gets list", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "seed": []}]}]})",
         {"field \"seed\": expected Seed (an object)"}},
        {"record in list", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "seeds": [{}, {"fruit": "Fig"}]}]}]})",
         {"field \"seeds[1].fruit\"", "got \"Fig\""}},
        {"binding unknown key", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "onClick": {"component": "LoaderTarget", "methd": "Ping"}}]}]})",
         {"field \"onClick\"", "unknown key \"methd\""}},
        {"binding unknown kind", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "onClick": {"component": "Nope", "method": "Ping"}}]}]})",
         {"field \"onClick\": binding: unknown component kind \"Nope\""}},
        {"binding unknown method", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderTarget"}, {"kind": "LoaderProbe", "onClick": {"component": "LoaderTarget", "method": "Pong"}}]}]})",
         {"LoaderTarget has no method \"Pong\"", "Ping"}},
        {"binding wrong argument", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderTarget"}, {"kind": "LoaderProbe", "onClick": {"component": "LoaderTarget", "method": "SetFlag", "arg": 1}}]}]})",
         {"LoaderTarget.SetFlag takes bool, not the number 1"}},
        {"binding missing argument", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderTarget"}, {"kind": "LoaderProbe", "onClick": {"component": "LoaderTarget", "method": "SetCount"}}]}]})",
         {"SetCount takes integer, not no argument"}},
        {"binding target lacks kind", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "onClick": {"component": "LoaderTarget", "method": "Ping"}}]}]})",
         {"object \"A\" has no component LoaderTarget to call \"Ping\" on"}},
        {"binding dangling target", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderProbe", "onClick": {"target": "Z", "component": "LoaderTarget", "method": "Ping"}}]}]})",
         {"reference \"Z\""}},
        {"binding object argument", R"({"objects": [{"name": "A", "components": [{"kind": "LoaderTarget"}, {"kind": "LoaderProbe", "onClick": {"component": "LoaderTarget", "method": "Aim", "arg": "./Nobody"}}]}]})",
         {"reference \"./Nobody\""}},
        {"templates not object", R"({"templates": []})", {"\"templates\" must be an object"}},
        {"template error", R"({"templates": {"T": {"name": "T", "rect": 3}}})", {"template \"T\", object \"T\", key \"rect\""}},
        {"include extra key", R"({"objects": [{"include": "pieces/X.json", "components": []}]})",
         {"unknown key \"components\" beside \"include\""}},
        {"include not text", R"({"objects": [{"include": 3}]})", {"\"include\" must be the path of a piece file"}},
        {"include missing", R"({"objects": [{"name": "A", "children": [{"include": "pieces/Nope.json"}]}]})",
         {"object \"A/#1\"", "there is no piece file", "pieces/Nope.json"}},
        {"deep child", R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C",
            "components": [{"kind": "LoaderProbe", "count": "x"}]}]}]}]})",
         {"object \"A/B/C\", component LoaderProbe, field \"count\""}},
    };
    // All cases build into the same scene. That works only because a failed build leaves nothing
    // behind, which the last check in the loop confirms for each case.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string msg = LoadFailure(c.json);
        // Stops the whole test, because a case that loads leaves its objects in scene_ and would
        // make the check for no roots fail in the cases after it.
        ASSERT_FALSE(msg.empty()) << "loaded without an error";
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the name of the scene text.
        EXPECT_EQ(msg.rfind(kTextFile, 0), 0u) << msg;
        for (const auto& part : c.parts) EXPECT_NE(msg.find(part), std::string::npos) << "missing <" << part << "> in: " << msg;
        EXPECT_TRUE(scene_.roots().empty()) << "a failed build adds no roots";
    }
}

// Every field that names something (an object, a component on an object, a
// picture, a sound, a template, an animator controller) refuses a value that
// is not text and a name that finds nothing, each with its own reason.
TEST_F(SceneLoaderTest, BadNamedReferencesAreRefusedWithWhatTheyName) {
    struct Case {
        // Used twice: as the key written into the scene and as the field name expected in the
        // message.
        const char* field;
        const char* name;          // names nothing in the fixture scene
        std::string notText;       // the error for the number 4
        std::string unknown;       // the error for `name`
    };
    // The row for "target" is a special case: object "A" does exist but has no LoaderTarget, so
    // the component is what cannot be found. The lists in brackets come from the scene built
    // below, which defines the template "Fruit" and no controllers.
    const Case cases[] = {
        {"other", "Nobody", "expected an object path (text) or null, got the number 4",
         "reference \"Nobody\": there is no root object \"Nobody\""},
        {"target", "A", "expected the path of an object with LoaderTarget (text) or null, got the number 4",
         "object \"A\" has no component LoaderTarget"},
        {"picture", "ui/star-gold", "expected a picture id (text) or null, got the number 4",
         "unknown picture \"ui/star-gold\""},
        {"sound", "sfx/boom", "expected a sound id (text) or null, got the number 4", "unknown sound \"sfx/boom\""},
        {"spawn", "Tree", "expected a template name (text) or null, got the number 4",
         "unknown template \"Tree\" (templates: Fruit)"},
        {"controller", "PopUp", "expected an animator controller name (text) or null, got the number 4",
         "unknown animator controller \"PopUp\" (controllers: none)"},
    };
    // Builds the text of a scene with one object "A", whose probe sets just the given field. Going
    // through a json value lets the same code insert a number, a text or null.
    auto scene = [](const std::string& field, const json& value) {
        json doc = json::parse(R"({"templates": {"Fruit": {"name": "Fruit"}}, "objects": [{"name": "A"}]})");
        // A braced list of pairs that start with a text becomes a JSON object, so this is a list
        // with one component made of a "kind" and the field under test.
        doc["objects"][0]["components"] = json::array({{{"kind", "LoaderProbe"}, {field, value}}});
        return doc.dump();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string where = std::string(kTextFile) + ": object \"A\", component LoaderProbe, field \"" +
                                  c.field + "\": ";
        // The two refusals compare the complete message, so extra or missing words in it count as
        // failures too.
        EXPECT_EQ(LoadFailure(scene(c.field, 4)), where + c.notText);
        EXPECT_EQ(LoadFailure(scene(c.field, c.name)), where + c.unknown);
        // There is no check after this line because a LoadError would leave the test body and fail
        // the test. Each round that loads also adds another "A" to scene_, so later rounds start
        // with a scene that is not empty.
        Load(scene(c.field, nullptr));  // null names nothing, and is allowed
    }
}

TEST_F(SceneLoaderTest, BadJsonNamesLineAndColumn) {
    // The comma before the closing brace of the object is the error, and it stands on the third
    // line of the text. The column is left open in the check.
    const std::string msg = LoadFailure("{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}");
    EXPECT_EQ(msg.rfind(std::string(kTextFile) + ": bad JSON at line 3, column ", 0), 0u) << msg;
    WriteFile("pieces/Broken.json", "{\"object\": {\"name\": ");
    const std::string piece = LoadFailure(R"({"objects": [{"include": "pieces/Broken.json"}]})");
    EXPECT_NE(piece.find("Broken.json: bad JSON at line 1, column "), std::string::npos) << piece;
}

TEST_F(SceneLoaderTest, AFailedBuildLeavesTheSceneAsItWas) {
    Load(R"({"objects": [{"name": "Kept"}]})");
    ASSERT_EQ(scene_.roots().size(), 1u);
    // "New1" is valid and comes before the faulty "New2". It must not remain in the scene, so
    // roots cannot be added one by one as they are read.
    const std::string msg = LoadFailure(R"({"objects": [{"name": "New1"}, {"name": "New2",
        "components": [{"kind": "LoaderProbe", "other": "Nowhere"}]}]})");
    EXPECT_FALSE(msg.empty());
    ASSERT_EQ(scene_.roots().size(), 1u);
    EXPECT_EQ(scene_.roots()[0]->name(), "Kept");
}

// ---------------------------------------------------------------- fuzzing

// Loads `text`, accepting success or a LoadError; anything else fails the test.
void LoadsOrRefuses(const std::function<void()>& load, const std::string& what) {
    // The handlers are tried in order, so the expected LoadError is taken first and passes in
    // silence; other standard exceptions are reported with the text that names the round.
    try {
        load();
    } catch (const LoadError&) {
    } catch (const std::exception& e) {
        // ADD_FAILURE marks the test as failed without leaving it, so one run reports each failing
        // round and not just the first.
        ADD_FAILURE() << what << ": threw " << e.what();
    }
}

TEST_F(SceneLoaderTest, TruncatedFilesAreRefusedCleanly) {
    const std::string full = kFullScene;
    // Tries the lengths 0, 3, 6 and so on. It starts with an empty text and stops short of the
    // full one, with cuts that fall inside keys, texts and numbers as well as between them.
    for (size_t n = 0; n < full.size(); n += 3) {
        // A new scene for each round, so that nothing from an earlier one can affect the next.
        Scene scene("Fixture", engine_);
        LoadsOrRefuses([&] { BuildScene(Parse(full.substr(0, n)), scene); }, "truncated at " + std::to_string(n));
    }
}

TEST_F(SceneLoaderTest, WrongTypesEverywhereAreRefusedCleanly) {
    const json doc = json::parse(kFullScene);
    // Flattening gives one entry for each innermost value, with its full path as the key.
    // Containers are not listed unless they are empty, so the loop below collects them by walking
    // up from each entry.
    const json flat = doc.flatten();
    std::vector<json::json_pointer> places;
    // Every value and every container on the way to it.
    for (auto it = flat.begin(); it != flat.end(); ++it)
        for (json::json_pointer p(it.key()); !p.empty(); p = p.parent_pointer()) places.push_back(p);
    // A container is found once for each value beneath it: "/objects" comes up for all values in
    // the list. Sorting puts equal paths side by side, which std::unique needs, as it removes only
    // neighbours.
    std::sort(places.begin(), places.end(), [](auto& a, auto& b) { return a.to_string() < b.to_string(); });
    places.erase(std::unique(places.begin(), places.end()), places.end());
    // One value of each JSON type, plus some that are harder to reject: "Canvas" is the name of a
    // real object, and a list of three numbers is a valid position. Some replacements are
    // therefore right for their place and may load.
    const std::vector<json> replacements = {nullptr, true, 3, -1.5, "x", "Canvas", json::array(), json::object(),
                                            json::array({1, 2, 3})};
    int refused = 0;
    for (const auto& place : places) {
        for (const json& r : replacements) {
            // Starts from the untouched document each time, so exactly one place differs and a
            // failure can be traced to it.
            json changed = doc;
            changed[place] = r;
            Scene scene("Fixture", engine_);
            try {
                BuildScene(Parse(changed.dump()), scene);
            } catch (const LoadError&) {
                // Counted so that the test can tell that the loader does check types, and does not
                // merely get through without crashing.
                ++refused;
            } catch (const std::exception& e) {
                ADD_FAILURE() << place.to_string() << " = " << r.dump() << ": threw " << e.what();
            }
        }
    }
    // Nine replacements are tried at each place, so this asks for more than one refusal per place
    // on average. A loader that ignored wrong types would stay at or near 0 and fail here.
    EXPECT_GT(refused, int(places.size())) << "most replacements are wrong types";
}

}  // namespace
}  // namespace garden
