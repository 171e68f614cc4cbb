/*
 * Puts a question between a purchase request and its outcome. Start gives the purchase service a
 * callback, Ask keeps the answer function and fills the panel, and both buttons go through Answer.
 * The callback captures this dialog, so OnDestroy has to unhook it.
 */
#include "menu/PurchaseConfirmDialog.h"

#include "core/LocalizatioManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "menu/LocalStore.h"

namespace game {

TR_REGISTER_COMPONENT(PurchaseConfirmDialog)

std::string PurchaseConfirmDialog::MessageFor(int coins, float price) {
    return engine::Format(LocalizatioManager::GetStringByKey("purchase_confirm"), coins,
                          engine::detail::ToText(price));
}

void PurchaseConfirmDialog::Start() {
    if (engine::Entity* p = panel.Get()) p->SetActive(false);
    engine::PurchaseService* service = engine::PurchaseService::Of(GetWorld());
    // When the service cannot ask, askPlayer is left untouched, and OnDestroy repeats the test
    // before clearing it.
    if (!service || !service->playerCanBeAsked) return;
    service->askPlayer = [this](const engine::ProductDefinition& product,
                                std::function<void(engine::PurchaseOutcome)> answer) {
        Ask(product, std::move(answer));
    };
}

void PurchaseConfirmDialog::OnDestroy() {
    // A question left open is a cancelled purchase; the service must not ask a dialog gone.
    Answer(engine::PurchaseOutcome::Cancel);
    if (engine::PurchaseService* service = engine::PurchaseService::Of(GetWorld()))
        if (service->playerCanBeAsked) service->askPlayer = nullptr;
}

void PurchaseConfirmDialog::Ask(const engine::ProductDefinition& product,
                                std::function<void(engine::PurchaseOutcome)> answer) {
    answer_ = std::move(answer);
    // A product that is not a coins pack is shown with 0 coins, and with price 0 if no pack name
    // matches.
    int coins = LocalStore::CoinsOfProduct(product.id).value_or(0);
    float price = 0;
    for (const CoinsPack& pack : LocalStore::CoinsPacks())
        if (pack.packName == product.id) price = pack.price;
    if (engine::Text* text = message.Get()) text->SetText(MessageFor(coins, price));
    if (engine::Entity* p = panel.Get()) p->SetActive(true);
}

void PurchaseConfirmDialog::OnBuyClick() {
    Answer(engine::PurchaseOutcome::Succeed);
}

void PurchaseConfirmDialog::OnCancelClick() {
    Answer(engine::PurchaseOutcome::Cancel);
}

void PurchaseConfirmDialog::Answer(engine::PurchaseOutcome outcome) {
    if (engine::Entity* p = panel.Get()) p->SetActive(false);
    if (!answer_) return;
    // Emptied before the call, so a second click finds nothing to answer, and a new question asked
    // from inside the callback keeps its own answer function.
    auto answer = std::move(answer_);
    answer_ = nullptr;
    answer(outcome);
}

}  // namespace game
