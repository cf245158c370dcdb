// Where objects and components live: pools that keep a kind's components and
// the objects' transforms side by side, handles checked by slot generation,
// and the frame times a hook reads without asking its engine. The pools and
// slots alone are tested in services/ChunkPoolTest.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ChunkPool.h"
#include "platform/Engine.h"
#include "platform/LifeSlots.h"
#include "platform/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Kinds of this file alone, so that their pools hold nothing of other tests.
class Packed : public Component {
    GARDEN_COMPONENT(Packed)
public:
    float vx = 0, vy = 0;
};

class TimeReader : public Component {
    GARDEN_COMPONENT(TimeReader)
public:
    std::function<void()> onUpdate;
    float sawDelta = -1, sawUnscaled = -1;
    void Update() override {
        sawDelta = FrameTime::deltaTime();
        sawUnscaled = FrameTime::unscaledDeltaTime();
        if (onUpdate) onUpdate();
    }
};

GARDEN_REGISTER(Packed) {}
GARDEN_REGISTER(TimeReader) {}

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class Storage : public ::testing::Test {
protected:
    Engine engine{EngineSettings{}, EngineServices::Headless()};
    Scene& scene() { return engine.scenes().active(); }
};

TEST_F(Storage, HandlesReadEmptyOnceTheTargetIsDestroyedEvenWhenItsSlotIsTakenAgain) {
    GameObject& first = scene().CreateObject("First");
    Ref<GameObject> toObject = first.ref();
    Ref<Component> toComponent = first.AddComponent<Packed>().ref();
    const uint32_t before = LifeSlots::inUse();

    engine.scenes().DestroyNow(first);
    EXPECT_FALSE(toObject) << "empty from the destroy on, before the memory goes at the frame's end";
    EXPECT_FALSE(toComponent);
    EXPECT_EQ(LifeSlots::inUse(), before - 2) << "both slots given back";
    engine.Frame(kFrame);

    // The freed slots are the first taken again: the old handles must not see
    // the newcomers through them.
    GameObject& second = scene().CreateObject("Second");
    Ref<Component> toSecondComponent = second.AddComponent<Packed>().ref();
    EXPECT_FALSE(toObject);
    EXPECT_FALSE(toComponent);
    EXPECT_EQ(second.ref().get(), &second);
    EXPECT_EQ(toSecondComponent.get(), second.GetComponent<Packed>());

    // Copies made before the end share its fate; an empty handle stays empty.
    Ref<GameObject> copy = second.ref();
    engine.scenes().Destroy(second);
    EXPECT_TRUE(copy) << "a destroy asked for in a frame happens at its end";
    engine.Frame(kFrame);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(Ref<GameObject>());
    EXPECT_TRUE(Ref<GameObject>() == nullptr);
}

TEST_F(Storage, AKindsComponentsAndTheObjectsLieSideBySide) {
    std::vector<GameObject*> objects;
    std::vector<Packed*> parts;
    for (int i = 0; i < 200; ++i) {
        GameObject& o = scene().CreateObject("O");
        objects.push_back(&o);
        parts.push_back(&o.AddComponent<Packed>());
    }
    // The kind's pool was fresh: its components follow each other at one
    // stride, a cache line each, except where a chunk ends.
    const uintptr_t stride = Address(parts[1]) - Address(parts[0]);
    EXPECT_EQ(stride, 64u);
    int breaks = 0;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (Address(parts[i]) - Address(parts[i - 1]) != stride) ++breaks;
        EXPECT_EQ(Address(parts[i]) % 64, 0u);
    }
    EXPECT_LE(breaks, 1) << "200 components of 64 bytes span at most two chunks";
    // Objects are one cache line each: what a pass reads of one never shares
    // a line with another's.
    for (GameObject* o : objects) EXPECT_EQ(Address(o) % 64, 0u);
    // Their names, children and components live elsewhere but still answer.
    objects[7]->SetName("Seventh");
    EXPECT_EQ(objects[7]->name(), "Seventh");
    EXPECT_EQ(objects[7]->GetComponent<Packed>(), parts[7]);
    EXPECT_EQ(objects[8]->name(), "O");
}

