// Asks once whether the internet answers: one web request on a thread of its
// own, so that no frame ever waits for the network. The game reads the result
// when it is ready; the address is a setting, so tests point it at loopback.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace garden {

class Reachability {
public:
    enum class State { Idle, Running, Done };

    explicit Reachability(std::string url = {}, double timeoutSeconds = 4.0);
    ~Reachability();  // cancels a request still running and waits for its thread
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    // The address the next request asks. An empty address means "no network
    // here": a request then ends at once as unreachable, without traffic.
    void SetUrl(std::string url);
    std::string url() const;
    void SetTimeout(double seconds) { timeoutSeconds_ = seconds; }

    // Starts one request unless one is running. A text that is not an http or
    // https address ends the request at once, unreachable, with its reason.
    void Start();

    State state() const { return state_.load(); }
    bool done() const { return state() == State::Done; }
    // The request ended without an error (any answer of the server counts).
    bool reachable() const;
    // Why the last request failed, or "" when it succeeded or is not done.
    std::string error() const;

private:
    friend struct ReachabilityAnswer;  // the browser's request ending (web build)
    void Finish(bool reachable, std::string error);
    void Join();

    mutable std::mutex mutex_;
    std::string url_;
    double timeoutSeconds_;
    bool reachable_ = false;
    std::string error_;
    std::atomic<State> state_{State::Idle};
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

// Whether `text` is an absolute http or https address with a host; else why not.
std::string WebAddressProblem(const std::string& text);

}  // namespace garden
