// Two players by clicks: one buys and wears a hat and a skin in the shop, both go online on one
// map, and the other player's client shows the new clothes on that player's character.
#include <gtest/gtest.h>

#include "MenuWorlds.h"
#include "character/CharacterMotor.h"
#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/Skin.h"
#include "core/StatisticsManager.h"
#include "engine/core/Entity.h"
#include "engine/net/NetworkView.h"
#include "match/GameController.h"
#include "menu/LocalStore.h"
#include "network/MultiplayerController.h"
#include "menu/PlayerClothingManager.h"

using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;

namespace {

game::CharacterMotor* Ours(MenuClient& c) {
    return c.In([]() -> game::CharacterMotor* {
        game::GameController* match = game::GameController::instance;
        return match ? game::CharacterMotor::Of(match->OurPlayer.Get()) : nullptr;
    });
}

game::CharacterMotor* CopyOf(MenuClient& viewer, MenuClient& owner) {
    game::CharacterMotor* theirs = Ours(owner);
    if (!theirs || !theirs->View()) return nullptr;
    engine::NetworkView* view = viewer.net->Find(theirs->View()->ViewId());
    return view ? view->GetEntity().GetComponent<game::CharacterMotor>() : nullptr;
}

TEST(DressedForTheMatch, ClothesBoughtByClicksShowOnTheOtherPlayersClient) {
    MenuWorlds w;
    MenuClient& buyer = w.Add();
    MenuClient& other = w.Add();
    buyer.In([] {
        game::LocalStore::SetCurrencyBalance(3000);
        game::StatisticsManager::AddExp(250);  // level 7: the cowboy hat and the pirate skin open
        return 0;
    });
    auto click = [&](MenuClient& c, const std::string& path) {
        ASSERT_TRUE(c.Click(path)) << path;
        w.StepFor(0.1);
    };
    click(buyer, Control("MainMenu", "Shop"));
    click(buyer, Control("Shop", "Categories/Tabs/Hats"));
    click(buyer, Control("Shop", "Items/List/hat_cowboy"));
    click(buyer, Control("Shop", "Items/Buy"));
    click(buyer, Control("Shop", "Categories/Tabs/Skins"));
    click(buyer, Control("Shop", "Items/List/skin_pirate"));
    click(buyer, Control("Shop", "Items/Buy"));
    click(buyer, Control("Shop", "TopBar/Back"));
    EXPECT_LT(buyer.In([] { return game::LocalStore::currencyBalance(); }), 3000 - 300);

    for (MenuClient* c : {&buyer, &other}) {
        click(*c, Control("MainMenu", "Multiplayer"));
        ASSERT_TRUE(w.StepUntil([&] { return c->net->InLobby(); }));
        w.StepFor(0.1);
        // Free for all: nobody waits for a team pick on the stand-in map.
        c->In([] { *game::MultiplayerController::gameType = game::GameMode::PvP; });
        click(*c, Control("GameConnection", "ByMap/Maps/Map_Farm"));
        ASSERT_TRUE(w.StepUntil([&] { return c->Scene() == "Farm" && Ours(*c); }))
            << c->Scene();
    }
    ASSERT_TRUE(w.StepUntil([&] { return CopyOf(other, buyer) != nullptr; }));
    w.StepFor(0.5);

    other.In([&] {
        game::PlayerClothingManager* clothes = CopyOf(other, buyer)->playerClothingManager.Get();
        ASSERT_NE(clothes, nullptr);
        EXPECT_EQ(game::ShopIdOf(&clothes->currentSkin->GetEntity()), "skin_pirate");
        ASSERT_TRUE(clothes->Hat);
        EXPECT_EQ(game::ShopIdOf(clothes->Hat.Get()), "hat_cowboy");
        EXPECT_TRUE(clothes->Hat->ActiveInHierarchy());
    });
    // And the other player, who bought nothing, wears the first-launch loadout on the buyer's
    // client.
    buyer.In([&] {
        game::PlayerClothingManager* clothes = CopyOf(buyer, other)->playerClothingManager.Get();
        ASSERT_NE(clothes, nullptr);
        EXPECT_EQ(clothes->currentSkin.Get(), game::DataModel::instance->FirstSkin());
        EXPECT_EQ(game::ShopIdOf(clothes->Hat.Get()), "hat_cap");
    });
}

}  // namespace
