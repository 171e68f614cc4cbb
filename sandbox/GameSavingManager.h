#pragma once
// Saved sandbox worlds in the key-value store: one text record per title and the list of all
// titles under "all_game_titles". The record is written piece by piece in a fixed text form
// (trailing commas included) so that records written by every version of the game keep loading.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SavedGameInfo.h"

namespace engine {
class KeyValueStore;
class World;
}  // namespace engine

namespace game {

class GameSavingManager {
public:
    static constexpr std::string_view kTitleSeparator = "|||";

    // Saves every active inventory object of the current world's scene under the title, the
    // record and the title list in one write of the store. False for a title that cannot be
    // listed (nothing stored) and when the store's file refused the write.
    static bool SaveCurrentGameWithName(const std::string& gameTitle);
    static void AddNewGameTitle(const std::string& title);
    static void SaveGameInPrefs(const std::string& gameTitle, const std::string& json);
    // The save of that title; none (and an error line saying why) when it has no record or its
    // record does not read.
    static std::optional<SavedGameInfo> GetSavedGame(const std::string& gameTitle,
                                                     std::string* error = nullptr);
    static void RemoveGame(const std::string& gameTitle);
    static std::vector<std::string> GetSavedGamesList();

    // A title can be listed: it does not contain the list's separator.
    static bool IsValidTitle(std::string_view title);

    // The record text of a world with these objects.
    static std::string BuildRecord(std::string_view sceneName, std::string_view title,
                                   const std::vector<InventoryItemRecord>& objects);
    // The save a record text describes; none (with the reason) when it does not read.
    static std::optional<SavedGameInfo> ParseRecord(std::string_view text,
                                                    std::string* error = nullptr);
    // A position or angle as the record writes it: at most 7 significant digits, a point, no
    // trailing zeros, an exponent for very small or large magnitudes ("12.5", "1E-05").
    static std::string FormatNumber(float value);
    // The inventory objects of the world's scene, as a save records them.
    static std::vector<InventoryItemRecord> CollectObjects(engine::World& world);

private:
    // Adds the title to the list, leaving the store's save to the caller.
    static void ListTitle(engine::KeyValueStore& store, const std::string& title);
};

}  // namespace game
