// The player's coins and clothes as the game binary reports them: a fresh install's first run,
// a returning player's purchases and choices, and the look every client shows on every other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/json/Json.h"
#include "engine/store/KeyValueStore.h"
#include "net/ProcessRunner.h"

namespace {

using nettest::ProcessRunner;
namespace fs = std::filesystem;

class EconomyRuns : public testing::Test {
protected:
    EconomyRuns() {
        dir = fs::temp_directory_path() /
              ("tr-economy-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~EconomyRuns() override { fs::remove_all(dir); }
    std::string File(const std::string& name) const { return (dir / name).string(); }
    std::vector<std::string> Game(std::vector<std::string> args) const {
        std::vector<std::string> argv{TR_GAME_PATH, "--headless", "--quiet", "--data-dir",
                                      File("data")};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
    bool Summary(engine::JsonDocument& doc) {
        std::string error;
        bool ok = engine::Json::ParseFile(File("s.json"), doc, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    static std::vector<std::string> Strings(const rapidjson::Value& list) {
        std::vector<std::string> out;
        for (const auto& v : list.GetArray()) out.emplace_back(v.GetString());
        return out;
    }
    static bool Has(const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    fs::path dir;
};

TEST_F(EconomyRuns, AFreshInstallPlaysItsFirstMatchWithTheGiftAndTheFirstLaunchLoadout) {
    ProcessRunner game(Game({"--clients", "2", "--mode", "PvP", "--map", "Empty", "--seconds", "2",
                             "--summary", File("s.json")}));
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    ASSERT_TRUE(Summary(doc));
    const auto& clients = doc["clients"];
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
        std::vector<std::string> owned = Strings(c["owned"]);
        for (const char* id : {"pistol", "skin_classic", "hat_cap", "shoes_sneakers", "eyes_round"})
            EXPECT_TRUE(Has(owned, id)) << id;
        EXPECT_FALSE(Has(owned, "hat_crown"));
        // The other client shows this player in the clothes it chose.
        const auto& look = clients[1 - i]["otherPlayers"][0]["look"];
        for (const char* piece : {"skin", "hat", "shoes", "eyes", "smile"})
            EXPECT_STREQ(look[piece].GetString(), equipped[piece].GetString()) << piece;
    }
}

TEST_F(EconomyRuns, AReturningPlayerBringsTheirCoinsPurchasesAndChoicesIntoTheMatch) {
    {
        fs::create_directories(File("data"));
        engine::KeyValueStore store(File("data") + "/prefs.sqlite");
        store.SetInt("Currency", 480);
        store.SetInt("PlayerExp", 150);  // level 5
        store.SetInt("IsFirstLaunch", 1);
        store.SetInt("hat_cowboy_", 1);
        store.SetInt("skin_tiger_", 1);
        store.SetString("SelectedHat", "hat_cowboy");
        store.SetString("SelectedSkin", "skin_tiger");
        store.SetString("SelectedShoes", "shoes_boots");
        store.SetString("SelectedEyes", "eyes_round");
        store.SetString("SelectedSmile", "smile_happy");
        store.SetString("SelectedGun", "pistol");
    }
    ProcessRunner game(Game({"--mode", "Sandbox", "--map", "Empty", "--seconds", "1", "--summary",
                             File("s.json")}));
    ASSERT_TRUE(game.Wait(120));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    engine::JsonDocument doc;
    ASSERT_TRUE(Summary(doc));
    const auto& c = doc["clients"][0];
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

TEST_F(EconomyRuns, APurchaseOutcomeIsOneOfThree) {
    ProcessRunner game(Game({"--purchases", "maybe", "--frames", "1"}));
    ASSERT_TRUE(game.Wait(20));
    EXPECT_EQ(game.ExitCode(), 2);
    EXPECT_NE(game.Errors().find("--purchases"), std::string::npos) << game.Errors();
}

}  // namespace
