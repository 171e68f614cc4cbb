// room-server: holds the lobby and the rooms of online matches until SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <memory>

#include "RoomServerOptions.h"
#include "netservice/EnetTransport.h"
#include "netservice/RoomServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = ParseRoomServerOptions(argc, argv, exitCode);
    if (!options) return exitCode;

    netservice::Logger logger(options->logLevel, nullptr);
    std::shared_ptr<const netservice::CallPolicy> policy;
    if (!options->callPolicy.empty()) {
        std::string error;
        auto loaded = netservice::CallPolicy::Load(options->callPolicy, error);
        if (!loaded) {
            std::fprintf(stderr, "room-server: %s\n", error.c_str());
            return 2;
        }
        policy = std::make_shared<const netservice::CallPolicy>(std::move(*loaded));
    }
    netservice::EnetServerConfig transportConfig;
    transportConfig.bindAddress = options->bind;
    transportConfig.port = options->port;
    std::string error;
    auto transport = netservice::EnetServerTransport::Create(transportConfig, error);
    if (!transport) {
        std::fprintf(stderr, "room-server: %s\n", error.c_str());
        return 1;
    }

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    netservice::SteadyClock clock;
    netservice::RoomServerConfig config;
    config.maxRooms = options->maxRooms;
    config.maxConnections = transportConfig.maxPeers - 16;  // room to refuse politely
    config.logger = logger;
    config.callPolicy = policy;
    netservice::RoomServer server(*transport, clock, config);

    // Standard output carries this one line, so a parent process can learn the port.
    std::printf("room-server listening on %s:%u\n", options->bind.c_str(), transport->Port());
    std::fflush(stdout);

    server.RunUntil([] { return stopRequested != 0; });

    logger.Info("shutting down");
    server.Shutdown();
    // Give the goodbye datagrams a moment to leave.
    for (int i = 0; i < 10; ++i) server.Service(10);
    return 0;
}
