// The probe's request through the browser's fetch: asynchronous by nature, so
// no thread; the page calls back when the answer (or the failure) is there.
// Any answer counts, an opaque one from another site included.
#include "platform/net/Reachability.h"

#include <emscripten.h>

#include <map>
#include <utility>

namespace garden {

namespace {

// Probes alive, with the number of their request in flight: an answer that
// arrives for a probe gone, or for an older request, is dropped.
std::map<Reachability*, int>& Live() {
    static std::map<Reachability*, int> live;
    return live;
}
int gNextRequest = 1;

// clang-format off
EM_JS(void, FetchProbe, (void* probe, int request, const char* url, int timeoutMs), {
    var address = UTF8ToString(url);
    var controller = typeof AbortController !== "undefined" ? new AbortController() : null;
    var timer = setTimeout(function() { if (controller) controller.abort(); }, timeoutMs);
    var done = function(ok, message) {
        clearTimeout(timer);
        var text = allocateUTF8(message);
        Module["_garden_probe_done"](probe, request, ok, text);
        _free(text);
    };
    fetch(address, {mode: "no-cors", cache: "no-store", signal: controller ? controller.signal : undefined})
        .then(function() { done(1, ""); },
              function(e) { done(0, e && e.name === "AbortError" ? "no answer within " + timeoutMs + " ms" : String(e && e.message || e)); });
});

EM_JS(int, AddressProblem, (const char* text, char* out, int size), {
    var t = UTF8ToString(text), problem = "", quoted = JSON.stringify(t);
    try {
        var u = new URL(t);
        if (u.protocol !== "http:" && u.protocol !== "https:") problem = quoted + " is not an http or https address";
        else if (!u.hostname) problem = quoted + " names no host";
    } catch (e) {
        problem = quoted + " is not a web address";
    }
    stringToUTF8(problem, out, size);
    return problem.length;
});
// clang-format on

}  // namespace

struct ReachabilityAnswer {
    static void Arrived(Reachability* probe, int request, bool ok, const char* message) {
        auto it = Live().find(probe);
        if (it == Live().end() || it->second != request) return;
        Live().erase(it);
        probe->Finish(ok, ok ? std::string() : std::string(message ? message : ""));
    }
};

extern "C" EMSCRIPTEN_KEEPALIVE void garden_probe_done(void* probe, int request, int ok, const char* message) {
    ReachabilityAnswer::Arrived(static_cast<Reachability*>(probe), request, ok != 0, message);
}

std::string WebAddressProblem(const std::string& text) {
    if (text.empty()) return "no address is set";
    char problem[512] = {};
    AddressProblem(text.c_str(), problem, int(sizeof problem));
    return problem;
}

Reachability::~Reachability() {
    cancel_ = true;
    Live().erase(this);
}

void Reachability::Join() {}

void Reachability::Start() {
    if (state() == State::Running) return;
    const std::string address = url();
    state_ = State::Running;
    if (std::string problem = WebAddressProblem(address); !problem.empty()) {
        Finish(false, std::move(problem));
        return;
    }
    const int request = gNextRequest++;
    Live()[this] = request;
    FetchProbe(this, request, address.c_str(), int(timeoutSeconds_ * 1000.0));
}

}  // namespace garden
