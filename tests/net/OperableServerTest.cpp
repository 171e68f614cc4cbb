// What keeps a room server operable: connections that never say hello are closed, one address
// may hold only so many connections, a drain refuses newcomers and tells everyone, and its
// figures come out in the Prometheus text format.

#include <gtest/gtest.h>

#include "NetHarness.h"
#include "netservice/ServerMetrics.h"

namespace nettest {
namespace {

// Checks the server's limits and its reporting from outside, by what peers are told and by the
// counters in Stats() and the metrics text. RawPeer opens a connection without a hello, which the
// ordinary clients are not used for, and the manual clock makes long waits cheap and exact. The
// connection tests pair the notice a peer gets with the matching counter, so a refusal that is not
// counted fails as well. The metrics test samples the server twice, since rates need a span of
// time between two readings.
TEST(SilentConnections, ThatNeverSayHelloAreClosedAndCounted) {
    NetHarness net;
    net.AddClient();
    net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    ASSERT_TRUE(net.Gather("Arena"));
    RawPeer silent(net, "silent");
    ASSERT_TRUE(silent.Connect());
    EXPECT_EQ(net.server->ConnectionCount(), 3u);
    net.StepFor(9, 0.05);
    EXPECT_FALSE(silent.disconnected);  // a slow hello is still welcome
    // Forty steps of 0.05 s add two seconds to the nine already passed, so the close must come
    // between about 9 and 11 seconds after connecting.
    ASSERT_TRUE(net.StepUntil([&] { return silent.disconnected; }, 40, 0.05));
    EXPECT_EQ(silent.disconnectReason, static_cast<uint32_t>(DisconnectReason::Kicked));
    EXPECT_EQ(net.server->Stats().helloTimeouts, 1u);
    EXPECT_EQ(net.server->ConnectionCount(), 2u);
    EXPECT_TRUE(net[0]->InRoom());
    EXPECT_TRUE(net[1]->InRoom());
    EXPECT_EQ(net.ServerLogCount("closed: no hello in time"), 1);
}

TEST(SilentConnections, AHelloInTimeKeepsTheConnection) {
    NetHarness net;
    RawPeer raw(net, "raw");
    ASSERT_TRUE(raw.Connect());
    // As late as a hello that waited for the fourth resend.
    net.StepFor(9, 0.05);
    // EnterRoom() sends the hello. The five seconds after it carry the clock past 14, well beyond
    // the point where a silent peer is closed, so a hello timer left running would show.
    ASSERT_TRUE(raw.EnterRoom("Late", true));
    net.StepFor(5, 0.05);
    EXPECT_FALSE(raw.disconnected);
    EXPECT_EQ(net.server->Stats().helloTimeouts, 0u);
}

TEST(AddressLimit, RefusesConnectionsBeyondItWithTheUserLimit) {
    RoomServerConfig config = NetHarness::QuietConfig();
    config.maxConnectionsPerAddress = 2;
    NetHarness net(config);
    for (int i = 0; i < 3; ++i) net.AddClient();
    // Connect() is called directly because ConnectAll() waits for every client, and here one of
    // the three is meant to be refused.
    for (auto& c : net.clients) ASSERT_TRUE(c->client->Connect("v1"));
    ASSERT_TRUE(net.StepUntil([&] { return net[2].events.Saw("UserLimitReached"); }));
    EXPECT_TRUE(net[0]->IsConnected());
    EXPECT_TRUE(net[1]->IsConnected());
    EXPECT_EQ(net.server->Stats().refusedAddressLimit, 1u);
    // A place freed is a place taken.
    net[0]->Disconnect();
    // The server needs these steps to see the departure; until then the address still counts two
    // connections and would be refused again.
    net.StepFor(0.2);
    ASSERT_TRUE(net[2]->Connect("v1"));
    EXPECT_TRUE(net.StepUntil([&] { return net[2]->State() == ConnectionState::Connected; }));
}

TEST(Drain, TellsEveryClientAndRefusesNewcomers) {
    NetHarness net;
    for (int i = 0; i < 3; ++i) net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    // The third client stays connected but in no room, so the drain is shown to reach clients
    // outside rooms too.
    ASSERT_TRUE(net.Gather("Arena", {&net[0], &net[1]}));
    net.server->BeginDrain();
    EXPECT_TRUE(net.server->Draining());
    ASSERT_TRUE(net.StepUntil([&] {
        // The Recorder writes the cause as its number. The same 4 is expected below for the
        // latecomer, so a client can't tell being drained from arriving during a drain.
        return std::all_of(net.clients.begin(), net.clients.end(),
                           [](auto& c) { return c->events.Saw("ConnectionFailed 4"); });
    }));
    EXPECT_EQ(net.server->ConnectionCount(), 0u);
    EXPECT_EQ(net.server->RoomCount(), 0u);
    auto& late = net.AddClient();
    ASSERT_TRUE(late->Connect("v1"));
    ASSERT_TRUE(net.StepUntil([&] { return late.events.Saw("ConnectionFailed 4"); }));
    // The three clients sent away by the drain are not refusals; only the latecomer counts.
    EXPECT_EQ(net.server->Stats().refusedClosing, 1u);
}

// Each sample is a value followed by its weight, the number of messages it stands for. The name
// also becomes the test's name, so it must be unique and made of letters, digits or underscores.
struct QuantileCase {
    const char* name;
    std::vector<WeightedSample> samples;
    double q, expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// QuantileCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const QuantileCase& k, std::ostream* os) {
    *os << k.name;
}

class Quantiles : public testing::TestWithParam<QuantileCase> {};

TEST_P(Quantiles, WeighEachSampleByItsMessages) {
    EXPECT_DOUBLE_EQ(WeightedQuantile(GetParam().samples, GetParam().q), GetParam().expected);
}

// The rank is taken over the summed weights. In HeavySampleHoldsTheMedian they total 10, and value
// 5 covers places 2 to 9, so it holds place 5. TailNeedsItsWeight has 100 messages and place 99
// lies past the 98 ones, giving 7; with 995 of 1000 at value 1, place 990 still gives 1. The equal
// weights come unsorted on purpose, and no samples at all must give 0.
INSTANTIATE_TEST_SUITE_P(
    Samples, Quantiles,
    testing::Values(QuantileCase{"None", {}, 0.5, 0}, QuantileCase{"One", {{0.25f, 3}}, 0.99, 0.25},
                    QuantileCase{"MedianOfEqualWeights", {{3, 1}, {1, 1}, {2, 1}}, 0.5, 2},
                    QuantileCase{"HeavySampleHoldsTheMedian", {{1, 1}, {5, 8}, {9, 1}}, 0.5, 5},
                    QuantileCase{"TailNeedsItsWeight", {{1, 98}, {7, 2}}, 0.99, 7},
                    QuantileCase{"TailBelowTheRank", {{1, 995}, {7, 5}}, 0.99, 1}),
    [](const auto& info) { return std::string(info.param.name); });

double MetricValue(const std::string& text, const std::string& series) {
    // The newline ties the match to the start of a line, which skips the "# TYPE" lines, and the
    // space stops a name from matching a longer one. Those two characters are the 2 added to the
    // offset below. A missing series gives -1, so an expected 0 also proves that the series is
    // printed.
    auto at = text.find("\n" + series + " ");
    if (at == std::string::npos) return -1;
    return std::stod(text.substr(at + series.size() + 2));
}

TEST(Metrics, GiveRoomsPlayersRatesDropsAndLatency) {
    RoomServerConfig config = NetHarness::QuietConfig();
    std::string error;
    // Only the master may send KickPlayer. The first client creates the room and is its master, so
    // the second client's call is the one refused.
    config.callPolicy = std::make_shared<const CallPolicy>(
        *CallPolicy::Parse("KickPlayer master\n* anyone\n", error));
    NetHarness net(config);
    for (int i = 0; i < 3; ++i) net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    ASSERT_TRUE(net.Gather("Arena", {&net[0], &net[1]}));
    ServerMetrics metrics;
    // This first reading is the baseline; the rates below come from what changed by the second
    // one, half a second later.
    metrics.Sample(*net.server, net.clock.Now());
    for (int i = 0; i < 10; ++i) net[0]->Call(0, "Hello", CallTarget::All(), {});
    net[1]->Call(0, "KickPlayer", CallTarget::All(), {});
    net.StepFor(0.5);
    metrics.Sample(*net.server, net.clock.Now());
    std::string text = metrics.Text();
    EXPECT_EQ(MetricValue(text, "room_server_rooms"), 1);
    // Players counts those in rooms, connections also the third client, which joined none.
    EXPECT_EQ(MetricValue(text, "room_server_players"), 2);
    EXPECT_EQ(MetricValue(text, "room_server_connections"), 3);
    // Eleven calls in, ten relayed out, in half a second; pings come on top.
    EXPECT_GE(MetricValue(text, "room_server_messages_in_per_second"), 22);
    EXPECT_GE(MetricValue(text, "room_server_messages_out_per_second"), 20);
    EXPECT_EQ(MetricValue(text, "room_server_dropped_total{reason=\"call_policy\"}"), 1);
    EXPECT_EQ(MetricValue(text, "room_server_dropped_total{reason=\"malformed\"}"), 0);
    EXPECT_EQ(MetricValue(text, "room_server_policy_refusals_total"), 1);
    EXPECT_EQ(MetricValue(text, "room_server_connections_refused_total{reason=\"no_hello\"}"), 0);
    // Latency is checked by its bounds and order, not by an exact figure: above zero, the 0.99
    // quantile no lower than the median, and below one second.
    double p50 = MetricValue(text, "room_server_added_latency_seconds{quantile=\"0.5\"}");
    double p99 = MetricValue(text, "room_server_added_latency_seconds{quantile=\"0.99\"}");
    EXPECT_GT(p50, 0);
    EXPECT_GE(p99, p50);
    EXPECT_LT(p99, 1);
    EXPECT_NE(text.find("# TYPE room_server_dropped_total counter\n"), std::string::npos);
}

}  // namespace
}  // namespace nettest
