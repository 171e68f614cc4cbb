// Three room servers sharing one Redis act as one service: players joining through any of them
// meet in the same rooms, every entry point lists the same rooms, a server that dies takes only
// its own rooms with it, and the servers ride out a Redis restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "LocalCluster.h"
#include "support/CaseNames.h"
#include "netservice/MessageCodec.h"

namespace clustertest {
namespace {

constexpr const char* kApp = "cluster-test";
// The match the players look for, as a game would name it: a mode and a map by number.
constexpr uint8_t kPvP = 0;
constexpr uint8_t kCity = 3;

class ClusterOfThree : public testing::Test {
protected:
    void SetUp() override {
        if (RedisServerPath().empty()) {
            GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
        }
        ASSERT_TRUE(cluster.StartRedis()) << "Redis did not start on port " << cluster.redisPort;
        ASSERT_TRUE(cluster.StartServers(3)) << "the three servers did not register";
    }

    Player& AddPlayer(int entry, double linkTimeout = 8) {
        players.push_back(std::make_unique<Player>(cluster.servers[entry].port,
                                                   "P" + std::to_string(players.size() + 1),
                                                   linkTimeout));
        Player& p = *players.back();
        EXPECT_TRUE(p.client->Connect(kApp));
        return p;
    }

    bool Until(const std::function<bool()>& done, double seconds = 10) {
        return ServiceUntil(players, done, seconds);
    }

    static RoomOptions MatchOptions(uint8_t map = kCity) {
        RoomOptions o;
        o.maxPlayers = 10;
        o.properties = {{"mode", kPvP}, {"map", map}};
        o.lobbyKeys = {"mode", "map"};
        return o;
    }
    // The filter names the numbers with another type than the rooms, as the menus do.
    static PropertyMap MatchFilter() { return {{"mode", int32_t{kPvP}}, {"map", int32_t{kCity}}}; }

    // Thirty players through the three entry points in turn ask, in a shuffled order and all
    // at once, to join a City PvP match or make one.
    void FillThreeRooms(double linkTimeout = 8) {
        std::vector<Player*> joining;
        for (int i = 0; i < 30; ++i) joining.push_back(&AddPlayer(i % 3, linkTimeout));
        ASSERT_TRUE(Until([&] {
            return std::all_of(joining.begin(), joining.end(), [](Player* p) {
                return p->client->State() == ConnectionState::Connected;
            });
        }));
        std::shuffle(joining.begin(), joining.end(), std::mt19937(22));
        for (Player* p : joining) {
            ASSERT_TRUE(p->client->JoinOrCreateRoom(MatchFilter(), 10, "", MatchOptions()));
        }
        ASSERT_TRUE(Until([&] {
            return std::all_of(joining.begin(), joining.end(), [](Player* p) {
                return p->client->InRoom() && p->client->Players().size() == 10;
            });
        })) << Summary();
    }

    std::map<std::string, std::vector<Player*>> ByRoom() {
        std::map<std::string, std::vector<Player*>> rooms;
        for (auto& p : players) {
            if (p->client->InRoom()) rooms[p->client->RoomName()].push_back(p.get());
        }
        return rooms;
    }

    std::string Summary() {
        std::string out;
        for (auto& p : players) {
            out += p->client->Nickname() + ": " + p->client->StateName() + " " +
                   p->client->RoomName() + " (" + std::to_string(p->client->Players().size()) +
                   ")";
            if (!p->events.lines.empty()) out += " last " + p->events.lines.back();
            out += "\n";
        }
        return out;
    }

    // A call from the first member reaches every other member of the room.
    bool CallReachesEveryone(const std::vector<Player*>& members, const std::string& tag) {
        if (members.empty() || !members[0]->client->Call(0, "Shout", CallTarget::Others(),
                                                         {std::string(tag)})) {
            return false;
        }
        return Until(
            [&] {
                return std::all_of(members.begin() + 1, members.end(), [&](Player* p) {
                    return std::any_of(p->events.calls.begin(), p->events.calls.end(),
                                       [&](const RemoteCall& c) {
                                           return c.method == "Shout" && !c.args.empty() &&
                                                  c.args[0] == Value(tag);
                                       });
                });
            },
            5);
    }

