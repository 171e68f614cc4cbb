// The master client: the creator first, then, whenever the master leaves, the remaining player
// with the lowest actor number, announced to everyone.

#include <gtest/gtest.h>

#include "NetHarness.h"

namespace {

using namespace nettest;

class Master : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
        ASSERT_TRUE(net.Gather("Arena"));
        for (auto& c : net.clients) c->events.Clear();
    }
    NetHarness net;
};

TEST_F(Master, PassesToTheLowestRemainingActorWhenTheMasterLeaves) {
    // Actor 2 leaves first, so after the master (1) the lowest remaining is 3, not 2.
    ASSERT_TRUE(net[1]->LeaveRoom());
    ASSERT_TRUE(net.StepUntil([&] { return net[4].events.Saw("PlayerLeft 2"); }));
    EXPECT_FALSE(net[4].events.Saw("MasterSwitched 3"));

    ASSERT_TRUE(net[0]->LeaveRoom());
    for (size_t i : {2, 3, 4}) {
        ASSERT_TRUE(net.StepUntil([&] { return net[i].events.Saw("MasterSwitched 3"); })) << i;
        EXPECT_EQ(net[i]->MasterActor(), 3);
        EXPECT_EQ(net[i]->Players().size(), 3u);
    }
    EXPECT_TRUE(net[2]->IsMaster());
    EXPECT_FALSE(net[3]->IsMaster());
    // The leaver learns nothing of it.
    EXPECT_FALSE(net[0].events.Saw("MasterSwitched 3"));
}

TEST_F(Master, ADisconnectingMasterIsReplacedToo) {
    net.network.Sever(net[0].name);  // vanishes without a word; the server waits its time-out
    for (size_t i : {1, 2, 3, 4}) {
        ASSERT_TRUE(
            net.StepUntil([&] { return net[i].events.Saw("MasterSwitched 2"); }, 1000, 0.05))
            << i;
    }
    EXPECT_TRUE(net[1]->IsMaster());
}

TEST_F(Master, PlayerLeftIsToldBeforeTheMasterSwitch) {
    ASSERT_TRUE(net[0]->LeaveRoom());
    ASSERT_TRUE(net.StepUntil([&] { return net[1].events.Saw("MasterSwitched 2"); }));
    auto& lines = net[1].events.lines;
    auto left = std::find(lines.begin(), lines.end(), "PlayerLeft 1");
    auto switched = std::find(lines.begin(), lines.end(), "MasterSwitched 2");
    EXPECT_LT(left, switched);
}

}  // namespace
