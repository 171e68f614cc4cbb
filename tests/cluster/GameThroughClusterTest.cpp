// Two game processes that go online through different servers of a cluster meet in one room:
// the second is sent on to the server holding the first one's room, and neither game knows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "LocalCluster.h"
#include "engine/json/Json.h"

namespace clustertest {
namespace {

namespace fs = std::filesystem;

// Starts Redis and three room servers, runs two headless game processes that enter through
// different servers, and compares the JSON summaries they leave behind. Alice goes first; the
// servers' room metrics show which of them got her room, and Bob is then pointed at another one.
// The summaries are read only after both processes have exited with code 0, and the servers' own
// counters then confirm that a redirect took place.
class GameThroughCluster : public testing::Test {
protected:
    void SetUp() override {
        if (RedisServerPath().empty()) GTEST_SKIP() << "redis-server is not installed";
        dir = fs::temp_directory_path() / ("tr-cluster-game-" + std::to_string(getpid()));
        fs::create_directories(dir);
        ASSERT_TRUE(cluster.StartRedis());
        ASSERT_TRUE(cluster.StartServers(3));
    }
    // Also runs after a skipped SetUp, where dir is still empty and nothing is removed.
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> Game(int entry, const std::string& name, const std::string& seconds) {
        return {TR_GAME_PATH, "--headless", "--quiet", "--data-dir", (dir / name).string(),
                "--server", "127.0.0.1:" + std::to_string(cluster.servers[entry].port),
                "--mode", "PvP", "--map", "Empty", "--name", name, "--seconds", seconds,
                "--summary", (dir / (name + ".json")).string()};
    }
    // A parse error is recorded here with the player's name, but it is the returned false that
    // lets the caller's ASSERT_TRUE stop the test before it indexes into "clients".
    bool Summary(const std::string& name, engine::JsonDocument& doc) {
        std::ifstream in(dir / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        bool ok = engine::Json::Parse(text.str(), doc, &error);
        EXPECT_TRUE(ok) << name << ": " << error;
        return ok && doc.IsObject() && doc.HasMember("clients");
    }

    LocalCluster cluster;
    fs::path dir;
};

TEST_F(GameThroughCluster, TwoGamesEnteringThroughDifferentServersMeetInOneRoom) {
    ProcessRunner alice(Game(0, "Alice", "8"));
    // Which server the directory gave Alice's room to.
    int holder = -1;
    // Metric gives -1 for a server that does not answer, so only one reporting exactly one room
    // counts as the holder. 200 rounds with 50 ms pauses allow at least 10 seconds.
    for (int i = 0; i < 200 && holder < 0; ++i) {
        for (int s = 0; s < 3; ++s) {
            if (cluster.Metric(s, "room_server_rooms") == 1) holder = s;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(holder, 0) << alice.Errors();
    // Any server but the holder forces a redirect: holder 2 gives entry 0, holder 0 gives entry 1.
    int entry = (holder + 1) % 3;
    ProcessRunner bob(Game(entry, "Bob", "3"));
    ASSERT_TRUE(bob.Wait(60));
    ASSERT_TRUE(alice.Wait(60));
    ASSERT_EQ(alice.ExitCode(), 0) << alice.Errors();
    ASSERT_EQ(bob.ExitCode(), 0) << bob.Errors();

    engine::JsonDocument a, b;
    ASSERT_TRUE(Summary("Alice", a));
    ASSERT_TRUE(Summary("Bob", b));
    const auto& alicePlayer = a["clients"][0];
    const auto& bobPlayer = b["clients"][0];
    EXPECT_TRUE(alicePlayer["isMaster"].GetBool());
    EXPECT_TRUE(bobPlayer["isJoinedRoom"].GetBool());
    EXPECT_FALSE(bobPlayer["isMaster"].GetBool());
    EXPECT_STREQ(bobPlayer["room"]["name"].GetString(), alicePlayer["room"]["name"].GetString());
    ASSERT_EQ(bobPlayer["otherPlayers"].Size(), 1u);
    EXPECT_STREQ(bobPlayer["otherPlayers"][0]["name"].GetString(), "Alice");
    EXPECT_EQ(bobPlayer["otherPlayers"][0]["viewId"].GetInt(), alicePlayer["viewId"].GetInt());
    // Bob went through his entry point and on to Alice's server.
    EXPECT_GE(cluster.Metric(entry, "room_server_redirects_total"), 1);
    EXPECT_GE(cluster.Metric(holder, "room_server_seats_taken_total"), 1);
}

}  // namespace
}  // namespace clustertest
