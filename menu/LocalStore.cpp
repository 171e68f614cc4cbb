/*
 * Keeps the player's coins and handles what adds to them or spends them: shop purchases, coin
 * packs bought for real money and the gift of a first run. The balance lives in the world's
 * key-value store, and changes made here pass through one setter that also tells the listeners.
 * Start gives the new player's gift first and connects the purchase service after it; completed
 * purchases then come back through the listener's callbacks. The pack table serves both to
 * register the products and to work out the coins they pay.
 */
#include "menu/LocalStore.h"

#include <algorithm>
#include <climits>

#include "core/AnaliticsManager.h"
#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/StorageController.h"
#include "core/StorageKeys.h"
#include "core/StoredValues.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/purchasing/PurchaseService.h"
#include "menu/FirstLaunchLoadout.h"
#include "menu/ShopController.h"

namespace game {

TR_REGISTER_COMPONENT(LocalStore)

namespace {
constexpr const char* kMenuScene = "MainMenu";

// A world has to be current when this is called, since the pointer is used directly.
engine::KeyValueStore& Store() {
    return engine::World::Current()->Store();
}
}  // namespace

// Built on the first call and shared from then on. A pack added here is both offered to the
// purchase service and credited by CoinsOfProduct, which matches the whole id.
const std::vector<CoinsPack>& LocalStore::CoinsPacks() {
    static const std::vector<CoinsPack> packs = {
        {"com.quorvane.tumbrix.100coinspack", 100, 0.99f},
        {"com.quorvane.tumbrix.200coinspack", 200, 1.99f},
        {"com.quorvane.tumbrix.400coinspack", 400, 3.99f},
        {"com.quorvane.tumbrix.1000coinspack", 1000, 7.99f},
        {"com.quorvane.tumbrix.25000coinspack", 25000, 49.99f},
        {"com.quorvane.tumbrix.100000coinspack", 100000, 99.99f},
    };
    return packs;
}

// An id not in the table gives no value rather than 0, so the caller can tell an unknown product
// from a pack.
std::optional<int> LocalStore::CoinsOfProduct(std::string_view productId) {
    for (const CoinsPack& pack : CoinsPacks())
        if (pack.packName == productId) return pack.coinsCount;
    return std::nullopt;
}

// ---- balance ----------------------------------------------------------------------------------

int LocalStore::currencyBalance() {
    // The default -1 means that no balance was ever stored. Start relies on this to tell a new
    // player from one who has spent everything and stands at 0.
    return ReadStoredInt(Store(), StorageKeys::Currency, -1);
}

// The listeners are called last, so one that reads the balance back already finds the new value.
void LocalStore::SetCurrencyBalance(int balance) {
    *_currencyBalance = balance;
    Store().SetInt(StorageKeys::Currency, balance);
    CurrencyBalanceChanged->Invoke(balance);
}

// From -1 a gift of 100 gives 100, not 99. The sum is made in 64 bits, so 2147483640 + 100 is held
// at INT_MAX, and a negative amount cannot take the balance below 0.
void LocalStore::GiveMoney(int val) {
    // A balance never initialised counts as none; the sum saturates instead of wrapping.
    long long balance = std::max(0, currencyBalance());
    SetCurrencyBalance(static_cast<int>(std::clamp<long long>(balance + val, 0, INT_MAX)));
}

// Returns false and changes nothing when the coins do not suffice; a price equal to the balance is
// accepted and leaves 0. The item is marked as bought before the balance listeners run, so they
// see it as owned.
bool LocalStore::BuyItem(const ShopItem& item) {
    int balance = currencyBalance();
    if (balance < item.price) return false;
    item.SetIsBought(true);
    SetCurrencyBalance(balance - item.price);
    return true;
}

// Only the exact marker counts as yes; a missing value or any other number reads as no.
bool LocalStore::HasEverBoughtByRealMoney() {
    return ReadStoredInt(Store(), StorageKeys::HasEverBoughtByRealMoney) == kRealMoneyMarker;
}

void LocalStore::SetHasEverBoughtByRealMoney(bool bought) {
    Store().SetInt(StorageKeys::HasEverBoughtByRealMoney, bought ? kRealMoneyMarker : 0);
}

// ---- coin packs -------------------------------------------------------------------------------

void LocalStore::OnCoinsPackPurchaced(const engine::Product* product) {
    if (!product) return;
    const std::string& id = product->definition.id;
    engine::Log::Info("PROD = " + id);
    if (std::optional<int> coins = CoinsOfProduct(id)) {
        GiveMoney(*coins);
    } else {
        engine::Log::Error("The purchase of \"" + id + "\" is no coin pack; it grants no coins");
    }
    SetHasEverBoughtByRealMoney(true);
    IAPCompleted->Invoke();
}

// For a pack already at hand: no lookup is needed, and the mark and the event follow as for a
// product.
void LocalStore::OnCoinsPackPurchaced(const CoinsPack& pack) {
    GiveMoney(pack.coinsCount);
    SetHasEverBoughtByRealMoney(true);
    IAPCompleted->Invoke();
}

// Only starts the purchase. The coins come later, when the service calls processPurchase.
void LocalStore::BuyPack(std::string_view productId) {
    engine::PurchaseService* service = engine::PurchaseService::Of(GetWorld());
    if (!service) return;
    service->InitiatePurchase(productId);
}

// The packs are registered as consumables, so the same one can be bought again and again.
void LocalStore::ConnectPurchaseService() {
    engine::PurchaseService* service = engine::PurchaseService::Of(GetWorld());
    if (!service) return;
    std::vector<engine::ProductDefinition> products;
    for (const CoinsPack& pack : CoinsPacks())
        products.push_back({pack.packName, engine::ProductType::Consumable});
    engine::PurchaseListener listener;
    listener.onInitialized = [this] { OnInitialized(); };
    listener.processPurchase = [this](const engine::Product& product) {
        OnCoinsPackPurchaced(&product);
        UpdateAfterIAP();
        // The credit is in the store now; the service removes its record in the same save.
        return engine::PurchaseProcessingResult::Complete;
    };
    // Nothing was credited before this point, so there is nothing to take back.
    listener.onPurchaseFailed = [](const engine::Product& product,
                                   engine::PurchaseFailureReason reason) {
        engine::Log::Info(engine::Format("The purchase of {0} did not complete: {1}",
                                         product.definition.id, engine::EnumName(reason)));
    };
    service->Initialize(std::move(products), std::move(listener), this);
}

// The first-launch steps may have run in Start already, so they have to bear being repeated.
void LocalStore::OnInitialized() {
    *initialized = true;
    RunFirstLaunchSteps();
}

// A purchase can complete outside the menu; the coins are credited all the same and only the
// shop's refresh is skipped.
void LocalStore::UpdateAfterIAP() {
    if (GetWorld().Scenes().ActiveSceneName() != kMenuScene) return;
    if (ShopController* shop = ShopController::instance) shop->UpdateAfterIAP();
}

void LocalStore::RunFirstLaunchSteps() {
    // The shop dresses its preview as it gives the loadout; without a shop in the menu the
    // loadout is given all the same, so that a new player never enters a match undressed.
    if (ShopController* shop = ShopController::instance)
        shop->CheckIsFirstLaunch();
    else
        GiveFirstLaunchLoadout(nullptr);
}

// ---- lifecycle --------------------------------------------------------------------------------

void LocalStore::OnCreate() {
    instance = this;
}

void LocalStore::Start() {
    // Without the data model nothing below happens: no gift and no connection to the purchase
    // service.
    if (!DataModel::instance) return;
    if (!*initialized) {
        // True only while no balance is stored, so the gift is not repeated on later runs, not
        // even at 0 coins.
        if (currencyBalance() == -1) {
            SetCurrencyBalance(kFirstRunCoins);
            DataModel::AddExp(kFirstRunExperience);
        }
        RunFirstLaunchSteps();
        *initialized = true;
        if (ShopController* shop = ShopController::instance) shop->UpdateAfterIAP();
    }
    engine::Log::Info(engine::Format("Coin balance {0}", currencyBalance()));
    // Reported before the development coins below are added, so this Start's extra is not in the
    // count.
    AnaliticsManager::LogCurrencyCount(currencyBalance());
    StorageController* storage = StorageController::instance;
    // Outside the first-run check, so a development build adds these on each Start.
    if (storage && storage->isDevelopmentBuild) {
        GiveMoney(kDevelopmentCoins);
        DataModel::AddExp(kDevelopmentExperience);
    }
    // Connected after the gift: a purchase credited earlier would store a balance, and the test
    // for -1 would then deny the player the starting coins.
    ConnectPurchaseService();
    // The gift and the loadout are what a new player starts with: kept even if the game stops
    // before the next periodic save.
    GetWorld().Store().Save();
}

}  // namespace game
