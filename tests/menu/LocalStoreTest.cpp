// The coin balance: the first-run gift, spending, granting and the real-money marker.
#include <gtest/gtest.h>

#include "MenuLaunch.h"
#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/StorageController.h"
#include "core/StorageKeys.h"
#include "menu/LocalStore.h"

using namespace game;

namespace {

// Store() asks the installation for its world on every call, so it follows a new Launch instead of
// holding on to the store of the previous run.
class LocalStoreTest : public ::testing::Test {
protected:
    engine::KeyValueStore& Store() { return install.World().Store(); }
    // A catalogue hat that is for sale, with its price set for the case at hand.
    ShopItem& HatForSale(int price) {
        // Every call changes and returns the same catalogue hat, so a new price also shows through
        // references returned earlier. Its bought state is not touched, so a test that buys it
        // more than once clears that first.
        const engine::Entity* hat = DataModel::instance->GetHatByIndex(3);
        auto* item = const_cast<ShopItem*>(hat->GetComponent<ShopItem>());
        item->isFreeGood = false;
        item->price = price;
        return *item;
    }
    economytest::Installation install;
};

TEST_F(LocalStoreTest, AFreshInstallEndsItsFirstRunWith30CoinsAnd1Experience) {
    install.Launch();
    EXPECT_EQ(LocalStore::currencyBalance(), 30);
    EXPECT_EQ(Store().GetInt(StorageKeys::Currency), 30);
    EXPECT_EQ(DataModel::PlayerExp(), 1);
    EXPECT_TRUE(*LocalStore::initialized);
    // Written to disk at once: the next start reads it even after a crash.
    {
        // The game is still running and has not been closed, so a second store on the same file
        // finds the coins only if they were written straight away. The default of -1 tells an
        // absent balance from a stored zero.
        engine::KeyValueStore onDisk(install.StorePath());
        EXPECT_EQ(onDisk.GetInt(StorageKeys::Currency, -1), 30);
        EXPECT_EQ(onDisk.GetInt(StorageKeys::PlayerExp), 1);
    }
    // A second start gives nothing more.
    install.Launch();
    EXPECT_EQ(LocalStore::currencyBalance(), 30);
    EXPECT_EQ(DataModel::PlayerExp(), 1);
}

// Two things hold the gift back: it was already given in this run, or a balance is stored. Only a
// new start without a stored balance brings it again.
TEST_F(LocalStoreTest, TheGiftComesOncePerRunAndAgainWhenTheBalanceIsDeleted) {
    install.Launch();
    LocalStore::SetCurrencyBalance(5);
    // The menu scene comes back after every match: no second gift within the run.
    ASSERT_TRUE(install.World().Scenes().LoadSceneNow("MainMenu"));
    install.Step(5);
    EXPECT_EQ(LocalStore::currencyBalance(), 5);
    Store().DeleteKey(StorageKeys::Currency);
    install.Launch();
    EXPECT_EQ(LocalStore::currencyBalance(), 30);
    // Only the balance was deleted. The experience of the first gift is still stored, and the
    // second gift adds one more to it.
    EXPECT_EQ(DataModel::PlayerExp(), 2);
}

TEST_F(LocalStoreTest, ABalanceNeverStoredReadsMinusOne) {
    // A bare world is used because an installation that has been launched would already hold the
    // first-run coins.
    engine::World world;
    world.MakeCurrent();
    EXPECT_EQ(LocalStore::currencyBalance(), -1);
    // Granting to a balance never stored starts from nothing.
    LocalStore::GiveMoney(20);
    // The -1 means that nothing is stored and does not enter the sum: the result is 20, not 19.
    EXPECT_EQ(LocalStore::currencyBalance(), 20);
}

// The price may equal the balance, so 120 coins buy a hat for 120 and leave 0. With 119 the
// balance and the bought flag both stay as they were.
TEST_F(LocalStoreTest, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt) {
    install.Launch();
    struct Case {
        const char* name;
        int balance;
        int price;
        bool bought;
        int left;
    };
    for (Case c : {Case{"more than enough", 500, 120, true, 380},
                   Case{"exactly the price", 120, 120, true, 0},
                   Case{"one coin short", 119, 120, false, 119}, Case{"free of charge", 0, 0, true, 0}}) {
        ShopItem& hat = HatForSale(c.price);
        // The cases share one hat, so the purchase made by the case before has to be undone.
        hat.SetIsBought(false);
        LocalStore::SetCurrencyBalance(c.balance);
        EXPECT_EQ(LocalStore::BuyItem(hat), c.bought) << c.name;
        EXPECT_EQ(LocalStore::currencyBalance(), c.left) << c.name;
        EXPECT_EQ(hat.IsBought(), c.bought) << c.name;
        EXPECT_EQ(Store().GetInt(StorageKeys::BoughtFlag(hat.id)), c.bought ? 1 : 0) << c.name;
    }
}

TEST_F(LocalStoreTest, EveryChangeOfTheBalanceIsAnnouncedOnceWithTheNewValue) {
    install.Launch();
    std::vector<int> heard;
    // Added after the launch, so the first-run gift is not among the values heard.
    LocalStore::CurrencyBalanceChanged->Add([&](int balance) { heard.push_back(balance); });
    LocalStore::GiveMoney(100000);
    // The handler gets the new balance and not the amount of the change: 30 + 100000 = 100030.
    // Buying at 30 then leaves 100000.
    EXPECT_EQ(heard, (std::vector<int>{100030}));
    EXPECT_EQ(*LocalStore::_currencyBalance, 100030);
    LocalStore::BuyItem(HatForSale(30));
    EXPECT_EQ(heard, (std::vector<int>{100030, 100000}));
    // Nothing changes and nothing is announced when the coins do not suffice.
    LocalStore::SetCurrencyBalance(10);
    // Drops whatever setting the balance to 10 announced, so that the list reflects the refused
    // purchase alone.
    heard.clear();
    ShopItem& dear = HatForSale(11);
    dear.SetIsBought(false);
    EXPECT_FALSE(LocalStore::BuyItem(dear));
    EXPECT_TRUE(heard.empty());
}

// The sum would be 2,247,000,000, which is above the largest 32-bit int, so the balance stops at
// 2,147,483,647.
TEST_F(LocalStoreTest, GrantsSaturateInsteadOfWrapping) {
    install.Launch();
    LocalStore::SetCurrencyBalance(2'147'000'000);
    LocalStore::GiveMoney(100000000);
    EXPECT_EQ(LocalStore::currencyBalance(), 2'147'483'647);
}

TEST_F(LocalStoreTest, OnlyTheFixedMarkerMeansRealMoneyWasPaid) {
    install.Launch();
    EXPECT_FALSE(LocalStore::HasEverBoughtByRealMoney());
    EXPECT_FALSE(LocalStore::isAdsDisabled());
    LocalStore::SetHasEverBoughtByRealMoney(true);
    EXPECT_EQ(Store().GetInt(StorageKeys::HasEverBoughtByRealMoney), LocalStore::kRealMoneyMarker);
    EXPECT_TRUE(LocalStore::isAdsDisabled());
    // The check is for equality with the marker, so neither another nonzero value nor the marker's
    // direct neighbour counts as a payment.
    for (int other : {1, -1, LocalStore::kRealMoneyMarker + 1}) {
        Store().SetInt(StorageKeys::HasEverBoughtByRealMoney, other);
        EXPECT_FALSE(LocalStore::HasEverBoughtByRealMoney()) << other;
    }
    LocalStore::SetHasEverBoughtByRealMoney(false);
    // The default of -5 shows that clearing the marker stores a zero rather than leaving the key
    // absent.
    EXPECT_EQ(Store().GetInt(StorageKeys::HasEverBoughtByRealMoney, -5), 0);
}

TEST_F(LocalStoreTest, APackGrantsItsCoinsSetsTheMarkerAndAnnouncesThePurchase) {
    install.Launch();
    int completed = 0;
    int balanceEvents = 0;
    LocalStore::IAPCompleted->Add([&] { ++completed; });
    LocalStore::CurrencyBalanceChanged->Add([&](int) { ++balanceEvents; });
    LocalStore::OnCoinsPackPurchaced(CoinsPack{"com.quorvane.tumbrix.100000coinspack", 100000, 1});
    EXPECT_EQ(LocalStore::currencyBalance(), 100030);
    // The grant and the marker together cause one balance event, so a listener does not react
    // twice to one pack.
    EXPECT_EQ(balanceEvents, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(LocalStore::HasEverBoughtByRealMoney());
}

TEST_F(LocalStoreTest, TheSixPacksAreKnownByTheirProductIdentifiers) {
    struct Case {
        const char* id;
        int coins;
    };
    const Case cases[] = {{"com.quorvane.tumbrix.100coinspack", 100},
                          {"com.quorvane.tumbrix.200coinspack", 200},
                          {"com.quorvane.tumbrix.400coinspack", 400},
                          {"com.quorvane.tumbrix.1000coinspack", 1000},
                          {"com.quorvane.tumbrix.25000coinspack", 25000},
                          {"com.quorvane.tumbrix.100000coinspack", 100000}};
    // Fatal because the loop below indexes CoinsPacks by the position in cases. It also means that
    // the order of the packs is checked.
    ASSERT_EQ(LocalStore::CoinsPacks().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(LocalStore::CoinsPacks()[i].packName, cases[i].id);
        EXPECT_EQ(LocalStore::CoinsPacks()[i].coinsCount, cases[i].coins);
        EXPECT_EQ(LocalStore::CoinsOfProduct(cases[i].id), cases[i].coins) << cases[i].id;
    }
    // This identifier has the same form as the real ones and still yields nothing, so the amount
    // comes from the known packs and not from the number in the text.
    EXPECT_EQ(LocalStore::CoinsOfProduct("com.quorvane.tumbrix.300coinspack"), std::nullopt);
    EXPECT_EQ(LocalStore::CoinsOfProduct(""), std::nullopt);
}

TEST_F(LocalStoreTest, ADevelopmentBuildGivesCoinsAndExperienceAtEveryMenuVisit) {
    install.Launch();
    // Set only after the first start, so that visit gave just the usual 30 coins and 1 experience.
    // The single reload then adds the development amounts once, without a second gift.
    StorageController::instance->isDevelopmentBuild = true;
    ASSERT_TRUE(install.World().Scenes().LoadSceneNow("MainMenu"));
    install.Step(3);
    EXPECT_EQ(LocalStore::currencyBalance(), 30 + LocalStore::kDevelopmentCoins);
    EXPECT_EQ(DataModel::PlayerExp(), 1 + LocalStore::kDevelopmentExperience);
}

}  // namespace
