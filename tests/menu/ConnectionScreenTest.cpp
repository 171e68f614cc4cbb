// The online screen: the room list a page at a time, its filters and rows, joining a listed
// room, joining any room or by map, creating from the name panels, and every failure panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuWorlds.h"
#include "core/LocalizatioManager.h"
#include "engine/ui/InputField.h"
#include "match/RoomProperties.h"
#include "menu/AvaibleRoomRowItem.h"
#include "menu/GameConnectionScreen.h"
#include "network/MultiplayerController.h"
#include "support/CaseNames.h"

namespace {

using game::GameConnectionScreen;
using game::GameMode;
using game::MapID;
using game::MultiplayerController;
using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;

const std::string kScreen = "GameConnection";

// Tests make their rooms through w first and then call GoOnline, which adds the client and sets c.
// The other helpers go through c, so they work only after GoOnline or after the test has set c
// itself.
class OnlineScreen : public ::testing::Test {
protected:
    // Rooms made before the player comes online are in the first list it sees.
    void GoOnline() {
        // c is still used after a test adds a second client, so a later Add must leave the clients
        // already in w where they are.
        c = &w.Add();
        ASSERT_TRUE(c->Click(Control("MainMenu", "Multiplayer")));
        EXPECT_TRUE(c->Shown(Control(kScreen, "LoadingPanel")));
        // Being in the lobby is not enough: the screen must also have taken in its first room
        // list, or Rows() could be read before the rooms made earlier are there.
        ASSERT_TRUE(
            w.StepUntil([&] { return c->net->InLobby() && Screen()->roomListInitialized; }));
        w.StepFor(0.1);
        EXPECT_FALSE(c->Shown(Control(kScreen, "LoadingPanel")));
    }
    // Rows and SetListLength call this from inside their own In, so In has to work when nested.
    GameConnectionScreen* Screen() {
        return c->In([] { return GameConnectionScreen::instance.Get(); });
    }
    // Gives the names as the rows display them, in row order. Empty entries are skipped, so the
    // size is the number of rooms on the current page and not the number of row slots.
    std::vector<std::string> Rows() {
        return c->In([&] {
            std::vector<std::string> names;
            for (auto& row : Screen()->avaiableRoomsRowItems)
                if (row) names.push_back(row->roomName->GetText());
            return names;
        });
    }
    std::string Page() { return c->Read(Control(kScreen, "Rooms/Pages/Page")); }
    std::string Pages() { return c->Read(Control(kScreen, "Rooms/Pages/Count")); }
    // The list is redrawn at once, so the rows and page labels follow the new length without
    // waiting for another room list.
    void SetListLength(int n) {
        c->In([&] {
            Screen()->listLength = n;
            Screen()->ShowAvaiableRooms();
            return 0;
        });
    }

    MenuWorlds w;
    // Points to a client held by w and is null until GoOnline or the test body sets it.
    MenuClient* c = nullptr;
};

// The page label counts from one even when there is nothing to show, while the page count of an
// empty list is zero.
TEST_F(OnlineScreen, WithNoRoomsTheLabelsReadOneAndZero) {
    GoOnline();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Page(), "1");
    EXPECT_EQ(Pages(), "0");
    EXPECT_EQ(c->Read(Control(kScreen, "Log")), "JoinedLobby");
}

