#include "platform/Engine.h"
#include "platform/Assert.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/Animated.h"
#include "platform/GameValue.h"
#include "platform/ObjectLife.h"
#include "platform/Registry.h"
#include "platform/Routines.h"
#include "platform/loader/SceneLoader.h"
#include "platform/net/Reachability.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/EventSystem.h"

namespace garden {

Camera* FindMainCamera(Engine& engine);  // ui/Camera.cpp

namespace {
thread_local Engine* tCurrent = nullptr;
}  // namespace

EngineServices EngineServices::Headless(std::filesystem::path dataDir) {
    EngineServices s;
    s.store = std::make_unique<MemoryStore>();
    s.clock = std::make_unique<SystemClock>();
    s.audio = std::make_unique<HeadlessMixer>();
    s.renderer = std::make_unique<NullRenderer>();
    s.host = std::make_unique<RecordingHost>(std::move(dataDir));
    s.pictures = std::make_unique<NoPictureMaker>();
    return s;
}

Engine::Engine(EngineSettings settings, EngineServices services)
    : settings_(std::move(settings)), services_(std::move(services)), previous_(tCurrent) {
    tCurrent = this;
    // Lines logged on this thread while the engine lives are its own.
    previousLog_ = SetThreadLog(&log_);
    auto defaults = EngineServices::Headless(settings_.dataDir);
    if (!services_.store) services_.store = std::move(defaults.store);
    if (!services_.clock) services_.clock = std::move(defaults.clock);
    if (!services_.audio) services_.audio = std::move(defaults.audio);
    if (!services_.renderer) services_.renderer = std::move(defaults.renderer);
    if (!services_.host) services_.host = std::move(defaults.host);
    if (!services_.pictures) services_.pictures = std::move(defaults.pictures);
    culture_ = Culture::Find(settings_.culture);
    if (!culture_) culture_ = &Culture::Default();
    random_.Seed(settings_.seed);
    frameRateShown_ = settings_.showFrameRate;
    screen_.SetSize(settings_.screenWidth, settings_.screenHeight);
    // A new engine is a new start of the application: class-wide game values
    // go back to their start values.
    ResetGameValues();
    assets_ = std::make_unique<Assets>(settings_.assetsDir);
    // Missing or unreadable files: one line each; the game runs on without them.
    for (const std::string& problem : assets_->problems()) log_.Error(problem);
    if (settings_.degradeMissingContent) assets_->DegradeUnknownIds([this](std::string_view line) { log_.Error(line); });
    routines_ = std::make_unique<Routines>(*this);
    events_ = std::make_unique<EventSystem>(*this);
    physics_ = std::make_unique<Physics2D>(*this);
    physics_->drawOrderOf = [](const GameObject& o) {
        const auto* r = o.GetComponentInParent<SpriteRenderer>();
        return r ? r->sortingOrder : 0;
    };
    scenes_ = std::make_unique<SceneManager>(*this);
    // A press that began in the old scene never reaches the new one.
    // A store held locked at start is tried again at each scene load, so the
    // new scene already reads the progress the file holds.
    scenes_->onSceneSwitching = [this] {
        events_->Reset();
        services_.store->RetryOpen();
    };
    reachability_ = std::make_unique<Reachability>(settings_.probeUrl);
    if (!settings_.assetsDir.empty()) scenes_->SetSceneDirectory(settings_.assetsDir / "scenes");
}

Engine::~Engine() {
    // The engine being destroyed need not be the current one. It is made current for its own
    // teardown, so that destroy hooks reach it and not another engine.
    Engine* outer = tCurrent;
    tCurrent = this;
    Log* outerLog = SetThreadLog(&log_);
    // Destroy hooks may still reach the scene manager and the services.
    scenes_->Shutdown();
    scenes_.reset();
    reachability_.reset();
    routines_.reset();
    physics_.reset();
    events_.reset();
    // If this engine was current, the one before it takes over again; otherwise the one that was
    // current stays. The log follows the same rule.
    tCurrent = outer == this ? previous_ : outer;
    SetThreadLog(outerLog == &log_ ? previousLog_ : outerLog);
}

Engine& Engine::Current() {
    GARDEN_ASSERT(tCurrent, "no engine on this thread; construct one (or call from its frame) first");
    return *tCurrent;
}

Engine* Engine::CurrentOrNull() { return tCurrent; }

Camera* Engine::mainCamera() { return FindMainCamera(*this); }

void Engine::SetPictureMaker(std::unique_ptr<PictureMaker> p) {
    // Null puts the empty maker in place, since CaptureFrame dereferences the pointer.
    services_.pictures = p ? std::move(p) : std::make_unique<NoPictureMaker>();
}

void Engine::ForEachComponent(const std::function<void(Component&)>& fn, bool onlyActive) {
    // A snapshot, so hooks may create and destroy objects; everything taken is
    // checked again before its call.
    std::vector<Component*> list;
    list.reserve(1024);
    scenes_->ForEachObject(
        [&](GameObject& o) {
            if (onlyActive && !o.activeInHierarchy()) return;
            for (auto& c : o.components()) list.push_back(c.get());
        },
        !onlyActive);
    for (Component* c : list) {
        if (c->destroyed()) continue;
        // An earlier call in this same pass may have disabled the component or hidden its object.
        if (onlyActive && !c->isActiveAndEnabled()) continue;
        fn(*c);
    }
}

// Components start in the order they became active, the loaded scene's before
// the persistent objects', as their first frame comes.
void Engine::RunStarts() {
    // The swap fixes the list for this frame: components that queue while others start go into the
    // now separate `startQueue_` and wait for the next frame.
    starting_.swap(startQueue_);
    Scene* persistent = &scenes_->persistent();
    for (int phase = 0; phase < 2; ++phase) {
        for (const Ref<Component>& r : starting_) {
            Component* c = r.get();
            // Phase 0 takes the components outside the persistent scene, phase 1 those in it. A
            // component that was queued twice is skipped the second time by `started_`.
            if (!c || c->started_ || (c->gameObject_->scene() == persistent) != (phase == 1)) continue;
            if (!c->isActiveAndEnabled()) continue;  // it queues again when it is enabled again
            // Set before the call, so that if Start disables and enables its own component, it
            // isn't queued to start again.
            c->started_ = true;
            c->Start();
        }
    }
    starting_.clear();
}

// Each hook keeps its components in the order they joined, the loaded
// scene's list before the persistent objects', with the runs of one kind in a
// row beside them: a pass calls each run's kind runner once.
void Engine::JoinFrameHooks(Component& c) {
    const auto& has = c.kind().frameHooks();
    const bool wanted[kFrameHookCount] = {has.update, has.lateUpdate, has.fixedUpdate};
    for (int h = 0; h < kFrameHookCount; ++h) {
        if (!wanted[h] || c.frameHookSlots_[h] != kNotListed) continue;
        if (runningHook_ == h) {
            // Its pass is walking the list: it joins when the pass ends.
            c.frameHookSlots_[h] = kJoining;
            frameHooks_[h].joining.push_back(&c);
        } else {
            AddToFrameHook(FrameHook(h), c);
        }
    }
    if (!c.started_) startQueue_.push_back(c.ref());
}

void Engine::AddToFrameHook(FrameHook hook, Component& c) {
    FrameHookList& list = frameHooks_[hook].groups[c.gameObject_->scene() == &scenes_->persistent() ? 1 : 0];
    const size_t at = list.items.size();
    c.frameHookSlots_[hook] = int(at);
    list.items.push_back(&c);
    if (list.runs.empty() || list.runs.back().kind != &c.kind() || list.runs.back().end != at)
        list.runs.push_back({&c.kind(), c.kind().hookRunner(hook), at, at + 1});
    else
        ++list.runs.back().end;
}

void Engine::LeaveFrameHooks(Component& c) {
    for (int h = 0; h < kFrameHookCount; ++h) {
        int& slot = c.frameHookSlots_[h];
        if (slot >= 0) {
            // In the group its object was in when it joined (an object that
            // moves between the two has its components moved).
            for (FrameHookList& list : frameHooks_[h].groups)
                if (size_t(slot) < list.items.size() && list.items[size_t(slot)] == &c) {
                    list.items[size_t(slot)] = nullptr;
                    list.holes = true;
                    frameHooks_[h].left = true;
                    break;
                }
        }
        slot = kNotListed;  // a joining one is passed over when the joiners are added
    }
}

// ---------------------------------------------------------------- scene data

std::shared_ptr<const SceneResources> Engine::ParseSceneText(std::string_view sceneName, std::string_view jsonText,
                                                             const std::filesystem::path& baseDir) {
    return garden::ParseSceneText(sceneName, jsonText, baseDir, *assets_);
}

std::shared_ptr<const SceneResources> Engine::ParseSceneFile(std::string_view sceneName,
                                                             const std::filesystem::path& file) {
    return garden::ParseSceneFile(sceneName, file, *assets_);
}

void Engine::BuildScene(const std::shared_ptr<const SceneResources>& resources, Scene& scene) {
    garden::BuildScene(resources, scene);
}

std::unique_ptr<GameObject> Engine::BuildTemplate(const ObjectTemplate& tmpl, Scene& scene) {
    return garden::BuildTemplate(tmpl, scene);
}

void Engine::MoveFrameHooks(GameObject& root) {
    for (auto& c : root.components())
        if (c->enabledCalled_ && !c->destroyed()) {
            LeaveFrameHooks(*c);
            JoinFrameHooks(*c);
        }
    for (auto& child : root.children()) MoveFrameHooks(*child);
}

// One pass over a hook's lists. Each run of one kind goes in one call of its
// kind's runner; only after a component left meanwhile (its place reads
// nullptr) does the rest of the pass go one checked call at a time.
// Components that join during the pass wait for the next one.
void Engine::RunFrameHook(FrameHook hook, void (Component::*fn)()) {
    FrameHookLists& lists = frameHooks_[hook];
    CompactFrameHook(hook);
    runningHook_ = hook;
    lists.left = false;
    for (FrameHookList& list : lists.groups) {
        Component* const* items = list.items.data();
        for (const KindRun& run : list.runs) {
            size_t i = run.begin;
            if (run.run && !lists.left) i += run.run(items + run.begin, run.end - run.begin, lists.left);
            for (; i < run.end; ++i)
                if (Component* c = items[i]) (c->*fn)();
        }
    }
    runningHook_ = -1;
    auto joining = std::move(lists.joining);
    lists.joining.clear();
    for (Component* c : joining)
        if (c->frameHookSlots_[hook] == kJoining) AddToFrameHook(hook, *c);
}

void Engine::CompactFrameHook(FrameHook hook) {
    for (FrameHookList& list : frameHooks_[hook].groups) {
        if (!list.holes) continue;
        size_t kept = 0;
        list.runs.clear();
        for (Component* c : list.items) {
            if (!c) continue;
            c->frameHookSlots_[hook] = int(kept);
            list.items[kept] = c;
            if (list.runs.empty() || list.runs.back().kind != &c->kind())
                list.runs.push_back({&c->kind(), c->kind().hookRunner(hook), kept, kept + 1});
            else
                ++list.runs.back().end;
            ++kept;
        }
        list.items.resize(kept);
        list.holes = false;
    }
}

void Engine::CompactFrameHooks() {
    if (animatedHoles_) {
        size_t kept = 0;
        for (Animated* a : animated_) {
            if (!a) continue;
            a->animatedSlot_ = int(kept);
            animated_[kept++] = a;
        }
        animated_.resize(kept);
        animatedHoles_ = false;
    }
    for (int h = 0; h < kFrameHookCount; ++h) CompactFrameHook(FrameHook(h));
}

void Engine::Frame(float realSeconds) {
    Engine* outer = tCurrent;
    tCurrent = this;
    Log* outerLog = SetThreadLog(&log_);

    time_.BeginFrame(realSeconds);
    const FrameTime::Values outerTimes = FrameTime::Publish(time_);
    ++rateFrames_;
    rateSeconds_ += realSeconds;
    if (rateSeconds_ >= 0.5) {
        frameRate_ = float(rateFrames_ / rateSeconds_);
        rateFrames_ = 0;
        rateSeconds_ = 0;
    }
    services_.clock->Advance(realSeconds);
    services_.audio->Advance(realSeconds);
    const auto events = input_.BeginFrame();

    scenes_->StepAsync();
    LayoutCanvases(*this);
    RunStarts();

    fixedAccumulator_ += time_.deltaTime();
    while (fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        RunFrameHook(kFixedUpdate, &Component::FixedUpdate);
        physics_->Step(Time::fixedDeltaTime);
    }

    events_->Process(events);
    RunFrameHook(kUpdate, &Component::Update);
    routines_->ResumeFrame();

    // By index: an animation event may add or remove animated things.
    for (size_t i = 0, count = animated_.size(); i < count; ++i)
        if (Animated* a = animated_[i]) a->AnimationTick(time_.deltaTime());

    RunFrameHook(kLateUpdate, &Component::LateUpdate);

    if (settings_.drawEachFrame) {
        garden::BuildDrawList(*this, lastFrame_);  // its space kept from frame to frame
        services_.renderer->Present(lastFrame_);
    }
    routines_->ResumeEndOfFrame();
    scenes_->EndOfFrame();
    CompactFrameHooks();
    // A save that found the file busy is tried again, never waited for.
    if (services_.store->unsaved()) services_.store->RetrySave();

    tCurrent = outer;
    SetThreadLog(outerLog);
    if (outer && outer != this) FrameTime::Publish(outerTimes);
}

DrawList Engine::BuildDrawList() { return garden::BuildDrawList(*this); }

std::optional<PixelImage> Engine::CaptureFrame(std::string& error) {
    if (settings_.drawEachFrame) return CaptureDrawnFrame(*services_.renderer, *services_.pictures, lastFrame_, error);
    // Frames are not drawn in this run: draw the scene as it stands.
    return CaptureDrawnFrame(*services_.renderer, *services_.pictures, BuildDrawList(), error);
}

void Engine::SetPaused(bool paused) {
    ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::Quit() {
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
    // Saved after the hooks, so that what they write to the store on quitting is included.
    services_.store->Save();
    quitRequested_ = true;
}

// Hands over the collected plays and leaves the list empty, so each is taken once.
std::vector<SoundPlay> Engine::TakeSoundPlays() { return std::exchange(soundPlays_, {}); }

void Engine::AddAnimated(Animated& a) {
    // A slot of -1 means not listed, which makes adding or removing twice harmless.
    if (a.animatedSlot_ >= 0) return;
    a.animatedSlot_ = int(animated_.size());
    animated_.push_back(&a);
}

void Engine::RemoveAnimated(Animated& a) {
    if (a.animatedSlot_ < 0) return;
    // Nulled, not erased, because Frame may be walking this list by index; it skips nulls.
    animated_[size_t(a.animatedSlot_)] = nullptr;
    a.animatedSlot_ = -1;
    animatedHoles_ = true;
}

}  // namespace garden
