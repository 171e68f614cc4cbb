// A room server that cannot be reached, refuses the game's protocol or drops the connection
// ends on the main menu's failure panel with the reason, whether the player was choosing a room
// or playing a match.
#include <gtest/gtest.h>

#include "MenuWorlds.h"
#include "netservice/Errors.h"
#include "network/MultiplayerController.h"

namespace {

using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;

// A server of another protocol: it turns every connection away as such.
class RefusingServer : public netservice::TransportSink {
public:
    explicit RefusingServer(netservice::ServerTransport& t) : transport(t) {}
    void Service() {
        transport.Service(*this, 0);
        transport.Flush();
    }
    void OnConnected(netservice::PeerId peer) override {
        transport.Disconnect(peer,
                             static_cast<uint32_t>(netservice::DisconnectReason::ProtocolMismatch));
    }
    void OnDisconnected(netservice::PeerId, uint32_t) override {}
    void OnReceived(netservice::PeerId, netservice::Channel, std::span<const uint8_t>) override {}
    netservice::ServerTransport& transport;
};

const std::string kPanel = Control("MainMenu", "ConnectionFailedPanel");

void ExpectFailurePanel(MenuWorlds& w, MenuClient& c, const char* reason) {
    ASSERT_TRUE(w.StepUntil([&] { return c.Shown(kPanel); }, 3000, 0.05));
    w.StepFor(0.1);
    EXPECT_EQ(c.CurrentName(), "mainMenuScreen");
    EXPECT_EQ(c.Read(kPanel + "/Box/Reason"),
              std::string("Connection fail, try again\n(") + reason + ")");
    EXPECT_FALSE(c.Shown("Menu/LoadingIndicator"));
    EXPECT_EQ(c.Front(), "ConnectionFailedPanel");
    ASSERT_TRUE(c.Click(kPanel + "/Box/Ok"));
    EXPECT_FALSE(c.Shown(kPanel));
    EXPECT_EQ(c.Front(), "MainMenu");
    // Told once: showing the menu again does not bring it back.
    ASSERT_TRUE(c.Click(Control("MainMenu", "Settings")));
    ASSERT_TRUE(c.Click(Control("Settings", "TopBar/Back")));
    EXPECT_FALSE(c.Shown(kPanel));
}

TEST(ConnectionFailure, AnUnreachableServerEndsOnThePanel) {
    MenuWorlds w;
    w.serverAddress = "nowhere";
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "Multiplayer")));
    ExpectFailurePanel(w, c, netservice::CauseText(netservice::DisconnectCause::ConnectFailed));
}

// A server that hears the request and never answers: the player is told after about five
// seconds, not kept looking at the loading indicator.
TEST(ConnectionFailure, AServerThatNeverAnswersEndsOnThePanelWithinSeconds) {
    MenuWorlds w;
    auto silent = w.network.Listen("silent");
    w.serverAddress = "silent";
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "Multiplayer")));
    w.StepFor(4.5);
    EXPECT_FALSE(c.Shown(kPanel));
    EXPECT_EQ(c.CurrentName(), "gameConnectionScreen");
    ASSERT_TRUE(w.StepUntil([&] { return c.Shown(kPanel); }, 60));
    ExpectFailurePanel(w, c, netservice::CauseText(netservice::DisconnectCause::ConnectFailed));
}

TEST(ConnectionFailure, AServerOfAnotherProtocolEndsOnThePanel) {
    MenuWorlds w;
    auto transport = w.network.Listen("old");
    RefusingServer old(*transport);
    w.alsoService = [&] { old.Service(); };
    w.serverAddress = "old";
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "Multiplayer")));
    ExpectFailurePanel(w, c, netservice::CauseText(netservice::DisconnectCause::ProtocolMismatch));
}

TEST(ConnectionFailure, AConnectionDroppedInTheLobbyEndsOnThePanel) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "Multiplayer")));
    ASSERT_TRUE(w.StepUntil([&] { return c.net->InLobby(); }));
    w.server->Shutdown();
    ExpectFailurePanel(w, c, netservice::CauseText(netservice::DisconnectCause::ServerShutdown));
}

TEST(ConnectionFailure, AConnectionDroppedInAMatchReturnsToTheMenuWithThePanel) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "Multiplayer")));
    ASSERT_TRUE(w.StepUntil([&] { return c.net->InLobby(); }));
    w.StepFor(0.1);
    ASSERT_TRUE(c.Click(Control("GameConnection", "Actions/JoinRandom")));
    ASSERT_TRUE(w.StepUntil([&] { return c.Scene() != "MainMenu" && !c.net->IsLoadingLevel(); }));
    w.server->Shutdown();
    ASSERT_TRUE(w.StepUntil([&] { return c.Scene() == "MainMenu"; }));
    ExpectFailurePanel(w, c, netservice::CauseText(netservice::DisconnectCause::ServerShutdown));
}

TEST(ConnectionFailure, AConnectionLostWhileARoomIsMadeTakesTheLoadingIndicatorDown) {
    MenuWorlds w;
    MenuClient& c = w.Add();
    ASSERT_TRUE(c.Click(Control("MainMenu", "Multiplayer")));
    ASSERT_TRUE(w.StepUntil([&] { return c.net->InLobby(); }));
    w.StepFor(0.1);
    ASSERT_TRUE(c.Click(Control("GameConnection", "Actions/CreateNewGame")));
    ASSERT_TRUE(c.Click(Control("GameTypeSelect", "Side/Create")));
    ASSERT_TRUE(c.Shown("Menu/LoadingIndicator"));
    // The server goes before it has made the room.
    w.server->Shutdown();
    ExpectFailurePanel(w, c, netservice::CauseText(netservice::DisconnectCause::ServerShutdown));
}

}  // namespace
