// Every failure the room service reports reaches the player: the session fires its event, writes
// its log lines and, where the rules say so, recovers on its own.
#include <gtest/gtest.h>

#include <algorithm>

#include "SessionWorlds.h"

namespace {

using game::MultiplayerController;
using session_test::SessionClient;
using session_test::SessionWorlds;

// Looks for the exact line in the log of the client's probe; a client that has no probe at the
// moment gives false rather than a crash.
bool ProbeSaw(SessionClient& c, const std::string& line) {
    auto* probe = c.Probe();
    return probe && std::find(probe->log.begin(), probe->log.end(), line) != probe->log.end();
}

// The transport factory yields null, so there is nothing to connect with. No step is run before
// the checks, which means the event and the log lines must come from within ConnectToNetwork
// itself.
TEST(ConnectFailure, ARefusedConnectFiresAtOnceAndLogsFail) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    c.net->UseTransport([] { return std::unique_ptr<netservice::ClientTransport>(); });
    w.In(c, [&] {
        c.Session()->ConnectToNetwork();
        return 0;
    });
    EXPECT_EQ(c.connectionFailed, 1);
    EXPECT_TRUE(c.Logged("Fail"));
    EXPECT_TRUE(c.Logged("ConnectToNetwork disconnected"));
    EXPECT_TRUE(ProbeSaw(c, "Connecting..."));
}

TEST(ConnectFailure, AServerThatNeverAnswersIsReportedToThePlayer) {
    SessionWorlds w;
    // Set before the client is added; no server listens under this name, so the attempt can only
    // end by running out of time.
    w.serverAddress = "nowhere";
    SessionClient& c = w.Add();
    w.In(c, [&] {
        c.Session()->ConnectToNetwork();
        return 0;
    });
    EXPECT_EQ(c.connectionFailed, 0);  // not refused at once
    // Up to 600 frames of 0.1 s, a minute of simulated time.
    ASSERT_TRUE(w.StepUntil([&] { return c.connectionFailed == 1; }, 600, 0.1));
    EXPECT_TRUE(c.Logged("OnConnectionFail"));
    EXPECT_EQ(c.Session()->LastConnectionLog(), "Connection fail, try again");
    EXPECT_TRUE(ProbeSaw(c, "Connection fail, try again"));
    // Nothing is retried by itself.
    w.StepFor(5);
    // The count is still 1 after five more seconds, so the failure was neither repeated nor
    // followed by a second failed attempt.
    EXPECT_EQ(c.connectionFailed, 1);
    EXPECT_EQ(c.net->State(), netservice::ConnectionState::Disconnected);
}

// The two waits add up to the limit in the name: 5 s of silence that must be tolerated, then at
// most 50 frames of 0.1 s in which the failure must arrive.
TEST(ConnectFailure, ALostConnectionIsReportedWithinTenSeconds) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    w.network.Sever(c.transportName);
    w.StepFor(5, 0.1);
    EXPECT_EQ(c.connectionFailed, 0);  // the connection outlives a short silence
    ASSERT_TRUE(w.StepUntil([&] { return c.connectionFailed == 1; }, 50, 0.1));
    EXPECT_EQ(c.Session()->LastConnectionLog(), "Connection fail, try again");
}

TEST(ConnectFailure, WhilePausedASilentServerIsGivenThirtyEightSeconds) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    c.World().SetApplicationPaused(true);
    // One frame passes with the pause set before the line is cut, so the silence begins in a
    // session that is already paused.
    w.Step();
    w.network.Sever(c.transportName);
    w.StepFor(37.5, 0.1);
    EXPECT_EQ(c.connectionFailed, 0) << "still waiting at 37.5 s";
    EXPECT_EQ(w.server->ConnectionCount(), 1u);
    // Brings the silence to 39 s, which leaves a margin of about a second on either side of the 38
    // s limit. The server has to hold the connection and drop it in the same window as the client.
    w.StepFor(1.5, 0.1);
    EXPECT_EQ(c.connectionFailed, 1) << "given up by 39 s";
    EXPECT_EQ(w.server->ConnectionCount(), 0u);
}

