// The catalogue's lookups by shop id, by list index and by type.
#include <algorithm>

#include "core/DataModel.h"
#include "core/GeneralUtils.h"
#include "core/InventoryItem.h"
#include "core/ShopItem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

// ---- skins: Skins followed by Skins2 form one list ----------------------------------------

const Skin* DataModel::SkinAt(size_t index) const {
    // Stays null when the index lies past both lists, and the function then returns null.
    const engine::TemplateRef* ref = nullptr;
    // With 3 Skins and 2 Skins2, index 4 fails this test and 4 - 3 = 1 picks Skins2[1]. The
    // unsigned subtraction cannot wrap, because it is reached only when index is at least
    // Skins.size().
    if (index < Skins.size())
        ref = &Skins[index];
    else if (index - Skins.size() < Skins2.size())
        ref = &Skins2[index - Skins.size()];
    const engine::Entity* item = ref ? Resolve(*ref) : nullptr;
    return item ? item->GetComponent<Skin>() : nullptr;
}

// Gives the first entry of Skins2 when Skins is empty, and null when both are. Callers that use it
// as a fallback must still expect null.
const Skin* DataModel::FirstSkin() const {
    return SkinAt(0);
}

// Searches Skins before Skins2, so an id present in both gives the Skins entry. If the match in
// one list carries no Skin component, the search moves on to the other list. An unknown id falls
// back to the first skin without a log entry.
const Skin* DataModel::GetSkinById(std::string_view id) const {
    for (const TemplateList* page : {&Skins, &Skins2}) {
        const engine::Entity* item = FindByShopId(*page, id);
        if (const Skin* skin = item ? item->GetComponent<Skin>() : nullptr) return skin;
    }
    return FirstSkin();
}

// Takes positions counted as SkinIndex counts them. Only an index out of range falls back to the
// first skin; a valid position whose template has no Skin gives null.
const Skin* DataModel::GetSkinByIndex(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= Skins.size() + Skins2.size()) return FirstSkin();
    return SkinAt(static_cast<size_t>(i));
}

// Returns a position in the joined list: with 3 Skins, the second of Skins2 gives 4. An unknown id
// gives 0, the same as the first skin, and positions above 255 come back as 255.
std::uint8_t DataModel::SkinIndex(std::string_view id) const {
    size_t index = 0;
    for (const TemplateList* page : {&Skins, &Skins2}) {
        for (const auto& ref : *page) {
            if (ShopIdOf(Resolve(ref)) == id)
                return GeneralUtils::ByteIt(static_cast<float>(index));
            // Counts every entry passed and carries on from one list into the next, which keeps
            // the numbers in line with SkinAt.
            ++index;
        }
    }
    return 0;
}

// ---- hats, shoes, eyes, smiles ---------------------------------------------------------------

const engine::Entity* DataModel::ByIndex(const TemplateList& list, int i,
                                         std::string_view listName) const {
    // Valid positions run from 0 to size - 1, so an empty list logs an error for every index.
    // Unlike the skin lookups, there is no fallback to the first entry.
    if (i < 0 || static_cast<size_t>(i) >= list.size()) {
        engine::Log::Error(engine::Format("Catalogue: {0} has no element {1}", listName, i));
        return nullptr;
    }
    return Resolve(list[static_cast<size_t>(i)]);
}

const engine::Entity* DataModel::ById(
    const std::map<std::string, engine::TemplateRef, std::less<>>& dic, std::string_view id,
    std::string_view listName) const {
    // The transparent comparator std::less<> lets find take the string_view without building a
    // std::string key.
    auto it = dic.find(id);
    if (it == dic.end()) {
        engine::Log::Error(engine::Format("Catalogue: {0} has no item \"{1}\"", listName, id));
        return nullptr;
    }
    return Resolve(it->second);
}

// Returns the lowest position whose shop id matches. A missing id also gives 0, so the result
// alone does not tell it from the first entry.
std::uint8_t DataModel::IndexOf(const TemplateList& list, std::string_view id) const {
    for (size_t i = 0; i < list.size(); ++i)
        if (ShopIdOf(Resolve(list[i])) == id) return GeneralUtils::ByteIt(static_cast<float>(i));
    return 0;
}

// Skips entries that do not resolve or have no ShopItem. A miss is silent, which lets callers try
// several lists in turn without filling the log.
const engine::Entity* DataModel::FindByShopId(const TemplateList& list, std::string_view id) const {
    for (const auto& ref : list) {
        const engine::Entity* item = Resolve(ref);
        const ShopItem* shop = item ? item->GetComponent<ShopItem>() : nullptr;
        if (shop && shop->id == id) return item;
    }
    return nullptr;
}

