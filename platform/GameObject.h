// Scene objects: the tree the whole game is built from.
//
// A GameObject has a name, a tag, a layer, its own shown flag, a parent and
// ordered children, a transform, optionally a layout rectangle (interface
// objects) and an ordered list of components. Objects are owned by their parent
// or, for root objects, by their scene; nothing is freed by hand.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/ChunkPool.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace garden {

class Component;
class ComponentKindBase;
class Engine;
class SceneHost;
class Scene;

// Layout rectangle of an interface object, relative to its parent's rectangle.
// Anchors are fractions of the parent's rectangle; the offsets are the distances
// of this rectangle's lower-left and upper-right corners from the anchors, in
// canvas units. The pivot is the rectangle's own reference point (0..1).
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot relative to the anchor reference point
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span

    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2{1, 1} - pivot); }
    void SetOffsets(Vec2 min, Vec2 max) {
        sizeDelta = max - min;
        anchoredPosition = min + sizeDelta * pivot;
    }
};

class alignas(64) GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Objects live side by side in one pool, one cache line each, so a pass
    // over many of them reads their transforms in order; the rest of an
    // object (Details) is its twin in the same chunk (ChunkPool.h).
    static void* operator new(size_t size);
    static void operator delete(void* place) { ChunkPool::Free(place); }

    // --- identity ---
    const std::string& name() const { return d().name; }
    void SetName(std::string name) { d().name = std::move(name); }
    const std::string& tag() const { return d().tag; }
    void SetTag(std::string tag) { d().tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return d().tag == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Names from the root object down to this one, joined by "/".
    std::string Path() const;

    // --- shown / hidden ---
    bool activeSelf() const { return activeSelf_; }
    // Shown in the hierarchy: its own flag and every ancestor's are set (kept
    // as a flag that showing, hiding and re-parenting push down the subtree).
    bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed(); }
    // Shows or hides the object; components get enable / disable (and creation
    // on first activation) immediately, as the game expects.
    void SetActive(bool active);

    // --- tree ---
    GameObject* parent() const { return parent_; }
    GameObject* root();
    size_t childCount() const { return d().children.size(); }
    GameObject* child(size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return d().children; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Re-parents the object (nullptr makes it a root of its scene). With
    // keepWorldPosition the world position is preserved.
    void SetParent(GameObject* newParent, bool keepWorldPosition = true);
    // Finds a descendant by a path of names ("AnimationHolder/Body/Text"),
    // shown or hidden; nullptr when any step is missing.
    GameObject* Find(std::string_view path) const;
    // Direct child by name, shown or hidden.
    GameObject* FindChild(std::string_view name) const;

    // --- transform ---
    // Inline for the plain object, which per-frame hooks move most.
    Vec3 localPosition() const { return hasRect_ ? RectLocalPosition() : localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (hasRect_)
            SetRectLocalPosition(p);
        else
            localPosition_ = p;
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 position() const;  // world position
    void SetPosition(Vec3 world);
    Affine2 localToWorld() const;
    Affine2 localMatrix() const;

    // --- layout rectangle (interface objects only) ---
    bool hasRect() const { return hasRect_; }
    RectLayout& rect();  // creates a default rectangle when there is none
    const RectLayout* rectIfAny() const { return hasRect_ ? &d().rect : nullptr; }
    // This object's rectangle in its own local space (canvas units).
    Rect LocalRect() const;
    // The same and the local transform, given the parent's local rectangle, for
    // walks down the tree that carry it instead of asking every ancestor again.
    Rect LocalRectIn(const Rect& parentRect) const;
    Affine2 LocalMatrixIn(const Rect& parentRect) const;
    // Size of the rectangle of this object (canvas units), or 0 without one.
    Vec2 RectSize() const;

    // --- components ---
    const std::vector<std::unique_ptr<Component>>& components() const { return d().components; }
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeHidden = false) const;
    template <class T> T* GetComponentInParent() const;
    // The live components of kind T, in order, as a view that makes no list:
    // for the passes that ask every object each frame. Components must not be
    // added while it is walked.
    template <class T> class ComponentsView;
    template <class T> ComponentsView<T> ComponentsOf() const;
    Component* GetComponent(const ComponentKindBase& kind) const;
    template <class T> T& AddComponent();
    Component& AddComponent(const ComponentKindBase& kind);

    // Calls the bindable method `method` (no argument) on every component that
    // has one; nothing happens when none answers.
    void SendMessage(std::string_view method);

    // For the scene loader: sets the flag without running hooks.
    void InitActive(bool a) {
        activeSelf_ = a;
        RefreshActiveInHierarchy();
    }
    // For the scene loader: appends a detached tree (no scene) as the last
    // child of a detached object, running no hooks.
    void InitAppendChild(std::unique_ptr<GameObject> child) {
        child->parent_ = this;
        child->RefreshActiveInHierarchy();
        d().children.push_back(std::move(child));
    }

    // --- ownership ---
    Scene* scene() const { return scene_; }
    Engine& engine() const;
    // What the object's scene runs on (the engine, or a test's host).
    SceneHost& host() const;
    Ref<GameObject> ref() { return Ref<GameObject>(this, life_); }
    // True from the moment Destroy or DestroyNow ran on it or an ancestor.
    bool destroyed() const { return !life_.alive(); }

private:
    friend class Scene;
    friend class SceneManager;
    friend class ObjectLife;

    Vec2 AnchorReference() const;  // the anchor reference point in the parent
    Vec3 RectLocalPosition() const;
    void SetRectLocalPosition(Vec3 p);
    // Recomputes the cached flag from the own flag and the parent's; where it
    // changed, the children follow.
    void RefreshActiveInHierarchy();
    Rect ParentRect() const;

    // What every frame reads of an object, in its one cache line: liveness,
    // the shown flags, the owners and the transform.
    Lifetime life_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool hasRect_ = false;  // an interface object: the details hold its layout
    int layer_ = 0;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Vec3 localPosition_{};  // x, y unused while a layout rectangle is present
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;

    // The rest, in the object's twin place.
    struct Details {
        RectLayout rect;
        std::vector<std::unique_ptr<GameObject>> children;
        std::vector<std::unique_ptr<Component>> components;
        std::string name;
        std::string tag = "Untagged";
    };
    static constexpr ChunkLayout Layout() {
        return ChunkLayout::Plan(sizeof(GameObject), alignof(GameObject), sizeof(Details), alignof(Details));
    }
    Details& d() const {
        static constexpr ChunkLayout kLayout = Layout();
        return *static_cast<Details*>(kLayout.TwinOf(this));
    }
};

}  // namespace garden

