// A Redis that stalls (here stopped with SIGSTOP) for a few seconds but then answers is slow,
// not lost: the servers keep relaying their rooms' calls all the while, a join asked during the
// stall ends in its room once Redis answers, and no server counts the directory as lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "LocalCluster.h"

namespace clustertest {
namespace {

constexpr const char* kStallApp = "stall-test";
// Long enough that a stall of kStall seconds, with a beat just before it, lets no registration
// lapse; a stall longer than a second would have cost the directory with a one-second cap.
constexpr double kStallExpiry = 8;
constexpr auto kStall = std::chrono::milliseconds(2500);

class StalledRedis : public testing::Test {
protected:
    void SetUp() override {
        if (RedisServerPath().empty()) {
            GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
        }
        ASSERT_TRUE(cluster.StartRedis());
        ASSERT_TRUE(cluster.StartServers(2, true, kStallExpiry));
    }
    void TearDown() override { cluster.PauseRedis(false); }

    Player& AddPlayer(int entry) {
        players.push_back(std::make_unique<Player>(cluster.servers[entry].port,
                                                   "P" + std::to_string(players.size() + 1)));
        EXPECT_TRUE(players.back()->client->Connect(kStallApp));
        return *players.back();
    }
    bool Until(const std::function<bool()>& done, double seconds = 10) {
        return ServiceUntil(players, done, seconds);
    }
    static size_t CallsNamed(const Player& p, const std::string& method) {
        return std::count_if(p.events.calls.begin(), p.events.calls.end(),
                             [&](const RemoteCall& c) { return c.method == method; });
    }

    LocalCluster cluster;
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(StalledRedis, IsWaitedForWhileTheRoomsTrafficFlows) {
    Player& a = AddPlayer(0);
    Player& b = AddPlayer(0);
    ASSERT_TRUE(Until([&] {
        return std::all_of(players.begin(), players.end(), [](auto& p) {
            return p->client->State() == ConnectionState::Connected;
        });
    }));
    RoomOptions options;
    options.maxPlayers = 4;
    ASSERT_TRUE(a.client->CreateRoom("Yard", options));
    ASSERT_TRUE(Until([&] { return a.client->InRoom(); }));
    ASSERT_TRUE(b.client->JoinRoom("Yard"));
    ASSERT_TRUE(Until([&] { return b.client->InRoom(); }));
    const int holder = cluster.HolderOf("Yard", kStallApp);
    ASSERT_GE(holder, 0);
    Player& newcomer = AddPlayer(1 - holder);
    ASSERT_TRUE(Until([&] { return newcomer.client->State() == ConnectionState::Connected; }));

    cluster.PauseRedis(true);
    // Through the other server: a reservation there, then a seat claimed at the holder.
    ASSERT_TRUE(newcomer.client->JoinRoom("Yard"));
    size_t exchanged = 0;
    auto resume = std::chrono::steady_clock::now() + kStall;
    while (std::chrono::steady_clock::now() < resume) {
        ++exchanged;
        ASSERT_TRUE(a.client->Call(0, "Ping", CallTarget::Others(), {}));
        ASSERT_TRUE(Until([&] { return CallsNamed(b, "Ping") == exchanged; }, 5)) << exchanged;
        ASSERT_TRUE(b.client->Call(0, "Pong", CallTarget::Others(), {}));
        ASSERT_TRUE(Until([&] { return CallsNamed(a, "Pong") == exchanged; }, 5)) << exchanged;
    }
    // Still waiting: Redis has not answered anything yet.
    EXPECT_FALSE(newcomer.client->InRoom());
    EXPECT_TRUE(newcomer.events.lines.empty() || newcomer.events.lines.back() == "Connected" ||
                newcomer.events.lines.back() == "ConnectedToMaster")
        << newcomer.events.lines.back();
    cluster.PauseRedis(false);

    EXPECT_TRUE(Until([&] { return newcomer.client->InRoom(); }))
        << (newcomer.events.lines.empty() ? "" : newcomer.events.lines.back());
    EXPECT_EQ(newcomer.client->RoomName(), "Yard");
    EXPECT_EQ(newcomer.client->Stats().redirectsFollowed, 1u);
    EXPECT_TRUE(Until([&] { return a.client->Players().size() == 3; }));
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(cluster.Log(s).find("room directory lost"), std::string::npos) << cluster.Log(s);
        EXPECT_EQ(cluster.Metric(s, "room_server_directory_losses_total"), 0) << "server " << s;
        EXPECT_EQ(cluster.Metric(s, "room_server_directory_up"), 1) << "server " << s;
    }
    // Many round trips of the room's calls went by while Redis was stopped.
    EXPECT_GT(exchanged, 20u);
}

}  // namespace
}  // namespace clustertest
