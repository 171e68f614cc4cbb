/*
 * Binds a loopback HTTP server on the caller's thread, so that a taken port is reported at once,
 * and then answers scrapes on a second thread, reading a metrics object that is held by reference
 * and must outlive the endpoint.
 */
#include "MetricsEndpoint.h"

#include <httplib.h>

std::unique_ptr<MetricsEndpoint> MetricsEndpoint::Start(const netservice::ServerMetrics& metrics,
                                                        int port, std::string& error) {
    std::unique_ptr<MetricsEndpoint> endpoint(new MetricsEndpoint());
    endpoint->http = std::make_unique<httplib::Server>();
    endpoint->http->Get("/metrics", [&metrics](const httplib::Request&, httplib::Response& res) {
        res.set_content(metrics.Text(), "text/plain; version=0.0.4");
    });
    const char* loopback = "127.0.0.1";
    if (port == 0) {
        endpoint->port = endpoint->http->bind_to_any_port(loopback);
    } else if (endpoint->http->bind_to_port(loopback, port)) {
        endpoint->port = port;
    }
    if (endpoint->port <= 0) {
        error = "cannot serve metrics on 127.0.0.1:" + std::to_string(port);
        return nullptr;
    }
    endpoint->thread = std::thread([e = endpoint.get()] { e->http->listen_after_bind(); });
    return endpoint;
}

MetricsEndpoint::~MetricsEndpoint() {
    // stop() is what ends listen_after_bind; a join without it would wait forever.
    if (http) http->stop();
    if (thread.joinable()) thread.join();
}
