// An idle room server sleeps: it waits in the transport until a datagram arrives or something
// of its own is due (a throttled room list, ENet's resends and keep-alives), never longer.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "NetHarness.h"
#include "netservice/EnetTransport.h"

namespace nettest {
namespace {

TEST(IdleServer, SleepsTheLongestWaitWhenNothingIsDue) {
    NetHarness net;
    net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    ASSERT_TRUE(net[0]->JoinLobby());
    ASSERT_TRUE(net.StepUntil([&] { return net[0]->InLobby(); }));
    net.StepFor(1);
    EXPECT_EQ(net.server->IdleWaitMs(), RoomServer::kMaxIdleWaitMs);
}

TEST(IdleServer, WakesForTheNextRoomListOfALobby) {
    NetHarness net;
    for (int i = 0; i < 3; ++i) net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    ASSERT_TRUE(net[0]->JoinLobby());
    ASSERT_TRUE(net.StepUntil([&] { return net[0]->InLobby(); }));
    ASSERT_TRUE(net.Gather("First", {&net[1]}));
    ASSERT_TRUE(net.StepUntil([&] { return net[0]->RoomList().size() == 1; }));
    double listed = net.clock.Now();
    net.StepFor(0.4);
    ASSERT_TRUE(net[2]->CreateRoom("Second", {}));
    ASSERT_TRUE(net.StepUntil([&] { return net[2]->InRoom(); }));
    // Lists of a lobby go out half a second apart: the next one is due before the longest wait.
    int due = static_cast<int>((listed + 0.5 - net.clock.Now()) * 1000);
    ASSERT_GT(due, 20);
    int wait = net.server->IdleWaitMs();
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, due + 1);
    ASSERT_TRUE(net.StepUntil([&] { return net[0]->RoomList().size() == 2; }));
    EXPECT_EQ(net.server->IdleWaitMs(), RoomServer::kMaxIdleWaitMs);
}

TEST(IdleServer, EnetWaitsNoLongerThanItsOwnTimersAllow) {
    std::string error;
    auto server = EnetServerTransport::Create({}, error);
    ASSERT_TRUE(server) << error;
    EXPECT_EQ(server->IdleWaitMs(60000), 60000);  // nobody connected

    struct Sink : TransportSink {
        std::vector<PeerId> peers;
        void OnConnected(PeerId p) override { peers.push_back(p); }
        void OnDisconnected(PeerId, uint32_t) override {}
        void OnReceived(PeerId, Channel, std::span<const uint8_t>) override {}
    } serverSink, clientSink;
    EnetClientTransport client({"127.0.0.1", server->Port(), 5});
    ASSERT_TRUE(client.Connect());
    for (int i = 0; i < 500 && (serverSink.peers.empty() || clientSink.peers.empty()); ++i) {
        server->Service(serverSink, 0);
        server->Flush();
        client.Service(clientSink, 0);
        client.Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(serverSink.peers.size(), 1u);
    // Connected: the keep-alive comes within ENet's ping interval of half a second.
    int quiet = server->IdleWaitMs(60000);
    EXPECT_LE(quiet, 500);
    // Queued and not yet sent: due at once.
    const uint8_t byte = 1;
    server->Send(serverSink.peers[0], Channel::Reliable, {&byte, 1});
    EXPECT_EQ(server->IdleWaitMs(60000), 0);
}

}  // namespace
}  // namespace nettest
