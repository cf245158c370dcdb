// The store's file in the browser's persistent storage.
//
// The page mounts the data folder on IndexedDB (emscripten's IDBFS) and reads
// it back before the game starts (platform/web/page.js). SQLite writes to the
// in-memory copy; a save is only durable once the copy has been written back
// to IndexedDB, which is asynchronous. This keeps that write-back running
// after every save and tells when every save so far is in the browser's
// storage. Refused storage (a private window, a full quota) leaves the game
// playing from memory, with a note for the grown-ups.
#pragma once

#include <functional>
#include <string>

namespace garden {

class KeyValueStore;

class WebStorage {
public:
    enum class Kept { Yes, Refused, Elsewhere };
    // What the page found when it mounted the data folder.
    static Kept PageState();

    // `note` is told the grown-ups' text about the store, "" when all is well.
    WebStorage(KeyValueStore& store, std::function<void(const std::string&)> note);
    ~WebStorage();
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

    // Starts a write-back when saves are newer than the last one (at most one
    // runs at a time; saves made meanwhile get the next). Once per frame, and
    // at once when the page hides.
    void Sync();
    // Every save so far is in the browser's storage.
    bool flushed() const;
    Kept kept() const { return kept_; }

    // The page: a write-back ended. Public for the page's callback only.
    void Finished(bool ok);

private:
    void Tell(const std::string& text);
    KeyValueStore& store_;
    std::function<void(const std::string&)> note_;
    Kept kept_;
    bool running_ = false;
    long asked_ = -1;    // the store's save count the running write-back holds
    long durable_ = 0;   // the save count known to be in the browser's storage
    std::string told_;   // the note as last told
};

// The grown-ups' note while the browser keeps nothing.
inline constexpr const char* kStoreNotKeptNote =
    "This browser is not keeping the game's progress (a private window, or its storage is full): "
    "what is played now is gone when the page closes.";

}  // namespace garden
