/*
 * Runs the storage component inside a small world and checks both what its accessors return and
 * what lands in the key-value store. A test may fill the store first, then calls Start, which
 * loads the menu scene and steps one frame so that the component's start-up has run. Later tests
 * in the file cover persistence across scene loads and the list of reserved keys. Most checks
 * spell the keys out as literals, so a changed key constant, which would orphan values already
 * stored, makes them fail.
 */
#include <gtest/gtest.h>

#include "core/PlayerConfigData.h"
#include "core/StorageController.h"
#include "core/StorageKeys.h"
#include "engine/core/World.h"

using namespace game;

namespace {

constexpr const char* kStorageScene = R"({
  "objects": [{ "name": "Storage", "components": [{ "type": "StorageController" }] }]
})";

// A world whose menu scene holds the storage; `prepare` fills the store before the scene loads.
class StorageTest : public ::testing::Test {
protected:
    // Only registers the scenes. Loading waits for Start, which leaves a test room to put values
    // into the store before the component sees them.
    void SetUp() override {
        world.MakeCurrent();
        world.Scenes().AddScene("Menu", kStorageScene);
        world.Scenes().AddScene("Map", R"({"objects": [{"name": "Ground"}]})");
    }
    // Call this after preparing the store, since start-up itself writes some keys. It uses EXPECT
    // because ASSERT needs a function returning void; the dereference therefore relies on the
    // scene having produced a storage.
    StorageController& Start() {
        EXPECT_TRUE(world.Scenes().LoadSceneNow("Menu"));
        world.Step(1.0 / 60);
        return *StorageController::instance;
    }
    engine::KeyValueStore& store() { return world.Store(); }
    engine::World world;
};

TEST_F(StorageTest, AFreshInstallReadsTheDefaults) {
    StorageController& s = Start();
    EXPECT_EQ(s.PlayerName(), "Player");
    EXPECT_TRUE(s.IsFirstLaunch());
    EXPECT_TRUE(s.IsVibroAllowed());  // switched on by the first start
    EXPECT_EQ(store().GetInt(StorageKeys::IsVibroAllowed), 1);
    // The fallback of -1 tells a missing key from a stored 0, so this shows that start-up writes
    // no currency.
    EXPECT_EQ(store().GetInt(StorageKeys::Currency, -1), -1);
    EXPECT_EQ(s.survivalScore(), 0);
    EXPECT_EQ(s.multiplayerScore(), 0);
    // The getters share one signature, so pointers to members let a single loop check that each
    // unset selection reads as an empty string.
    for (auto read : {&StorageController::SelectedSkin, &StorageController::SelectedHat,
                      &StorageController::SelectedShoes, &StorageController::SelectedEyes,
                      &StorageController::SelectedSmile, &StorageController::SelectedGun})
        EXPECT_EQ((s.*read)(), "");
}

// The counterpart of the fresh install: start-up fills in vibration when the key is missing, and a
// stored 0 counts as a choice, not as missing.
TEST_F(StorageTest, AStoredVibrationChoiceIsKeptAtStart) {
    store().SetInt(StorageKeys::IsVibroAllowed, 0);
    EXPECT_FALSE(Start().IsVibroAllowed());
    EXPECT_EQ(store().GetInt(StorageKeys::IsVibroAllowed), 0);
}

// Unlike vibration, a stored arena does not survive: "Arena2" is replaced with "Location1" in the
// store as well as in the getter.
TEST_F(StorageTest, TheArenaIsRewrittenAtEveryStart) {
    store().SetString(StorageKeys::SelectedArenaId, "Arena2");
    EXPECT_EQ(Start().SelectedArenaId(), "Location1");
    EXPECT_EQ(store().GetString("SelectedArenaId"), "Location1");
}

TEST_F(StorageTest, AnEmptyNameReadsAsPlayer) {
    StorageController& s = Start();
    s.SetPlayerName("Robin");
    EXPECT_EQ(s.PlayerName(), "Robin");
    EXPECT_EQ(store().GetString("PlayerName"), "Robin");
    // The default is applied to an empty stored name too, not just to a missing key.
    s.SetPlayerName("");
    EXPECT_EQ(s.PlayerName(), "Player");
}

TEST_F(StorageTest, FirstLaunchIsStoredInverted) {
    StorageController& s = Start();
    struct Case {
        int stored;
        bool reads;
    };
    // Zero means first launch, which is also why a store without the key reads as one. Any other
    // number, negative ones included, means the game has run before.
    for (Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{-1, false}}) {
        store().SetInt("IsFirstLaunch", c.stored);
        EXPECT_EQ(s.IsFirstLaunch(), c.reads) << "stored " << c.stored;
    }
    s.SetIsFirstLaunch(false);
    EXPECT_EQ(store().GetInt("IsFirstLaunch"), 1);
    s.SetIsFirstLaunch(true);
    EXPECT_EQ(store().GetInt("IsFirstLaunch"), 0);
}

