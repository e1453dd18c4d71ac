// The SDK stand-ins on their own: the stable-internet probe against a server of the test's
// own on loopback, push messages, local notifications and typed remote reads.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/services/internet_probe.h"
#include "engine/services/local_notifications.h"
#include "engine/services/push_messaging.h"
#include "game/ads/PushMessageHandler.h"
#include "support/headless_engine.h"
#include "tests/ads/ads_fixture.h"

namespace {

// Answers every connection on 127.0.0.1 with one fixed reply, then closes it.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        // getsockname reads back the port chosen.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last: the thread uses the listening socket at once, and clients need port_ to be
        // known before they connect.
        thread_ = std::thread([this] {
            for (;;) {
                int c = ::accept(fd_, nullptr, nullptr);
                // Two ways out: accept fails because the destructor shut the socket, or the
                // destructor's own connection gets through while stop_ is set. That connection is
                // closed without being counted or answered.
                if (c < 0 || stop_) {
                    if (c >= 0) ::close(c);
                    return;
                }
                char buf[1024];
                // One read of up to 1024 bytes is taken as the whole request, which is enough for
                // the short GET these tests send. A later request replaces the earlier one.
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                {
                    std::lock_guard lock(mu_);
                    if (n > 0) request_.assign(buf, static_cast<size_t>(n));
                }
                // Counted before answering: the client may read the answer at once.
                ++served_;
                ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    // The flag is set first, so that however accept returns the thread sees that it must end. The
    // thread is joined before the members it uses go away; destroying a std::thread that is still
    // joinable would end the program.
    ~LoopbackServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        // Wake accept() if shutdown did not.
        int c = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // port_ is kept in host byte order after ntohs, so it is turned back for the socket call.
        a.sin_port = htons(port_);
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::close(c);
        thread_.join();
    }
    // The text before the port is 17 characters long, and the refused address test cuts it off by
    // that count.
    std::string url(const std::string& path = "/probe") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int served() const { return served_; }
    // Returns a copy made under the lock, since the server thread may be writing the next request.
    std::string request() const {
        std::lock_guard lock(mu_);
        return request_;
    }

private:
    std::string reply_;
    int fd_ = -1;
    uint16_t port_ = 0;
    // Written by the test's thread and read by the server's, hence atomic; served_ is shared the
    // other way round.
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    mutable std::mutex mu_;
    std::string request_;
    std::thread thread_;
};

TEST(InternetProbe, TrueExactlyForStatus200) {
    struct Case {
        const char* reply;
        bool expected;
    };
    // Only 200 counts: 204 is also a success code in HTTP but must give false, and so must a reply
    // that is not HTTP.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true},
        {"HTTP/1.0 200 OK\r\n\r\n", true},
        {"HTTP/1.1 204 No Content\r\n\r\n", false},
        {"HTTP/1.1 503 Service Unavailable\r\n\r\n", false},
        {"not http at all", false},
        {"", false},
    };
    for (const auto& k : cases) {
        // Declared before the world and so destroyed after it, which keeps the server there for as
        // long as the engine may be probing.
        LoopbackServer server(k.reply);
        ads_test::AdsWorld w;
        // Must be set before the first call below, which is the one that starts the probe.
        w.engine->settings().SetString("InternetProbe.Url", server.url());
        w.Run(0.05);
        const bool before = w.ads()->IsConnectedToStableInternet();
        EXPECT_FALSE(before) << "returns the previous result at once";
        w.Run(0.3);
        EXPECT_EQ(w.ads()->NetworkService, k.expected) << k.reply;
        // One call makes one request, with no retry even after an error status or a malformed
        // reply.
        EXPECT_EQ(server.served(), 1) << k.reply;
        EXPECT_NE(server.request().find("GET /probe HTTP/1.1\r\n"), std::string::npos);
    }
}

TEST(InternetProbe, UnreachableOrRefusedAddressesAreFalse) {
    int closedPort;
    {
        // Starting a server and letting it go yields a port that was just free and that nobody
        // listens on any more.
        LoopbackServer gone("HTTP/1.1 200 OK\r\n\r\n");
        // Skips the 17 characters up to and including the colon before the port. From
        // "40000/probe" stoi reads 40000 and stops at the slash.
        closedPort = std::stoi(gone.url().substr(17));
    }
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(closedPort) + "/",
        "https://127.0.0.1/",  // not plain HTTP
        "http://127.0.0.1:80 /x",
        "",
    };
    // A result of -1 means that no HTTP status was obtained, so it cannot be mixed up with a real
    // one such as 503.
    for (const auto& url : urls) EXPECT_EQ(eng::InternetProbe::HttpGetStatus(url, 500), -1) << url;
}

