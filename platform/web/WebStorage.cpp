#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include "platform/Store.h"

namespace garden {

namespace {

WebStorage* gActive = nullptr;

// clang-format off
EM_JS(int, PageStorageState, (), {
    var s = Module["gardenStorage"];
    return s === "kept" ? 0 : s === "elsewhere" ? 2 : 1;
});

// Writes the in-memory file system back to IndexedDB; the game hears the end.
EM_JS(void, StartWriteBack, (), {
    FS.syncfs(false, function(error) {
        if (error) console.warn("garden: the browser did not keep the progress:", error);
        Module["_garden_web_synced"](error ? 0 : 1);
    });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void garden_web_synced(int ok) {
    if (gActive) gActive->Finished(ok != 0);
}

WebStorage::Kept WebStorage::PageState() {
    const int s = PageStorageState();
    return s == 0 ? Kept::Yes : s == 2 ? Kept::Elsewhere : Kept::Refused;
}

WebStorage::WebStorage(KeyValueStore& store, std::function<void(const std::string&)> note)
    : store_(store), note_(std::move(note)), kept_(PageState()) {
    gActive = this;
    durable_ = store_.saveCount();
    // A tab that waits for another one writes nothing and has nothing to say.
    Tell(kept_ == Kept::Refused ? kStoreNotKeptNote : "");
}

WebStorage::~WebStorage() {
    if (gActive == this) gActive = nullptr;
}

void WebStorage::Sync() {
    if (kept_ != Kept::Yes || running_ || store_.saveCount() == durable_) return;
    running_ = true;
    asked_ = store_.saveCount();
    StartWriteBack();
}

bool WebStorage::flushed() const { return kept_ == Kept::Yes && !running_ && store_.saveCount() == durable_; }

void WebStorage::Finished(bool ok) {
    running_ = false;
    if (ok) {
        durable_ = asked_;
        Tell("");
    } else {
        // Quota full or storage taken away: the next save tries again.
        Tell(kStoreNotKeptNote);
    }
}

void WebStorage::Tell(const std::string& text) {
    if (text == told_) return;
    told_ = text;
    if (note_) note_(text);
}

}  // namespace garden
