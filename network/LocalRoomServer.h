#pragma once
// The room server a game starts inside itself, so that online play works on one machine out of
// the box: it serves the default loopback port when nothing else does, and other games on the
// machine find it there. It lives as long as the game and is serviced every frame.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class World;
}

namespace netservice {
class EnetServerTransport;
class RoomServer;
class SteadyClock;
}  // namespace netservice

namespace game {

class LocalRoomServer : public engine::Component {
    TR_COMPONENT(LocalRoomServer, engine::Component)
public:
    LocalRoomServer();
    ~LocalRoomServer() override;
    static void Reflect(engine::TypeBuilder<LocalRoomServer>&) {}

    // True when this world serves the port now, starting a server when the port is free; false
    // when something else holds the port (most likely another game's server).
    static bool EnsureServing(engine::World& world, std::uint16_t port);
    static LocalRoomServer* Of(engine::World& world);

    bool Serving() const { return server_ != nullptr; }
    std::uint16_t Port() const { return port_; }
    netservice::RoomServer* Server() const { return server_.get(); }

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool Start(std::uint16_t port);

    std::unique_ptr<netservice::SteadyClock> clock_;
    std::unique_ptr<netservice::EnetServerTransport> transport_;
    std::unique_ptr<netservice::RoomServer> server_;
    std::uint16_t port_ = 0;
};

}  // namespace game