TEST(PushMessages, HandlerLogsTokenArrivalAndSendersFromFileAndArgument) {
    eng::LogCapture log;
    ads_test::AdsWorld w;
    auto& push = w.engine->AddSystem<eng::PushMessaging>(*w.engine, 0.5);
    w.engine->world().Create("Push")->AddComponent<PushMessageHandler>();
    w.Run(0.6);
    EXPECT_TRUE(log.Contains("Received Reg Token:"));
    // The search is case-sensitive: the logged line has "Token" with a capital, so a lower-case
    // match could only come from the value.
    EXPECT_FALSE(log.Contains("token")) << "the token's value is never logged";
    const auto file = w.dir / "push.json";
    // Two messages in one file; the second has no data, which is allowed.
    eng::WriteFileAtomic(file, R"([{"from": "news", "data": {"k": 1}}, {"from": "promo"}])", false);
    ASSERT_TRUE(push.InjectFromFile(file));
    // The argument is split at the colon into sender and text, and one without a colon is refused.
    ASSERT_TRUE(push.InjectFromArgument("ops:hello"));
    EXPECT_FALSE(push.InjectFromArgument("no separator"));
    EXPECT_FALSE(log.Contains("Received a new Message from:")) << "only through the main loop";
    w.Run(0.02);
    EXPECT_TRUE(log.Contains("Received a new Message from:news"));
    EXPECT_TRUE(log.Contains("Received a new Message from:promo"));
    EXPECT_TRUE(log.Contains("Received a new Message from:ops"));
    // An entry without a sender makes the call return false, as does a file that does not exist.
    eng::WriteFileAtomic(file, "[{\"data\": 1}]", false);
    EXPECT_FALSE(push.InjectFromFile(file));
    EXPECT_FALSE(push.InjectFromFile(w.dir / "missing.json"));
}

TEST(PushMessages, AMessageBeforeAnyListenerWaitsForTheFirstOne) {
    ads_test::AdsWorld w;
    auto& push = w.engine->AddSystem<eng::PushMessaging>(*w.engine, 0.5);
    ASSERT_TRUE(push.InjectFromArgument("news:early"));  // as the command line does at start
    // Steps the loop with nobody listening, which must not use up the waiting message.
    w.Run(0.5);
    std::vector<std::string> got;
    push.AddMessageReceived(
        [&](const eng::PushMessage& m) { got.push_back(m.From + ":" + m.Data); });
    EXPECT_TRUE(got.empty()) << "delivered on the main loop, not inside the subscription";
    w.Run(0.05);
    EXPECT_EQ(got, (std::vector<std::string>{"news:early"}));
    // Runs on to show that the message left the queue when it was delivered.
    w.Run(0.5);
    EXPECT_EQ(got.size(), 1u) << "delivered once";
}

TEST(LocalNotifications, WrittenToTheDataFolderAndReplacedWhenScheduledAgain) {
    ads_test::AdsWorld w;
    auto& notes = eng::LocalNotifications::Of(*w.engine);
    eng::LocalNotification daily{
        1,     "Come back!", "Your car misses you", {2026, 12, 24, 9, 0, 0},
        86400, "icon_small", "icon_large",          "daily"};
    ASSERT_TRUE(notes.ScheduleRepeating(daily));
    // The id stays 1, so scheduling again replaces the first entry. That is why the file holds two
    // entries after three calls.
    daily.body = "New levels wait";
    ASSERT_TRUE(notes.ScheduleRepeating(daily));
    ASSERT_TRUE(notes.ScheduleRepeating(
        {2, "Bonus", "Spin", {2026, 12, 25, 18, 30, 5}, 3600, "s", "l", ""}));
    // Read without stepping the engine, so scheduling itself must have written the file.
    auto text = eng::ReadFile(w.dir / "notifications.json");
    ASSERT_TRUE(text);
    auto doc = nlohmann::json::parse(*text);
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0]["body"], "New levels wait");
    // The parts are padded with zeros: hour 9 and minute 0 become 09:00.
    EXPECT_EQ(doc[0]["firstDelivery"], "2026-12-24T09:00:00");
    EXPECT_EQ(doc[0]["repeatIntervalSeconds"], 86400);
    EXPECT_EQ(doc[0]["largeIcon"], "icon_large");
    EXPECT_EQ(doc[1]["firstDelivery"], "2026-12-25T18:30:05");
    ASSERT_TRUE(notes.CancelAll());
    // Cancelling leaves a file with an empty list; the read is dereferenced, so the file has to
    // exist.
    EXPECT_EQ(nlohmann::json::parse(*eng::ReadFile(w.dir / "notifications.json")).size(), 0u);
}

TEST(RemoteConfig, TypedReadsGiveDefaultsForOtherTypes) {
    ads_test::WorldSetup s;
    // Each value is a near miss for some type: big does not fit a 32-bit int, numberFlag is a
    // number and not a bool, and half has a fraction.
    s.remoteDocument = R"({"flag": true, "count": 7, "big": 99999999999, "text": "x",
                           "numberFlag": 1, "half": 0.5})";
    ads_test::AdsWorld w(s);
    w.Run(1.0);
    const auto& c = w.remote->appConfig();
    EXPECT_TRUE(c.GetBool("flag", false));
    EXPECT_FALSE(c.GetBool("numberFlag", false));
    EXPECT_TRUE(c.GetBool("missing", true));
    EXPECT_EQ(c.GetInt("count", 0), 7);
    EXPECT_EQ(c.GetInt("big", -1), -1);
    // The fallback comes back whole: 0.5 is not cut down to 0, just as big is not clamped or
    // wrapped.
    EXPECT_EQ(c.GetInt("half", -1), -1);
    EXPECT_EQ(c.GetInt("text", -1), -1);
    EXPECT_FLOAT_EQ(c.GetFloat("half", 0.f), 0.5f);
}

