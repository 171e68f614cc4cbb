// Join-or-create: players who ask for the same kind of room at the same moment gather in one
// room until it is full, then in the next, never each in a room of their own. Over the
// in-process network here and over real sockets against the room-server program below.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <thread>

#include "NetHarness.h"
#include "ProcessRunner.h"
#include "netservice/EnetTransport.h"

// Inside the harness's namespace rather than with a using-directive: the unity build shares
// this file's scope with the engine bridge tests.
namespace nettest {
namespace {

// Exercises JoinOrCreateRoom, which takes a property filter and a room size to look for, then a
// name and the options used if a room has to be made. The fixture's tests queue requests on
// harness clients and step the shared clock until they settle; the last test polls real clients
// against a deadline on the wall clock. Success is read from two sides: how the clients are spread
// over room names, and how often CreatedRoom was recorded. The filter holds int32_t values while
// the rooms hold uint8_t ones, so the tests that expect a join also need matching to look past
// integer width.
const PropertyMap kCityPvp = {{"md", int32_t(0)}, {"mp", int32_t(3)}};

// The lobbyKeys entries name the same two properties the filter asks for. Callers that need a room
// the filter must pass by change "mp" on the returned copy.
RoomOptions CityPvpRoom(uint8_t maxPlayers) {
    RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.properties = {{"md", uint8_t(0)}, {"mp", uint8_t(3)}};
    o.lobbyKeys = {"md", "mp"};
    return o;
}

// Room name to the number of clients in it.
template <class Clients>
std::map<std::string, int> Occupancy(Clients& clients) {
    // Clients outside a room are left out, so the counts add up to the number of clients only when
    // all are inside. The double dereference goes through the unique_ptr and then the element's
    // own operator->, which is why both TestClient and the socket test's Player can be counted
    // here.
    std::map<std::string, int> rooms;
    for (auto& c : clients) {
        if ((*c)->InRoom()) ++rooms[(*c)->RoomName()];
    }
    return rooms;
}

class JoinOrCreate : public testing::Test {
protected:
    // A failed ASSERT_TRUE in here returns from Add() alone; the calling test runs on with the
    // failure recorded.
    void Add(int n) {
        for (int i = 0; i < n; ++i) net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
    }
    bool AllInRooms() {
        return std::all_of(net.clients.begin(), net.clients.end(),
                           [](auto& c) { return c->client->InRoom(); });
    }
    NetHarness net;
};

TEST_F(JoinOrCreate, PlayersAskingAtTheSameMomentFillOneRoomThenTheNext) {
    Add(9);
    // Every request leaves before the server sees any of them.
    for (auto& c : net.clients) {
        ASSERT_TRUE(c->client->JoinOrCreateRoom(kCityPvp, 4, "", CityPvpRoom(4)));
    }
    ASSERT_TRUE(net.StepUntil([&] { return AllInRooms(); }));
    // Nine players at four to a room make 4 + 4 + 1. The map is ordered by room name, which says
    // nothing of size, hence the sort before comparing.
    auto rooms = Occupancy(net.clients);
    ASSERT_EQ(rooms.size(), 3u);
    std::vector<int> sizes;
    for (auto& [name, n] : rooms) sizes.push_back(n);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{1, 4, 4}));
    int created = 0;
    // CreatedRoom must reach just the player whose request made the room, so nine requests may
    // yield only three of them.
    for (auto& c : net.clients) created += c->events.Count("CreatedRoom");
    EXPECT_EQ(created, 3);
    EXPECT_EQ(net.server->RoomCount(), 3u);
}

TEST_F(JoinOrCreate, JoinsTheOldestMatchingRoomAndPassesOthersBy) {
    Add(4);
    // Made first, so it would win on age alone; its "mp" of 5 against the filter's 3 is what rules
    // it out.
    ASSERT_TRUE(net.Gather("Other map", {&net[0]}, [] {
        RoomOptions o = CityPvpRoom(4);
        o.properties["mp"] = uint8_t(5);
        return o;
    }()));
    ASSERT_TRUE(net.Gather("Older", {&net[1]}, CityPvpRoom(4)));
    ASSERT_TRUE(net.Gather("Newer", {&net[2]}, CityPvpRoom(4)));
    // "Mine" is only the name for a room that would have to be made. With "Older" matching and
    // holding one of its four players, the name must go unused.
    ASSERT_TRUE(net[3]->JoinOrCreateRoom(kCityPvp, 4, "Mine", CityPvpRoom(4)));
    ASSERT_TRUE(net.StepUntil([&] { return net[3]->InRoom(); }));
    EXPECT_EQ(net[3]->RoomName(), "Older");
    EXPECT_FALSE(net[3].events.Saw("CreatedRoom"));
    EXPECT_EQ(net[3]->Players().size(), 2u);
}

TEST_F(JoinOrCreate, ANewRoomTakesTheOptionsAndAFreshNameWhenTheAskedOneIsTaken) {
    Add(2);
    RoomOptions closed = CityPvpRoom(4);
    // The properties still match the filter, so being closed is the one thing that keeps the
    // player out. The room goes on holding its name, which forces the new one to be called
    // something else.
    closed.open = false;
    ASSERT_TRUE(net.Gather("Arena", {&net[0]}, closed));
    ASSERT_TRUE(net[1]->JoinOrCreateRoom(kCityPvp, 4, "Arena", CityPvpRoom(4)));
    ASSERT_TRUE(net.StepUntil([&] { return net[1]->InRoom(); }));
    EXPECT_TRUE(net[1].events.Saw("CreatedRoom"));
    EXPECT_NE(net[1]->RoomName(), "Arena");
    EXPECT_FALSE(net[1]->RoomName().empty());
    EXPECT_EQ(net[1]->Room().maxPlayers, 4);
    EXPECT_EQ(net[1]->Room().properties.at("mp"), Value(uint8_t(3)));
    EXPECT_TRUE(net[1]->IsMaster());
}

