#include "menu/ShopItemButton.h"

#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(ShopItemButton)

void ShopItemButton::SetData(const ShopItem* shopItem) {
    item = const_cast<ShopItem*>(shopItem);
    if (!shopItem || shopItem->icon.Name().empty()) {
        engine::Log::Error("NUUUUUUUUU" + (shopItem ? shopItem->GetEntity().name : GetEntity().name));
        if (!shopItem) return;
    }
    if (engine::Image* image = icon.Get()) image->sprite = shopItem->icon;
    bool locked = shopItem->openingLevel >= DataModel::PlayerLevelIndex();
    if (engine::Image* lock = lockImg.Get()) lock->GetEntity().SetActive(locked);
    if (engine::Text* level = openeingLevelText.Get())
        level->SetText(std::to_string(shopItem->openingLevel));
}

bool ShopItemButton::LockShown() const {
    engine::Image* lock = lockImg.Get();
    return lock && lock->GetEntity().ActiveSelf();
}

engine::Button* ShopItemButton::ClickTarget() {
    if (engine::Button* b = button.Get()) return b;
    return GetEntity().GetComponent<engine::Button>();
}

}  // namespace game
