#pragma once
// Serves the room server's figures as Prometheus text at http://127.0.0.1:PORT/metrics on a
// thread of its own. Only loopback: whoever scrapes them runs on the same machine or tunnels.

#include <memory>
#include <string>
#include <thread>

#include "netservice/ServerMetrics.h"

namespace httplib {
class Server;
}

class MetricsEndpoint {
public:
    // nullptr and a reason in `error` when the port cannot be bound. Port 0 takes a free one.
    static std::unique_ptr<MetricsEndpoint> Start(const netservice::ServerMetrics& metrics,
                                                  int port, std::string& error);
    ~MetricsEndpoint();
    int Port() const { return port; }

private:
    MetricsEndpoint() = default;
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    int port = 0;
};
