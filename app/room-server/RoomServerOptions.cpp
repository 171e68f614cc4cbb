/*
 * Turns the room server's arguments into a RoomServerOptions, with CLI11 writing each value into
 * the field bound to it. Options not given keep the struct's defaults, and the range checks apply
 * to what was typed. A parse that ends early leaves through one of the two catch blocks, which
 * choose the exit code; success does not touch it.
 */
#include "RoomServerOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>

std::optional<RoomServerOptions> ParseRoomServerOptions(int argc, char** argv, int& exitCode) {
    RoomServerOptions options;
    // Kept as text while parsing, so that the name can be checked against the list; it becomes a
    // LogLevel at the end.
    std::string level = "info";
    CLI::App app("Toy Rumble room server: lobby and rooms of online matches.", "room-server");
    app.add_option("--port", options.port, "UDP port to listen on (0: any free port)")
        ->required()
        ->check(CLI::Range(0, 65535));
    app.add_option("--bind", options.bind, "IPv4 address to bind")
        ->capture_default_str()
        ->check(CLI::ValidIPV4);
    app.add_option("--max-rooms", options.maxRooms, "most rooms held at once")
        ->capture_default_str()
        ->check(CLI::Range(size_t(1), size_t(1000000)));
    app.add_option("--call-policy", options.callPolicy,
                   "file naming who may send each remote call (anyone, master, owner)");
    // The default of -1, meaning no metrics, lies outside the range, so it can only come from
    // leaving the option out.
    app.add_option("--metrics-port", options.metricsPort,
                   "serve Prometheus metrics on 127.0.0.1:N/metrics (0: any free port)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--max-clients", options.maxClients, "most connections held at once")
        ->capture_default_str()
        ->check(CLI::Range(size_t(1), size_t(60000)));
    app.add_option("--max-per-address", options.maxPerAddress,
                   "most connections from one IP address (0: no limit)")
        ->capture_default_str()
        ->check(CLI::Range(size_t(0), size_t(60000)));
    app.add_option("--hello-timeout", options.helloTimeout,
                   "seconds a new connection may take to say hello before it is closed")
        ->capture_default_str()
        ->check(CLI::Range(0.2, 120.0));
    app.add_option("--cluster", options.cluster,
                   "redis://HOST:PORT: one of several servers sharing their rooms there");
    app.add_option("--public-address", options.publicAddress,
                   "HOST:PORT where players reach this server (default: --bind and the port)");
    app.add_option("--cluster-expiry", options.clusterExpiry,
                   "seconds this server's rooms stay listed after it stops answering")
        ->capture_default_str()
        ->check(CLI::Range(0.5, 60.0));
    app.add_option("--log-level", level, "debug, info, warning, error or off")
        ->capture_default_str()
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    try {
        // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help
        // would be reported as an error with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // A message may span several lines; this keeps the report to one.
        for (char& ch : what) {
            if (ch == '\n') ch = ' ';
        }
        std::fprintf(stderr, "room-server: %s (see --help)\n", what.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    // IsMember has already limited level to the five listed names.
    netservice::ParseLogLevel(level, options.logLevel);
    return options;
}