// The list name passed here serves only the error message.
const engine::Entity* DataModel::GetHatByIndex(int i) const {
    return ByIndex(Hats, i, "Hats");
}
const engine::Entity* DataModel::GetShoesByIndex(int i) const {
    return ByIndex(Shoes, i, "Shoes");
}
const engine::Entity* DataModel::GetEyeByIndex(int i) const {
    return ByIndex(Eyes, i, "Eyes");
}
const engine::Entity* DataModel::GetSmileByIndex(int i) const {
    return ByIndex(Smiles, i, "Smiles");
}

// Reads the map, while HatIndex and GetHatByIndex use the list: an item has to be in both to be
// found either way. The same holds for shoes, eyes and smiles.
const engine::Entity* DataModel::GetHatById(std::string_view id) const {
    return ById(HatsDic, id, "Hats");
}
const engine::Entity* DataModel::GetShoesById(std::string_view id) const {
    return ById(ShoesDic, id, "Shoes");
}
const engine::Entity* DataModel::GetEyeById(std::string_view id) const {
    return ById(EyesDic, id, "Eyes");
}
const engine::Entity* DataModel::GetSmileById(std::string_view id) const {
    return ById(SmilesDic, id, "Smiles");
}

std::uint8_t DataModel::HatIndex(std::string_view id) const {
    return IndexOf(Hats, id);
}
std::uint8_t DataModel::ShoesIndex(std::string_view id) const {
    return IndexOf(Shoes, id);
}
std::uint8_t DataModel::EyeIndex(std::string_view id) const {
    return IndexOf(Eyes, id);
}
std::uint8_t DataModel::SmileIndex(std::string_view id) const {
    return IndexOf(Smiles, id);
}

// ---- vehicles, wheels, maps, teams -----------------------------------------------------------

const DataModel::TemplateList& DataModel::Vehicles() const {
    // A static empty list, so the returned reference outlives the call and callers can loop over
    // it without a check.
    static const TemplateList none;
    // Vehicles are found by position, not by categoryType, so reordering InventoryCategories
    // changes what this returns.
    if (InventoryCategories.size() < 2) {
        engine::Log::Error("Catalogue: there is no vehicles category at position 1");
        return none;
    }
    return InventoryCategories[1].items;
}

// Returns the vehicle's template, not an id, despite the name.
const engine::Entity* DataModel::GetVehicleId(std::string_view id) const {
    return FindByShopId(Vehicles(), id);
}

const engine::Entity* DataModel::GetWheelByType(WheelType type) const {
    for (const auto& wheel : Wheels)
        if (wheel.type == type) return Resolve(wheel.prefab);
    engine::Log::Error(
        engine::Format("Catalogue: there is no wheel of type {0}", engine::EnumName(type)));
    return nullptr;
}

// The pointer leads into the catalogue's own vectors and holds only while they are not changed.
// Maps is searched first; an unknown id gives null.
const Map* DataModel::GetMap(MapID mapID) const {
    for (const std::vector<Map>* list : {&Maps, &ZombieMaps})
        for (const auto& map : *list)
            if (map.mapID == mapID) return &map;
    return nullptr;
}

// Any team other than TeamA and TeamB, such as None, gets an empty reference.
engine::AssetRef<engine::Sprite> DataModel::TeamIcon(TeamID team) const {
    if (team == TeamID::TeamB) return teamB_Icon;
    if (team == TeamID::TeamA) return teamA_Icon;
    return {};
}

// ---- inventory and bodyguards ----------------------------------------------------------------

const InventoryCategory* DataModel::GetInvCategory(InventoryCategoryType type) const {
    for (const auto& category : InventoryCategories)
        if (category.categoryType == type) return &category;
    return nullptr;
}

const engine::Entity* DataModel::GetPetByShopId(std::string_view shopID) const {
    const InventoryCategory* pets = GetInvCategory(InventoryCategoryType::Pets);
    return pets ? FindByShopId(pets->items, shopID) : nullptr;
}

const engine::Entity* DataModel::GetGuardByShopId(std::string_view shopID) const {
    return FindByShopId(Bodyguards, shopID);
}

std::string DataModel::BodyguardPrefabName(std::string_view guardId) const {
    // A template's object is named after the template, which is what the network instantiates.
    for (const auto& ref : Bodyguards) {
        const engine::Entity* guard = Resolve(ref);
        const ShopItem* shop = guard ? guard->GetComponent<ShopItem>() : nullptr;
        if (shop && shop->id == guardId) return ref.Name();
    }
    engine::Log::Error(engine::Format("Catalogue: there is no bodyguard \"{0}\"", guardId));
    return {};
}

// Shop ids are unique only within a list, so an id used in two categories gives the item of the
// earlier one.
const engine::Entity* DataModel::GetInvObjectByShopId(std::string_view shopID) const {
    for (const auto& category : InventoryCategories)
        if (const engine::Entity* item = FindByShopId(category.items, shopID)) return item;
    return nullptr;
}

}  // namespace game
