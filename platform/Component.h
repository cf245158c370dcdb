// Components: the behaviours attached to scene objects.
//
// A component class derives from Component, declares GARDEN_COMPONENT(Name) in
// its body and registers its kind (fields and bindable methods) in its .cpp
// file with GARDEN_REGISTER (see Registry.h). The engine calls the hooks below
// in the frame order written down in docs/architecture.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ChunkPool.h"
#include "platform/PointerEvents.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace garden {

class Engine;
class GameObject;
class ComponentKindBase;
class Collider2D;
class Graphic;
class WorldMesh;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Components live in their kind's pool (Registry.h), beside the others of
    // their kind; one made with a plain `new` shares a pool of its size.
    static void* operator new(size_t size) { return ChunkPool::ForSize(size).Allocate(); }
    static void* operator new(size_t, ChunkPool& pool) { return pool.Allocate(); }
    static void operator delete(void* place) { ChunkPool::Free(place); }
    static void operator delete(void* place, ChunkPool&) { ChunkPool::Free(place); }

    GameObject& gameObject() const { return *gameObject_; }
    Engine& engine() const;
    const ComponentKindBase& kind() const { return *kind_; }
    bool IsKind(const ComponentKindBase& k) const { return kind_ == &k; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // For the scene loader: sets the flag without running hooks.
    void InitEnabled(bool on) { enabled_ = on; }
    // Enabled and on an object shown in the hierarchy.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return !life_.alive(); }
    template <class T = Component> Ref<T> ref() { return Ref<T>(static_cast<T*>(this), life_); }

    // --- life cycle hooks ---
    virtual void Awake() {}      // once, when its object is first shown
    virtual void OnEnable() {}   // each time it becomes active and enabled
    virtual void OnDisable() {}  // each time it stops being active and enabled
    virtual void Start() {}      // once, before its first Update
    virtual void Update() {}
    virtual void FixedUpdate() {}  // every fixed step of game time (0.02 s)
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // The drawn interface element or world mesh this component is, if it is
    // one (hit tests and drawing ask this of every component they pass, so it
    // is cheaper than a cast).
    virtual const Graphic* AsGraphic() const { return nullptr; }
    virtual const WorldMesh* AsWorldMesh() const { return nullptr; }

    // Set of pointer events this component answers; see PointerEvents.h.
    virtual PointerEvent HandledPointerEvents() const { return PointerEvent::None; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnDrop(const PointerEventData&) {}

    // A collider entered a trigger area on this object (after the physics step).
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}

    // --- routines ---
    // Starts a routine owned by this component; it runs at once to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // Calls the bindable method `method` (no argument) after `delaySeconds` of game time.
    void Invoke(std::string_view method, float delaySeconds);

    // --- shortcuts to the object ---
    template <class T> T* GetComponent() const;

private:
    friend class GameObject;
    friend class ObjectLife;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    const ComponentKindBase* kind_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    int frameHookSlots_[3] = {-1, -1, -1};  // places in the engine's Update, LateUpdate, FixedUpdate lists
    Lifetime life_;
};

// Declares the registry hook of a component class, inside its body.
#define GARDEN_COMPONENT(Class) \
public:                         \
    static const ::garden::ComponentKindBase& Kind();

}  // namespace garden
