#include "platform/SceneLoaded.h"

#include <algorithm>
#include <utility>

#include "platform/Component.h"

namespace garden {

// Owned by the signal's list (and, during a notification, by its snapshot, so
// a handler that disconnects itself is not destroyed while it runs).
struct SceneLoadedConnection::Entry {
    SceneLoadedFn fn;
    std::string onceName;  // empty for a handler with a connection
    bool connected = true;
    bool owned = false;  // by a component: ends with it
    Ref<Component> owner;
    bool live() const { return connected && (!owned || owner); }
    std::vector<std::shared_ptr<Entry>>* list = nullptr;  // the signal's entries
};

namespace {

void Remove(SceneLoadedConnection::Entry& e) {
    if (!e.connected) return;
    e.connected = false;
    auto* list = e.list;
    e.list = nullptr;
    if (list) std::erase_if(*list, [&](auto& p) { return p.get() == &e; });
}

}  // namespace

SceneLoadedConnection::SceneLoadedConnection(SceneLoadedConnection&& other) noexcept
    : entry_(std::exchange(other.entry_, {})) {}

SceneLoadedConnection& SceneLoadedConnection::operator=(SceneLoadedConnection&& other) noexcept {
    if (this != &other) {
        Disconnect();
        entry_ = std::exchange(other.entry_, {});
    }
    return *this;
}

void SceneLoadedConnection::Disconnect() {
    // Removal may drop the last owner of the entry: keep it for the call.
    if (auto e = entry_.lock()) Remove(*e);
    entry_.reset();
}

bool SceneLoadedConnection::connected() const {
    auto e = entry_.lock();
    return e && e->live();
}

SceneLoadedSignal::SceneLoadedSignal() = default;

SceneLoadedSignal::~SceneLoadedSignal() {
    // Connections that outlive the signal read as disconnected.
    for (auto& e : entries_) {
        e->connected = false;
        e->list = nullptr;
    }
}

std::shared_ptr<SceneLoadedSignal::Entry> SceneLoadedSignal::Add(SceneLoadedFn fn, std::string onceName,
                                                                 Ref<Component> owner) {
    auto e = std::make_shared<Entry>();
    e->owned = owner != nullptr;
    e->owner = owner;
    e->fn = std::move(fn);
    e->onceName = std::move(onceName);
    e->list = &entries_;
    entries_.push_back(e);
    return e;
}

SceneLoadedConnection SceneLoadedSignal::Connect(SceneLoadedFn fn) { return SceneLoadedConnection(Add(std::move(fn), {})); }

SceneLoadedConnection SceneLoadedSignal::Connect(Component& owner, SceneLoadedFn fn) {
    return SceneLoadedConnection(Add(std::move(fn), {}, owner.ref()));
}

void SceneLoadedSignal::ConnectOnce(std::string name, SceneLoadedFn fn) {
    if (name.empty() || waitingOnce(name)) return;
    Add(std::move(fn), std::move(name));
}

void SceneLoadedSignal::DisconnectOnce(std::string_view name) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e->onceName == name; });
    if (it == entries_.end()) return;
    const auto keep = *it;
    Remove(*keep);
}

bool SceneLoadedSignal::waitingOnce(std::string_view name) const {
    return !name.empty() &&
           std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e->onceName == name; });
}

size_t SceneLoadedSignal::size() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e->live(); }));
}

void SceneLoadedSignal::Fire(Scene& scene, LoadSceneMode mode) {
    const auto snapshot = entries_;
    for (const auto& e : snapshot) {
        if (!e->live()) {
            Remove(*e);  // its owner was destroyed
            continue;
        }
        if (!e->onceName.empty()) Remove(*e);
        e->fn(scene, mode);
    }
}

}  // namespace garden
