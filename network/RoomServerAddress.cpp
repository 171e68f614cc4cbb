/*
 * Decides which room server the game connects to and hands it to the network service. Chosen picks
 * the address as text, and ApplyBeforeConnecting parses it, starts a local server if the default
 * is in use, and sets host and port. It has to run before the connection is made.
 */
#include "network/RoomServerAddress.h"

#include <charconv>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/store/KeyValueStore.h"
#include "network/ConnectionFailureReport.h"
#include "network/LocalRoomServer.h"

namespace game {

TR_REGISTER_COMPONENT(RoomServerAddress)

bool ParseRoomServerAddress(const std::string& text, std::string& host, std::uint16_t& port) {
    // The last colon splits the text, so the host may contain colons itself: "::1:27960" gives
    // "::1" and 27960.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    unsigned value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The number must reach the end of the text, so "host:80x" is refused. Both outputs are
    // written only after this check.
    if (ec != std::errc() || end != last || value < 1 || value > 65535) return false;
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(value);
    return true;
}

void RoomServerAddress::Reflect(engine::TypeBuilder<RoomServerAddress>& t) {
    t.Field("defaultPort", &RoomServerAddress::defaultPort)
        .Field("startsLocalServer", &RoomServerAddress::startsLocalServer);
}

void RoomServerAddress::OnCreate() {
    // The first instance keeps the place.
    if (!instance) instance = this;
}

void RoomServerAddress::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

std::string RoomServerAddress::Chosen() const {
    std::string host;
    std::uint16_t port = 0;
    // Returned as it is; ApplyBeforeConnecting does the parsing.
    if (!commandLineAddress->empty()) return *commandLineAddress;
    std::string typed = GetWorld().Store().GetString(kStoreKey);
    if (!typed.empty()) {
        if (ParseRoomServerAddress(typed, host, port)) return typed;
        engine::Log::Error("The stored room server \"" + typed +
                           "\" is no HOST:PORT; using this machine's");
    }
    return std::string(kLoopback) + ":" + std::to_string(defaultPort);
}

void RoomServerAddress::ApplyBeforeConnecting() {
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    if (!net) return;
    if (ConnectionFailureReport* report = ConnectionFailureReport::instance) report->Clear();
    std::string host;
    std::uint16_t port = 0;
    std::string chosen = Chosen();
    if (!ParseRoomServerAddress(chosen, host, port)) {
        // A --server the command line already refused cannot get here; anything else is ours.
        engine::Log::Error("No room server address to use: \"" + chosen + "\"");
        return;
    }
    bool isDefault = commandLineAddress->empty() && GetWorld().Store().GetString(kStoreKey).empty();
    // The result is not needed: when the port is already held, the connection goes to whatever
    // serves there. The server is started first so that it is there to connect to.
    if (isDefault && startsLocalServer) LocalRoomServer::EnsureServing(GetWorld(), port);
    net->UseServer(host, port);
}

}  // namespace game
