/*
 * Runs a room server inside the game's own process, on a component kept across scene changes.
 * EnsureServing finds or creates that component, and Start opens the port and then builds the
 * server on the transport and the clock. The frame callbacks keep the server going. Because the
 * server is built on the transport, it is torn down before it.
 */
#include "network/LocalRoomServer.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "netservice/Clock.h"
#include "netservice/EnetTransport.h"
#include "netservice/RoomServer.h"

namespace game {

TR_REGISTER_COMPONENT(LocalRoomServer)

LocalRoomServer::LocalRoomServer() = default;
LocalRoomServer::~LocalRoomServer() = default;

LocalRoomServer* LocalRoomServer::Of(engine::World& world) {
    return world.FindObjectOfType<LocalRoomServer>();
}

bool LocalRoomServer::EnsureServing(engine::World& world, std::uint16_t port) {
    LocalRoomServer* local = Of(world);
    // A component serving another port is not enough: Start runs on it again and replaces its
    // server.
    if (local && local->Serving() && local->Port() == port) return true;
    if (!local) {
        engine::Entity* e = world.CreateEntity("LocalRoomServer");
        e->KeepAcrossScenes();
        local = e->AddComponent<LocalRoomServer>();
    }
    return local->Start(port);
}

bool LocalRoomServer::Start(std::uint16_t port) {
    netservice::EnetServerConfig config;
    config.bindAddress = "127.0.0.1";
    config.port = port;
    config.maxPeers = 64;
    std::string error;
    // The new transport stays in a local until it is known to exist, so a failed start leaves a
    // server running on another port untouched.
    auto transport = netservice::EnetServerTransport::Create(config, error);
    if (!transport) {
        engine::Log::Info(engine::Format(
            "The room server port {0} is taken; connecting to the server there", port));
        return false;
    }
    // The old server has to go before the transport it uses is replaced.
    server_.reset();
    transport_ = std::move(transport);
    clock_ = std::make_unique<netservice::SteadyClock>();
    netservice::RoomServerConfig serverConfig;
    // 64 peers less 4 leaves 60 connections.
    serverConfig.maxConnections = config.maxPeers - 4;  // room to refuse politely
    serverConfig.logger = netservice::Logger(
        netservice::LogLevel::Warning, [](netservice::LogLevel, std::string_view line) {
            engine::Log::Info("room server: " + std::string(line));
        });
    server_ = std::make_unique<netservice::RoomServer>(*transport_, *clock_, serverConfig);
    port_ = port;
    engine::Log::Info(engine::Format("Started a room server on 127.0.0.1:{0}", port));
    return true;
}

void LocalRoomServer::Update() {
    if (server_) server_->Service(0);
}

// Twice a frame: what the game's own client sent this frame goes out before the next one.
void LocalRoomServer::LateUpdate() {
    if (server_) server_->Service(0);
}

void LocalRoomServer::OnDestroy() {
    if (!server_) return;
    // Shutdown still needs the transport, which is released last.
    server_->Shutdown();
    server_.reset();
    transport_.reset();
}

}  // namespace game
