// A server that never answers a new connection counts as unreachable after five seconds, over
// the in-process network and over real sockets, while a slow or lossy link that does answer
// still connects.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NetHarness.h"
#include "netservice/EnetTransport.h"

// Inside the harness's namespace rather than with a using-directive: the unity build shares
// this file's scope with the engine bridge tests.
namespace nettest {
namespace {

constexpr const char* kConnectFailed = "ConnectionFailed 1";

// Services the client on its own clock in steps of `dt` for `seconds`.
void ServiceFor(Client& c, ManualClock& clock, double seconds, double dt = 0.05) {
    for (double t = 0; t < seconds - 1e-9; t += dt) {
        clock.Advance(dt);
        c.Service();
    }
}

// A client on `clock` that logs nothing, its notifications recorded.
struct Caller {
    Recorder events;
    Client c;
    Caller(ManualClock& clock, std::function<std::unique_ptr<ClientTransport>()> transportFactory)
        : c(Config(clock, std::move(transportFactory))) {
        c.SetListener(&events);
    }
    static ClientConfig Config(ManualClock& clock,
                               std::function<std::unique_ptr<ClientTransport>()> factory) {
        ClientConfig config;
        config.clock = &clock;
        config.logger = Logger(LogLevel::Off, nullptr);
        config.transportFactory = std::move(factory);
        return config;
    }
};

TEST(ConnectTimeout, AServerThatNeverAnswersIsUnreachableAfterFiveSeconds) {
    NetHarness net;
    // Listening, but nobody ever reads what arrives: the request is never answered.
    auto silent = net.network.Listen("silent");
    Caller caller(net.clock, [&] { return net.network.MakeClient("silent", "caller"); });
    auto& [events, c] = caller;
    ASSERT_TRUE(c.Connect("v1"));
    ServiceFor(c, net.clock, 4.9);
    EXPECT_STREQ(c.StateName(), "connecting");
    EXPECT_TRUE(events.lines.empty());
    ServiceFor(c, net.clock, 0.2);
    EXPECT_EQ(events.lines, (std::vector<std::string>{kConnectFailed, "Disconnected 1"}));
    EXPECT_STREQ(c.StateName(), "disconnected");
    // Ready for another try.
    EXPECT_TRUE(c.Connect("v1"));
}

struct SlowLink {
    const char* name;
    LinkConditions conditions;
};

void PrintTo(const SlowLink& link, std::ostream* out) {
    *out << link.name;
}

class ConnectOverASlowLink : public testing::TestWithParam<SlowLink> {};

// The answer takes up to most of the allowance, and the greeting after it more than the rest:
// the connection is made all the same.
TEST_P(ConnectOverASlowLink, StillConnects) {
    NetHarness net;
    net.network.SetDefaultConditions(GetParam().conditions);
    TestClient& c = net.AddClient();
    ASSERT_TRUE(c->Connect("v1"));
    ASSERT_TRUE(net.StepUntil([&] { return c.events.Saw("ConnectedToMaster"); }, 2000, 0.01));
    EXPECT_FALSE(c.events.Saw(kConnectFailed));
    EXPECT_STREQ(c->StateName(), "connected");
}

INSTANTIATE_TEST_SUITE_P(
    Links, ConnectOverASlowLink,
    testing::Values(SlowLink{"FourSecondRoundTrip", {2.0, 0, 0}},
                    SlowLink{"ThreeSecondRoundTrip", {1.5, 0, 0}},
                    SlowLink{"TwoSecondRoundTripWithJitter", {0.9, 0.4, 0}},
                    SlowLink{"OneSecondRoundTripLosingAThird", {0.5, 0, 0.33}}),
    [](const testing::TestParamInfo<SlowLink>& info) { return std::string(info.param.name); });

// Over UDP: a port where a socket is bound but never read, as a machine whose server hangs.
TEST(ConnectTimeoutOverSockets, ASilentPortIsUnreachableAfterFiveSecondsOfTheClientsClock) {
    int socketFd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    uint16_t port = ntohs(address.sin_port);

    ManualClock clock{0};
    Caller caller(clock, [port] {
        return std::make_unique<EnetClientTransport>(EnetClientConfig{"127.0.0.1", port});
    });
    auto& [events, c] = caller;
    ASSERT_TRUE(c.Connect("v1"));
    ServiceFor(c, clock, 4.9);
    EXPECT_TRUE(events.lines.empty());
    ServiceFor(c, clock, 0.2);
    EXPECT_EQ(events.lines, (std::vector<std::string>{kConnectFailed, "Disconnected 1"}));
    ::close(socketFd);
}

// Between the server's answer and its welcome the link may stay silent for twelve seconds, more
// than the eight allowed in play: when our acknowledgement of the answer is lost, ENet on the
// server's side throws the hello away until it has sent the answer again, and the hello's resends
// back off. Once welcomed, the eight seconds hold again (see LinkTimeoutTest).
TEST(Handshake, ASilentLinkBetweenTheAnswerAndTheWelcomeIsGivenTwelveSeconds) {
    NetHarness net;
    // The server's transport answers the request; nothing behind it ever welcomes.
    auto answering = net.network.Listen("answering");
    struct HelloCounter : TransportSink {
        int received = 0;
        void OnConnected(PeerId) override {}
        void OnDisconnected(PeerId, uint32_t) override {}
        void OnReceived(PeerId, Channel, std::span<const uint8_t>) override { ++received; }
    } server;
    Caller caller(net.clock, [&] { return net.network.MakeClient("answering", "caller"); });
    auto& [events, c] = caller;
    ASSERT_TRUE(c.Connect("v1"));
    ServiceFor(c, net.clock, 0.1);
    answering->Service(server, 0);
    ServiceFor(c, net.clock, 0.1);
    answering->Service(server, 0);
    ASSERT_EQ(server.received, 1);  // the hello
    net.network.Sever("caller");
    ServiceFor(c, net.clock, 11.9);
    EXPECT_STREQ(c.StateName(), "connecting");
    EXPECT_TRUE(events.lines.empty());
    ServiceFor(c, net.clock, 0.2);
    EXPECT_EQ(events.lines, (std::vector<std::string>{kConnectFailed, "Disconnected 1"}));
}

}  // namespace
}  // namespace nettest
