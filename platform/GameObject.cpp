/*
 * Keeps the tree of scene objects and turns changes to it into component hooks. Showing, hiding
 * and re-parenting first bring the tree and the cached activeInHierarchy_ flags up to date, and
 * only then let ObjectLife walk the subtree, so hooks see the finished state. SetActive, SetParent
 * and AddComponent run hooks only for a live object in a running scene. Hooks may change the tree,
 * so walks over children use Refs collected beforehand. World transforms are not cached: each
 * request multiplies the local matrices up through the parents.
 */
#include "platform/GameObject.h"
#include "platform/Assert.h"

#include <algorithm>

#include "platform/SceneHost.h"
#include "platform/ObjectLife.h"
#include "platform/Registry.h"
#include "platform/Routines.h"
#include "platform/Scene.h"

namespace garden {

// The pool hands out raw storage for the twin as well, so Details is constructed in place here.
// d() finds it from the object's own address, which is why a GameObject must be made with new.
GameObject::GameObject(std::string name) { new (&d()) Details{.name = std::move(name)}; }

static_assert(sizeof(GameObject) == 64, "what every pass reads of an object fits one cache line; put anything new in Details");

void* GameObject::operator new(size_t size) {
    // Lives as long as the program.
    static ChunkPool* pool = new ChunkPool(sizeof(GameObject), alignof(GameObject), sizeof(Details), alignof(Details));
    static_assert(Layout().twinStride == sizeof(Details));
    GARDEN_ASSERT(size == sizeof(GameObject), "GameObject is not made to be derived from; add a component instead");
    return pool->Allocate();
}

GameObject::~GameObject() {
    // Children first, then components: a component's destructor may still look
    // at its object, never at its children.
    d().children.clear();
    d().components.clear();
    // Built by placement new, so no compiler-made member destruction reaches it; without this call
    // the strings and vectors inside would leak.
    d().~Details();
}

std::string GameObject::Path() const {
    if (!parent_) return d().name;
    return parent_->Path() + "/" + d().name;
}

// Stops where the flag does not change, because everything below was already computed from that
// same value. A child hidden by its own flag therefore shields its whole subtree from the walk.
void GameObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : d().children) c->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    const bool now = activeInHierarchy();
    // Under a hidden parent only the own flag changes: was and now are both false, and no hook
    // runs until the parent is shown.
    if (was == now || !ObjectLife::Running(*this)) return;
    if (now)
        ObjectLife::Activate(*this);
    else
        ObjectLife::Deactivate(*this);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

GameObject* GameObject::child(size_t index) const {
    return index < d().children.size() ? d().children[index].get() : nullptr;
}

int GameObject::siblingIndex() const {
    // A detached object with neither parent nor scene is looked up in its own children, where it
    // cannot be, and so gets 0.
    const auto& list = parent_ ? parent_->d().children : (scene_ ? scene_->roots_ : d().children);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return 0;
}

// Needs a parent or a scene. The index is clamped and means the final place: in [A, B, C], moving
// A to 2 (or to 9) erases it to [B, C] and inserts at 2, giving [B, C, A].
void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->d().children : scene_->roots_;
    const int from = siblingIndex();
    if (list.empty()) return;
    const int to = std::clamp(index, 0, int(list.size()) - 1);
    if (from == to) return;
    // Ownership has to leave the slot before the erase, which would otherwise destroy this very
    // object.
    auto self = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->d().children : scene_->roots_;
    SetSiblingIndex(int(list.size()) - 1);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    // Walks from the new parent to its root; meeting this object there would mean a cycle, which
    // no owner outside it would hold.
    for (GameObject* p = newParent; p; p = p->parent_)
        GARDEN_ASSERT(p != this, "an object cannot move under its own subtree; pick a parent outside it");
    // Both are read before the move, since parent_ and the flags they depend on change below.
    const Vec3 world = position();
    const bool wasActive = activeInHierarchy();

    // Owns the object between the two lists, so erasing the old slot does not free it.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& list = parent_->d().children;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
        self = std::move(*it);
        list.erase(it);
    } else if (scene_) {
        self = scene_->ReleaseRoot(*this);
    }
    GARDEN_ASSERT(self, "SetParent needs an object in a scene or under a parent; add it to a scene first");
    if (newParent) {
        parent_ = newParent;
        // The whole subtree takes the new parent's scene, which may be null when that parent is
        // detached.
        ObjectLife::SetScene(*this, newParent->scene_);
        newParent->d().children.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_->AdoptRoot(std::move(self));
    }
    RefreshActiveInHierarchy();
    // Only the position is kept. Local rotation and scale stay as they are, so the world size and
    // angle may change with the parent.
    if (keepWorldPosition) SetPosition(world);
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive && ObjectLife::Running(*this)) {
        if (nowActive)
            ObjectLife::Activate(*this);
        else
            ObjectLife::Deactivate(*this);
    }
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : d().children)
        if (c->d().name == name && !c->destroyed()) return c.get();
    return nullptr;
}