TEST_F(Storage, AComponentIsToldAsItsKindByKindWhereNoClassDerivesAndByCastElsewhere) {
    GameObject& o = scene().CreateObject("Label");
    Text& text = o.AddComponent<Text>();
    Image& image = o.AddComponent<Image>();
    Packed& packed = o.AddComponent<Packed>();
    static_assert(std::is_final_v<Image> && std::is_final_v<Text>, "told by kind");
    EXPECT_EQ(ComponentAs<Image>(&image), &image);
    EXPECT_EQ(ComponentAs<Image>(&text), nullptr);
    EXPECT_EQ(ComponentAs<const Text>(static_cast<const Component*>(&text)), &text);
    EXPECT_EQ(ComponentAs<Text>(&packed), nullptr);
    // A base class is still found by cast, for every kind under it.
    EXPECT_EQ(ComponentAs<Graphic>(&text), &text);
    EXPECT_EQ(ComponentAs<Graphic>(&image), &image);
    EXPECT_EQ(ComponentAs<Graphic>(&packed), nullptr);
    EXPECT_EQ(o.GetComponent<Image>(), &image);
    EXPECT_EQ(o.GetComponent<Graphic>(), &text) << "the first in component order";
    EXPECT_EQ(o.GetComponents<Graphic>().size(), 2u);

    // The view makes no list and agrees with the list, destroyed ones left out.
    Image& second = o.AddComponent<Image>();
    engine.scenes().Destroy(image);
    engine.Frame(kFrame);
    std::vector<Graphic*> seen;
    for (Graphic* g : o.ComponentsOf<Graphic>()) seen.push_back(g);
    EXPECT_EQ(seen, o.GetComponents<Graphic>());
    EXPECT_EQ(seen, (std::vector<Graphic*>{&text, &second}));
    std::vector<Image*> images;
    for (Image* i : o.ComponentsOf<Image>()) images.push_back(i);
    EXPECT_EQ(images, std::vector<Image*>{&second});
}

TEST(Pools, AComponentMadeWithPlainNewSharesAPoolOfItsSize) {
    ChunkPool& pool = ChunkPool::ForSize(sizeof(Packed));
    const size_t live = pool.live();
    auto* made = new Packed();
    EXPECT_EQ(pool.live(), live + 1) << "made in the shared pool of its size";
    EXPECT_EQ(Address(made) % 16, 0u);
    EXPECT_EQ(&ChunkPool::ForSize(sizeof(Packed) - 1), &pool) << "sizes within one 16-byte step share a pool";
    delete made;
    EXPECT_EQ(pool.live(), live);
}

TEST_F(Storage, HooksReadTheirOwnFramesTimes) {
    auto& reader = scene().CreateObject("Reader").AddComponent<TimeReader>();
    engine.Frame(0.05f);
    EXPECT_FLOAT_EQ(reader.sawDelta, 0.05f);
    EXPECT_FLOAT_EQ(reader.sawUnscaled, 0.05f);

    engine.time().SetTimeScale(0);
    engine.Frame(0.03f);
    EXPECT_FLOAT_EQ(reader.sawDelta, 0.0f) << "frozen game time";
    EXPECT_FLOAT_EQ(reader.sawUnscaled, 0.03f);
    EXPECT_FLOAT_EQ(FrameTime::unscaledDeltaTime(), 0.03f) << "the last frame's, after it ends";
}

TEST_F(Storage, AFrameRunInsideAnothersGivesTheOuterFramesTimesBack) {
    Engine inner{EngineSettings{}, EngineServices::Headless()};
    auto& innerReader = inner.scenes().active().CreateObject("Inner").AddComponent<TimeReader>();
    auto& outer = scene().CreateObject("Outer").AddComponent<TimeReader>();
    float afterInner = -1;
    outer.onUpdate = [&] {
        inner.Frame(0.2f);
        afterInner = FrameTime::deltaTime();
    };
    engine.Frame(0.04f);
    EXPECT_FLOAT_EQ(innerReader.sawDelta, 0.2f);
    EXPECT_FLOAT_EQ(afterInner, 0.04f);
}

}  // namespace
}  // namespace garden::testing
