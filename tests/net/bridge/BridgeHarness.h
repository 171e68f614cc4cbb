#pragma once
// Several game worlds, each a client of one in-process room server, stepped in turn on one
// manual clock: a multiplayer session as a deterministic unit test.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "netservice/InProcessNetwork.h"
#include "netservice/RoomServer.h"

namespace bridgetest {

struct Player {
    std::unique_ptr<engine::World> world;
    engine::NetworkService* net = nullptr;
    std::vector<std::string> events;  // notifications, as short lines
    bool Saw(const std::string& line) const;
    engine::World& operator*() { return *world; }
};

class BridgeHarness {
public:
    BridgeHarness();
    ~BridgeHarness();

    // A world named "w<n>" with the test templates, connected to nothing yet.
    Player& AddPlayer();
    void Step(double dt = 1.0 / 60);
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600);
    void StepFor(double seconds);
    bool ConnectAll();
    // The first player creates the room, the others join in order.
    bool Gather(const std::string& room, netservice::RoomOptions options = {});

    netservice::ManualClock clock{500};
    netservice::InProcessNetwork network{clock, 3};
    std::unique_ptr<netservice::ServerTransport> serverTransport;
    std::unique_ptr<netservice::RoomServer> server;
    std::vector<std::unique_ptr<Player>> players;
    Player& operator[](size_t i) { return *players[i]; }
};

}  // namespace bridgetest