    Player& Observer(int entry) {
        Player& p = AddPlayer(entry);
        EXPECT_TRUE(Until([&] { return p.client->State() == ConnectionState::Connected; }));
        EXPECT_TRUE(p.client->JoinLobby());
        EXPECT_TRUE(Until([&] { return p.client->InLobby(); }));
        return p;
    }

    static std::string Listing(const Player& p) {
        std::string out;
        for (auto& r : p.client->RoomList()) {
            out += r.name + " " + std::to_string(r.playerCount) + "/" + std::to_string(r.maxPlayers);
            for (auto& [key, value] : r.lobbyProperties) out += " " + key + "=" + Describe(value);
            out += "\n";
        }
        return out;
    }

    LocalCluster cluster;
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(ClusterOfThree, ThirtyPlayersJoiningAtRandomFillThreeRoomsOfTen) {
    FillThreeRooms();
    auto rooms = ByRoom();
    ASSERT_EQ(rooms.size(), 3u) << Summary();
    std::set<int> holders;
    for (auto& [name, members] : rooms) {
        EXPECT_EQ(members.size(), 10u) << name;
        // Everyone in a room sees the same ten players.
        for (Player* p : members) EXPECT_EQ(p->client->Players(), members[0]->client->Players());
        holders.insert(cluster.HolderOf(name));
    }
    // Each room went to the least-loaded server: one room on each.
    EXPECT_EQ(holders, (std::set<int>{0, 1, 2}));
    uint64_t redirected = 0;
    for (auto& p : players) {
        redirected += p->client->Stats().redirectsFollowed;
        for (auto& line : p->events.lines) EXPECT_EQ(line.find("Failed"), std::string::npos) << line;
    }
    // Two players in three entered through a server that does not hold their room.
    EXPECT_GE(redirected, 10u);
}

TEST_F(ClusterOfThree, RoomListsAgreeAcrossEntryPoints) {
    FillThreeRooms();
    // A room by name, made through one server and joined through the others.
    Player& maker = AddPlayer(1);
    ASSERT_TRUE(Until([&] { return maker.client->State() == ConnectionState::Connected; }));
    ASSERT_TRUE(maker.client->CreateRoom("Side", MatchOptions(7)));
    ASSERT_TRUE(Until([&] { return maker.client->InRoom(); })) << maker.events.lines.back();
    for (int entry : {0, 2}) {
        Player& p = AddPlayer(entry);
        ASSERT_TRUE(Until([&] { return p.client->State() == ConnectionState::Connected; }));
        ASSERT_TRUE(p.client->JoinRoom("Side"));
        ASSERT_TRUE(Until([&] { return p.client->InRoom(); })) << p.events.lines.back();
        EXPECT_EQ(p.client->RoomName(), "Side");
    }
    std::vector<Player*> observers{&Observer(0), &Observer(1), &Observer(2)};
    auto complete = [](const Player& p) {
        auto& list = p.client->RoomList();
        size_t full = std::count_if(list.begin(), list.end(),
                                    [](const RoomInfo& r) { return r.playerCount == 10; });
        bool side = std::any_of(list.begin(), list.end(), [](const RoomInfo& r) {
            return r.name == "Side" && r.playerCount == 3;
        });
        return list.size() == 4 && full == 3 && side;
    };
    ASSERT_TRUE(Until([&] {
        return std::all_of(observers.begin(), observers.end(),
                           [&](Player* p) { return complete(*p); });
    })) << Listing(*observers[0]) << "--\n" << Listing(*observers[1]) << "--\n" << Listing(*observers[2]);
    EXPECT_EQ(Listing(*observers[0]), Listing(*observers[1]));
    EXPECT_EQ(Listing(*observers[0]), Listing(*observers[2]));
    EXPECT_NE(Listing(*observers[0]).find("Side 3/10 map=7 mode=0"), std::string::npos)
        << Listing(*observers[0]);
}

TEST_F(ClusterOfThree, AKilledServersRoomsLeaveTheListsAndTheOtherMatchesGoOn) {
    FillThreeRooms(2);
    auto rooms = ByRoom();
    ASSERT_EQ(rooms.size(), 3u);
    std::string lost;
    for (auto& [name, members] : rooms) {
        if (cluster.HolderOf(name) == 0) lost = name;
    }
    ASSERT_FALSE(lost.empty());
    std::vector<Player*> observers{&Observer(1), &Observer(2)};
    ASSERT_TRUE(Until([&] {
        return std::all_of(observers.begin(), observers.end(),
                           [](Player* p) { return p->client->RoomList().size() == 3; });
    }));

    cluster.KillServer(0);
    // Gone from every list once its registration runs out (plus a heartbeat and a list's
    // interval).
    EXPECT_TRUE(Until(
        [&] {
            return std::all_of(observers.begin(), observers.end(), [&](Player* p) {
                auto& list = p->client->RoomList();
                return list.size() == 2 &&
                       std::none_of(list.begin(), list.end(),
                                    [&](const RoomInfo& r) { return r.name == lost; });
            });
        },
        LocalCluster::kExpiry + 1.5))
        << Listing(*observers[0]);
    // Its players take the connection-lost path.
    EXPECT_TRUE(Until(
        [&] {
            return std::all_of(rooms[lost].begin(), rooms[lost].end(), [](Player* p) {
                return p->events.Saw("ConnectionFailed " +
                                     std::to_string(int(DisconnectCause::TimedOut)));
            });
        },
        6));
    // The other two matches go on: all ten still there, and their calls arrive.
    for (auto& [name, members] : rooms) {
        if (name == lost) continue;
        for (Player* p : members) {
            EXPECT_TRUE(p->client->InRoom());
            EXPECT_EQ(p->client->Players().size(), 10u);
        }
        EXPECT_TRUE(CallReachesEveryone(members, "after the loss of " + lost)) << name;
    }
}

TEST_F(ClusterOfThree, ARedisRestartIsSurvived) {
    FillThreeRooms();
    auto rooms = ByRoom();
    ASSERT_EQ(rooms.size(), 3u);
    const std::string target = rooms.begin()->first;
    int holder = cluster.HolderOf(target);
    ASSERT_GE(holder, 0);
    Player& newcomer = AddPlayer((holder + 1) % 3);
    ASSERT_TRUE(Until([&] { return newcomer.client->State() == ConnectionState::Connected; }));

    cluster.KillRedis();
    // Every server notices, says so in its log and its metrics.
    EXPECT_TRUE(Until(
        [&] {
            for (int s = 0; s < 3; ++s) {
                if (cluster.Metric(s, "room_server_directory_up") != 0) return false;
            }
            return true;
        },
        4));
    for (int s = 0; s < 3; ++s) {
        EXPECT_NE(cluster.Log(s).find("room directory lost"), std::string::npos) << cluster.Log(s);
    }
    // The running matches go on.
    for (auto& [name, members] : rooms) {
        EXPECT_TRUE(CallReachesEveryone(members, "while the directory is gone")) << name;
    }
    // A join into another server's room is refused with the reason.
    ASSERT_TRUE(newcomer.client->JoinRoom(target));
    EXPECT_TRUE(Until([&] {
        return newcomer.events.Saw(std::string("JoinRoomFailed ") +
                                   ErrorText(ErrorCode::DirectoryUnavailable));
    })) << (newcomer.events.lines.empty() ? "" : newcomer.events.lines.back());

    ASSERT_TRUE(cluster.StartRedis());
    // The servers register again, with their rooms.
    const std::string roomsKey = std::string("rooms:rooms:") + std::to_string(strlen(kApp)) + ":" + kApp;
    EXPECT_TRUE(Until([&] {
        return cluster.RegisteredServers() == 3 && cluster.Redis({"ZCARD", roomsKey}) == "3";
    }, 4));
    for (int s = 0; s < 3; ++s) {
        EXPECT_TRUE(Until([&] { return cluster.Log(s).find("room directory reachable again") !=
                                       std::string::npos; }, 2))
            << cluster.Log(s);
    }
    // With a seat free, the join through the other server works again, by redirect.
    Player* leaver = rooms[target].back();
    ASSERT_TRUE(leaver->client->LeaveRoom());
    // The server's word that it is out, and the freed seat in the directory, which the server's
    // directory thread writes a moment later.
    ASSERT_TRUE(Until([&] { return leaver->client->State() == ConnectionState::Connected; }));
    const std::string targetKey = LocalCluster::RoomKey(target, kApp);
    ASSERT_TRUE(Until([&] { return cluster.Redis({"HGET", targetKey, "players"}) == "9"; }, 4))
        << cluster.Redis({"HGET", targetKey, "players"});
    ASSERT_TRUE(newcomer.client->JoinRoom(target));
    EXPECT_TRUE(Until([&] { return newcomer.client->InRoom(); }))
        << (newcomer.events.lines.empty() ? "" : newcomer.events.lines.back());
    EXPECT_EQ(newcomer.client->RoomName(), target);
    EXPECT_EQ(newcomer.client->Players().size(), 10u);
    EXPECT_EQ(newcomer.client->Stats().redirectsFollowed, 1u);
}

}  // namespace
}  // namespace clustertest

namespace clustertest {
namespace {

TEST(ClusterStart, AServerStartedBeforeItsDirectoryPlaysAloneAndRegistersOnceItComesUp) {
    if (RedisServerPath().empty()) GTEST_SKIP() << "redis-server is not installed";
    LocalCluster cluster;
    cluster.ChooseRedisPort();
    ASSERT_TRUE(cluster.StartServers(1, false));
    ASSERT_TRUE(cluster.servers[0].process->WaitForError("cannot be reached", 5))
        << cluster.Log(0);
    // Alone, it still holds rooms.
    Player p(cluster.servers[0].port, "early");
    ASSERT_TRUE(p.client->Connect(kApp));
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            p.client->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(until([&] { return p.client->State() == ConnectionState::Connected; }));
    ASSERT_TRUE(p.client->CreateRoom("Early", {}));
    ASSERT_TRUE(until([&] { return p.client->InRoom(); }));

    ASSERT_TRUE(cluster.StartRedis());
    EXPECT_TRUE(until([&] { return cluster.RegisteredServers() == 1 && cluster.HolderOf("Early") == 0; }));
}

struct BadAddress {
    const char* what;
    std::vector<std::string> args;
};

void PrintTo(const BadAddress& c, std::ostream* os) {
    *os << c.what;
}

class ClusterOptions : public testing::TestWithParam<BadAddress> {};

TEST_P(ClusterOptions, AreRefusedWithAOneLineReason) {
    std::vector<std::string> argv{TR_ROOM_SERVER_PATH, "--port", "0"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    ProcessRunner server(argv);
    ASSERT_TRUE(server.Wait(5));
    EXPECT_EQ(server.ExitCode(), 2);
    std::string errors = server.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("room-server: ", 0), 0u) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ClusterOptions,
    testing::Values(BadAddress{"another scheme", {"--cluster", "http://127.0.0.1:6379"}},
                    BadAddress{"a port out of range", {"--cluster", "redis://127.0.0.1:70000"}},
                    BadAddress{"no host", {"--cluster", "redis://:6379"}},
                    BadAddress{"any address without a public one",
                               {"--cluster", "redis://127.0.0.1:6379", "--bind", "0.0.0.0"}}),
    testsupport::NamedByWhat<BadAddress>);

}  // namespace
}  // namespace clustertest
