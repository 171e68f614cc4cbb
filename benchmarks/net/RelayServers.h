#pragma once
// The two relays the benchmark compares, each on its own thread: our room server, and a bare
// ENet relay that forwards every datagram to the other members of the sender's room and does
// nothing else. Both work in passes of RoomServer::kServicePass and record their thread's CPU
// time and every pass as they go.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

typedef struct _ENetHost ENetHost;

namespace netbench {

struct CpuSample {
    double wall;
    double cpu;
    double datagramsOut, datagramsIn;
};

class RelayThread {
public:
    virtual ~RelayThread() = default;
    virtual uint16_t Port() const = 0;
    void Stop();
    // CPU seconds the relay spent between two moments of the shared clock.
    double CpuBetween(double from, double to) const;
    // UDP datagrams the relay sent and received in that time.
    double DatagramsOutBetween(double from, double to) const;
    double DatagramsInBetween(double from, double to) const;
    // Latency the relay adds to the messages it handled in the window, at percentile p. A message
    // handled in a pass arrived no earlier than the start of the pass before, and left when its
    // own pass ended; the difference bounds the relay's share of its journey.
    double AddedLatencyBound(double from, double to, double p) const;

protected:
    void Sample(const ENetHost* host);
    void RecordPass(double start, double end, uint64_t messages);
    struct Pass {
        double start, end;
        uint64_t messages;
    };
    std::vector<Pass> passes;
    std::atomic<bool> stop{false};
    std::thread thread;
    std::vector<CpuSample> samples;
    double lastSample = 0;
};

std::unique_ptr<RelayThread> StartRoomServer(std::string& error);
std::unique_ptr<RelayThread> StartBareRelay(std::string& error);

}  // namespace netbench
