// The probe's request through libcurl, on a thread of its own.
#include "platform/net/Reachability.h"

#include <curl/curl.h>

#include <utility>

namespace garden {

namespace {

void InitCurlOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

std::string WebAddressProblem(const std::string& text) {
    if (text.empty()) return "no address is set";
    InitCurlOnce();
    CURLU* parsed = curl_url();
    if (!parsed) return "out of memory";
    std::string problem;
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

Reachability::~Reachability() {
    Cancel();
    Join();
}

void Reachability::Join() {
    if (worker_.joinable()) worker_.join();
}

void Reachability::Start() {
    if (state() == State::Running) return;
    Join();  // a finished request's thread
    const std::string address = url();
    cancel_ = false;
    state_ = State::Running;
    if (std::string problem = WebAddressProblem(address); !problem.empty()) {
        Finish(false, std::move(problem));
        return;
    }
    const long timeoutMs = long(timeoutSeconds_ * 1000.0);
    // The request runs on a multi handle so that the wait for the network is
    // one poll a cancel can wake at once (curl_multi_wakeup), instead of a
    // progress check that curl calls only about once a second while idle.
    CURLM* multi = curl_multi_init();
    if (!multi) {
        Finish(false, "the web library could not start a request");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        multi_ = multi;
    }
    worker_ = std::thread([this, multi, address, timeoutMs] {
        CURL* curl = curl_easy_init();
        if (!curl) {
            ForgetMulti(multi);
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
        curl_multi_add_handle(multi, curl);
        CURLcode result = CURLE_OK;
        bool cancelled = false;
        for (int running = 1; running > 0;) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            if (running == 0) break;
            if (cancel_.load()) {
                cancelled = true;
                break;
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            if (cancel_.load()) {
                cancelled = true;
                break;
            }
        }
        int left = 0;
        if (!cancelled)
            while (CURLMsg* done = curl_multi_info_read(multi, &left))
                if (done->msg == CURLMSG_DONE && done->easy_handle == curl) result = done->data.result;
        curl_multi_remove_handle(multi, curl);
        curl_easy_cleanup(curl);
        ForgetMulti(multi);
        if (cancelled) Finish(false, "the request was cancelled");
        else if (result == CURLE_OK) Finish(true, {});
        else Finish(false, *message ? std::string(message) : std::string(curl_easy_strerror(result)));
    });
}

void Reachability::Cancel() {
    cancel_ = true;
    std::lock_guard lock(mutex_);
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// The worker lets go of its multi handle under the lock, so a cancel never
// wakes a handle that is being cleaned up.
void Reachability::ForgetMulti(void* multi) {
    {
        std::lock_guard lock(mutex_);
        multi_ = nullptr;
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

}  // namespace garden
