// The engine as components reach it: every service by an inline accessor
// (`engine().time().deltaTime()` is two loads), with nothing of the services'
// own headers. A component includes the header of each service it uses
// (platform/Store.h for store(), platform/AudioDevice.h for audio(), ...);
// building an engine (settings, headless services, every service header) is
// platform/Engine.h, for the app, the tests, the benches and the engine itself.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/EngineSetup.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SceneHost.h"
#include "platform/Screen.h"
#include "platform/Time.h"

namespace garden {

class Animated;
class EventSystem;
class Routines;
class Physics2D;
class Reachability;
class Animator;
class Animation;
class Camera;
class Canvas;
class Assets;
class Culture;
struct PixelImage;

// A sound an audio source started, as tests and the driver read them.
struct SoundPlay {
    std::string source;  // the audio source's object name
    std::string clip;    // asset id
    bool audible = true; // false when the source was muted
};

// The host of the running game's scenes (SceneHost.h). Final, so that a call
// through `Engine&` goes straight to the accessor, not through the interface.
class Engine final : public SceneHost {
public:
    Engine(EngineSettings settings, EngineServices services);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running on this thread (the newest one constructed).
    static Engine& Current();
    static Engine* CurrentOrNull();

    const EngineSettings& settings() const { return settings_; }
    SceneManager& scenes() override { return *scenes_; }
    Time& time() override { return time_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    Random& random() { return random_; }
    Clock& clock() { return *services_.clock; }
    const Culture& culture() const { return *culture_; }
    KeyValueStore& store() { return *services_.store; }
    AudioDevice& audio() { return *services_.audio; }
    Renderer& renderer() { return *services_.renderer; }
    // Front end: replaces the renderer (nullptr puts the null renderer back).
    void SetRenderer(std::unique_ptr<Renderer> r) { services_.renderer = r ? std::move(r) : std::make_unique<NullRenderer>(); }
    Host& host() { return *services_.host; }
    // --- screen captures ---
    PictureMaker& pictures() { return *services_.pictures; }
    // Front end and tests: replaces the picture maker (nullptr: none).
    void SetPictureMaker(std::unique_ptr<PictureMaker> p);
    // The frame drawn last, as pixels of the screen's size; nullopt with
    // `error` set when it cannot be had.
    std::optional<PixelImage> CaptureFrame(std::string& error);
    Log& log() override { return log_; }
    Assets& assets() { return *assets_; }
    EventSystem& events() { return *events_; }
    Routines& routines() override { return *routines_; }
    Physics2D& physics() { return *physics_; }
    Reachability& reachability() { return *reachability_; }
    // The enabled camera tagged "MainCamera" (else the first enabled camera).
    Camera* mainCamera();

    // Runs one frame that took `realSeconds`.
    void Frame(float realSeconds);
    // The application lost or regained focus: OnApplicationPause to everyone.
    void SetPaused(bool paused);
    // The player quits: OnApplicationQuit to everyone, then the store is saved.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Frames per real second, measured over the last half second of frames.
    float frameRate() const { return frameRate_; }
    bool frameRateShown() const { return frameRateShown_; }
    void SetFrameRateShown(bool shown) { frameRateShown_ = shown; }

    // What the last frame drew.
    const DrawList& lastFrame() const { return lastFrame_; }
    DrawList BuildDrawList();

    // Sound plays since the last call.
    std::vector<SoundPlay> TakeSoundPlays();
    void RecordSoundPlay(SoundPlay p) { soundPlays_.push_back(std::move(p)); }

    // Animators and legacy animations tick in the animation pass of the frame.
    void AddAnimated(Animated& a);
    void RemoveAnimated(Animated& a);

    // Life cycle: a component that became active and enabled joins the lists of
    // the frame hooks its kind has, and the queue for its first frame; one that
    // stopped being active and enabled leaves them.
    void JoinFrameHooks(Component& c) override;
    void LeaveFrameHooks(Component& c) override;
    // An object tree moved between the loaded scene and the persistent one:
    // its listed components move to that scene's lists.
    void MoveFrameHooks(GameObject& root) override;

    // Scene data through the scene loader (platform/loader/), with this
    // engine's pictures and sounds.
    std::shared_ptr<const SceneResources> ParseSceneText(std::string_view sceneName, std::string_view jsonText,
                                                         const std::filesystem::path& baseDir) override;
    std::shared_ptr<const SceneResources> ParseSceneFile(std::string_view sceneName,
                                                         const std::filesystem::path& file) override;
    void BuildScene(const std::shared_ptr<const SceneResources>& resources, Scene& scene) override;
    std::unique_ptr<GameObject> BuildTemplate(const ObjectTemplate& tmpl, Scene& scene) override;
    Engine* engine() override { return this; }

    // Cameras and canvases that are shown and enabled, in the order they became
    // so (they register themselves), so that no pass searches the tree for them.
    std::vector<Camera*>& shownCameras() { return shownCameras_; }
    std::vector<Canvas*>& shownCanvases() { return shownCanvases_; }

private:
    enum FrameHook { kUpdate, kLateUpdate, kFixedUpdate, kFrameHookCount };
    static constexpr int kNotListed = -1, kJoining = -2;  // a component's place when it has none
    // Components of one kind that joined one after another, run in one call.
    struct KindRun {
        const ComponentKindBase* kind = nullptr;
        size_t (*run)(Component* const*, size_t, const bool&) = nullptr;  // the kind's hook runner
        size_t begin = 0, end = 0;  // places in the list's items
    };
    struct FrameHookList {
        std::vector<Component*> items;  // join order; a leaver's place reads nullptr until compacted
        std::vector<KindRun> runs;      // the items, cut where the kind changes
        bool holes = false;
    };
    struct FrameHookLists {
        FrameHookList groups[2];          // the loaded scene's, the persistent objects'
        std::vector<Component*> joining;  // joined while the pass ran
        bool left = false;                // a component left while the pass ran
    };

    void ForEachComponent(const std::function<void(Component&)>& fn, bool onlyActive = true);
    void RunStarts();
    void RunFrameHook(FrameHook hook, void (Component::*fn)());
    void AddToFrameHook(FrameHook hook, Component& c);
    void CompactFrameHook(FrameHook hook);
    void CompactFrameHooks();

    EngineSettings settings_;
    EngineServices services_;
    Engine* previous_ = nullptr;
    Log* previousLog_ = nullptr;  // this thread's log before this engine's
    const Culture* culture_ = nullptr;
    Time time_;
    Input input_;
    Screen screen_;
    Random random_;
    Log log_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<Routines> routines_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<Animated*> animated_;  // a removed one's place reads nullptr until compacted
    bool animatedHoles_ = false;
    FrameHookLists frameHooks_[kFrameHookCount];
    int runningHook_ = -1;  // the hook whose pass is running, or -1
    std::vector<Ref<Component>> startQueue_, starting_;
    std::vector<Camera*> shownCameras_;
    std::vector<Canvas*> shownCanvases_;
    std::unique_ptr<Reachability> reachability_;
    double fixedAccumulator_ = 0;
    float frameRate_ = 0;
    bool frameRateShown_ = false;
    int rateFrames_ = 0;
    double rateSeconds_ = 0;
    bool quitRequested_ = false;
    DrawList lastFrame_;
    std::vector<SoundPlay> soundPlays_;
};

}  // namespace garden
