// Figures of the networking service on loopback:
//  - Relay/RoomServer and Relay/BareEnet: 100 rooms of 10 players, each streaming 10 times and
//    calling 5 times a second, through one server thread; the latency the relay adds (bounded
//    from its pass timings) and from send to arrival, players served, and the relay's CPU time
//    per message. Relay/Comparison puts the two side by side.
//  - StreamUpdateBytes: the UDP payload of one character update of five 16-bit values, from the
//    owner to the server and from the server to a copy.
//  - ClockAgreement: how far ten clients' network clocks stray from the server's.

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <pthread.h>
#include <time.h>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "LoadGenerator.h"
#include "RelayServers.h"
#include "netservice/Client.h"
#include "netservice/EnetTransport.h"
#include "netservice/RoomServer.h"

namespace {

using namespace netbench;
using namespace netservice;

// What one relay benchmark leaves behind for the comparison; done tells a finished run from one
// that was skipped or filtered out.
struct RelayFigures {
    bool done = false;
    double cpuPerMessage = 0;
};
// Filled at the end of RunRelay, after its error returns, and read by BM_RelayComparison in the
// same process.
RelayFigures ours, bare;

// Starts the chosen relay, plays the default plan against it and turns the relay's timings for the
// measured window into counters. The figures are overwritten by each iteration, so the counters
// describe the last one.
void RunRelay(benchmark::State& state, bool protocol) {
    LoadResult result;
    double cpu = 0, datagramsOut = 0, datagramsIn = 0, addedP50 = 0, addedP99 = 0;
    for (auto _ : state) {
        std::string error;
        auto relay = protocol ? StartRoomServer(error) : StartBareRelay(error);
        if (!relay) {
            // A benchmark loop may be left early once SkipWithError has been called, which is why
            // the error paths return straight from inside it.
            state.SkipWithError(error.c_str());
            return;
        }
        LoadPlan plan;
        plan.protocol = protocol;
        plan.port = relay->Port();
        result = RunLoad(plan, error);
        // Comes before the error check, so the relay is stopped after a failed load as well.
        relay->Stop();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The window comes from RunLoad on the clock of Now(), so connecting, joining and warm-up
        // stay out of the relay's figures.
        cpu = relay->CpuBetween(result.measureFrom, result.measureTo);
        datagramsOut = relay->DatagramsOutBetween(result.measureFrom, result.measureTo);
        datagramsIn = relay->DatagramsInBetween(result.measureFrom, result.measureTo);
        addedP50 = relay->AddedLatencyBound(result.measureFrom, result.measureTo, 0.50);
        addedP99 = relay->AddedLatencyBound(result.measureFrom, result.measureTo, 0.99);
        // Reports the length of the window as the iteration's time, leaving out set-up and
        // warm-up. This needs UseManualTime at registration.
        state.SetIterationTime(plan.measure);
    }
    // CPU seconds per message sent by the players, not per delivery: 0.9 s for 45,000 messages is
    // 20 microseconds each. With no messages the figure is 0.
    double perMessage = result.messagesSent ? cpu / double(result.messagesSent) : 0;
    (protocol ? ours : bare) = {true, perMessage};
    state.counters["players_served"] = result.playersServed;
    state.counters["delivered_pct"] =
        result.expectedDeliveries
            ? 100.0 * double(result.deliveries) / double(result.expectedDeliveries)
            : 0;
    // Send to arrival, client threads included.
    state.counters["e2e_p50_ms"] = result.Percentile(0.50) * 1000;
    state.counters["e2e_p99_ms"] = result.Percentile(0.99) * 1000;
    // A percentile of 1.0 picks the last rank, which is the largest latency.
    state.counters["e2e_max_ms"] = result.Percentile(1.0) * 1000;
    // The relay's own share: an upper bound from its pass timings.
    state.counters["added_bound_p50_ms"] = addedP50 * 1000;
    state.counters["added_bound_p99_ms"] = addedP99 * 1000;
    // The 3.0 here and below is LoadPlan's default measure, which this function leaves as it is;
    // change one and the other has to follow. For example, 0.9 s of CPU in the window gives 30
    // percent.
    state.counters["server_cpu_pct"] = 100 * cpu / 3.0;
    state.counters["cpu_us_per_msg"] = perMessage * 1e6;
    state.counters["msgs_in_per_s"] = double(result.messagesSent) / 3.0;
    state.counters["udp_out_per_s"] = datagramsOut / 3.0;
    state.counters["udp_in_per_s"] = datagramsIn / 3.0;
}

// A room server on a free loopback port that logs nothing, for the benchmarks that service one
// themselves.
struct QuietServer {
    // The server is built on the transport and the clock. Members are destroyed in reverse order,
    // so it goes before both of them.
    std::unique_ptr<EnetServerTransport> transport;
    SteadyClock clock;
    std::unique_ptr<RoomServer> server;
    // False, with the reason in `error`, when no port can be bound.
    bool Start(std::string& error) {
        transport = EnetServerTransport::Create({}, error);
        if (!transport) return false;
        RoomServerConfig config;
        config.logger = Logger(LogLevel::Off, nullptr);
        server = std::make_unique<RoomServer>(*transport, clock, config);
        return true;
    }
};

void BM_RelayRoomServer(benchmark::State& state) {
    RunRelay(state, true);
}
void BM_RelayBareEnet(benchmark::State& state) {
    RunRelay(state, false);
}

// Measures nothing itself; the loop is empty because the framework expects one to run. A filter
// that leaves out either relay benchmark ends in the skip below.
void BM_RelayComparison(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (!ours.done || !bare.done) {
        state.SkipWithError("run both relay benchmarks first");
        return;
    }
    // A value of 2 means the room server spent twice the bare relay's CPU time on a message.
    state.counters["cpu_ratio_ours_to_bare"] = ours.cpuPerMessage / bare.cpuPerMessage;
}

// --- bytes on the wire ---

thread_local std::vector<std::pair<size_t, bool>>* interceptLog = nullptr;

// A datagram whose only command sends one unreliable packet (ENet command 7).
bool LoneUnreliable(const uint8_t* data, size_t size) {
    // Makes reading the first two bytes valid; the later length test does the same for the
    // command's fields before they are read.
    if (size < 4) return false;
    // ENet sends its fields in network byte order, so the high byte comes first.
    uint16_t peerField = uint16_t(data[0] << 8 | data[1]);
    size_t header = (peerField & 0x8000) ? 4 : 2;  // the sent time is optional
    if (size < header + 8 || (data[header] & 0x0F) != 7) return false;
    size_t length = size_t(data[header + 6] << 8 | data[header + 7]);
    // The command takes 8 bytes, the last two holding the data length. A 40-byte datagram with a
    // 2-byte header therefore matches when that length is 30; anything more in it, such as an
    // acknowledgement, makes the sum fall short.
    return header + 8 + length == size;
}

// ENet calls this for a datagram it has received, before parsing it. The hook takes no user
// pointer, so the log to fill comes from the thread-local interceptLog, and null means do not
// record.
int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
    if (interceptLog) {
        interceptLog->push_back({host->receivedDataLength,
                                 LoneUnreliable(host->receivedData, host->receivedDataLength)});
    }
    // Zero lets ENet go on to handle the datagram as usual.
    return 0;
}