TEST(ConnectFailure, TheUserLimitIsOnlyLogged) {
    SessionWorlds w;
    // The limit is set before any client is added; the first client then takes the only place, and
    // the second is turned away.
    w.serverConfig.maxConnections = 1;
    SessionClient& a = w.Add();
    SessionClient& b = w.Add();
    ASSERT_TRUE(w.Connect(a));
    w.In(b, [&] {
        b.Session()->ConnectToNetwork();
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return b.Logged("OnUserLimitReached"); }));
    // Turning the second client away must not disturb the one already in the lobby.
    EXPECT_TRUE(a.net->InLobby());
}

// Covers both reasons for a refused join with one client. Its counter is cumulative, so the
// missing room brings it to 1 and the full room to 2.
TEST(JoinFailure, ARoomThatIsMissingOrFullFiresJoinRoomFailed) {
    SessionWorlds w;
    SessionClient& a = w.Add();
    SessionClient& b = w.Add();
    ASSERT_TRUE(w.Connect(a));
    ASSERT_TRUE(w.Connect(b));
    w.In(b, [&] {
        b.Session()->JoinRandomRoomWithThisName("Nobody");
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return b.joinRoomFailed == 1; }));
    EXPECT_TRUE(b.Logged("OnJoinRoomFailed"));
    // Only the beginning is compared, which leaves the rest of the message free.
    EXPECT_TRUE(b.Session()->LastConnectionLog().starts_with("OnJoinRoomFailed"));
    w.In(a, [&] {
        // A room for one player is full as soon as its creator is inside.
        a.Session()->CreateRoom("Solo", 1);
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return a.net->InRoom(); }));
    w.In(b, [&] {
        b.Session()->JoinRandomRoomWithThisName("Solo");
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return b.joinRoomFailed == 2; }));
    EXPECT_FALSE(b.net->InRoom());
    EXPECT_EQ(b.Scene(), "MainMenu");
    // A refused join must not be reported through the event for failed creation as well.
    EXPECT_EQ(b.createRoomFailed, 0);
}

TEST(CreateFailure, ATakenNameFiresCreateRoomFailedAndChangesNothingElse) {
    SessionWorlds w;
    SessionClient& a = w.Add();
    SessionClient& b = w.Add();
    ASSERT_TRUE(w.Connect(a));
    ASSERT_TRUE(w.Connect(b));
    w.In(a, [&] {
        a.Session()->CreateRoom("Taken", 4);
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return a.net->InRoom(); }));
    w.In(b, [&] {
        b.Session()->CreateRoom("Taken", 4);
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return b.createRoomFailed == 1; }));
    // Half a second more gives a wrongly started scene change or a departure from the lobby time
    // to show before the checks.
    w.StepFor(0.5);
    EXPECT_EQ(b.Scene(), "MainMenu");
    EXPECT_TRUE(b.net->InLobby());
    // The player may try again.
    w.In(b, [&] {
        b.Session()->CreateRoom("Free", 4);
        return 0;
    });
    EXPECT_TRUE(w.StepUntil([&] { return b.net->InRoom(); }));
}

TEST(Connecting, WhileConnectedOnlyJoinsTheLobby) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    EXPECT_EQ(c.joinedLobby, 1);
    // Leaving the lobby keeps the connection to the server, so ConnectToNetwork has only the lobby
    // left to join and the count goes from 1 to 2.
    ASSERT_TRUE(c.net->LeaveLobby());
    ASSERT_TRUE(w.StepUntil([&] { return !c.net->InLobby(); }));
    // Kept for comparison: a reconnect would show as a different transport name.
    std::string transport = c.transportName;
    w.In(c, [&] {
        c.Session()->ConnectToNetwork();
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return c.net->InLobby(); }));
    EXPECT_EQ(c.joinedLobby, 2);
    EXPECT_EQ(c.transportName, transport);  // the same connection
    // Asking again from the lobby is no failure either.
    w.In(c, [&] {
        c.Session()->ConnectToNetwork();
        return 0;
    });
    w.StepFor(0.5);
    EXPECT_EQ(c.connectionFailed, 0);
    EXPECT_TRUE(c.net->InLobby());
    EXPECT_EQ(c.transportName, transport);
}