// A name made only of digits is listed with "Game" in front, so "007" becomes "Game007". "Arena 1"
// has other characters and stays as it is.
TEST_F(OnlineScreen, RowsShowNameModeMapAndCounts) {
    ASSERT_TRUE(w.MakeRoom("007", 1, static_cast<int>(MapID::City), 6));
    ASSERT_TRUE(w.MakeRoom("Arena 1", 0, static_cast<int>(MapID::Port), 4));
    ASSERT_TRUE(w.MakeRoom("", 2, static_cast<int>(MapID::Farm), 4));
    GoOnline();
    std::vector<std::string> rows = Rows();
    // Sorted because the order in which the rooms are listed is not part of this check.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Arena 1", "Game007",
                                              "Room 1"}));  // the service names the last
    // With one room to a page, every room takes its turn in the Room1 row. The loop pages on until
    // that row holds "Game007", and the bound of three, one per room, ends it if the name never
    // shows up.
    SetListLength(1);
    for (int page = 0; page < 3 && Rows().front() != "Game007"; ++page)
        ASSERT_TRUE(c->Click(Control(kScreen, "Rooms/Pages/Next")));
    ASSERT_EQ(Rows().front(), "Game007");
    const std::string first = Control(kScreen, "Rooms/List/Room1");
    EXPECT_EQ(c->Read(first + "/Mode"), "Team fight");
    EXPECT_EQ(c->Read(first + "/MapTitle"), "City");
    // The one player is the room's maker, who stays in it. The maximum of 6 is the last argument
    // given to MakeRoom.
    EXPECT_EQ(c->Read(first + "/Current"), "1");
    EXPECT_EQ(c->Read(first + "/Max"), "6");
    // An empty name counts as digits only, so it gets the prefix and nothing after it.
    EXPECT_TRUE(game::AvaibleRoomRowItem::IsDigitsOnly(""));
    EXPECT_EQ(game::AvaibleRoomRowItem::ListedName(""), "Game");
    EXPECT_EQ(game::AvaibleRoomRowItem::ListedName("4711"), "Game4711");
}

// Mode and map are plain ints so that a case can hold values outside the enums, such as mode 9 and
// map 200.
struct RowNames {
    const char* what;
    game::LanguageKey language;
    int mode, map;
    const char* modeShown;
    const char* mapShown;
};

// GoogleTest finds this by argument type and prints the description when a case fails, instead of
// the bytes of the struct.
void PrintTo(const RowNames& r, std::ostream* os) {
    *os << r.what;
}

class RoomRowNames : public OnlineScreen, public ::testing::WithParamInterface<RowNames> {
protected:
    // The language is set through a static call and not on one client, so it is put back here.
    // TearDown also runs when a fatal assertion ends the test early.
    void TearDown() override {
        game::LocalizatioManager::SetLanguageKey(game::LanguageKey::English);
    }
};

TEST_P(RoomRowNames, ShowTheModeAndMapInThePlayersLanguage) {
    const RowNames& r = GetParam();
    ASSERT_TRUE(w.MakeRoom("Arena", r.mode, r.map, 8));
    GoOnline();
    c->In([&] {
        game::LocalizatioManager::SetLanguageKey(r.language);
        return 0;
    });
    // GoOnline has already drawn the row in the earlier language. This call redraws it in the new
    // one, and a length of ten leaves ample space for the single room.
    SetListLength(10);
    ASSERT_EQ(Rows(), std::vector<std::string>{"Arena"});
    const std::string row = Control(kScreen, "Rooms/List/Room1");
    EXPECT_EQ(c->Read(row + "/Mode"), r.modeShown);
    EXPECT_EQ(c->Read(row + "/MapTitle"), r.mapShown);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, RoomRowNames,
    ::testing::Values(
        RowNames{"a team fight in the city in English", game::LanguageKey::English, 1,
                 static_cast<int>(MapID::City), "Team fight", "City"},
        RowNames{"a team fight in the city in Russian", game::LanguageKey::Russian, 1,
                 static_cast<int>(MapID::City), "Командный бой", "Город"},
        RowNames{"a free for all on the pirates island in Russian", game::LanguageKey::Russian, 0,
                 static_cast<int>(MapID::PiratesIsland), "Все против всех", "Остров пиратов"},
        RowNames{"a zombie survival on the zombie arena in English", game::LanguageKey::English, 3,
                 static_cast<int>(MapID::ZArena1), "Zombie survival", "Zombie Arena"},
        // A newer version's room: what this game cannot name reads as its number.
        RowNames{"an unknown mode and map read as numbers", game::LanguageKey::Russian, 9, 200, "9",
                 "200"}),
    testsupport::NamedByWhat<RowNames>);

