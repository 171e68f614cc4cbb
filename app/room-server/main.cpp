// room-server: holds the lobby and the rooms of online matches until SIGINT or SIGTERM, then
// drains.

#include <enet/enet.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "MetricsEndpoint.h"
#include "RoomServerOptions.h"
#include "StructuredLog.h"
#include "netservice/EnetTransport.h"
#include "netservice/RoomServer.h"
#include "netservice/ServerMetrics.h"
#include "netservice/cluster/RedisDirectory.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

// Peers beyond --max-clients, so that the last ones are refused with a reason instead of by
// silence.
constexpr size_t kRefusalPeers = 16;
constexpr double kMetricsInterval = 1;

void RequestStop(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = ParseRoomServerOptions(argc, argv, exitCode);
    if (!options) return exitCode;

    netservice::Logger logger = StructuredLogger(options->logLevel);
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
    transportConfig.maxPeers = options->maxClients + kRefusalPeers;
    std::string error;
    auto transport = netservice::EnetServerTransport::Create(transportConfig, error);
    if (!transport) {
        std::fprintf(stderr, "room-server: %s\n", error.c_str());
        return 1;
    }
    netservice::ServerMetrics metrics;
    std::unique_ptr<MetricsEndpoint> endpoint;
    if (options->metricsPort >= 0) {
        endpoint = MetricsEndpoint::Start(metrics, options->metricsPort, error);
        if (!endpoint) {
            std::fprintf(stderr, "room-server: %s\n", error.c_str());
            return 1;
        }
    }

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    std::unique_ptr<netservice::RedisDirectory> directory;
    if (!options->cluster.empty()) {
        netservice::RedisDirectoryConfig dc;
        if (!netservice::RedisDirectory::ParseUrl(options->cluster, dc.host, dc.port, error)) {
            std::fprintf(stderr, "room-server: %s\n", error.c_str());
            return 2;
        }
        dc.address = options->publicAddress;
        if (dc.address.empty()) {
            if (options->bind == "0.0.0.0") {
                std::fprintf(stderr,
                             "room-server: --public-address is needed with --bind 0.0.0.0\n");
                return 2;
            }
            dc.address = options->bind + ":" + std::to_string(transport->Port());
        }
        dc.expiry = options->clusterExpiry;
        // A Redis silent for a whole expiry has let this server's registration lapse anyway.
        dc.commandTimeout = options->clusterExpiry;
        dc.logger = logger;
        directory = std::make_unique<netservice::RedisDirectory>(dc);
        // Unreachable at start is not fatal: the server plays alone and registers once it can.
        directory->Open();
    }

    netservice::SteadyClock clock;
    netservice::RoomServerConfig config;
    config.directory = directory.get();
    config.maxRooms = options->maxRooms;
    config.maxConnections = options->maxClients;
    config.maxConnectionsPerAddress = options->maxPerAddress;
    config.helloTimeout = options->helloTimeout;
    config.logger = logger;
    config.callPolicy = policy;
    netservice::RoomServer server(*transport, clock, config);

    // Standard output carries these lines, so a parent process can learn the ports.
    std::printf("room-server listening on %s:%u\n", options->bind.c_str(), transport->Port());
    if (endpoint) std::printf("room-server metrics on 127.0.0.1:%d/metrics\n", endpoint->Port());
    std::fflush(stdout);

    double nextSample = 0;
    auto sample = [&] {
        if (!endpoint || clock.Now() < nextSample) return;
        metrics.Sample(server, clock.Now());
        nextSample = clock.Now() + kMetricsInterval;
    };
    while (!stopRequested) {
        auto next = server.RunPass();
        sample();
        server.WaitForNextPass(next);
    }

    // Drain: nothing new is taken, every client hears that the server closes, and the process
    // ends once they have acknowledged it or the drain time is up.
    server.BeginDrain();
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(options->drainSeconds);
    while (transport->Host()->connectedPeers > 0 && std::chrono::steady_clock::now() < deadline) {
        server.Service(10);
        sample();
    }
    logger.Info("stopped");
    return 0;
}