#include "platform/Component.h"

namespace garden {

// `c` as a T, or nullptr. A kind no class derives from (declared final) is
// told by its kind alone, which is much cheaper than a cast that fails; the
// passes over every component of every object ask this each frame.
template <class T> T* ComponentAs(Component* c) {
    using Plain = std::remove_const_t<T>;
    if constexpr (std::is_final_v<Plain> && requires { Plain::Kind(); }) {
        static const ComponentKindBase& kind = Plain::Kind();
        return c->IsKind(kind) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T> const T* ComponentAs(const Component* c) { return ComponentAs<const T>(const_cast<Component*>(c)); }

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : d().components)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : d().components)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
}

template <class T> class GameObject::ComponentsView {
public:
    using List = std::vector<std::unique_ptr<Component>>;
    class iterator {
    public:
        iterator(List::const_iterator at, List::const_iterator end) : at_(at), end_(end) { Skip(); }
        T* operator*() const { return ComponentAs<T>(at_->get()); }
        iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        bool operator!=(const iterator& other) const { return at_ != other.at_; }

    private:
        void Skip() {
            while (at_ != end_ && ((*at_)->destroyed() || !ComponentAs<T>(at_->get()))) ++at_;
        }
        List::const_iterator at_, end_;
    };
    explicit ComponentsView(const List& list) : list_(list) {}
    iterator begin() const { return {list_.begin(), list_.end()}; }
    iterator end() const { return {list_.end(), list_.end()}; }

private:
    const List& list_;
};

template <class T> GameObject::ComponentsView<T> GameObject::ComponentsOf() const { return ComponentsView<T>(d().components); }

template <class T> T* GameObject::GetComponentInChildren(bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : d().children) {
        if (ch->destroyed()) continue;
        if (auto* t = ch->GetComponentInChildren<T>(includeHidden)) return t;
    }
    return nullptr;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T& GameObject::AddComponent() {
    return static_cast<T&>(AddComponent(T::Kind()));
}

}  // namespace garden

namespace garden {
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
}  // namespace garden
