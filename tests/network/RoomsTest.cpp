// Rooms of the network session: creation with the game's properties and a clamped player
// limit, joining by name, at random and by map, and the map that loads once a room is joined.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "SessionWorlds.h"
#include "match/RoomProperties.h"

namespace {

using game::GameMode;
using game::MapID;
using game::MultiplayerController;
using session_test::SessionClient;
using session_test::SessionWorlds;

// Serves as the condition for StepUntil, so it must stay false through the whole transition: being
// in the room is not enough while the level is still loading, the scene name must match, and the
// match controller must exist. The tests can then dereference Match() once this holds.
bool InMap(SessionClient& c, const std::string& map) {
    return c.net->InRoom() && !c.net->IsLoadingLevel() && c.Scene() == map && c.Match();
}

// Pairs a requested limit with the one expected: values below 1 become 1 (-5 and 0), values above
// 10 become 10 (11 and 100000), and the range between passes through unchanged.
TEST(CreateRoom, ClampsThePlayerLimitAndKeepsTheClampedValue) {
    struct Case {
        int asked, limit;
    };
    const Case cases[] = {{-5, 1}, {0, 1}, {1, 1}, {7, 7}, {10, 10}, {11, 10}, {100000, 10}};
    for (const Case& k : cases) {
        // A fresh set of worlds per case gives it its own server and clock, so a room made for an
        // earlier limit cannot affect the next one.
        SessionWorlds w;
        SessionClient& c = w.Add();
        ASSERT_TRUE(w.Connect(c));
        w.In(c, [&] {
            c.Session()->CreateRoom("Room" + std::to_string(k.asked), k.asked);
            return 0;
        });
        // Read before any step runs, so the clamp has to happen inside CreateRoom itself and not
        // when the server answers. The room's own limit is compared separately once the client is
        // in.
        EXPECT_EQ(c.Session()->maxPlayersCount, k.limit) << k.asked;
        // StepUntil gives up after 1200 frames of 1/60 s by default, which is 20 seconds on the
        // manual clock, so a room that never comes fails the assertion instead of hanging the run.
        ASSERT_TRUE(w.StepUntil([&] { return c.net->InRoom(); })) << k.asked;
        EXPECT_EQ(c.net->Room().maxPlayers, k.limit) << k.asked;
    }
}

TEST(CreateRoom, WritesModeMapAndSavedFlagAsBytesListedInTheLobby) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    w.In(c, [&] {
        *MultiplayerController::gameType = GameMode::Sandbox;
        c.Session()->selectedMapID = MapID::Port;
        c.Session()->CreateRoom("Harbour", 6, true);
        return 0;
    });
    // The name is stored by the call itself, which is why it can be checked before the server has
    // answered.
    EXPECT_EQ(c.Session()->newGameRoomName, "Harbour");
    ASSERT_TRUE(w.StepUntil([&] { return InMap(c, "Port"); }));
    const netservice::RoomOptions& room = c.net->Room();
    // The numbers are written out instead of being cast from the enums, so renumbering GameMode or
    // MapID breaks this test: Sandbox must travel as 2 and Port as 13.
    EXPECT_EQ(room.properties.at("md"), netservice::Value(std::uint8_t(2)));
    EXPECT_EQ(room.properties.at("mp"), netservice::Value(std::uint8_t(13)));
    EXPECT_EQ(room.properties.at("sv"), netservice::Value(std::uint8_t(1)));
    // Vector equality also fixes the order of the keys. "st" must be listed too, although its
    // value is not checked here.
    EXPECT_EQ(room.lobbyKeys, (std::vector<std::string>{"st", "md", "mp", "sv"}));
    EXPECT_TRUE(room.open);
    EXPECT_TRUE(room.visible);
    EXPECT_TRUE(room.cleanupOnLeave);
    EXPECT_EQ(c.net->RoomName(), "Harbour");
    EXPECT_TRUE(w.In(c, [] { return *MultiplayerController::isSavedGame; }));
    EXPECT_TRUE(c.Logged("OnCreatedRoom"));
    EXPECT_TRUE(c.Logged("OnJoinedRoom"));
    // An exact comparison: the trailing space belongs to the expected text.
    EXPECT_EQ(c.Session()->LastConnectionLog(), "JoinedRoom ");
}

