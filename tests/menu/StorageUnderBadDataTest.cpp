// Settings the game never wrote (text from an older version, a damaged file): the bad value is
// reported and read as its default, the game starts, and nothing else of the player's is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "MenuLaunch.h"
#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/StorageController.h"
#include "core/StorageKeys.h"
#include "menu/LocalStore.h"

using namespace game;

namespace {

// The player's own settings that must come through whatever else is damaged.
void StoreThePlayersOwn(engine::KeyValueStore& store) {
    store.SetString(StorageKeys::PlayerName, "Robin");
    store.SetString(StorageKeys::SelectedHat, "hat_crown");
    store.SetInt(StorageKeys::BoughtFlag("hat_crown"), 1);
    // A stored 1 means the first launch is over: ExpectThePlayersOwn expects IsFirstLaunch() to be
    // false.
    store.SetInt(StorageKeys::IsFirstLaunch, 1);
    store.SetInt(StorageKeys::SurvivalScore, 44);
}

// Needs a launched installation, because it asks the game's own accessors rather than the store
// file.
void ExpectThePlayersOwn() {
    StorageController& storage = *StorageController::instance;
    EXPECT_EQ(storage.PlayerName(), "Robin");
    EXPECT_EQ(storage.SelectedHat(), "hat_crown");
    EXPECT_TRUE(DataModel::instance->GetHatById("hat_crown")->GetComponent<ShopItem>()->IsBought());
    EXPECT_FALSE(storage.IsFirstLaunch());
    EXPECT_EQ(storage.survivalScore(), 44);
}

// damage writes the odd value into the store before the first start; reported tells whether that
// start must log it.
struct BalanceCase {
    const char* name;
    std::function<void(engine::KeyValueStore&)> damage;
    int balanceAfterStart;
    bool reported;
};

class DamagedBalance : public ::testing::TestWithParam<BalanceCase> {
protected:
    economytest::Installation install;
};

TEST_P(DamagedBalance, ReadsAsItsDefaultAndKeepsEverythingElse) {
    {
        // The store lives in its own block so that it is destroyed before Launch starts the game
        // on the same file.
        engine::KeyValueStore store(install.StorePath());
        StoreThePlayersOwn(store);
        GetParam().damage(store);
    }
    install.Launch();
    EXPECT_EQ(LocalStore::currencyBalance(), GetParam().balanceAfterStart);
    // Equality checks both ways: a value that converts cleanly must not be logged.
    EXPECT_EQ(install.World().Logs().Contains("Storage: \"Currency\" holds"), GetParam().reported);
    // Mended: the value is a number again, and nothing is reported at the next start.
    EXPECT_EQ(install.World().Store().KindOf(StorageKeys::Currency),
              engine::KeyValueStore::Kind::Int);
    ExpectThePlayersOwn();
    // The second start shows that the mended value was kept, and that the first-run coins are not
    // granted again on top of it.
    install.Launch();
    EXPECT_FALSE(install.World().Logs().Contains("Storage: \"Currency\" holds"));
    EXPECT_EQ(LocalStore::currencyBalance(), GetParam().balanceAfterStart);
}

// Text or a float that stands for a whole number is converted without a report: "250" gives 250
// and 40.0 gives 40. 12.5 has no exact whole number, so it is reported and replaced like plain
// text.
INSTANTIATE_TEST_SUITE_P(
    Values, DamagedBalance,
    ::testing::Values(
        // A balance that reads as never stored brings the first-run coins.
        BalanceCase{"Text", [](auto& s) { s.SetString("Currency", "lots"); }, 30, true},
        BalanceCase{"EmptyText", [](auto& s) { s.SetString("Currency", ""); }, 30, true},
        BalanceCase{"Fraction", [](auto& s) { s.SetFloat("Currency", 12.5f); }, 30, true},
        BalanceCase{"NumberAsText", [](auto& s) { s.SetString("Currency", "250"); }, 250, false},
        BalanceCase{"WholeFloat", [](auto& s) { s.SetFloat("Currency", 40.0f); }, 40, false}),
    [](const auto& info) { return std::string(info.param.name); });

class StorageUnderBadDataTest : public ::testing::Test {
protected:
    economytest::Installation install;
};

TEST_F(StorageUnderBadDataTest, DamagedFlagsReadAsTheirDefaults) {
    {
        engine::KeyValueStore store(install.StorePath());
        StoreThePlayersOwn(store);
        // 75 differs from the 30 first-run coins, so the check further down would notice a balance
        // reset by the damage elsewhere.
        store.SetInt("Currency", 75);
        store.SetString(StorageKeys::HasEverBoughtByRealMoney, "yes");
        store.SetFloat(StorageKeys::IsVibroAllowed, 0.5f);
        store.SetString(StorageKeys::PlayerExp, "many");
        store.SetString(StorageKeys::BoughtFlag("hat_cowboy"), "true");
    }
    install.Launch();
    EXPECT_FALSE(LocalStore::HasEverBoughtByRealMoney());
    EXPECT_TRUE(StorageController::instance->IsVibroAllowed()) << "its default is on";
    EXPECT_EQ(DataModel::PlayerExp(), 0);
    EXPECT_FALSE(DataModel::instance->GetHatById("hat_cowboy")->GetComponent<ShopItem>()->IsBought());
    EXPECT_EQ(LocalStore::currencyBalance(), 75);
    ExpectThePlayersOwn();
    // hat_cowboy_ is the key that BoughtFlag("hat_cowboy") builds; the reports name the stored
    // key, not the item.
    for (const char* key : {"HasEverBoughtByRealMoney", "IsVibroAllowed", "PlayerExp", "hat_cowboy_"})
        EXPECT_TRUE(install.World().Logs().Contains(std::string("Storage: \"") + key + "\" holds"))
            << key;
}

TEST_F(StorageUnderBadDataTest, RowsTheGameCouldNotHaveWrittenAreLeftOutOneByOne) {
    {
        // Runs first so that the prefs table exists for the raw SQL below, and ends before SQLite
        // opens the file directly.
        engine::KeyValueStore store(install.StorePath());
        StoreThePlayersOwn(store);
        store.SetInt("Currency", 75);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(install.StorePath().c_str(), &db), SQLITE_OK);
    // Plain SQL goes round the store's typed setters. SQLite lets a column hold a value of another
    // type, so the text stays text in ival.
    const char* damage =
        "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES "
        "('mult_score', 0, NULL, NULL, NULL), "            // a number with no number
        "('HasEverBoughtByRealMoney', 0, 'x7147', NULL, NULL), "  // text in the number's place
        "('NeverAskRate', 9, 1, NULL, NULL)";               // a kind the game has not got
    ASSERT_EQ(sqlite3_exec(db, damage, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the launch so that this connection holds nothing on the file the game is about
    // to open.
    sqlite3_close(db);

    install.Launch();
    for (const char* key : {"mult_score", "HasEverBoughtByRealMoney", "NeverAskRate"}) {
        EXPECT_TRUE(install.World().Logs().Contains(std::string("the setting \"") + key +
                                                    "\" holds no value of its kind"))
            << key;
        // Unlike the damaged balance, which is mended to a number, such a row is removed, so its
        // key reads as never stored.
        EXPECT_FALSE(install.World().Store().HasKey(key)) << key;
    }
    EXPECT_EQ(StorageController::instance->multiplayerScore(), 0);
    EXPECT_FALSE(LocalStore::HasEverBoughtByRealMoney());
    EXPECT_EQ(LocalStore::currencyBalance(), 75);
    ExpectThePlayersOwn();
    // Gone from the file: the next start has nothing to report.
    install.Launch();
    EXPECT_FALSE(install.World().Logs().Contains("holds no value of its kind"));
    ExpectThePlayersOwn();
}

}  // namespace
