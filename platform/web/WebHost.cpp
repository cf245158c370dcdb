/*
 * Passes the host's requests on to the page through small JavaScript calls, which copy the text
 * out of WebAssembly memory while they run, so the pointers need not outlive the call.
 */
#include "platform/web/WebHost.h"

#include <emscripten.h>

namespace garden {

namespace {
// clang-format off
EM_JS(void, OpenInNewTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});

// A page without this hook ignores the request; `!!` turns the C int into a JavaScript boolean.
EM_JS(void, KeepScreenAwake, (int never), {
    if (Module["gardenKeepAwake"]) Module["gardenKeepAwake"](!!never);
});

EM_JS(void, OfferPicture, (const char* path), {
    if (Module["gardenOfferPicture"]) Module["gardenOfferPicture"](UTF8ToString(path));
});
// clang-format on
}  // namespace

WebHost::WebHost(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

void WebHost::OpenUrl(const std::string& url) { OpenInNewTab(url.c_str()); }

void WebHost::SetScreenNeverSleeps(bool never) { KeepScreenAwake(never ? 1 : 0); }

bool WebHost::CheckPermissionAndRun(std::function<void()> granted) {
    if (granted) granted();
    return true;
}

void WebHost::RefreshGallery(const std::filesystem::path& file) { OfferPicture(file.c_str()); }

}  // namespace garden
