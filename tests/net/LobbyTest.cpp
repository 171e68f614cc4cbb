// The default lobby: room lists with their lobby-visible properties, updates as rooms change,
// throttling, a stable order, and separation of application versions.

#include <gtest/gtest.h>

#include "NetHarness.h"

namespace {

using namespace nettest;

// Keys and properties differ in both directions: "st" is a lobby key without a value yet, and
// "secret" is a property that is not a lobby key and so must stay out of the lists.
RoomOptions ListedOptions(uint8_t mode) {
    RoomOptions o;
    o.maxPlayers = 10;
    o.properties = {{"md", mode}, {"mp", uint8_t(3)}, {"sv", uint8_t(0)}, {"secret", int32_t(7)}};
    o.lobbyKeys = {"st", "md", "mp", "sv"};
    return o;
}

// Returns null when the room is not listed. Look the room up again after stepping rather than keep
// the pointer, since a new list may replace the entry.
const RoomInfo* Find(Client& c, const std::string& name) {
    for (auto& r : c.RoomList()) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

// Client 0 watches from the lobby while the other three stay outside it and are free to create and
// join rooms.
class Lobby : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
        ASSERT_TRUE(watcher()->JoinLobby());
        ASSERT_TRUE(net.StepUntil([&] { return watcher()->InLobby(); }));
    }
    TestClient& watcher() { return net[0]; }

    NetHarness net;
};

TEST_F(Lobby, ListsRoomsWithTheirLobbyVisibleProperties) {
    ASSERT_TRUE(net[1]->CreateRoom("Arena", ListedOptions(1)));
    ASSERT_TRUE(net.StepUntil([&] { return Find(*watcher().client, "Arena") != nullptr; }));
    const RoomInfo* r = Find(*watcher().client, "Arena");
    EXPECT_EQ(r->playerCount, 1);
    EXPECT_EQ(r->maxPlayers, 10);
    EXPECT_TRUE(r->open);
    // Only the declared keys travel; "st" is declared but not yet set.
    PropertyMap expected{{"md", uint8_t(1)}, {"mp", uint8_t(3)}, {"sv", uint8_t(0)}};
    EXPECT_EQ(r->lobbyProperties, expected);
}

TEST_F(Lobby, ListsFollowPlayersAndPropertiesAndClosedRooms) {
    ASSERT_TRUE(net.Gather("Arena", {&net[1]}, ListedOptions(1)));
    // The join is not awaited by itself; the player count of 2 in the watcher's list shows that it
    // went through.
    ASSERT_TRUE(net[2]->JoinRoom("Arena"));
    ASSERT_TRUE(net.StepUntil([&] {
        auto* r = Find(*watcher().client, "Arena");
        return r && r->playerCount == 2;
    }));
    ASSERT_TRUE(net[1]->SetRoomProperties({{"st", std::string("123.5")}}));
    ASSERT_TRUE(net.StepUntil([&] {
        auto* r = Find(*watcher().client, "Arena");
        return r && r->lobbyProperties.count("st");
    }));
    EXPECT_EQ(Find(*watcher().client, "Arena")->lobbyProperties.at("st"), Value("123.5"));

    ASSERT_TRUE(net[2]->LeaveRoom());
    ASSERT_TRUE(net.StepUntil([&] { return Find(*watcher().client, "Arena")->playerCount == 1; }));
    // The last player leaves here, and the room has to disappear from the list with them.
    ASSERT_TRUE(net[1]->LeaveRoom());
    ASSERT_TRUE(net.StepUntil([&] { return Find(*watcher().client, "Arena") == nullptr; }));
}

TEST_F(Lobby, InvisibleRoomsAreNotListed) {
    RoomOptions hidden = ListedOptions(1);
    hidden.visible = false;
    ASSERT_TRUE(net[1]->CreateRoom("Hidden", hidden));
    ASSERT_TRUE(net[2]->CreateRoom("Shown", ListedOptions(1)));
    // Seeing "Shown", which was created second, proves that lists still reach the watcher, so the
    // absence of "Hidden" means something. The further second would catch a late entry.
    ASSERT_TRUE(net.StepUntil([&] { return Find(*watcher().client, "Shown") != nullptr; }));
    net.StepFor(1);
    EXPECT_EQ(Find(*watcher().client, "Hidden"), nullptr);
}

TEST_F(Lobby, ListsAreThrottledAndInAStableOrder) {
    // Lets updates left over from the set-up pass first, so that the count taken next is a settled
    // starting point.
    net.StepFor(1);
    int before = watcher().events.Count("RoomListUpdated");
    // Three rooms within a few milliseconds make one list, not three.
    ASSERT_TRUE(net[3]->CreateRoom("Charlie", ListedOptions(1)));
    // The rooms are created as Charlie, Alpha, Bravo, so the expected alphabetical order cannot be
    // mere creation order.
    ASSERT_TRUE(net[1]->CreateRoom("Alpha", ListedOptions(1)));
    ASSERT_TRUE(net[2]->CreateRoom("Bravo", ListedOptions(1)));
    ASSERT_TRUE(net.StepUntil([&] { return watcher()->RoomList().size() == 3; }));
    // The wait ends as soon as three rooms are listed; two more seconds give a surplus update time
    // to show up in the count.
    net.StepFor(2);
    EXPECT_EQ(watcher().events.Count("RoomListUpdated") - before, 1);
    std::vector<std::string> names;
    for (auto& r : watcher()->RoomList()) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
}

TEST(LobbyVersions, ClientsOfDifferentVersionsNeverSeeEachOthersRooms) {
    NetHarness net;
    auto& oldClient = net.AddClient(0, "v1");
    auto& newClient = net.AddClient(0, "v2");
    auto& newWatcher = net.AddClient(0, "v2");
    ASSERT_TRUE(net.ConnectAll());
    oldClient->JoinLobby();
    newWatcher->JoinLobby();
    ASSERT_TRUE(newClient->CreateRoom("Same", ListedOptions(1)));
    ASSERT_TRUE(net.StepUntil([&] { return newWatcher->RoomList().size() == 1; }));
    // The old client gets another second in the lobby after the room is known to be listed for v2,
    // so an empty list is not just a late one.
    net.StepFor(1);
    EXPECT_TRUE(oldClient->RoomList().empty());
    // Nor can they join them, or take their names.
    ASSERT_TRUE(oldClient->LeaveLobby());
    // Leaving the lobby needs an answer from the server, and these 50 ms give it time before the
    // next request.
    net.StepFor(0.05);
    // True means that the request went out, not that it succeeded; the refusal arrives as a
    // notification.
    ASSERT_TRUE(oldClient->JoinRoom("Same"));
    ASSERT_TRUE(net.StepUntil(
        [&] { return oldClient.events.Saw("JoinRoomFailed no room with that name"); }));
    // The name is still in use under v2, so success here shows that names are kept apart by
    // version.
    ASSERT_TRUE(oldClient->CreateRoom("Same", {}));
    ASSERT_TRUE(net.StepUntil([&] { return oldClient->InRoom(); }));
}

}  // namespace
