// State streams: written by the controller at each send tick, read by the copies in send order
// with the send time; stale updates are dropped, a room's updates of one tick travel in one
// datagram per client, and a new owner's stream is accepted from its first update.

#include <gtest/gtest.h>

#include "NetHarness.h"
#include "netservice/StreamCodec.h"
#include "netservice/StreamWriter.h"
#include "netservice/ViewIds.h"

// Inside the harness's namespace rather than with a using-directive: the unity build may put
// this file in one batch with the engine bridge tests, whose vector types share the names.
namespace nettest {
namespace {

class Streams : public testing::Test {
protected:
    void Start(int players, LinkConditions conditions = {}) {
        net.network.SetDefaultConditions(conditions);
        for (int i = 0; i < players; ++i) net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
        ASSERT_TRUE(net.Gather("Arena"));
        for (auto& c : net.clients) {
            int32_t view = (*c)->Instantiate("PlayerPrefab", {}, {0, 0, 0, 1}, {},
                                             {0, OwnershipOption::TakeOver, false});
            views.push_back(view);
            counters.push_back(0);
            size_t index = counters.size() - 1;
            (*c)->SetStreamSource(view, [this, index](StreamWriter& w) {
                // A character's five 16-bit values, the first one counting updates.
                int16_t n = counters[index]++;
                w.WriteInt16(n);
                for (int i = 0; i < 4; ++i) w.WriteInt16(int16_t(n * 10 + i));
                return true;
            });
        }
        net.StepFor(0.1);
    }
    static int16_t FirstValue(const ReceivedStreamUpdate& u) {
        StreamReader r(u.payload);
        return r.ReadInt16();
    }
    NetHarness net;
    std::vector<int32_t> views;
    std::vector<int16_t> counters;
};

TEST_F(Streams, CopiesReadEveryUpdateInOrderAtTheSendRate) {
    Start(3);
    for (auto& c : net.clients) c->events.streams.clear();
    net.StepFor(2);
    for (size_t i = 0; i < 3; ++i) {
        std::map<int32_t, std::vector<const ReceivedStreamUpdate*>> byView;
        for (auto& u : net[i].events.streams) byView[u.viewId].push_back(&u);
        EXPECT_EQ(byView.count(views[i]), 0u) << "an owner never reads its own stream";
        ASSERT_EQ(byView.size(), 2u);
        for (auto& [view, updates] : byView) {
            // 10 per second by default.
            EXPECT_NEAR(double(updates.size()), 20, 1);
            for (size_t k = 1; k < updates.size(); ++k) {
                EXPECT_EQ(FirstValue(*updates[k]), FirstValue(*updates[k - 1]) + 1);
                EXPECT_NEAR(updates[k]->sendTime - updates[k - 1]->sendTime, 0.1, 0.006);
            }
            StreamReader r(updates.back()->payload);
            int16_t n = r.ReadInt16();
            for (int v = 0; v < 4; ++v) EXPECT_EQ(r.ReadInt16(), n * 10 + v);
            // Sent on the shared clock, a little before it was read here.
            double age = net[i]->NetworkTime() - updates.back()->sendTime;
            EXPECT_GE(age, 0);
            EXPECT_LT(age, 0.12);
        }
    }
}

TEST_F(Streams, StaleUpdatesAreDroppedUnderReordering) {
    // Jitter far above the send period reorders datagrams in flight.
    Start(2, {0.02, 0.25, 0.1});
    for (auto& c : net.clients) c->events.streams.clear();
    net.StepFor(6);
    auto& updates = net[1].events.streams;
    ASSERT_GT(updates.size(), 10u);
    for (size_t k = 1; k < updates.size(); ++k) {
        EXPECT_GT(updates[k].sendTime, updates[k - 1].sendTime);
        EXPECT_GT(FirstValue(updates[k]), FirstValue(updates[k - 1]));
    }
    EXPECT_GT(net[1]->Stats().staleStreamsDropped, 0u);
}

TEST_F(Streams, AFullRoomCostsEachClientAboutOneDatagramPerTick) {
    Start(10);
    std::vector<LinkCounters> before;
    for (auto& c : net.clients) before.push_back(net.network.Counters(c->name));
    net.StepFor(3);
    for (size_t i = 0; i < net.clients.size(); ++i) {
        auto after = net.network.Counters(net[i].name);
        uint64_t datagrams = after.datagrams[1] - before[i].datagrams[1];
        // 30 ticks carrying nine senders' updates each: about 30 datagrams, not 270.
        EXPECT_GE(datagrams, 29u);
        EXPECT_LE(datagrams, 36u) << i;
    }
    EXPECT_GE(net.server->Stats().streamItemsRelayed, 10u * 9u * 29u);
}

TEST_F(Streams, ANewOwnersStreamIsAcceptedFromItsFirstUpdate) {
    Start(1);
    // Two hand-made clients, so the new owner's clock can run behind the old one's.
    RawPeer oldOwner(net, "old owner"), newOwner(net, "new owner");
    ASSERT_TRUE(oldOwner.EnterRoom("Arena"));
    ASSERT_TRUE(newOwner.EnterRoom("Arena"));
    ObjectRecord car;
    car.viewId = MakeViewId(oldOwner.actor, 1);
    car.templateName = "Car";
    oldOwner.Send(msg::Instantiate{car});
    ASSERT_TRUE(net.StepUntil([&] { return net[0]->FindObject(car.viewId) != nullptr; }));
    auto stream = [&](RawPeer& from, double sendTime, uint8_t mark) {
        std::vector<uint8_t> datagram, payload(10, mark);
        AppendStreamItem(datagram, {car.viewId, StampOf(sendTime), payload}, true);
        from.SendBytes(Channel::Stream, datagram);
        net.StepFor(0.05);
    };
    double now = net.clock.Now();
    stream(oldOwner, now, 1);
    stream(oldOwner, now + 0.1, 2);
    oldOwner.Send(msg::TransferOwnership{car.viewId, newOwner.actor});
    ASSERT_TRUE(net.StepUntil([&] { return net[0]->OwnerOf(car.viewId) == newOwner.actor; }));
    stream(newOwner, now - 0.5, 3);  // behind the old owner's last update
    stream(newOwner, now - 0.4, 4);
    stream(newOwner, now - 0.45, 5);  // stale within the new sequence
    std::vector<uint8_t> marks;
    for (auto& u : net[0].events.streams) {
        if (u.viewId == car.viewId) marks.push_back(u.payload[0]);
    }
    EXPECT_EQ(marks, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(Streams, TheSendRateIsSettable) {
    Start(2);
    net[0]->SetSendRate(20);
    net.StepFor(0.2);
    net[1].events.streams.clear();
    net.StepFor(2);
    size_t fromFirst = 0;
    for (auto& u : net[1].events.streams) fromFirst += u.viewId == views[0];
    EXPECT_NEAR(double(fromFirst), 40, 2);
}

}  // namespace
}  // namespace nettest
