/*
 * Saves sandbox scenes in the current world's key-value store and reads them back. A save has two
 * parts: a text record kept under its title by SavedGameStorage, and the title's place in one
 * separator-joined list. Saving collects the scene's inventory objects, builds the record and
 * stores both parts; loading reads and parses the record alone. The format itself belongs to
 * SavedGameRecord.
 */
#include "sandbox/GameSavingManager.h"

#include "core/InventoryObject.h"
#include "core/SavedGameStorage.h"
#include "core/StorageKeys.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "sandbox/SavedGameRecord.h"

namespace game {

namespace {

// The store belongs to the world, so without a current world there is none and callers must handle
// null.
engine::KeyValueStore* CurrentStore() {
    engine::World* world = engine::World::Current();
    return world ? &world->Store() : nullptr;
}

// Cuts the list at each separator and drops empty pieces, so "a|||b" gives a and b, and an empty
// list gives no titles.
std::vector<std::string> SplitTitles(std::string_view list) {
    std::vector<std::string> titles;
    const std::string_view sep = GameSavingManager::kTitleSeparator;
    size_t from = 0;
    // The bound includes the size itself: after a trailing separator from equals the size, the
    // search finds nothing and the loop ends on an empty piece.
    while (from <= list.size()) {
        size_t at = list.find(sep, from);
        std::string_view piece =
            list.substr(from, at == std::string_view::npos ? list.size() - from : at - from);
        if (!piece.empty()) titles.emplace_back(piece);
        if (at == std::string_view::npos) break;
        from = at + sep.size();
    }
    return titles;
}

// The reverse of SplitTitles, with separators only between titles.
std::string JoinTitles(const std::vector<std::string>& titles) {
    std::string out;
    for (const auto& t : titles) {
        if (!out.empty()) out += GameSavingManager::kTitleSeparator;
        out += t;
    }
    return out;
}

}  // namespace

std::string GameSavingManager::FormatNumber(float value) {
    return SavedGameRecord::FormatNumber(value);
}

std::string GameSavingManager::BuildRecord(std::string_view sceneName, std::string_view title,
                                           const std::vector<InventoryItemRecord>& objects) {
    return SavedGameRecord::Build(sceneName, title, objects);
}

std::optional<SavedGameInfo> GameSavingManager::ParseRecord(std::string_view text,
                                                            std::string* error) {
    return SavedGameRecord::Parse(text, error);
}

// Takes a copy of each inventory object's identity and its placement, with the rotation as Euler
// angles, so the result does not depend on the objects living on.
std::vector<InventoryItemRecord> GameSavingManager::CollectObjects(engine::World& world) {
    std::vector<InventoryItemRecord> out;
    for (InventoryObject* o : world.FindObjectsOfType<InventoryObject>()) {
        InventoryItemRecord r;
        r.id = o->id;
        r.categoryId = o->categoryId;
        r.category = o->category;
        r.prefabName = o->prefabName();
        r.pos = o->GetTransform().Position();
        r.rot = o->GetTransform().EulerAngles();
        out.push_back(std::move(r));
    }
    return out;
}

// A title holding the separator would be split into two when the list is read: "a|||b" would come
// back as a and b.
bool GameSavingManager::IsValidTitle(std::string_view title) {
    return title.find(kTitleSeparator) == std::string_view::npos;
}

// Returns false without a world, for a title with the separator, or when the store fails to save.
// The title is checked before anything is written, so a refused one leaves the store untouched.
bool GameSavingManager::SaveCurrentGameWithName(const std::string& gameTitle) {
    engine::World* world = engine::World::Current();
    if (!world) return false;
    if (!IsValidTitle(gameTitle)) {
        engine::Log::Error("A saved game's title may not contain \"|||\": " + gameTitle);
        return false;
    }
    std::string json =
        BuildRecord(world->Scenes().ActiveSceneName(), gameTitle, CollectObjects(*world));
    engine::Log::Info(json);
    // The record and its title in one save of the store: a game that dies in the middle leaves
    // both or neither, never a listed save without its record.
    engine::KeyValueStore& store = world->Store();
    SavedGameStorage::Put(store, gameTitle, json);
    ListTitle(store, gameTitle);
    return store.Save();
}

// Changes the list but does not save the store; that is left to the caller, which lets
// SaveCurrentGameWithName write list and record together.
void GameSavingManager::ListTitle(engine::KeyValueStore& store, const std::string& title) {
    std::string list = store.GetString(StorageKeys::AllGameTitles);
    if (!list.empty()) list += kTitleSeparator;
    list += title;
    store.SetString(StorageKeys::AllGameTitles, list);
    engine::Log::Info("list0 = " + list);
}

// Lists a title on its own and saves at once, unlike ListTitle.
void GameSavingManager::AddNewGameTitle(const std::string& title) {
    engine::KeyValueStore* store = CurrentStore();
    if (!store) return;
    ListTitle(*store, title);
    store->Save();
}

void GameSavingManager::SaveGameInPrefs(const std::string& gameTitle, const std::string& json) {
    if (engine::KeyValueStore* store = CurrentStore())
        SavedGameStorage::Write(*store, gameTitle, json);
}

// Gives the parsed save, or nothing with the reason logged and, if error is given, copied there.
// On success error is left as it was. A missing world, a missing record and an empty one all
// report the same reason.
std::optional<SavedGameInfo> GameSavingManager::GetSavedGame(const std::string& gameTitle,
                                                             std::string* error) {
    engine::KeyValueStore* store = CurrentStore();
    std::string text = store ? SavedGameStorage::Read(*store, gameTitle) : std::string();
    std::string why;
    std::optional<SavedGameInfo> info;
    if (text.empty())
        why = "it has no record";
    else
        info = ParseRecord(text, &why);
    if (!info) {
        engine::Log::Error("Saved game \"" + gameTitle + "\" cannot be loaded: " + why);
        if (error) *error = why;
    }
    return info;
}

// Rebuilds the list without the title, dropping every entry equal to it, so a title listed twice
// disappears completely.
void GameSavingManager::RemoveGame(const std::string& gameTitle) {
    engine::KeyValueStore* store = CurrentStore();
    if (!store) return;
    std::string list = store->GetString(StorageKeys::AllGameTitles);
    engine::Log::Info("list = " + list);
    std::vector<std::string> kept;
    for (auto& t : SplitTitles(list))
        if (t != gameTitle) kept.push_back(std::move(t));
    std::string joined = JoinTitles(kept);
    store->SetString(StorageKeys::AllGameTitles, joined);
    // The shortened list is saved before the record is removed, so a stop between the two does not
    // leave a listed title without its record.
    store->Save();
    engine::Log::Info("list0 = " + joined);
    SavedGameStorage::Remove(*store, gameTitle);
}

// Titles come back in the order they were listed; without a world the result is simply empty.
std::vector<std::string> GameSavingManager::GetSavedGamesList() {
    engine::KeyValueStore* store = CurrentStore();
    return store ? SplitTitles(store->GetString(StorageKeys::AllGameTitles))
                 : std::vector<std::string>{};
}

}  // namespace game
