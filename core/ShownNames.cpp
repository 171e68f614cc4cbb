/*
 * Turns a mode or map into a text key and then into the text of the current language. The Shown
 * functions build on the key functions and read an empty key as an unknown value, for which they
 * return what EnumName gives.
 */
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

// The key's text; `fallback` when the table lacks the key.
std::string TextOf(const std::string& key, const std::string& fallback) {
    return LocalizatioManager::HasKey(key) ? LocalizatioManager::GetStringByKey(key) : fallback;
}

}  // namespace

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
    // A number that matches no case ends here.
    return {};
}

std::string MapNameKey(MapID map) {
    // The check comes first, so an unknown number never becomes a key such as "map_99".
    return Known(map) ? std::string("map_") + engine::EnumName(map) : std::string();
}

std::string ShownModeName(GameMode mode) {
    std::string key = ModeNameKey(mode);
    return key.empty() ? engine::EnumName(mode) : TextOf(key, engine::EnumName(mode));
}

std::string ShownMapName(MapID map) {
    std::string key = MapNameKey(map);
    if (key.empty()) return engine::EnumName(map);
    const DataModel* data = DataModel::instance;
    const Map* record = data ? data->GetMap(map) : nullptr;
    // Tries the translated text, then the catalogue record's name, then the enum name, which also
    // serves while no catalogue is loaded.
    return TextOf(key, record && !record->name.empty() ? record->name : engine::EnumName(map));
}

}  // namespace game
