// Engine-internal: the life-cycle steps that run when objects are shown,
// hidden and destroyed. Everything here runs hooks, so callers must not hold
// iterators into the tree.
#pragma once

namespace garden {

class Component;
class GameObject;

class ObjectLife {
public:
    // Creation and enable hooks for `obj` and its shown descendants (only the
    // ones shown in the hierarchy; in a running scene).
    static void Activate(GameObject& obj);
    // Disable hooks, and routines stopped, for `obj` and its descendants that
    // were shown in the hierarchy.
    static void Deactivate(GameObject& obj);
    // Disable and destroy hooks for the tree, routines stopped, handles emptied.
    static void DestroyTree(GameObject& obj);
    static void DestroyComponent(Component& c);
    static void AwakeAndEnable(Component& c);
    static void Disable(Component& c);
    static bool Running(const GameObject& obj);
    static void SetScene(GameObject& obj, class Scene* scene);

private:
    static void SetSceneOfTree(GameObject& obj, class Scene* scene);
};

}  // namespace garden
