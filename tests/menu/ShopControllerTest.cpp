// The shop: the categories and their lists, trying items on, buying with enough and with too
// few coins, locking by level, applying each kind of item, and the showroom.
#include <gtest/gtest.h>

#include "ShopRig.h"
#include "core/DataModel.h"
#include "core/LocalizatioManager.h"
#include "core/ShopItem.h"
#include "core/ShownNames.h"
#include "core/Skin.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/LocalStore.h"
#include "menu/NotEnoughMoneyPanel.h"
#include "menu/PlayerClothingManager.h"
#include "menu/PlayerShopPreview.h"
#include "menu/ShopController.h"
#include "menu/ShopItemButton.h"
#include "support/LatinLetters.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

using namespace game;

namespace {

// Works the shop through its controller and checks the stored selections, the coin balance, the
// labels and the preview after each action. A test opens a category, which fills tempList and the
// entry buttons, then touches an entry, which makes it the last selected item and tries it on;
// buying or applying acts on that item. Level and balance are set before the touch, because they
// decide which buttons appear. The helpers find entries in the category now on show. The Russian
// tests at the end reuse the same fixture under a forced language.
class ShopControllerTest : public economytest::ShopTest {
protected:
    void SetUp() override { LaunchShop(); }
    // Shows a category and touches an item in it, as a player does.
    void Touch(ProductMode mode, const std::string& id) {
        // A category that is already open is left alone, so its entries are not listed anew.
        if (Shop().productMode != mode) Shop().OnBtnChangeMode(mode);
        for (auto& button : Shop().shopItemButtons) {
            if (button && button->item && button->item->id == id) {
                // Presses the entry's own click target instead of calling the controller, so the
                // wiring of the button is tested too.
                button->ClickTarget()->Press();
                return;
            }
        }
        // Marks the test as failed but does not end it; the lines after the touch still run.
        ADD_FAILURE() << "no list entry " << id << " in " << engine::EnumName(mode);
    }
    // An empty reference gives "(none)", so a missing label cannot pass for one whose text is
    // empty.
    std::string Label(const engine::Ref<engine::Text>& text) { return text ? text->GetText() : "(none)"; }
    // Null when the open category does not list the item. Fetch the entry again after a change of
    // category, since the buttons are replaced.
    ShopItemButton* EntryOf(const std::string& id) {
        for (auto& button : Shop().shopItemButtons)
            if (button && button->item && button->item->id == id) return button.Get();
        return nullptr;
    }
    StorageController& Storage() { return *StorageController::instance; }
};

// Keeps the order of the list, which the category test relies on. The id comes from the template
// behind each reference.
std::vector<std::string> IdsOf(const DataModel::TemplateList& list, engine::World& world) {
    std::vector<std::string> ids;
    for (const auto& ref : list) ids.push_back(ShopIdOf(world.Templates().Get(ref.Name())));
    return ids;
}

TEST_F(ShopControllerTest, EveryCategoryListsItsCatalogueItemsInOrder) {
    DataModel& dm = *DataModel::instance;
    engine::World& world = install.World();
    struct Case {
        ProductMode mode;
        std::vector<std::string> ids;
    };
    // Guns have no lists of their own in the table below, so they are split here by menu category.
    // Guns without a ShopItem are not for sale and are left out, and all that are not Cat1 count
    // as the second category.
    std::vector<std::string> cat1, cat2;
    for (const auto& gun : Preview().weapons->AllGuns())
        if (const ShopItem* item = gun->GetEntity().GetComponent<ShopItem>())
            (gun->weaponMenuCategory == WeaponMenuCategory::Cat1 ? cat1 : cat2).push_back(item->id);
    auto category = [&](InventoryCategoryType type) {
        return IdsOf(dm.GetInvCategory(type)->items, world);
    };
    const Case cases[] = {
        {ProductMode::WeaponsCat1, cat1},
        {ProductMode::WeaponsCat2, cat2},
        {ProductMode::Skins, IdsOf(dm.Skins, world)},
        {ProductMode::Skins2, IdsOf(dm.Skins2, world)},
        {ProductMode::Hats, IdsOf(dm.Hats, world)},
        {ProductMode::Shoes, IdsOf(dm.Shoes, world)},
        {ProductMode::Eyes, IdsOf(dm.Eyes, world)},
        {ProductMode::Smiles, IdsOf(dm.Smiles, world)},
        {ProductMode::Vehicles, IdsOf(dm.Vehicles(), world)},
        {ProductMode::Pets, category(InventoryCategoryType::Pets)},
        {ProductMode::OtherVehicles, category(InventoryCategoryType::OtherVehicles)},
        {ProductMode::Bodyguards, IdsOf(dm.Bodyguards, world)},
    };
    for (const Case& c : cases) {
        Shop().OnBtnChangeMode(c.mode);
        // A frame passes before the child count is taken further down, so entries of the previous
        // category have their chance to go.
        install.Step();
        std::vector<std::string> listed, entries;
        // The controller's list and the buttons made from it are collected apart, so a fault in
        // either one shows.
        for (auto& item : Shop().tempList) listed.push_back(item->id);
        for (auto& button : Shop().shopItemButtons) entries.push_back(button->item->id);
        // Two empty lists would compare equal, so an empty category has to fail on its own.
        EXPECT_FALSE(c.ids.empty()) << engine::EnumName(c.mode);
        EXPECT_EQ(listed, c.ids) << engine::EnumName(c.mode);
        EXPECT_EQ(entries, c.ids) << engine::EnumName(c.mode);
        // One entry per item under the list, the last category's entries gone.
        EXPECT_EQ(Shop().scrollViewContent->Children().size(), c.ids.size()) << engine::EnumName(c.mode);
    }
    EXPECT_FALSE(cat1.empty());
    EXPECT_FALSE(cat2.empty());
}

TEST_F(ShopControllerTest, TheShopOpensOnSkinsWithTheBalanceAndNoButtons) {
    EXPECT_EQ(Shop().productMode, ProductMode::Skins);
    EXPECT_EQ(Label(Shop().BalanceLabel), "30");
    EXPECT_FALSE(Shop().BuyShown());
    EXPECT_FALSE(Shop().ApplyShown());
    // The shop is already open here: 30 coins and 70 more must read 100 without opening it again.
    LocalStore::GiveMoney(70);
    EXPECT_EQ(Label(Shop().BalanceLabel), "100");
}

TEST_F(ShopControllerTest, BuyingWithEnoughCoinsPaysWearsAndGrantsTheExperience) {
    // The hat opens at level 2; below that the Buy button would not be shown.
    ReachLevel(2);
    LocalStore::SetCurrencyBalance(1000);
    // Taken after ReachLevel, so the difference measured later comes from the purchase alone.
    int exp = DataModel::PlayerExp();
    Touch(ProductMode::Hats, "hat_cowboy");
    ShopItem* hat = Shop().lastSelectedShopItem.Get();
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(Label(Shop().PriceLabel), "300");
    EXPECT_TRUE(Shop().BuyShown());
    EXPECT_FALSE(Shop().ApplyShown());
    Shop().BuyButton->Press();
    EXPECT_TRUE(hat->IsBought());
    // 1000 coins less the price of 300 leaves 700, in the store as well as on the label.
    EXPECT_EQ(LocalStore::currencyBalance(), 700);
    EXPECT_EQ(Label(Shop().BalanceLabel), "700");
    // Buying also puts the hat on and stores it as the selection, with no separate press of Apply.
    EXPECT_EQ(Storage().SelectedHat(), "hat_cowboy");
    EXPECT_EQ(Label(Shop().ApplyBtnLabel), "Applied");
    EXPECT_FALSE(Shop().BuyShown());
    EXPECT_TRUE(Shop().ApplyShown());
    EXPECT_EQ(DataModel::PlayerExp(), exp + hat->experience);
    // Without this the sum above would also hold for an item that grants nothing.
    EXPECT_GT(hat->experience, 0);
    EXPECT_FALSE(Shop().NotEnoughMoneyPanel->IsShown());
    // Bought once: a second click takes nothing.
    Shop().OmBuyBtnClick();
    EXPECT_EQ(LocalStore::currencyBalance(), 700);
}

TEST_F(ShopControllerTest, TooFewCoinsChangeNothingAndShowTheNotice) {
    ReachLevel(2);
    // One coin short of the price of 300, the closest balance that must still be refused.
    LocalStore::SetCurrencyBalance(299);
    std::string hatBefore = Storage().SelectedHat();
    int exp = DataModel::PlayerExp();
    Touch(ProductMode::Hats, "hat_cowboy");
    Shop().BuyButton->Press();
    EXPECT_FALSE(Shop().lastSelectedShopItem->IsBought());
    EXPECT_EQ(LocalStore::currencyBalance(), 299);
    EXPECT_EQ(Storage().SelectedHat(), hatBefore);
    EXPECT_EQ(DataModel::PlayerExp(), exp);
    // The offer stays open: the player can buy the hat once there are enough coins.
    EXPECT_TRUE(Shop().BuyShown());
    EXPECT_TRUE(Shop().NotEnoughMoneyPanel->IsShown());
    EXPECT_TRUE(install.World().Logs().Contains("not enough clistals"));
    // Closes the notice through its own button, found by its path inside the panel.
    Shop().NotEnoughMoneyPanel->GetEntity().GetTransform().Find("Box/Ok")->GetEntity().GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(Shop().NotEnoughMoneyPanel->IsShown());
}

TEST_F(ShopControllerTest, AnItemAboveThePlayersLevelIsLockedButCanBeTriedOn) {
    // Far more than any price used here, so a refusal can only come from the level.
    LocalStore::SetCurrencyBalance(100000);
    ReachLevel(1);
    Touch(ProductMode::Hats, "hat_cowboy");  // from level 2
    EXPECT_TRUE(Shop().lastSelectedShopItem->IsLocked());
    EXPECT_FALSE(Shop().BuyShown());
    EXPECT_FALSE(Shop().ApplyShown());
    EXPECT_EQ(ShopIdOf(PreviewClothes().Hat.Get()), "hat_cowboy") << "tried on all the same";
    // No button leads here while the item is locked; the handler itself has to turn the purchase
    // down and take no coins.
    Shop().OmBuyBtnClick();
    EXPECT_FALSE(Shop().lastSelectedShopItem->IsBought());
    EXPECT_EQ(LocalStore::currencyBalance(), 100000);
    // At the opening level the badge still shows, and the item can be bought.
    ReachLevel(2);
    // The category is listed again after the level has changed, before its badges are read.
    Shop().OnBtnChangeMode(ProductMode::Hats);
    // The badge marks an item that opens above level 1 and stays even once the player has reached
    // that level. Whether it can be bought is a separate matter, checked below.
    EXPECT_TRUE(EntryOf("hat_cowboy")->LockShown());
    EXPECT_FALSE(EntryOf("hat_cap")->LockShown()) << "opens at level 1";
    Touch(ProductMode::Hats, "hat_cowboy");
    EXPECT_TRUE(Shop().BuyShown());
    Shop().OmBuyBtnClick();
    EXPECT_TRUE(Shop().lastSelectedShopItem->IsBought());
}

TEST_F(ShopControllerTest, ALockedItemSaysAtWhichLevelItOpensAndANewListShowsNoOldPrice) {
    ReachLevel(1);
    // True only when the label exists and its entity is switched on. Its text alone would not do,
    // as a hidden label can keep old words.
    auto noteShown = [&] { return Shop().LockedLabel && Shop().LockedLabel->GetEntity().ActiveSelf(); };
    Touch(ProductMode::Hats, "hat_cowboy");
    EXPECT_TRUE(noteShown());
    EXPECT_EQ(Label(Shop().LockedLabel), "Opens at level 2");
    // A locked item still shows its price, although it cannot be bought yet.
    EXPECT_EQ(Label(Shop().PriceLabel), "300");
    Touch(ProductMode::Hats, "hat_cap");
    EXPECT_FALSE(noteShown()) << "open from level 1";
    // A second locked item with another level shows that the number is taken from the item
    // touched.
    Touch(ProductMode::Hats, "hat_crown");
    EXPECT_EQ(Label(Shop().LockedLabel), "Opens at level 25");
    // Another category: nothing of it is touched yet.
    Shop().OnBtnChangeMode(ProductMode::Shoes);
    EXPECT_FALSE(noteShown());
    // Empty text, not "(none)": the label is still there, but the hat's price has been cleared.
    EXPECT_EQ(Label(Shop().PriceLabel), "");
    EXPECT_FALSE(Shop().BuyShown());
    EXPECT_FALSE(Shop().ApplyShown());
}

TEST_F(ShopControllerTest, AnOwnedItemAboveTheLevelShowsTheBadgeAndApply) {
    ReachLevel(1);
    // The catalogue hands out the hat as const, so the cast is needed to mark it as bought.
    ShopItem* crown = const_cast<ShopItem*>(DataModel::instance->GetHatById("hat_crown")->GetComponent<ShopItem>());
    crown->SetIsBought(true);
    Shop().OnBtnChangeMode(ProductMode::Hats);
    EXPECT_TRUE(EntryOf("hat_crown")->LockShown());
    Touch(ProductMode::Hats, "hat_crown");
    // Being owned outweighs the level: the crown opens at 25 and the player is at 1, yet Apply is
    // offered instead of Buy.
    EXPECT_FALSE(Shop().BuyShown());
    EXPECT_TRUE(Shop().ApplyShown());
    EXPECT_EQ(Label(Shop().ApplyBtnLabel), "Apply");
    Shop().OmApplyBtnClick();
    EXPECT_EQ(Storage().SelectedHat(), "hat_crown");
}

TEST_F(ShopControllerTest, AFreeItemIsOwnedFromTheStartAndNeverLocked) {
    Touch(ProductMode::Hats, "hat_cap");
    // Nothing was bought in this test; the free flag alone makes the item count as owned.
    EXPECT_TRUE(Shop().lastSelectedShopItem->isFreeGood);
    EXPECT_FALSE(Shop().lastSelectedShopItem->IsLocked());
    EXPECT_TRUE(Shop().ApplyShown());
    EXPECT_FALSE(Shop().BuyShown());
}

TEST_F(ShopControllerTest, ApplyingAnOwnedItemStoresItAsTheSelectionOfItsKind) {
    // Pairs an item with the getter of the stored choice that applying it must change.
    struct Case {
        ProductMode mode;
        std::string id;
        std::string (StorageController::*selection)() const;
    };
    // The two weapon categories share one stored gun and the two skin categories one stored skin,
    // so the later row must replace what the earlier one stored.
    const Case cases[] = {
        {ProductMode::WeaponsCat1, "revolver", &StorageController::SelectedGun},
        {ProductMode::WeaponsCat2, "flamethrower", &StorageController::SelectedGun},
        {ProductMode::Skins, "skin_ninja", &StorageController::SelectedSkin},
        {ProductMode::Skins2, "skin_tiger", &StorageController::SelectedSkin},
        {ProductMode::Hats, "hat_chef", &StorageController::SelectedHat},
        {ProductMode::Shoes, "shoes_boots", &StorageController::SelectedShoes},
        {ProductMode::Eyes, "eyes_star", &StorageController::SelectedEyes},
        {ProductMode::Smiles, "smile_grin", &StorageController::SelectedSmile},
    };
    for (const Case& c : cases) {
        Shop().OnBtnChangeMode(c.mode);
        // Looks in the category just opened, so the mode has to be changed first.
        ShopItem* item = Listed(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        // Marked as bought before the touch, because the touch decides whether Buy or Apply is
        // shown.
        item->SetIsBought(true);
        Touch(c.mode, c.id);
        ASSERT_TRUE(Shop().ApplyShown()) << c.id;
        Shop().ApplyButton->Press();
        // The inner parentheses are required: the member pointer must be bound to the object
        // before the call.
        EXPECT_EQ((Storage().*c.selection)(), c.id) << engine::EnumName(c.mode);
        EXPECT_EQ(Label(Shop().ApplyBtnLabel), "Applied") << c.id;
    }
    // Vehicles, pets and bodyguards are owned, not worn: no selection changes.
    std::string skin = Storage().SelectedSkin(), gun = Storage().SelectedGun();
    for (ProductMode mode : {ProductMode::Vehicles, ProductMode::Pets, ProductMode::OtherVehicles,
                             ProductMode::Bodyguards}) {
        Shop().OnBtnChangeMode(mode);
        ASSERT_FALSE(Shop().tempList.empty());
        Shop().tempList.front()->SetIsBought(true);
        Shop().OnShopItemButtonClick(Shop().tempList.front().Get());
        // The label must still change to Applied although nothing is stored for these kinds.
        Shop().OmApplyBtnClick();
        EXPECT_EQ(Label(Shop().ApplyBtnLabel), "Applied");
    }
    EXPECT_EQ(Storage().SelectedSkin(), skin);
    EXPECT_EQ(Storage().SelectedGun(), gun);
}

TEST_F(ShopControllerTest, AnItemNotOwnedCannotBeApplied) {
    Touch(ProductMode::Hats, "hat_chef");
    // Read after the touch: trying the hat on is one thing, and the refused Apply must not alter
    // the stored choice.
    std::string hat = Storage().SelectedHat();
    Shop().OmApplyBtnClick();
    EXPECT_EQ(Storage().SelectedHat(), hat);
}

TEST_F(ShopControllerTest, WhatWasOnlyTriedOnIsDroppedWhenTheShopCloses) {
    // Noted before anything is tried on; this is the skin the preview has to return to.
    const Skin* stored = DataModel::instance->GetSkinById(Storage().SelectedSkin());
    Touch(ProductMode::Skins, "skin_ninja");
    // Confirms that the ninja was really put on, so the return to the stored skin below means
    // something.
    EXPECT_EQ(PreviewClothes().currentSkin.Get(), DataModel::instance->GetSkinById("skin_ninja"));
    Shop().OnLeaveShop();
    // Dressing the preview again from the stored choices is what removes the tried-on skin.
    Shop().WearLast();
    EXPECT_EQ(PreviewClothes().currentSkin.Get(), stored);
}

TEST_F(ShopControllerTest, TheVehicleCategoriesShowTheirFirstItemBesideThePreview) {
    // Names where a category's model must stand and which field of the shop holds it. Pets have a
    // pivot of their own but share the vehicles' holder; bodyguards have both to themselves.
    struct Case {
        ProductMode mode;
        engine::Ref<engine::Transform> ShopController::*pivot;
        engine::Ref<engine::Entity> ShopController::*holder;
    };
    for (Case c : {Case{ProductMode::Vehicles, &ShopController::shopCarPivot, &ShopController::shopCarHolder},
                   Case{ProductMode::Pets, &ShopController::shopPetPivot, &ShopController::shopCarHolder},
                   Case{ProductMode::OtherVehicles, &ShopController::shopCarPivot, &ShopController::shopCarHolder},
                   Case{ProductMode::Bodyguards, &ShopController::shopBogyguardPivot, &ShopController::guardHolder}}) {
        Shop().OnBtnChangeMode(c.mode);
        install.Step(2);
        std::string name = engine::EnumName(c.mode);
        // Nothing has been touched yet: opening one of these categories selects its first item by
        // itself.
        ASSERT_EQ(Shop().lastSelectedShopItem.Get(), Shop().tempList.front().Get()) << name;
        engine::Entity* shown = (Shop().*c.holder).Get();
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_EQ(shown->GetTransform().Parent(), (Shop().*c.pivot).Get()) << name;
        EXPECT_EQ(ShopIdOf(shown), Shop().tempList.front()->id) << name;
        // The character makes room while a vehicle, pet or bodyguard is on show.
        EXPECT_FALSE(Preview().GetEntity().ActiveSelf()) << name;
        // A second item replaces the first: one object on show.
        Shop().OnShopItemButtonClick(Shop().tempList.back().Get());
        install.Step(2);
        // Counted after the frames above, by which time the first model must have left the pivot.
        EXPECT_EQ((Shop().*c.pivot)->Children().size(), 1u) << name;
    }
    // Hats are worn, so going there must clear the stage and bring the character back.
    Shop().OnBtnChangeMode(ProductMode::Hats);
    install.Step();
    EXPECT_EQ(Shop().shopCarHolder.Get(), nullptr);
    EXPECT_EQ(Shop().guardHolder.Get(), nullptr);
    EXPECT_TRUE(Preview().GetEntity().ActiveSelf());
    EXPECT_EQ(Shop().shopCarPivot->Children().size(), 0u);
}

// Every vehicle, pet and bodyguard the shop sells has a model that the showroom puts in front
// of the camera when it is touched (the catalogue once held vehicles with no model: an empty
// stage).
TEST_F(ShopControllerTest, EveryShowroomItemStandsInSightWithAModel) {
    for (ProductMode mode : {ProductMode::Vehicles, ProductMode::OtherVehicles, ProductMode::Pets,
                             ProductMode::Bodyguards}) {
        Shop().OnBtnChangeMode(mode);
        // A copy, so the loop does not depend on the controller's own list while its handlers run.
        std::vector<engine::Ref<ShopItem>> items = Shop().tempList;
        ASSERT_FALSE(items.empty()) << engine::EnumName(mode);
        for (const auto& item : items) {
            std::string name = std::string(engine::EnumName(mode)) + " " + item->id;
            Shop().OnShopItemButtonClick(item.Get());
            // Long enough for the camera to reach the category's pose.
            install.Step(40);
            // Bodyguards are kept in a holder of their own; the other three categories use the car
            // holder.
            engine::Entity* shown = mode == ProductMode::Bodyguards ? Shop().guardHolder.Get()
                                                                    : Shop().shopCarHolder.Get();
            ASSERT_NE(shown, nullptr) << name;
            int drawn = 0;
            // Counts a renderer only if it has a mesh and is active and enabled, since one without
            // either draws nothing.
            for (auto* r : shown->GetComponentsInChildren<engine::MeshRenderer>())
                if (r->mesh.Get() && r->IsActiveAndEnabled()) ++drawn;
            EXPECT_GT(drawn, 0) << name << " has nothing to draw";
            // In viewport terms the picture runs from 0 to 1 both ways and a positive z lies in
            // front of the camera. The point tested is half a unit above the model's origin.
            engine::Vec3 seen = engine::Camera::Main()->WorldToViewportPoint(
                shown->GetTransform().Position() + engine::Vec3{0, 0.5f, 0});
            // Needed beside the x and y check, because a point behind the camera can also come out
            // between 0 and 1.
            EXPECT_GT(seen.z, 0) << name << " behind the camera";
            EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1)
                << name << " out of the picture at " << seen.x << ", " << seen.y;
        }
    }
}

TEST_F(ShopControllerTest, TheCameraGoesToThePoseOfTheCategory) {
    engine::Transform& camera = engine::Camera::Main()->GetTransform();
    struct Case {
        ProductMode mode;
        engine::Ref<engine::Transform> ShopController::*pose;
    };
    // Hats come last, so the general pose must be reached by moving away from the bodyguards' one.
    for (Case c : {Case{ProductMode::Vehicles, &ShopController::mainCamPosForVehicleMode},
                   Case{ProductMode::Bodyguards, &ShopController::mainCamPosForGuardMode},
                   Case{ProductMode::Hats, &ShopController::mainCamPosForGeneralMode}}) {
        Shop().OnBtnChangeMode(c.mode);
        install.Step(40);  // the move takes 0.4 s
        // The distance to the pose must be nearly zero; a small tolerance leaves room for
        // rounding.
        engine::Vec3 d = camera.Position() - (Shop().*c.pose)->Position();
        EXPECT_LT(d.Magnitude(), 1e-3f) << engine::EnumName(c.mode);
    }
}

TEST_F(ShopControllerTest, APackBoughtWhileTheShopIsOpenShowsInItsBalance) {
    LocalStore::instance->BuyPack("com.quorvane.tumbrix.400coinspack");
    install.Step();
    // The opening 30 coins and the 400 of the pack make 430, shown without leaving the shop.
    EXPECT_EQ(Label(Shop().BalanceLabel), "430");
}

TEST_F(ShopControllerTest, ThePreviewWearsTheFirstLaunchLoadout) {
    PlayerClothingManager& clothes = PreviewClothes();
    // The clothes are compared with the first entries of the catalogue, so a new order there needs
    // no change here, while the gun is named outright.
    EXPECT_EQ(clothes.currentSkin.Get(), DataModel::instance->FirstSkin());
    EXPECT_EQ(ShopIdOf(clothes.Hat.Get()), ShopIdOf(DataModel::instance->GetHatByIndex(0)));
    EXPECT_EQ(ShopIdOf(clothes.ShoesLeft.Get()), ShopIdOf(DataModel::instance->GetShoesByIndex(0)));
    ASSERT_NE(clothes.currentWeapon.Get(), nullptr);
    EXPECT_EQ(ShopIdOf(clothes.currentWeapon.Get()), "pistol");
}

// ---- the shop in Russian ----------------------------------------------------------------------

class RussianShopTest : public ShopControllerTest {
protected:
    // As --language ru: the menu's own choice of language at launch does not win over it.
    void SetUp() override {
        // Forced before the shop is launched, so that its labels are made in Russian from the
        // start.
        LocalizatioManager::ForceLanguage(LanguageKey::Russian);
        ShopControllerTest::SetUp();
    }
    void TearDown() override {
        // The language is held statically and would outlast the test. The forced choice is lifted
        // first, then English is set, so that later tests do not read Russian.
        LocalizatioManager::ForceLanguage(std::nullopt);
        LocalizatioManager::SetLanguageKey(LanguageKey::English);
        ShopControllerTest::TearDown();
    }
};

TEST_F(RussianShopTest, EveryEntryOfEveryCategoryReadsItsRussianName) {
    int entries = 0;
    // Goes through all values of the enum, so a category added later is checked without a change
    // here.
    for (ProductMode mode : engine::EnumInfo<ProductMode>::Values()) {
        Shop().OnBtnChangeMode(mode);
        for (auto& button : Shop().shopItemButtons) {
            ASSERT_TRUE(button && button->item && button->nameLabel);
            const std::string& id = button->item->id;
            std::string shown = button->nameLabel->GetText();
            // A name missing from the Russian table turns into a text no entry shows, so the test
            // fails with a readable message.
            EXPECT_EQ(shown, LocalizatioManager::TextIn(LanguageKey::Russian, ShopItemNameKey(id))
                                 .value_or("(no Russian name)"))
                << id;
            // The check above only compares the label with the table; this one also catches an
            // English name entered in the table itself.
            EXPECT_FALSE(testsupport::HasLatinLetter(shown)) << id << " reads \"" << shown << "\"";
            ++entries;
        }
    }
    // Keeps the loop from passing because the lists came up empty.
    EXPECT_GT(entries, 80);
    Shop().OnBtnChangeMode(ProductMode::Skins);
    // One name is written out, so the result does not rest on the table alone.
    EXPECT_EQ(EntryOf("skin_tomato")->nameLabel->GetText(), "Помидор");
}

TEST_F(RussianShopTest, TheLevelNoteAndTheApplyButtonReadInRussian) {
    // Level 1 is below the cowboy hat's opening level, which brings up the note; the free cap then
    // gives an item that can be applied.
    ReachLevel(1);
    Touch(ProductMode::Hats, "hat_cowboy");
    EXPECT_EQ(Label(Shop().LockedLabel), "Откроется на уровне 2");
    Touch(ProductMode::Hats, "hat_cap");
    ASSERT_TRUE(Shop().ApplyShown());
    EXPECT_EQ(Label(Shop().ApplyBtnLabel), "Применить");
    Shop().ApplyButton->Press();
    EXPECT_EQ(Label(Shop().ApplyBtnLabel), "Применено");
}

}  // namespace
