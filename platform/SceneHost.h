// What a scene needs from the engine that runs it: game time, the log, the
// routines, the scene manager with its scene-loaded signal, the frame-hook
// lists its components join and leave, and the reading and building of scene
// files. The engine is the host of the running game; a test of the scene layer
// alone gives its scenes a small host of its own (tests/platform/scene/), so
// that it needs no renderer, audio or store.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace garden {

class Component;
class Engine;
class GameObject;
class Log;
class ObjectTemplate;
class Routines;
class Scene;
class SceneManager;
class SceneResources;
class Time;

class SceneHost {
public:
    virtual ~SceneHost() = default;

    // Game time and its scale, on which routines wait.
    virtual Time& time() = 0;
    // Where scene loads and routines report their errors.
    virtual Log& log() = 0;
    virtual Routines& routines() = 0;
    virtual SceneManager& scenes() = 0;

    // A component became active and enabled: it joins the lists of the frame
    // hooks its kind has, and the queue for its first frame.
    virtual void JoinFrameHooks(Component& c) = 0;
    // It stopped being active and enabled: it leaves them.
    virtual void LeaveFrameHooks(Component& c) = 0;
    // A tree moved between the loaded scene and the persistent one.
    virtual void MoveFrameHooks(GameObject& root) = 0;

    // Scene data: parsed from text (pieces it includes found under `baseDir`)
    // or a file, then built into a scene's roots, or a template copied. Bad
    // data throws LoadError (loader/SceneLoader.h) naming file, object, field.
    virtual std::shared_ptr<const SceneResources> ParseSceneText(std::string_view sceneName, std::string_view jsonText,
                                                                 const std::filesystem::path& baseDir) = 0;
    virtual std::shared_ptr<const SceneResources> ParseSceneFile(std::string_view sceneName,
                                                                 const std::filesystem::path& file) = 0;
    virtual void BuildScene(const std::shared_ptr<const SceneResources>& resources, Scene& scene) = 0;
    virtual std::unique_ptr<GameObject> BuildTemplate(const ObjectTemplate& tmpl, Scene& scene) = 0;

    // The engine, when this host is one (nullptr for a test host): what
    // `engine()` of a scene, object or component gives game code.
    virtual Engine* engine() { return nullptr; }
};

}  // namespace garden