// GoOnline is not used here because the language has to change between adding the client and
// opening the screen.
TEST_F(OnlineScreen, MapRowsAreNamedInThePlayersLanguage) {
    c = &w.Add();
    c->In([] {
        game::LocalizatioManager::SetLanguageKey(game::LanguageKey::Russian);
        return 0;
    });
    ASSERT_TRUE(c->Click(Control("MainMenu", "Multiplayer")));
    // There is no wait for the lobby, as the map rows do not depend on a room list.
    w.StepFor(0.2);
    std::string farm = c->Read(Control(kScreen, "ByMap/Maps/Map_Farm/Name"));
    std::string island = c->Read(Control(kScreen, "ByMap/Maps/Map_PiratesIsland/Name"));
    // The names are already copied, so English can be restored before the checks.
    game::LocalizatioManager::SetLanguageKey(game::LanguageKey::English);
    EXPECT_EQ(farm, "Ферма");
    EXPECT_EQ(island, "Остров пиратов");
}

// Three rooms at two to a page make two pages, with two rooms on the first and one on the second.
TEST_F(OnlineScreen, PagesHoldListLengthRoomsAndPagingWraps) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.MakeRoom("R" + std::to_string(i), 1, 0, 8));
    GoOnline();
    SetListLength(2);
    std::vector<std::string> seen = Rows();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(Page(), "1");
    EXPECT_EQ(Pages(), "2");
    ASSERT_TRUE(c->Click(Control(kScreen, "Rooms/Pages/Next")));
    EXPECT_EQ(Rows().size(), 1u);
    seen.push_back(Rows().front());
    std::sort(seen.begin(), seen.end());
    // The rows of both pages together must be each room exactly once, so paging neither repeats
    // nor skips one.
    EXPECT_EQ(seen, (std::vector<std::string>{"R0", "R1", "R2"}));
    EXPECT_EQ(Page(), "2");
    // Past the last page: back to the first.
    ASSERT_TRUE(c->Click(Control(kScreen, "Rooms/Pages/Next")));
    EXPECT_EQ(Page(), "1");
    EXPECT_EQ(Rows().size(), 2u);
    // Before the first page: stays there.
    ASSERT_TRUE(c->Click(Control(kScreen, "Rooms/Pages/Previous")));
    EXPECT_EQ(Page(), "1");
    // Three rooms at three to a page fill it exactly, and no empty second page is counted.
    SetListLength(3);
    EXPECT_EQ(Pages(), "1");
    EXPECT_EQ(Rows().size(), 3u);
}

// The list length is left alone here, so this pins the screen's own page size at 17.
TEST_F(OnlineScreen, SeventeenRoomsFillOnePageAndTheEighteenthStartsASecond) {
    for (int i = 0; i < 17; ++i) ASSERT_TRUE(w.MakeRoom("R" + std::to_string(i), 1, 0, 8));
    GoOnline();
    EXPECT_EQ(Rows().size(), 17u);
    EXPECT_EQ(Pages(), "1");
    ASSERT_TRUE(w.MakeRoom("R17", 1, 0, 8));
    // Waits for the client's own copy of the list to hold all 18 rooms. The rows on screen may
    // still be older than that.
    ASSERT_TRUE(w.StepUntil([&] { return c->net->RoomList().size() == 18; }));
    // Drawn by hand so that the result does not hang on whether the refresh interval has passed.
    c->In([&] {
        Screen()->ShowAvaiableRooms();
        return 0;
    });
    EXPECT_EQ(Rows().size(), 17u);
    EXPECT_EQ(Pages(), "2");
    ASSERT_TRUE(c->Click(Control(kScreen, "Rooms/Pages/Next")));
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Page(), "2");
}

