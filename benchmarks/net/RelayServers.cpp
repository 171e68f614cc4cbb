/*
 * Runs two relay servers, one per background thread, and measures what each costs. Each thread
 * loops over passes: handle the traffic, record the pass's times and message count, sample CPU
 * time and datagram totals, then sleep until the next pass is due. The query methods later work
 * out CPU, traffic and latency figures for a time window from those records. The records have no
 * lock, so call Stop() before querying.
 */
#include "RelayServers.h"

#include <enet/enet.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "LoadGenerator.h"
#include "netservice/EnetTransport.h"
#include "netservice/RoomServer.h"

namespace netbench {

namespace {

// Both relays work in passes as long as the room server's.
constexpr auto kPass = netservice::RoomServer::kServicePass;

double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

class OurRelay final : public RelayThread {
public:
    explicit OurRelay(std::unique_ptr<netservice::EnetServerTransport> t)
        : transport(std::move(t)) {
        netservice::RoomServerConfig config;
        config.logger = netservice::Logger(netservice::LogLevel::Error, nullptr);
        server = std::make_unique<netservice::RoomServer>(*transport, clock, config);
        // RoomServer::RunUntil, with each pass timed.
        thread = std::thread([this] {
            uint64_t handled = 0;
            while (!stop) {
                double start = Now();
                auto next = server->RunPass();
                const auto& stats = server->Stats();
                // The stats are running totals, so a pass is credited with the difference: totals
                // of 40 and then 46 record 6 messages.
                uint64_t now = stats.messagesReceived + stats.streamItemsReceived;
                RecordPass(start, Now(), now - handled);
                handled = now;
                Sample(transport->Host());
                std::this_thread::sleep_until(next);
            }
        });
    }
    // The thread uses this class's members but belongs to the base, which is destroyed after them,
    // so it must be joined here.
    ~OurRelay() override { Stop(); }
    uint16_t Port() const override { return transport->Port(); }

private:
    std::unique_ptr<netservice::EnetServerTransport> transport;
    netservice::SteadyClock clock;
    // Built on the transport and the clock, so it is declared after them and destroyed before
    // them.
    std::unique_ptr<netservice::RoomServer> server;
};

// Owns the ENet host it is given and destroys it once the thread has been joined.
class BareRelay final : public RelayThread {
public:
    explicit BareRelay(ENetHost* host) : host(host) {
        thread = std::thread([this] { Run(); });
    }
    ~BareRelay() override {
        Stop();
        enet_host_destroy(host);
    }
    uint16_t Port() const override { return host->address.port; }

private:
    void Run() {
        std::map<enet_uint32, std::vector<ENetPeer*>> rooms;
        ENetEvent e;
        while (!stop) {
            // Taken before the work, so the pass length includes it; a pass that overruns is
            // followed by the next at once.
            auto next = std::chrono::steady_clock::now() + kPass;
            double start = Now();
            uint64_t received = 0;
            // The same pattern as our transport: one socket pass, then the queued events.
            for (int r = enet_host_service(host, &e, 0); r > 0;
                 r = enet_host_check_events(host, &e)) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    rooms[e.data].push_back(e.peer);
                    // Map nodes never move, so this pointer stays valid as further rooms are
                    // added.
                    e.peer->data = &rooms[e.data];
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    ++received;
                    // One packet, shared by reference with every receiver.
                    auto* members = static_cast<std::vector<ENetPeer*>*>(e.peer->data);
                    for (ENetPeer* other : *members) {
                        if (other != e.peer) enet_peer_send(other, e.channelID, e.packet);
                    }
                    // Each queued send holds a reference, and ENet frees the packet after the last
                    // one. With no send queued, as when the sender is alone in its room, it must
                    // be freed here.
                    if (e.packet->referenceCount == 0) enet_packet_destroy(e.packet);
                }
            }
            // Sends the queued packets now, so they leave before the pass's end time is taken
            // rather than in the next pass.
            enet_host_flush(host);
            RecordPass(start, Now(), received);
            Sample(host);
            std::this_thread::sleep_until(next);
        }
    }
    ENetHost* host;
};

}  // namespace

// Can be called again: after the first join the thread is no longer joinable. It waits out the
// current pass and its sleep.
void RelayThread::Stop() {
    stop = true;
    if (thread.joinable()) thread.join();
}

// Must run on the relay's own thread, because ThreadCpu() reads the clock of the calling thread.
void RelayThread::Sample(const ENetHost* host) {
    double now = Now();
    if (now - lastSample < 0.005) return;
    lastSample = now;
    samples.push_back(
        {now, ThreadCpu(), double(host->totalSentPackets), double(host->totalReceivedPackets)});
}

namespace {
// Subtracts the field at the first sample not earlier than each moment, without interpolation.
// With samples at 1.000, 1.006 and 1.012, the window 1.003 to 1.010 gives the third minus the
// second. Past the end, the last sample counts.
template <class F>
double Between(const std::vector<CpuSample>& samples, double from, double to, F field) {
    auto at = [&](double t) {
        for (auto& s : samples) {
            if (s.wall >= t) return field(s);
        }
        return samples.empty() ? 0.0 : field(samples.back());
    };
    return at(to) - at(from);
}
}  // namespace

void RelayThread::RecordPass(double start, double end, uint64_t messages) {
    passes.push_back({start, end, messages});
}

double RelayThread::AddedLatencyBound(double from, double to, double p) const {
    std::vector<std::pair<double, uint64_t>> bounds;  // latency bound, messages
    uint64_t total = 0;
    // Starts at 1 because a bound needs the pass before. Passes without messages add no bound but
    // still serve as that predecessor.
    for (size_t k = 1; k < passes.size(); ++k) {
        const Pass& pass = passes[k];
        if (pass.start < from || pass.end > to || pass.messages == 0) continue;
        bounds.emplace_back(pass.end - passes[k - 1].start, pass.messages);
        total += pass.messages;
    }
    std::sort(bounds.begin(), bounds.end());
    uint64_t seen = 0;
    for (auto& [bound, n] : bounds) {
        seen += n;
        // Percentile weighted by messages, with p as a fraction. For 2 messages bound by 3 ms and
        // 8 by 5 ms, p = 0.5 needs 5 messages: 2 are too few, 10 suffice, so the result is 5 ms.
        if (double(seen) >= p * double(total)) return bound;
    }
    return bounds.empty() ? 0 : bounds.back().first;
}

double RelayThread::CpuBetween(double from, double to) const {
    return Between(samples, from, to, [](const CpuSample& s) { return s.cpu; });
}

double RelayThread::DatagramsOutBetween(double from, double to) const {
    return Between(samples, from, to, [](const CpuSample& s) { return s.datagramsOut; });
}

double RelayThread::DatagramsInBetween(double from, double to) const {
    return Between(samples, from, to, [](const CpuSample& s) { return s.datagramsIn; });
}

std::unique_ptr<RelayThread> StartRoomServer(std::string& error) {
    netservice::EnetServerConfig config;
    auto transport = netservice::EnetServerTransport::Create(config, error);
    if (!transport) return nullptr;
    return std::make_unique<OurRelay>(std::move(transport));
}

std::unique_ptr<RelayThread> StartBareRelay(std::string& error) {
    netservice::EnsureEnetInitialized();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system pick a free port; ENet stores the chosen one in the host's address,
    // where Port() reads it.
    address.port = 0;
    ENetHost* host = enet_host_create(&address, 4000, 2, 0, 0);
    if (!host) {
        error = "the bare relay could not listen";
        return nullptr;
    }
    return std::make_unique<BareRelay>(host);
}

}  // namespace netbench
