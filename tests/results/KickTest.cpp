// The master client removes a player; a kick from anybody else is refused.
#include <gtest/gtest.h>

#include <memory>

#include "ProcessRunner.h"
#include "ResultsWorlds.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Button.h"
#include "network/KickOutListRow.h"
#include "network/KickOutWindow.h"

namespace results_test {
namespace {

using game::KickOutWindow;

bool Kicked(ResultsWorlds& room, ResultsClient& c) {
    return room.In(c, [] { return *KickOutWindow::wasKicked; });
}

// The rows of the kick list as the master sees them: the buttons, in order.
std::vector<engine::Button*> Rows(KickOutWindow& window) {
    std::vector<engine::Button*> buttons;
    for (engine::Transform* row : window.rowsContainer->Children())
        if (!row->GetEntity().IsDestroyRequested())
            buttons.push_back(row->GetEntity().GetComponent<engine::Button>());
    return buttons;
}

// The row of `target`'s player on `viewer`'s open list.
engine::Button* RowOf(ResultsWorlds& room, ResultsClient& viewer, ResultsClient& target) {
    auto* window = viewer.Find<KickOutWindow>();
    for (engine::Transform* row : window->rowsContainer->Children()) {
        if (row->GetEntity().IsDestroyRequested()) continue;
        auto* script = row->GetEntity().GetComponent<game::KickOutListRow>();
        if (script->playerNameText->GetText() == target.name)
            return row->GetEntity().GetComponent<engine::Button>();
    }
    (void)room;
    return nullptr;
}

void Press(ResultsWorlds& room, ResultsClient& c, engine::Button* button) {
    room.In(c, [&] {
        button->Press();
        return 0;
    });
}

// A forged kick: a client that is not the master sends the call itself.
void ForgeKick(ResultsWorlds& room, ResultsClient& forger, ResultsClient& target) {
    std::int32_t victim = target.Ours()->ViewId();
    room.In(forger, [&] {
        forger.Find<KickOutWindow>()->GetEntity().GetComponent<engine::NetworkView>()->Call(
            "KickPlayer", netservice::CallTarget::All(), {victim});
        return 0;
    });
}

void ExpectKickFlow(ResultsWorlds& room, bool serverDelivers) {
    ResultsClient& master = *room.clients[0];
    ResultsClient& other = *room.clients[1];
    ResultsClient& target = *room.clients[2];
    ASSERT_TRUE(room.StepUntil([&] {
        for (auto& c : room.clients)
            if (c->Match()->OtherPlayers.size() != 2) return false;
        return true;
    }, 3000));

    // Anyone sees the list, without their own character.
    for (ResultsClient* viewer : {&master, &other}) {
        room.In(*viewer, [&] {
            viewer->Window()->ShowKickOutWindow();
            return 0;
        });
    }
    room.Step();
    EXPECT_EQ(Rows(*master.Find<KickOutWindow>()).size(), 2u);
    EXPECT_EQ(RowOf(room, master, master), nullptr);

    // A client that is not the master: its button sends nothing.
    std::string kickLine = "kick " + std::to_string(target.Ours()->ViewId());
    Press(room, other, RowOf(room, other, target));
    room.StepFor(1);
    EXPECT_FALSE(Kicked(room, target));
    EXPECT_FALSE(other.Logged(kickLine));
    EXPECT_FALSE(target.Logged("kick RPC"));

    // A forged call straight from that client is refused by every client it reaches.
    ForgeKick(room, other, target);
    room.StepFor(1);
    ASSERT_FALSE(Kicked(room, target));
    ASSERT_TRUE(target.net->InRoom());
    if (serverDelivers) {
        EXPECT_TRUE(target.Logged("refused a kick"));
    }

    // The master's button: the target sees the notice, then leaves for the menu.
    Press(room, master, RowOf(room, master, target));
    ASSERT_TRUE(room.StepUntil([&] { return Kicked(room, target); }, 600));
    EXPECT_TRUE(target.Shown("KickOutWindow/KickedAlert"));
    EXPECT_TRUE(master.Logged(kickLine));
    ASSERT_TRUE(room.StepUntil([&] { return target.Scene() == "MainMenu"; }, 600));
    EXPECT_FALSE(target.net->InRoom());
    EXPECT_FALSE(Kicked(room, master));
    EXPECT_FALSE(Kicked(room, other));
    EXPECT_TRUE(other.net->InRoom());
    // The others' lists lose the player.
    ASSERT_TRUE(room.StepUntil([&] { return master.Match()->OtherPlayers.size() == 1; }, 600));
}

TEST(Kick, OnlyTheMasterClientsKickRemovesAPlayer) {
    ResultsWorlds room(game::GameMode::PvP);
    for (const char* name : {"Master", "Other", "Target"}) ASSERT_TRUE(room.Enter(room.Add(name)));
    ExpectKickFlow(room, true);
}

TEST(Kick, TheRoomServerProgramStampsTheSenderThatDecides) {
    auto server = std::make_unique<nettest::ProcessRunner>(std::vector<std::string>{
        TR_ROOM_SERVER_PATH, "--port", "0", "--log-level", "warning"});
    std::string line = server->ReadLine(10);
    auto colon = line.rfind(':');
    ASSERT_NE(line.find("listening on 127.0.0.1:"), std::string::npos) << server->Errors();
    int port = std::stoi(line.substr(colon + 1));
    {
        ResultsWorlds room(game::GameMode::PvP, port);
        for (const char* name : {"Master", "Other", "Target"})
            ASSERT_TRUE(room.Enter(room.Add(name)));
        // The server may drop the forged call by its own policy; either way nobody obeys it.
        ExpectKickFlow(room, false);
    }
}

}  // namespace
}  // namespace results_test

namespace results_test {
namespace {

TEST(KickList, InSandboxOnlyTheMasterHasThePlayersButtonAndItPassesOnWithTheMaster) {
    ResultsWorlds room(game::GameMode::Sandbox);
    ResultsClient& master = room.Add("Master");
    ResultsClient& other = room.Add("Other");
    ASSERT_TRUE(room.Enter(master));
    ASSERT_TRUE(room.Enter(other));
    room.StepFor(0.5);
    EXPECT_TRUE(master.Shown("MainUI/PlayersButton"));
    EXPECT_FALSE(other.Shown("MainUI/PlayersButton"));
    room.In(master, [&] { return master.net->LeaveRoom(); });
    ASSERT_TRUE(room.StepUntil([&] { return other.net->IsMasterClient(); }, 600));
    room.StepFor(0.2);
    EXPECT_TRUE(other.Shown("MainUI/PlayersButton"));
}

}  // namespace
}  // namespace results_test