TEST_F(OnlineScreen, FullRoomsAreNeverListedAndZombieSurvivalListsOnlyItsOwn) {
    // A room for one is full from the start, since its maker takes the only place.
    ASSERT_TRUE(w.MakeRoom("Full", 1, 0, 1));
    ASSERT_TRUE(w.MakeRoom("Zombies", static_cast<int>(GameMode::ZombieSurvival), 0, 4));
    ASSERT_TRUE(w.MakeRoom("Fight", 1, 0, 4));
    GoOnline();
    std::vector<std::string> rows = Rows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Fight", "Zombies"}));
    // The filter reads the mode when the list is drawn, so changing gameType needs a redraw to
    // show. "Fight" then drops out, although it was listed under the mode the client came online
    // with.
    c->In([&] {
        *MultiplayerController::gameType = GameMode::ZombieSurvival;
        Screen()->ShowAvaiableRooms();
        return 0;
    });
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Zombies"}));
}

TEST_F(OnlineScreen, ListsArrivingSoonerThanTheIntervalWaitForTheNextOne) {
    GoOnline();
    // Starts the interval at this moment, so the list with "Late" falls inside it however long ago
    // the first list was shown.
    c->In([&] {
        Screen()->prevUpdTime = engine::Time::TimeSinceStart();
        return 0;
    });
    ASSERT_TRUE(w.MakeRoom("Late", 1, 0, 4));
    w.StepFor(3);
    EXPECT_TRUE(Rows().empty());  // the new list came, and was dropped
    // Three seconds are already spent, so this brings the clock to the end of the interval counted
    // from prevUpdTime.
    w.StepFor(GameConnectionScreen::kRefreshInterval - 3);
    // The next list after the interval shows, with everything the dropped one had.
    ASSERT_TRUE(w.MakeRoom("Later", 1, 0, 4));
    w.StepFor(0.5);
    std::vector<std::string> rows = Rows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Late", "Later"}));
}

// Unlike the case above, no second room is made, so nothing but the passing of time can bring the
// row up. The two steps add up to one second more than the interval.
TEST_F(OnlineScreen, ARoomMadeJustAfterTheLastListShowsOnceTheIntervalIsOver) {
    GoOnline();
    c->In([&] {
        Screen()->prevUpdTime = engine::Time::TimeSinceStart();
        return 0;
    });
    ASSERT_TRUE(w.MakeRoom("Quiet", 1, 0, 4));
    w.StepFor(1);
    EXPECT_TRUE(Rows().empty());
    // No later list comes: the dropped one shows by itself when the interval ends.
    w.StepFor(GameConnectionScreen::kRefreshInterval);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Quiet"}));
    EXPECT_EQ(Pages(), "1");
}

TEST_F(OnlineScreen, ARowJoinsItsRoomWithTheRoomsMode) {
    ASSERT_TRUE(
        w.MakeRoom("Duel", static_cast<int>(GameMode::PvP), static_cast<int>(MapID::Port), 4));
    GoOnline();
    // Only one room exists, so the first row must be "Duel".
    ASSERT_TRUE(c->Click(Control(kScreen, "Rooms/List/Room1")));
    EXPECT_TRUE(c->Shown(Control(kScreen, "LoadingPanel")));
    ASSERT_TRUE(w.StepUntil([&] { return c->Scene() == "Port"; }));
    EXPECT_EQ(c->net->RoomName(), "Duel");
    c->In([] {
        // The player never picked a mode, so PvP here can only have come from the joined room.
        EXPECT_EQ(*MultiplayerController::gameType, GameMode::PvP);
        return 0;
    });
}

