// The ways into a match by clicks: single play to a loaded map, and room creation on the
// game-type screen with its mode, map and player limit.
#include <gtest/gtest.h>

#include "MenuWorlds.h"
#include "core/DataModel.h"
#include "engine/ui/InputField.h"
#include "match/RoomProperties.h"
#include "network/MultiplayerController.h"
#include "sandbox/GameTypeSelectScreen.h"
#include "sandbox/MapItemButton.h"

namespace {

using game::MultiplayerController;
using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;

// Follows the menu clicks that lead into a match, first for single play and then for a room made
// online. TileNames reads the map tiles a screen lists, in order and without empty slots, and the
// tests use those names both as control paths and, with the "Map_" prefix cut off, as scene names.
// The CreateRoom fixture brings one client through the lobby to the game-type screen, so its tests
// start from there. Clicks only start the work; w.StepUntil then runs the worlds until the room or
// scene has arrived.
std::vector<std::string> TileNames(MenuClient& c, const std::string& screen) {
    return c.In([&] {
        std::vector<std::string> names;
        auto* s = c.World()
                      .Find(menutest::ScreenPath(screen))
                      ->GetComponent<game::GameTypeSelectScreen>();
        for (auto& item : s->mapItems)
            if (item) names.push_back(item->GetEntity().name);
        return names;
    });
}

TEST(SinglePlay, APickedMapLoadsInAnOfflineRoomOfOne) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "SingleMode")));
    w.StepFor(0.1);
    std::vector<std::string> tiles = TileNames(c, "SingleMode");
    ASSERT_EQ(tiles.size(), c.In([] { return game::DataModel::instance->Maps.size(); }));
    // The first map is chosen until another is clicked.
    EXPECT_EQ(c.In([] { return MultiplayerController::instance->selectedMapID; }),
              c.In([] { return game::DataModel::instance->Maps.front().mapID; }));
    // The third tile is clicked because the first is chosen already; loading the first map would
    // not show that the click counted.
    ASSERT_TRUE(c.Click(Control("SingleMode", "Maps/" + tiles[2])));
    ASSERT_TRUE(c.Click(Control("SingleMode", "Side/Play")));
    std::string map = tiles[2].substr(4);  // "Map_" + the map's name
    ASSERT_TRUE(w.StepUntil([&] { return c.Scene() == map; })) << c.Scene();
    EXPECT_TRUE(c.net->OfflineMode());
    // Single play still goes through a room, but an offline one with a single place.
    EXPECT_EQ(c.net->Room().maxPlayers, 1);
    EXPECT_TRUE(c.net->RoomName().starts_with("Game")) << c.net->RoomName();
    c.In([] {
        EXPECT_EQ(*MultiplayerController::gameType, game::GameMode::Sandbox);
        return 0;
    });
}

TEST(SinglePlay, FunPhysicsListsOnlyItsMapsAndTheMapsComeBackEachShowing) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "FunPhysics")));
    w.StepFor(0.1);
    std::vector<std::string> fun = TileNames(c, "SingleMode");
    // The expected names are built in catalogue order, so the comparison covers the order of the
    // tiles as well as their number.
    std::vector<std::string> expected = c.In([] {
        std::vector<std::string> names;
        for (const auto& m : game::DataModel::instance->FunPhysicsMaps)
            names.push_back("Map_" + engine::EnumName(m.mapID));
        return names;
    });
    EXPECT_EQ(fun, expected);
    ASSERT_TRUE(c.Click(Control("SingleMode", "TopBar/Back")));
    // Both menu buttons open the same SingleMode screen, so the short physics list must give way
    // to the full one when it is shown again.
    ASSERT_TRUE(c.Click(Control("MainMenu", "SingleMode")));
    w.StepFor(0.1);
    EXPECT_EQ(TileNames(c, "SingleMode").size(),
              c.In([] { return game::DataModel::instance->Maps.size(); }));
}

