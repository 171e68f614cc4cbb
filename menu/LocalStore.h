#pragma once
// The coin balance and everything that changes it: the first-run gift, paying for shop items,
// granting coins (match rewards, rewarded videos, coin packs), and the marker that the player
// once paid real money, which switches interstitial advertisements off for good. It also takes
// the coin packs from the in-app purchase service and credits each completed purchase once.
// One instance comes with every load of the menu scene; the balance itself lives in the store.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"
#include "menu/CoinsPack.h"

namespace engine {
struct Product;
}

namespace game {

class ShopItem;

class LocalStore : public engine::Component {
    TR_COMPONENT(LocalStore, engine::Component)
public:
    static inline engine::Instance<LocalStore> instance;
    // Set once the first-run set-up ran in this run.
    static inline engine::PerWorld<bool> initialized;
    static inline engine::PerWorld<int> _currencyBalance;
    static inline engine::PerWorld<engine::Event<int>> CurrencyBalanceChanged;
    // Raised after each coin pack purchase.
    static inline engine::PerWorld<engine::Event<>> IAPCompleted;

    static constexpr int kFirstRunCoins = 30;
    static constexpr int kFirstRunExperience = 1;
    static constexpr int kDevelopmentCoins = 2099;
    static constexpr int kDevelopmentExperience = 9000;
    // Stored under "HasEverBoughtByRealMoney" once a real-money purchase completed.
    static constexpr int kRealMoneyMarker = 7147;

    // -1 while no balance was ever stored.
    static int currencyBalance();
    static void SetCurrencyBalance(int balance);
    static void GiveMoney(int val);
    // Pays for the item when the balance covers its price: marks it bought and takes the price.
    static bool BuyItem(const ShopItem& item);
    static bool HasEverBoughtByRealMoney();
    static void SetHasEverBoughtByRealMoney(bool bought);
    static bool isAdsDisabled() { return HasEverBoughtByRealMoney(); }

    // The six packs the purchase service sells, by product identifier.
    static const std::vector<CoinsPack>& CoinsPacks();
    // The coins a product grants; none for an identifier that is no coin pack.
    static std::optional<int> CoinsOfProduct(std::string_view productId);

    // The purchase service's success for a product: credits it (none: nothing happens).
    void OnCoinsPackPurchaced(const engine::Product* product);
    static void OnCoinsPackPurchaced(const CoinsPack& pack);
    // The purchase service is ready.
    void OnInitialized();
    // After a completed purchase: the shop, if open, shows the new balance.
    void UpdateAfterIAP();
    // Asks the purchase service for a pack; the credit follows when it completes.
    void BuyPack(std::string_view productId);

    void OnCreate() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<LocalStore>& t) {
        t.Method("OnInitialized", &LocalStore::OnInitialized)
            .Method("UpdateAfterIAP", &LocalStore::UpdateAfterIAP)
            .ExecutionOrder(-980);
    }

private:
    void ConnectPurchaseService();
    void RunFirstLaunchSteps();
};

}  // namespace game
