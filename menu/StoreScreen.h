#pragma once
// The coin store: the balance, the coin packs for sale through the purchase service, and the
// line that tells the player a purchase switches advertisements off (or that it did).
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "engine/ui/Text.h"
#include "menu/BaseScreen.h"
#include "menu/CoinsPack.h"

namespace game {

class CurrencyPackRow;

class StoreScreen : public BaseScreen {
    TR_COMPONENT(StoreScreen, BaseScreen)
public:
    std::vector<CoinsPack> coinsPacks;  // empty: the six packs of the purchase service
    engine::Ref<engine::Text> balanceCountLabel;
    engine::TemplateRef coinsPackPrefab;
    engine::Ref<engine::Transform> packsContainer;
    engine::Ref<engine::Text> NoAdsButton;
    std::vector<engine::Ref<CurrencyPackRow>> rows;

    static constexpr float kBalanceRefreshSeconds = 0.5f;
    // The keys of the line under the packs.
    static constexpr const char* kAdsDisabledKey = "ads_switched_off";
    static constexpr const char* kAnyPurchaseKey = "any_purchase_switches_ads_off";

    static void Reflect(engine::TypeBuilder<StoreScreen>& t);

    void OnScreenCreated() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnShow() override;

    void UpdBalance();
    void OnCurrencyBalanceChanged(int balance);
    void UpdateAfterIAP();
    void CheckAdsState();
    const CoinsPack* GetCoinsPack(int index) const;
    const CoinsPack* GetCoinsPack(std::string_view name) const;
    void buyPack(int index);

private:
    void BuildRows();
    engine::Routine RefreshBalance();
    bool started_ = false;
};

}  // namespace game
