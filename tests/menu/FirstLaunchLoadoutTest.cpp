// The first-launch loadout: a new player starts in the first skin, hat, shoes, eyes and smile
// of the catalogue with the character's first gun, given once, on the menu's start.
#include <gtest/gtest.h>

#include "MenuLaunch.h"
#include "core/DataModel.h"
#include "core/PlayerConfigData.h"
#include "core/StorageController.h"
#include "core/StorageKeys.h"
#include "menu/LocalStore.h"

using namespace game;

namespace {

std::string FirstId(const engine::Entity* e) {
    return ShopIdOf(e);
}

// Each Launch on the same installation is another start of the game over the same stored data,
// which is how these cases play a first start and a later one.
class FirstLaunchLoadoutTest : public ::testing::Test {
protected:
    economytest::Installation install;
};

TEST_F(FirstLaunchLoadoutTest, AFreshInstallLeavesTheMenuDressedInTheFirstOfEverything) {
    install.Launch();
    StorageController& storage = *StorageController::instance;
    DataModel& catalogue = *DataModel::instance;
    // The flag is already down after one start, so a second start will not hand out the loadout
    // again.
    EXPECT_FALSE(storage.IsFirstLaunch());
    // The expected ids are taken from the head of the catalogue, so reordering it moves both sides
    // together. Only the gun is fixed by name.
    EXPECT_EQ(storage.SelectedSkin(), FirstId(&catalogue.FirstSkin()->GetEntity()));
    EXPECT_EQ(storage.SelectedHat(), FirstId(catalogue.GetHatByIndex(0)));
    EXPECT_EQ(storage.SelectedShoes(), FirstId(catalogue.GetShoesByIndex(0)));
    EXPECT_EQ(storage.SelectedEyes(), FirstId(catalogue.GetEyeByIndex(0)));
    EXPECT_EQ(storage.SelectedSmile(), FirstId(catalogue.GetSmileByIndex(0)));
    EXPECT_EQ(storage.SelectedGun(), "pistol");
    // The comparisons above would also pass if the stored id and the catalogue id were both empty,
    // so that is ruled out here.
    for (const std::string& id : {storage.SelectedSkin(), storage.SelectedHat(),
                                  storage.SelectedShoes(), storage.SelectedEyes(),
                                  storage.SelectedSmile(), storage.SelectedGun()})
        EXPECT_FALSE(id.empty());
    // A match reads it from the store that is on disk.
    install.Close();
    // A separate store opened on the same path sees only what reached the disk, not what the
    // closed game held in memory.
    engine::KeyValueStore onDisk(install.StorePath());
    PlayerConfigData loadout;
    loadout.ReadFromStorage(onDisk);
    EXPECT_EQ(loadout.SelectedGunID, "pistol");
    EXPECT_EQ(loadout.HatId, "hat_cap");
}

// The coins of the first run must be there as early as the clothes and the gun.
TEST_F(FirstLaunchLoadoutTest, TheMenuHasItFromItsFirstFrame) {
    // Before the purchase service has even said it is ready.
    install.Launch(1);
    EXPECT_FALSE(StorageController::instance->IsFirstLaunch());
    EXPECT_EQ(StorageController::instance->SelectedGun(), "pistol");
    EXPECT_EQ(LocalStore::currencyBalance(), LocalStore::kFirstRunCoins);
}

TEST_F(FirstLaunchLoadoutTest, LaterStartsKeepWhatThePlayerChose) {
    install.Launch();
    StorageController::instance->SetSelectedHat("hat_crown");
    StorageController::instance->SetSelectedGun("shotgun");
    // The second start runs the same menu code over a store whose flag is already down, so the
    // crown and the shotgun must stay.
    install.Launch();
    EXPECT_EQ(StorageController::instance->SelectedHat(), "hat_crown");
    EXPECT_EQ(StorageController::instance->SelectedGun(), "shotgun");
}

TEST_F(FirstLaunchLoadoutTest, ADamagedFirstLaunchFlagKeepsTheChosenClothesAndFillsTheGaps) {
    install.Launch();
    // This store is used only up to the next Launch. The log is read afterwards through a new call
    // to World().
    engine::KeyValueStore& store = install.World().Store();
    StorageController::instance->SetSelectedHat("hat_crown");
    // The emptied shoes are the gap to fill, while the crown is a choice to keep. One start has to
    // tell the two apart slot by slot.
    store.SetString(StorageKeys::SelectedShoes, "");
    store.SetString(StorageKeys::IsFirstLaunch, "not a number");
    install.Launch();
    EXPECT_FALSE(StorageController::instance->IsFirstLaunch());
    EXPECT_EQ(StorageController::instance->SelectedHat(), "hat_crown");
    EXPECT_EQ(StorageController::instance->SelectedShoes(),
              FirstId(DataModel::instance->GetShoesByIndex(0)));
    // The log entry has to name both the key and the text that could not be read.
    EXPECT_TRUE(install.World().Logs().Contains("\"IsFirstLaunch\" holds \"not a number\""));
}

}  // namespace
