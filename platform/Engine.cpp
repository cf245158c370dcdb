#include "Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <utility>

#include "Animated.h"
#include "ObjectLife.h"
#include "Routines.h"
#include "physics/Physics2D.h"
#include "ui/Drawing.h"
#include "ui/EventSystem.h"

namespace garden {

Camera* FindMainCamera(Engine& engine);  // ui/Camera.cpp

namespace {
thread_local Engine* tCurrent = nullptr;

std::vector<void (*)()>& StaticResets() {
    static std::vector<void (*)()> list;
    return list;
}
}  // namespace

StaticReset::StaticReset(void (*fn)()) { StaticResets().push_back(fn); }

void StaticReset::RunAll() {
    for (auto fn : StaticResets()) fn();
}

EngineServices EngineServices::Headless(std::filesystem::path dataDir) {
    EngineServices s;
    s.store = std::make_unique<MemoryStore>();
    s.clock = std::make_unique<SystemClock>();
    s.audio = std::make_unique<HeadlessMixer>();
    s.renderer = std::make_unique<NullRenderer>();
    s.host = std::make_unique<RecordingHost>(std::move(dataDir));
    return s;
}

Engine::Engine(EngineSettings settings, EngineServices services)
    : settings_(std::move(settings)), services_(std::move(services)), previous_(tCurrent) {
    tCurrent = this;
    auto defaults = EngineServices::Headless(settings_.dataDir);
    if (!services_.store) services_.store = std::move(defaults.store);
    if (!services_.clock) services_.clock = std::move(defaults.clock);
    if (!services_.audio) services_.audio = std::move(defaults.audio);
    if (!services_.renderer) services_.renderer = std::move(defaults.renderer);
    if (!services_.host) services_.host = std::move(defaults.host);
    culture_ = Culture::Find(settings_.culture);
    if (!culture_) culture_ = &Culture::Default();
    random_.Seed(settings_.seed);
    screen_.SetSize(settings_.screenWidth, settings_.screenHeight);
    // A new engine is a new start of the application: class-wide game values
    // go back to their start values.
    StaticReset::RunAll();
    assets_ = std::make_unique<Assets>(settings_.assetsDir);
    // Missing or unreadable files: one line each; the game runs on without them.
    for (const std::string& problem : assets_->problems()) log_.Error(problem);
    if (settings_.degradeMissingContent) assets_->DegradeUnknownIds([this](std::string_view line) { log_.Error(line); });
    routines_ = std::make_unique<Routines>(*this);
    events_ = std::make_unique<EventSystem>(*this);
    physics_ = std::make_unique<Physics2D>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    if (!settings_.assetsDir.empty()) scenes_->SetSceneDirectory(settings_.assetsDir / "scenes");
}

Engine::~Engine() {
    Engine* outer = tCurrent;
    tCurrent = this;
    // Destroy hooks may still reach the scene manager and the services.
    scenes_->Shutdown();
    scenes_.reset();
    routines_.reset();
    physics_.reset();
    events_.reset();
    tCurrent = outer == this ? previous_ : outer;
}

Engine& Engine::Current() {
    assert(tCurrent && "no engine is running on this thread");
    return *tCurrent;
}

Engine* Engine::CurrentOrNull() { return tCurrent; }

Camera* Engine::mainCamera() { return FindMainCamera(*this); }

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
        if (onlyActive && !c->isActiveAndEnabled()) continue;
        fn(*c);
    }
}

void Engine::RunStarts() {
    std::vector<Component*> pending;
    scenes_->ForEachObject(
        [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (c->awoken_ && !c->started_ && c->enabled()) pending.push_back(c.get());
        },
        false);
    for (Component* c : pending) {
        if (c->destroyed() || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

void Engine::Frame(float realSeconds) {
    Engine* outer = tCurrent;
    tCurrent = this;

    time_.BeginFrame(realSeconds);
    services_.clock->Advance(realSeconds);
    services_.audio->Advance(realSeconds);
    const auto events = input_.BeginFrame();

    scenes_->StepAsync();
    LayoutCanvases(*this);
    RunStarts();

    fixedAccumulator_ += time_.deltaTime();
    while (fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ForEachComponent([](Component& c) { c.FixedUpdate(); });
        physics_->Step(Time::fixedDeltaTime);
    }

    events_->Process(events);
    ForEachComponent([](Component& c) { c.Update(); });
    routines_->ResumeFrame();

    const auto animated = animated_;
    for (Animated* a : animated)
        if (std::find(animated_.begin(), animated_.end(), a) != animated_.end()) a->AnimationTick(time_.deltaTime());

    ForEachComponent([](Component& c) { c.LateUpdate(); });

    if (settings_.drawEachFrame) {
        lastFrame_ = BuildDrawList();
        services_.renderer->Present(lastFrame_);
    }
    routines_->ResumeEndOfFrame();
    scenes_->EndOfFrame();

    tCurrent = outer;
}

DrawList Engine::BuildDrawList() { return garden::BuildDrawList(*this); }

void Engine::SetPaused(bool paused) {
    ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::Quit() {
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
    services_.store->Save();
    quitRequested_ = true;
}

std::vector<SoundPlay> Engine::TakeSoundPlays() { return std::exchange(soundPlays_, {}); }

void Engine::AddAnimated(Animated& a) {
    if (std::find(animated_.begin(), animated_.end(), &a) == animated_.end()) animated_.push_back(&a);
}

void Engine::RemoveAnimated(Animated& a) { std::erase(animated_, &a); }

}  // namespace garden
