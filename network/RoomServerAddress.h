#pragma once
// Where online play connects: the address given on the command line, else the one typed on the
// settings screen, else a room server on this machine at the default port, which the game
// starts inside itself when nothing serves there yet.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// "host:port" with a port of 1 to 65535; false for anything else.
bool ParseRoomServerAddress(const std::string& text, std::string& host, std::uint16_t& port);

class RoomServerAddress : public engine::Component {
    TR_COMPONENT(RoomServerAddress, engine::Component)
public:
    static inline engine::Instance<RoomServerAddress> instance;
    // --server HOST:PORT of this run; it wins over the settings.
    static inline engine::PerWorld<std::string> commandLineAddress;
    // The store's key of the address typed on the settings screen (empty: this machine).
    static constexpr const char* kStoreKey = "RoomServerAddress";
    static constexpr const char* kLoopback = "127.0.0.1";

    std::int32_t defaultPort = 27960;
    // Whether the default address starts the game's own server when the port is free (off where
    // the network service runs on another transport, as in the in-process runs).
    bool startsLocalServer = true;

    static void Reflect(engine::TypeBuilder<RoomServerAddress>& t);
    void OnCreate() override;
    void OnDestroy() override;

    // The address a connection made now would use, as "host:port".
    std::string Chosen() const;
    // Points the network service at the chosen server; on the default address, starts the game's
    // own room server first when the port is free.
    void ApplyBeforeConnecting();
};

}  // namespace game
