#pragma once
// Where the records of saved sandbox games live in the key-value store. Records are kept under
// "saved_game:" followed by the title, so no title (not even "Currency" or "all_game_titles")
// can ever overwrite one of the store's fixed keys. Records that older versions of the game
// stored under the plain title still load, unless that title is a fixed key (then the value
// there belongs to that key and is no saved game).
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace game::SavedGameStorage {

inline constexpr std::string_view RecordPrefix = "saved_game:";

std::string RecordKey(std::string_view title);
// Stores the record, leaving the store's save to the caller; a copy left under the plain title by
// an older version is dropped, so the title has one record.
void Put(engine::KeyValueStore& store, std::string_view title, std::string_view record);
// Put, and saves the store at once.
void Write(engine::KeyValueStore& store, std::string_view title, std::string_view record);
// The record of that title; an older record under the plain title when there is no new one;
// empty when there is neither.
std::string Read(const engine::KeyValueStore& store, std::string_view title);
// Removes the record (and an older copy under the plain title) and saves the store at once.
void Remove(engine::KeyValueStore& store, std::string_view title);

}  // namespace game::SavedGameStorage
