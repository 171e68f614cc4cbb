/*
 * Lists the coin packs as rows, sends a row's click to the purchase service and keeps the balance
 * and advertisement line current. OnScreenCreated has to fill the packs before Start builds the
 * rows from them. The balance reaches its label by two paths, the service's change event and a
 * repeating routine, and both end in OnCurrencyBalanceChanged.
 */
#include "menu/StoreScreen.h"

#include "core/LocalizatioManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "menu/CurrencyPackRow.h"
#include "menu/LocalStore.h"

namespace game {

TR_REGISTER_COMPONENT(StoreScreen)

void StoreScreen::Reflect(engine::TypeBuilder<StoreScreen>& t) {
    t.Field("coinsPacks", &StoreScreen::coinsPacks)
        .Field("balanceCountLabel", &StoreScreen::balanceCountLabel)
        .Field("coinsPackPrefab", &StoreScreen::coinsPackPrefab)
        .Field("packsContainer", &StoreScreen::packsContainer)
        .Field("NoAdsButton", &StoreScreen::NoAdsButton)
        .Method("buyPack", &StoreScreen::buyPack)
        .Method("UpdBalance", &StoreScreen::UpdBalance);
}

void StoreScreen::OnScreenCreated() {
    // Packs already set on the component win; the service's list is just the default.
    if (coinsPacks.empty()) coinsPacks = LocalStore::CoinsPacks();
}

void StoreScreen::Start() {
    // OnEnable starts the refresh routine only once this is set, so an enable that comes before
    // Start does not add a second routine to the one started below.
    started_ = true;
    LocalStore::CurrencyBalanceChanged->Add(this, [this](int balance) {
        OnCurrencyBalanceChanged(balance);
    });
    LocalStore::IAPCompleted->Add(this, [this] { UpdateAfterIAP(); });
    BuildRows();
    CheckAdsState();
    UpdBalance();
    StartRoutine(RefreshBalance(), "UpdBalance");
}

void StoreScreen::OnEnable() {
    // The balance is written every half second while the screen shows; hiding it stops that.
    if (started_) StartRoutine(RefreshBalance(), "UpdBalance");
}

void StoreScreen::OnDestroy() {
    // The listeners were added with this screen as their owner and capture it, so they must go
    // before it does.
    LocalStore::CurrencyBalanceChanged->RemoveAll(this);
    LocalStore::IAPCompleted->RemoveAll(this);
}

void StoreScreen::OnShow() {
    UpdBalance();
    CheckAdsState();
}

engine::Routine StoreScreen::RefreshBalance() {
    // The loop has no exit of its own; it lasts until the routine is stopped from outside.
    while (true) {
        UpdBalance();
        co_await engine::WaitSeconds(kBalanceRefreshSeconds);
    }
}

void StoreScreen::UpdBalance() {
    OnCurrencyBalanceChanged(LocalStore::currencyBalance());
}

void StoreScreen::OnCurrencyBalanceChanged(int balance) {
    if (engine::Text* label = balanceCountLabel.Get()) label->SetText(std::to_string(balance));
}

void StoreScreen::UpdateAfterIAP() {
    UpdBalance();
    CheckAdsState();
}

void StoreScreen::CheckAdsState() {
    if (engine::Text* line = NoAdsButton.Get())
        line->SetText(LocalizatioManager::GetStringByKey(LocalStore::isAdsDisabled() ? kAdsDisabledKey
                                                                                 : kAnyPurchaseKey));
}

const CoinsPack* StoreScreen::GetCoinsPack(int index) const {
    // With six packs, 0 to 5 are valid, while -1 and 6 give null.
    if (index < 0 || static_cast<size_t>(index) >= coinsPacks.size()) return nullptr;
    // The pointer leads into the vector, so it holds only until coinsPacks is changed.
    return &coinsPacks[static_cast<size_t>(index)];
}

const CoinsPack* StoreScreen::GetCoinsPack(std::string_view name) const {
    // If two packs share a name, the first one is returned.
    for (const CoinsPack& pack : coinsPacks)
        if (pack.packName == name) return &pack;
    return nullptr;
}

void StoreScreen::buyPack(int index) {
    const CoinsPack* pack = GetCoinsPack(index);
    LocalStore* store = LocalStore::instance;
    if (!pack || !store) return;
    // Nothing is credited here: the labels follow later through the service's events and the
    // refresh routine.
    store->BuyPack(pack->packName);
}

void StoreScreen::BuildRows() {
    const engine::Entity* prefab = coinsPackPrefab.Empty() ? nullptr : coinsPackPrefab.Get();
    engine::Transform* container = packsContainer.Get();
    if (!prefab || !container) return;
    for (size_t i = 0; i < coinsPacks.size(); ++i) {
        engine::InstantiateParams params;
        params.parent = container;
        engine::Entity* e = GetWorld().Instantiate(*prefab, params);
        CurrencyPackRow* row = e ? e->GetComponent<CurrencyPackRow>() : nullptr;
        if (!row) continue;
        e->name = "Pack" + std::to_string(i);
        e->GetTransform().SetLocalScale(engine::Vec3::One());
        row->SetData(coinsPacks[i]);
        // The index is captured by value, so each row keeps its own number after the loop has
        // moved on.
        int index = static_cast<int>(i);
        if (engine::Button* buy = row->BuyButton())
            buy->onClick.AddListener(this, [this, index] { buyPack(index); });
        // An entry without a row component was skipped above, so rows can be shorter than
        // coinsPacks and its positions need not match the pack indexes.
        rows.emplace_back(row);
    }
}

}  // namespace game