TEST(Connecting, FromTheLobbyTellsAWaitingScreenItIsThere) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    ASSERT_EQ(c.Probe()->lobbyJoined, 1);
    std::string transport = c.transportName;
    // A connection screen opened later asks again and waits for the lobby.
    w.In(c, [&] {
        c.Session()->ConnectToNetwork();
        return 0;
    });
    // Checked without a step in between: the screen has to be told during the call, since the
    // client is already in the lobby and no new join will come from the server.
    EXPECT_EQ(c.Probe()->lobbyJoined, 2);
    EXPECT_EQ(c.joinedLobby, 2);
    EXPECT_EQ(c.Session()->LastConnectionLog(), "JoinedLobby");
    w.StepFor(0.5);
    // Still 2 after half a second, so the immediate answer is not followed by a second one.
    EXPECT_EQ(c.Probe()->lobbyJoined, 2);
    EXPECT_TRUE(c.net->InLobby());
    EXPECT_EQ(c.transportName, transport);
}

TEST(Lobby, JoiningItTellsTheScreenAndTheListenersAndRoomListsFollow) {
    SessionWorlds w;
    SessionClient& c = w.Add();
    ASSERT_TRUE(w.Connect(c));
    EXPECT_TRUE(c.Logged("OnConnectedToMaster"));
    EXPECT_TRUE(c.Logged("OnJoinedLobby"));
    EXPECT_TRUE(ProbeSaw(c, "OnConnected"));
    EXPECT_TRUE(ProbeSaw(c, "JoinedLobby"));
    EXPECT_EQ(c.Probe()->lobbyJoined, 1);
    EXPECT_EQ(c.joinedLobby, 1);
    EXPECT_EQ(c.net->Client().AppVersion(), "v1");
    // The list may come some frames after the lobby is joined, so it is waited for, while the
    // checks above hold as soon as Connect returns.
    EXPECT_TRUE(w.StepUntil([&] { return c.roomListUpdated > 0; }));
}

TEST(Rooms, MasterSwitchesAndPropertyChangesAreAnnounced) {
    SessionWorlds w;
    SessionClient& a = w.Add();
    SessionClient& b = w.Add();
    ASSERT_TRUE(w.Connect(a));
    ASSERT_TRUE(w.Connect(b));
    w.In(a, [&] {
        a.Session()->CreateRoom("Hall", 4);
        return 0;
    });
    // Match() can be null until the match exists, so it is tested first. Waiting for isJoinedRoom
    // rather than InRoom makes sure the game side has finished joining too.
    ASSERT_TRUE(w.StepUntil([&] { return a.Match() && a.Match()->isJoinedRoom; }));
    w.In(b, [&] {
        b.Session()->JoinRandomRoomWithThisName("Hall");
        return 0;
    });
    ASSERT_TRUE(w.StepUntil([&] { return b.Match() && b.Match()->isJoinedRoom; }));
    // The start time written by the master is a property change on both.
    EXPECT_GE(a.propertiesChanged, 1);
    w.In(a, [&] { return a.net->LeaveRoom(); });
    // Exactly one switch: the second client joined a room that already had a master, so its count
    // moves only when that master leaves and it is the one remaining.
    ASSERT_TRUE(w.StepUntil([&] { return b.masterChanged == 1; }));
    EXPECT_TRUE(b.Logged("OnMasterClientSwitched"));
    EXPECT_TRUE(b.net->IsMasterClient());
}

}  // namespace
