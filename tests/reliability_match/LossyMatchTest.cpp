// Four autopilot game processes started at the same moment for City PvP on a room-server across
// a link that loses 10 % of the datagrams both ways, on its own and with every frame held back
// 150 ms ± 30 ms each way (out of order): they all meet in one room, and once the autopilots have
// let go every client agrees on every player's frags, the killers credited match the frags, and
// each client shows the others where they are. The comparison is taken by a probe
// in the middle of the hands-off time, while every game is still in the room: the games end (and
// leave) a moment apart, so their end summaries need not see each other. Each game counts its time
// from its own start, and a loaded machine starts them a moment apart: the hands-off time is long
// enough that every game has let go, and none has left, when any of them takes its probe.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/json/Json.h"
#include "net/ProcessRunner.h"
#include "reliability/NamespacePair.h"

namespace {

using nettest::IpProgram;
using nettest::NamespacePair;
using nettest::ProcessRunner;
namespace fs = std::filesystem;

// Waits for every game, reading all their logs meanwhile, so that none stops on a full pipe.
bool WaitForAll(std::vector<std::unique_ptr<ProcessRunner>>& games, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        bool ended = true;
        for (auto& game : games) ended = game->Wait(0.02) && ended;
        if (ended) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
}

// A failed run leaves the server's log and every game's beside the summaries.
struct LogsKeptOnFailure {
    const fs::path& dir;
    ProcessRunner& server;
    std::vector<std::unique_ptr<ProcessRunner>>& games;
    ~LogsKeptOnFailure() {
        if (!::testing::Test::HasFailure()) return;
        std::ofstream(dir / "server.log") << server.Errors();
        for (size_t i = 0; i < games.size(); ++i)
            std::ofstream(dir / ("g" + std::to_string(i + 1) + ".log")) << games[i]->Errors();
    }
};

bool ReadSummary(const std::string& path, engine::JsonDocument& doc) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    return engine::Json::Parse(text.str(), doc, &error) && doc.IsObject() &&
           doc.HasMember("clients") && doc["clients"].Size() == 1;
}

struct LinkCase {
    const char* name;
    int lossPercent;
    nettest::LinkDelay delay;
};

class LossyMatch : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LossyMatch, FourAutopilotGamesAgreeOnFragsKillersAndPositions) {
    NamespacePair net(GetParam().delay);
    if (!net.made) GTEST_SKIP() << net.why;
    ASSERT_TRUE(net.Lose(net.server, GetParam().lossPercent));
    ASSERT_TRUE(net.Lose(net.players, GetParam().lossPercent));
    fs::path dir = fs::temp_directory_path() / ("tr-lossy-match-" + std::to_string(getpid()));
    fs::create_directories(dir);

    ProcessRunner server({IpProgram(), "netns", "exec", net.server, TR_ROOM_SERVER_PATH, "--port",
                          "0", "--bind", net.serverIp, "--log-level", "info"});
    std::string line = server.ReadLine(10);
    ASSERT_NE(line.find("listening on"), std::string::npos) << line << server.Errors();
    std::string address = net.serverIp + ":" + line.substr(line.rfind(':') + 1);