TEST(JoinOrCreateLimits, WhenNoRoomCanBeMadeItFailsAsACreationAndLeavesTheClientReady) {
    RoomServerConfig config = NetHarness::QuietConfig();
    // The single place is taken by a room whose "mp" is 9, so the request for 3 can neither join
    // nor create.
    config.maxRooms = 1;
    NetHarness net(config);
    net.AddClient();
    net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    RoomOptions otherMap = CityPvpRoom(4);
    otherMap.properties["mp"] = uint8_t(9);
    ASSERT_TRUE(net.Gather("Full house", {&net[0]}, otherMap));
    ASSERT_TRUE(net[1]->JoinOrCreateRoom(kCityPvp, 4, "", CityPvpRoom(4)));
    ASSERT_TRUE(net.StepUntil([&] {
        return net[1].events.Saw("CreateRoomFailed the server holds as many rooms as it may");
    }));
    // After the refusal the client must be back in a state from which it can ask again, which the
    // next request proves: it filters on "mp" alone and gives a size of 0, and is expected to
    // accept the room made for four.
    EXPECT_STREQ(net[1]->StateName(), "connected");
    ASSERT_TRUE(net[1]->JoinOrCreateRoom({{"mp", int32_t(9)}}, 0, "", CityPvpRoom(4)));
    EXPECT_TRUE(net.StepUntil([&] { return net[1]->InRoom(); }));
    EXPECT_EQ(net[1]->RoomName(), "Full house");
}

TEST(JoinOrCreateOffline, MakesTheLocalRoomWithTheOptions) {
    Client c;
    Recorder events;
    c.SetListener(&events);
    ASSERT_TRUE(c.SetOfflineMode(true));
    c.Service();
    ASSERT_TRUE(c.JoinOrCreateRoom(kCityPvp, 4, "Solo", CityPvpRoom(4)));
    c.Service();
    ASSERT_TRUE(c.InRoom());
    EXPECT_TRUE(events.Saw("CreatedRoom"));
    // The expected value is the uint8_t from the options, not the int32_t from the filter: the
    // filter only selects rooms, the options furnish them.
    EXPECT_EQ(c.Room().properties.at("mp"), Value(uint8_t(3)));
}

// Ten players of one process on a real room-server over loopback: all ask in the same instant.
TEST(JoinOrCreateOverSockets, TenPlayersAtOnceEndInOneRoom) {
    // Port 0 lets the system pick a free port, so parallel runs don't collide. The number is then
    // read from the server's first line, after its last colon.
    ProcessRunner server({TR_ROOM_SERVER_PATH, "--port", "0", "--log-level", "warning"});
    std::string line = server.ReadLine(10);
    ASSERT_NE(line.find("listening on 127.0.0.1:"), std::string::npos) << server.Errors();
    int port = std::stoi(line.substr(line.rfind(':') + 1));

    struct Player {
        std::unique_ptr<Client> client;
        Recorder events;
        Client* operator->() { return client.get(); }
    };
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 10; ++i) {
        // Each Player lives on the heap because its client keeps a pointer to its events; growing
        // the vector moves only the unique_ptr, not the Recorder.
        auto p = std::make_unique<Player>();
        ClientConfig config;
        config.logger = Logger(LogLevel::Off, nullptr);
        config.transportFactory = [port] {
            return std::make_unique<EnetClientTransport>(
                EnetClientConfig{"127.0.0.1", static_cast<uint16_t>(port), 5});
        };
        p->client = std::make_unique<Client>(std::move(config));
        p->client->SetListener(&p->events);
        ASSERT_TRUE(p->client->Connect("city-v1"));
        players.push_back(std::move(p));
    }
    // Real sockets need real time, so this polls against a steady clock instead of stepping a
    // manual one. Every client is serviced before each check, and false comes back once the
    // fifteen seconds are used up.
    auto serviceUntil = [&](auto done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            for (auto& p : players) p->client->Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    // Everyone must be connected before the first request is queued, or the requests would be
    // spread out by the connection handshakes.
    ASSERT_TRUE(serviceUntil([&] {
        return std::all_of(players.begin(), players.end(), [](auto& p) {
            return p->client->State() == ConnectionState::Connected;
        });
    }));
    for (auto& p : players)
        ASSERT_TRUE(p->client->JoinOrCreateRoom(kCityPvp, 10, "", CityPvpRoom(10)));
    // Sent in one burst: each Service() above flushes, so flush all before any reply comes.
    for (auto& p : players) p->client->Service();
    // InRoom() alone could hold before a client has heard of the later arrivals. Waiting for ten
    // players in each view also means that a split into two rooms never satisfies it and ends in
    // the time-out.
    ASSERT_TRUE(serviceUntil([&] {
        return std::all_of(players.begin(), players.end(), [](auto& p) {
            return p->client->InRoom() && p->client->Players().size() == 10;
        });
    }));
    auto rooms = Occupancy(players);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms.begin()->second, 10);
    int created = 0;
    for (auto& p : players) created += p->events.Count("CreatedRoom");
    EXPECT_EQ(created, 1);

    // The server program has to end by itself on SIGTERM, within the time given to Wait().
    server.Signal(SIGTERM);
    EXPECT_TRUE(server.Wait(10));
}

}  // namespace
}  // namespace nettest
