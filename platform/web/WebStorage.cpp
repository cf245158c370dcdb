#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include "platform/Store.h"

namespace garden {

namespace {

WebStorage* gActive = nullptr;

// How long a write-back may take before it counts as failed.
constexpr int kGiveUpMs = 8000;
// How long after a failed write-back the next one starts.
constexpr double kRetryMs = 5000;

// clang-format off
EM_JS(int, PageStorageState, (), {
    var s = Module["gardenStorage"];
    return s === "kept" ? 0 : s === "elsewhere" ? 2 : 1;
});

// Writes the in-memory file system back to IndexedDB; the game hears the end.
// A write-back the browser aborts (a full quota aborts the transaction, which
// the file system does not report) counts as failed after a while.
EM_JS(void, StartWriteBack, (int giveUpMs), {
    var settled = false;
    var finish = function(ok, why) {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        if (!ok) console.warn("garden: the browser did not keep the progress:", why);
        Module["_garden_web_synced"](ok ? 1 : 0);
    };
    var timer = setTimeout(function() { finish(false, "no answer from its storage"); }, giveUpMs);
    FS.syncfs(false, function(error) { finish(!error, error); });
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

void WebStorage::FilesChanged() {
    if (gActive) gActive->filesChanged_ = true;
}

void WebStorage::Sync() {
    if (kept_ != Kept::Yes || running_ || (store_.saveCount() == durable_ && !filesChanged_)) return;
    if (emscripten_get_now() < retryAt_) return;
    running_ = true;
    filesChanged_ = false;
    asked_ = store_.saveCount();
    StartWriteBack(kGiveUpMs);
}

bool WebStorage::flushed() const { return kept_ == Kept::Yes && !running_ && store_.saveCount() == durable_; }

void WebStorage::Finished(bool ok) {
    running_ = false;
    if (ok) {
        durable_ = asked_;
        Tell("");
    } else {
        // Quota full or storage taken away: tried again a little later.
        filesChanged_ = true;
        retryAt_ = emscripten_get_now() + kRetryMs;
        Tell(kStoreNotKeptNote);
    }
}

void WebStorage::Tell(const std::string& text) {
    if (text == told_) return;
    told_ = text;
    if (note_) note_(text);
}

}  // namespace garden
