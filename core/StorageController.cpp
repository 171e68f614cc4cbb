/*
 * Wraps the player's settings in typed calls that go straight to the world's key-value store, so
 * no copy here can go stale when other code writes the same keys. Numbers are read through
 * ReadStoredInt, which drops a damaged value and yields 0. OnCreate settles which instance serves,
 * and Start then seeds defaults for that one alone. GiveFirstLaunchLoadout fills empty selections
 * from the DataModel catalogue, which must be loaded before it can succeed.
 */
#include "core/StorageController.h"

#include "core/CatalogueEnums.h"
#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/StorageKeys.h"
#include "core/StoredValues.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

TR_REGISTER_COMPONENT(StorageController)

namespace Keys = StorageKeys;

engine::KeyValueStore& StorageController::Store() const {
    return GetWorld().Store();
}

void StorageController::OnCreate() {
    if (instance && instance.Get() != this) {
        // A menu scene loaded again brings a second copy; the first one keeps serving.
        GetWorld().Destroy(&GetEntity());
        // Leaves before claiming `instance` or being kept across scenes, so callers go on using
        // the first copy.
        return;
    }
    instance = this;
    GetEntity().KeepAcrossScenes();
}

void StorageController::Start() {
    // Without this check a duplicate would put the arena selection back to Location1 in the middle
    // of a run.
    if (instance.Get() != this) return;  // a duplicate waiting for its destruction
    // A vibration setting that holds no number is dropped here, and so starts as on.
    ReadStoredInt(Store(), Keys::IsVibroAllowed);
    // Must follow the read above, which may have deleted the key. Testing for the key and not its
    // value keeps a stored 0, so vibration that was switched off stays off.
    if (!Store().HasKey(Keys::IsVibroAllowed)) Store().SetInt(Keys::IsVibroAllowed, 1);
    // Written without a check, so an arena stored by an earlier run is replaced.
    Store().SetString(Keys::SelectedArenaId, engine::EnumName(ArenaID::Location1));
}

std::string StorageController::SelectedSkin() const {
    return Store().GetString(Keys::SelectedSkin);
}
// Like the other setters here, this changes the store without calling its Save, unlike
// ShopItem::SetIsBought.
void StorageController::SetSelectedSkin(std::string_view id) {
    Store().SetString(Keys::SelectedSkin, id);
}
std::string StorageController::SelectedHat() const {
    return Store().GetString(Keys::SelectedHat);
}
void StorageController::SetSelectedHat(std::string_view id) {
    Store().SetString(Keys::SelectedHat, id);
}
std::string StorageController::SelectedShoes() const {
    return Store().GetString(Keys::SelectedShoes);
}
void StorageController::SetSelectedShoes(std::string_view id) {
    Store().SetString(Keys::SelectedShoes, id);
}
std::string StorageController::SelectedEyes() const {
    return Store().GetString(Keys::SelectedEyes);
}
void StorageController::SetSelectedEyes(std::string_view id) {
    Store().SetString(Keys::SelectedEyes, id);
}
std::string StorageController::SelectedSmile() const {
    return Store().GetString(Keys::SelectedSmile);
}
void StorageController::SetSelectedSmile(std::string_view id) {
    Store().SetString(Keys::SelectedSmile, id);
}
std::string StorageController::SelectedGun() const {
    return Store().GetString(Keys::SelectedGun);
}
void StorageController::SetSelectedGun(std::string_view id) {
    Store().SetString(Keys::SelectedGun, id);
}

std::string StorageController::PlayerName() const {
    std::string name = Store().GetString(Keys::PlayerName);
    return name.empty() ? "Player" : name;
}
void StorageController::SetPlayerName(std::string_view name) {
    Store().SetString(Keys::PlayerName, name);
}

bool StorageController::IsFirstLaunch() const {
    // A damaged flag also reads as 0 and so counts as a first launch.
    return ReadStoredInt(Store(), Keys::IsFirstLaunch) == 0;
}
void StorageController::SetIsFirstLaunch(bool firstLaunch) {
    Store().SetInt(Keys::IsFirstLaunch, firstLaunch ? 0 : 1);
}

bool StorageController::IsVibroAllowed() const {
    // Exactly 1 means on; any other stored number reads as off.
    return ReadStoredInt(Store(), Keys::IsVibroAllowed) == 1;
}
void StorageController::SetIsVibroAllowed(bool allowed) {
    Store().SetInt(Keys::IsVibroAllowed, allowed ? 1 : 0);
}

std::string StorageController::SelectedArenaId() const {
    return Store().GetString(Keys::SelectedArenaId);
}
void StorageController::SetSelectedArenaId(std::string_view arena) {
    Store().SetString(Keys::SelectedArenaId, arena);
}

int StorageController::survivalScore() const {
    return ReadStoredInt(Store(), Keys::SurvivalScore);
}
void StorageController::SetSurvivalScore(int score) {
    // With a best of 12, scores of 9 and 12 change nothing and 13 is stored. An absent best reads
    // as 0, so a first score of 0 is not written.
    if (score > survivalScore()) Store().SetInt(Keys::SurvivalScore, score);
}

int StorageController::multiplayerScore() const {
    return ReadStoredInt(Store(), Keys::MultiplayerScore);
}
void StorageController::IncreaseWinsCount() {
    Store().SetInt(Keys::MultiplayerScore, multiplayerScore() + 1);
}

bool StorageController::GiveFirstLaunchLoadout(std::string_view firstGunShopId) {
    if (!IsFirstLaunch()) return false;
    DataModel* catalogue = DataModel::instance;
    if (!catalogue) {
        engine::Log::Error("The first-launch loadout needs the catalogue, which is not loaded");
        // The first-launch flag is still untouched here, so a later call can try again.
        return false;
    }
    // A missing entity, or one without a ShopItem, gives an empty id, and that selection goes on
    // reading as not chosen.
    auto firstId = [](const engine::Entity* item) {
        const ShopItem* shop = item ? item->GetComponent<ShopItem>() : nullptr;
        return shop ? shop->id : std::string();
    };
    // A selection already stored is the player's own choice (a first-launch flag that was
    // damaged reads as a first launch): it is kept, and only what is missing is filled in.
    auto fill = [this](std::string_view key, const std::string& id) {
        if (Store().GetString(key).empty()) Store().SetString(key, id);
    };
    fill(Keys::SelectedGun, std::string(firstGunShopId));
    fill(Keys::SelectedHat, firstId(catalogue->GetHatByIndex(0)));
    fill(Keys::SelectedShoes, firstId(catalogue->GetShoesByIndex(0)));
    fill(Keys::SelectedEyes, firstId(catalogue->GetEyeByIndex(0)));
    fill(Keys::SelectedSmile, firstId(catalogue->GetSmileByIndex(0)));
    // FirstSkin gives the Skin component, so its shop id is reached through the entity that
    // carries both.
    const Skin* skin = catalogue->FirstSkin();
    fill(Keys::SelectedSkin, skin ? firstId(&skin->GetEntity()) : std::string());
    // Set only after the fills, since from then on IsFirstLaunch turns each later call away.
    SetIsFirstLaunch(false);
    return true;
}

}  // namespace game
