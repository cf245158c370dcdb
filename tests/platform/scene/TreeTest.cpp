// The object tree: finding objects, sibling order, re-parenting, transforms,
// layout rectangles and registry tables.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "SceneTestHost.h"
#include "platform/Registry.h"

namespace garden::testing {
namespace {

class Tree : public ::testing::Test {
protected:
    SceneTestHost host;
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        auto& o = host.scenes().active().CreateObject(name);
        if (parent) o.SetParent(parent, false);
        return o;
    }
};

TEST_F(Tree, FindsByPathNameAndTag) {
    auto& canvas = Make("Canvas");
    auto& popups = Make("PopUps", &canvas);
    auto& rate = Make("PopUpRate", &popups);
    rate.SetTag("Rate");
    // The path begins below the object, so "Canvas" is not part of it. The scene-wide Find takes
    // either a path from a root object or a bare name at any depth, as the next two calls show.
    EXPECT_EQ(canvas.Find("PopUps/PopUpRate"), &rate);
    EXPECT_EQ(canvas.Find("PopUps/Missing"), nullptr);
    EXPECT_EQ(host.scenes().Find("Canvas/PopUps/PopUpRate"), &rate);
    EXPECT_EQ(host.scenes().Find("PopUpRate"), &rate);
    EXPECT_EQ(host.scenes().FindWithTag("Rate"), &rate);

    rate.SetActive(false);
    EXPECT_EQ(host.scenes().Find("PopUpRate"), nullptr) << "scene-wide search finds shown objects only";
    EXPECT_EQ(host.scenes().Find("Canvas/PopUps/PopUpRate"), nullptr);
    EXPECT_EQ(host.scenes().FindWithTag("Rate"), nullptr);
    EXPECT_EQ(canvas.Find("PopUps/PopUpRate"), &rate) << "a path under an object finds hidden ones too";
}

TEST_F(Tree, SiblingOrderAndMoveToLast) {
    auto& p = Make("P");
    auto& a = Make("A", &p);
    auto& b = Make("B", &p);
    auto& c = Make("C", &p);
    EXPECT_EQ(b.siblingIndex(), 1);
    // Moving A last turns A, B, C into B, C, A; putting C at index 0 then gives C, B, A.
    a.SetAsLastSibling();
    EXPECT_EQ(p.child(0), &b);
    EXPECT_EQ(p.child(2), &a);
    c.SetSiblingIndex(0);
    EXPECT_EQ(p.child(0), &c);
    EXPECT_EQ(a.Path(), "P/A");
}

TEST_F(Tree, ReparentingKeepsTheWorldPosition) {
    auto& p = Make("P");
    p.SetLocalPosition({10, 5, 0});
    p.SetLocalScale({2, 2, 1});
    auto& o = Make("O");
    o.SetPosition({4, 3, 1});
    // The local position is worked back from the world one through the parent's offset and scale:
    // (4 - 10) / 2 = -3 and (3 - 5) / 2 = -1.
    o.SetParent(&p);
    EXPECT_FLOAT_EQ(o.position().x, 4);
    EXPECT_FLOAT_EQ(o.position().y, 3);
    EXPECT_FLOAT_EQ(o.localPosition().x, -3);
    EXPECT_FLOAT_EQ(o.localPosition().y, -1);
    // Turning the parent carries the child along: local (-3, -1) scales to (-6, -2), turns to (2,
    // -6), and the parent's (10, 5) makes it (12, -1).
    p.SetLocalRotation(90);
    const Vec3 w = o.position();
    EXPECT_NEAR(w.x, 10 + 1 * 2, 1e-4);  // local (-3, -1) scaled by 2 and turned 90°
    EXPECT_NEAR(w.y, 5 - 3 * 2, 1e-4);
}

TEST_F(Tree, LayoutRectanglesFollowAnchorsAndOffsets) {
    auto& parent = Make("Panel");
    parent.rect().sizeDelta = {400, 200};
    auto& stretch = Make("Stretch", &parent);
    stretch.rect().anchorMin = {0, 0};
    stretch.rect().anchorMax = {1, 1};
    // With the anchors on opposite corners the offsets are insets from the parent's edges: 400 -
    // 10 - 30 = 360 wide and 200 - 20 - 40 = 140 high.
    stretch.rect().SetOffsets({10, 20}, {-30, -40});
    EXPECT_EQ(stretch.RectSize(), (Vec2{360, 140}));
    EXPECT_FLOAT_EQ(stretch.localPosition().x, -10);  // centre moved by (10 - 30) / 2
    EXPECT_FLOAT_EQ(stretch.localPosition().y, -10);
    stretch.rect().SetOffsets({0, 0}, {0, 0});
    EXPECT_EQ(stretch.RectSize(), (Vec2{400, 200}));

    auto& corner = Make("Corner", &parent);
    // Both anchors sit on the parent's upper right corner, (200, 100) from its centre, so an
    // anchored position of (-25, -25) lands at (175, 75).
    corner.rect().anchorMin = corner.rect().anchorMax = {1, 1};
    corner.rect().sizeDelta = {50, 50};
    corner.rect().anchoredPosition = {-25, -25};
    EXPECT_FLOAT_EQ(corner.localPosition().x, 175);
    EXPECT_FLOAT_EQ(corner.localPosition().y, 75);
    // The centre of the parent is (-200, -100) as seen from that corner, which is what the
    // anchored position must become.
    corner.SetPosition({0, 0, 10});
    EXPECT_EQ(corner.rect().anchoredPosition, (Vec2{-200, -100})) << "moving a rect object moves its anchored position";
    EXPECT_FLOAT_EQ(corner.position().z, 10);
}

TEST_F(Tree, RegistryKnowsKindsFieldsAndMethodOverloads) {
    const ComponentKindBase* kind = Registry::Global().Find("Recorder");
    ASSERT_NE(kind, nullptr);
    EXPECT_NE(kind->FindField("label"), nullptr);
    EXPECT_EQ(kind->FindField("missing"), nullptr);
    // A method is looked up by name and argument type together, so the right name with the wrong
    // type finds nothing.
    EXPECT_NE(kind->FindMethod("PingWith", ArgType::Int), nullptr);
    EXPECT_EQ(kind->FindMethod("PingWith", ArgType::Text), nullptr);

    auto& obj = Make("O");
    auto& r = obj.AddComponent<Recorder>();
    // The binding holds a Ref to the object, not a pointer, so it can tell later that its target
    // is gone. After DestroyNow the references obj and r dangle; only b may be used.
    Binding b{obj.ref(), kind, kind->FindMethod("PingWith", ArgType::Int), 4};
    b.Invoke();
    EXPECT_EQ(r.calls, 4);
    host.scenes().DestroyNow(obj);
    b.Invoke();  // target gone: nothing happens
}

}  // namespace
}  // namespace garden::testing
