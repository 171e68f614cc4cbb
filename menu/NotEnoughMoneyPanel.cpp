/*
 * Toggles its own entity's active flag, while IsShown asks the hierarchy and so also depends on
 * its parents.
 */
#include "menu/NotEnoughMoneyPanel.h"

#include "engine/core/Entity.h"

namespace game {

TR_REGISTER_COMPONENT(NotEnoughMoneyPanel)

void NotEnoughMoneyPanel::Show() {
    GetEntity().SetActive(true);
}

void NotEnoughMoneyPanel::OnOkClick() {
    GetEntity().SetActive(false);
}

bool NotEnoughMoneyPanel::IsShown() const {
    return GetEntity().ActiveInHierarchy();
}

}  // namespace game
