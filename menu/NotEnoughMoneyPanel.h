#pragma once
// The notice the shop shows when the coins do not cover a price; its OK button hides it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class NotEnoughMoneyPanel : public engine::Component {
    TR_COMPONENT(NotEnoughMoneyPanel, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<NotEnoughMoneyPanel>& t) {
        t.Method("OnOkClick", &NotEnoughMoneyPanel::OnOkClick);
    }
    void Show();
    void OnOkClick();
    bool IsShown() const;
};

}  // namespace game
