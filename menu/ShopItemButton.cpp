/*
 * Fills a list entry's widgets from a catalogue item and reads its state back from them. The lock
 * badge and the selection frame have no flags of their own: LockShown and IsSelected look at the
 * active state that SetData and Select gave the images' objects. A widget left unset is skipped,
 * and an unset badge or frame reads as false.
 */
#include "menu/ShopItemButton.h"

#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/ShownNames.h"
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
        engine::Log::Error("NUUUUUUUUU" +
                           (shopItem ? shopItem->GetEntity().name : GetEntity().name));
        // A null item has already been stored by now, so the entry shows nothing new and keeps its
        // old widgets. An item with an empty icon name is only logged and still gets filled in.
        if (!shopItem) return;
    }
    if (engine::Image* image = icon.Get()) image->sprite = shopItem->icon;
    // An opening level of 3 stays locked at player index 3 and opens at 4.
    bool locked = shopItem->openingLevel >= DataModel::PlayerLevelIndex();
    if (engine::Image* lock = lockImg.Get()) lock->GetEntity().SetActive(locked);
    if (engine::Text* level = openeingLevelText.Get())
        level->SetText(std::to_string(shopItem->openingLevel));
    if (engine::Text* name = nameLabel.Get()) name->SetText(ShownText(ShopItemNameKey(shopItem->id), DisplayName(shopItem->id)));
}

std::string ShopItemButton::DisplayName(std::string_view shopId) {
    // The kind is the list the item stands in; the name is what follows it.
    for (std::string_view kind :
         {"skin_", "hat_", "shoes_", "eyes_", "smile_", "pet_", "guard_", "car_", "plane_"})
        if (shopId.starts_with(kind) && shopId.size() > kind.size()) {
            // One prefix at most is cut, and an id that is nothing but the prefix is kept whole.
            // "skin_red_fox" becomes "red_fox", then "red fox", then "Red fox".
            shopId.remove_prefix(kind.size());
            break;
        }
    std::string name(shopId);
    for (char& c : name)
        if (c == '_') c = ' ';
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

bool ShopItemButton::LockShown() const {
    engine::Image* lock = lockImg.Get();
    return lock && lock->GetEntity().ActiveSelf();
}

void ShopItemButton::Select(bool select) {
    if (engine::Image* frame = selectionImg.Get()) frame->GetEntity().SetActive(select);
}

bool ShopItemButton::IsSelected() const {
    engine::Image* frame = selectionImg.Get();
    return frame && frame->GetEntity().ActiveSelf();
}

engine::Button* ShopItemButton::ClickTarget() {
    if (engine::Button* b = button.Get()) return b;
    return GetEntity().GetComponent<engine::Button>();
}

}  // namespace game
