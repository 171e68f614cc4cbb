#pragma once
// Two client worlds of one quiet in-process room server on a manual clock: each world wired to
// the server, both connected, the first creating a room and the second joining it, and the
// server and worlds stepped a frame at a time. A test fixture derives from it and prepares its
// worlds (templates, the weapons pool) as it adds them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "netservice/InProcessNetwork.h"
#include "netservice/RoomServer.h"

class TwoClientRoom {
public:
    TwoClientRoom() {
        serverTransport = network.Listen(kServer);
        netservice::RoomServerConfig config;
        config.logger = netservice::Logger(netservice::LogLevel::Off, nullptr);
        server = std::make_unique<netservice::RoomServer>(*serverTransport, clock, config);
    }

    // A client world named `name`; `prepare` runs in it before the network is wired.
    engine::World& AddClient(const std::string& name,
                             const std::function<void(engine::World&)>& prepare = {}) {
        engine::WorldOptions options;
        options.name = name;
        worlds.push_back(std::make_unique<engine::World>(options));
        engine::World& w = *worlds.back();
        if (prepare) {
            engine::World::Scope scope(w);
            prepare(w);
        }
        engine::NetworkService* net = engine::NetworkService::Of(w);
        net->UseTransport([this, name] { return network.MakeClient(kServer, name); });
        net->UseClock(&clock);
        nets.push_back(net);
        return w;
    }

    // Both clients connected, the first in the new room `room`, the second joined to it.
    bool Join(const std::string& room) {
        auto connected = [this] {
            for (auto* net : nets)
                if (net->State() != netservice::ConnectionState::Connected) return false;
            return true;
        };
        for (auto* net : nets)
            if (!net->ConnectUsingSettings("v1")) return false;
        if (!StepUntil(connected)) return false;
        if (!nets[0]->CreateRoom(room, netservice::RoomOptions{})) return false;
        if (!StepUntil([&] { return nets[0]->InRoom(); })) return false;
        if (!nets[1]->JoinRoom(room)) return false;
        return StepUntil([&] { return nets[1]->InRoom(); });
    }

    // Frames of the server and of the worlds that `steps` lets through (all by default).
    void Step(int frames = 1, const std::function<bool(size_t world)>& steps = {}) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kFrameTime);
            server->Service();
            for (size_t w = 0; w < worlds.size(); ++w)
                if (!steps || steps(w)) worlds[w]->Step(kFrameTime);
        }
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    static constexpr double kFrameTime = 1.0 / 60.0;
    static constexpr const char* kServer = "server";

    netservice::ManualClock clock{500};
    netservice::InProcessNetwork network{clock, 3};
    std::unique_ptr<netservice::ServerTransport> serverTransport;
    std::unique_ptr<netservice::RoomServer> server;
    std::vector<std::unique_ptr<engine::World>> worlds;
    std::vector<engine::NetworkService*> nets;
};
