// The player's coins and clothes as the game binary reports them: a fresh install's first run,
// a returning player's purchases and choices, and the look every client shows on every other,
// also of clothes bought by clicks in the shop and worn into another game's room.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/json/Json.h"
#include "engine/store/KeyValueStore.h"
#include "net/ProcessRunner.h"

namespace {

using nettest::ProcessRunner;
namespace fs = std::filesystem;

// Gives each test a private folder, seeds it with saved settings and click scripts, builds the
// game's command line and reads back the JSON summary. A test calls Returning or Write first,
// since the game reads those files as it runs, then hands the result of Game to a ProcessRunner,
// waits for it to exit and only then calls Summary. All file names that pass through File land
// under `dir`, so one test's coins and clothes cannot leak into another's.
class EconomyRuns : public testing::Test {
protected:
    // The process id keeps two runs of the test binary apart, and the test name keeps the tests of
    // one run apart.
    EconomyRuns() {
        // A case of a table is named "Test/Case": one folder all the same.
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        // With the slash kept, "Test/Called" would make an inner folder "Called", and removing
        // `dir` at the end would leave the outer one behind.
        std::replace(test.begin(), test.end(), '/', '_');
        dir = fs::temp_directory_path() / ("tr-economy-" + std::to_string(getpid()) + "-" + test);
        fs::create_directories(dir);
    }
    // Runs after a failed ASSERT too. The ProcessRunner objects are locals of the test body, so
    // they are gone before the folder is.
    ~EconomyRuns() override { fs::remove_all(dir); }
    // Only joins the path; nothing is created, so the result also serves for files the game has
    // yet to write.
    std::string File(const std::string& name) const { return (dir / name).string(); }
    // The game on the settings folder `data`; unquiet, its log lines go to standard error.
    std::vector<std::string> Game(std::vector<std::string> args, const std::string& data = "data",
                                  bool quiet = true) const {
        // The data folder is named relative to `dir`. Two games running together need different
        // names here, or they would share one saved balance.
        std::vector<std::string> argv{TR_GAME_PATH, "--headless", "--data-dir", File(data)};
        // A test that waits for a log line through WaitForError has to pass false, because with
        // --quiet the line would not reach standard error.
        if (quiet) argv.push_back("--quiet");
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
    // The stream is a temporary that is flushed and closed at the end of its statement, so the
    // text is complete on disk before the path is handed to a game.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(File(name)) << text;
        return File(name);
    }
    // A parse failure is reported here with its reason, and the returned flag lets the caller's
    // ASSERT_TRUE stop the test before it indexes an unfilled document.
    bool Summary(engine::JsonDocument& doc, const std::string& name = "s.json") {
        std::string error;
        bool ok = engine::Json::ParseFile(File(name), doc, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // A returning player's settings in the folder `data`: their balance and experience.
    void Returning(const std::string& data, int coins, int experience) const {
        // Called before the game has ever run on this folder, so the folder has to be made first.
        fs::create_directories(File(data));
        // The store is a local that goes out of scope on return, before the test starts the game
        // on the same file.
        engine::KeyValueStore store(File(data) + "/prefs.sqlite");
        store.SetInt("Currency", coins);
        store.SetInt("PlayerExp", experience);
    }
    // Copies the text out of the JSON value. The value has to be an array of strings, as
    // RapidJSON's GetArray and GetString require.
    static std::vector<std::string> Strings(const rapidjson::Value& list) {
        std::vector<std::string> out;
        for (const auto& v : list.GetArray()) out.emplace_back(v.GetString());
        return out;
    }
    // Matches the whole id, so "hat_cowboy" is not found through a longer or shorter name.
    static bool Has(const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    fs::path dir;
};

// Nothing is seeded here: the data folder does not exist beforehand, which is what makes this a
// fresh install.
TEST_F(EconomyRuns, AFreshInstallPlaysItsFirstMatchWithTheGiftAndTheFirstLaunchLoadout) {
    ProcessRunner game(Game({"--clients", "2", "--mode", "PvP", "--map", "Empty", "--seconds", "2",
                             "--summary", File("s.json")}));
    // The order of these checks matters: the exit code means something only once the process has
    // ended, and the summary only after a clean exit.
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    ASSERT_TRUE(Summary(doc));
    const auto& clients = doc["clients"];
    // Exactly two clients are needed below, where 1 - i picks the other one: 0 gives 1 and 1 gives
    // 0.
    ASSERT_EQ(clients.Size(), 2u);
    for (rapidjson::SizeType i = 0; i < clients.Size(); ++i) {
        const auto& c = clients[i];
        EXPECT_EQ(c["coins"].GetInt(), 30);
        EXPECT_EQ(c["experience"].GetInt(), 1);
        EXPECT_EQ(c["level"].GetInt(), 1);
        const auto& equipped = c["equipped"];
        EXPECT_STREQ(equipped["skin"].GetString(), "skin_classic");
        EXPECT_STREQ(equipped["hat"].GetString(), "hat_cap");
        EXPECT_STREQ(equipped["shoes"].GetString(), "shoes_sneakers");
        EXPECT_STREQ(equipped["eyes"].GetString(), "eyes_round");
        EXPECT_STREQ(equipped["smile"].GetString(), "smile_happy");
        EXPECT_STREQ(equipped["gun"].GetString(), "pistol");
        EXPECT_STREQ(equipped["inHand"].GetString(), "pistol");
        EXPECT_STREQ(equipped["vehicle"].GetString(), "");
        EXPECT_STREQ(equipped["bodyguard"].GetString(), "");
        std::vector<std::string> owned = Strings(c["owned"]);
        for (const char* id : {"pistol", "skin_classic", "hat_cap", "shoes_sneakers", "eyes_round"})
            EXPECT_TRUE(Has(owned, id)) << id;
        // The counter-check: a list that simply named every item in the shop would pass the loop
        // above but fail here.
        EXPECT_FALSE(Has(owned, "hat_crown"));
        // The other client shows this player in the clothes it chose.
        const auto& look = clients[1 - i]["otherPlayers"][0]["look"];
        // Each piece is compared with what the player's own client reports, not with a constant,
        // so this checks that the two clients agree.
        for (const char* piece : {"skin", "hat", "shoes", "eyes", "smile"})
            EXPECT_STREQ(look[piece].GetString(), equipped[piece].GetString()) << piece;
    }
}

TEST_F(EconomyRuns, AReturningPlayerBringsTheirCoinsPurchasesAndChoicesIntoTheMatch) {
    Returning("data", 480, 150);  // level 5
    {
        // Opened only after Returning has dropped its own store on the same file, and scoped so
        // that this one is gone too before the game starts.
        engine::KeyValueStore store(File("data") + "/prefs.sqlite");
        // The fresh-install test runs with this key absent and gets the starting loadout; here it
        // is set beside the player's own choices.
        store.SetInt("IsFirstLaunch", 1);
        // A purchase is stored under the item's id with an underscore at the end, a choice under a
        // Selected key with the plain id. The boots get a choice but no "shoes_boots_" entry,
        // which the ownership check below relies on.
        store.SetInt("hat_cowboy_", 1);
        store.SetInt("skin_tiger_", 1);
        store.SetString("SelectedHat", "hat_cowboy");
        store.SetString("SelectedSkin", "skin_tiger");
        store.SetString("SelectedShoes", "shoes_boots");
        store.SetString("SelectedEyes", "eyes_round");
        store.SetString("SelectedSmile", "smile_happy");
        store.SetString("SelectedGun", "pistol");
    }
    ProcessRunner game(Game(
        {"--mode", "Sandbox", "--map", "Empty", "--seconds", "1", "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    ASSERT_TRUE(Summary(doc));
    const auto& c = doc["clients"][0];
    // The run buys nothing and lasts one second, so balance and experience must come back exactly
    // as they were seeded.
    EXPECT_EQ(c["coins"].GetInt(), 480);
    EXPECT_EQ(c["experience"].GetInt(), 150);
    EXPECT_EQ(c["level"].GetInt(), 5);
    std::vector<std::string> owned = Strings(c["owned"]);
    EXPECT_TRUE(Has(owned, "hat_cowboy"));
    EXPECT_TRUE(Has(owned, "skin_tiger"));
    EXPECT_FALSE(Has(owned, "shoes_boots")) << "chosen, never bought";
    EXPECT_STREQ(c["equipped"]["hat"].GetString(), "hat_cowboy");
    EXPECT_STREQ(c["equipped"]["skin"].GetString(), "skin_tiger");
}

// The weapon bought and chosen in the shop is the one stored and the one in hand in the next
// match.
TEST_F(EconomyRuns, AWeaponBoughtByClicksIsTheOneInHandInTheNextMatch) {
    Returning("data", 1000, 150);  // level 5: the revolver opens at 3
    // The times rise in the order a player would walk the screens: category, item, Buy, then back
    // to the menu and into an offline match. A click moved ahead of the screen that holds its
    // button would have nothing to press.
    std::string shopping = Write("shop.json", R"([
 {"t": 0.3, "client": 0, "click": "Shop"},
 {"t": 0.5, "client": 0, "click": "WeaponsCat1"},
 {"t": 0.7, "client": 0, "click": "revolver"},
 {"t": 0.9, "client": 0, "click": "Buy"},
 {"t": 1.1, "client": 0, "click": "Back"},
 {"t": 1.3, "client": 0, "click": "SingleMode"},
 {"t": 1.5, "client": 0, "click": "Map_Empty"},
 {"t": 1.7, "client": 0, "click": "Play"}])");
    // No --mode or --map is given, since the clicks choose them. Play comes at 1.7, which leaves
    // 0.8 seconds of match before the run ends at 2.5.
    ProcessRunner game(
        Game({"--script", shopping, "--seconds", "2.5", "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    ASSERT_TRUE(Summary(doc));
    const auto& c = doc["clients"][0];
    // Shows that the clicks really reached the match; otherwise the weapon checks below would
    // describe the menu.
    EXPECT_STREQ(c["scene"].GetString(), "Empty");
    // The revolver costs 350, so 650 coins remain.
    EXPECT_EQ(c["coins"].GetInt(), 1000 - 350);
    EXPECT_TRUE(Has(Strings(c["owned"]), "revolver"));
    // Two separate facts: "gun" is the weapon chosen, "inHand" the one the character holds in the
    // match.
    EXPECT_STREQ(c["equipped"]["gun"].GetString(), "revolver");
    EXPECT_STREQ(c["equipped"]["inHand"].GetString(), "revolver");
}

// One row of the bodyguard table: what the script does and which bodyguard the summary must name
// afterwards.
struct GuardCase {
    // Becomes the end of the test's name, so it must be unique in the table and use only
    // characters GoogleTest accepts there.
    const char* name;
    const char* script;  // the events of the first client
    // Empty when no bodyguard is out at the end of the run.
    const char* equipped;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GuardCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GuardCase& c, std::ostream* out) {
    *out << c.name;
}

// Reuses the folder and helpers of EconomyRuns. Its tests carry a slash in their names, the case
// the fixture's constructor allows for.
class BodyguardRuns : public EconomyRuns, public testing::WithParamInterface<GuardCase> {};

// The bodyguard the player has out is part of what they bring into the match, beside the clothes
// and the weapons.
TEST_P(BodyguardRuns, TheSummaryNamesTheBodyguardOut) {
    // A row holds bare events separated by commas; the brackets added here turn them into the JSON
    // array the game reads.
    std::string script = Write("guard.json", std::string("[") + GetParam().script + "]");
    // The latest event in the table is at 1.6, so a run of two seconds leaves it time to take
    // effect before the summary.
    ProcessRunner game(Game({"--mode", "Sandbox", "--map", "Empty", "--script", script, "--seconds",
                             "2", "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    ASSERT_TRUE(Summary(doc));
    const auto& equipped = doc["clients"][0]["equipped"];
    EXPECT_STREQ(equipped["bodyguard"].GetString(), GetParam().equipped);
    // Called for the run, not bought.
    EXPECT_FALSE(Has(Strings(doc["clients"][0]["owned"]), "guard_ninja"));
}

// NoneCalled carries a lone probe so that its script still holds an event. In the case with a
// second call, the robot is asked for at 1.5 while the ninja is out, and the ninja stays; only
// after the dismissal at 1.3 in the last case does the robot come at 1.6.
INSTANTIATE_TEST_SUITE_P(
    Guards, BodyguardRuns,
    testing::Values(GuardCase{"NoneCalled", R"({"t": 1.0, "client": 0, "probe": true})", ""},
                    GuardCase{"Called", R"({"t": 1.0, "client": 0, "bodyguard": "guard_ninja"})",
                              "guard_ninja"},
                    GuardCase{"CalledThenDismissed",
                              R"({"t": 1.0, "client": 0, "bodyguard": "guard_ninja"},
                     {"t": 1.5, "client": 0, "bodyguard": ""})",
                              ""},
                    GuardCase{"ASecondWhileOneIsOutIsNotCalled",
                              R"({"t": 1.0, "client": 0, "bodyguard": "guard_ninja"},
                     {"t": 1.5, "client": 0, "bodyguard": "guard_robot"})",
                              "guard_ninja"},
                    GuardCase{"DismissedThenAnotherCalled",
                              R"({"t": 1.0, "client": 0, "bodyguard": "guard_ninja"},
                     {"t": 1.3, "client": 0, "bodyguard": ""},
                     {"t": 1.6, "client": 0, "bodyguard": "guard_robot"})",
                              "guard_robot"}),
    [](const testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

TEST_F(EconomyRuns, AScriptNamingAnUnknownBodyguardIsRefused) {
    std::string script =
        Write("guard.json", R"([{"t": 1.0, "client": 0, "bodyguard": "guard_dragon"}])");
    ProcessRunner game(
        Game({"--mode", "Sandbox", "--map", "Empty", "--script", script, "--seconds", "2"}));
    ASSERT_TRUE(game.Wait(60));
    // Exit status 2 tells a refused input from a run that crashed or ended normally.
    EXPECT_EQ(game.ExitCode(), 2);
    EXPECT_NE(game.Errors().find("no bodyguard \"guard_dragon\""), std::string::npos)
        << game.Errors();
    // The script names only the dragon, so this id can come only from the game listing the
    // bodyguards it knows.
    EXPECT_NE(game.Errors().find("guard_ninja"), std::string::npos) << game.Errors();
}

TEST_F(EconomyRuns, APurchaseOutcomeIsOneOfThree) {
    // One frame keeps the run short should the value ever be accepted, so the test would fail on
    // the exit code and not on the wait.
    ProcessRunner game(Game({"--purchases", "maybe", "--frames", "1"}));
    ASSERT_TRUE(game.Wait(20));
    EXPECT_EQ(game.ExitCode(), 2);
    // The message has to name the option, so that the user can tell which argument was wrong.
    EXPECT_NE(game.Errors().find("--purchases"), std::string::npos) << game.Errors();
}

TEST_F(EconomyRuns, ClothesBoughtByClicksShowOnThatPlayersCharacterInTheOtherGame) {
    // Port 0 lets the system pick a free port, so runs side by side do not clash. The real address
    // is then taken from the server through ListeningAddress.
    ProcessRunner server(
        {TR_ROOM_SERVER_PATH, "--port", "0", "--bind", "127.0.0.1", "--log-level", "warning"});
    std::string address = server.ListeningAddress(10);
    // An empty address means the server never reported one; there is no point in starting the
    // games then.
    ASSERT_FALSE(address.empty()) << server.Errors();
    // Level 5 from earlier matches, 30 coins left.
    Returning("alice", 30, 150);
    // Coins from the coin store, then the cowboy hat and the ninja skin, each worn as it is
    // bought; then online, on the empty map's room.
    std::string shopping = Write("alice.json", R"([
 {"t": 0.3, "client": 0, "click": "Bank"},
 {"t": 0.5, "client": 0, "click": "7.99"},
 {"t": 0.7, "client": 0, "click": "Back"},
 {"t": 0.9, "client": 0, "click": "Shop"},
 {"t": 1.1, "client": 0, "click": "Hats"},
 {"t": 1.3, "client": 0, "click": "hat_cowboy"},
 {"t": 1.5, "client": 0, "click": "Buy"},
 {"t": 1.7, "client": 0, "click": "Skins"},
 {"t": 1.9, "client": 0, "click": "skin_ninja"},
 {"t": 2.1, "client": 0, "click": "Buy"},
 {"t": 2.3, "client": 0, "click": "Back"},
 {"t": 2.5, "client": 0, "click": "Multiplayer"},
 {"t": 3.5, "client": 0, "click": "Map_Empty"}])");
    // A second passes between going online and picking the map, to give the connection time to
    // come up before the click.
    std::string online = Write("bob.json", R"([
 {"t": 0.3, "client": 0, "click": "Multiplayer"},
 {"t": 1.3, "client": 0, "click": "Map_Empty"}])");
    // The folder "alice" is the one seeded above. Quiet is off because the test waits for a log
    // line, and the 30 seconds are only an upper limit: the signal below ends her run.
    ProcessRunner alice(Game({"--server", address, "--name", "Alice", "--script", shopping,
                              "--seconds", "30", "--summary", File("alice.json")},
                             "alice", false));
    // The other game comes online once her room is there.
    ASSERT_TRUE(alice.WaitForError("OnCreatedRoom", 30)) << alice.Errors();
    // His folder "bob" is not seeded, so he plays as a fresh install and none of Alice's saved
    // clothes can reach him except over the server.
    ProcessRunner bob(Game({"--server", address, "--name", "Bob", "--script", online, "--seconds",
                            "3", "--summary", File("bob.json")},
                           "bob"));
    // Bob must finish first: his summary lists the players present at that time, so Alice has to
    // be in the room still.
    ASSERT_TRUE(bob.Wait(30));
    // An interrupt ends her game early but in order, with exit status 0 and a written summary.
    alice.Signal(SIGINT);
    ASSERT_TRUE(alice.Wait(30));
    ASSERT_EQ(bob.ExitCode(), 0) << bob.Errors();
    ASSERT_EQ(alice.ExitCode(), 0) << alice.Errors();

    engine::JsonDocument a, b;
    ASSERT_TRUE(Summary(a, "alice.json"));
    ASSERT_TRUE(Summary(b, "bob.json"));
    const auto& her = a["clients"][0];
    // The pack adds 1000 coins and the two purchases take 300 and 500, which leaves 230. Her first
    // 30 coins alone would pay for neither.
    EXPECT_EQ(her["coins"].GetInt(), 30 + 1000 - 300 - 500);
    EXPECT_STREQ(her["equipped"]["hat"].GetString(), "hat_cowboy");
    EXPECT_STREQ(her["equipped"]["skin"].GetString(), "skin_ninja");
    std::vector<std::string> owned = Strings(her["owned"]);
    EXPECT_TRUE(Has(owned, "hat_cowboy"));
    EXPECT_TRUE(Has(owned, "skin_ninja"));
    const auto& others = b["clients"][0]["otherPlayers"];
    // Guards the index 0 used below and rules out a second copy of Alice.
    ASSERT_EQ(others.Size(), 1u);
    EXPECT_STREQ(others[0]["name"].GetString(), "Alice");
    const auto& look = others[0]["look"];
    EXPECT_STREQ(look["hat"].GetString(), "hat_cowboy");
    EXPECT_STREQ(look["skin"].GetString(), "skin_ninja");
    // What she did not change she wears as before, but the ninja's mask covers her smile.
    EXPECT_STREQ(look["shoes"].GetString(), "shoes_sneakers");
    EXPECT_STREQ(look["eyes"].GetString(), "eyes_round");
    // The look is what others see, while "equipped" below is what she chose. The mask empties the
    // first and must leave the second alone.
    EXPECT_STREQ(look["smile"].GetString(), "");
    EXPECT_STREQ(her["equipped"]["smile"].GetString(), "smile_happy");
}

}  // namespace
