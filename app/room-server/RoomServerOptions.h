#pragma once
// The command line of the room server.

#include <cstdint>
#include <optional>
#include <string>

#include "netservice/Logger.h"

struct RoomServerOptions {
    uint16_t port = 0;  // 0: any free port, printed at start
    std::string bind = "127.0.0.1";
    size_t maxRooms = 10000;
    std::string callPolicy;  // file naming who may send each remote call; empty: all relayed
    int metricsPort = -1;    // -1: no metrics; 0: any free port, printed at start
    size_t maxClients = 4000;
    size_t maxPerAddress = 64;  // 0: no limit
    double drainSeconds = 3;
    double helloTimeout = 10;   // seconds a connection may take to say hello
    std::string cluster;        // redis://HOST:PORT of the shared room directory; empty: alone
    std::string publicAddress;  // HOST:PORT players of other servers are sent to
    double clusterExpiry = 3;   // seconds a dead server's rooms stay listed at most
    netservice::LogLevel logLevel = netservice::LogLevel::Info;
};

// Parses argv. On --help prints the usage and sets exitCode 0; on a bad option prints one line to
// standard error and sets exitCode 2; returns the options otherwise.
std::optional<RoomServerOptions> ParseRoomServerOptions(int argc, char** argv, int& exitCode);
