#pragma once
// The catalogue of everything that can be worn, bought, spawned or played on, filled from
// content, with lookups by shop id, by list index and by type; also the experience levels.
// One instance lives in the menu scene and survives every later scene load.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/CatalogueRecords.h"
#include "core/GameEnums.h"
#include "engine/core/PerWorld.h"
#include "core/Skin.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace engine {
class Entity;
class Sprite;
}  // namespace engine

namespace game {

class DataModel : public engine::Component {
    TR_COMPONENT(DataModel, engine::Component)
public:
    using TemplateList = std::vector<engine::TemplateRef>;

    static inline engine::Instance<DataModel> instance;
    // Every part of the game that asks behaves as on Android.
    static inline bool isAndroid = false;
    static inline bool isIOS = false;
    // Raised once, when the inventory categories are numbered and ready; listeners that come
    // later check isPrefabsLoaded first.
    static inline engine::PerWorld<engine::Event<>> PrefabsLoaded;
    static inline engine::PerWorld<bool> isPrefabsLoaded;

    std::string urlAndroid;
    std::string urlIOS;
    std::string privacyPolicyUrl;
    TemplateList allPrefabs;  // only counted when loading ends
    // In display order; the one at position 1 is the vehicles category.
    std::vector<InventoryCategory> InventoryCategories;
    TemplateList Skins;   // first page of skins (templates with Skin and ShopItem)
    TemplateList Skins2;  // second page
    TemplateList Hats, Shoes, Eyes, Smiles;  // templates with a ShopItem
    std::vector<WheelItem> Wheels;
    std::vector<Map> Maps;  // sorted by order, highest first, when created
    std::vector<Map> ZombieMaps;
    std::vector<Map> FunPhysicsMaps;
    TemplateList Bodyguards;
    // Built when created, keyed by each template's shop id.
    std::map<std::string, engine::TemplateRef, std::less<>> HatsDic, ShoesDic, EyesDic, SmilesDic;
    engine::Color teamA_Color = engine::Color::Blue();  // the local player's own team
    engine::Color teamB_Color = engine::Color::Red();
    engine::AssetRef<engine::Sprite> teamA_Icon;
    engine::AssetRef<engine::Sprite> teamB_Icon;
    // Element i is the experience at which level i+1 ends.
    std::vector<int> playerExpLevels = DefaultExpLevels();

    static const std::vector<int>& DefaultExpLevels();

    // Skins: both pages count as one list, Skins first. Unknown ids and indices give the first
    // skin; indices travel as bytes, so they are clamped to 0..255.
    const Skin* GetSkinById(std::string_view id) const;
    const Skin* GetSkinByIndex(int i) const;
    std::uint8_t SkinIndex(std::string_view id) const;
    const Skin* FirstSkin() const;

    // Accessories by index and id come from the same catalogue; a bad one logs and gives none.
    const engine::Entity* GetHatByIndex(int i) const;
    const engine::Entity* GetShoesByIndex(int i) const;
    const engine::Entity* GetEyeByIndex(int i) const;
    const engine::Entity* GetSmileByIndex(int i) const;
    const engine::Entity* GetHatById(std::string_view id) const;
    const engine::Entity* GetShoesById(std::string_view id) const;
    const engine::Entity* GetEyeById(std::string_view id) const;
    const engine::Entity* GetSmileById(std::string_view id) const;
    std::uint8_t HatIndex(std::string_view id) const;
    std::uint8_t ShoesIndex(std::string_view id) const;
    std::uint8_t EyeIndex(std::string_view id) const;
    std::uint8_t SmileIndex(std::string_view id) const;

    const TemplateList& Vehicles() const;
    const engine::Entity* GetVehicleId(std::string_view id) const;
    const engine::Entity* GetWheelByType(WheelType type) const;
    // Maps and ZombieMaps are searched; FunPhysicsMaps is not.
    const Map* GetMap(MapID mapID) const;
    engine::AssetRef<engine::Sprite> TeamIcon(TeamID team) const;
    const InventoryCategory* GetInvCategory(InventoryCategoryType type) const;
    const engine::Entity* GetPetByShopId(std::string_view shopID) const;
    const engine::Entity* GetGuardByShopId(std::string_view shopID) const;
    // The name under which that bodyguard is network-instantiated; "" when unknown.
    std::string BodyguardPrefabName(std::string_view guardId) const;
    const engine::Entity* GetInvObjectByShopId(std::string_view shopID) const;

    // Loads the inventory once, unless it has already been loaded.
    void UpdateInventoryItemsList();

    // Experience lives in the store ("PlayerExp"); add it through StatisticsManager::AddExp so
    // that listeners hear of it.
    static int PlayerExp();
    static void AddExp(int val);
    // From 1; the table's length once every threshold is passed.
    static int PlayerLevelIndex();
    // The experience at which the current level ends.
    static int CurrentLevelMaxExp();

    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<DataModel>& t);

private:
    engine::Routine LoadInventoryShortly();
    void LoadPrefabs();
    void MakeOtherTasksAfterLoading();
    void FillDictionary(const TemplateList& list, std::string_view listName,
                        std::map<std::string, engine::TemplateRef, std::less<>>& dic);
    const engine::Entity* Resolve(const engine::TemplateRef& ref) const;
    const engine::Entity* ByIndex(const TemplateList& list, int i, std::string_view listName) const;
    const engine::Entity* ById(const std::map<std::string, engine::TemplateRef, std::less<>>& dic,
                               std::string_view id, std::string_view listName) const;
    std::uint8_t IndexOf(const TemplateList& list, std::string_view id) const;
    const engine::Entity* FindByShopId(const TemplateList& list, std::string_view id) const;
    const Skin* SkinAt(size_t index) const;
    static const std::vector<int>& ExpTable();
};

// The shop id of a template, or "" when it carries no ShopItem.
std::string ShopIdOf(const engine::Entity* item);

}  // namespace game
