// Join latency through a cluster of room servers on loopback (5 servers, 200 players each,
// entering through every server and sent on to the one holding their room) beside the same
// joins on one server alone, and the room directory's operations per second.
//
// Each server runs on a thread of its own as the room-server program runs it; the players are
// the service's client library over ENet, spread over a few threads. A join is timed from the
// request to the client being in the room, redirect and second handshake included.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/ProcessRunner.h"
#include "support/LoopbackPorts.h"
#include "netservice/Client.h"
#include "netservice/EnetTransport.h"
#include "netservice/RoomServer.h"
#include "netservice/cluster/RedisDirectory.h"

namespace {

using namespace netservice;
using Clock = std::chrono::steady_clock;

constexpr int kPlayersPerServer = 200;
constexpr int kClientThreads = 4;

std::string RedisPath() {
    return testsupport::ProgramPath("redis-server");
}

// A Redis of the benchmark's own, emptied for each run.
class BenchRedis {
public:
    // The first benchmark to need Redis launches it here, and later ones share it. A launched
    // process does not accept connections at once, so it is probed up to 500 times with 10 ms
    // between tries, which allows at least five seconds.
    bool Start(std::string& error) {
        if (process) return true;
        if (RedisPath().empty()) {
            error = "redis-server is not installed (scripts/install-deps installs it)";
            return false;
        }
        port = testsupport::FreeTcpPort();
        // With the append-only file off, Redis does not log each write to disk, which would
        // otherwise be part of the measured times.
        process = std::make_unique<nettest::ProcessRunner>(std::vector<std::string>{
            RedisPath(), "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
            "--appendonly", "no"});
        for (int i = 0; i < 500; ++i) {
            RedisDirectoryConfig c;
            c.port = static_cast<uint16_t>(port);
            c.logger = Logger(LogLevel::Off, nullptr);
            RedisDirectory probe(c);
            if (probe.Open()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        error = "redis-server did not start";
        return false;
    }
    ~BenchRedis() {
        // Nothing in this Redis is worth keeping, so it is killed without an orderly shutdown.
        if (process) process->Signal(SIGKILL);
    }
    int port = 0;

private:
    std::unique_ptr<nettest::ProcessRunner> process;
};

// The static is built on first use and destroyed at program exit, so one process serves every
// benchmark that asks for it.
BenchRedis& SharedRedis() {
    static BenchRedis redis;
    return redis;
}

// Gives bench1:, bench2: and so on. Redis is not flushed between runs, so the new prefix is what
// keeps a run from seeing rooms that an earlier one left behind.
std::string FreshPrefix() {
    static int run = 0;
    return "bench" + std::to_string(++run) + ":";
}

// One room server on its own thread.
class ServerThread {
public:
    // The order matters: the transport must be bound before its port can go into the directory's
    // address, and the directory must be open before the server gets a pointer to it. A redisPort
    // of 0 leaves the directory out, and the server runs alone.
    bool Start(int redisPort, const std::string& prefix, std::string& error) {
        EnetServerConfig tc;
        tc.maxPeers = 4000;
        transport = EnetServerTransport::Create(tc, error);
        if (!transport) return false;
        port = transport->Port();
        RoomServerConfig config;
        config.logger = Logger(LogLevel::Off, nullptr);
        config.maxConnectionsPerAddress = 0;
        if (redisPort) {
            RedisDirectoryConfig dc;
            dc.port = static_cast<uint16_t>(redisPort);
            dc.address = "127.0.0.1:" + std::to_string(port);
            dc.prefix = prefix;
            dc.logger = config.logger;
            directory = std::make_unique<RedisDirectory>(dc);
            if (!directory->Open()) {
                error = "the directory cannot be reached";
                return false;
            }
            config.directory = directory.get();
        }
        server = std::make_unique<RoomServer>(*transport, clock, config);
        // Done on the caller's thread before the server's own thread starts, so a server is
        // registered by the time Start returns and the two threads never service it at once.
        server->Service(0);  // registers
        thread = std::thread([this] { server->RunUntil([this] { return stop.load(); }); });
        return true;
    }
    ~ServerThread() {
        // The thread uses the members of this object, so it must have ended before they are
        // destroyed.
        stop = true;
        if (thread.joinable()) thread.join();
    }
    uint16_t port = 0;
    std::unique_ptr<RedisDirectory> directory;
    std::unique_ptr<RoomServer> server;

private:
    std::unique_ptr<EnetServerTransport> transport;
    SteadyClock clock;
    std::thread thread;
    std::atomic<bool> stop{false};
};

// What went wrong for a player whose join did not end in a room.
struct FailureNote : ClientListener {
    // Holds the latest failure only, and stays empty for a join that simply ran out of time.
    std::string what;
    void OnCreateRoomFailed(ErrorCode c) override { what = ErrorText(c); }
    void OnJoinRoomFailed(ErrorCode c) override { what = ErrorText(c); }
    void OnJoinRandomFailed(ErrorCode c) override { what = ErrorText(c); }
    void OnConnectionFailed(DisconnectCause c) override { what = CauseText(c); }
};

// Each player ends up either in latencies or in failed, so the two together make up the number of
// players.
struct JoinFigures {
    std::vector<double> latencies;  // seconds
    uint64_t redirects = 0;
    size_t failed = 0;
};

// Takes a copy because it sorts. The index is q times the size, rounded down: for 1000 values,
// 0.99 picks index 990, the 991st smallest. The min keeps a q of 1 inside the vector, and no
// values give 0.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// Every player connects to its entry point, then asks for a City PvP match, a few at a time
// per thread, as players arriving over a second would.
JoinFigures JoinAll(const std::vector<uint16_t>& entries, int players) {
    // Shared by the client threads, which take the mutex only once their own joins are over, so
    // that waiting for the lock never enters a latency.
    JoinFigures figures;
    std::mutex mutex;
    auto run = [&](int thread) {
        std::vector<std::unique_ptr<Client>> clients;
        std::vector<std::unique_ptr<FailureNote>> notes;
        // Thread 1 of 4 takes players 1, 5, 9 and so on. A client belongs to one thread for its
        // whole life and needs no lock.
        for (int i = thread; i < players; i += kClientThreads) {
            ClientConfig cc;
            cc.logger = Logger(LogLevel::Off, nullptr);
            // Players go round the entry points in turn: with five servers, player 7 enters at
            // index 2.
            uint16_t port = entries[static_cast<size_t>(i) % entries.size()];
            // The port is captured by value because the factory can be called after this pass of
            // the loop, when the local is gone.
            cc.transportFactory = [port] {
                return std::make_unique<EnetClientTransport>(EnetClientConfig{"127.0.0.1", port});
            };
            clients.push_back(std::make_unique<Client>(cc));
            // The client keeps a plain pointer to its note. Each note is allocated separately, so
            // its address stays the same when the vector grows.
            notes.push_back(std::make_unique<FailureNote>());
            clients.back()->SetListener(notes.back().get());
            clients.back()->Connect("bench");
        }
        auto serviceAll = [&] {
            for (auto& c : clients) c->Service();
        };
        // Connecting comes first and is not timed. Players still not connected after 30 seconds go
        // on to the join phase all the same, and count as failed if they never reach a room.
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline &&
               !std::all_of(clients.begin(), clients.end(), [](auto& c) {
                   return c->State() == ConnectionState::Connected;
               })) {
            serviceAll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        RoomOptions options;
        // Ten to a room means that 1000 players need at least 100 rooms, so the run measures
        // creating rooms as well as joining them.
        options.maxPlayers = 10;
        options.properties = {{"mode", uint8_t{0}}, {"map", uint8_t{3}}};
        options.lobbyKeys = {"mode", "map"};
        PropertyMap filter{{"mode", int32_t{0}}, {"map", int32_t{3}}};
        std::vector<Clock::time_point> asked(clients.size());
        // -1 marks a player who is not in a room yet; the loop below and the final count both rely
        // on it.
        std::vector<double> latency(clients.size(), -1);
        // Clients below next have sent their request; done counts those that have reached a room.
        size_t next = 0, done = 0;
        auto pace = Clock::now();
        deadline = Clock::now() + std::chrono::seconds(60);
        while (done < clients.size() && Clock::now() < deadline) {
            // About 250 joins a second per thread.
            if (next < clients.size() && Clock::now() >= pace) {
                asked[next] = Clock::now();
                clients[next]->JoinOrCreateRoom(filter, 10, "", options);
                ++next;
                // The pace moves on from the planned time, not from now, so a slow pass is caught
                // up by the following ones. Four threads at 4 ms each make about 1000 requests a
                // second, which spreads 1000 players over one second.
                pace += std::chrono::milliseconds(4);
            }
            serviceAll();
            for (size_t k = 0; k < next; ++k) {
                // Arrival is noticed by polling, so a latency can include the servicing of the
                // thread's other clients and the short sleep below.
                if (latency[k] >= 0 || !clients[k]->InRoom()) continue;
                latency[k] = std::chrono::duration<double>(Clock::now() - asked[k]).count();
                ++done;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::lock_guard lock(mutex);
        for (size_t k = 0; k < clients.size(); ++k) {
            if (latency[k] >= 0) {
                figures.latencies.push_back(latency[k]);
            } else {
                ++figures.failed;
                std::fprintf(stderr, "a join did not end in a room: %s (%s)\n",
                             notes[k]->what.c_str(), clients[k]->StateName());
            }
            // Redirects are added for failed players too, so the figure can exceed what the
            // successful joins followed.
            figures.redirects += clients[k]->Stats().redirectsFollowed;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kClientThreads; ++t) threads.emplace_back(run, t);
    // run refers to locals of this function, so the threads must end before it returns.
    for (auto& t : threads) t.join();
    return figures;
}

void Report(benchmark::State& state, const JoinFigures& f) {
    state.counters["joins"] = static_cast<double>(f.latencies.size());
    state.counters["failed"] = static_cast<double>(f.failed);
    state.counters["redirects"] = static_cast<double>(f.redirects);
    // Latencies are in seconds: 0.0123 is reported as 12.3 ms.
    state.counters["p50_ms"] = Quantile(f.latencies, 0.5) * 1000;
    state.counters["p99_ms"] = Quantile(f.latencies, 0.99) * 1000;
}

// Starting and stopping the servers happens inside the timed loop, so the time reported for the
// iteration is not a join time; the latency counters set by Report are the figures to read.
void BM_ClusterJoin(benchmark::State& state) {
    const int servers = static_cast<int>(state.range(0));
    std::string error;
    if (!SharedRedis().Start(error)) return state.SkipWithError(error.c_str());
    for (auto _ : state) {
        std::string prefix = FreshPrefix();
        std::vector<std::unique_ptr<ServerThread>> cluster;
        std::vector<uint16_t> entries;
        // The whole cluster is up before the first player connects, since a player may enter at
        // any of its servers.
        for (int s = 0; s < servers; ++s) {
            cluster.push_back(std::make_unique<ServerThread>());
            if (!cluster.back()->Start(SharedRedis().port, prefix, error)) {
                return state.SkipWithError(error.c_str());
            }
            entries.push_back(cluster.back()->port);
        }
        JoinFigures f = JoinAll(entries, servers * kPlayersPerServer);
        Report(state, f);
        DirectoryCounters d;
        // Each server's directory counts its own operations, so the cluster's figure is their sum.
        for (auto& s : cluster) d.operations += s->server->Directory()->Counters().operations;
        state.counters["directory_ops"] = static_cast<double>(d.operations);
    }
}
// One iteration is one full run, and the counters are overwritten by each. Real time is used
// because the work is done on other threads, whose CPU time the benchmark thread does not show.
BENCHMARK(BM_ClusterJoin)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same thousand joins on one server without a cluster.
void BM_SingleServerJoin(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        ServerThread alone;
        if (!alone.Start(0, "", error)) return state.SkipWithError(error.c_str());
        // 5 times 200 is the same 1000 players as the cluster run with Arg(5); change both
        // together or the two no longer compare.
        JoinFigures f = JoinAll({alone.port}, 5 * kPlayersPerServer);
        Report(state, f);
    }
}
BENCHMARK(BM_SingleServerJoin)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A directory holding 100 rooms of one server, seen from another server.
struct DirectoryWithRooms {
    explicit DirectoryWithRooms(int port) {
        std::string prefix = FreshPrefix();
        auto make = [&](const std::string& address) {
            RedisDirectoryConfig c;
            c.port = static_cast<uint16_t>(port);
            c.address = address;
            c.prefix = prefix;
            // The join and list benchmarks send no further heartbeats, so the rooms must stay
            // listed for the whole measurement.
            c.expiry = 60;
            c.logger = Logger(LogLevel::Off, nullptr);
            auto d = std::make_unique<RedisDirectory>(c);
            d->Open();
            return d;
        };
        // These addresses only tell the two directories apart; no room server listens behind them
        // here.
        holder = make("127.0.0.1:1");
        entry = make("127.0.0.1:2");
        for (int i = 0; i < 100; ++i) {
            DirectoryRoom r;
            r.appVersion = "bench";
            r.name = "Room " + std::to_string(i);
            // Only the last room matches the filter, and it never fills: every random join
            // looks at all hundred.
            r.options.properties = {{"map", uint8_t(i == 99 ? 3 : 1)}};
            r.options.lobbyKeys = {"map"};
            r.players = 5;
            rooms.push_back(r);
        }
        // The holder publishes the hundred rooms and the entry publishes none, so a room found
        // through the entry is on the other server.
        holder->Heartbeat(0, 500, rooms);
        entry->Heartbeat(0, 0, {});
    }
    std::unique_ptr<RedisDirectory> holder, entry;
    std::vector<DirectoryRoom> rooms;
};

void BM_DirectoryRandomJoin(benchmark::State& state) {
    std::string error;
    if (!SharedRedis().Start(error)) return state.SkipWithError(error.c_str());
    DirectoryWithRooms d(SharedRedis().port);
    // The filter holds a 32-bit 3 while the room holds a byte 3. They have to compare as equal, or
    // no room would match and the check after the loop would report an error.
    SeatRequest q{.kind = SeatRequest::Kind::Random, .appVersion = "bench",
                  .expected = {{"map", int32_t{3}}}, .hardLimit = 1000000000};
    size_t redirected = 0;
    for (auto _ : state) {
        redirected += d.entry->Reserve(q).kind == SeatOutcome::Kind::Elsewhere;
    }
    // A refused reservation may cost less than a granted one, so a single miss makes the whole
    // figure an error.
    if (redirected != state.iterations()) state.SkipWithError("a reservation failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectoryRandomJoin)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DirectoryJoinByNameAndClaim(benchmark::State& state) {
    std::string error;
    if (!SharedRedis().Start(error)) return state.SkipWithError(error.c_str());
    DirectoryWithRooms d(SharedRedis().port);
    SeatRequest q{.kind = SeatRequest::Kind::ByName, .appVersion = "bench", .name = "Room 7",
                  .hardLimit = 1000000000};
    size_t claimed = 0;
    for (auto _ : state) {
        // A reservation made at the entry yields a token that is claimed at the holder, as when a
        // player is sent on. If Reserve fails, it shows up as a claim that is not Here.
        SeatOutcome seat = d.entry->Reserve(q);
        claimed += d.holder->Claim(seat.token).kind == SeatOutcome::Kind::Here;
    }
    if (claimed != state.iterations()) state.SkipWithError("a claim failed");
    state.SetItemsProcessed(2 * state.iterations());  // two directory operations each
}
BENCHMARK(BM_DirectoryJoinByNameAndClaim)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DirectoryList(benchmark::State& state) {
    std::string error;
    if (!SharedRedis().Start(error)) return state.SkipWithError(error.c_str());
    DirectoryWithRooms d(SharedRedis().port);
    std::vector<ListedRoom> listed;
    for (auto _ : state) {
        d.entry->List("bench", listed);
        // Keeps the compiler from treating the list as unused and dropping work.
        benchmark::DoNotOptimize(listed.data());
    }
    // The same vector is passed on every iteration, so exactly 100 also shows that List replaces
    // its contents instead of adding to them.
    if (listed.size() != 100) state.SkipWithError("the list is incomplete");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectoryList)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DirectoryHeartbeat(benchmark::State& state) {
    std::string error;
    if (!SharedRedis().Start(error)) return state.SkipWithError(error.c_str());
    DirectoryWithRooms d(SharedRedis().port);
    double now = 0;
    // The time is made up, 100 then 200 then 300, so nothing waits for a real interval. Every call
    // carries all hundred rooms, and one item in the figures is one such heartbeat, not one room.
    for (auto _ : state) d.holder->Heartbeat(now += 100, 500, d.rooms);
    state.SetItemsProcessed(state.iterations());
    state.counters["rooms"] = 100;
}
BENCHMARK(BM_DirectoryHeartbeat)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