TEST(RemoteConfig, DefaultDocumentIsTheShippedOne) {
    ads_test::AdsWorld w;
    // An empty path selects the default document. It is set before the first fetch completes, so
    // that fetch already reads the shipped file.
    w.remote->SetDocumentPath({});
    EXPECT_EQ(w.remote->DocumentPath().filename(), "remote_config.json");
    EXPECT_TRUE(eng::ReadFile(w.remote->DocumentPath())) << "shipped with the game";
    w.Run(1.0);
    w.remote->Fetch();
    // Longer than the 0.5 s a fetch takes, so the one asked for by hand completes as the second.
    w.Run(0.6);
    EXPECT_EQ(w.remote->fetchesCompleted(), 2);
    EXPECT_TRUE(w.remote->appConfig().HasKey("EnvoEnvironmentSelection"));
}

}  // namespace

namespace {

TEST(AdNetworkStandIn, LoadsAnswerOnTheMainLoopAtTheirDueTime) {
    ads_test::WorldSetup s;
    s.withManager = false;
    ads_test::AdsWorld w(s);
    // Starts the load at 0.1 s, which makes its answer due at 1.1 s. The runs below stop at 1.09
    // and then 1.11, on either side of it.
    w.Run(0.1);
    int calls = 0;
    double at = -1;
    w.net->Load(eng::AdFormat::Interstitial, "unit", [&](auto ad, auto error) {
        ++calls;
        at = w.Now();
        EXPECT_TRUE(ad);
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(calls, 0) << "never synchronous";
    w.Run(0.99);
    EXPECT_EQ(calls, 0);
    w.Run(0.02);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(at, 1.1, 0.011);
}

TEST(AdNetworkStandIn, DefaultLatencyRangeAndFillRate) {
    for (double fill : {1.0, 0.0, 0.5}) {
        // Builds the engine directly, so the network's own latency range applies and not the
        // fixture's fixed delay of 1 s.
        auto o = test_support::HeadlessOptions(ads_test::FreshDir("fill"));
        eng::Engine e(o);
        eng::AdNetworkOptions an;
        an.fillRate = fill;
        auto& net = e.AddSystem<eng::AdNetwork>(e, an);
        int filled = 0, noFill = 0;
        std::vector<double> latencies;
        // Loads run one after another, each awaited before the next, so each latency belongs to a
        // single load.
        for (int i = 0; i < 40; ++i) {
            const double start = e.clock().realtimeSinceStartup();
            bool done = false;
            net.Load(eng::AdFormat::Rewarded, "unit", [&](auto ad, auto error) {
                done = true;
                latencies.push_back(e.clock().realtimeSinceStartup() - start);
                if (ad) ++filled;
                if (error && error->message == "No fill.") ++noFill;
            });
            while (!done) e.Step(0.01);
        }
        for (double l : latencies) {
            // An answer is seen at the first step after it is due, so it may be late by one step
            // of 0.01 s but never early. The tiny lower margin is for rounding.
            EXPECT_GE(l, 0.5 - 1e-9);
            EXPECT_LE(l, 1.5 + 0.011);
        }
        const auto [lo, hi] = std::minmax_element(latencies.begin(), latencies.end());
        EXPECT_GT(*hi - *lo, 0.5) << "latencies spread over the range";
        // Every load ends in exactly one of the two ways, with an ad or with the "No fill." error.
        EXPECT_EQ(filled + noFill, 40) << fill;
        if (fill == 1.0) {
            EXPECT_EQ(filled, 40);
        }
        if (fill == 0.0) {
            EXPECT_EQ(noFill, 40);
        }
        // The outcome is random, with about 20 of 40 expected each way. Asking for more than 5
        // keeps chance failures very unlikely.
        if (fill == 0.5) {
            EXPECT_GT(filled, 5);
            EXPECT_GT(noFill, 5);
        }
        std::filesystem::remove_all(o.platform.dataDir);
    }
}

TEST(AdNetworkStandIn, OfflineLoadsFailWithANetworkError) {
    ads_test::WorldSetup s;
    s.withManager = false;
    s.network = false;
    ads_test::AdsWorld w(s);
    std::optional<eng::AdError> got;
    w.net->Load(eng::AdFormat::Interstitial, "unit", [&](auto, auto error) { got = error; });
    // The failure also comes after the usual delay, so the test waits as long as for a successful
    // load.
    w.Run(1.1);
    ASSERT_TRUE(got);
    EXPECT_NE(got->message.find("Network error"), std::string::npos);
}

}  // namespace
