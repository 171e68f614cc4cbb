// The game binary plays matches from its command line: offline, as several clients of an
// in-process server, or as separate processes on a room server over loopback; it refuses bad
// names with exit status 2 and writes its summary at the end or when interrupted. Without a map
// the players go online from the main menu by clicks.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/json/Json.h"
#include "net/ProcessRunner.h"

namespace {

using nettest::ProcessRunner;
namespace fs = std::filesystem;

// Both paths come from macros that the build has to define as strings; without them this does not
// compile.
const char* const kGame = TR_GAME_PATH;
const char* const kServer = TR_ROOM_SERVER_PATH;

// Holds one temporary folder per test for settings, scripts and summaries. Game builds the
// arguments for a ProcessRunner, Write supplies script files, and ReadSummary loads what a
// finished game left at its --summary path.
class MatchRuns : public testing::Test {
protected:
    MatchRuns() {
        // Process id and test name together make the folder unique. The name goes in unchanged,
        // which works because these are plain TEST_F tests whose names hold no slash.
        dir = fs::temp_directory_path() /
              ("tr-match-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    // Removes settings, scripts and summaries together, also after a failed ASSERT.
    ~MatchRuns() override { fs::remove_all(dir); }

    std::string File(const std::string& name) const { return (dir / name).string(); }

    // The game with its own settings folder and no echo of log lines.
    std::vector<std::string> Game(std::vector<std::string> args, const std::string& data = "a") {
        // Games that run at the same time need different `data` names so that each has its own
        // settings. Quiet is always on here; a test that needs the log lines takes the option out
        // again.
        std::vector<std::string> argv{kGame, "--headless", "--quiet", "--data-dir", File(data)};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }

    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so a game started next reads
        // the whole text.
        std::ofstream(File(name)) << text;
        return File(name);
    }

    // Takes a full path, not a name under the folder. It returns true only for an object with
    // "clients", so a caller that asserts the result may index that member.
    static bool ReadSummary(const std::string& path, engine::JsonDocument& doc) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        bool ok = engine::Json::Parse(text.str(), doc, &error);
        EXPECT_TRUE(ok) << path << ": " << error;
        // IsObject has to come first, as RapidJSON allows HasMember only on objects.
        return ok && doc.IsObject() && doc.HasMember("clients");
    }

    fs::path dir;
};

// Each row is a full command line and a piece of the message it must cause. The pieces are
// searched for inside standard error, so the wording around them may change.
TEST_F(MatchRuns, BadNamesAndOptionsExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The rows cover unknown names, options that need each other and values just past a limit: 11
    // clients or places, port 99999 where 65535 is the highest, and three clients in a room for
    // two.
    const Case cases[] = {
        {{"--mode", "Duel", "--map", "City"}, "the modes are PvP, TeamFight, Sandbox"},
        {{"--mode", "PvP", "--map", "Atlantis"}, "the maps are MilitaryBase, City, Airport"},
        {{"--mode", "PvP"}, "--mode and --map go together"},
        {{"--team", "A"}, "need --mode MODE and --map MAPID"},
        {{"--mode", "PvP", "--map", "City", "--clients", "11"}, "--clients"},
        {{"--mode", "PvP", "--map", "City", "--server", "localhost"}, "HOST:PORT"},
        {{"--mode", "PvP", "--map", "City", "--server", "h:99999"}, "HOST:PORT"},
        {{"--mode", "PvP", "--map", "City", "--clients", "2", "--server", "h:1"}, "--server"},
        {{"--mode", "TeamFight", "--map", "City", "--team", "C"}, "--team"},
        {{"--mode", "PvP", "--map", "City", "--max-players", "11"}, "--max-players"},
        {{"--max-players", "4"}, "--max-players need --mode MODE and --map MAPID"},
        {{"--mode", "PvP", "--map", "City", "--clients", "3", "--max-players", "2"},
         "--max-players leaves no room for every one of --clients"},
    };
    for (const Case& c : cases) {
        ProcessRunner game(Game(c.args));
        // Separates a binary that could not be launched from one that ran and refused its
        // arguments.
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.Wait(20));
        // A wrong exit code does not stop the loop, and the expected text is printed to show which
        // row failed.
        EXPECT_EQ(game.ExitCode(), 2) << c.says;
        EXPECT_NE(game.Errors().find(c.says), std::string::npos) << game.Errors();
    }
}

