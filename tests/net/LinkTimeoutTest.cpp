// A dropped link is noticed by both ends within ten seconds, while an application in the
// background keeps its connection for the longer background allowance.

#include <gtest/gtest.h>

#include "NetHarness.h"

namespace nettest {
namespace {

class LinkTimeout : public testing::Test {
protected:
    void SetUp() override {
        net.AddClient();
        net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
        ASSERT_TRUE(net.Gather("Arena"));
    }
    // Seconds from now until both the dropped client and the one left in its room heard of it.
    double SecondsUntilNoticed(double limit) {
        double start = net.clock.Now();
        bool ok = net.StepUntil(
            [&] {
                return net[0].events.Saw("ConnectionFailed 2") && net[1].events.Saw("PlayerLeft 1");
            },
            static_cast<int>(limit / 0.05), 0.05);
        return ok ? net.clock.Now() - start : 1e9;
    }
    NetHarness net;
};

TEST_F(LinkTimeout, ADroppedLinkIsNoticedByBothEndsWithinTenSeconds) {
    net.network.Sever(net[0].name);
    net.StepFor(5, 0.05);
    // A short silence is no drop.
    EXPECT_FALSE(net[0].events.Saw("ConnectionFailed 2"));
    EXPECT_FALSE(net[1].events.Saw("PlayerLeft 1"));
    EXPECT_LE(SecondsUntilNoticed(10), 5.0);
    EXPECT_EQ(net.server->ConnectionCount(), 1u);
}

TEST_F(LinkTimeout, InTheBackgroundTheServerKeepsTheConnectionForTheAllowance) {
    net[0]->SetInBackground(true);
    net.StepFor(0.2);  // the server hears of it
    net.network.Sever(net[0].name);
    net.StepFor(30, 0.05);
    EXPECT_EQ(net.server->ConnectionCount(), 2u);
    EXPECT_FALSE(net[1].events.Saw("PlayerLeft 1"));
    EXPECT_FALSE(net[0].events.Saw("ConnectionFailed 2"));
    EXPECT_LE(SecondsUntilNoticed(10), 10.0);  // 38 s in all
}

TEST_F(LinkTimeout, BackInTheForegroundTheShortTimeOutHoldsAgain) {
    net[0]->SetInBackground(true);
    net.StepFor(0.2);
    net[0]->SetInBackground(false);
    net.StepFor(0.2);
    net.network.Sever(net[0].name);
    EXPECT_LE(SecondsUntilNoticed(11), 10.0);
}

TEST_F(LinkTimeout, TheServerHoldsAskedTimeOutsWithinItsBounds) {
    struct Case {
        float asked;
        double keptAtLeast, goneBy;
    };
    // The server's bounds are 2 and 120 seconds; nonsense means the default of 10.
    for (Case k : {Case{0.01f, 1.5, 3}, Case{100000, 100, 125}, Case{-1, 9, 11},
                   Case{std::numeric_limits<float>::quiet_NaN(), 9, 11}}) {
        NetHarness h;
        RawPeer raw(h, "raw");
        ASSERT_TRUE(raw.EnterRoom("Raw", true)) << k.asked;
        raw.Send(msg::SetLinkTimeout{k.asked});
        h.StepFor(0.1);
        h.network.Sever("raw");
        h.StepFor(k.keptAtLeast, 0.05);
        EXPECT_EQ(h.server->ConnectionCount(), 1u) << k.asked;
        h.StepFor(k.goneBy - k.keptAtLeast, 0.05);
        EXPECT_EQ(h.server->ConnectionCount(), 0u) << k.asked;
    }
}

}  // namespace
}  // namespace nettest
