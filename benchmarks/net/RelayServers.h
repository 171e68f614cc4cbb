#pragma once
// The two relays the benchmark compares, each on its own thread: our room server, and a bare
// ENet relay that forwards every datagram to the other members of the sender's room and does
// nothing else. Both record their thread's CPU time as they go.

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

protected:
    void Sample(const ENetHost* host);
    std::atomic<bool> stop{false};
    std::thread thread;
    std::vector<CpuSample> samples;
    double lastSample = 0;
};

std::unique_ptr<RelayThread> StartRoomServer(std::string& error);
std::unique_ptr<RelayThread> StartBareRelay(std::string& error);

}  // namespace netbench
