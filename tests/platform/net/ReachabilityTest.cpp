// The reachability probe against servers on loopback only: one that answers,
// a port nobody listens on, and one that takes the call and never answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/net/Reachability.h"

namespace garden::testing {
namespace {

// A one-connection web server on 127.0.0.1 at a free port.
class LoopbackServer {
public:
    enum class Reply { Ok, Never };

    explicit LoopbackServer(Reply reply) : reply_(reply) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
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
std::string ClosedPortUrl() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
}

// Polls as a frame loop would; the bound only keeps a broken probe from hanging the suite.
bool WaitDone(const Reachability& probe) {
    for (int i = 0; i < 3000 && !probe.done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return probe.done();
}

TEST(Reachability, AServerThatAnswersIsReachable) {
    LoopbackServer server(LoopbackServer::Reply::Ok);
    Reachability probe(server.url());
    EXPECT_EQ(probe.state(), Reachability::State::Idle);
    probe.Start();
    ASSERT_TRUE(WaitDone(probe));
    EXPECT_TRUE(probe.reachable());
    EXPECT_EQ(probe.error(), "");
    EXPECT_EQ(server.requests(), 1);
}

TEST(Reachability, ARefusedOrSilentServerIsUnreachable) {
    LoopbackServer silent(LoopbackServer::Reply::Never);
    struct Case { const char* what; std::string url; };
    for (const Case& c : {Case{"refused", ClosedPortUrl()}, Case{"times out", silent.url()}}) {
        Reachability probe(c.url, 0.3);
        probe.Start();
        ASSERT_TRUE(WaitDone(probe)) << c.what;
        EXPECT_FALSE(probe.reachable()) << c.what;
        EXPECT_NE(probe.error(), "") << c.what;
    }
}

TEST(Reachability, AnAddressThatIsNotAWebAddressEndsAtOnceWithItsReason) {
    struct Case { std::string url; std::string reason; };
    for (const Case& c : {Case{"", "no address is set"},
                          Case{"not a url", "\"not a url\" is not a web address"},
                          Case{"ftp://127.0.0.1/", "\"ftp://127.0.0.1/\" is not an http or https address"},
                          Case{"file:///etc/passwd", "\"file:///etc/passwd\" is not an http or https address"}}) {
        Reachability probe(c.url);
        probe.Start();
        EXPECT_TRUE(probe.done()) << c.url << ": no request may start";
        EXPECT_FALSE(probe.reachable()) << c.url;
        EXPECT_EQ(probe.error(), c.reason) << c.url;
    }
}

TEST(Reachability, AStartWhileRunningAsksOnceAndALaterStartAsksAgain) {
    LoopbackServer silent(LoopbackServer::Reply::Never);
    Reachability probe(silent.url(), 0.3);
    probe.Start();
    probe.Start();
    ASSERT_TRUE(WaitDone(probe));
    EXPECT_EQ(silent.requests(), 1);

    LoopbackServer answering(LoopbackServer::Reply::Ok);
    probe.SetUrl(answering.url());
    probe.Start();
    ASSERT_TRUE(WaitDone(probe));
    EXPECT_TRUE(probe.reachable()) << "the new address is asked";
}

TEST(Reachability, QuittingDuringARequestDoesNotWaitForItsTimeout) {
    LoopbackServer silent(LoopbackServer::Reply::Never);
    auto probe = std::make_unique<Reachability>(silent.url(), 600.0);
    probe->Start();
    while (silent.requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    probe.reset();  // would wait out the ten minutes if the request were not cancelled
    for (int i = 0; i < 3000 && !silent.hungUp(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(silent.hungUp()) << "the request is cancelled, not left open";
}

}  // namespace
}  // namespace garden::testing
