// The reachability probe against servers on loopback only: one that answers,
// a port nobody listens on, and one that takes the call and never answers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/net/Reachability.h"
#include "support/LoopbackServer.h"

namespace garden::testing {
namespace {

// Polls as a frame loop would; the bound only keeps a broken probe from hanging the suite.
bool WaitDone(const Reachability& probe) {
    // At least 15 seconds of patience, 3000 polls of 5 ms each. A probe that is already done
    // returns without sleeping.
    for (int i = 0; i < 3000 && !probe.done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked once more so that running out of polls gives false, and the caller's ASSERT_TRUE ends
    // the test there.
    return probe.done();
}

TEST(Reachability, AServerThatAnswersIsReachable) {
    LoopbackServer server(LoopbackServer::Reply::Ok);
    Reachability probe(server.url());
    // Constructing the probe asks nothing yet; it stays idle until Start.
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
    // Both failures must look alike to the caller: done, not reachable and with some error text,
    // whose wording is left open here.
    for (const Case& c : {Case{"refused", ClosedPortUrl()}, Case{"times out", silent.url()}}) {
        // The second argument is the timeout in seconds, kept short because the silent server
        // makes the probe use all of it.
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
        // Checked straight after Start, without WaitDone: a rejected address has to finish inside
        // the call itself.
        EXPECT_TRUE(probe.done()) << c.url << ": no request may start";
        EXPECT_FALSE(probe.reachable()) << c.url;
        EXPECT_EQ(probe.error(), c.reason) << c.url;
    }
}

TEST(Reachability, AStartWhileRunningAsksOnceAndALaterStartAsksAgain) {
    LoopbackServer silent(LoopbackServer::Reply::Never);
    Reachability probe(silent.url(), 0.3);
    probe.Start();
    // The silent server holds the first request open, so this call finds the probe still running
    // and must not send a second.
    probe.Start();
    ASSERT_TRUE(WaitDone(probe));
    EXPECT_EQ(silent.requests(), 1);

    LoopbackServer answering(LoopbackServer::Reply::Ok);
    // The same probe is used again after a timeout, so its earlier failure must not stick to the
    // new address.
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
    // The server notices the closed connection on its own time, so this is polled with the same
    // bound as WaitDone.
    for (int i = 0; i < 3000 && !silent.hungUp(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(silent.hungUp()) << "the request is cancelled, not left open";
}

// Quitting ends a request in flight at once: curl's own progress check comes
// only about once a second while a server is silent, which kept quit waiting
// 0.4 to 0.6 s. The bound is far below that wait and far above a wake-up.
TEST(Reachability, QuittingDuringARequestReturnsAtOnce) {
    LoopbackServer silent(LoopbackServer::Reply::Never);
    auto probe = std::make_unique<Reachability>(silent.url(), 600.0);
    probe->Start();
    while (silent.requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the request is waiting for the answer
    const auto before = std::chrono::steady_clock::now();
    probe.reset();
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_LT(waited, std::chrono::milliseconds(250));
}

TEST(Reachability, ACancelledRequestIsUnreachableAndALaterStartAsksAgain) {
    LoopbackServer silent(LoopbackServer::Reply::Never);
    Reachability probe(silent.url(), 600.0);
    probe.Start();
    while (silent.requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    probe.Cancel();
    ASSERT_TRUE(WaitDone(probe));
    EXPECT_FALSE(probe.reachable());
    EXPECT_EQ(probe.error(), "the request was cancelled");

    LoopbackServer answering(LoopbackServer::Reply::Ok);
    probe.SetUrl(answering.url());
    probe.Start();
    ASSERT_TRUE(WaitDone(probe));
    EXPECT_TRUE(probe.reachable()) << "a cancel does not carry over to the next request";
}

}  // namespace
}  // namespace garden::testing
