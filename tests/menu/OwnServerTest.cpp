// Online play on one machine out of the box: the first game starts its own room server on the
// default loopback port, and a second game finds it there and meets the first in its room.
#include <gtest/gtest.h>

#include "MenuWorlds.h"
#include "netservice/EnetTransport.h"
#include "network/LocalRoomServer.h"

namespace {

using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;

int FreeUdpPort() {
    netservice::EnetServerConfig config;
    std::string error;
    auto probe = netservice::EnetServerTransport::Create(config, error);
    return probe ? probe->Port() : 0;
}

bool Serving(MenuClient& c) {
    game::LocalRoomServer* local = game::LocalRoomServer::Of(c.World());
    return local && local->Serving();
}

TEST(OwnServer, TheFirstGameServesTheDefaultPortAndASecondGameFindsIt) {
    int port = FreeUdpPort();
    ASSERT_NE(port, 0);
    MenuWorlds w;
    MenuClient& first = w.AddOnLoopback(port);
    MenuClient& second = w.AddOnLoopback(port);
    EXPECT_FALSE(Serving(first));  // nothing starts before online play is asked for

    ASSERT_TRUE(first.Click(Control("MainMenu", "Multiplayer")));
    EXPECT_TRUE(Serving(first));
    ASSERT_TRUE(w.StepUntil([&] { return first.net->InLobby(); }, 3000));
    ASSERT_TRUE(first.Click(Control("GameConnection", "Actions/JoinRandom")));
    ASSERT_TRUE(w.StepUntil([&] { return first.net->InRoom(); }, 3000));

    ASSERT_TRUE(second.Click(Control("MainMenu", "Multiplayer")));
    EXPECT_FALSE(Serving(second));
    EXPECT_TRUE(second.Logged("is taken; connecting to the server there"));
    ASSERT_TRUE(w.StepUntil(
        [&] { return second.Shown(Control("GameConnection", "Rooms/List/Room1")); }, 3000));
    ASSERT_TRUE(second.Click(Control("GameConnection", "Rooms/List/Room1")));
    ASSERT_TRUE(w.StepUntil([&] { return second.net->InRoom(); }, 3000));
    EXPECT_EQ(second.net->RoomName(), first.net->RoomName());
    EXPECT_EQ(second.net->Players().size(), 2u);
}

}  // namespace
