#pragma once
// Simulated players for the relay benchmark: a few threads, each with one ENet host holding many
// connections, speak the room protocol by hand (or, for the bare relay, just send the same
// datagrams) and time every delivery.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace netbench {

struct LoadPlan {
    int rooms = 100;
    int playersPerRoom = 10;
    double streamRate = 10;  // per player per second
    double callRate = 5;     // per player per second
    double warmup = 0.5;     // seconds of traffic before measuring
    double measure = 3;      // seconds measured
    int threads = 4;
    bool protocol = true;  // false: the bare relay, which only needs the datagrams
    uint16_t port = 0;
    std::string roomPrefix = "room ";  // runs on one server at once or in turn need their own
};

struct LoadResult {
    int playersServed = 0;      // players that received from every other member of their room
    uint64_t messagesSent = 0;  // during the measured window
    uint64_t deliveries = 0;    // message arrivals at receivers during the window
    uint64_t expectedDeliveries = 0;
    std::vector<double> latencies;          // seconds, send to arrival, measured window only
    double measureFrom = 0, measureTo = 0;  // the window, on Now()
    double Percentile(double p) const;
};

// Connects every player, plays the plan and returns what arrived. Blocks until done.
LoadResult RunLoad(const LoadPlan& plan, std::string& error);

// Monotonic seconds shared by every thread of the process.
double Now();

}  // namespace netbench