TEST_F(MatchRuns, ClientsInOneProcessTakeTeamsInTurnAndShareTheClock) {
    struct Case {
        std::vector<std::string> extra;
        // Both lists run parallel to the clients: entry i belongs to client i.
        std::vector<std::string> names, teams;
    };
    // Without --team the clients alternate A, B, A; with --team B all three go to B. A given
    // --name is a stem that gets the client's number, so Bot becomes Bot1, Bot2 and Bot3.
    const Case cases[] = {
        {{}, {"Player1", "Player2", "Player3"}, {"TeamA", "TeamB", "TeamA"}},
        {{"--name", "Bot", "--team", "B"}, {"Bot1", "Bot2", "Bot3"}, {"TeamB", "TeamB", "TeamB"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--clients", "3",           "--mode",    "TeamFight",
                                      "--map",     "Empty",       "--seconds", "4",
                                      "--summary", File("s.json")};
        // The row's own options follow the common ones, so the first row runs with the defaults
        // for name and team.
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ProcessRunner game(Game(args));
        ASSERT_TRUE(game.Wait(120));
        ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
        engine::JsonDocument doc;
        // Both rows write to the same file; the exit code checked above shows that this row's run
        // got to its end before the file is read.
        ASSERT_TRUE(ReadSummary(File("s.json"), doc));
        EXPECT_STREQ(doc["map"].GetString(), "Empty");
        EXPECT_STREQ(doc["mode"].GetString(), "TeamFight");
        EXPECT_DOUBLE_EQ(doc["seconds"].GetDouble(), 4);
        const auto& clients = doc["clients"];
        ASSERT_EQ(clients.Size(), 3u);
        // The first client's start time is the reference. The others must match it exactly, not
        // nearly, because they share one match clock.
        double start = clients[0]["gameStartTime"].GetDouble();
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            const auto& client = clients[i];
            EXPECT_EQ(client["name"].GetString(), c.names[i]);
            EXPECT_EQ(client["team"].GetString(), c.teams[i]);
            // Only the first client to enter is the master.
            EXPECT_EQ(client["isMaster"].GetBool(), i == 0);
            EXPECT_TRUE(client["isJoinedRoom"].GetBool());
            EXPECT_EQ(client["gameStartTime"].GetDouble(), start);
            // View ids come in blocks of a thousand per player: client 0 has 1001, client 1 has
            // 2001 and client 2 has 3001.
            EXPECT_EQ(client["viewId"].GetInt(), static_cast<int>(i + 1) * 1000 + 1);
            // Three clients less the one reporting.
            EXPECT_EQ(client["otherPlayers"].Size(), 2u);
            EXPECT_EQ(client["position"].Size(), 3u);
        }
    }
}

TEST_F(MatchRuns, AnInterruptEndsTheRunWithItsSummary) {
    // No --seconds is given, so the signal is what ends this run.
    ProcessRunner game(
        Game({"--clients", "2", "--mode", "PvP", "--map", "Empty", "--summary", File("s.json")}));
    ASSERT_TRUE(game.Started());
    // Gives the game time to start its match, so that the interrupt meets a running game and the
    // seconds reported are above zero.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    game.Signal(SIGINT);
    ASSERT_TRUE(game.Wait(20));
    EXPECT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    ASSERT_TRUE(ReadSummary(File("s.json"), doc));
    EXPECT_EQ(doc["clients"].Size(), 2u);
    // Only a lower bound, as the time actually played depends on how fast the machine got going.
    EXPECT_GT(doc["seconds"].GetDouble(), 0);
}