    // The autopilots let go for the last 7 of the 22 s; the probes are in the middle of that time,
    // the comparison at the second. A body still moving then (a player falling from a jetpack
    // flight, a car rolling to a stop) shows elsewhere on the others, which see it some 0.35 s
    // late over the delayed link (0.2 s of interpolation and the link's delay) and take their own
    // probes a moment apart. A car has come to rest 3.5 s after letting go; a player the jetpack
    // left a hundred metres up may only just have landed: one not on the ground at both probes
    // is compared across the ground only.
    fs::path probe = dir / "probe.json";
    std::ofstream(probe) << R"([{"t": 17, "client": 0, "probe": true},
                                {"t": 18.5, "client": 0, "probe": true}])";
    std::vector<std::unique_ptr<ProcessRunner>> games;
    LogsKeptOnFailure logs{dir, server, games};
    for (int i = 1; i <= 4; ++i) {
        std::string n = std::to_string(i);
        games.push_back(std::make_unique<ProcessRunner>(
            std::vector<std::string>{IpProgram(),
                                     "netns",
                                     "exec",
                                     net.players,
                                     TR_GAME_PATH,
                                     "--headless",
                                     "--data-dir",
                                     (dir / ("data" + n)).string(),
                                     "--server",
                                     address,
                                     "--mode",
                                     "PvP",
                                     "--map",
                                     "City",
                                     "--autopilot",
                                     n,
                                     "--seconds",
                                     "22",
                                     "--hands-off",
                                     "7",
                                     "--name",
                                     "P" + n,
                                     "--script",
                                     probe.string(),
                                     "--summary",
                                     (dir / ("s" + n + ".json")).string()}));
    }
    std::map<int, int> ownFrags;               // by view
    std::map<int, std::string> names;          // by view
    std::map<std::string, int> killsCredited;  // by killer's name, self-kills left out
    std::map<int, std::vector<double>> ownPosition;
    std::map<int, int> docOf;  // by view: the game whose own player it is
    std::vector<engine::JsonDocument> docs(4);
    ASSERT_TRUE(WaitForAll(games, 90));
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(games[i]->ExitCode(), 0) << games[i]->Errors();
        ASSERT_TRUE(ReadSummary((dir / ("s" + std::to_string(i + 1) + ".json")).string(), docs[i]));
        const auto& me = docs[i]["clients"][0];
        // The link holds every frame back both ways: the game's round trip shows it.
        ASSERT_TRUE(me["room"].IsObject()) << "game " << i + 1 << " ended outside the room";
        EXPECT_GE(me["room"]["pingMs"].GetInt(),
                  2 * (GetParam().delay.ms - GetParam().delay.jitterMs))
            << "game " << i + 1;
        ASSERT_EQ(docs[i]["probes"].Size(), 2u) << "game " << i + 1;
        ASSERT_TRUE(docs[i]["probes"][0]["ours"].IsObject()) << "game " << i + 1;
        const auto& ours = docs[i]["probes"][1]["ours"];
        int view = ours["viewId"].GetInt();
        ownFrags[view] = ours["frags"].GetInt();
        docOf[view] = i;
        names[view] = me["name"].GetString();
        for (auto& killer : me["killedBy"].GetArray()) {
            std::string k = killer.GetString();
            if (!k.empty() && k != names[view]) ++killsCredited[k];
        }
        for (auto& x : ours["position"].GetArray()) ownPosition[view].push_back(x.GetDouble());
    }
    for (int i = 0; i < 4; ++i) {
        const auto& probe = docs[i]["probes"][1];
        const auto& me = probe["ours"];
        const auto& others = probe["others"];
        ASSERT_EQ(others.Size(), 3u) << names[me["viewId"].GetInt()] << " is not with all others";
        for (auto& o : others.GetArray()) {
            int view = o["viewId"].GetInt();
            ASSERT_TRUE(ownFrags.count(view)) << view;
            EXPECT_EQ(o["frags"].GetInt(), ownFrags[view])
                << names[me["viewId"].GetInt()] << " shows " << names[view];
            // The autopilots have let go: the copies have caught up, but for a player that was
            // still falling (at up to 30 m/s) a moment ago.
            const auto& itself = docs[docOf[view]]["probes"][1]["ours"];
            const auto& before = docs[docOf[view]]["probes"][0]["ours"];
            bool falling = !itself["isGrounded"].GetBool() || !before["isGrounded"].GetBool();
            double d2 = 0;
            for (int k = 0; k < 3; ++k) {
                if (k == 1 && falling) continue;
                double d = o["position"][k].GetDouble() - ownPosition[view][k];
                d2 += d * d;
            }
            EXPECT_LT(std::sqrt(d2), 1.5)
                << names[me["viewId"].GetInt()] << " shows " << names[view] << " at "
                << engine::Json::Write(o["position"]) << ", itself at "
                << engine::Json::Write(itself);
        }
    }
    for (auto& [view, frags] : ownFrags)
        EXPECT_EQ(killsCredited[names[view]], frags) << names[view];
    server.Signal(SIGTERM);
    EXPECT_TRUE(server.Wait(10));
    if (!HasFailure()) fs::remove_all(dir);  // a failed run leaves its summaries to read
}

INSTANTIATE_TEST_SUITE_P(Links, LossyMatch,
                         ::testing::Values(LinkCase{"TenPercentLoss", 10, {}},
                                           LinkCase{
                                               "TenPercentLossAnd150ms30msJitter", 10, {150, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
