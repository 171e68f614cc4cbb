/*
 * Builds the list of shop items for a product mode from two sources: guns come from the weapon
 * manager passed in, the other categories from DataModel's template lists. The result points at
 * the ShopItem components of those guns and templates themselves, not at copies. OwnedShopIds runs
 * the same lookup over the modes and keeps the ids of bought items, so what is listed and what can
 * be owned cannot drift apart.
 */
#include "menu/ShopCatalogue.h"

#include "core/DataModel.h"
#include "core/InventoryItem.h"
#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace game::ShopCatalogue {

namespace {
ShopItem* ShopItemOf(const engine::Entity* e) {
    // The component is found through a const entity, but the shop's lists hold non-const items,
    // hence the cast. A null entity gives null.
    return e ? const_cast<ShopItem*>(e->GetComponent<ShopItem>()) : nullptr;
}

void AppendTemplates(std::vector<ShopItem*>& out, const DataModel::TemplateList& list) {
    engine::World* world = engine::World::Current();
    // The lists hold references that are looked up by name among the world's templates. A template
    // without a ShopItem is left out, and the others keep their order.
    for (const auto& ref : list)
        if (ShopItem* item = ShopItemOf(world->Templates().Get(ref.Name()))) out.push_back(item);
}
}  // namespace

std::vector<ShopItem*> ItemsOf(ProductMode mode, PlayerWeaponManager* guns) {
    std::vector<ShopItem*> items;
    DataModel* catalogue = DataModel::instance;
    // Without the catalogue the answer is empty for the weapon modes too, although they take
    // nothing from it.
    if (!catalogue) return items;
    switch (mode) {
        case ProductMode::WeaponsCat1:
        case ProductMode::WeaponsCat2: {
            if (!guns) break;
            WeaponMenuCategory wanted = mode == ProductMode::WeaponsCat1 ? WeaponMenuCategory::Cat1
                                                                         : WeaponMenuCategory::Cat2;
            // Both weapon modes walk the same guns and differ only in the menu category they
            // accept. Empty slots and guns without a ShopItem are passed over.
            for (const auto& gun : guns->AllGuns())
                if (gun && gun->weaponMenuCategory == wanted)
                    if (ShopItem* item = ShopItemOf(&gun->GetEntity())) items.push_back(item);
            break;
        }
        case ProductMode::Skins:
            AppendTemplates(items, catalogue->Skins);
            break;
        case ProductMode::Skins2:
            AppendTemplates(items, catalogue->Skins2);
            break;
        case ProductMode::Hats:
            AppendTemplates(items, catalogue->Hats);
            break;
        case ProductMode::Shoes:
            AppendTemplates(items, catalogue->Shoes);
            break;
        case ProductMode::Eyes:
            AppendTemplates(items, catalogue->Eyes);
            break;
        case ProductMode::Smiles:
            AppendTemplates(items, catalogue->Smiles);
            break;
        case ProductMode::Vehicles:
            AppendTemplates(items, catalogue->Vehicles());
            break;
        case ProductMode::Pets:
        case ProductMode::OtherVehicles: {
            // These two are kept as inventory categories rather than as lists of their own; a
            // missing category gives an empty result.
            auto type = mode == ProductMode::Pets ? InventoryCategoryType::Pets
                                                  : InventoryCategoryType::OtherVehicles;
            if (const InventoryCategory* category = catalogue->GetInvCategory(type))
                AppendTemplates(items, category->items);
            break;
        }
        case ProductMode::Bodyguards:
            AppendTemplates(items, catalogue->Bodyguards);
            break;
    }
    return items;
}

std::vector<std::string> OwnedShopIds(PlayerWeaponManager* guns) {
    std::vector<std::string> owned;
    // With no weapon manager the two weapon modes add nothing. An item listed under two modes
    // would have its id returned twice.
    for (ProductMode mode : engine::EnumInfo<ProductMode>::Values())
        for (const ShopItem* item : ItemsOf(mode, guns))
            if (item->IsBought()) owned.push_back(item->id);
    return owned;
}

}  // namespace game::ShopCatalogue
