// The shop and the coin store played by clicks on the menu as the game ships it: buying with
// enough and too few coins, the way from the notice to the coin store, coin packs bought there,
// and the window's purchase confirmation.
#include <gtest/gtest.h>

#include "MenuWorlds.h"
#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/StatisticsManager.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/purchasing/PurchaseService.h"
#include "engine/render/Camera.h"
#include "menu/LocalStore.h"
#include "menu/PlayerClothingManager.h"
#include "menu/PlayerShopPreview.h"
#include "menu/PurchaseConfirmDialog.h"
#include "menu/ShopController.h"
#include "menu/ShopItemButton.h"
#include "menu/StoreScreen.h"

using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;
using menutest::ScreenPath;

namespace {

// Each test drives one client by clicking controls by path, then compares labels, stored values
// and the character. c is set in SetUp and refers to a client of w.
class ShopScreens : public ::testing::Test {
protected:
    void SetUp() override {
        c = &w.Add();
        ASSERT_EQ(c->CurrentName(), "mainMenuScreen");
    }
    // Works only from the main menu, as the button is looked up under MainMenu. An ASSERT here
    // ends just this helper, so the test body carries on after a failure.
    void Open(const std::string& button, const std::string& screenField) {
        ASSERT_TRUE(c->Click(Control("MainMenu", button))) << button;
        w.StepFor(0.1);
        ASSERT_EQ(c->CurrentName(), screenField);
    }
    // The step after the click gives the menu time to act on it before the caller reads anything.
    void Click(const std::string& screen, const std::string& path) {
        ASSERT_TRUE(c->Click(Control(screen, path))) << path;
        w.StepFor(0.1);
    }
    int Coins() {
        return c->In([] { return game::LocalStore::currencyBalance(); });
    }
    // Reads the preview character, not the store, so a hat that is merely tried on counts as worn
    // too.
    std::string WornHat() {
        return c->In([] {
            auto* clothes = game::ShopController::instance->playerShopPreview->Clothing();
            return game::ShopIdOf(clothes->Hat.Get());
        });
    }
    MenuWorlds w;
    MenuClient* c = nullptr;
};

TEST_F(ShopScreens, TheEntryTouchedLastIsFramedAndNoOtherIs) {
    // Gathers every selected entry, so comparing with a one-element list proves both that the
    // entry is framed and that no other is.
    auto framed = [&] {
        return c->In([] {
            std::vector<std::string> ids;
            for (auto& button : game::ShopController::instance->shopItemButtons)
                if (button && button->IsSelected()) ids.push_back(button->item->id);
            return ids;
        });
    };
    using Ids = std::vector<std::string>;
    Open("Shop", "shopScreen");
    Click("Shop", "Categories/Tabs/Hats");
    EXPECT_EQ(framed(), Ids{}) << "nothing touched yet";
    Click("Shop", "Items/List/hat_cowboy");
    EXPECT_EQ(framed(), Ids{"hat_cowboy"});
    EXPECT_TRUE(c->Shown(Control("Shop", "Items/List/hat_cowboy/Selected")));
    // A locked entry is previewed, so it is framed too.
    Click("Shop", "Items/List/hat_crown");
    EXPECT_EQ(framed(), Ids{"hat_crown"});
    EXPECT_FALSE(c->Shown(Control("Shop", "Items/List/hat_cowboy/Selected")));
    // Switching category drops the frame instead of carrying it over to the new list.
    Click("Shop", "Categories/Tabs/Skins");
    EXPECT_EQ(framed(), Ids{});
}

TEST_F(ShopScreens, AHatBoughtByClicksIsPaidForWornAndKept) {
    c->In([] {
        // Set before the shop opens. The hat costs 300, so 350 is enough and leaves 350 - 300 =
        // 50.
        game::LocalStore::SetCurrencyBalance(350);
        game::StatisticsManager::AddExp(30);  // level 2, where the cowboy hat opens
        return 0;
    });
    Open("Shop", "shopScreen");
    EXPECT_EQ(c->Read(Control("Shop", "Coins/Balance")), "350");
    Click("Shop", "Categories/Tabs/Hats");
    Click("Shop", "Items/List/hat_cowboy");
    EXPECT_EQ(WornHat(), "hat_cowboy") << "tried on";
    EXPECT_EQ(c->Read(Control("Shop", "Items/Price")), "300");
    Click("Shop", "Items/Buy");
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(c->Read(Control("Shop", "Coins/Balance")), "50");
    EXPECT_TRUE(c->Shown(Control("Shop", "Items/Apply")));
    EXPECT_EQ(c->Read(Control("Shop", "Items/Apply/Label")), "Applied");
    // The purchase also selects the hat: the stored choice changes with no click on Apply.
    EXPECT_EQ(c->In([] { return game::StorageController::instance->SelectedHat(); }), "hat_cowboy");
    // Leaving the shop keeps what was bought and applied.
    ASSERT_TRUE(c->Click(Control("Shop", "TopBar/Back")));
    w.StepFor(0.1);
    EXPECT_EQ(WornHat(), "hat_cowboy");
}

TEST_F(ShopScreens, TooFewCoinsShowTheNoticeWhichLeadsToTheCoinStore) {
    Open("Shop", "shopScreen");
    Click("Shop", "Categories/Tabs/Skins");
    Click("Shop", "Items/List/skin_tomato");
    // Buy is offered although the 30 starting coins are too few; the click is what brings up the
    // notice, and it takes nothing.
    ASSERT_TRUE(c->Shown(Control("Shop", "Items/Buy")));
    Click("Shop", "Items/Buy");
    EXPECT_EQ(Coins(), 30);
    EXPECT_TRUE(c->Shown(Control("Shop", "NotEnoughMoneyPanel")));
    EXPECT_EQ(c->Front(), "NotEnoughMoneyPanel");
    // One click both closes the notice and moves on to the coin store.
    Click("Shop", "NotEnoughMoneyPanel/Box/GetCoins");
    EXPECT_FALSE(c->Shown(Control("Shop", "NotEnoughMoneyPanel")));
    EXPECT_EQ(c->CurrentName(), "bankScreen");
    // The tomato was only tried on: the stored skin is back on the character.
    std::string worn = c->In([] {
        auto* clothes = game::ShopController::instance->playerShopPreview->Clothing();
        return game::ShopIdOf(&clothes->currentSkin->GetEntity());
    });
    EXPECT_EQ(worn, c->In([] { return game::StorageController::instance->SelectedSkin(); }));
}

TEST_F(ShopScreens, TheCoinStoreSellsTheSixPacksAndABoughtPackSwitchesTheAdvertisementsOff) {
    Open("Bank", "bankScreen");
    const char* coins[] = {"100", "200", "400", "1000", "25000", "100000"};
    // The index is part of the control's path, Pack0 to Pack5, so the array has to follow the
    // order of the grid.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c->Read(Control("Bank", "Packs/Grid/Pack" + std::to_string(i) + "/Coins")), coins[i]);
    EXPECT_EQ(c->Read(Control("Bank", "Packs/Grid/Pack0/Buy/Price")), "0.99");
    EXPECT_EQ(c->Read(Control("Bank", "Coins/Balance")), "30");
    EXPECT_EQ(c->Read(Control("Bank", "NoAds/Text")), "Any purchase switches advertisements off");
    // Pack3 is the 1000 pack: 30 + 1000 = 1030. No confirmation is clicked here, since
    // playerCanBeAsked is not set as it is in the window test below.
    Click("Bank", "Packs/Grid/Pack3/Buy");
    EXPECT_EQ(Coins(), 1030);
    EXPECT_EQ(c->Read(Control("Bank", "Coins/Balance")), "1030");
    EXPECT_EQ(c->Read(Control("Bank", "NoAds/Text")), "Advertisements are switched off. Thank you!");
}

TEST_F(ShopScreens, TheListNamesEachItemAndTheStoreRereadsTheBalanceTwiceASecond) {
    Open("Shop", "shopScreen");
    Click("Shop", "Categories/Tabs/Hats");
    // The label is not the raw id: hat_top shows as Top and skin_gold_bar as Gold bar, with the
    // category prefix gone.
    EXPECT_EQ(c->Read(Control("Shop", "Items/List/hat_top/Name")), "Top");
    Click("Shop", "Categories/Tabs/WeaponsCat1");
    EXPECT_EQ(c->Read(Control("Shop", "Items/List/assault_rifle/Name")), "Assault rifle");
    Click("Shop", "Categories/Tabs/Skins2");
    EXPECT_EQ(c->Read(Control("Shop", "Items/List/skin_gold_bar/Name")), "Gold bar");
    // Clicked directly because Open() starts from the main menu, while this button sits on the
    // shop screen.
    ASSERT_TRUE(c->Click(Control("Shop", "Coins/GetCoins")));
    w.StepFor(0.1);
    ASSERT_EQ(c->CurrentName(), "bankScreen");
    // A balance written behind the store's back (another screen's grant) shows within 0.5 s.
    c->In([&] { c->World().Store().SetInt("Currency", 777); });
    // Longer than the half-second between rereads, so at least one falls inside the wait.
    w.StepFor(0.6);
    EXPECT_EQ(c->Read(Control("Bank", "Coins/Balance")), "777");
}

TEST_F(ShopScreens, InTheWindowThePlayerConfirmsAndIsToldNoRealMoneyIsTaken) {
    // As the window sets it up before the menu comes: reload the menu with the flag on.
    c->In([&] {
        engine::PurchaseService::Of(c->World())->playerCanBeAsked = true;
        c->World().Scenes().LoadSceneNow("MainMenu");
        return 0;
    });
    w.StepFor(0.2);
    Open("Bank", "bankScreen");
    Click("Bank", "Packs/Grid/Pack0/Buy");
    ASSERT_TRUE(c->Shown("Menu/PurchaseDialog/Panel"));
    std::string message = c->Read("Menu/PurchaseDialog/Panel/Box/Message");
    // Only the amount and the assurance are looked for, so the rest of the wording can change.
    EXPECT_NE(message.find("100 coins"), std::string::npos) << message;
    EXPECT_NE(message.find("no real money is taken"), std::string::npos) << message;
    // The balance must stay at 30 while the dialog is open and after Cancel; only the dialog's Buy
    // button adds coins.
    EXPECT_EQ(Coins(), 30) << "nothing before the answer";
    ASSERT_TRUE(c->Click("Menu/PurchaseDialog/Panel/Box/Cancel"));
    w.StepFor(0.1);
    EXPECT_FALSE(c->Shown("Menu/PurchaseDialog/Panel"));
    EXPECT_EQ(Coins(), 30);
    // Pack1 holds 200 coins: 30 + 200 = 230. Had the cancelled Pack0 been paid out as well, the
    // total would be 330.
    Click("Bank", "Packs/Grid/Pack1/Buy");
    ASSERT_TRUE(c->Click("Menu/PurchaseDialog/Panel/Box/Buy"));
    w.StepFor(0.1);
    EXPECT_EQ(Coins(), 230);
}

}  // namespace
