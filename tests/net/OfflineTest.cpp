// Offline mode: the same interface with a local room and no socket.

#include <gtest/gtest.h>

#include "NetHarness.h"

namespace {

using namespace nettest;

// Each test runs a client already switched to offline mode. The transport factory only counts its
// calls and returns null, and TearDown requires the count to be 0, so every test also checks that
// no transport was ever asked for.
class Offline : public testing::Test {
protected:
    void SetUp() override {
        ClientConfig config;
        config.clock = &clock;
        config.logger = Logger(LogLevel::Off, nullptr);
        config.transportFactory = [this]() -> std::unique_ptr<ClientTransport> {
            ++transportsMade;
            return nullptr;
        };
        client = std::make_unique<Client>(config);
        client->SetListener(&events);
        client->SetNickname("Solo");
        ASSERT_TRUE(client->SetOfflineMode(true));
    }
    void TearDown() override { EXPECT_EQ(transportsMade, 0); }

    ManualClock clock{50};
    Recorder events;
    std::unique_ptr<Client> client;
    int transportsMade = 0;
};

TEST_F(Offline, CreateSucceedsAtOnceWithTheLocalClientAsMaster) {
    // Room state can be read straight after a call, but the tests service the client before they
    // look for notification lines.
    client->Service();
    EXPECT_TRUE(events.Saw("ConnectedToMaster"));
    EXPECT_TRUE(client->IsConnected());
    RoomOptions o;
    o.maxPlayers = 1;
    o.properties = {{"md", uint8_t(2)}, {"mp", uint8_t(9)}};
    ASSERT_TRUE(client->CreateRoom("Game17", o));
    EXPECT_TRUE(client->InRoom());
    EXPECT_TRUE(client->IsMaster());
    EXPECT_EQ(client->LocalActor(), 1);
    EXPECT_EQ(client->Room().properties.at("mp"), Value(uint8_t(9)));
    ASSERT_EQ(client->Players().size(), 1u);
    EXPECT_EQ(client->Players()[0].nickname, "Solo");
    client->Service();
    EXPECT_TRUE(events.Saw("CreatedRoom"));
    EXPECT_TRUE(events.Saw("JoinedRoom"));
}

TEST_F(Offline, ObjectsCallsPropertiesAndClockWorkLocally) {
    ASSERT_TRUE(client->CreateRoom("Game", {}));
    int32_t view = client->Instantiate("PlayerPrefab", {}, {0, 0, 0, 1}, {uint8_t(1)});
    ASSERT_EQ(view, 1001);
    EXPECT_TRUE(client->IsMine(view));
    // The last option marks a room object. The lone client is the master, so it controls this one
    // as well.
    int32_t roomObject = client->Instantiate("Box", {}, {0, 0, 0, 1}, {}, {0, {}, true});
    EXPECT_TRUE(client->IsMine(roomObject));

    ASSERT_TRUE(client->Call(view, "UpdateHP", CallTarget::All(), {uint8_t(3)}));
    ASSERT_EQ(events.calls.size(), 1u);  // inside the call
    // The only client is also the master, so a call to the master runs its own handler and the
    // count goes from 1 to 2. A call to the others finds no receiver and leaves it at 2, yet still
    // returns true.
    ASSERT_TRUE(client->Call(view, "CreateSceneObj", CallTarget::MasterClient(), {}));
    EXPECT_EQ(events.calls.size(), 2u);
    ASSERT_TRUE(client->Call(view, "OnJetFlyR", CallTarget::Others(), {}));
    EXPECT_EQ(events.calls.size(), 2u);  // nobody else

    ASSERT_TRUE(client->SetRoomProperties({{"st", std::string("51.5")}}));
    EXPECT_EQ(client->Room().properties.at("st"), Value("51.5"));
    client->Service();
    EXPECT_TRUE(events.Saw("Properties st=\"51.5\""));

    EXPECT_DOUBLE_EQ(client->NetworkTime(), 50);
    // Network time follows the local clock with no offset: 50 at the start, 52.5 after advancing
    // by 2.5.
    clock.Advance(2.5);
    EXPECT_DOUBLE_EQ(client->NetworkTime(), 52.5);

    ASSERT_TRUE(client->Destroy(view));
    EXPECT_EQ(client->FindObject(view), nullptr);
}

TEST_F(Offline, JoinsSucceedAtOnceAndLeavingReturnsToTheMaster) {
    // With no rooms to search, the random join enters a local room that takes the filter as its
    // properties, so "mp" reads back as 3.
    ASSERT_TRUE(client->JoinRandomRoom({{"mp", int32_t(3)}}, 1));
    EXPECT_TRUE(client->InRoom());
    EXPECT_EQ(client->Room().properties.at("mp"), Value(int32_t(3)));
    ASSERT_TRUE(client->LeaveRoom());
    // No Service() call separates leaving from the next join, so LeaveRoom must have changed the
    // state by the time it returns.
    ASSERT_TRUE(client->JoinRoom("Named"));
    EXPECT_EQ(client->RoomName(), "Named");
    client->Service();
    // Drops the lines of the earlier joins, so the exact comparison below covers only the switch
    // back: the room is left first, then the connection ends.
    events.Clear();
    ASSERT_TRUE(client->SetOfflineMode(false));
    client->Service();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"LeftRoom", "Disconnected 0"}));
    EXPECT_STREQ(client->StateName(), "disconnected");
}

}  // namespace
