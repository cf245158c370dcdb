// What every build's probe shares; the request itself is libcurl's on the
// desktop (ReachabilityCurl.cpp) and the browser's fetch in the page
// (ReachabilityFetch.cpp).
#include "platform/net/Reachability.h"

#include <utility>

namespace garden {

Reachability::Reachability(std::string url, double timeoutSeconds)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds) {}

void Reachability::SetUrl(std::string url) {
    std::lock_guard lock(mutex_);
    url_ = std::move(url);
}

std::string Reachability::url() const {
    std::lock_guard lock(mutex_);
    return url_;
}

bool Reachability::reachable() const {
    std::lock_guard lock(mutex_);
    // Asking done() as well hides the previous request's verdict while a new one runs.
    return done() && reachable_;
}

std::string Reachability::error() const {
    std::lock_guard lock(mutex_);
    return done() ? error_ : std::string();
}

void Reachability::Finish(bool reachable, std::string error) {
    {
        std::lock_guard lock(mutex_);
        reachable_ = reachable;
        error_ = std::move(error);
    }
    // Done is published last, so a reader that sees it finds the new verdict and text already
    // stored.
    state_ = State::Done;
}

}  // namespace garden
