// The game binary's simulated players as real processes: a scenario script it refuses exits
// with 2 and says why; a script's probes and every client's play counts land in the summary;
// autopilots play a repeatable match and let go before its end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/json/Json.h"
#include "engine/math/Vec.h"
#include "net/ProcessRunner.h"

namespace {

using nettest::ProcessRunner;
namespace fs = std::filesystem;

// The summary a run wrote; a test fails when it does not parse.
engine::JsonDocument ReadSummary(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    engine::JsonDocument doc;
    std::string error;
    // A function that returns a value cannot use the ASSERT macros, so a failed parse is recorded
    // and the document is returned anyway. Tests that assert IsObject on the result stop there and
    // do not index into nothing.
    EXPECT_TRUE(engine::Json::Parse(text.str(), doc, &error)) << error;
    return doc;
}

class SimulatedRuns : public testing::Test {
protected:
    SimulatedRuns() {
        // Process id and test name keep the directories of different tests apart. The data store,
        // the scripts and the summaries of one test all live below it and go when the fixture is
        // destroyed.
        dir = fs::temp_directory_path() /
              ("tr-sim-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~SimulatedRuns() override { fs::remove_all(dir); }

    std::string File(const std::string& name) const { return (dir / name).string(); }

    std::string Read(const std::string& name) const {
        std::ifstream in(File(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the script is complete
        // before its path reaches the game.
        std::ofstream(File(name)) << text;
        return File(name);
    }

    // Builds the command line and leaves starting the process to the test, which needs the
    // ProcessRunner itself to read the exit status and the error text.
    std::vector<std::string> Game(std::vector<std::string> args) const {
        std::vector<std::string> argv{TR_GAME_PATH, "--headless", "--quiet", "--data-dir",
                                      File("data")};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }

    fs::path dir;
};

TEST_F(SimulatedRuns, ARefusedScriptExitsWithTwoAndSaysWhy) {
    struct Case {
        std::string script;  // empty: no such file
        std::string says;
    };
    // The runs below have two clients, so indices 0 and 1 are valid and 2 is the first one out of
    // range. The fifth script breaks off inside its event and fails as JSON; the scripts before it
    // are well formed and have to be refused for what they say.
    const Case cases[] = {
        {R"([{"t": 1, "client": 0, "press": "Jmp"}])", "event 1 \"press\" names no button"},
        {R"([{"t": 1, "client": 2, "probe": true}])", "names client 2, but the run has clients 0 to 1"},
        {R"([{"t": 1, "client": 0, "keyUp": "Esc"}])", "names no key"},
        {R"([{"t": 1, "client": 0, "wave": true}])", "unknown control \"wave\""},
        {R"([{"t": 1, "client": 0, )", "not JSON"},
        {R"([{"t": 1, "client": 0, "weapon": "laser_sword"}])",
         "the character has no weapon \"laser_sword\"; the weapons are pistol"},
        {"", "cannot read the script"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // An empty script stands for a path that was not written. The counter goes up just for
        // real scripts, which become s1.json, s2.json and so on.
        std::string path = c.script.empty() ? File("missing.json")
                                            : Write("s" + std::to_string(++n) + ".json", c.script);
        ProcessRunner game(Game({"--clients", "2", "--mode", "PvP", "--map", "Empty", "--seconds",
                                 "1", "--script", path}));
        // A process that did not start has no exit status worth comparing, so the test stops here.
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.Wait(20));
        EXPECT_EQ(game.ExitCode(), 2) << c.says;
        EXPECT_NE(game.Errors().find(c.says), std::string::npos) << game.Errors();
    }
}

TEST_F(SimulatedRuns, TheAutopilotAndScriptsBelongToAMatchAndTheSeedIsANumber) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The first case has an autopilot but no match, the second names a script file that does not
    // exist, and the third gives a seed that is not a number. The expected text ties each refusal
    // to the argument that caused it.
    const Case cases[] = {
        {{"--autopilot", "3"}, "need --mode MODE and --map MAPID"},
        {{"--script", "missing.json", "--seconds", "1"}, "missing.json"},
        {{"--mode", "PvP", "--map", "Empty", "--autopilot", "seven"}, "--autopilot"},
    };
    for (const Case& c : cases) {
        ProcessRunner game(Game(c.args));
        ASSERT_TRUE(game.Wait(20));
        EXPECT_EQ(game.ExitCode(), 2) << c.says;
        EXPECT_NE(game.Errors().find(c.says), std::string::npos) << game.Errors();
    }
    // Without a seed it plays from its own.
    ProcessRunner game(Game({"--mode", "PvP", "--map", "Empty", "--autopilot", "--seconds", "1"}));
    ASSERT_TRUE(game.Wait(60));
    EXPECT_EQ(game.ExitCode(), 0) << game.Errors();
}

TEST_F(SimulatedRuns, ProbesAndPlayCountsLandInTheSummary) {
    // The probe at 2.5 is written before the one at 1.0 on purpose: the summary is expected to
    // list probes by time, not by their place in the script. The stick is let go at 1.5, half the
    // run before the end, so the characters stand still when the final positions are compared.
    std::string script = Write("probe.json", R"([
        {"t": 0.5, "client": 0, "joystick": [0, 1]},
        {"t": 1.5, "client": 0, "joystick": [0, 0]},
        {"t": 2.5, "client": 1, "probe": true},
        {"t": 1.0, "client": 0, "probe": true}
    ])");
    ProcessRunner game(Game({"--clients", "2", "--mode", "PvP", "--map", "Empty", "--seconds", "3",
                             "--script", script, "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc = ReadSummary(File("s.json"));
    ASSERT_TRUE(doc.IsObject());

    const auto& clients = doc["clients"];
    ASSERT_EQ(clients.Size(), 2u);
    // With two clients, 1 - i is the index of the other one: client 0 is checked against client 1
    // and the reverse.
    for (rapidjson::SizeType i = 0; i < clients.Size(); ++i) {
        const auto& client = clients[i];
        // These checks ask just whether the counts are present, as their values depend on how the
        // match went.
        for (const char* key : {"jumps", "jetpackSeconds", "shotsFired", "deaths", "respawns",
                                "damageDealt", "damageTaken"})
            EXPECT_TRUE(client.HasMember(key)) << key;
        // The lines below take element 0 of this list, so a wrong size must end the test.
        ASSERT_EQ(client["otherPlayers"].Size(), 1u);
        // Where this client shows the other, which is where the other has itself.
        const auto& shown = client["otherPlayers"][0]["position"];
        const auto& owner = clients[1 - i]["position"];
        ASSERT_EQ(shown.Size(), 3u);
        for (rapidjson::SizeType k = 0; k < 3; ++k)
            EXPECT_NEAR(shown[k].GetDouble(), owner[k].GetDouble(), 0.05) << k;
    }

    const auto& probes = doc["probes"];
    // Two of the four events are probes, and the stick events must not add entries here.
    ASSERT_EQ(probes.Size(), 2u);
    EXPECT_EQ(probes[0]["client"].GetInt(), 0);
    EXPECT_DOUBLE_EQ(probes[0]["t"].GetDouble(), 1.0);
    EXPECT_EQ(probes[1]["client"].GetInt(), 1);
    EXPECT_DOUBLE_EQ(probes[1]["t"].GetDouble(), 2.5);
    const auto& late = probes[1];
    EXPECT_TRUE(late["cameraMode"].IsString());
    ASSERT_TRUE(late["ours"].IsObject());
    // Client indices count from 0 and player names from 1, so the probe of client 1 has Player2 as
    // its own character and Player1 among the others.
    EXPECT_STREQ(late["ours"]["name"].GetString(), "Player2");
    ASSERT_EQ(late["others"].Size(), 1u);
    EXPECT_STREQ(late["others"][0]["name"].GetString(), "Player1");
    for (const char* key : {"position", "rotation", "hp", "frags", "vertVelocity", "isGrounded",
                            "timeInAir", "isJetFlying", "animator"})
        EXPECT_TRUE(late["ours"].HasMember(key)) << key;
    // The stick is held from 0.5 to 1.5, so the character has one second to cover more than 3
    // units. The other client may drift by less than 1.
    EXPECT_GT(clients[0]["distanceMoved"].GetDouble(), 3) << "a second of the stick pushed";
    EXPECT_LT(clients[1]["distanceMoved"].GetDouble(), 1) << "nobody pushed its stick";
}

TEST_F(SimulatedRuns, AScriptHandsOutAWeaponAndPutsACharacterWhereItSaysFacingItsHeading) {
    // The teleport puts the character at height 1, and the probe comes 1.5 seconds later, which
    // leaves it time to drop to the floor before its height is read.
    std::string script = Write("arm.json", R"([
        {"t": 2, "client": 0, "weapon": "shotgun"},
        {"t": 2, "client": 1, "teleport": [12, 1, 20], "yaw": 90},
        {"t": 3.5, "client": 1, "probe": true}
    ])");
    ProcessRunner game(Game({"--clients", "2", "--mode", "PvP", "--map", "Empty", "--seconds", "4",
                             "--script", script, "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc = ReadSummary(File("s.json"));
    const auto& clients = doc["clients"];
    ASSERT_EQ(clients.Size(), 2u);
    EXPECT_STREQ(clients[0]["weapon"].GetString(), "shotgun");
    ASSERT_EQ(clients[1]["otherPlayers"].Size(), 1u);
    // The weapon is looked up twice, in the summary of the client that got it and in the copy the
    // other client shows, so the change has to have crossed the network.
    EXPECT_STREQ(clients[1]["otherPlayers"][0]["weapon"].GetString(), "shotgun")
        << "the others see it in its hands";
    EXPECT_STRNE(clients[1]["weapon"].GetString(), "shotgun") << "given to client 0 only";

    // The script has a single probe, so it is entry 0 although it belongs to client 1.
    const auto& probe = doc["probes"][0];
    const auto& at = probe["ours"]["position"];
    EXPECT_NEAR(at[0].GetDouble(), 12, 0.05);
    EXPECT_NEAR(at[2].GetDouble(), 20, 0.05);
    EXPECT_NEAR(at[1].GetDouble(), 0, 0.1) << "dropped onto the floor";
    // The view looks along +x, level; the body turns to the crosshair just beside it.
    const auto& forward = probe["camera"]["forward"];
    // Yaw 90 must give a forward vector of about (1, 0, 0), which fixes both the unit, degrees,
    // and the direction of turning.
    EXPECT_NEAR(forward[0].GetDouble(), 1, 0.01);
    EXPECT_NEAR(forward[1].GetDouble(), 0, 0.01);
    // The body gets 10 degrees of slack where the view gets almost none, because it turns to the
    // point under the crosshair and not to the yaw itself.
    EXPECT_NEAR(probe["ours"]["rotation"][1].GetDouble(), 90, 10);
}

TEST_F(SimulatedRuns, ACharacterThatWalksOffTheMapDiesAndComesBackOnIt) {
    // Put down in the sea beyond the islands' west limit, it walks off the edge of the sea bed.
    std::string script = Write("fall.json", R"([
        {"t": 2, "client": 0, "teleport": [-125, 1, 0], "yaw": 270},
        {"t": 2.5, "client": 0, "joystick": [0, 1]},
        {"t": 10, "client": 0, "joystick": [0, 0]}
    ])");
    ProcessRunner game(Game({"--clients", "2", "--mode", "PvP", "--map", "Islands", "--seconds",
                             "20", "--script", script, "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc = ReadSummary(File("s.json"));
    const auto& faller = doc["clients"][0];
    EXPECT_EQ(faller["deaths"].GetInt(), 1);
    EXPECT_EQ(faller["respawns"].GetInt(), 1);
    // A death without a killer still adds an entry, with an empty name, so the list has one
    // element for the one death.
    ASSERT_EQ(faller["killedBy"].Size(), 1u);
    EXPECT_STREQ(faller["killedBy"][0].GetString(), "") << "nobody pushed it";
    EXPECT_DOUBLE_EQ(faller["hp"].GetDouble(), 70);
    EXPECT_GT(faller["position"][1].GetDouble(), -1) << "back on the map";
    // The other client shows it back too.
    const auto& shown = doc["clients"][1]["otherPlayers"][0];
    // The faller's hit points are read from the other client's copy, so the reset at the respawn
    // has to reach the rest of the room as well.
    EXPECT_DOUBLE_EQ(shown["hp"].GetDouble(), 70);
    EXPECT_NEAR(shown["position"][1].GetDouble(), faller["position"][1].GetDouble(), 0.05);
}

TEST_F(SimulatedRuns, AutopilotsWanderAndLetGoSoThatEveryCopyEndsWhereItsOwnerIs) {
    // Returns the raw text of the summary and not a parsed document, so that two runs can be
    // compared byte for byte at the end. It uses EXPECT because a lambda with a return value
    // cannot use ASSERT.
    auto run = [this](const std::string& summary) {
        ProcessRunner game(Game({"--clients", "3", "--mode", "PvP", "--map", "City",
                                 "--autopilot", "7", "--seconds", "12", "--summary",
                                 File(summary)}));
        EXPECT_TRUE(game.Wait(120));
        EXPECT_EQ(game.ExitCode(), 0) << game.Errors();
        std::ifstream in(File(summary));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string first = run("a.json");
    engine::JsonDocument doc;
    std::string error;
    ASSERT_TRUE(engine::Json::Parse(first, doc, &error)) << error;
    const auto& clients = doc["clients"];
    ASSERT_EQ(clients.Size(), 3u);
    // Maps a player's name to the position that player's own client reports. The pointers refer
    // into doc, so doc must stay alive and unchanged while they are used.
    std::map<std::string, const engine::JsonValue*> owners;
    for (const auto& client : clients.GetArray())
        owners[client["name"].GetString()] = &client["position"];
    for (const auto& client : clients.GetArray()) {
        // Without a lower bound on the distance, autopilots that stood still would pass the
        // position checks below.
        EXPECT_GT(client["distanceMoved"].GetDouble(), 10) << client["name"].GetString();
        ASSERT_EQ(client["otherPlayers"].Size(), 2u);
        for (const auto& other : client["otherPlayers"].GetArray()) {
            // A copy whose name belongs to no client makes at() throw, which ends the test as a
            // failure instead of comparing against an invented entry.
            const auto& owner = *owners.at(other["name"].GetString());
            // A tolerance of 0.05 is possible because the autopilots let go before the end. While
            // an owner is still moving, its copies could lag behind by more than that.
            for (rapidjson::SizeType k = 0; k < 3; ++k)
                EXPECT_NEAR(other["position"][k].GetDouble(), owner[k].GetDouble(), 0.05)
                    << client["name"].GetString() << " shows " << other["name"].GetString();
        }
    }
    // The whole text is compared, so anything in a summary that differs between two runs, such as
    // a wall-clock time or the name of the output file, would break this test.
    EXPECT_EQ(run("b.json"), first) << "the same seed plays the same match";
}

TEST_F(SimulatedRuns, AScriptClicksThroughThePauseAndIsRefusedAClickOnWhatDoesNotShow) {
    // Escape opens the pause, the probe at 1.2 sees it, the click at 1.3 closes it and the probe
    // at 1.5 sees the game again. The last click, at 1.7, asks for a button that is gone by then
    // and has to end the run with a refusal.
    std::string script = Write("clicks.json", R"([
        {"t": 1.0, "client": 0, "key": "Escape"},
        {"t": 1.05, "client": 0, "keyUp": "Escape"},
        {"t": 1.2, "client": 0, "probe": true},
        {"t": 1.3, "client": 0, "click": "Continue"},
        {"t": 1.5, "client": 0, "probe": true},
        {"t": 1.7, "client": 0, "click": "Continue"}
    ])");
    ProcessRunner game(Game({"--mode", "PvP", "--map", "Empty", "--seconds", "3", "--script",
                             script, "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(60));
    EXPECT_EQ(game.ExitCode(), 2);
    EXPECT_NE(game.Errors().find("no control \"Continue\" shows"), std::string::npos)
        << game.Errors();
    // The message also lists a control that does show at that moment, so the author of a script
    // can see what could have been clicked.
    EXPECT_NE(game.Errors().find("Jump (JUMP)"), std::string::npos) << game.Errors();
    // What happened before the refusal is still reported.
    engine::JsonDocument doc = ReadSummary(File("s.json"));
    ASSERT_TRUE(doc.IsObject());
    const auto& probes = doc["probes"];
    // Both probes come before the refused click at 1.7, so both must be in the summary although
    // the run ended with 2.
    ASSERT_EQ(probes.Size(), 2u);
    // Looks for an exact match in a list of strings. A name that merely contains the item does not
    // count.
    auto shows = [](const engine::JsonValue& list, const char* item) {
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
            if (std::string(list[i].GetString()) == item) return true;
        return false;
    };
    EXPECT_TRUE(shows(probes[0]["ui"]["visible"], "PausePanel"));
    EXPECT_TRUE(shows(probes[0]["ui"]["texts"], "Paused"));
    // Both probes are needed: the panel has to be there before the first click and gone after it,
    // otherwise a panel that did not open at all would pass this line.
    EXPECT_FALSE(shows(probes[1]["ui"]["visible"], "PausePanel"));
    EXPECT_TRUE(shows(probes[1]["ui"]["texts"], "FIRE"));
}

// Two players who only touch the screen: set 40 m apart facing each other, both hold the stick
// forward, the first looks round to its left and back onto the other, then taps the fire button
// until the other falls. The script (TouchOnlyKill.json) has no stick, look or press events.
TEST_F(SimulatedRuns, APvPMatchPlayedWithTouchesAloneMovesLooksShootsAndKills) {
    // The test reads the script here just to inspect it; the game gets the path and reads the file
    // itself.
    std::ifstream in(TR_TOUCH_KILL_SCRIPT);
    std::stringstream text;
    text << in.rdbuf();
    engine::JsonDocument script;
    ASSERT_TRUE(engine::Json::Parse(text.str(), script, nullptr));
    // Guards the point of the test. If someone added a stick or key event to the script, the kill
    // could succeed without the touch controls working.
    for (const auto& event : script.GetArray())
        for (const char* kind : {"joystick", "look", "press", "release", "key", "keyUp"})
            ASSERT_FALSE(event.HasMember(kind)) << kind;
    ProcessRunner game(Game({"--clients", "2", "--mode", "PvP", "--map", "Empty", "--seconds", "17",
                             "--script", TR_TOUCH_KILL_SCRIPT, "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc = ReadSummary(File("s.json"));
    ASSERT_TRUE(doc.IsObject());
    const auto& shooter = doc["clients"][0];
    const auto& target = doc["clients"][1];
    // Distance, shots, death and frag are checked one by one, so a failure shows which part of the
    // touch input stopped working.
    EXPECT_GT(shooter["distanceMoved"].GetDouble(), 5);
    EXPECT_GT(target["distanceMoved"].GetDouble(), 5);
    EXPECT_GT(shooter["shotsFired"].GetInt(), 5);
    EXPECT_EQ(target["deaths"].GetInt(), 1);
    EXPECT_EQ(shooter["frags"].GetInt(), 1);
    // The view was turned off the straight-ahead start, a little to the left.
    const auto& start = doc["probes"][0]["camera"]["forward"];
    const auto& aimed = doc["probes"][1]["camera"]["forward"];
    EXPECT_NEAR(start[0].GetDouble(), 0, 0.01);
    // The x part of a unit vector is the sine of its angle off the z axis when the view is level,
    // so -0.05 asks for a turn of nearly 3 degrees.
    EXPECT_LT(aimed[0].GetDouble(), -0.05);
    EXPECT_STREQ(target["killedBy"][0].GetString(), "Player1");
}

TEST_F(SimulatedRuns, TheNumberKeysPickTheGunsInTheOrderTheyAreCarried) {
    // The key is released 0.05 seconds after it goes down, so this is a single press. The run goes
    // on for almost a second after it, and the summary shows the weapon held at the end.
    std::string script = Write("keys.json", R"([
        {"t": 2.0, "client": 0, "key": "Alpha2"}, {"t": 2.05, "client": 0, "keyUp": "Alpha2"}
    ])");
    ProcessRunner game(Game({"--mode", "PvP", "--map", "Empty", "--seconds", "3", "--script",
                             script, "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(60));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc = ReadSummary(File("s.json"));
    // The loadout carries the pistol first and the assault rifle second.
    EXPECT_STREQ(doc["clients"][0]["weapon"].GetString(), "assault_rifle");
}

}  // namespace

// The comparison takes two passes over the clients: the first collects each vehicle as its owner
// reports it, the second holds the copies on all clients against that. The passes cannot be
// merged, because a client may show a vehicle whose owner comes later in the list.
TEST_F(SimulatedRuns, AutopilotsDriveTheParkedCarsAndEveryCopyOfAVehicleEndsWhereItsOwnerHasIt) {
    ProcessRunner game(Game({"--clients", "3", "--mode", "PvP", "--map", "BigParking",
                             "--autopilot", "5", "--seconds", "30", "--summary", File("v.json")}));
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    std::string error;
    ASSERT_TRUE(engine::Json::Parse(Read("v.json"), doc, &error)) << error;
    const auto& clients = doc["clients"];
    ASSERT_EQ(clients.Size(), 3u);
    // Each vehicle as its owner shows it.
    std::map<int, const engine::JsonValue*> owned;
    for (const auto& client : clients.GetArray()) {
        // Each client must have got into a vehicle and stayed more than a second, otherwise equal
        // positions could just mean that the cars were never moved.
        EXPECT_GE(client["vehiclesEntered"].GetInt(), 1) << client["name"].GetString();
        EXPECT_GT(client["vehicleSeconds"].GetDouble(), 1) << client["name"].GetString();
        // A client lists the vehicles of others too. The entry is kept when the owner's name is
        // that client's own, so the map holds the owner's word and not a copy. The view id is the
        // key because it is compared across clients, while a template can occur more than once.
        for (const auto& v : client["vehicles"].GetArray())
            if (std::string(v["owner"].GetString()) == client["name"].GetString())
                owned[v["viewId"].GetInt()] = &v;
    }
    for (const auto& client : clients.GetArray()) {
        ASSERT_GE(client["vehicles"].Size(), 9u);
        for (const auto& v : client["vehicles"].GetArray()) {
            auto owner = owned.find(v["viewId"].GetInt());
            // A vehicle whose owner is none of the clients has no entry, and the iterator is
            // dereferenced below, so the test has to stop here.
            ASSERT_NE(owner, owned.end()) << "nobody owns " << v["template"].GetString();
            for (rapidjson::SizeType k = 0; k < 3; ++k)
                EXPECT_NEAR(v["position"][k].GetDouble(), (*owner->second)["position"][k].GetDouble(),
                            0.05)
                    << client["name"].GetString() << " shows " << v["template"].GetString();
        }
    }
}

// The scripted tour of tools/scenarios, the character put beside each vehicle to get in: on the
// airport a helicopter climbs at 12 units a second and hangs there, a car drives off and turns,
// the biplane takes off and is held at 45; on the farm the pony runs at 11.
class ScriptedTour : public SimulatedRuns {
protected:
    // One probe reduced to what the tours check. On foot the position and the speed stay zero,
    // because Play fills them from the vehicle's state alone.
    struct Seen {
        double t;
        std::string kind;  // "" on foot
        engine::Vec3 position;
        double speed = 0;
    };
    // Runs one scenario and turns its probes into a list in the order of the summary. The size
    // checks in the tests rely on the scenario holding enough probes for each vehicle, so moving
    // or removing a probe there shifts the indices used here.
    std::vector<Seen> Play(const std::string& map, const std::string& script, double seconds) {
        ProcessRunner game(Game({"--clients", "1", "--mode", "Sandbox", "--map", map, "--seconds",
                                 std::to_string(seconds), "--script",
                                 std::string(TR_SOURCE_DIR) + "/tools/scenarios/" + script,
                                 "--summary", File("tour.json")}));
        EXPECT_TRUE(game.Wait(120));
        EXPECT_EQ(game.ExitCode(), 0) << game.Errors();
        engine::JsonDocument doc;
        std::string error;
        EXPECT_TRUE(engine::Json::Parse(Read("tour.json"), doc, &error)) << error;
        std::vector<Seen> seen;
        // A summary that did not parse gives an empty list, and the callers' size assertions then
        // stop them before they index it.
        if (!doc.IsObject()) return seen;
        for (const auto& probe : doc["probes"].GetArray()) {
            const auto& ours = probe["ours"];
            Seen s{probe["t"].GetDouble(), "", {}, 0};
            // The check on ours comes first because a member can be looked up in an object alone.
            // A probe without a vehicle state is kept as an entry on foot and not dropped, so the
            // list still tells when the character got out.
            if (ours.IsObject() && ours["vehicleState"].IsObject()) {
                const auto& v = ours["vehicleState"];
                s.kind = v["kind"].GetString();
                s.position = {float(v["position"][0].GetDouble()), float(v["position"][1].GetDouble()),
                              float(v["position"][2].GetDouble())};
                s.speed = v["speed"].GetDouble();
            }
            seen.push_back(s);
        }
        return seen;
    }
    // Keeps the order, so element n of the result is the nth probe taken in that kind of vehicle,
    // whatever was recorded between the rides.
    static std::vector<Seen> Of(const std::vector<Seen>& all, const std::string& kind) {
        std::vector<Seen> out;
        for (const Seen& s : all)
            if (s.kind == kind) out.push_back(s);
        return out;
    }
};

TEST_F(ScriptedTour, AHelicopterACarAndABiplaneAtTheAirport) {
    std::vector<Seen> seen = Play("Airport", "AirportVehicles.json", 39);
    std::vector<Seen> heli = Of(seen, "Heli");
    // Elements up to index 4 are read below, which takes at least five probes from the helicopter.
    ASSERT_GE(heli.size(), 5u);
    // Climbing at 12 units a second for two seconds gives the expected 24.
    EXPECT_NEAR(heli[1].position.y - heli[0].position.y, 24, 1) << "two seconds of engine up";
    EXPECT_NEAR(heli[3].position.y, heli[2].position.y, 0.01) << "buttons up: it hangs still";
    EXPECT_LT(heli[4].position.y, heli[3].position.y - 15) << "engine down sinks it";
    std::vector<Seen> car = Of(seen, "Car");
    ASSERT_GE(car.size(), 5u);
    EXPECT_GT(car[2].speed, 15);
    // This is the straight line between the first and the fifth probe, so driving in a circle
    // would not satisfy it.
    EXPECT_GT(engine::Vec3::Distance(car[4].position, car[0].position), 40);
    EXPECT_LT(car[4].speed, 1) << "the emergency brake stops it";
    std::vector<Seen> plane = Of(seen, "Plane");
    ASSERT_GE(plane.size(), 5u);
    double highest = 0;
    for (const Seen& s : plane) {
        // The plane is held at 45, and the half unit above that is slack for the speed control.
        EXPECT_LE(s.speed, 45.5);
        // The position is a float and highest a double, so the type is spelled out; std::max could
        // not deduce one type from the two.
        highest = std::max<double>(highest, s.position.y);
    }
    EXPECT_GT(highest, 50) << "it took off";
    // The last of all probes is meant here, not the last one in the plane, so the ride has to be
    // over by then.
    EXPECT_EQ(seen.back().kind, "") << "out again at the end";
}

TEST_F(ScriptedTour, APonyOnTheFarm) {
    std::vector<Seen> horse = Of(Play("Farm", "FarmHorse.json", 13), "Horse");
    ASSERT_GE(horse.size(), 3u);
    // The first probe's speed is left unchecked. The next two must both be near 11, which shows
    // that the speed is held and not just passed through.
    EXPECT_NEAR(horse[1].speed, 11, 0.5);
    EXPECT_NEAR(horse[2].speed, 11, 0.5);
}
