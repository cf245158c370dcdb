/*
 * Drives the scene layer by hand, one Frame call at a time. Components enter through
 * JoinFrameHooks, which lists them and queues those not yet started; Frame then runs Start,
 * Update, routines and the scene manager's end of frame in that order. AddScene stores a builder
 * under the scene's name, and BuildScene looks it up by that name. The lists hold Refs, which are
 * checked before use because a component may be gone by then.
 */
#include "SceneTestHost.h"

#include <algorithm>
#include <utility>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/loader/SceneLoader.h"

namespace garden::testing {

SceneTestHost::SceneTestHost() : outerLog_(SetThreadLog(&log_)) {}

SceneTestHost::~SceneTestHost() {
    // Shutdown comes first, while the lists and this host's log still exist; only then does the
    // thread get its former log back.
    scenes_.Shutdown();
    SetThreadLog(outerLog_);
}

void SceneTestHost::JoinFrameHooks(Component& c) {
    listed_.push_back(c.ref());
    // A component that joins again after being disabled is not queued twice over its life, since
    // started_ remembers it.
    if (std::find(started_.begin(), started_.end(), c.ref()) == started_.end()) startQueue_.push_back(c.ref());
}

void SceneTestHost::LeaveFrameHooks(Component& c) {
    const Ref<Component> r = c.ref();
    std::erase(listed_, r);
}

void SceneTestHost::AddScene(std::string name, std::function<void(Scene&)> build) {
    // The name is passed on here before the next line moves it away.
    scenes_.AddSceneSource(name, "");
    builders_[std::move(name)] = std::move(build);
}

std::shared_ptr<const SceneResources> SceneTestHost::ParseSceneText(std::string_view, std::string_view,
                                                                    const std::filesystem::path&) {
    return nullptr;  // the scene is built by code, from its name
}

std::shared_ptr<const SceneResources> SceneTestHost::ParseSceneFile(std::string_view sceneName,
                                                                    const std::filesystem::path& file) {
    throw LoadError("the scene test host reads no scene files (scene \"" + std::string(sceneName) + "\", " +
                    file.string() + "); add it with AddScene");
}

void SceneTestHost::BuildScene(const std::shared_ptr<const SceneResources>&, Scene& scene) {
    auto it = builders_.find(scene.name());
    if (it == builders_.end()) throw LoadError("no scene \"" + scene.name() + "\" was added to the test host");
    it->second(scene);
}

std::unique_ptr<GameObject> SceneTestHost::BuildTemplate(const ObjectTemplate&, Scene&) {
    throw LoadError("the scene test host has no templates");
}

void SceneTestHost::Frame(float seconds) {
    time_.BeginFrame(seconds);
    const FrameTime::Values outerTimes = FrameTime::Publish(time_);
    // The queue is swapped out first, so a component joining during a Start waits for the next
    // frame. Each is marked as started before its Start runs, so leaving and rejoining inside it
    // queues no second one.
    for (auto& r : std::exchange(startQueue_, {}))
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) {
            started_.push_back(r);
            c->Start();
        }
    // A copy: an Update may make or destroy components.
    for (auto& r : std::vector<Ref<Component>>(listed_))
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->Update();
    routines_.ResumeFrame();
    routines_.ResumeEndOfFrame();
    scenes_.EndOfFrame();
    std::erase_if(listed_, [](auto& r) { return !r; });
    FrameTime::Publish(outerTimes);
}

size_t SceneTestHost::listed() const {
    return size_t(std::count_if(listed_.begin(), listed_.end(), [](auto& r) { return bool(r); }));
}

}  // namespace garden::testing
