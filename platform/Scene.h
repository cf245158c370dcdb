// Scenes and the scene manager: loading by name, the active scene, persistent
// objects, scene-loaded notifications, finding and destroying objects.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/SceneLoaded.h"

namespace garden {

class Engine;
class SceneHost;
class ObjectTemplate;       // a parsed object tree for run-time copies (SceneLoader.h)
class SceneResources;       // a parsed scene file (SceneLoader.h)

class Scene {
public:
    Scene(std::string name, SceneHost& host);
    const std::string& name() const { return name_; }
    // The engine that runs the scene; a scene of a test host has none.
    Engine& engine() const;
    SceneHost& host() const { return *host_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Root object by name (shown or hidden), then the rest of `path` under it.
    GameObject* FindPath(std::string_view path) const;
    // Adds a new root object; it is shown and gets its creation hooks when the
    // scene is running (immediately), or when the scene starts (while loading).
    GameObject& CreateObject(std::string name);
    // Takes ownership of a detached object as a root.
    GameObject& AdoptRoot(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& obj);
    void KeepResources(std::shared_ptr<const SceneResources> r);
    // A running scene gives its objects their life-cycle hooks as they change; a
    // scene being loaded does not until it starts.
    bool running() const { return running_; }

private:
    friend class SceneManager;
    friend class GameObject;
    std::string name_;
    SceneHost* host_;
    Engine* engine_;  // host_->engine(), kept for game code's engine()
    bool running_ = false;
    // Declared before the roots: objects point into the resources (controllers,
    // templates), so the resources must outlive them.
    std::vector<std::shared_ptr<const SceneResources>> resources_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Progress of a background scene load.
struct AsyncLoad {
    float progress = 0;   // 0..1
    bool isDone = false;
    std::string error;    // set when the load failed
};

class SceneManager {
public:
    explicit SceneManager(SceneHost& host);
    ~SceneManager();

    Scene& active() { return *active_; }
    const Scene& active() const { return *active_; }
    Scene& persistent() { return *persistent_; }
    const std::string& activeSceneName() const { return active_->name(); }

    // Where scene files live: <dir>/<name>.json.
    void SetSceneDirectory(std::filesystem::path dir) { sceneDir_ = std::move(dir); }
    // A scene made by a test or tool: its JSON text under a name; it is found
    // before any file of that name.
    void AddSceneSource(std::string name, std::string jsonText);
    bool SceneExists(std::string_view name) const;
    // The error LoadScene would give because no scene of that name exists, or
    // nullopt when it exists (its content is checked only when it is loaded).
    std::optional<std::string> MissingSceneError(std::string_view name) const;

    // Loads a scene by name; it replaces the active scene at the end of this
    // frame. The file is read and checked at once: on failure the error is
    // returned (and logged), and the current scene stays.
    std::optional<std::string> LoadScene(std::string_view name);
    // Loads over the next frames; progress moves 0 → 0.5 → 0.9 → 1.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    bool loadPending() const;
    // Told of every scene load that fails (after the error is logged), so the
    // game can show that something is missing instead of standing still.
    using LoadFailedFn = std::function<void(std::string_view scene, std::string_view error)>;
    void OnLoadFailed(LoadFailedFn fn) { onLoadFailed_ = std::move(fn); }

    // Scene-loaded handlers, called after a new scene's objects are created and
    // enabled and before their first frame (see SceneLoaded.h).
    SceneLoadedSignal& sceneLoaded() { return sceneLoaded_; }

    // Moves a root object (or the root of its tree) to the persistent scene,
    // which no scene load touches.
    void DontDestroyOnLoad(GameObject& obj);

    // Shown objects only, in the active then the persistent scene. A name with
    // "/" is a path from a root object.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType() const;
    // Every object of both scenes, depth first, children in sibling order.
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeHidden = true) const;

    // A run-time copy of a template under `parent` (or as a root of the active
    // scene), at a world position. Its creation hooks run before this returns.
    GameObject& Instantiate(const ObjectTemplate& tmpl, Vec3 position, GameObject* parent = nullptr);

    // Starts objects that the loader built straight into a running scene: their
    // creation and enable hooks run now, as they would when a scene starts.
    void StartBuilt(GameObject& root);

    // Destroys at the end of this frame (OnDisable, OnDestroy, then removal);
    // until then the object keeps working.
    void Destroy(GameObject& obj);
    void Destroy(Component& c);
    // Destroys at once: OnDisable and OnDestroy run now, handles read empty and
    // the object leaves the tree; its memory is released at the end of the frame.
    void DestroyNow(GameObject& obj);

    // Engine: destroys every object (destroy hooks run while the engine's
    // services, this manager included, are still there). Runs once.
    void Shutdown();
    // Engine: end-of-frame work (deferred destroys, then a pending scene switch).
    void EndOfFrame();
    // Engine: advances a background load by one step.
    void StepAsync();
    // Engine: told as one scene is about to replace another, before any of the
    // old scene's objects is destroyed (the engine resets the pointer state).
    std::function<void()> onSceneSwitching;

private:
    LoadFailedFn onLoadFailed_;
    std::optional<std::string> Stage(std::string_view name, std::unique_ptr<Scene>& out,
                                     std::shared_ptr<const SceneResources>& res);
    void SwitchTo(std::unique_ptr<Scene> next);
    void FreeDestroyed();

    SceneHost& host_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::filesystem::path sceneDir_;
    std::map<std::string, std::string, std::less<>> sources_;
    std::unique_ptr<Scene> staged_;
    struct AsyncJob {
        std::string name;
        std::shared_ptr<AsyncLoad> status;
        int step = 0;
    };
    std::vector<AsyncJob> async_;
    std::map<const AsyncLoad*, std::unique_ptr<Scene>> asyncStaged_;
    std::weak_ptr<AsyncLoad> stagedAsync_;
    SceneLoadedSignal sceneLoaded_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::unique_ptr<GameObject>> detached_;  // DestroyNow'd, freed at frame end
};

template <class T> T* SceneManager::FindObjectOfType() const {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy())
            if (auto* t = o.GetComponent<T>()) found = t;
    });
    return found;
}

}  // namespace garden
