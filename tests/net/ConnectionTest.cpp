// Connecting and disconnecting: the named states, the notifications in order, and the cause of
// every end of a connection (a client's own disconnect is not a failure).

#include <gtest/gtest.h>

#include "NetHarness.h"
#include "netservice/TextRules.h"

namespace {

using namespace nettest;

// Runs clients against a server on an in-process network, with a clock the tests step by hand, and
// compares state names and recorded notifications with what is expected. The number after
// "ConnectionFailed" and "Disconnected" is the cause: 0 for the client's own disconnect, 1 for a
// server that cannot be reached, 2 for a lost link, 4 for a server closing and 6 for a full one.
// The closing cases check nickname cleaning alone, without a network.
TEST(Connection, GoesThroughItsNamedStates) {
    NetHarness net;
    net.network.SetDefaultConditions({0.01, 0, 0});
    auto& c = net.AddClient();
    EXPECT_STREQ(c->StateName(), "disconnected");
    ASSERT_TRUE(c->Connect("v1"));
    EXPECT_STREQ(c->StateName(), "connecting");
    EXPECT_FALSE(c->Connect("v1"));  // once is enough
    ASSERT_TRUE(net.StepUntil([&] { return c.events.Saw("ConnectedToMaster"); }));
    EXPECT_STREQ(c->StateName(), "connected");
    EXPECT_TRUE(c->IsConnected());
    ASSERT_TRUE(c->JoinLobby());
    EXPECT_STREQ(c->StateName(), "joining lobby");
    ASSERT_TRUE(net.StepUntil([&] { return c->InLobby(); }));
    EXPECT_STREQ(c->StateName(), "joined lobby");
    // The wait above ended on InLobby, so the room list must have arrived by that same step, even
    // with no rooms to show.
    EXPECT_EQ(c.events.lines, (std::vector<std::string>{"Connected", "ConnectedToMaster",
                                                        "JoinedLobby", "RoomListUpdated"}));
    c->Disconnect();
    // IsConnected turns false at once, but the notification comes only after further steps.
    EXPECT_STREQ(c->StateName(), "disconnecting");
    EXPECT_FALSE(c->IsConnected());
    ASSERT_TRUE(net.StepUntil([&] { return c.events.Saw("Disconnected 0"); }));
    EXPECT_FALSE(c.events.Saw("ConnectionFailed 1") || c.events.Saw("ConnectionFailed 2"));
    EXPECT_STREQ(c->StateName(), "disconnected");
    EXPECT_EQ(net.server->ConnectionCount(), 0u);
}

TEST(Connection, AnUnreachableServerFailsLater) {
    NetHarness net;
    ClientConfig config;
    config.clock = &net.clock;
    config.logger = Logger(LogLevel::Off, nullptr);
    // Nobody listens at "nowhere", yet Connect still returns true; the failure is reported later,
    // through Service.
    config.transportFactory = [&] { return net.network.MakeClient("nowhere", "lost"); };
    config.linkTimeout = 5;
    Client c(config);
    Recorder events;
    c.SetListener(&events);
    ASSERT_TRUE(c.Connect("v1"));
    // Up to 700 steps of 0.01 make seven seconds, more than the five an unanswered request is
    // given. The bound turns a client that never gives up into a failed comparison instead of an
    // endless loop.
    for (int i = 0; i < 700 && !events.Saw("Disconnected 1"); ++i) {
        net.clock.Advance(0.01);
        c.Service();
    }
    EXPECT_EQ(events.lines, (std::vector<std::string>{"ConnectionFailed 1", "Disconnected 1"}));
}

TEST(Connection, ALostConnectionTimesOutAndLeavesTheRoom) {
    NetHarness net;
    auto& a = net.AddClient();
    auto& b = net.AddClient();
    a->SetLinkTimeout(3);  // both ends give up after 3 silent seconds
    ASSERT_TRUE(net.ConnectAll());
    ASSERT_TRUE(net.Gather("Arena"));
    // Drops the lines from connecting and joining, so the list compared below starts at the cut.
    a.events.Clear();
    net.network.Sever(a.name);
    ASSERT_TRUE(net.StepUntil([&] { return a.events.Saw("Disconnected 2"); }, 2000, 0.01));
    // The order matters to a listener: it hears the cause first, then that it left the room, and
    // the end of the connection last.
    EXPECT_EQ(a.events.lines,
              (std::vector<std::string>{"ConnectionFailed 2", "LeftRoom", "Disconnected 2"}));
    EXPECT_FALSE(a->InRoom());
    // The server notices too, and tells the others.
    EXPECT_TRUE(net.StepUntil([&] { return b.events.Saw("PlayerLeft 1"); }, 2000, 0.01));
}

TEST(Connection, AServerThatClosesSaysSo) {
    NetHarness net;
    auto& a = net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    net.server->Shutdown();
    // Cause 4 shows the client was told; a server that merely fell silent would give cause 2.
    ASSERT_TRUE(net.StepUntil([&] { return a.events.Saw("Disconnected 4"); }));
    EXPECT_TRUE(a.events.Saw("ConnectionFailed 4"));
}

TEST(Connection, AFullServerRefusesWithTheUserLimit) {
    RoomServerConfig config = NetHarness::QuietConfig();
    config.maxConnections = 2;
    NetHarness net(config);
    for (int i = 0; i < 3; ++i) net.AddClient();
    // Each client connects on its own because one of them is meant to be refused, which a wait for
    // all to connect would count as failure.
    for (auto& c : net.clients) (*c)->Connect("v1");
    ASSERT_TRUE(net.StepUntil([&] { return net[2].events.Saw("Disconnected 6"); }));
    EXPECT_EQ(
        net[2].events.lines,
        (std::vector<std::string>{"UserLimitReached", "ConnectionFailed 6", "Disconnected 6"}));
    EXPECT_TRUE(net[0]->IsConnected());
    EXPECT_TRUE(net[1]->IsConnected());
}

TEST(Connection, ARoomPropertyReadsBackAtOnceAndEveryoneIsToldWhatChanged) {
    NetHarness net;
    net.network.SetDefaultConditions({0.02, 0, 0});
    for (int i = 0; i < 3; ++i) net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    RoomOptions o;
    o.properties = {{"md", uint8_t(1)}, {"mp", uint8_t(2)}};
    ASSERT_TRUE(net.Gather("Arena", o));
    ASSERT_TRUE(net[1]->SetRoomProperties({{"st", std::string("1234.5")}}));
    // Read before any step of the network, so the value comes from the client's own copy and not
    // from the server's answer.
    EXPECT_EQ(net[1]->Room().properties.at("st"), Value("1234.5"));
    for (auto& c : net.clients) {
        ASSERT_TRUE(net.StepUntil([&] { return c->events.Saw("Properties st=\"1234.5\""); }));
        // "md" and "mp" from the room's creation plus the new "st": setting properties adds to the
        // existing ones and does not replace them.
        EXPECT_EQ((*c)->Room().properties.size(), 3u);
    }
}

struct TextCase {
    const char* input;
    const char* cleaned;
};

class Nicknames : public testing::TestWithParam<TextCase> {};

// Control characters and invalid UTF-8 are dropped and the rest is joined, so "Bo\tb" gives "Bob".
// The limit is 24 characters, not bytes: the alphabet ends at X, and 24 two-byte Cyrillic letters
// are kept.
TEST_P(Nicknames, AreCleaned) {
    EXPECT_EQ(CleanNickname(GetParam().input), GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Nicknames,
    testing::Values(TextCase{"Bob", "Bob"}, TextCase{"  Bob  ", "Bob"},
                    TextCase{"Bo\tb\r\n", "Bob"},
                    TextCase{"\x7f"
                             "Del",
                             "Del"},
                    TextCase{"\xc2\x85"
                             "Next",
                             "Next"},  // U+0085
                    TextCase{"\xff\xfe"
                             "Bad",
                             "Bad"},
                    TextCase{"\xc0\xaf"
                             "Overlong",
                             "Overlong"},
                    TextCase{"Игрок", "Игрок"},
                    TextCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWX"},
                    TextCase{"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"}));

}  // namespace
