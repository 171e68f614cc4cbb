// Hostile clients against the real room-server over loopback sockets: every attack is refused
// and counted in the server's metrics, and two honest players in the same room go on as if
// nothing happened: their calls arrive all and in order, their objects stay theirs.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "net/NetHarness.h"
#include "net/ProcessRunner.h"
#include "netservice/EnetTransport.h"
#include "netservice/MessageCodec.h"
#include "netservice/StreamCodec.h"
#include "netservice/ViewIds.h"

namespace nettest {
namespace {

int PortIn(const std::string& line) {
    auto colon = line.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

// A connection over ENet that speaks the protocol by hand.
class SocketPeer : public TransportSink {
public:
    explicit SocketPeer(int port) : transport({"127.0.0.1", static_cast<uint16_t>(port), 5}) {}
    bool Start() { return transport.Connect(); }
    void Send(const Message& m) { SendBytes(Channel::Reliable, EncodeMessage(m)); }
    void SendBytes(Channel channel, std::span<const uint8_t> bytes) {
        transport.Send(channel, bytes);
        transport.Flush();
    }
    void Service() {
        if (reading) transport.Service(*this, 0);
    }
    void OnConnected(PeerId) override { connected = true; }
    void OnDisconnected(PeerId, uint32_t reason) override {
        disconnected = true;
        disconnectReason = reason;
    }
    void OnReceived(PeerId, Channel channel, std::span<const uint8_t> data) override {
        if (channel != Channel::Reliable) return;
        Message m;
        if (DecodeMessage(data, m) != DecodeError::None) return;
        if (auto* joined = std::get_if<msg::JoinedRoom>(&m)) actor = joined->localActor;
    }

    EnetClientTransport transport;
    bool reading = true;  // a client that never reads stops servicing its socket
    bool connected = false, disconnected = false;
    uint32_t disconnectReason = 0;
    int32_t actor = 0;
};

struct Honest {
    explicit Honest(int port) {
        ClientConfig config;
        config.logger = Logger(LogLevel::Off, nullptr);
        config.transportFactory = [port] {
            return std::make_unique<EnetClientTransport>(
                EnetClientConfig{"127.0.0.1", static_cast<uint16_t>(port), 5});
        };
        client = std::make_unique<Client>(config);
        client->SetListener(&events);
    }
    std::unique_ptr<Client> client;
    Recorder events;
};

class HostileClients : public testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<ProcessRunner>(
            std::vector<std::string>{TR_ROOM_SERVER_PATH, "--port", "0", "--metrics-port", "0",
                                     "--log-level", "warning", "--call-policy", TR_CALL_POLICY_PATH,
                                     "--max-per-address", "8", "--hello-timeout", "1"});
        port = PortIn(server->ReadLine(10));
        std::string metricsLine = server->ReadLine(10);
        metricsPort = PortIn(metricsLine.substr(0, metricsLine.rfind('/')));
        ASSERT_GT(port, 0) << server->Errors();
        ASSERT_GT(metricsPort, 0) << metricsLine;
        a = std::make_unique<Honest>(port);
        b = std::make_unique<Honest>(port);
        ASSERT_TRUE(a->client->Connect("v1"));
        ASSERT_TRUE(b->client->Connect("v1"));
        ASSERT_TRUE(Until([&] {
            return a->client->State() == ConnectionState::Connected &&
                   b->client->State() == ConnectionState::Connected;
        }));
        ASSERT_TRUE(a->client->CreateRoom("Arena", {}));
        ASSERT_TRUE(Until([&] { return a->client->InRoom(); }));
        ASSERT_TRUE(b->client->JoinRoom("Arena"));
        ASSERT_TRUE(Until([&] { return b->client->InRoom(); }));
        aView = a->client->Instantiate("PlayerPrefab", {}, {0, 0, 0, 1}, {});
        bView = b->client->Instantiate("PlayerPrefab", {}, {0, 0, 0, 1}, {});
        b->client->SetStreamSource(bView, [this](StreamWriter& w) {
            w.WriteInt32(++bStreamed);
            return true;
        });
        ASSERT_TRUE(
            Until([&] { return b->client->FindObject(aView) && a->client->FindObject(bView); }));
    }
    void TearDown() override {
        if (!server) return;
        server->Signal(SIGTERM);
        Until([&] { return server->Wait(0.01); }, 5);
    }

