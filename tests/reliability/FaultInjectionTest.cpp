// Network faults injected per link on the in-process network: what each does to the two
// channels, and that the service copes: reliable records all arrive, once and in order, only
// later; stream updates may go missing but never arrive twice or out of order.

#include <gtest/gtest.h>

#include "net/NetHarness.h"

namespace nettest {
namespace {

// Two players in a room; the link of player 2 carries the faults.
class FaultyLink : public testing::Test {
protected:
    void Start(const LinkConditions& faults) {
        net.AddClient();
        net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
        ASSERT_TRUE(net.Gather("Arena"));
        net.network.SetConditions(net[1].name, faults);
        view = net[0]->Instantiate("PlayerPrefab", {}, {0, 0, 0, 1}, {});
        ASSERT_NE(view, 0);
        net[0]->SetStreamSource(view, [this](StreamWriter& w) {
            w.WriteInt32(++written);
            return true;
        });
        net.StepFor(0.5);
        net[1].events.Clear();
    }
    // Calls numbered 1..n from player 1, a few per step, then time for them to arrive.
    void SendCalls(int n) {
        for (int i = 1; i <= n; ++i) {
            net[0]->Call(view, "Tick", CallTarget::Others(), {int32_t(i)});
            if (i % 5 == 0) net.Step(0.02);
        }
        net.StepFor(3);
    }
    std::vector<int32_t> CallNumbersSeenBy(int player) {
        std::vector<int32_t> seen;
        for (auto& c : net[player].events.calls) seen.push_back(std::get<int32_t>(c.args[0]));
        return seen;
    }
    std::vector<int32_t> StreamNumbersSeenBy(int player) {
        std::vector<int32_t> seen;
        for (auto& s : net[player].events.streams) {
            seen.push_back(int32_t(s.payload[0]) | int32_t(s.payload[1]) << 8 |
                           int32_t(s.payload[2]) << 16 | int32_t(s.payload[3]) << 24);
        }
        return seen;
    }
    NetHarness net;
    int32_t view = 0;
    int32_t written = 0;
};

std::vector<int32_t> OneTo(int n) {
    std::vector<int32_t> v(n);
    for (int i = 0; i < n; ++i) v[i] = i + 1;
    return v;
}

bool StrictlyRising(const std::vector<int32_t>& v) {
    return std::adjacent_find(v.begin(), v.end(), std::greater_equal<>()) == v.end();
}

TEST_F(FaultyLink, LossDelaysReliableRecordsButLosesNoneAndKeepsTheirOrder) {
    Start({.loss = 0.3});
    SendCalls(200);
    EXPECT_EQ(CallNumbersSeenBy(1), OneTo(200));
    EXPECT_EQ(CallNumbersSeenBy(0), std::vector<int32_t>{});
}

TEST_F(FaultyLink, LossThinsOnlyTheFaultyLinksStreams) {
    Start({.loss = 0.3});
    auto& clean3 = net.AddClient();  // a clean third player
    ASSERT_TRUE(clean3->Connect("v1"));
    ASSERT_TRUE(net.StepUntil([&] { return clean3->State() == ConnectionState::Connected; }));
    ASSERT_TRUE(clean3->JoinRoom("Arena"));
    ASSERT_TRUE(net.StepUntil([&] { return net[2]->InRoom(); }));
    net[1].events.Clear();
    net[2].events.Clear();
    net.StepFor(10);
    size_t faulty = StreamNumbersSeenBy(1).size(), clean = StreamNumbersSeenBy(2).size();
    ASSERT_GT(clean, 80u);  // ten updates a second
    // The way from the server to player 2 loses 30 %.
    EXPECT_LT(faulty, clean * 0.85);
    EXPECT_GT(faulty, clean * 0.55);
    EXPECT_TRUE(StrictlyRising(StreamNumbersSeenBy(1)));
}

TEST_F(FaultyLink, DuplicatesAreNeverAppliedTwice) {
    Start({.duplicate = 0.5});
    SendCalls(100);
    EXPECT_EQ(CallNumbersSeenBy(1), OneTo(100));
    auto streams = StreamNumbersSeenBy(1);
    ASSERT_GT(streams.size(), 20u);
    EXPECT_TRUE(StrictlyRising(streams));
    EXPECT_GT(net[1]->Stats().staleStreamsDropped, 0u);  // the copies did arrive
}

TEST_F(FaultyLink, ReorderedStreamsNeverStepBackAndRecordsStayInOrder) {
    Start({.latency = 0.02, .jitter = 0.03, .reorder = 0.3});
    SendCalls(100);
    EXPECT_EQ(CallNumbersSeenBy(1), OneTo(100));
    auto streams = StreamNumbersSeenBy(1);
    ASSERT_GT(streams.size(), 20u);
    EXPECT_TRUE(StrictlyRising(streams));
    EXPECT_GT(net[1]->Stats().staleStreamsDropped, 0u);
}

TEST_F(FaultyLink, DelayAndJitterHoldEveryRecordAtLeastTheLatency) {
    Start({.latency = 0.15, .jitter = 0.03});
    net[0]->Call(view, "Tick", CallTarget::Others(), {int32_t(1)});
    double sent = net.clock.Now();
    ASSERT_TRUE(net.StepUntil([&] { return !net[1].events.calls.empty(); }, 400, 0.005));
    double took = net.clock.Now() - sent;
    EXPECT_GE(took, 0.15);
    EXPECT_LE(took, 0.15 + 0.03 + 0.02);
}

TEST_F(FaultyLink, AllFaultsAtOnceStillDeliverEveryRecordOnceInOrder) {
    Start({.latency = 0.15, .jitter = 0.03, .loss = 0.1, .duplicate = 0.1, .reorder = 0.1});
    SendCalls(300);
    EXPECT_EQ(CallNumbersSeenBy(1), OneTo(300));
    EXPECT_TRUE(StrictlyRising(StreamNumbersSeenBy(1)));
}

TEST(FaultyLinks, AreSetPerLink) {
    NetHarness net;
    for (int i = 0; i < 3; ++i) net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    ASSERT_TRUE(net.Gather("Arena"));
    net.network.SetConditions(net[2].name, {.latency = 0.5});
    net[0]->Call(0, "Tick", CallTarget::Others(), {});
    net.StepFor(0.1);
    EXPECT_TRUE(net[1].events.Saw("Call Tick from 1"));
    EXPECT_FALSE(net[2].events.Saw("Call Tick from 1"));
    net.StepFor(0.5);
    EXPECT_TRUE(net[2].events.Saw("Call Tick from 1"));
}

}  // namespace
}  // namespace nettest
