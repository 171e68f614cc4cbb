#include "core/SavedGameStorage.h"

#include "core/StorageKeys.h"
#include "engine/store/KeyValueStore.h"

namespace game::SavedGameStorage {

namespace {
// A record an older version stored under the plain title. Fixed keys never count, nor keys that
// hold an integer (bought flags look like "id_" and may equal a title), nor a title that starts
// like a new record's key (its plain key may be another title's record).
bool HasLegacyRecord(const engine::KeyValueStore& store, std::string_view title) {
    if (StorageKeys::IsFixedKey(title) || title.starts_with(RecordPrefix)) return false;
    return !store.GetString(title).empty();
}
}  // namespace

std::string RecordKey(std::string_view title) {
    return std::string(RecordPrefix) + std::string(title);
}

void Put(engine::KeyValueStore& store, std::string_view title, std::string_view record) {
    store.SetString(RecordKey(title), record);
    if (HasLegacyRecord(store, title)) store.DeleteKey(title);
}

void Write(engine::KeyValueStore& store, std::string_view title, std::string_view record) {
    Put(store, title, record);
    store.Save();
}

std::string Read(const engine::KeyValueStore& store, std::string_view title) {
    std::string key = RecordKey(title);
    if (store.HasKey(key)) return store.GetString(key);
    if (HasLegacyRecord(store, title)) return store.GetString(title);
    return {};
}

void Remove(engine::KeyValueStore& store, std::string_view title) {
    store.DeleteKey(RecordKey(title));
    if (HasLegacyRecord(store, title)) store.DeleteKey(title);
    store.Save();
}

}  // namespace game::SavedGameStorage
