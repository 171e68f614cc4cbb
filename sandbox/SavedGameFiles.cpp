/*
 * Moves saved games between the world's store and files. Export looks the title up in the saved
 * list, parses the stored record only to prove that it reads, then writes its text unchanged.
 * Import goes the other way: it loads the whole file, lets CheckImport return a reason or an empty
 * string, and stores the title and record only on an empty one. Both directions consult the same
 * title list, Export needing the title present and CheckImport needing it absent.
 */
#include "sandbox/SavedGameFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "core/CatalogueEnums.h"
#include "core/InventoryItem.h"
#include "core/SavedGameStorage.h"
#include "engine/core/Entity.h"
#include "engine/core/Enums.h"
#include "engine/core/World.h"
#include "sandbox/GameSavingManager.h"

namespace game::SavedGameFiles {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal with three iterators reads as many
    // characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // A plain char can be negative, which std::tolower does not accept in general,
               // hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A template of the game's content that the inventory can make. Names are checked for being
// plain content names first, so a record cannot send the loader anywhere else.
bool IsInventoryTemplate(engine::World& world, const std::string& name) {
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) return false;
    const engine::Entity* prototype = world.Templates().Get(name);
    return prototype && prototype->GetComponent<InventoryItem>();
}

bool Listed(const std::string& title) {
    auto titles = GameSavingManager::GetSavedGamesList();
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

}  // namespace

std::optional<MapID> MapOf(std::string_view sceneName) {
    for (MapID id : engine::EnumInfo<MapID>::Values())
        if (SameLetters(engine::EnumName(id), sceneName)) return id;
    return std::nullopt;
}

bool Export(const std::string& title, const std::string& path, std::string& error) {
    engine::World* world = engine::World::Current();
    if (!world) return false;
    if (!Listed(title)) {
        error = "there is no saved game \"" + title + "\"";
        return false;
    }
    std::string record = SavedGameStorage::Read(world->Store(), title);
    std::string why;
    if (!GameSavingManager::ParseRecord(record, &why)) {
        error = "the saved game \"" + title +
                "\" cannot be read: " + (record.empty() ? "it has no record" : why);
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << record;
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only then, as on a full disk.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string CheckImport(const std::string& record, std::string* title) {
    engine::World* world = engine::World::Current();
    if (!world) return "no game world";
    std::string why;
    auto info = GameSavingManager::ParseRecord(record, &why);
    if (!info) return why;
    if (!MapOf(info->sceneName))
        return "it names the map \"" + info->sceneName + "\", which the game does not have";
    if (!GameSavingManager::IsValidTitle(info->gameTitle))
        return "its title \"" + info->gameTitle + "\" contains \"|||\"";
    if (info->gameTitle.empty()) return "it has an empty title";
    // Raised before each check, so a bad first item is reported as object 1, not 0.
    size_t n = 0;
    for (const InventoryItemRecord& item : *info->items) {
        ++n;
        if (!IsInventoryTemplate(*world, item.prefabName))
            return "object " + std::to_string(n) + " is \"" + item.prefabName +
                   "\", which is no item of the inventory";
    }
    if (Listed(info->gameTitle))
        return "a saved game \"" + info->gameTitle + "\" exists already; delete it first";
    // Set only after the checks above have passed, so a refused record leaves the caller's title
    // as it was.
    if (title) *title = info->gameTitle;
    return {};
}

bool Import(const std::string& path, std::string& title, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string record = text.str();
    std::string why = CheckImport(record, &title);
    if (!why.empty()) {
        error = path + ": " + why;
        return false;
    }
    // CheckImport has just refused titles already in the list, so this adds no second entry for
    // the same title.
    GameSavingManager::AddNewGameTitle(title);
    GameSavingManager::SaveGameInPrefs(title, record);
    return true;
}

}  // namespace game::SavedGameFiles
