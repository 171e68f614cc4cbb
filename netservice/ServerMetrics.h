#pragma once
// The room server's figures in the Prometheus text format: rooms, players, messages in and out
// per second, drops by reason, call-policy refusals, refused connections and the latency the
// server adds. Sample() runs on the server's thread; Text() may be read from any thread.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "netservice/ServerStats.h"

namespace netservice {

class RoomServer;

class ServerMetrics {
public:
    // Takes the figures of the span since the last call (rates and latency quantiles over it).
    void Sample(RoomServer& server, double now);
    std::string Text() const;

private:
    mutable std::mutex mutex;
    std::string text;
    ServerStats last;
    double lastTime = -1;
};

// The quantile q (0..1) of samples each weighing its message count; 0 without samples.
struct WeightedSample {
    float value;
    uint32_t weight;
};
double WeightedQuantile(std::vector<WeightedSample> samples, double q);

}  // namespace netservice