TEST_F(StorageTest, VibrationIsStoredAsOneOrZero) {
    StorageController& s = Start();
    s.SetIsVibroAllowed(false);
    EXPECT_EQ(store().GetInt("IsVibroAllowed"), 0);
    EXPECT_FALSE(s.IsVibroAllowed());
    s.SetIsVibroAllowed(true);
    EXPECT_EQ(store().GetInt("IsVibroAllowed"), 1);
    EXPECT_TRUE(s.IsVibroAllowed());
}

TEST_F(StorageTest, TheSurvivalScoreOnlyGrows) {
    StorageController& s = Start();
    struct Step {
        int offered;
        int kept;
    };
    // Offers run in sequence against one stored best: 20 is kept, 12 is ignored, 25 replaces 20,
    // and a repeated 25 or a -5 changes nothing.
    for (Step step : {Step{20, 20}, Step{12, 20}, Step{25, 25}, Step{25, 25}, Step{-5, 25}}) {
        s.SetSurvivalScore(step.offered);
        EXPECT_EQ(s.survivalScore(), step.kept) << "after offering " << step.offered;
        EXPECT_EQ(store().GetInt("survival_score"), step.kept);
    }
}

TEST_F(StorageTest, WinsAreCounted) {
    StorageController& s = Start();
    s.IncreaseWinsCount();
    s.IncreaseWinsCount();
    EXPECT_EQ(s.multiplayerScore(), 2);
    EXPECT_EQ(store().GetInt("mult_score"), 2);
}

TEST_F(StorageTest, SelectionsUseTheirOwnKeys) {
    StorageController& s = Start();
    s.SetSelectedSkin("skin_ninja");
    s.SetSelectedHat("hat_cap");
    s.SetSelectedShoes("shoes_boots");
    s.SetSelectedEyes("eyes_star");
    s.SetSelectedSmile("smile_grin");
    s.SetSelectedGun("gun_pistol");
    EXPECT_EQ(store().GetString("SelectedSkin"), "skin_ninja");
    EXPECT_EQ(store().GetString("SelectedHat"), "hat_cap");
    EXPECT_EQ(store().GetString("SelectedShoes"), "shoes_boots");
    EXPECT_EQ(store().GetString("SelectedEyes"), "eyes_star");
    EXPECT_EQ(store().GetString("SelectedSmile"), "smile_grin");
    EXPECT_EQ(store().GetString("SelectedGun"), "gun_pistol");

    // The loadout reads the same store on its own, so this ties its differently named fields to
    // the keys the setters wrote, such as HatId to "SelectedHat".
    PlayerConfigData loadout;
    loadout.ReadFromStorage(store());
    EXPECT_EQ(loadout.SelectedSkin, "skin_ninja");
    EXPECT_EQ(loadout.HatId, "hat_cap");
    EXPECT_EQ(loadout.ShoesIndex, "shoes_boots");
    EXPECT_EQ(loadout.SelectedEyesID, "eyes_star");
    EXPECT_EQ(loadout.SelectedSmileID, "smile_grin");
    EXPECT_EQ(loadout.SelectedGunID, "gun_pistol");
}

TEST_F(StorageTest, OneStorageSurvivesSceneLoadsAndAReloadedMenuBringsNoSecond) {
    StorageController* first = &Start();
    // The raw pointer cannot tell whether its object still exists; the Ref turns false once the
    // component is destroyed, so it is the one tested after the scene change.
    engine::Ref<StorageController> kept(first);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Map"));
    world.Step(1.0 / 60);
    EXPECT_TRUE(kept);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Menu"));
    // The reloaded menu scene describes a storage of its own. These frames give the surplus one
    // time to go before the count, and the instance must still be the first.
    world.RunFrames(2);
    EXPECT_EQ(StorageController::instance.Get(), first);
    EXPECT_EQ(world.FindObjectsOfType<StorageController>().size(), 1u);
}

TEST(StorageKeys, TheRegisterKnowsEveryFixedKey) {
    for (const char* key :
         {"SelectedSkin", "SelectedHat", "SelectedShoes", "SelectedEyes", "SelectedSmile",
          "SelectedGun", "PlayerName", "IsFirstLaunch", "IsVibroAllowed", "SelectedArenaId",
          "survival_score", "mult_score", "PlayerExp", "Currency", "HasEverBoughtByRealMoney",
          "MenuLaunchesCount", "NeverAskRate", "all_game_titles"})
        EXPECT_TRUE(StorageKeys::IsFixedKey(key)) << key;
    // The match is exact: a different case, an empty string, a save title and a bought flag are
    // all outside the register.
    for (const char* key : {"My city game_03:07:45", "currency", "", "hat_cap_"})
        EXPECT_FALSE(StorageKeys::IsFixedKey(key)) << key;
    EXPECT_EQ(StorageKeys::BoughtFlag("hat_cap"), "hat_cap_");
    EXPECT_EQ(StorageKeys::HasTried("racer"), "HasTriedracer");
}

}  // namespace