    bool Until(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            ServiceAll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void ServiceAll() {
        a->client->Service();
        b->client->Service();
        for (auto& p : attackers) p->Service();
    }
    SocketPeer& Attacker() {
        attackers.push_back(std::make_unique<SocketPeer>(port));
        SocketPeer& p = *attackers.back();
        EXPECT_TRUE(p.Start());
        EXPECT_TRUE(Until([&] { return p.connected; }));
        return p;
    }
    // In the room Arena; returns its actor.
    int32_t Intruder(SocketPeer& p, float timeout = 10) {
        p.Send(msg::Hello{kProtocolVersion, "v1", "mallory", 0, timeout});
        p.Send(msg::JoinRoom{"Arena"});
        EXPECT_TRUE(Until([&] { return p.actor != 0; }));
        return p.actor;
    }
    double Metric(const std::string& series) {
        httplib::Client http("127.0.0.1", metricsPort);
        auto res = http.Get("/metrics");
        if (!res) return -1;
        auto at = res->body.find("\n" + series + " ");
        return at == std::string::npos ? -1 : std::stod(res->body.substr(at + series.size() + 2));
    }
    // Waits for the server's next figures to show at least `expected`.
    double MetricReaches(const std::string& series, double expected) {
        double v = -1;
        Until([&] { return (v = Metric(series)) >= expected; }, 5);
        return v;
    }
    double MetricBecomes(const std::string& series, double expected) {
        double v = -1;
        Until([&] { return (v = Metric(series)) == expected; }, 5);
        return v;
    }
    double Dropped(const char* reason) {
        return Metric(std::string("room_server_dropped_total{reason=\"") + reason + "\"}");
    }

    std::unique_ptr<ProcessRunner> server;
    int port = 0, metricsPort = 0;
    std::unique_ptr<Honest> a, b;
    int32_t aView = 0, bView = 0, bStreamed = 0;
    std::vector<std::unique_ptr<SocketPeer>> attackers;
};

TEST_F(HostileClients, EveryAttackIsRefusedCountedAndTheHonestPlayGoesOn) {
    SocketPeer& m = Attacker();
    int32_t mallory = Intruder(m);
    ASSERT_EQ(mallory, 3);
    auto record = [](int32_t viewId, bool roomObject) {
        ObjectRecord r;
        r.viewId = viewId;
        r.templateName = "PlayerPrefab";
        r.roomObject = roomObject;
        return r;
    };
    // Forged identity: an object in player 1's range of view identifiers.
    m.Send(msg::Instantiate{record(MakeViewId(1, 900), false)});
    // A room object from a client that is not master.
    m.Send(msg::Instantiate{record(MakeViewId(mallory, 1), true)});
    // Destroy, stream and grab a view it does not own.
    m.Send(msg::Destroy{aView});
    m.Send(msg::TransferOwnership{aView, mallory});
    std::vector<uint8_t> stream;
    const uint8_t fake[] = {1, 2, 3, 4};
    AppendStreamItem(stream, {aView, 0, fake}, true);
    m.SendBytes(Channel::Stream, stream);
    // Calls the policy refuses: a kick from a non-master, a state change of another's view,
    // a name the game does not have.
    m.Send(msg::Call{aView, CallTargetKind::All, 0, "KickPlayer", {int32_t(bView)}});
    m.Send(msg::Call{aView, CallTargetKind::All, 0, "UpdateHP", {uint8_t(0)}});
    m.Send(msg::Call{aView, CallTargetKind::All, 0, "Backdoor", {}});
    // Bytes no fair client sends.
    std::vector<uint8_t> big(20000, 0);
    big[0] = static_cast<uint8_t>(Op::SetNickname);
    m.SendBytes(Channel::Reliable, big);
    auto call = EncodeMessage(msg::Call{aView, CallTargetKind::All, 0, "DamageR", {int32_t(5)}});
    m.SendBytes(Channel::Reliable, std::span(call).first(call.size() - 3));
    const uint8_t unknownOp[] = {200, 1, 2};
    const uint8_t serverOnly[] = {
        static_cast<uint8_t>(Op::Welcome), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t garbageStream[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    m.SendBytes(Channel::Reliable, unknownOp);
    m.SendBytes(Channel::Reliable, serverOnly);
    m.SendBytes(Channel::Stream, garbageStream);

    // Meanwhile the honest players play: fifty numbered state changes from player 1.
    for (int i = 1; i <= 50; ++i) {
        ASSERT_TRUE(a->client->Call(aView, "UpdateHP", CallTarget::Others(), {int32_t(i)}));
        ServiceAll();
    }
    EXPECT_GE(MetricReaches("room_server_policy_refusals_total", 3), 3);
    EXPECT_EQ(Dropped("call_policy"), 3);
    EXPECT_EQ(Dropped("bad_view_id"), 1);
    EXPECT_EQ(Dropped("not_master"), 1);
    EXPECT_EQ(Dropped("not_owner"), 3);  // destroy, transfer, stream
    EXPECT_EQ(Dropped("oversized"), 1);
    EXPECT_EQ(Dropped("malformed"), 2);  // the cut call and the garbage stream
    EXPECT_EQ(Dropped("unknown_operation"), 2);

    // Nothing of it reached the honest players, and their own play is whole.
    ASSERT_TRUE(Until([&] { return b->events.calls.size() >= 50; }));
    std::vector<int32_t> numbers;
    for (auto& c : b->events.calls) {
        EXPECT_EQ(c.sender, 1) << c.method;
        numbers.push_back(std::get<int32_t>(c.args[0]));
    }
    std::vector<int32_t> expected(50);
    for (int i = 0; i < 50; ++i) expected[i] = i + 1;
    EXPECT_EQ(numbers, expected);
    for (auto* honest : {a.get(), b.get()}) {
        EXPECT_TRUE(honest->client->InRoom());
        EXPECT_EQ(honest->client->MasterActor(), 1);
        ASSERT_TRUE(honest->client->FindObject(aView));
        EXPECT_EQ(*honest->client->OwnerOf(aView), 1);
        EXPECT_FALSE(honest->client->FindObject(MakeViewId(1, 900)));
        EXPECT_FALSE(honest->client->FindObject(MakeViewId(mallory, 1)));
        EXPECT_FALSE(honest->events.Saw("Call KickPlayer from 3"));
    }
    EXPECT_TRUE(a->events.streams.size() > 0);
}

TEST_F(HostileClients, FloodsAreCutAndTheHonestPlayersKeepTheirPlaces) {
    SocketPeer& m = Attacker();
    Intruder(m);
    // A burst far over the rate limit.
    auto ping = EncodeMessage(msg::Ping{1});
    for (int i = 0; i < 3000; ++i) m.transport.Send(Channel::Reliable, ping);
    m.transport.Flush();
    EXPECT_GT(MetricReaches("room_server_dropped_total{reason=\"rate_limit\"}", 1000), 1000);
    // Connections from one address beyond its limit (two honest, one intruder, five more).
    for (int i = 0; i < 8; ++i) attackers.push_back(std::make_unique<SocketPeer>(port));
    for (size_t i = 1; i < attackers.size(); ++i) ASSERT_TRUE(attackers[i]->Start());
    EXPECT_GE(MetricReaches("room_server_connections_refused_total{reason=\"address_limit\"}", 3),
              3);
    // The half-open ones that never say hello are closed after the hello time-out.
    EXPECT_GE(MetricReaches("room_server_connections_refused_total{reason=\"no_hello\"}", 5), 5);
    EXPECT_TRUE(a->client->InRoom());
    EXPECT_TRUE(b->client->InRoom());
    ASSERT_TRUE(a->client->Call(aView, "UpdateHP", CallTarget::Others(), {int32_t(1)}));
    EXPECT_TRUE(Until([&] { return b->events.Saw("Call UpdateHP from 1"); }));
}

TEST_F(HostileClients, AClientThatNeverReadsIsDroppedWithoutHoldingUpTheRoom) {
    SocketPeer& m = Attacker();
    int32_t mallory = Intruder(m, 2);  // the shortest time-out the server grants
    ASSERT_TRUE(Until([&] { return a->events.Saw("PlayerEntered " + std::to_string(mallory)); }));
    m.reading = false;
    // Its socket fills while the room plays on.
    for (int i = 1; i <= 100; ++i) {
        a->client->Call(aView, "UpdateHP", CallTarget::Others(), {int32_t(i)});
        ServiceAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(Until([&] { return b->events.calls.size() >= 100; }, 3));
    EXPECT_TRUE(Until([&] { return a->events.Saw("PlayerLeft " + std::to_string(mallory)); }, 6));
    EXPECT_TRUE(b->events.Saw("PlayerLeft " + std::to_string(mallory)));
    EXPECT_EQ(MetricBecomes("room_server_connections", 2), 2);
}

}  // namespace
}  // namespace nettest