// Datagrams that carry anything besides one unreliable packet are left out, as their size is not
// that of a single update. An empty log gives 0.
size_t MostCommonStreamDatagram(const std::vector<std::pair<size_t, bool>>& log) {
    std::map<size_t, int> counts;
    for (auto& [size, lone] : log) {
        if (lone) counts[size]++;
    }
    size_t best = 0;
    int bestCount = 0;
    for (auto& [size, n] : counts) {
        // The map runs from small to large and the test is strict, so a tie goes to the smaller
        // size.
        if (n > bestCount) best = size, bestCount = n;
    }
    return best;
}

// Server, owner and copy all run on this one thread, taking turns. The scene is set up first and
// recording starts afterwards, so connecting and joining do not enter the logs.
void BM_StreamUpdateBytes(benchmark::State& state) {
    size_t toServer = 0, toCopy = 0;
    for (auto _ : state) {
        std::string error;
        QuietServer quiet;
        if (!quiet.Start(error)) return state.SkipWithError(error.c_str());
        auto& transport = quiet.transport;
        SteadyClock& clock = quiet.clock;
        RoomServer& server = *quiet.server;
        std::vector<std::unique_ptr<Client>> clients;
        std::vector<EnetClientTransport*> raw;
        for (int i = 0; i < 2; ++i) {
            ClientConfig cc;
            cc.logger = Logger(LogLevel::Off, nullptr);
            uint16_t port = transport->Port();
            cc.transportFactory = [port, &raw] {
                auto t = std::make_unique<EnetClientTransport>(EnetClientConfig{"127.0.0.1", port});
                // Keeps a plain pointer for reaching the ENet host later; the client that receives
                // the transport owns it.
                raw.push_back(t.get());
                return t;
            };
            clients.push_back(std::make_unique<Client>(cc));
            clients.back()->Connect("bench");
        }
        // Nobody makes progress unless serviced here, so waiting for a reply means running this
        // loop, not just sleeping.
        auto step = [&](double seconds) {
            double end = clock.Now() + seconds;
            while (clock.Now() < end) {
                server.Service(0);
                for (auto& c : clients) c->Service();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        step(0.3);
        clients[0]->CreateRoom("bytes", {});
        // Gives the room time to exist before the second client asks to join it.
        step(0.2);
        clients[1]->JoinRoom("bytes");
        step(0.2);
        int32_t view = clients[0]->Instantiate("PlayerPrefab", {}, {0, 0, 0, 1}, {});
        clients[0]->SetStreamSource(view, [](StreamWriter& w) {
            for (int16_t v : {1234, 56, -789, 900, -45}) w.WriteInt16(v);
            return true;
        });
        std::vector<std::pair<size_t, bool>> serverLog, copyLog;
        transport->Host()->intercept = Intercept;
        // raw follows the order of the factory calls, so index 1 is the second client's transport
        // as long as each client has called its factory once.
        raw[1]->Host()->intercept = Intercept;
        double end = clock.Now() + 3;
        while (clock.Now() < end) {
            // The target is switched around the service calls: datagrams read by the server go to
            // serverLog and those read by the copy to copyLog. The owner's host has no hook, so
            // its turn adds nothing.
            interceptLog = &serverLog;
            server.Service(0);
            clients[0]->Service();
            interceptLog = &copyLog;
            clients[1]->Service();
            interceptLog = nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        toServer = MostCommonStreamDatagram(serverLog);
        toCopy = MostCommonStreamDatagram(copyLog);
    }
    state.counters["owner_to_server_bytes"] = double(toServer);
    state.counters["server_to_copy_bytes"] = double(toCopy);
}

// --- clock ---

void BM_ClockAgreement(benchmark::State& state) {
    // The largest error is measured against the server's clock, the spread between the clients
    // themselves. With errors from -0.2 ms to 0.3 ms they are 0.3 ms and 0.5 ms.
    double maxError = 0, spread = 0;
    for (auto _ : state) {
        std::string error;
        QuietServer quiet;
        if (!quiet.Start(error)) return state.SkipWithError(error.c_str());
        auto& transport = quiet.transport;
        SteadyClock& serverClock = quiet.clock;
        RoomServer& server = *quiet.server;
        // Each client's own clock starts elsewhere, as on separate machines.
        std::vector<std::unique_ptr<OffsetClock>> clocks;
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < 10; ++i) {
            // Offsets run from -5000 for the first client to 4003.33 for the last. The clients get
            // plain pointers, so the clocks are held by unique_ptr, which keeps their addresses as
            // the vector grows, and are declared first so that they outlive the clients.
            clocks.push_back(
                std::make_unique<OffsetClock>(serverClock, 1000.0 * (i - 5) + 0.37 * i));
            ClientConfig cc;
            cc.clock = clocks.back().get();
            cc.logger = Logger(LogLevel::Off, nullptr);
            uint16_t port = transport->Port();
            cc.transportFactory = [port] {
                return std::make_unique<EnetClientTransport>(EnetClientConfig{"127.0.0.1", port});
            };
            clients.push_back(std::make_unique<Client>(cc));
            clients.back()->Connect("bench");
        }
        double end = serverClock.Now() + 2.5;
        while (serverClock.Now() < end) {
            server.Service(0);
            for (auto& c : clients) c->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Starting values beyond any real error, so the first client replaces both.
        double lo = 1e300, hi = -1e300;
        for (auto& c : clients) {
            // Both sides are read back to back, and serverClock is the very clock the server was
            // built with.
            double err = c->NetworkTime() - serverClock.Now();
            maxError = std::max(maxError, std::abs(err));
            lo = std::min(lo, err);
            hi = std::max(hi, err);
        }
        spread = hi - lo;
    }
    state.counters["max_error_ms"] = maxError * 1000;
    state.counters["spread_ms"] = spread * 1000;
}

// --- idle ---

// CPU share of the room server's thread over two seconds without traffic: with nobody connected,
// and with clients sitting in the lobby (their keep-alives only).
void BM_IdleServer(benchmark::State& state) {
    // Number of connected clients, taken from the Arg values at registration.
    const int clientCount = static_cast<int>(state.range(0));
    double cpuPct = 0, wakeups = 0;
    for (auto _ : state) {
        std::string error;
        QuietServer quiet;
        if (!quiet.Start(error)) return state.SkipWithError(error.c_str());
        auto& transport = quiet.transport;
        RoomServer& server = *quiet.server;
        std::atomic<bool> stop{false};
        std::atomic<uint64_t> passes{0};
        // The server gets a thread of its own so that its CPU time can be told apart from that of
        // the clients, which run on this one. The predicate doubles as a pass counter.
        std::thread thread([&] {
            server.RunUntil([&] {
                ++passes;
                return stop.load();
            });
        });
        std::vector<std::unique_ptr<Client>> clients;
        uint16_t port = transport->Port();
        for (int i = 0; i < clientCount; ++i) {
            ClientConfig cc;
            cc.logger = Logger(LogLevel::Off, nullptr);
            cc.transportFactory = [port] {
                return std::make_unique<EnetClientTransport>(EnetClientConfig{"127.0.0.1", port});
            };
            clients.push_back(std::make_unique<Client>(cc));
            clients.back()->Connect("bench");
        }
        // With no clients this merely sleeps through the time. A client asks for the lobby only
        // while its state is Connected.
        auto serviceFor = [&](double seconds) {
            auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            while (std::chrono::steady_clock::now() < end) {
                for (auto& c : clients) {
                    c->Service();
                    if (c->State() == ConnectionState::Connected) c->JoinLobby();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        serviceFor(1.0);  // connected and in the lobby
        clockid_t cpuClock;
        // Gives a clock of the CPU time used by the server's thread, readable from here. The
        // thread must not have been joined yet.
        pthread_getcpuclockid(thread.native_handle(), &cpuClock);
        auto cpuNow = [&] {
            timespec ts{};
            clock_gettime(cpuClock, &ts);
            return ts.tv_sec + ts.tv_nsec * 1e-9;
        };
        double cpu0 = cpuNow();
        uint64_t passes0 = passes;
        serviceFor(2.0);
        // Share of one core over the two seconds: 0.01 s of CPU time gives 0.5 percent.
        cpuPct = 100 * (cpuNow() - cpu0) / 2.0;
        wakeups = double(passes - passes0) / 2.0;
        // The thread uses stop, passes and the server by reference, so it has to be joined before
        // they go out of scope. It ends when RunUntil next evaluates the predicate.
        stop = true;
        thread.join();
    }
    state.counters["server_cpu_pct"] = cpuPct;
    state.counters["passes_per_s"] = wakeups;
}

// --- soak ---

// Windows of the relay load against a room-server process that benchmarks/net/soak started
// (TR_SOAK_PORT), TR_SOAK_WINDOWS windows of TR_SOAK_WINDOW_SECONDS each; every player connects
// at the start of a window and leaves at its end. One line per window on standard error.
void BM_Soak(benchmark::State& state) {
    const char* port = std::getenv("TR_SOAK_PORT");
    if (!port) return state.SkipWithError("run by benchmarks/net/soak, which sets TR_SOAK_PORT");
    // The ?: without a middle operand yields the left side unless it is null. Text that is not a
    // number reads as 0 and is raised to one window; the line below likewise raises short windows
    // to 5 s.
    int windows = std::max(1, std::atoi(std::getenv("TR_SOAK_WINDOWS") ?: "1"));
    double seconds = std::max(5.0, std::atof(std::getenv("TR_SOAK_WINDOW_SECONDS") ?: "60"));
    double worstP99 = 0, worstDelivered = 100;
    // Higher than any possible player count, so the first window replaces it.
    int fewestServed = 1 << 30;
    for (auto _ : state) {
        for (int w = 0; w < windows; ++w) {
            LoadPlan plan;
            plan.port = static_cast<uint16_t>(std::atoi(port));
            plan.measure = seconds;
            // The window number goes into the room names, so a window does not meet rooms the
            // previous one may have left on the same server.
            plan.roomPrefix = "soak " + std::to_string(w) + " room ";
            std::string error;
            LoadResult r = RunLoad(plan, error);
            if (!error.empty()) return state.SkipWithError(error.c_str());
            double delivered = r.expectedDeliveries
                                   ? 100.0 * double(r.deliveries) / double(r.expectedDeliveries)
                                   : 0;
            double p99 = r.Percentile(0.99) * 1000;
            // Written as soon as a window ends, so a long run shows its progress; the counters
            // keep just the worst values over all windows.
            std::fprintf(stderr,
                         "soak window %d: players_served=%d delivered_pct=%.3f "
                         "e2e_p50_ms=%.3f e2e_p99_ms=%.3f\n",
                         w + 1, r.playersServed, delivered, r.Percentile(0.5) * 1000, p99);
            worstP99 = std::max(worstP99, p99);
            worstDelivered = std::min(worstDelivered, delivered);
            fewestServed = std::min(fewestServed, r.playersServed);
        }
    }
    state.counters["windows"] = windows;
    state.counters["fewest_players_served"] = fewestServed;
    state.counters["worst_delivered_pct"] = worstDelivered;
    state.counters["worst_e2e_p99_ms"] = worstP99;
}

}  // namespace

// Listed with the others, yet skipped with a message in runs where TR_SOAK_PORT is not set.
BENCHMARK(BM_Soak)->Name("Soak")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleServer)
    ->Name("IdleServer/clients")
    ->Arg(0)
    ->Arg(20)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// One iteration, since a single pass already lasts several seconds and takes its own percentiles
// over many messages.
BENCHMARK(BM_RelayRoomServer)
    ->Name("Relay/RoomServer")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_RelayBareEnet)
    ->Name("Relay/BareEnet")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
// Has to stay below both relay registrations: benchmarks run in the order they are registered, and
// this one reads what those two stored.
BENCHMARK(BM_RelayComparison)->Name("Relay/Comparison")->Iterations(1);
BENCHMARK(BM_StreamUpdateBytes)->Name("StreamUpdateBytes")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ClockAgreement)->Name("ClockAgreement")->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