TEST_F(MatchRuns, AZeroSecondRunIsAValidRunWithItsSummary) {
    // Zero must be taken as a length and not as "no limit": the run has to end by itself, yet both
    // clients must already be in the summary.
    ProcessRunner game(Game({"--clients", "2", "--mode", "PvP", "--map", "Empty", "--seconds", "0",
                             "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(60));
    EXPECT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    ASSERT_TRUE(ReadSummary(File("s.json"), doc));
    EXPECT_EQ(doc["clients"].Size(), 2u);
    EXPECT_DOUBLE_EQ(doc["seconds"].GetDouble(), 0);
}

TEST_F(MatchRuns, TwoGamesOnARoomServerMeetInTheRoomOfTheirMap) {
    // The system chooses the port, and the games below are given the address the server reports.
    ProcessRunner server({kServer, "--port", "0", "--bind", "127.0.0.1", "--log-level", "warning"});
    std::string address = server.ListeningAddress(10);
    ASSERT_FALSE(address.empty()) << server.Errors();

    ProcessRunner first(Game({"--server", address, "--mode", "PvP", "--map", "Empty", "--name",
                              "Alice", "--seconds", "6", "--summary", File("a.json")},
                             "a"));
    // The head start lets Alice make the room and so become its master. She plays six seconds and
    // Bob three from about 1.5, so he ends near 4.5 while she is still there to be listed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ProcessRunner second(Game({"--server", address, "--mode", "PvP", "--map", "Empty", "--name",
                               "Bob", "--seconds", "3", "--summary", File("b.json")},
                              "b"));
    ASSERT_TRUE(second.Wait(30));
    ASSERT_TRUE(first.Wait(30));
    ASSERT_EQ(first.ExitCode(), 0) << first.Errors();
    ASSERT_EQ(second.ExitCode(), 0) << second.Errors();
    engine::JsonDocument a, b;
    ASSERT_TRUE(ReadSummary(File("a.json"), a));
    ASSERT_TRUE(ReadSummary(File("b.json"), b));
    const auto& alice = a["clients"][0];
    const auto& bob = b["clients"][0];
    EXPECT_STREQ(alice["name"].GetString(), "Alice");
    EXPECT_TRUE(alice["isMaster"].GetBool());
    EXPECT_FALSE(bob["isMaster"].GetBool());
    EXPECT_TRUE(bob["isJoinedRoom"].GetBool());
    // The two processes must report the very same start time, which shows that Bob took over the
    // room's clock and did not start his own.
    EXPECT_EQ(bob["gameStartTime"].GetDouble(), alice["gameStartTime"].GetDouble());
    ASSERT_EQ(bob["otherPlayers"].Size(), 1u);
    EXPECT_STREQ(bob["otherPlayers"][0]["name"].GetString(), "Alice");
    // The id Bob shows Alice under must be the id she has in her own game.
    EXPECT_EQ(bob["otherPlayers"][0]["viewId"].GetInt(), alice["viewId"].GetInt());
}

TEST_F(MatchRuns, WithoutAMapEveryClientStartsAtItsOwnMainMenu) {
    // Neither --mode nor --map is passed; giving just one of them would be refused with exit
    // status 2.
    ProcessRunner game(Game({"--clients", "2", "--seconds", "1", "--summary", File("m.json")}));
    ASSERT_TRUE(game.Wait(60));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    ASSERT_TRUE(ReadSummary(File("m.json"), doc));
    ASSERT_EQ(doc["clients"].Size(), 2u);
    for (const auto& client : doc["clients"].GetArray()) {
        // The scene is what is loaded and the screen is what is open on it; at the start both
        // carry the same name.
        EXPECT_STREQ(client["scene"].GetString(), "MainMenu");
        EXPECT_STREQ(client["screen"].GetString(), "MainMenu");
        EXPECT_FALSE(client["isJoinedRoom"].GetBool());
    }
    // Clients are numbered at the menu just as they are in a match.
    EXPECT_STREQ(doc["clients"][1]["name"].GetString(), "Player2");
}

