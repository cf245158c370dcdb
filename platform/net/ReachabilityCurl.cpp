// The probe's request through libcurl, on a thread of its own.
#include "platform/net/Reachability.h"

#include <curl/curl.h>

#include <utility>

namespace garden {

namespace {

// The function-local static makes the global setup run once, however often this is called. Start
// reaches it through WebAddressProblem before it creates the worker thread.
void InitCurlOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// Lets a request still in flight end as soon as the game quits.
int AbortWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes curl_easy_perform stop with an error.
    return static_cast<std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// libcurl takes any count other than the one it passed as a write error, and without a write
// function it would print the body to stdout.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

std::string WebAddressProblem(const std::string& text) {
    if (text.empty()) return "no address is set";
    InitCurlOnce();
    CURLU* parsed = curl_url();
    if (!parsed) return "out of memory";
    std::string problem;
    // With flags 0 no scheme is guessed or defaulted, so "example.org" alone is refused here.
    if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        problem = "\"" + text + "\" is not a web address";
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
        const std::string s = scheme ? scheme : "";
        if (s != "http" && s != "https") problem = "\"" + text + "\" is not an http or https address";
        else if (!host || !*host) problem = "\"" + text + "\" names no host";
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return problem;
}

// The worker uses this object until its Finish returns, so it must be joined before the members
// go. Setting the flag first keeps that wait short.
Reachability::~Reachability() {
    cancel_ = true;
    Join();
}

void Reachability::Join() {
    if (worker_.joinable()) worker_.join();
}

void Reachability::Start() {
    if (state() == State::Running) return;
    // Assigning to a std::thread that is still joinable would terminate the program, so the old
    // one is joined even though the state is already Done.
    Join();  // a finished request's thread
    const std::string address = url();
    state_ = State::Running;
    if (std::string problem = WebAddressProblem(address); !problem.empty()) {
        Finish(false, std::move(problem));
        return;
    }
    const long timeoutMs = long(timeoutSeconds_ * 1000.0);
    worker_ = std::thread([this, address, timeoutMs] {
        CURL* curl = curl_easy_init();
        if (!curl) {
            Finish(false, "the web library could not start a request");
            return;
        }
        char message[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals, safe on a thread
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // loopback stays on this machine
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
        // Progress callbacks are off by default; without this line AbortWhenCancelled would not be
        // called.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &AbortWhenCancelled);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel_);
        const CURLcode result = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        // An HTTP error status such as 404 still gives CURLE_OK, because CURLOPT_FAILONERROR is
        // not set. The message buffer can stay empty on a failure, hence the fallback text.
        if (result == CURLE_OK) Finish(true, {});
        else Finish(false, *message ? std::string(message) : std::string(curl_easy_strerror(result)));
    });
}

}  // namespace garden
