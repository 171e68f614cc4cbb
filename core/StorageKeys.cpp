/*
 * Builds the keys that depend on an id and tells them apart from the fixed ones.
 */
#include "core/StorageKeys.h"

#include <array>

namespace game::StorageKeys {

std::string BoughtFlag(std::string_view shopId) {
    // For example, the shop id "hat1" gives the key "hat1_".
    return std::string(shopId) + "_";
}

std::string HasTried(std::string_view promotedGameId) {
    return "HasTried" + std::string(promotedGameId);
}

bool IsFixedKey(std::string_view key) {
    // A constant added to the header must be listed here too, or IsFixedKey returns false for it.
    static constexpr std::array fixed = {
        SelectedSkin,      SelectedHat,   SelectedShoes,
        SelectedEyes,      SelectedSmile, SelectedGun,
        PlayerName,        IsFirstLaunch, IsVibroAllowed,
        SelectedArenaId,   SurvivalScore, MultiplayerScore,
        PlayerExp,         Currency,      HasEverBoughtByRealMoney,
        MenuLaunchesCount, NeverAskRate,  AllGameTitles,
    };
    for (std::string_view k : fixed)
        if (k == key) return true;
    return false;
}

}  // namespace game::StorageKeys