TEST_F(OnlineScreen, ARoomGoneBeforeTheClickShowsTheJoinFailureForASecond) {
    ASSERT_TRUE(w.MakeRoom("Brief", 1, 0, 4));
    GoOnline();
    ASSERT_EQ(Rows().size(), 1u);
    // The maker was the only player, so the room ends when it leaves. The client's list still
    // shows the old row, which is what makes the click below possible.
    w.roomMakers.front()->LeaveRoom();
    w.StepFor(0.2);
    ASSERT_TRUE(c->Click(Control(kScreen, "Rooms/List/Room1")));
    ASSERT_TRUE(w.StepUntil([&] { return c->Shown(Control(kScreen, "FailedToJoinRoomWindow")); }));
    EXPECT_FALSE(c->Shown(Control(kScreen, "LoadingPanel")));
    EXPECT_EQ(c->Scene(), "MainMenu");
    EXPECT_EQ(c->Front(), "FailedToJoinRoomWindow");
    // The extra tenth of a second carries the clock past the moment the panel is due to close.
    w.StepFor(GameConnectionScreen::kFailurePanelSeconds + 0.1);
    EXPECT_FALSE(c->Shown(Control(kScreen, "FailedToJoinRoomWindow")));
    EXPECT_EQ(c->Front(), "GameConnection");
    EXPECT_EQ(c->CurrentName(), "gameConnectionScreen");
}

TEST_F(OnlineScreen, JoinAnyMakesARoomWhenThereIsNoneAndASecondPlayerJoinsIt) {
    GoOnline();
    ASSERT_TRUE(c->Click(Control(kScreen, "Actions/JoinRandom")));
    // The first player must be in the room before the second one asks for any room, or there would
    // be none to find.
    ASSERT_TRUE(w.StepUntil([&] { return c->net->InRoom(); }));
    MenuClient& other = w.Add();
    ASSERT_TRUE(other.Click(Control("MainMenu", "Multiplayer")));
    ASSERT_TRUE(w.StepUntil([&] { return other.net->InLobby(); }));
    w.StepFor(0.1);
    ASSERT_TRUE(other.Click(Control(kScreen, "Actions/JoinRandom")));
    ASSERT_TRUE(w.StepUntil([&] { return other.net->InRoom(); }));
    // The names are compared with each other because the player never typed one for the new room.
    EXPECT_EQ(other.net->RoomName(), c->net->RoomName());
}

// No room exists yet, so this run goes through creating one. The map byte in the room's properties
// shows that the room itself was made for Farm, not just that the scene was loaded.
TEST_F(OnlineScreen, AMapRowJoinsOrCreatesARoomForThatMap) {
    GoOnline();
    ASSERT_TRUE(c->Click(Control(kScreen, "ByMap/Maps/Map_Farm")));
    EXPECT_TRUE(c->Shown(Control(kScreen, "LoadingPanel")));
    ASSERT_TRUE(w.StepUntil([&] { return c->Scene() == "Farm"; }));
    EXPECT_EQ(game::RoomProperties::ReadByte(c->net->RoomProperties(), game::RoomProperties::kMap),
              static_cast<std::uint8_t>(MapID::Farm));
}

TEST_F(OnlineScreen, TheNamePanelCreatesARoomOfThatNameForTheChosenTeam) {
    GoOnline();
    ASSERT_TRUE(c->Click(Control(kScreen, "Actions/NameNewGame")));
    ASSERT_TRUE(c->Shown(Control(kScreen, "NewTeamFightGamePanel")));
    EXPECT_FALSE(c->Shown(Control(kScreen, "NewDeathmatchGamePanel")));
    // The side is picked before the room exists, and it has to survive the creation to be found in
    // playerSelectedTeamID at the end.
    ASSERT_TRUE(c->Click(Control(kScreen, "NewTeamFightGamePanel/Box/TeamB")));
    ASSERT_TRUE(c->Type(Control(kScreen, "NewTeamFightGamePanel/Box/NameInput"), "Blue Base"));
    ASSERT_TRUE(c->Click(Control(kScreen, "NewTeamFightGamePanel/Box/Create")));
    EXPECT_FALSE(c->Shown(Control(kScreen, "NewTeamFightGamePanel")));
    EXPECT_TRUE(c->Shown(Control(kScreen, "LoadingPanel")));
    ASSERT_TRUE(w.StepUntil([&] { return c->net->InRoom(); }));
    EXPECT_EQ(c->net->RoomName(), "Blue Base");
    EXPECT_EQ(c->In([] { return MultiplayerController::instance->playerSelectedTeamID; }),
              game::TeamID::TeamB);
}

