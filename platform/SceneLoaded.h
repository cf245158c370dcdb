// The scene-loaded notification: handlers called once a newly loaded scene's
// objects are created and enabled, before their first frame.
//
// A handler lives as long as the connection `Connect` returns: the connection
// is move-only and disconnects itself when it is destroyed, so a handler owned
// by a component (the connection a field of it) goes when the component goes,
// and a newcomer at the same address never inherits it. Connected with its
// owner, it reads as disconnected from the moment the owner is destroyed, as
// the owner's handles read empty, even before the owner's memory (and so the
// connection) goes at the end of the frame. A connection left over
// after its signal is gone reads as disconnected, like a handle of a destroyed
// object. One-shot handlers (`ConnectOnce`) are owned by the signal instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"

namespace garden {

class Component;
class Scene;
enum class LoadSceneMode { Single, Additive };
using SceneLoadedFn = std::function<void(Scene&, LoadSceneMode)>;

class SceneLoadedSignal;

// One handler's registration; empty when default-made, moved from or
// disconnected.
class SceneLoadedConnection {
public:
    SceneLoadedConnection() = default;
    SceneLoadedConnection(SceneLoadedConnection&& other) noexcept;
    SceneLoadedConnection& operator=(SceneLoadedConnection&& other) noexcept;
    SceneLoadedConnection(const SceneLoadedConnection&) = delete;
    SceneLoadedConnection& operator=(const SceneLoadedConnection&) = delete;
    ~SceneLoadedConnection() { Disconnect(); }

    // The handler is called at no later load. Safe at any time, also from
    // inside the handler itself or another one of the same notification.
    void Disconnect();
    // True while the handler will be called at the next load.
    bool connected() const;

    struct Entry;  // the signal's record of one handler (SceneLoaded.cpp)

private:
    friend class SceneLoadedSignal;
    explicit SceneLoadedConnection(std::weak_ptr<Entry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<Entry> entry_;
};

class SceneLoadedSignal {
public:
    SceneLoadedSignal();
    ~SceneLoadedSignal();
    SceneLoadedSignal(const SceneLoadedSignal&) = delete;
    SceneLoadedSignal& operator=(const SceneLoadedSignal&) = delete;

    // Adds a handler that runs at every load until its connection goes.
    [[nodiscard]] SceneLoadedConnection Connect(SceneLoadedFn fn);
    // The same for a handler of a component, kept as a field of it: also not
    // called once `owner` is destroyed.
    [[nodiscard]] SceneLoadedConnection Connect(Component& owner, SceneLoadedFn fn);
    // Adds a handler for the next load only, owned by the signal, for work
    // that must outlive whoever asked for it (a scene's object asking for
    // something to happen once the next scene is there). Only one one-shot of a
    // name waits at a time: asking again before the load does nothing.
    void ConnectOnce(std::string name, SceneLoadedFn fn);
    // Takes back the waiting one-shot of that name, if any.
    void DisconnectOnce(std::string_view name);
    bool waitingOnce(std::string_view name) const;
    // Handlers connected now (one-shots included).
    size_t size() const;

    // Calls the handlers connected when it starts, in the order they were
    // connected; one disconnected meanwhile is skipped, one connected
    // meanwhile waits for the next load. One-shots go before they are called.
    void Fire(Scene& scene, LoadSceneMode mode);

private:
    using Entry = SceneLoadedConnection::Entry;
    std::shared_ptr<Entry> Add(SceneLoadedFn fn, std::string onceName, Ref<Component> owner = nullptr);
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace garden
