#pragma once
// The window's confirmation of a coin pack purchase. No money is ever taken: the dialog says so
// plainly, and the player's Buy or Cancel is the purchase service's answer. Headless runs and
// tests have no dialog; their purchases end as the run's scripted outcome says.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/purchasing/PurchaseService.h"
#include "engine/ui/Text.h"

namespace game {

class PurchaseConfirmDialog : public engine::Component {
    TR_COMPONENT(PurchaseConfirmDialog, engine::Component)
public:
    engine::Ref<engine::Entity> panel;  // hidden until a purchase asks
    engine::Ref<engine::Text> message;

    static void Reflect(engine::TypeBuilder<PurchaseConfirmDialog>& t) {
        t.Field("panel", &PurchaseConfirmDialog::panel)
            .Field("message", &PurchaseConfirmDialog::message)
            .Method("OnBuyClick", &PurchaseConfirmDialog::OnBuyClick)
            .Method("OnCancelClick", &PurchaseConfirmDialog::OnCancelClick);
    }

    // What the player reads for a pack of `coins` at `price`.
    static std::string MessageFor(int coins, float price);

    void Start() override;
    void OnDestroy() override;
    void Ask(const engine::ProductDefinition& product,
             std::function<void(engine::PurchaseOutcome)> answer);
    void OnBuyClick();
    void OnCancelClick();
    bool IsAsking() const { return static_cast<bool>(answer_); }

private:
    void Answer(engine::PurchaseOutcome outcome);
    std::function<void(engine::PurchaseOutcome)> answer_;
};

}  // namespace game
