// The per-world service facade: notifications as events between frames, named states, the room
// list, random joins by filter, room properties read back at once, and offline mode.

#include <gtest/gtest.h>

#include "BridgeHarness.h"
#include "BridgeProbes.h"

namespace {

using namespace bridgetest;
using namespace engine;
using netservice::CallTarget;

TEST(ServiceFacade, NotificationsArriveAsEventsBetweenFrames) {
    BridgeHarness net;
    Player& a = net.AddPlayer();
    Player& b = net.AddPlayer();
    EXPECT_STREQ(a.net->StateName(), "disconnected");
    ASSERT_TRUE(net.ConnectAll());
    EXPECT_STREQ(a.net->StateName(), "connected");
    ASSERT_TRUE(b.net->JoinLobby());
    // Player b has to be in the lobby before the room exists, so that the list update can be seen
    // to arrive.
    ASSERT_TRUE(net.StepUntil([&] { return b.Saw("JoinedLobby"); }));
    netservice::RoomOptions o;
    o.maxPlayers = 8;
    o.properties = {{"md", uint8_t(1)}, {"mp", uint8_t(7)}};
    // A key may be listed before it has a value: "st" is set only later in this test, and "sv"
    // never is.
    o.lobbyKeys = {"st", "md", "mp", "sv"};
    ASSERT_TRUE(a.net->CreateRoom("Match", o));
    ASSERT_TRUE(net.StepUntil([&] { return b.net->RoomList().size() == 1; }));
    EXPECT_TRUE(a.Saw("CreatedRoom"));
    EXPECT_TRUE(a.Saw("JoinedRoom"));
    EXPECT_TRUE(b.Saw("RoomListUpdated"));
    // The value comes back as a byte, so its type survives the trip through the lobby.
    EXPECT_EQ(b.net->RoomList()[0].lobbyProperties.at("mp"), netservice::Value(uint8_t(7)));

    // The random join compares the stored bytes with 32-bit filter values by value.
    ASSERT_TRUE(b.net->JoinRandomRoom({{"md", int32_t(1)}, {"mp", int32_t(7)}}, 8));
    ASSERT_TRUE(net.StepUntil([&] { return b.net->InRoom(); }));
    EXPECT_EQ(b.net->RoomName(), "Match");

    ASSERT_TRUE(b.net->SetRoomProperties({{"st", std::string("512.25")}}));
    // The writer sees its own change without a step, while player a has to wait for the
    // notification.
    EXPECT_EQ(b.net->RoomProperties().at("st"), netservice::Value("512.25"));  // at once
    ASSERT_TRUE(net.StepUntil([&] { return a.Saw("Property st=\"512.25\""); }));

    a.net->Disconnect();
    EXPECT_STREQ(a.net->StateName(), "disconnecting");
    // Player a created the room and was its master, so its departure passes the role to actor 2.
    ASSERT_TRUE(net.StepUntil([&] { return b.Saw("MasterSwitched 2"); }));
    EXPECT_TRUE(a.Saw("Disconnected 0"));
    EXPECT_TRUE(a.Saw("LeftRoom"));
}

TEST(ServiceFacade, ARandomJoinWithoutMatchFailsSoTheGameCanCreateOne) {
    BridgeHarness net;
    Player& a = net.AddPlayer();
    ASSERT_TRUE(net.ConnectAll());
    // The failed join creates nothing by itself. The room that the wait below needs comes from
    // this handler, which also shows that a new request may be made from inside a notification.
    a.net->joinRandomFailed.Add([&](netservice::ErrorCode) { a.net->CreateRoom("Fresh", {}); });
    ASSERT_TRUE(a.net->JoinRandomRoom({{"md", int32_t(3)}}, 10));
    ASSERT_TRUE(net.StepUntil([&] { return a.net->InRoom(); }));
    EXPECT_TRUE(a.Saw("JoinRandomFailed no open room matches"));
    EXPECT_EQ(a.net->RoomName(), "Fresh");
}

TEST(ServiceFacade, OfflineModeIsALocalRoomWithTheSameInterface) {
    BridgeHarness net;
    Player& solo = net.AddPlayer();
    ASSERT_TRUE(solo.net->SetOfflineMode(true));
    // There is no ConnectAll and no step here: the room has to exist as soon as the call returns.
    ASSERT_TRUE(solo.net->CreateRoom("Game42", {}));
    EXPECT_TRUE(solo.net->InRoom());
    EXPECT_TRUE(solo.net->IsMasterClient());
    World::Scope scope(*solo);
    NetworkView* me = solo.net->Instantiate("NetBox", {}, Quat::Identity(), 0, {uint8_t(5)});
    ASSERT_NE(me, nullptr);
    // The lone player is actor 1, so its first object gets 1 * 1000 + 1 = 1001.
    EXPECT_EQ(me->ViewId(), 1001);
    EXPECT_TRUE(me->IsMine());
    NetworkView* box = solo.net->InstantiateRoomObject("NetBox", {}, Quat::Identity());
    ASSERT_NE(box, nullptr);
    // A room object has no player as its owner, but it counts as mine because this player is the
    // master.
    EXPECT_TRUE(box->IsMine());
    EXPECT_TRUE(me->Call("UpdateHP", CallTarget::All(), {uint8_t(1)}));
    // The handler has already run although no frame has been stepped.
    EXPECT_TRUE(JournalHas("w1 UpdateHP 1 from 1"));
    double t0 = solo.net->Time();
    net.StepFor(1);
    // The tolerance is a little more than one frame of 1/60 s, about 0.0167, so one step more or
    // less still passes.
    EXPECT_NEAR(solo.net->Time() - t0, 1, 0.02);
    EXPECT_TRUE(solo.Saw("JoinedRoom"));
}

}  // namespace