// Both halves start the joining client with the opposite of what the room says, so a flag that was
// merely left alone would fail. The saved room must turn false into true, and the plain one must
// turn true into false.
TEST(JoinedRoom, LoadsTheRoomsMapAndTakesTheSavedFlagFromIt) {
    SessionWorlds w;
    SessionClient& a = w.Add();
    SessionClient& b = w.Add();
    ASSERT_TRUE(w.Connect(a));
    ASSERT_TRUE(w.Connect(b));
    w.In(a, [&] {
        a.Session()->selectedMapID = MapID::Airport;
        a.Session()->CreateRoom("Saved", 4, true);
        return 0;
    });
    // The first client has to be in its room before the second searches by name, or the search
    // could run before there is anything to find.
    ASSERT_TRUE(w.StepUntil([&] { return InMap(a, "Airport"); }));
    w.In(b, [&] {
        *MultiplayerController::isSavedGame = false;
        b.Session()->selectedMapID = MapID::City;  // the room's map wins over the choice
        b.Session()->JoinRandomRoomWithThisName("Saved");
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return InMap(b, "Airport"); }));
    EXPECT_TRUE(w.In(b, [] { return *MultiplayerController::isSavedGame; }));

    // Any other room clears the flag.
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    w.In(c, [&] {
        *MultiplayerController::isSavedGame = true;
        c.Session()->selectedMapID = MapID::Farm;
        // The saved argument is left out here, and the expected result is a room that is not a
        // saved game.
        c.Session()->CreateRoom("Fresh", 4);
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return InMap(c, "Farm"); }));
    EXPECT_FALSE(w.In(c, [] { return *MultiplayerController::isSavedGame; }));
}

// The room is made through the network service directly, bypassing the session's CreateRoom,
// because that is how a map byte outside the game's own values, 200, can get into the properties.
TEST(JoinedRoom, ARoomWithoutAMapOfThisGameIsLeftWithAnError) {
    SessionWorlds w;
    SessionClient& a = w.Add();
    ASSERT_TRUE(w.Connect(a));
    netservice::RoomOptions foreign;
    foreign.properties = {{"mp", std::uint8_t(200)}};
    ASSERT_TRUE(a.net->CreateRoom("Foreign", foreign));
    // Waits for the log line and not for InMap, since no map is ever reached; the half second
    // after it, about 30 frames, gives the client time to leave again.
    ASSERT_TRUE(w.StepUntil([&] { return a.Logged("OnJoinedRoom"); }));
    w.StepFor(0.5);
    EXPECT_FALSE(a.net->InRoom());
    EXPECT_EQ(a.Scene(), "MainMenu");
    EXPECT_TRUE(a.Logged("the room names no map of this game"));
}

TEST(JoinByMap, JoinsAnOpenRoomOfThatModeMapAndLimit) {
    SessionWorlds w;
    SessionClient& a = w.Add();
    SessionClient& b = w.Add();
    ASSERT_TRUE(w.Connect(a));
    ASSERT_TRUE(w.Connect(b));
    w.In(a, [&] {
        *MultiplayerController::gameType = GameMode::PvP;
        // The join call takes just the map. The mode and the limit come from gameType and
        // maxPlayersCount, so both must be set before it.
        a.Session()->maxPlayersCount = 6;
        a.Session()->JoinRandomRoomWithThisMap(MapID::Islands);
        return 0;
    });
    // Nothing matched: the server made one with the current choices.
    ASSERT_TRUE(w.StepUntil([&] { return InMap(a, "Islands"); }));
    EXPECT_TRUE(a.Logged("OnCreatedRoom"));
    EXPECT_EQ(a.net->Room().maxPlayers, 6);
    // The map passed to the join call also becomes the session's selected map.
    EXPECT_EQ(a.Session()->selectedMapID, MapID::Islands);
    w.In(b, [&] {
        *MultiplayerController::gameType = GameMode::PvP;
        b.Session()->maxPlayersCount = 6;
        b.Session()->JoinRandomRoomWithThisMap(MapID::Islands);
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return InMap(b, "Islands"); }));
    // Equal room names together with no creation logged on the second client show that it entered
    // the first one's room and did not make a twin.
    EXPECT_EQ(b.net->RoomName(), a.net->RoomName());
    EXPECT_FALSE(b.Logged("OnCreatedRoom"));
}