// Shared start for the room creation tests: one online client that stands on the game-type screen
// with nothing changed yet.
class CreateRoom : public ::testing::Test {
protected:
    void SetUp() override {
        c = &w.Add();
        ASSERT_TRUE(c->Click(Control("MainMenu", "Multiplayer")));
        // The lobby must be reached before Create New Game is clicked, as the test goes on to make
        // a room on the server.
        ASSERT_TRUE(w.StepUntil([&] { return c->net->InLobby(); }));
        w.StepFor(0.1);
        ASSERT_TRUE(c->Click(Control("GameConnection", "Actions/CreateNewGame")));
        w.StepFor(0.1);
        ASSERT_EQ(c->CurrentName(), "gameTypeSelectScreen");
    }
    std::string Count() { return c->Read(Control("GameTypeSelect", "Side/Players/Count")); }

    MenuWorlds w;
    // Points at a client held by w. It has to stay valid when a test adds a second client to the
    // same worlds.
    MenuClient* c = nullptr;
};

TEST_F(CreateRoom, ThePlayerCountStaysWithinOneAndTheLimit) {
    EXPECT_EQ(Count(), "8");
    ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Side/Players/Plus")));
    EXPECT_EQ(Count(), "8");
    // Nine presses from 8 are two more than the way down to 1. Three presses up must then give 4;
    // a hidden count that had run on to -1 would give 2.
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Side/Players/Minus")));
    EXPECT_EQ(Count(), "1");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Side/Players/Plus")));
    EXPECT_EQ(Count(), "4");
}

TEST_F(CreateRoom, TheChosenModeMapLimitAndTitleMakeTheRoom) {
    std::vector<std::string> tiles = TileNames(*c, "GameTypeSelect");
    // Ends the test before tiles[1] is read from a list that is too short.
    ASSERT_GE(tiles.size(), 3u);
    // Team fight is chosen until another mode is.
    c->In([] {
        EXPECT_EQ(*MultiplayerController::gameType, game::GameMode::TeamFight);
        return 0;
    });
    ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Modes/PvP")));
    ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Maps/" + tiles[1])));
    // Checked in pairs, new choice on and old choice off, so a marker left behind on the earlier
    // map or mode fails too.
    EXPECT_TRUE(c->Shown(Control("GameTypeSelect", "Maps/" + tiles[1] + "/Selected")));
    EXPECT_FALSE(c->Shown(Control("GameTypeSelect", "Maps/" + tiles[0] + "/Selected")));
    EXPECT_TRUE(c->Shown(Control("GameTypeSelect", "Modes/PvP/Selected")));
    EXPECT_FALSE(c->Shown(Control("GameTypeSelect", "Modes/TeamFight/Selected")));
    // Five presses down from the opening 8 leave 3, the player limit expected of the room below.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Side/Players/Minus")));
    ASSERT_TRUE(c->Type(Control("GameTypeSelect", "Side/TitleInput"), "Arena 1"));
    ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Side/Create")));
    std::string map = tiles[1].substr(4);
    ASSERT_TRUE(w.StepUntil([&] { return c->Scene() == map; }));
    EXPECT_EQ(c->net->RoomName(), "Arena 1");
    EXPECT_EQ(c->net->Room().maxPlayers, 3);
    // The mode travels in the room's properties as one byte, hence the cast of the enum before
    // comparing.
    EXPECT_EQ(game::RoomProperties::ReadByte(c->net->RoomProperties(), game::RoomProperties::kMode),
              static_cast<std::uint8_t>(game::GameMode::PvP));
}

