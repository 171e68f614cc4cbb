#pragma once
// The shop entry of a purchasable or wearable template: its shop id, price, opening level and
// the experience it grants. Whether it is bought lives in the key-value store under "<id>_".
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Sprite;
}

namespace game {

class ShopItem : public engine::Component {
    TR_COMPONENT(ShopItem, engine::Component)
public:
    engine::AssetRef<engine::Sprite> icon;
    std::string id;  // unique within its list
    int price = 0;   // coins
    bool isFreeGood = false;
    int openingLevel = 0;  // the player's level from which it can be bought
    int experience = 0;    // granted when it is bought
    float scaleForShop = 1;

    // Free goods are always bought.
    bool IsBought() const;
    // The flag lives in the store, not in the item, so this works on catalogue templates too;
    // the store is saved at once so a purchase survives a crash.
    void SetIsBought(bool bought) const;
    bool IsLocked() const;

    static void Reflect(engine::TypeBuilder<ShopItem>& t) {
        t.Field("icon", &ShopItem::icon)
            .Field("id", &ShopItem::id)
            .Field("price", &ShopItem::price)
            .Field("isFreeGood", &ShopItem::isFreeGood)
            .Field("openingLevel", &ShopItem::openingLevel)
            .Field("experience", &ShopItem::experience)
            .Field("scaleForShop", &ShopItem::scaleForShop);
    }
};

}  // namespace game