TEST_F(OnlineScreen, TheTeamFightNamePanelFramesTheSideChosen) {
    GoOnline();
    const std::string box = Control(kScreen, "NewTeamFightGamePanel/Box");
    ASSERT_TRUE(c->Click(Control(kScreen, "Actions/NameNewGame")));
    EXPECT_FALSE(c->Shown(box + "/TeamA/Selected")) << "no side chosen yet";
    EXPECT_FALSE(c->Shown(box + "/TeamB/Selected"));
    ASSERT_TRUE(c->Click(box + "/TeamA"));
    EXPECT_TRUE(c->Shown(box + "/TeamA/Selected"));
    EXPECT_FALSE(c->Shown(box + "/TeamB/Selected"));
    ASSERT_TRUE(c->Click(box + "/TeamB"));
    EXPECT_FALSE(c->Shown(box + "/TeamA/Selected"));
    EXPECT_TRUE(c->Shown(box + "/TeamB/Selected"));
    // Opened again, the panel still shows the side chosen.
    ASSERT_TRUE(c->Click(box + "/Cancel"));
    // Cancel closes the panel but does not clear the side picked earlier.
    ASSERT_TRUE(c->Click(Control(kScreen, "Actions/NameNewGame")));
    EXPECT_TRUE(c->Shown(box + "/TeamB/Selected"));
}

// The name is held by a room already on the server, so the creation is refused there after the
// overlay has come up. The overlay must then give way to the failure panel.
TEST_F(OnlineScreen, ATakenNameShowsTheCreationFailureForASecond) {
    ASSERT_TRUE(w.MakeRoom("Mine", 1, 0, 4));
    GoOnline();
    ASSERT_TRUE(c->Click(Control(kScreen, "Actions/NameNewGame")));
    ASSERT_TRUE(c->Type(Control(kScreen, "NewTeamFightGamePanel/Box/NameInput"), "Mine"));
    ASSERT_TRUE(c->Click(Control(kScreen, "NewTeamFightGamePanel/Box/Create")));
    ASSERT_TRUE(
        w.StepUntil([&] { return c->Shown(Control(kScreen, "NewGameCreationFailedPanel")); }));
    EXPECT_FALSE(c->Shown(Control(kScreen, "LoadingPanel")));
    w.StepFor(GameConnectionScreen::kFailurePanelSeconds + 0.1);
    EXPECT_FALSE(c->Shown(Control(kScreen, "NewGameCreationFailedPanel")));
}

TEST_F(OnlineScreen, CancelInTheOverlayDisconnectsAndReturnsHomeWithoutAFailure) {
    c = &w.Add();
    // Nothing listens at this address, so the client is still trying to connect when Cancel is
    // clicked. It is set before the Multiplayer click, which starts the connection.
    w.serverAddress = "nowhere";
    ASSERT_TRUE(c->Click(Control("MainMenu", "Multiplayer")));
    ASSERT_TRUE(c->Click(Control(kScreen, "LoadingPanel/Cancel")));
    EXPECT_EQ(c->CurrentName(), "mainMenuScreen");
    EXPECT_EQ(c->net->State(), netservice::ConnectionState::Disconnected);
    // Leaves time for a late failure to arrive. A disconnect the player asked for must not raise
    // the main menu's failure panel.
    w.StepFor(2);
    EXPECT_FALSE(c->Shown(Control("MainMenu", "ConnectionFailedPanel")));
}

}  // namespace