// Five players with a limit of 4 must split into 4 and 1: the first room fills up and the fifth
// player gets a second one.
TEST(JoinByMap, PlayersPickingTheSameMapAtOnceMeetInOneRoomUntilItIsFull) {
    SessionWorlds w;
    std::vector<SessionClient*> players;
    for (int i = 0; i < 5; ++i) {
        // The pointers stay valid while more clients are added, because SessionWorlds holds its
        // clients through unique_ptr and a growing vector moves the pointers, not the clients.
        players.push_back(&w.Add());
        ASSERT_TRUE(w.Connect(*players.back()));
    }
    // All in the same frame, before the server has heard of any of them.
    for (SessionClient* c : players) {
        w.In(*c, [&] {
            *MultiplayerController::gameType = GameMode::PvP;
            c->Session()->maxPlayersCount = 4;
            c->Session()->JoinRandomRoomWithThisMap(MapID::City);
            return 0;
        });
    }
    ASSERT_TRUE(w.StepUntil([&] {
        return std::all_of(players.begin(), players.end(),
                           [](SessionClient* c) { return InMap(*c, "City"); });
    }));
    std::map<std::string, int> rooms;
    for (SessionClient* c : players) ++rooms[c->net->RoomName()];
    // This must be an assertion that stops the test: the next line reads the first and last
    // entries, which are the two rooms only when the map holds exactly two.
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(std::max(rooms.begin()->second, rooms.rbegin()->second), 4);
    // Counted on the server as well, so a spare room that nobody ended up in would also be
    // noticed.
    EXPECT_EQ(w.server->RoomCount(), 2u);
}

TEST(JoinByMap, AnotherModeMapOrLimitMakesANewRoom) {
    struct Case {
        GameMode mode;
        MapID map;
        int limit;
    };
    // Each row differs from the first room (PvP, Islands, 6) in one respect: the mode, then the
    // map, then the limit. A match that ignored any one of them would put the second client into
    // "First".
    const Case cases[] = {{GameMode::TeamFight, MapID::Islands, 6},
                          {GameMode::PvP, MapID::Port, 6},
                          {GameMode::PvP, MapID::Islands, 8}};
    for (const Case& k : cases) {
        SessionWorlds w;
        SessionClient& a = w.Add();
        SessionClient& b = w.Add();
        ASSERT_TRUE(w.Connect(a));
        ASSERT_TRUE(w.Connect(b));
        w.In(a, [&] {
            *MultiplayerController::gameType = GameMode::PvP;
            a.Session()->selectedMapID = MapID::Islands;
            a.Session()->CreateRoom("First", 6);
            return 0;
        });
        ASSERT_TRUE(w.StepUntil([&] { return a.net->InRoom(); }));
        w.In(b, [&] {
            *MultiplayerController::gameType = k.mode;
            b.Session()->maxPlayersCount = k.limit;
            // The room made when nothing matches takes this name, which lets the final check tell
            // it from "First".
            b.Session()->newGameRoomName = "Second";
            b.Session()->JoinRandomRoomWithThisMap(k.map);
            return 0;
        });
        // Relies on the scene being named exactly like its MapID enumerator.
        ASSERT_TRUE(w.StepUntil([&] { return InMap(b, engine::EnumName(k.map)); }));
        EXPECT_EQ(b.net->RoomName(), "Second");
    }
}

