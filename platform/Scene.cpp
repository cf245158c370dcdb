/*
 * Owns the object trees of an active scene and of a persistent one that outlives scene changes,
 * and controls when scenes are swapped and objects freed. A load first builds the new scene aside
 * in staged_; EndOfFrame then frees what was destroyed and lets SwitchTo replace the active scene.
 * Asynchronous loads reach the same staged_ slot through StepAsync. Destroy only queues,
 * FreeDestroyed works the queues off, and detached_ holds removed trees until the queues are
 * empty. Lookups search the active scene before the persistent one.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <sstream>

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/ObjectLife.h"
#include "platform/SceneHost.h"

namespace garden {

// ---------------------------------------------------------------- Scene

Scene::Scene(std::string name, SceneHost& host) : name_(std::move(name)), host_(&host), engine_(host.engine()) {}

Engine& Scene::engine() const {
    GARDEN_ASSERT(engine_, "the scene's host is no engine; reach what a scene needs through host()");
    return *engine_;
}

// The part before the first slash names a root and the rest is searched below it:
// "Menu/Panel/Title" looks for "Panel/Title" under "Menu". If one root of that name lacks the
// rest, the next root with the same name is tried. Hidden roots count too, unlike in
// SceneManager::Find.
GameObject* Scene::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != first || r->destroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject& Scene::CreateObject(std::string name) { return AdoptRoot(std::make_unique<GameObject>(std::move(name))); }

GameObject& Scene::AdoptRoot(std::unique_ptr<GameObject> obj) {
    GameObject& ref = *obj;
    // The parent link is cleared first, so that the active state is refreshed for a root and no
    // longer depends on the former parent.
    ref.parent_ = nullptr;
    ref.RefreshActiveInHierarchy();
    ObjectLife::SetScene(ref, this);
    roots_.push_back(std::move(obj));
    return ref;
}

// Hands ownership to the caller, or returns null when the object is not a root of this scene.
// Nothing is destroyed here.
std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &obj; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Scene::KeepResources(std::shared_ptr<const SceneResources> r) {
    if (r && std::find(resources_.begin(), resources_.end(), r) == resources_.end()) resources_.push_back(std::move(r));
}

// ---------------------------------------------------------------- SceneManager

SceneManager::SceneManager(SceneHost& host)
    : host_(host),
      active_(std::make_unique<Scene>("", host)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", host)) {
    // Both start out running, so that Instantiate activates new objects at once, even before a
    // scene has been loaded.
    active_->running_ = true;
    persistent_->running_ = true;
}

SceneManager::~SceneManager() {
    Shutdown();
    staged_.reset();
    active_.reset();
    persistent_.reset();
    detached_.clear();
}

void SceneManager::Shutdown() {
    for (Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        // Weak references are collected first, since destroying one root may remove others from
        // roots_ and upset a direct loop.
        std::vector<Ref<GameObject>> roots;
        for (auto& r : s->roots_) roots.push_back(r->ref());
        for (auto& r : roots)
            if (GameObject* o = r.get()) ObjectLife::DestroyTree(*o);
    }
}

void SceneManager::AddSceneSource(std::string name, std::string jsonText) { sources_[std::move(name)] = std::move(jsonText); }

bool SceneManager::SceneExists(std::string_view name) const { return !MissingSceneError(name); }

std::optional<std::string> SceneManager::MissingSceneError(std::string_view name) const {
    if (sources_.count(name)) return std::nullopt;
    const auto file = sceneDir_ / (std::string(name) + ".json");
    std::error_code ec;
    // An empty name would otherwise look for a file called ".json". With the error code, a failing
    // file check counts as missing instead of throwing.
    if (!name.empty() && std::filesystem::exists(file, ec)) return std::nullopt;
    return "Scene \"" + std::string(name) + "\" cannot be loaded: there is no scene file " + file.string();
}

// Parses and builds a scene without touching the active one. Returns the error text, or nullopt on
// success, and sets `out` only on success. Text registered with AddSceneSource wins over a file of
// the same name, and standard exceptions from parsing or building become the returned error.
std::optional<std::string> SceneManager::Stage(std::string_view name, std::unique_ptr<Scene>& out,
                                               std::shared_ptr<const SceneResources>& res) {
    try {
        if (auto it = sources_.find(name); it != sources_.end()) {
            res = host_.ParseSceneText(name, it->second, sceneDir_);
        } else {
            if (auto missing = MissingSceneError(name)) return missing;
            res = host_.ParseSceneFile(name, sceneDir_ / (std::string(name) + ".json"));
        }
        auto scene = std::make_unique<Scene>(std::string(name), host_);
        scene->KeepResources(res);
        host_.BuildScene(res, *scene);
        out = std::move(scene);
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

// Building happens within this call, but the switch waits for EndOfFrame, so the caller's objects
// live on until then. A failed load leaves the active scene and any scene already staged as they
// were.
std::optional<std::string> SceneManager::LoadScene(std::string_view name) {
    std::unique_ptr<Scene> scene;
    std::shared_ptr<const SceneResources> res;
    if (auto error = Stage(name, scene, res)) {
        host_.log().Error(*error);
        if (onLoadFailed_) onLoadFailed_(name, *error);
        return error;
    }
    staged_ = std::move(scene);
    return std::nullopt;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    auto status = std::make_shared<AsyncLoad>();
    async_.push_back({std::string(name), status, 0});
    return status;
}

bool SceneManager::loadPending() const { return staged_ != nullptr || !async_.empty(); }

// Advances each job by one step per call: the first builds the whole scene (progress 0.5), the
// next hands it to staged_ (0.9), and SwitchTo reports 1 and done. A failed job is marked done
// with its error and dropped.
void SceneManager::StepAsync() {
    for (auto it = async_.begin(); it != async_.end();) {
        AsyncJob& job = *it;
        if (job.step == 0) {
            std::unique_ptr<Scene> scene;
            std::shared_ptr<const SceneResources> res;
            if (auto error = Stage(job.name, scene, res)) {
                host_.log().Error(*error);
                job.status->error = *error;
                job.status->isDone = true;
                if (onLoadFailed_) onLoadFailed_(job.name, *error);
                it = async_.erase(it);
                continue;
            }
            job.status->progress = 0.5f;
            asyncStaged_[job.status.get()] = std::move(scene);
            job.step = 1;
        } else if (job.step == 1) {
            job.status->progress = 0.9f;
            staged_ = std::move(asyncStaged_[job.status.get()]);
            asyncStaged_.erase(job.status.get());
            stagedAsync_ = job.status;
            it = async_.erase(it);
            continue;
        }
        ++it;
    }
}

void SceneManager::DontDestroyOnLoad(GameObject& obj) {
    // Roots are what a scene owns, so the whole tree containing the object moves, not just the
    // object.
    GameObject& root = *obj.root();
    if (root.scene() == persistent_.get()) return;
    Scene* from = root.scene();
    auto owned = from->ReleaseRoot(root);
    if (!owned) return;
    // The old scene gives up its resources when it is replaced, so the persistent scene must share
    // them for the moved tree.
    for (auto& r : from->resources_) persistent_->KeepResources(r);
    persistent_->AdoptRoot(std::move(owned));
}

namespace {
// Searches depth first, a parent before its children. A hidden object hides its whole subtree from
// the search.
GameObject* FindShownByName(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name) {
    for (auto& o : list) {
        if (!o->activeSelf() || o->destroyed()) continue;
        if (o->name() == name) return o.get();
        if (GameObject* f = FindShownByName(o->children(), name)) return f;
    }
    return nullptr;
}

GameObject* FindShownPath(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path) {
    std::vector<std::string_view> parts;
    for (size_t start = 0; start <= path.size();) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        // Empty parts are skipped, so "/A//B" gives the parts "A" and "B".
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty()) return nullptr;
    // A path finds its first part among root objects, then walks down.
    for (auto& r : roots) {
        if (r->name() != parts[0] || !r->activeSelf() || r->destroyed()) continue;
        GameObject* o = r.get();
        // Each level takes the first shown child with the right name and does not go back to a
        // sibling; a walk that fails moves on to the next root.
        for (size_t i = 1; o && i < parts.size(); ++i) {
            GameObject* next = nullptr;
            for (auto& c : o->children())
                if (c->name() == parts[i] && c->activeSelf() && !c->destroyed()) {
                    next = c.get();
                    break;
                }
            o = next;
        }
        if (o) return o;
    }
    return nullptr;
}

void Walk(const std::vector<std::unique_ptr<GameObject>>& list, const std::function<void(GameObject&)>& fn,
          bool includeHidden) {
    // The size is read again on each pass because `fn` may add objects to the list; a range loop
    // would break when the vector grows. Objects appended this way are visited too.
    for (size_t i = 0; i < list.size(); ++i) {
        GameObject& o = *list[i];
        if (o.destroyed() || (!includeHidden && !o.activeSelf())) continue;
        fn(o);
        Walk(o.children(), fn, includeHidden);
    }
}
}  // namespace

GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        GameObject* f = isPath ? FindShownPath(s->roots_, nameOrPath) : FindShownByName(s->roots_, nameOrPath);
        if (f) return f;
    }
    return nullptr;
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        // The walk cannot be ended early, so `found` keeps later matches from replacing the first.
        if (!found && o.CompareTag(tag) && o.activeInHierarchy()) found = &o;
    }, false);
    return found;
}

std::vector<GameObject*> SceneManager::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& o) {
        if (o.CompareTag(tag) && o.activeInHierarchy()) out.push_back(&o);
    }, false);
    return out;
}

void SceneManager::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeHidden) const {
    Walk(active_->roots_, fn, includeHidden);
    Walk(persistent_->roots_, fn, includeHidden);
}

GameObject& SceneManager::Instantiate(const ObjectTemplate& tmpl, Vec3 position, GameObject* parent) {
    // The copy joins its parent's scene, so one made under a persistent parent also survives a
    // scene change.
    Scene& scene = parent && parent->scene() ? *parent->scene() : *active_;
    auto tree = host_.BuildTemplate(tmpl, scene);
    GameObject& obj = *tree;
    if (parent) {
        // Adopt as a root first, then move under the parent (keeps ownership rules in one place).
        scene.AdoptRoot(std::move(tree));
        obj.SetParent(parent, false);
    } else {
        scene.AdoptRoot(std::move(tree));
    }
    obj.SetPosition(position);
    // Activation comes last, when parent and position are set. In a scene not yet running it is
    // left to SwitchTo.
    if (scene.running()) ObjectLife::Activate(obj);
    return obj;
}

void SceneManager::StartBuilt(GameObject& root) {
    if (root.scene() && root.scene()->running() && root.activeSelf()) ObjectLife::Activate(root);
}

void SceneManager::Destroy(GameObject& obj) {
    if (!obj.destroyed()) destroyQueue_.push_back(obj.ref());
}

void SceneManager::Destroy(Component& c) {
    if (!c.destroyed()) destroyComponents_.push_back(c.ref());
}

// Runs the destruction while the object is still in its tree, then takes it out of its parent's
// children or the scene's roots. Its memory moves to detached_ instead of being freed, so code
// further up the call stack can still hold the reference until FreeDestroyed ends.
void SceneManager::DestroyNow(GameObject& obj) {
    if (obj.destroyed()) return;
    ObjectLife::DestroyTree(obj);
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = obj.parent()) {
        auto& list = p->d().children;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &obj; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    } else if (obj.scene()) {
        owned = obj.scene()->ReleaseRoot(obj);
    }
    if (owned) detached_.push_back(std::move(owned));
}

void SceneManager::FreeDestroyed() {
    // Destroying may queue more destroys (OnDestroy hooks): repeat until quiet.
    while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
        // The queue is moved out so that hooks adding to it do not disturb the loop; their entries
        // are handled in the next round.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : components)
            if (Component* c = r.get()) {
                GameObject& owner = c->gameObject();
                ObjectLife::DestroyComponent(*c);
                auto& list = owner.d().components;
                std::erase_if(list, [&](auto& p) { return p.get() == c; });
            }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objects)
            if (GameObject* o = r.get()) DestroyNow(*o);
    }
    detached_.clear();
}

void SceneManager::EndOfFrame() {
    FreeDestroyed();
    // The move leaves staged_ empty, so a scene loaded by a hook during the switch is staged anew
    // and waits for the next EndOfFrame.
    if (staged_) SwitchTo(std::move(staged_));
}

void SceneManager::SwitchTo(std::unique_ptr<Scene> next) {
    if (onSceneSwitching) onSceneSwitching();
    {
        std::vector<Ref<GameObject>> roots;
        for (auto& r : active_->roots_) roots.push_back(r->ref());
        for (auto& r : roots)
            if (GameObject* o = r.get()) ObjectLife::DestroyTree(*o);
    }
    // The new scene takes its place before the old one is freed, so active_ is not null while old
    // objects are being deleted.
    auto old = std::move(active_);
    active_ = std::move(next);
    old.reset();
    FreeDestroyed();
    // Set before activation, so that objects instantiated by the starting ones are activated at
    // once. They are not in the list gathered below.
    active_->running_ = true;
    std::vector<Ref<GameObject>> roots;
    for (auto& r : active_->roots_) roots.push_back(r->ref());
    for (auto& r : roots)
        if (GameObject* o = r.get(); o && o->activeSelf()) ObjectLife::Activate(*o);
    if (auto status = stagedAsync_.lock()) {
        status->progress = 1;
        status->isDone = true;
    }
    stagedAsync_.reset();
    sceneLoaded_.Fire(*active_, LoadSceneMode::Single);
}

}  // namespace garden