TEST_F(CreateRoom, ShowingTheScreenAgainChoosesTheFirstMapAgain) {
    std::vector<std::string> tiles = TileNames(*c, "GameTypeSelect");
    // A tile other than the first, so that the return to tiles[0] below is a real change.
    ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Maps/" + tiles[3])));
    game::MapID picked = c->In([] { return MultiplayerController::instance->selectedMapID; });
    // Makes sure the click did change the choice; without it a dead tile would let the rest of the
    // test pass.
    EXPECT_EQ(engine::EnumName(picked), tiles[3].substr(4));
    ASSERT_TRUE(c->Click(Control("GameTypeSelect", "TopBar/Back")));
    ASSERT_TRUE(c->Click(Control("GameConnection", "Actions/CreateNewGame")));
    w.StepFor(0.1);
    EXPECT_EQ(
        engine::EnumName(c->In([] { return MultiplayerController::instance->selectedMapID; })),
        tiles[0].substr(4));
    EXPECT_TRUE(c->Shown(Control("GameTypeSelect", "Maps/" + tiles[0] + "/Selected")));
    EXPECT_FALSE(c->Shown(Control("GameTypeSelect", "Maps/" + tiles[3] + "/Selected")));
}

TEST_F(CreateRoom, AnEmptyTitleNamesTheRoomByANumberAndEightMakeAnEightPlayerRoom) {
    ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Side/Create")));
    ASSERT_TRUE(w.StepUntil([&] { return c->net->InRoom(); }));
    std::string name = c->net->RoomName();
    EXPECT_FALSE(name.empty());
    // No position outside the digits means the whole name is a number, which std::stoi can then
    // read.
    EXPECT_EQ(name.find_first_not_of("0123456789"), std::string::npos) << name;
    int number = std::stoi(name);
    // Both ends are allowed: 1 and 99998 are valid room numbers here.
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 99998);
    EXPECT_EQ(c->net->Room().maxPlayers, 8);
}

TEST_F(CreateRoom, TwoPlayersWithoutATitleGetTwoRooms) {
    MenuClient& other = w.Add();
    ASSERT_TRUE(other.Click(Control("MainMenu", "Multiplayer")));
    ASSERT_TRUE(w.StepUntil([&] { return other.net->InLobby(); }));
    w.StepFor(0.1);
    ASSERT_TRUE(other.Click(Control("GameConnection", "Actions/CreateNewGame")));
    ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Side/Create")));
    // Both clicks come before the worlds are stepped again, so the two creations are under way
    // together and must still end in different rooms.
    ASSERT_TRUE(other.Click(Control("GameTypeSelect", "Side/Create")));
    ASSERT_TRUE(w.StepUntil([&] { return c->net->InRoom() && other.net->InRoom(); }));
    EXPECT_NE(c->net->RoomName(), other.net->RoomName());
}

TEST_F(CreateRoom, AFailedCreationTakesTheLoadingOverlayDownAgain) {
    // The name is occupied first, which is what makes the creation below fail.
    ASSERT_TRUE(w.MakeRoom("Taken", 1, 0, 8));
    ASSERT_TRUE(c->Type(Control("GameTypeSelect", "Side/TitleInput"), "Taken"));
    ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Side/Create")));
    // Looked at straight after the click, before any stepping; otherwise the wait below could
    // succeed on an overlay that had never come up.
    EXPECT_TRUE(c->Shown("Menu/LoadingIndicator"));
    ASSERT_TRUE(w.StepUntil([&] { return !c->Shown("Menu/LoadingIndicator"); }));
    // Still on the menu: the overlay went because creation failed, not because a map had loaded.
    EXPECT_EQ(c->Scene(), "MainMenu");
    // The player may try again at once.
    c->In([&] {
        // With the title emptied the next room is named by a number, so the second try does not
        // run into "Taken" again.
        c->World()
            .Find(Control("GameTypeSelect", "Side/TitleInput"))
            ->GetComponent<engine::InputField>()
            ->SetTextWithoutNotify("");
        return 0;
    });
    ASSERT_TRUE(c->Click(Control("GameTypeSelect", "Side/Create")));
    EXPECT_TRUE(w.StepUntil([&] { return c->net->InRoom(); }));
}

}  // namespace
