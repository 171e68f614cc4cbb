#pragma once
// The register of every key the game keeps in the persistent key-value store. Parts of the game
// that own a key read and write it directly under these names.
#include <string>
#include <string_view>

namespace game::StorageKeys {

// The player's own keys, wrapped by StorageController.
inline constexpr std::string_view SelectedSkin = "SelectedSkin";
inline constexpr std::string_view SelectedHat = "SelectedHat";
inline constexpr std::string_view SelectedShoes = "SelectedShoes";
inline constexpr std::string_view SelectedEyes = "SelectedEyes";
inline constexpr std::string_view SelectedSmile = "SelectedSmile";
inline constexpr std::string_view SelectedGun = "SelectedGun";
inline constexpr std::string_view PlayerName = "PlayerName";
inline constexpr std::string_view IsFirstLaunch = "IsFirstLaunch";
inline constexpr std::string_view IsVibroAllowed = "IsVibroAllowed";
inline constexpr std::string_view SelectedArenaId = "SelectedArenaId";
inline constexpr std::string_view SurvivalScore = "survival_score";
inline constexpr std::string_view MultiplayerScore = "mult_score";

// Keys owned by the catalogue, the coin store, the rating prompt and the saved games.
inline constexpr std::string_view PlayerExp = "PlayerExp";
inline constexpr std::string_view Currency = "Currency";  // -1 when no balance was ever stored
inline constexpr std::string_view HasEverBoughtByRealMoney = "HasEverBoughtByRealMoney";
inline constexpr std::string_view MenuLaunchesCount = "MenuLaunchesCount";
inline constexpr std::string_view NeverAskRate = "NeverAskRate";
inline constexpr std::string_view AllGameTitles = "all_game_titles";

// "1" under this key means the item is bought.
std::string BoughtFlag(std::string_view shopId);
// "1" under this key means the player tried that promoted game.
std::string HasTried(std::string_view promotedGameId);

// True for every fixed key above. Keys formed from an id (bought flags, "HasTried...") are not
// fixed: they are integers and never hold a saved game.
bool IsFixedKey(std::string_view key);

}  // namespace game::StorageKeys