// Always starts at this object, even after a leading slash. Empty parts and "." are skipped, so
// "Body//Text" equals "Body/Text" and an empty path returns the object itself; ".." is looked up
// as an ordinary name.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* o = this;
    while (!path.empty() && o) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") o = o->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(o);
}

// ---------------------------------------------------------------- transform

Rect GameObject::ParentRect() const {
    if (parent_ && parent_->hasRect_) return parent_->LocalRect();
    return {};
}

namespace {
// The anchors' span of the parent plus sizeDelta: in a parent 800 wide, anchors 0 to 1 with
// sizeDelta -20 give 780, while equal anchors give sizeDelta alone.
Vec2 SizeIn(const RectLayout& r, const Rect& pr) {
    return {pr.w * (r.anchorMax.x - r.anchorMin.x) + r.sizeDelta.x, pr.h * (r.anchorMax.y - r.anchorMin.y) + r.sizeDelta.y};
}
// The point between the anchors at the pivot's fraction. With a parent from x -400, 800 wide,
// anchors 0 to 1 and pivot 0.25, ax is 0.25 and the point lies at x -200.
Vec2 AnchorReferenceIn(const RectLayout& r, const Rect& pr) {
    const float ax = r.anchorMin.x + (r.anchorMax.x - r.anchorMin.x) * r.pivot.x;
    const float ay = r.anchorMin.y + (r.anchorMax.y - r.anchorMin.y) * r.pivot.y;
    return {pr.x + pr.w * ax, pr.y + pr.h * ay};
}
}  // namespace

Vec2 GameObject::RectSize() const { return hasRect_ ? SizeIn(d().rect, ParentRect()) : Vec2{}; }

Rect GameObject::LocalRect() const { return LocalRectIn(ParentRect()); }

// The local origin is the pivot: a 200 by 100 rectangle with pivot 0.5, 0.5 starts at -100, -50.
Rect GameObject::LocalRectIn(const Rect& parentRect) const {
    if (!hasRect_) return {};
    const Vec2 size = SizeIn(d().rect, parentRect);
    return {-d().rect.pivot.x * size.x, -d().rect.pivot.y * size.y, size.x, size.y};
}

// Must agree with localMatrix(), which reaches the same position through ParentRect(). With a
// rectangle only z comes from localPosition_.
Affine2 GameObject::LocalMatrixIn(const Rect& parentRect) const {
    Vec3 p = localPosition_;
    if (hasRect_) {
        const Vec2 ref = AnchorReferenceIn(d().rect, parentRect);
        p = {ref.x + d().rect.anchoredPosition.x, ref.y + d().rect.anchoredPosition.y, localPosition_.z};
    }
    return Affine2::FromTRS(p, localRotation_, localScale_);
}

Vec2 GameObject::AnchorReference() const {
    const Rect pr = ParentRect();
    const RectLayout& r = d().rect;
    const float ax = r.anchorMin.x + (r.anchorMax.x - r.anchorMin.x) * r.pivot.x;
    const float ay = r.anchorMin.y + (r.anchorMax.y - r.anchorMin.y) * r.pivot.y;
    return {pr.x + pr.w * ax, pr.y + pr.h * ay};
}

// The first call on a plain object also changes where it stands: from then on x and y come from
// the anchors, not from localPosition_.
RectLayout& GameObject::rect() {
    if (!hasRect_) {
        d().rect = RectLayout{};
        hasRect_ = true;
    }
    return d().rect;
}

Vec3 GameObject::RectLocalPosition() const {
    const Vec2 ref = AnchorReference();
    return {ref.x + d().rect.anchoredPosition.x, ref.y + d().rect.anchoredPosition.y, localPosition_.z};
}

// Inverse of RectLocalPosition: the anchors stay and the offset from their reference point takes
// up the difference.
void GameObject::SetRectLocalPosition(Vec3 p) {
    const Vec2 ref = AnchorReference();
    d().rect.anchoredPosition = {p.x - ref.x, p.y - ref.y};
    localPosition_.z = p.z;
}

Affine2 GameObject::localMatrix() const { return Affine2::FromTRS(localPosition(), localRotation_, localScale_); }

Affine2 GameObject::localToWorld() const {
    return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
}

Vec3 GameObject::position() const { return localToWorld().Apply({0, 0, 0}); }

// The parent's inverse matrix brings the point into the parent's space, where local positions are
// measured.
void GameObject::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->localToWorld().Inverse().Apply(world) : world);
}

// ---------------------------------------------------------------- components

Component* GameObject::GetComponent(const ComponentKindBase& kind) const {
    for (auto& c : d().components)
        if (!c->destroyed() && kind.IsKindOf(*c)) return c.get();
    return nullptr;
}

Component& GameObject::AddComponent(const ComponentKindBase& kind) {
    auto made = kind.Create();
    Component& c = *made;
    // Owner and kind are set before any hook, as Awake and OnEnable may use them.
    c.gameObject_ = this;
    c.kind_ = &kind;
    d().components.push_back(std::move(made));
    if (ObjectLife::Running(*this) && activeInHierarchy()) ObjectLife::AwakeAndEnable(c);
    return c;
}