TEST_F(MatchRuns, AutopilotsTakeSidesOnTheTeamPanelAndTheSummaryTellsTablesBalancesAndChat) {
    // Both clients are driven by the autopilot, and no --team is passed, so the sides come from
    // the choices made on the panel.
    ProcessRunner game(Game({"--clients", "2", "--mode", "TeamFight", "--map", "Empty",
                             "--autopilot", "2", "--seconds", "6", "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    ASSERT_TRUE(ReadSummary(File("s.json"), doc));
    const auto& clients = doc["clients"];
    ASSERT_EQ(clients.Size(), 2u);
    // The first alone takes team A, the second the smaller side.
    EXPECT_STREQ(clients[0]["team"].GetString(), "TeamA");
    EXPECT_STREQ(clients[1]["team"].GetString(), "TeamB");
    for (rapidjson::SizeType i = 0; i < 2; ++i) {
        const auto& c = clients[i];
        // Every field once: two writers of one name would leave readers to pick either.
        std::set<std::string> names;
        // RapidJSON keeps repeated members when it parses, and a lookup by name finds just one of
        // them. Walking the members is therefore needed to notice a repeat; insert returns false
        // in `second` for a name already seen.
        for (auto m = c.MemberBegin(); m != c.MemberEnd(); ++m)
            EXPECT_TRUE(names.insert(m->name.GetString()).second) << m->name.GetString();
        // No period has ended: nothing shown, nothing paid.
        EXPECT_EQ(c["tables"].Size(), 0u);
        // Compared with the balance at the start and not with a number, so the test does not
        // depend on the coins of a new player.
        EXPECT_EQ(c["coins"].GetInt(), c["coinsAtStart"].GetInt());
        EXPECT_EQ(c["experience"].GetInt(), c["experienceAtStart"].GetInt());
        EXPECT_EQ(c["wins"].GetInt(), 0);
        EXPECT_FALSE(c["kicked"].GetBool());
        // Each client announced both players.
        ASSERT_GE(c["chat"].Size(), 2u);
        // The announcements must come in the order of joining, and on both clients alike.
        EXPECT_STREQ(c["chat"][0]["text"].GetString(), "Player1 joined game");
        EXPECT_STREQ(c["chat"][1]["text"].GetString(), "Player2 joined game");
        EXPECT_LT(c["chat"][0]["time"].GetDouble(), c["chat"][1]["time"].GetDouble());
    }
}

// The first player's clicks from the main menu: online, the room screen, free for all on the
// empty map, a title typed, six places, create.
const char* const kCreateByClicks = R"(
 {"t": 0.3, "client": 0, "click": "Multiplayer"},
 {"t": 1.0, "client": 0, "click": "CreateNewGame"},
 {"t": 1.2, "client": 0, "click": "PvP"},
 {"t": 1.4, "client": 0, "click": "Map_Empty"},
 {"t": 1.6, "client": 0, "click": "TitleInput"},
 {"t": 1.7, "client": 0, "type": "Toy Fort"},
 {"t": 1.9, "client": 0, "click": "Minus"},
 {"t": 2.1, "client": 0, "click": "Minus"},
 {"t": 2.3, "client": 0, "click": "Create"})";

// An ASSERT in a helper leaves only the helper, and GoogleTest allows it only where the return
// type is void. A caller goes on with its own checks after a failure here.
void ExpectInTheRoomMadeByClicks(const rapidjson::Value& client) {
    EXPECT_STREQ(client["scene"].GetString(), "Empty");
    EXPECT_STREQ(client["screen"].GetString(), "GameWindow");
    // "room" may be something other than an object when the client is in none, and the lookups
    // below need an object.
    ASSERT_TRUE(client["room"].IsObject()) << client["name"].GetString();
    EXPECT_STREQ(client["room"]["name"].GetString(), "Toy Fort");
    EXPECT_STREQ(client["room"]["map"].GetString(), "Empty");
    EXPECT_STREQ(client["room"]["mode"].GetString(), "PvP");
}

// The other players a client shows, by name, with the view id it shows each under.
std::map<std::string, int> Shown(const rapidjson::Value& others) {
    // Comparing the whole map checks names, ids and the absence of anyone else in one step. Two
    // players of the same name would collapse into one entry, so the tests give each player a
    // different name.
    std::map<std::string, int> out;
    for (const auto& o : others.GetArray()) out[o["name"].GetString()] = o["viewId"].GetInt();
    return out;
}

// Script events for the first client: a probe every quarter of a second from half a second up
// to `seconds`, comma-separated.
std::string QuarterSecondProbes(double seconds) {
    // Starts at i = 2, which is 0.5 seconds; for 6 seconds the last is i = 24, giving 23 probes.
    // The small tolerance keeps the end point in. The list comes without brackets so that it can
    // be joined to other events, and is empty for less than half a second.
    std::string probes;
    for (int i = 2; i * 0.25 <= seconds + 1e-9; ++i)
        probes += std::string(i == 2 ? "" : ", ") + R"({"t": )" + std::to_string(i * 0.25) +
                  R"(, "client": 0, "probe": true})";
    return probes;
}

// Needs one text on the screen to be exactly equal, so "6" is not found inside "16" or "6.5".
bool ProbeShows(const rapidjson::Value& probe, const std::string& text) {
    for (const auto& t : probe["ui"]["texts"].GetArray())
        if (text == t.GetString()) return true;
    return false;
}

TEST_F(MatchRuns, OnePlayerCreatesARoomByClicksAndTheOtherFindsItInTheListAndJoins) {
    // The second player's list shows the room made after its first list without any other
    // list coming: once the refresh interval is over.
    std::string script = Write("menu.json", std::string("[") + kCreateByClicks + R"(,
 {"t": 0.3, "client": 1, "click": "Multiplayer"},
 {"t": 6.8, "client": 1, "probe": true},
 {"t": 7.0, "client": 1, "click": "Room1"}])");
    // Both clients read the same script, where "client" says whose event it is. Create is clicked
    // at 2.3, well after the second player opened the list at 0.3.
    ProcessRunner game(Game(
        {"--clients", "2", "--script", script, "--seconds", "10", "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(60));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    ASSERT_TRUE(ReadSummary(File("s.json"), doc));
    const auto& clients = doc["clients"];
    ASSERT_EQ(clients.Size(), 2u);
    // The script holds one probe, the second player's at 6.8. It comes just before the click on
    // the room, while the list is still on screen.
    const auto& probe = doc["probes"][0];
    // Title, mode, map and the number of places as the list shows them; the 6 is what the two
    // clicks on Minus left.
    for (const char* shown : {"Toy Fort", "Free for all", "Empty World", "6"})
        EXPECT_TRUE(ProbeShows(probe, shown)) << shown;
    for (rapidjson::SizeType i = 0; i < 2; ++i) ExpectInTheRoomMadeByClicks(clients[i]);
    EXPECT_TRUE(clients[0]["isMaster"].GetBool());
    EXPECT_FALSE(clients[1]["isMaster"].GetBool());
    // Checked from both sides: each client shows the other one alone, under the view id the other
    // reports for itself.
    EXPECT_EQ(Shown(clients[0]["otherPlayers"]),
              (std::map<std::string, int>{{"Player2", clients[1]["viewId"].GetInt()}}));
    EXPECT_EQ(Shown(clients[1]["otherPlayers"]),
              (std::map<std::string, int>{{"Player1", clients[0]["viewId"].GetInt()}}));
}

TEST_F(MatchRuns, TwoGamesOnARoomServerMeetThroughTheConnectionScreen) {
    ProcessRunner server({kServer, "--port", "0", "--bind", "127.0.0.1", "--log-level", "warning"});
    std::string address = server.ListeningAddress(10);
    ASSERT_FALSE(address.empty()) << server.Errors();

    // Whoever ends first leaves the room, so the creator looks at it every quarter of a second
    // and its probes tell what it showed while both were in.
    std::string creator =
        Write("a.json", std::string("[") + kCreateByClicks + ", " + QuarterSecondProbes(20) + "]");
    // The probe at 1.3 has to precede the click at 1.5, since the list is gone once the room is
    // entered.
    std::string joiner = Write("b.json", R"([
 {"t": 0.3, "client": 0, "click": "Multiplayer"},
 {"t": 1.3, "client": 0, "probe": true},
 {"t": 1.5, "client": 0, "click": "Room1"}])");
    // Its log lines tell when the room is there.
    std::vector<std::string> first_args =
        Game({"--server", address, "--name", "Alice", "--script", creator, "--seconds", "20",
              "--summary", File("sa.json")});
    // The test waits for a log line, which --quiet would hold back. The search always finds the
    // option because Game puts it in; erasing at the end of the vector would be undefined.
    first_args.erase(std::find(first_args.begin(), first_args.end(), "--quiet"));
    ProcessRunner first(first_args);
    // The second game comes online once the room is there, as a friend told "it's up" does.
    ASSERT_TRUE(first.WaitForError("OnCreatedRoom", 20)) << first.Errors();
    // Uses the folder "b", as the first game is still running on the default "a".
    ProcessRunner second(Game({"--server", address, "--name", "Bob", "--script", joiner,
                               "--seconds", "4", "--summary", File("sb.json")},
                              "b"));
    ASSERT_TRUE(second.Wait(30));
    // Alice's 20 seconds are an upper limit. Once Bob is done there is nothing more to see, and
    // the interrupt still gets her summary written.
    first.Signal(SIGINT);
    ASSERT_TRUE(first.Wait(30));
    ASSERT_EQ(second.ExitCode(), 0) << second.Errors();
    ASSERT_EQ(first.ExitCode(), 0) << first.Errors();
    engine::JsonDocument a, b;
    ASSERT_TRUE(ReadSummary(File("sa.json"), a));
    ASSERT_TRUE(ReadSummary(File("sb.json"), b));
    const auto& alice = a["clients"][0];
    const auto& bob = b["clients"][0];
    EXPECT_TRUE(ProbeShows(b["probes"][0], "Toy Fort"));
    ExpectInTheRoomMadeByClicks(alice);
    ExpectInTheRoomMadeByClicks(bob);
    EXPECT_TRUE(alice["isMaster"].GetBool());
    // Bob's final summary is enough for this direction, because Alice was still in the room when
    // he ended.
    EXPECT_EQ(Shown(bob["otherPlayers"]),
              (std::map<std::string, int>{{"Alice", alice["viewId"].GetInt()}}));
    // Alice's final summary cannot be used the same way: it is written after Bob has left. Her
    // probes are searched for a moment at which she showed exactly him.
    const std::map<std::string, int> justBob{{"Bob", bob["viewId"].GetInt()}};
    bool aliceShowedBob = false;
    // One matching probe is enough; those before he came and after he went show nobody.
    for (const auto& probe : a["probes"].GetArray())
        aliceShowedBob = aliceShowedBob || Shown(probe["others"]) == justBob;
    EXPECT_TRUE(aliceShowedBob);
}

// Ten games started in the same instant for free-for-all in the City on one room-server: the
// server's join-or-create gathers them all in one room of ten, none in a room of its own.
TEST_F(MatchRuns, TenGamesStartedAtOnceForOneMapAndModeMeetInOneRoom) {
    // One server for all ten games, since they can meet only through it.
    ProcessRunner server({kServer, "--port", "0", "--bind", "127.0.0.1", "--log-level", "warning"});
    std::string address = server.ListeningAddress(10);
    ASSERT_FALSE(address.empty()) << server.Errors();

    // Whoever ends first leaves the room, so each game looks at the others every quarter of a
    // second and its probes tell what it showed while all were in. Each counts its time from its
    // own start, which a loaded machine spreads over a few seconds: six leave room for that.
    std::string script = Write("probes.json", "[" + QuarterSecondProbes(6) + "]");
    // Has to agree with the "10" passed as --max-players: with fewer places than games, one room
    // could not hold them all.
    constexpr int kGames = 10;
    // Used both for the command lines and for the names expected later, so the two cannot drift
    // apart.
    auto nameOf = [](int i) { return "Player" + std::to_string(i + 1); };
    // Held by pointer so that growing the vector moves only the pointers and leaves the running
    // ProcessRunner objects where they are.
    std::vector<std::unique_ptr<ProcessRunner>> games;
    // All ten are launched before the first wait, which is what makes them compete to create the
    // room. Each gets its own settings folder, d1 to d10, and its own summary, s1.json to
    // s10.json.
    for (int i = 0; i < kGames; ++i) {
        std::string n = std::to_string(i + 1);
        games.push_back(std::make_unique<ProcessRunner>(Game(
            {"--server", address, "--mode", "PvP", "--map", "City", "--max-players", "10", "--name",
             nameOf(i), "--script", script, "--seconds", "6", "--summary", File("s" + n + ".json")},
            "d" + n)));
    }
    // Waiting in launch order costs no extra time, as the games run on by themselves meanwhile.
    for (auto& game : games) {
        ASSERT_TRUE(game->Wait(60));
        ASSERT_EQ(game->ExitCode(), 0) << game->Errors();
    }
    // Collects the room name each game ended in; ten equal names leave a single entry.
    std::set<std::string> rooms;
    for (int i = 0; i < kGames; ++i) {
        engine::JsonDocument doc;
        ASSERT_TRUE(ReadSummary(File("s" + std::to_string(i + 1) + ".json"), doc));
        const auto& client = doc["clients"][0];
        ASSERT_TRUE(client["room"].IsObject()) << nameOf(i);
        rooms.insert(client["room"]["name"].GetString());
        EXPECT_STREQ(client["room"]["map"].GetString(), "City");
        EXPECT_STREQ(client["room"]["mode"].GetString(), "PvP");
        // The nine names other than the game's own, as a client does not list itself among the
        // others.
        std::set<std::string> expected;
        for (int j = 0; j < kGames; ++j)
            if (j != i) expected.insert(nameOf(j));
        // The games do not start and stop together, so the nine need to be seen at once in one
        // probe, not in all of them.
        bool sawAllNine = false;
        for (const auto& probe : doc["probes"].GetArray()) {
            // Only the names are compared. The sets must be equal, so a probe with eight players
            // or with a stranger does not count.
            std::set<std::string> shown;
            for (const auto& [name, viewId] : Shown(probe["others"])) shown.insert(name);
            sawAllNine = sawAllNine || shown == expected;
        }
        EXPECT_TRUE(sawAllNine) << nameOf(i) << " never showed the nine others";
    }
    // Catches what the checks per game cannot: two rooms of the same map and mode, each with some
    // of the players.
    EXPECT_EQ(rooms.size(), 1u);
}

}  // namespace
