// The engine: owns the services and the scenes, and runs frames in a fixed
// order (see docs/architecture.md, "The frame").
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Pictures.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Store.h"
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

struct EngineSettings {
    std::filesystem::path assetsDir;   // holds manifest.json and scenes/
    std::filesystem::path dataDir;     // everything the game writes lives here
    uint64_t seed = 1;
    std::string culture = "en-US";
    int screenWidth = 1080, screenHeight = 1920;
    bool drawEachFrame = true;  // build (and present) a draw list every frame
    // Where the reachability probe asks; empty (tests, tools) asks nothing.
    std::string probeUrl;
    bool showFrameRate = false;  // frame-rate labels start shown (F3 toggles them)
    // A scene naming a picture or sound that is not there gets a placeholder
    // instead of failing to load (the game; tools and tests keep it off).
    bool degradeMissingContent = false;
};

// The seams to the outside world; each has a headless implementation.
struct EngineServices {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Host> host;
    // Drawing frames into pictures and encoding them (screen captures).
    std::unique_ptr<PictureMaker> pictures;
    // Fills every empty seam with its headless implementation (memory store,
    // system clock, headless mixer, null renderer, recording host, no
    // picture maker).
    static EngineServices Headless(std::filesystem::path dataDir = {});
};

// A sound an audio source started, as tests and the driver read them.
struct SoundPlay {
    std::string source;  // the audio source's object name
    std::string clip;    // asset id
    bool audible = true; // false when the source was muted
};

class Engine {
public:
    Engine(EngineSettings settings, EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running on this thread (the newest one constructed).
    static Engine& Current();
    static Engine* CurrentOrNull();

    const EngineSettings& settings() const { return settings_; }
    SceneManager& scenes() { return *scenes_; }
    Time& time() { return time_; }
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
    void SetPictureMaker(std::unique_ptr<PictureMaker> p) { services_.pictures = p ? std::move(p) : std::make_unique<NoPictureMaker>(); }
    // The frame drawn last, as pixels of the screen's size; nullopt with
    // `error` set when it cannot be had.
    std::optional<PixelImage> CaptureFrame(std::string& error);
    Log& log() { return log_; }
    Assets& assets() { return *assets_; }
    EventSystem& events() { return *events_; }
    Routines& routines() { return *routines_; }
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
    void JoinFrameHooks(Component& c);
    void LeaveFrameHooks(Component& c);

    // Cameras and canvases that are shown and enabled, in the order they became
    // so (they register themselves), so that no pass searches the tree for them.
    std::vector<Camera*>& shownCameras() { return shownCameras_; }
    std::vector<Canvas*>& shownCanvases() { return shownCanvases_; }

private:
    enum FrameHook { kUpdate, kLateUpdate, kFixedUpdate, kFrameHookCount };
    struct FrameHookList {
        std::vector<Component*> items;  // join order; a leaver's place reads nullptr until compacted
        bool holes = false;
    };

    void ForEachComponent(const std::function<void(Component&)>& fn, bool onlyActive = true);
    void RunStarts();
    void RunFrameHook(FrameHook hook, void (Component::*fn)());
    void CompactFrameHooks();

    EngineSettings settings_;
    EngineServices services_;
    Engine* previous_ = nullptr;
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
    FrameHookList frameHooks_[kFrameHookCount];
    std::vector<Ref<Component>> startQueue_, starting_;
    std::vector<Camera*> shownCameras_;
    std::vector<Canvas*> shownCanvases_;
    std::vector<Component*> persistentCallers_;  // reused by each pass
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
