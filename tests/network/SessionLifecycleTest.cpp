// The session's life across scenes: one instance survives every menu load, leaving a map leaves
// the room and returns to the menu, and going to the background abandons a match unless an
// advertisement covers the game.
#include <gtest/gtest.h>

#include "SessionWorlds.h"

namespace {

using game::GameMode;
using game::MapID;
using game::MultiplayerController;
using game::TeamID;
using session_test::SessionClient;
using session_test::SessionWorlds;

bool InMap(SessionClient& c) {
    if (!c.net->InRoom() || c.net->IsLoadingLevel() || !c.Match()) return false;
    // In TeamFight the clock waits for the player's side.
    return c.Match()->isJoinedRoom || c.Match()->Mode() == GameMode::TeamFight;
}

// Connected, in a room of its own, on the City map.
void Play(SessionWorlds& w, SessionClient& c, bool offline = false) {
    w.In(c, [&] {
        if (offline) c.net->SetOfflineMode(true);
        c.Session()->selectedMapID = MapID::City;
        c.Session()->CreateRoom("Room of " + c.name, 4);
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return InMap(c); }));
}

TEST(Session, OneInstanceOutlivesEveryMenuLoad) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    game::MultiplayerController* first = c.Session();
    EXPECT_EQ(first->maxPlayersCount, first->MAX_PLAYER_COUNT);
    EXPECT_EQ(first->playerSelectedTeamID, TeamID::None);
    ASSERT_TRUE(w.Connect(c));
    Play(w, c);
    w.In(c, [] {
        game::GameController::GoToMainMenu();
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return c.Scene() == "MainMenu"; }));
    w.Step();
    EXPECT_EQ(c.Session(), first);
    EXPECT_EQ(c.World().FindObjectsOfType<MultiplayerController>().size(), 1u);
}

TEST(Leaving, TheMapLeavesTheRoomAndForgetsTheTeam) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    w.In(c, [&] {
        *MultiplayerController::gameType = GameMode::TeamFight;
        return 0;
    });
    Play(w, c);
    w.In(c, [&] {
        c.Session()->JoinToTeam(TeamID::TeamA);
        return 0;
    });
    w.StepFor(1);
    w.In(c, [] {
        game::GameController::GoToMainMenu();
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return c.Logged("=========OnLeftRoom=========="); }));
    w.StepFor(0.5);
    EXPECT_FALSE(c.net->InRoom());
    EXPECT_EQ(c.Session()->playerSelectedTeamID, TeamID::None);
    EXPECT_EQ(c.Scene(), "MainMenu");
    EXPECT_TRUE(c.net->InLobby());  // back in the lobby for the next match
}

TEST(Leaving, ARoomLeftFromTheMapReturnsToTheMenu) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    Play(w, c);
    w.In(c, [&] { return c.net->LeaveRoom(); });
    ASSERT_TRUE(w.StepUntil([&] { return c.Scene() == "MainMenu"; }));
}

TEST(Background, PausingInTheMenuDoesNothing) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    c.World().SetApplicationPaused(true);
    w.StepFor(0.2);
    c.World().SetApplicationPaused(false);
    w.StepFor(0.2);
    EXPECT_TRUE(c.net->InLobby());
    EXPECT_EQ(c.Scene(), "MainMenu");
}

TEST(Background, PausingInAMatchDisconnectsAndReturnsToTheMenu) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    Play(w, c);
    c.World().SetApplicationPaused(true);
    EXPECT_FALSE(c.net->IsConnected());
    ASSERT_TRUE(w.StepUntil([&] { return c.Scene() == "MainMenu"; }));
    EXPECT_FALSE(c.net->InRoom());
}

TEST(Background, AnAdvertisementDoesNotEndTheMatch) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    c.Probe()->showingAds = true;  // the menu's controller lives on in the real game
    Play(w, c);
    // The probe went with the menu: the map needs its own stand-in for the video.
    auto* ads = c.World().CreateEntity("Ads")->AddComponent<session_test::MenuProbe>();
    ads->showingAds = true;
    c.World().SetApplicationPaused(true);
    w.StepFor(0.5);
    c.World().SetApplicationPaused(false);
    w.StepFor(0.5);
    EXPECT_TRUE(c.net->InRoom());
    EXPECT_EQ(c.Scene(), "City");
}

TEST(Background, ResumingInAMapWithoutARoomReturnsToTheMenu) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    // A map that is up while the client is in no room (its room went while the game was away).
    ASSERT_TRUE(w.In(c, [&] { return c.World().Scenes().LoadSceneNow("City"); }));
    c.World().SetApplicationPaused(true);
    w.StepFor(0.2);
    EXPECT_EQ(c.Scene(), "City");  // nothing to leave on the way out
    c.World().SetApplicationPaused(false);
    ASSERT_TRUE(w.StepUntil([&] { return c.Scene() == "MainMenu"; }));
    EXPECT_TRUE(c.net->InLobby());
}

TEST(Session, TheVersionTextNamesTheGameVersion) {
    SessionWorlds w;
    SessionClient& a = w.Add();
    SessionClient& b = w.Add();
    b.Session()->networkGameVersion = 7;
    EXPECT_EQ(b.Session()->VersionText(), "v7");
    EXPECT_EQ(b.Session()->NetworkGameVersion(), 7);
    ASSERT_TRUE(w.Connect(a));
    ASSERT_TRUE(w.Connect(b));
    EXPECT_EQ(b.net->Client().AppVersion(), "v7");
    // Versions never meet: a room of one is not found by the other.
    w.In(a, [&] {
        a.Session()->CreateRoom("Old", 4);
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return a.net->InRoom(); }));
    w.In(b, [&] {
        b.Session()->JoinRandomRoomWithThisName("Old");
        return 0;
    });
    EXPECT_TRUE(w.StepUntil([&] { return b.joinRoomFailed == 1; }));
}

}  // namespace
