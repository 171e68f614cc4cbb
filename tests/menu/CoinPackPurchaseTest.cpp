// Coin packs bought through the purchase service: credited once per completed purchase, never
// on a failure or a cancel, and once when the game was closed between the service's success
// and the credit.
#include <gtest/gtest.h>

#include "MenuLaunch.h"
#include "core/StorageKeys.h"
#include "engine/core/Entity.h"
#include "engine/purchasing/PurchaseService.h"
#include "engine/ui/Text.h"
#include "match/IAdsController.h"
#include "menu/AdsController.h"
#include "menu/LocalStore.h"
#include "menu/ScreenManager.h"
#include "menu/StoreScreen.h"

using namespace game;

namespace {

constexpr const char* k100 = "com.quorvane.tumbrix.100coinspack";
constexpr const char* k1000 = "com.quorvane.tumbrix.1000coinspack";
constexpr int kGift = LocalStore::kFirstRunCoins;

class CoinPackPurchaseTest : public ::testing::Test {
protected:
    engine::PurchaseService& Service() { return *engine::PurchaseService::Of(install.World()); }
    void Buy(const char* id, engine::PurchaseOutcome outcome = engine::PurchaseOutcome::Succeed) {
        Service().scriptedOutcome = outcome;
        LocalStore::instance->BuyPack(id);
    }
    void Listen() {
        LocalStore::IAPCompleted->Add([this] { ++completed; });
        LocalStore::CurrencyBalanceChanged->Add([this](int) { ++balanceEvents; });
    }
    economytest::Installation install;
    int completed = 0;
    int balanceEvents = 0;
};

TEST_F(CoinPackPurchaseTest, TheServiceIsReadyWithTheSixPacksAsConsumables) {
    install.Launch();
    ASSERT_TRUE(Service().IsInitialized());
    for (const CoinsPack& pack : LocalStore::CoinsPacks()) {
        const engine::ProductDefinition* product = Service().FindProduct(pack.packName);
        ASSERT_NE(product, nullptr) << pack.packName;
        EXPECT_EQ(product->type, engine::ProductType::Consumable);
    }
}

TEST_F(CoinPackPurchaseTest, ACompletedPurchaseIsCreditedOnceBetweenFrames) {
    install.Launch();
    Listen();
    Buy(k1000);
    // Delivered on the main thread at the next frame, not inside the call.
    EXPECT_EQ(LocalStore::currencyBalance(), kGift);
    install.Step();
    EXPECT_EQ(LocalStore::currencyBalance(), kGift + 1000);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(balanceEvents, 1);
    EXPECT_TRUE(LocalStore::HasEverBoughtByRealMoney());
    EXPECT_EQ(Service().PendingPurchases(), 0);
    EXPECT_TRUE(install.World().Logs().Contains(std::string("PROD = ") + k1000));
    install.Step(30);
    EXPECT_EQ(LocalStore::currencyBalance(), kGift + 1000);
    // Bought twice, credited twice.
    Buy(k100);
    install.Step();
    EXPECT_EQ(LocalStore::currencyBalance(), kGift + 1100);
    EXPECT_EQ(completed, 2);
}

struct Unfinished {
    const char* name;
    engine::PurchaseOutcome outcome;
    engine::PurchaseFailureReason reason;
};

class UnfinishedPurchase : public CoinPackPurchaseTest,
                           public ::testing::WithParamInterface<Unfinished> {};

TEST_P(UnfinishedPurchase, GrantsNothingAndLeavesTheAdvertisementsOn) {
    install.Launch();
    Listen();
    Buy(k1000, GetParam().outcome);
    install.Step(3);
    EXPECT_EQ(LocalStore::currencyBalance(), kGift);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(balanceEvents, 0);
    EXPECT_FALSE(LocalStore::HasEverBoughtByRealMoney());
    EXPECT_EQ(Service().PendingPurchases(), 0);
    EXPECT_TRUE(install.World().Logs().Contains(std::string("The purchase of ") + k1000 +
                                                " did not complete: " +
                                                engine::EnumName(GetParam().reason)));
    // Nothing turns up at the next start either.
    install.Launch();
    EXPECT_EQ(LocalStore::currencyBalance(), kGift);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, UnfinishedPurchase,
    ::testing::Values(Unfinished{"Failed", engine::PurchaseOutcome::Fail,
                                 engine::PurchaseFailureReason::PaymentDeclined},
                      Unfinished{"Cancelled", engine::PurchaseOutcome::Cancel,
                                 engine::PurchaseFailureReason::UserCancelled}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinPackPurchaseTest, APurchaseTheGameNeverCreditedIsCreditedOnceAtTheNextStart) {
    install.Launch();
    Buy(k1000);
    {
        // On disk the moment the service says yes, before the game hears of it.
        engine::KeyValueStore onDisk(install.StorePath());
        EXPECT_EQ(onDisk.KeysWithPrefix(engine::PurchaseService::kPendingPrefix).size(), 1u);
    }
    // Closed before the frame that would have credited it.
    install.Close();
    {
        engine::KeyValueStore onDisk(install.StorePath());
        EXPECT_EQ(onDisk.GetInt(StorageKeys::Currency), kGift);
        EXPECT_EQ(onDisk.KeysWithPrefix(engine::PurchaseService::kPendingPrefix).size(), 1u);
    }
    install.Launch();
    EXPECT_EQ(LocalStore::currencyBalance(), kGift + 1000);
    EXPECT_TRUE(LocalStore::HasEverBoughtByRealMoney());
    EXPECT_EQ(Service().PendingPurchases(), 0);
    {
        // Credit and the end of the record are one save.
        engine::KeyValueStore onDisk(install.StorePath());
        EXPECT_EQ(onDisk.GetInt(StorageKeys::Currency), kGift + 1000);
        EXPECT_TRUE(onDisk.KeysWithPrefix(engine::PurchaseService::kPendingPrefix).empty());
    }
    // And never again.
    install.Launch();
    EXPECT_EQ(LocalStore::currencyBalance(), kGift + 1000);
    ASSERT_TRUE(install.World().Scenes().LoadSceneNow("MainMenu"));
    install.Step(5);
    EXPECT_EQ(LocalStore::currencyBalance(), kGift + 1000);
}

TEST_F(CoinPackPurchaseTest, APurchaseAnsweredWhileTheMenuIsGoneWaitsForTheNextMenu) {
    install.Launch();
    Buy(k100);
    // The menu scene leaves before the delivery; the store that asked is gone.
    install.World().Scenes().AddScene("Map", R"({"objects": [{"name": "Ground"}]})");
    ASSERT_TRUE(install.World().Scenes().LoadSceneNow("Map"));
    install.Step(3);
    EXPECT_EQ(LocalStore::currencyBalance(), kGift);
    EXPECT_EQ(Service().PendingPurchases(), 1);
    ASSERT_TRUE(install.World().Scenes().LoadSceneNow("MainMenu"));
    install.Step(3);
    EXPECT_EQ(LocalStore::currencyBalance(), kGift + 100);
    EXPECT_EQ(Service().PendingPurchases(), 0);
}

TEST_F(CoinPackPurchaseTest, AProductThatIsNoPackGrantsNothing) {
    install.Launch();
    Listen();
    engine::Product odd{{"com.quorvane.tumbrix.5coinspack"}, "77"};
    LocalStore::instance->OnCoinsPackPurchaced(&odd);
    EXPECT_EQ(LocalStore::currencyBalance(), kGift);
    // It was paid with real money all the same.
    EXPECT_TRUE(LocalStore::HasEverBoughtByRealMoney());
    EXPECT_EQ(completed, 1);
    LocalStore::instance->OnCoinsPackPurchaced(nullptr);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(balanceEvents, 0);
}

struct EarlierRun {
    const char* name;
    bool packBought;
};

void PrintTo(const EarlierRun& run, std::ostream* out) {
    *out << run.name;
}

class AfterARestart : public CoinPackPurchaseTest,
                      public ::testing::WithParamInterface<EarlierRun> {};

// Paying real money switches interstitials off for good: the next run remembers it, and its coin
// store says so.
TEST_P(AfterARestart, AnInterstitialShowsOnlyIfNoPackWasEverBought) {
    install.Launch();
    if (GetParam().packBought) {
        Buy(k100);
        install.Step();
    }
    install.Close();
    install.Launch();
    // Due at once, so that only the purchase can hold it back.
    IAdsController::pacing->AdsPauseTime = 0;
    AdsController::instance->ShowAdsOnGameFinished(0);
    install.Step(2);
    const auto& counts = AdsController::state->counts["interstitial"];
    EXPECT_EQ(counts.count("shown") ? counts.at("shown") : 0, GetParam().packBought ? 0 : 1);
    // The coin store as the player opens it.
    auto* store = dynamic_cast<StoreScreen*>(ScreenManager::instance->bankScreen.Get());
    ASSERT_NE(store, nullptr);
    ScreenManager::instance->ShowScreen(store);
    install.Step(2);
    EXPECT_EQ(store->NoAdsButton->GetText(), GetParam().packBought ? StoreScreen::kAdsDisabledText
                                                                   : StoreScreen::kAnyPurchaseText);
}

INSTANTIATE_TEST_SUITE_P(Runs, AfterARestart,
                         ::testing::Values(EarlierRun{"NothingBought", false},
                                           EarlierRun{"APackBought", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
