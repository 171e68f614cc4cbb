#pragma once
// One entry of the shop's list: the item's icon, a lock badge with the item's opening level
// while the player's level has not passed it, and a frame while it is the entry touched last.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ShopItem;

class ShopItemButton : public engine::Component {
    TR_COMPONENT(ShopItemButton, engine::Component)
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> lockImg;
    engine::Ref<engine::Text> openeingLevelText;
    engine::Ref<engine::Text> nameLabel;      // the item's name under its icon
    engine::Ref<engine::Image> selectionImg;  // the frame of the entry touched last
    engine::Ref<engine::Button> button;       // none: the button on the same object
    engine::Ref<ShopItem> item;               // what this entry shows

    static void Reflect(engine::TypeBuilder<ShopItemButton>& t) {
        t.Field("icon", &ShopItemButton::icon)
            .Field("lockImg", &ShopItemButton::lockImg)
            .Field("openeingLevelText", &ShopItemButton::openeingLevelText)
            .Field("nameLabel", &ShopItemButton::nameLabel)
            .Field("selectionImg", &ShopItemButton::selectionImg)
            .Field("button", &ShopItemButton::button);
    }

    void SetData(const ShopItem* shopItem);
    // "hat_top" reads "Top", "assault_rifle" "Assault rifle".
    static std::string DisplayName(std::string_view shopId);
    // The badge follows the level alone, not ownership.
    bool LockShown() const;
    void Select(bool select);
    bool IsSelected() const;
    engine::Button* ClickTarget();
};

}  // namespace game
