#include "core/ShownNames.h"

#include "core/DataModel.h"
#include "core/LocalizatioManager.h"
#include "engine/core/Enums.h"

namespace game {

namespace {

template <class E>
bool Known(E value) {
    for (E v : engine::EnumInfo<E>::Values())
        if (v == value) return true;
    return false;
}

}  // namespace

std::string ShownText(const std::string& key, const std::string& fallback) {
    return LocalizatioManager::HasKey(key) ? LocalizatioManager::GetStringByKey(key) : fallback;
}

std::string ShopItemNameKey(std::string_view shopId) {
    return "item_" + std::string(shopId);
}

std::string InventoryItemNameKey(std::string_view templateName) {
    return "inv_" + std::string(templateName);
}

std::string InventoryCategoryNameKey(InventoryCategoryType type) {
    return std::string("inv_category_") + engine::EnumName(type);
}

std::string ModeNameKey(GameMode mode) {
    switch (mode) {
        case GameMode::PvP:
            return "free_for_all";
        case GameMode::TeamFight:
            return "team_fight";
        case GameMode::Sandbox:
            return "sandbox";
        case GameMode::ZombieSurvival:
            return "zombie_survival";
        case GameMode::BattleRoyale:
            return "battle_royale";
        case GameMode::FunPhysics:
            return "fun_physics";
    }
    return {};
}

std::string MapNameKey(MapID map) {
    return Known(map) ? std::string("map_") + engine::EnumName(map) : std::string();
}

std::string ShownModeName(GameMode mode) {
    std::string key = ModeNameKey(mode);
    return key.empty() ? engine::EnumName(mode) : ShownText(key, engine::EnumName(mode));
}

std::string ShownMapName(MapID map) {
    std::string key = MapNameKey(map);
    if (key.empty()) return engine::EnumName(map);
    const DataModel* data = DataModel::instance;
    const Map* record = data ? data->GetMap(map) : nullptr;
    return ShownText(key, record && !record->name.empty() ? record->name : engine::EnumName(map));
}

}  // namespace game
