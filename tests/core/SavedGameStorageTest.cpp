/*
 * Checks how saved games share one key-value store with the player's other settings. A record is
 * written under a key derived from its title, so a title may equal a settings key without touching
 * it. Reading and removing also reach records stored directly under their title, but must refuse
 * keys that belong to something else. Each test builds its own store, so nothing carries over.
 */
#include <gtest/gtest.h>

#include "core/SavedGameStorage.h"
#include "engine/store/KeyValueStore.h"

using namespace game;

namespace {

// Compared as exact text, so Read has to hand back the stored string unchanged, odd spacing
// included.
constexpr const char* kRecord = R"({ "scene_name": "City","custom_game_title": "x","objects": []})";

TEST(SavedGameStorage, ATitleLikeAFixedKeyNeverReplacesThatKey) {
    engine::KeyValueStore store;
    store.SetInt("Currency", 420);
    store.SetString("all_game_titles", "Currency|||PlayerName");
    store.SetString("PlayerName", "Robin");
    for (const char* title : {"Currency", "all_game_titles", "PlayerName"}) {
        SavedGameStorage::Write(store, title, kRecord);
        EXPECT_EQ(SavedGameStorage::Read(store, title), kRecord) << title;
    }
    EXPECT_EQ(store.GetInt("Currency"), 420);
    EXPECT_EQ(store.GetString("all_game_titles"), "Currency|||PlayerName");
    EXPECT_EQ(store.GetString("PlayerName"), "Robin");

    // Removing the title drops the saved record alone. The next Read gives an empty string, not
    // "Robin", so there is no fallback to a plain key that is a fixed one.
    SavedGameStorage::Remove(store, "PlayerName");
    EXPECT_EQ(SavedGameStorage::Read(store, "PlayerName"), "");
    EXPECT_EQ(store.GetString("PlayerName"), "Robin");
}

TEST(SavedGameStorage, RecordsStoredUnderPlainTitlesStillLoad) {
    engine::KeyValueStore store;
    store.SetString("My city game_03:07:45", kRecord);  // written by an older version
    EXPECT_EQ(SavedGameStorage::Read(store, "My city game_03:07:45"), kRecord);

    // Saving it again moves it under its new key and leaves one record.
    SavedGameStorage::Write(store, "My city game_03:07:45", "{}");
    EXPECT_EQ(SavedGameStorage::Read(store, "My city game_03:07:45"), "{}");
    EXPECT_FALSE(store.HasKey("My city game_03:07:45"));

    // Here no Write has moved the record first, so Remove itself has to clear the plain key.
    store.SetString("Old one", kRecord);
    SavedGameStorage::Remove(store, "Old one");
    EXPECT_FALSE(store.HasKey("Old one"));
    EXPECT_EQ(SavedGameStorage::Read(store, "Old one"), "");
}

TEST(SavedGameStorage, FixedKeysAndOtherKeysAreNeverReadAsSavedGames) {
    engine::KeyValueStore store;
    store.SetString("PlayerName", "Robin");
    store.SetInt("hat_cap_", 1);  // a bought flag
    SavedGameStorage::Write(store, "Farm", kRecord);
    EXPECT_EQ(SavedGameStorage::Read(store, "PlayerName"), "");
    EXPECT_EQ(SavedGameStorage::Read(store, "hat_cap_"), "");
    EXPECT_EQ(SavedGameStorage::Read(store, "Missing"), "");
    // A title spelled like another save's key does not reach that save.
    EXPECT_EQ(SavedGameStorage::Read(store, SavedGameStorage::RecordKey("Farm")), "");
    // The derived key is treated as just another title, so removing it must leave the record of
    // "Farm" in place.
    SavedGameStorage::Remove(store, SavedGameStorage::RecordKey("Farm"));
    EXPECT_EQ(SavedGameStorage::Read(store, "Farm"), kRecord);

    SavedGameStorage::Remove(store, "PlayerName");
    SavedGameStorage::Remove(store, "hat_cap_");
    EXPECT_EQ(store.GetString("PlayerName"), "Robin");
    EXPECT_EQ(store.GetInt("hat_cap_"), 1);
}

}  // namespace