TEST(JoinByMap, WithNoRoomToJoinItMakesAPlainRoomEvenRightAfterASavedGame) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    w.In(c, [&] {
        // The last game was a saved one: a random join that finds nothing starts afresh anyway.
        *MultiplayerController::isSavedGame = true;
        *MultiplayerController::gameType = GameMode::Sandbox;
        c.Session()->newGameRoomName = "Fresh";
        c.Session()->JoinRandomRoomWithThisMap(MapID::Farm);
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return InMap(c, "Farm"); }));
    EXPECT_TRUE(c.Logged("OnCreatedRoom"));  // the server made it at once
    EXPECT_EQ(c.net->RoomName(), "Fresh");
    const netservice::RoomOptions& room = c.net->Room();
    // The property is checked as well as the flag: the new room must carry 0 although the client's
    // flag was true when it asked.
    EXPECT_EQ(room.properties.at("sv"), netservice::Value(std::uint8_t(0)));
    EXPECT_EQ(room.properties.at("md"), netservice::Value(std::uint8_t(2)));
    EXPECT_FALSE(w.In(c, [] { return *MultiplayerController::isSavedGame; }))
        << "the room it made tells it the game is not a saved one";
}

// The joining client chooses no name, map, mode or limit, so the Space map it ends up on can only
// come from the room.
TEST(JoinRandomRoom, JoinsAnyOpenRoom) {
    SessionWorlds w;
    SessionClient& a = w.Add();
    SessionClient& b = w.Add();
    ASSERT_TRUE(w.Connect(a));
    ASSERT_TRUE(w.Connect(b));
    w.In(a, [&] {
        a.Session()->selectedMapID = MapID::Space;
        a.Session()->CreateRoom("Orbit", 10);
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return InMap(a, "Space"); }));
    w.In(b, [&] {
        b.Session()->JoinRandomRoom();
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return InMap(b, "Space"); }));
    EXPECT_EQ(b.net->RoomName(), "Orbit");
}

TEST(OfflineGame, IsARoomOfOneWithTheMapAndItsClock) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    w.In(c, [&] {
        // Connect is never called here. Offline mode has to be on before CreateRoom, which then
        // works without the server.
        c.net->SetOfflineMode(true);
        *MultiplayerController::gameType = GameMode::Sandbox;
        c.Session()->selectedMapID = MapID::Sandbox2;
        c.Session()->CreateRoom("Game42", 1);
        return 0;
    });
    // Waits for isJoinedRoom too, because the start time and the player are read straight
    // afterwards.
    ASSERT_TRUE(w.StepUntil([&] { return InMap(c, "Sandbox2") && c.Match()->isJoinedRoom; }));
    EXPECT_TRUE(c.net->IsMasterClient());
    EXPECT_FALSE(c.net->InLobby());  // offline there is no lobby to join
    EXPECT_TRUE(c.Match()->OurPlayer);
    EXPECT_EQ(w.In(c, [] { return game::GameController::gameConfigData->gameMode(); }),
              GameMode::Sandbox);
    double start = c.Match()->gameStartTime;
    EXPECT_NEAR(start, w.clock.Now(), 1.0);  // offline, network time is local time
}

TEST(Teams, HaveNoCustomNames) {
    for (auto team : {game::TeamID::None, game::TeamID::TeamA, game::TeamID::TeamB})
        EXPECT_EQ(MultiplayerController::GetTeamCustomName(team), "");
}

TEST(Teams, JoiningATeamCreatesThePlayerOnThatSide) {
    SessionWorlds w;
    SessionClient& a = w.Add();
    ASSERT_TRUE(w.Connect(a));
    w.In(a, [&] {
        *MultiplayerController::gameType = GameMode::TeamFight;
        a.Session()->selectedMapID = MapID::City;
        a.Session()->CreateRoom("Teams", 4);
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return InMap(a, "City"); }));
    // Two seconds with the map up show that in TeamFight no player appears by itself; the player
    // must wait for JoinToTeam.
    w.StepFor(2);
    EXPECT_FALSE(a.Match()->OurPlayer);
    w.In(a, [&] {
        a.Session()->JoinToTeam(game::TeamID::TeamB);
        return 0;
    });
    // Both conditions are awaited because the player's creation and the joined flag follow the
    // choice of a side, and Team() is read through OurPlayer next.
    ASSERT_TRUE(w.StepUntil([&] { return a.Match()->OurPlayer && a.Match()->isJoinedRoom; }));
    EXPECT_EQ(a.Match()->OurPlayer->Team(), game::TeamID::TeamB);
    EXPECT_EQ(a.Session()->playerSelectedTeamID, game::TeamID::TeamB);
}

}  // namespace
