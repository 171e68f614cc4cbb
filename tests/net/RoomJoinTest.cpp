// Creating and joining rooms: by name, at random with a property filter and an expected player
// limit, and every way each can fail.

#include <gtest/gtest.h>

#include "NetHarness.h"

namespace {

using namespace nettest;

// Every property value is stored as a uint8_t, which the random-join tests rely on when they
// filter with int32_t. The "st" lobby key is listed without a matching property, so rooms are
// created with a lobby key that has no value yet.
RoomOptions GameRoom(uint8_t mode, uint8_t map, uint8_t maxPlayers) {
    RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.properties = {{"md", mode}, {"mp", map}, {"sv", uint8_t(0)}};
    o.lobbyKeys = {"st", "md", "mp", "sv"};
    return o;
}

class Rooms : public testing::Test {
protected:
    // Leaves four clients connected but in no room, so each test decides who creates and who
    // joins. A failed assertion here skips the test body.
    void SetUp() override {
        for (int i = 0; i < 4; ++i) net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
    }
    NetHarness net;
};

TEST_F(Rooms, CreatorIsMasterAndJoinersSeeTheRoomAsItIs) {
    ASSERT_TRUE(net[0]->CreateRoom("Arena", GameRoom(1, 4, 10)));
    // A true result from CreateRoom only means the request is under way; the client is in the room
    // once later steps have carried the answer back.
    EXPECT_STREQ(net[0]->StateName(), "joining");
    ASSERT_TRUE(net.StepUntil([&] { return net[0]->InRoom(); }));
    EXPECT_TRUE(net[0].events.Saw("CreatedRoom"));
    EXPECT_TRUE(net[0].events.Saw("JoinedRoom"));
    EXPECT_EQ(net[0]->LocalActor(), 1);
    EXPECT_TRUE(net[0]->IsMaster());

    // Joining starts only after the creator is in the room, which fixes the actor numbers: 1 for
    // the creator, 2 for the joiner.
    ASSERT_TRUE(net[1]->JoinRoom("Arena"));
    ASSERT_TRUE(net.StepUntil([&] { return net[1]->InRoom(); }));
    EXPECT_FALSE(net[1].events.Saw("CreatedRoom"));
    EXPECT_EQ(net[1]->LocalActor(), 2);
    EXPECT_EQ(net[1]->MasterActor(), 1);
    EXPECT_EQ(net[1]->RoomName(), "Arena");
    EXPECT_EQ(net[1]->Room().maxPlayers, 10);
    EXPECT_EQ(net[1]->Room().properties.at("mp"), Value(uint8_t(4)));
    ASSERT_EQ(net[1]->Players().size(), 2u);
    EXPECT_EQ(net[1]->Players()[0].nickname, "Player1");
    EXPECT_EQ(net[1]->Players()[1].nickname, "Player2");
    // The host learns of the joiner through its own event, which need not have arrived when the
    // joiner is already inside, hence the separate wait.
    ASSERT_TRUE(net.StepUntil([&] { return net[0].events.Saw("PlayerEntered 2"); }));
    EXPECT_EQ(net[0]->Players().size(), 2u);
}

// The filter asks for md 1, mp 5 and a limit of 8. "Wrong map" fails on mp 4, "Wrong limit" on 10
// places, and only "Right" agrees in all three. The filter values are int32_t and the stored ones
// uint8_t, so the match must go by number and not by type.
TEST_F(Rooms, RandomJoinMatchesStoredBytesAgainst32BitFilterValues) {
    ASSERT_TRUE(net.Gather("Wrong map", {&net[0]}, GameRoom(1, 4, 8)));
    ASSERT_TRUE(net.Gather("Wrong limit", {&net[1]}, GameRoom(1, 5, 10)));
    ASSERT_TRUE(net.Gather("Right", {&net[2]}, GameRoom(1, 5, 8)));
    ASSERT_TRUE(net[3]->JoinRandomRoom({{"md", int32_t(1)}, {"mp", int32_t(5)}}, 8));
    ASSERT_TRUE(net.StepUntil([&] { return net[3]->InRoom(); }));
    EXPECT_EQ(net[3]->RoomName(), "Right");
}

// Both rooms have one of four places taken and equal properties, so only the order of creation can
// decide.
TEST_F(Rooms, RandomJoinWithoutFilterTakesTheOldestOpenRoom) {
    ASSERT_TRUE(net.Gather("First", {&net[0]}, GameRoom(0, 0, 4)));
    ASSERT_TRUE(net.Gather("Second", {&net[1]}, GameRoom(0, 0, 4)));
    ASSERT_TRUE(net[2]->JoinRandomRoom());
    ASSERT_TRUE(net.StepUntil([&] { return net[2]->InRoom(); }));
    EXPECT_EQ(net[2]->RoomName(), "First");
}

// The attempt has to return true even though it is doomed: the refusal arrives later as an event,
// and expected holds that event's text with its reason.
struct FailureCase {
    const char* name;
    std::function<void(Rooms&, Client&)> prepare;  // makes the room state
    std::function<bool(Client&)> attempt;
    std::string expected;
};

// Each case gets a new harness from the Rooms fixture, so room names such as "Shut" and "Solo" can
// be reused between cases.
class RoomFailures : public Rooms, public testing::WithParamInterface<FailureCase> {};

TEST_P(RoomFailures, FailWithTheirReasonAndLeaveTheClientReady) {
    Client& host = *net[0].client;
    auto& c = net[3];
    GetParam().prepare(*this, host);
    // The prepare step only sends the host's request. These steps let the server create the room
    // first; otherwise the attempt could meet a missing room and fail for another reason.
    net.StepFor(0.05);
    ASSERT_TRUE(GetParam().attempt(*c.client));
    ASSERT_TRUE(net.StepUntil([&] { return c.events.Saw(GetParam().expected); }))
        << GetParam().name;
    EXPECT_STREQ(c->StateName(), "connected");
    // Still able to create a room afterwards.
    ASSERT_TRUE(c->CreateRoom("Fresh", {}));
    EXPECT_TRUE(net.StepUntil([&] { return c->InRoom(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoomFailures,
    testing::Values(
        FailureCase{"name taken", [](Rooms&, Client& host) { host.CreateRoom("Taken", {}); },
                    [](Client& c) { return c.CreateRoom("Taken", {}); },
                    "CreateRoomFailed a room with that name exists"},
        FailureCase{"missing", [](Rooms&, Client&) {},
                    [](Client& c) { return c.JoinRoom("Nowhere"); },
                    "JoinRoomFailed no room with that name"},
        FailureCase{
            "full", [](Rooms&, Client& host) { host.CreateRoom("Solo", GameRoom(0, 0, 1)); },
            [](Client& c) { return c.JoinRoom("Solo"); }, "JoinRoomFailed the room is full"},
        FailureCase{"closed",
                    [](Rooms&, Client& host) {
                        RoomOptions o = GameRoom(0, 0, 4);
                        // The room has three free places, so being closed is the only ground for
                        // refusal.
                        o.open = false;
                        host.CreateRoom("Shut", o);
                    },
                    [](Client& c) { return c.JoinRoom("Shut"); },
                    "JoinRoomFailed the room is closed"},
        FailureCase{"no random match",
                    [](Rooms&, Client& host) { host.CreateRoom("Other", GameRoom(2, 1, 8)); },
                    [](Client& c) {
                        // The limit of 8 agrees with the room, so only md 1 against the stored 2
                        // rules it out.
                        return c.JoinRandomRoom({{"md", int32_t(1)}}, 8);
                    },
                    "JoinRandomFailed no open room matches"},
        FailureCase{"random into closed",
                    [](Rooms&, Client& host) {
                        RoomOptions o = GameRoom(1, 1, 8);
                        o.open = false;
                        host.CreateRoom("Shut", o);
                    },
                    [](Client& c) {
                        // Properties and limit both fit this room; only its closed state keeps it
                        // from matching.
                        return c.JoinRandomRoom({{"md", int32_t(1)}}, 8);
                    },
                    "JoinRandomFailed no open room matches"},
        FailureCase{"random into full",
                    [](Rooms&, Client& host) { host.CreateRoom("Solo", GameRoom(1, 1, 1)); },
                    [](Client& c) {
                        // No limit is given, so the match fails only because the host fills the
                        // single place.
                        return c.JoinRandomRoom({{"md", int32_t(1)}});
                    },
                    "JoinRandomFailed no open room matches"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "no
        // random match" becomes "no_random_match".
        std::string n = info.param.name;
        for (char& ch : n) {
            if (ch == ' ') ch = '_';
        }
        return n;
    });

// Builds its own harness because the limit has to be in the configuration before the server is
// constructed.
TEST(RoomLimits, AServerHoldsAtMostItsRoomLimit) {
    RoomServerConfig config = NetHarness::QuietConfig();
    config.maxRooms = 2;
    NetHarness net(config);
    for (int i = 0; i < 3; ++i) net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    ASSERT_TRUE(net.Gather("A", {&net[0]}));
    ASSERT_TRUE(net.Gather("B", {&net[1]}));
    // The client accepts the call, and the refusal comes from the server, which already holds
    // rooms A and B.
    ASSERT_TRUE(net[2]->CreateRoom("C", {}));
    EXPECT_TRUE(net.StepUntil([&] {
        return net[2].events.Saw("CreateRoomFailed the server holds as many rooms as it may");
    }));
}

TEST_F(Rooms, OperationsOutOfTurnFailAtOnce) {
    ASSERT_TRUE(net.Gather("Arena", {&net[0]}));
    // Already in a room.
    EXPECT_FALSE(net[0]->CreateRoom("Again", {}));
    EXPECT_FALSE(net[0]->JoinRoom("Arena"));
    // The calls have already returned false; the steps give the failure event time to be recorded.
    net.StepFor(0.02);
    EXPECT_TRUE(net[0].events.Saw("CreateRoomFailed not possible in the current state"));
    // Not connected at all.
    Client offlineless;
    EXPECT_FALSE(offlineless.JoinRandomRoom());
    EXPECT_FALSE(offlineless.Connect("v1"));  // no transport to connect with
}

TEST_F(Rooms, LeavingReturnsToTheMasterServer) {
    ASSERT_TRUE(net.Gather("Arena", {&net[0], &net[1]}));
    // Gathering has already recorded events, and the exact comparison below must see only those
    // caused by leaving.
    net[0].events.Clear();
    ASSERT_TRUE(net[0]->LeaveRoom());
    EXPECT_STREQ(net[0]->StateName(), "leaving");
    ASSERT_TRUE(net.StepUntil([&] { return net[0].events.Saw("LeftRoom"); }));
    // The wait ends at LeftRoom, so both events have to arrive in the same step, in this order.
    EXPECT_EQ(net[0].events.lines, (std::vector<std::string>{"LeftRoom", "ConnectedToMaster"}));
    EXPECT_FALSE(net[0]->InRoom());
    EXPECT_EQ(net[0]->LocalActor(), 0);
    EXPECT_TRUE(net[0]->Players().empty());
}

}  // namespace
