// A small headless world for interface tests: a main camera at (0, 0, −10)
// with orthographic size 5 over a 1080 × 1920 screen, and a root canvas. With
// the default reference resolution one canvas unit is one screen pixel, and
// canvas point (x, y) is screen point (540 + x, 960 + y).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace garden::test {

inline std::filesystem::path FreshTempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("garden-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}

inline EngineSettings UiSettings(const std::filesystem::path& dir) {
    EngineSettings s;
    s.dataDir = dir;
    return s;
}

class UiWorld {
public:
    UiWorld() : dir_(FreshTempDir("ui")), engine(UiSettings(dir_), EngineServices::Headless(dir_)) {
        Scene& scene = engine.scenes().active();
        camera = &scene.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->SetLocalPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~UiWorld() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A rectangle object under `parent`: centre (x, y) relative to the
    // parent's pivot, size w × h, in canvas units.
    GameObject& Rect(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        GameObject& o = engine.scenes().active().CreateObject(name);
        o.SetParent(&parent, false);
        RectLayout& r = o.rect();
        r.sizeDelta = {w, h};
        r.anchoredPosition = {x, y};
        return o;
    }
    // The same with an Image on it (takes hit tests, is drawn).
    GameObject& Box(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        GameObject& o = Rect(parent, name, x, y, w, h);
        o.AddComponent<Image>();
        return o;
    }

    // Screen point (origin bottom left) of a canvas point.
    static Vec2 At(float canvasX, float canvasY) { return {540 + canvasX, 960 + canvasY}; }

    void Frame() { engine.Frame(1.0f / 60); }
    void Down(Vec2 p) { Push(InputEvent::Type::PointerDown, p); }
    void Move(Vec2 p) { Push(InputEvent::Type::PointerMove, p); }
    void Up(Vec2 p) { Push(InputEvent::Type::PointerUp, p); }
    void Click(Vec2 p) {
        Down(p);
        Up(p);
    }

private:
    void Push(InputEvent::Type t, Vec2 p) {
        engine.input().Push({t, p});
        Frame();
    }
    std::filesystem::path dir_;

public:
    Engine engine;
    GameObject* camera = nullptr;
    GameObject* canvas = nullptr;
};

// Records the pointer events it receives as "Object:Event" into a shared log,
// and runs an optional action on each (to hide, destroy or stop blocking
// mid-sequence).
class UiTestRecorder : public Component {
    GARDEN_COMPONENT(UiTestRecorder)
public:
    PointerEvent handled = PointerEvent::Down | PointerEvent::Up | PointerEvent::Click | PointerEvent::Enter |
                           PointerEvent::Exit | PointerEvent::BeginDrag | PointerEvent::Drag |
                           PointerEvent::EndDrag | PointerEvent::Drop;
    std::vector<std::string>* log = nullptr;
    std::function<void(UiTestRecorder&, PointerEvent, const PointerEventData&)> action;
    std::vector<Vec2> positions;  // position of each event received

    PointerEvent HandledPointerEvents() const override { return handled; }
    void OnPointerDown(const PointerEventData& d) override { Record(PointerEvent::Down, "Down", d); }
    void OnPointerUp(const PointerEventData& d) override { Record(PointerEvent::Up, "Up", d); }
    void OnPointerClick(const PointerEventData& d) override { Record(PointerEvent::Click, "Click", d); }
    void OnPointerEnter(const PointerEventData& d) override { Record(PointerEvent::Enter, "Enter", d); }
    void OnPointerExit(const PointerEventData& d) override { Record(PointerEvent::Exit, "Exit", d); }
    void OnBeginDrag(const PointerEventData& d) override { Record(PointerEvent::BeginDrag, "BeginDrag", d); }
    void OnDrag(const PointerEventData& d) override { Record(PointerEvent::Drag, "Drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Record(PointerEvent::EndDrag, "EndDrag", d); }
    void OnDrop(const PointerEventData& d) override { Record(PointerEvent::Drop, "Drop", d); }

    // Bindable, for button tests.
    void Mark(int n) {
        if (log) log->push_back(gameObject().name() + ":Mark" + std::to_string(n));
    }

private:
    void Record(PointerEvent e, const char* name, const PointerEventData& d) {
        if (log) log->push_back(gameObject().name() + ":" + name);
        positions.push_back(d.position);
        if (action) action(*this, e, d);
    }
};

inline UiTestRecorder& Record(GameObject& o, std::vector<std::string>& log, PointerEvent handled) {
    auto& r = o.AddComponent<UiTestRecorder>();
    r.log = &log;
    r.handled = handled;
    return r;
}

inline UiTestRecorder& Record(GameObject& o, std::vector<std::string>& log) {
    auto& r = o.AddComponent<UiTestRecorder>();
    r.log = &log;
    return r;
}

using EventLog = std::vector<std::string>;

}  // namespace garden::test
