// Web servers on loopback for the reachability tests: one that answers, one
// that takes the call and never answers, and an address nobody listens on.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace garden::testing {

// A socket bound to a free port on 127.0.0.1 (written to `port`).
inline int BindFreeLoopbackPort(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// A one-connection web server on 127.0.0.1 at a free port.
class LoopbackServer {
public:
    enum class Reply { Ok, Never };

    explicit LoopbackServer(Reply reply) : reply_(reply) {
        fd_ = BindFreeLoopbackPort(port_);
        listen(fd_, 4);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int requests() const { return requests_; }
    bool hungUp() const { return hungUp_; }

private:
    void Serve() {
        while (!stop_) {
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            ++requests_;
            char buffer[2048];
            (void)recv(client, buffer, sizeof buffer, 0);
            if (reply_ == Reply::Ok) {
                const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                (void)send(client, answer, sizeof answer - 1, 0);
            } else {
                // Hold the call until the caller hangs up (or the server stops).
                while (!stop_) {
                    const ssize_t n = recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (n == 0) {
                        hungUp_ = true;
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            close(client);
        }
    }

    Reply reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<bool> hungUp_{false};
    std::thread thread_;
};

// A port that was free a moment ago and that nobody listens on now.
inline std::string ClosedPortUrl() {
    int port = 0;
    close(BindFreeLoopbackPort(port));
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

}  // namespace garden::testing
