/*
 * Loads the player's chosen items from the key-value store, one string key per field.
 */
#include "core/PlayerConfigData.h"

#include "core/StorageKeys.h"
#include "engine/store/KeyValueStore.h"

namespace game {

// Overwrites all six fields, so values set earlier are lost.
void PlayerConfigData::ReadFromStorage(const engine::KeyValueStore& store) {
    SelectedSkin = store.GetString(StorageKeys::SelectedSkin);
    SelectedGunID = store.GetString(StorageKeys::SelectedGun);
    HatId = store.GetString(StorageKeys::SelectedHat);
    ShoesIndex = store.GetString(StorageKeys::SelectedShoes);
    SelectedEyesID = store.GetString(StorageKeys::SelectedEyes);
    SelectedSmileID = store.GetString(StorageKeys::SelectedSmile);
}

}  // namespace game