void GameObject::SendMessage(std::string_view method) {
    // Snapshot: a receiver may add components to this object.
    std::vector<Ref<Component>> receivers;
    for (auto& c : d().components)
        if (!c->destroyed()) receivers.push_back(c->ref());
    // A receiver destroyed by an earlier one is skipped here, as its Ref then yields null.
    for (auto& r : receivers)
        if (Component* c = r.get())
            if (const MethodInfo* m = c->kind().FindMethod(method, ArgType::None)) m->invoke(*c, {});
}

Engine& GameObject::engine() const {
    GARDEN_ASSERT(scene_, "the object is in no scene; reach the engine only once it is added to one");
    return scene_->engine();
}

SceneHost& GameObject::host() const {
    GARDEN_ASSERT(scene_, "the object is in no scene; reach its host only once it is added to one");
    return scene_->host();
}

// ---------------------------------------------------------------- life cycle

bool ObjectLife::Running(const GameObject& obj) { return obj.scene_ && obj.scene_->running() && !obj.destroyed(); }

void ObjectLife::SetScene(GameObject& obj, Scene* scene) {
    Scene* was = obj.scene_;
    // Hooks move only between two scenes on the same host.
    SetSceneOfTree(obj, scene);
    // Listed components follow into the lists of their new scene.
    if (was && scene && was != scene && &was->host() == &scene->host()) scene->host().MoveFrameHooks(obj);
}

void ObjectLife::SetSceneOfTree(GameObject& obj, Scene* scene) {
    obj.scene_ = scene;
    for (auto& c : obj.d().children) SetSceneOfTree(*c, scene);
}

// Awake runs once in a component's life, OnEnable once per activation. The second test reads
// everything afresh because Awake may have disabled, hidden or destroyed the component.
void ObjectLife::AwakeAndEnable(Component& c) {
    if (c.destroyed()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyed() && c.gameObject_->activeInHierarchy()) {
        // Set before the calls below, so a hook that leads back here cannot enable the component
        // twice.
        c.enabledCalled_ = true;
        c.gameObject_->host().JoinFrameHooks(c);
        c.OnEnable();
    }
}

void ObjectLife::Disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.gameObject_->host().LeaveFrameHooks(c);
    c.OnDisable();
}

void ObjectLife::Activate(GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    const Ref<GameObject> self = obj.ref();
    // Index loops: a hook may add components or children.
    for (size_t i = 0; i < obj.d().components.size() && self; ++i) {
        Component& c = *obj.d().components[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        // Awake may have hidden or destroyed the object; going on would enable components of an
        // object no longer shown.
        if (!self || !obj.activeInHierarchy()) return;
        if (c.enabled_ && !c.enabledCalled_ && !c.destroyed()) {
            c.enabledCalled_ = true;
            c.gameObject_->host().JoinFrameHooks(c);
            c.OnEnable();
        }
    }
    std::vector<Ref<GameObject>> kids;
    for (auto& ch : obj.d().children) kids.push_back(ch->ref());
    // Skips children that a hook destroyed, moved elsewhere or hid meanwhile.
    for (auto& k : kids)
        if (GameObject* ch = k.get(); ch && ch->parent_ == &obj && ch->activeSelf_) Activate(*ch);
}

// Expects the flags to be already cleared. Children hidden by their own flag are passed over,
// having been inactive before.
void ObjectLife::Deactivate(GameObject& obj) {
    std::vector<Ref<GameObject>> kids;
    for (auto& ch : obj.d().children) kids.push_back(ch->ref());
    for (size_t i = 0; i < obj.d().components.size(); ++i) {
        Component& c = *obj.d().components[i];
        obj.host().routines().StopAll(c);
        Disable(c);
    }
    for (auto& k : kids)
        if (GameObject* ch = k.get(); ch && ch->activeSelf_) Deactivate(*ch);
}

// Ends the life last, so OnDisable and OnDestroy still find the component alive. One that never
// woke gets no OnDestroy.
void ObjectLife::DestroyComponent(Component& c) {
    if (c.destroyed()) return;
    Disable(c);
    if (c.gameObject_->scene_) c.gameObject_->host().routines().StopAll(c, true);
    if (c.awoken_) c.OnDestroy();
    c.life_.End();
}

// Components go before children, and the object itself ends after both. This only marks the tree
// as destroyed; the memory stays until its owner lets go.
void ObjectLife::DestroyTree(GameObject& obj) {
    if (obj.destroyed()) return;
    for (size_t i = 0; i < obj.d().components.size(); ++i) DestroyComponent(*obj.d().components[i]);
    std::vector<Ref<GameObject>> kids;
    for (auto& ch : obj.d().children) kids.push_back(ch->ref());
    for (auto& k : kids)
        if (GameObject* ch = k.get()) DestroyTree(*ch);
    obj.life_.End();
}


}  // namespace garden
