// A host for the scene layer alone: game time, a log, routines and a scene
// manager, with no renderer, audio, store, physics or scene files. Its scenes
// are made by code (`AddScene`), and its frame is the part of the engine's
// that the scene layer takes part in: Start and Update for the components that
// joined, routines, then the end of the frame (destroys, a pending load).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Routines.h"
#include "platform/Scene.h"
#include "platform/SceneHost.h"
#include "platform/Time.h"

namespace garden::testing {

class SceneTestHost final : public SceneHost {
public:
    SceneTestHost();
    ~SceneTestHost() override;

    Time& time() override { return time_; }
    Log& log() override { return log_; }
    Routines& routines() override { return routines_; }
    SceneManager& scenes() override { return scenes_; }
    Scene& active() { return scenes_.active(); }

    void JoinFrameHooks(Component& c) override;
    void LeaveFrameHooks(Component& c) override;
    void MoveFrameHooks(GameObject&) override {}

    // A scene of that name whose objects `build` makes (no hook runs in it).
    void AddScene(std::string name, std::function<void(Scene&)> build);
    std::shared_ptr<const SceneResources> ParseSceneText(std::string_view sceneName, std::string_view jsonText,
                                                         const std::filesystem::path& baseDir) override;
    std::shared_ptr<const SceneResources> ParseSceneFile(std::string_view sceneName,
                                                         const std::filesystem::path& file) override;
    void BuildScene(const std::shared_ptr<const SceneResources>& resources, Scene& scene) override;
    std::unique_ptr<GameObject> BuildTemplate(const ObjectTemplate& tmpl, Scene& scene) override;

    // One frame of `seconds`.
    void Frame(float seconds = 1.0f / 60.0f);
    // Components listed for their frame hooks now.
    size_t listed() const;

private:
    Time time_;
    Log log_;
    Log* outerLog_ = nullptr;
    Routines routines_{*this};
    std::vector<Ref<Component>> listed_, startQueue_, started_;
    std::map<std::string, std::function<void(Scene&)>, std::less<>> builders_;
    SceneManager scenes_{*this};  // last: its objects leave the lists above as they go
};

}  // namespace garden::testing
