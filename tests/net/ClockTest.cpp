// The shared network clock: every client's estimate of the server's time agrees within a few
// milliseconds whatever its own clock says, and never goes backwards.

#include <gtest/gtest.h>

#include "NetHarness.h"

namespace {

using namespace nettest;

TEST(NetworkClock, ClientsAgreeWithTheServerDespiteTheirOwnClocks) {
    NetHarness net;
    net.network.SetDefaultConditions({0.03, 0.004, 0});
    for (double offset : {-5000.0, -3.5, 0.0, 12.25, 86400.0}) net.AddClient(offset);
    ASSERT_TRUE(net.ConnectAll());
    net.StepFor(3, 0.001);
    for (auto& c : net.clients) {
        EXPECT_TRUE((*c)->ClockSynchronized());
        EXPECT_NEAR((*c)->NetworkTime(), net.server->Now(), 0.005) << c->name;
        EXPECT_NEAR((*c)->PingMs(), 60, 10);
    }
}

TEST(NetworkClock, NeverGoesBackwards) {
    NetHarness net;
    // Wild jitter makes the estimate move both ways as samples come in.
    net.network.SetDefaultConditions({0.01, 0.2, 0});
    auto& c = net.AddClient(40);
    ASSERT_TRUE(net.ConnectAll());
    double last = c->NetworkTime();
    for (int i = 0; i < 3000; ++i) {
        net.Step(0.001);
        double t = c->NetworkTime();
        ASSERT_GE(t, last) << "step " << i;
        last = t;
    }
    EXPECT_NEAR(last, net.server->Now(), 0.2);
}

TEST(NetworkClock, IsZeroUntilConnectedAndLocalOffline) {
    NetHarness net;
    auto& c = net.AddClient(7);
    EXPECT_EQ(c->NetworkTime(), 0);
    EXPECT_FALSE(c->ClockSynchronized());
    ASSERT_TRUE(c->SetOfflineMode(true));
    EXPECT_DOUBLE_EQ(c->NetworkTime(), net.clock.Now() + 7);
}

}  // namespace
