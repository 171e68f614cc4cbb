// The whole service over real sockets: the room-server program and three player processes on
// loopback play the room scenario of the in-process tests (create, join by filter and by name,
// instantiation with data, calls with stamped senders, streams, clock, master switch and the
// leaver's clean-up). Also the room-server's command line.

#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "NetHarness.h"
#include "ProcessRunner.h"
#include "netservice/Client.h"
#include "netservice/EnetTransport.h"

namespace {

using nettest::ProcessRunner;

// Runs the room-server and player programs as child processes and judges them by their output,
// exit codes and metrics page. Servers that clients must reach are started on port 0 and the port
// they got is read from their first line of output. Where a test needs clients it can watch
// closely, it builds SocketPlayers in its own process and drives them with ServiceUntil on the
// real clock. A server exits with 0 when stopped by a signal, 1 when its port is taken and 2 when
// its options or policy file are refused.
const std::string kServer = TR_ROOM_SERVER_PATH;
const std::string kPlayer = TR_E2E_CLIENT_PATH;

// Starts a server on a free port and returns that port, 0 on failure.
int StartServer(std::unique_ptr<ProcessRunner>& server) {
    // The caller gets the process even when the result is 0, so it can print the server's errors.
    server = std::make_unique<ProcessRunner>(
        std::vector<std::string>{kServer, "--port", "0", "--log-level", "warning"});
    std::string line = server->ReadLine(10);
    auto colon = line.rfind(':');
    // Checked before the number is parsed: with an empty line or another message, stoi could throw
    // instead of letting the test fail on port 0.
    if (line.find("listening on 127.0.0.1:") == std::string::npos) return 0;
    return std::stoi(line.substr(colon + 1));
}

TEST(EndToEnd, ThreePlayerProcessesShareARoomThroughTheRoomServer) {
    std::unique_ptr<ProcessRunner> server;
    int port = StartServer(server);
    ASSERT_GT(port, 0) << server->Errors();

    std::vector<std::unique_ptr<ProcessRunner>> players;
    for (int i = 1; i <= 3; ++i) {
        // All three are started before any is waited for, since they have to meet in one room.
        // Their own timeout of 25 is shorter than the wait of 40 below, so a stuck player can end
        // by itself and leave its output to read.
        players.push_back(std::make_unique<ProcessRunner>(
            std::vector<std::string>{kPlayer, "--port", std::to_string(port), "--index",
                                     std::to_string(i), "--timeout", "25"}));
        ASSERT_TRUE(players.back()->Started());
    }
    for (int i = 0; i < 3; ++i) {
        auto& p = *players[i];
        ASSERT_TRUE(p.Wait(40)) << "player " << i + 1 << " did not finish";
        EXPECT_EQ(p.ExitCode(), 0) << p.Output() << p.Errors();
        EXPECT_NE(p.Output().find(": ok"), std::string::npos) << p.Output();
    }

    // Sent only after all the players have finished, so the server stops with its work done.
    server->Signal(SIGTERM);
    ASSERT_TRUE(server->Wait(10));
    EXPECT_EQ(server->ExitCode(), 0) << server->Errors();
}

TEST(RoomServerProgram, ExplainsItselfAndRefusesBadOptionsInOneLine) {
    ProcessRunner help({kServer, "--help"});
    ASSERT_TRUE(help.Wait(10));
    EXPECT_EQ(help.ExitCode(), 0);
    EXPECT_NE(help.Output().find("--max-rooms"), std::string::npos);

    // In turn: a port that is no number, one above 65535, no port at all, an unknown log level and
    // an unknown option. The first entry spells out its type because the loop's list takes its
    // element type from it.
    for (std::vector<std::string> bad : {std::vector<std::string>{kServer, "--port", "x"},
                                         {kServer, "--port", "70000"},
                                         {kServer},
                                         {kServer, "--port", "1", "--log-level", "loud"},
                                         {kServer, "--port", "1", "--bogus"}}) {
        ProcessRunner p(bad);
        ASSERT_TRUE(p.Wait(10));
        EXPECT_EQ(p.ExitCode(), 2) << bad.back();
        std::string errors = p.Errors();
        // Exactly one newline means the complaint is one finished line.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(errors.rfind("room-server: ", 0), 0u) << errors;
    }
}

TEST(RoomServerProgram, SaysClearlyWhenItsPortIsTaken) {
    std::unique_ptr<ProcessRunner> first;
    int port = StartServer(first);
    ASSERT_GT(port, 0);
    ProcessRunner second({kServer, "--port", std::to_string(port)});
    ASSERT_TRUE(second.Wait(10));
    // 1 tells a port that cannot be used from a mistake in the options, which gives 2.
    EXPECT_EQ(second.ExitCode(), 1);
    EXPECT_NE(second.Errors().find("cannot listen on 127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << second.Errors();
    // SIGINT must end the server as cleanly as the SIGTERM used in the other tests.
    first->Signal(SIGINT);
    ASSERT_TRUE(first->Wait(10));
    EXPECT_EQ(first->ExitCode(), 0);
}

}  // namespace

namespace {

TEST(RoomServerProgram, RefusesACallPolicyItCannotReadInOneLine) {
    std::string path = testing::TempDir() + "tr-bad-policy.txt";
    {
        // The inner scope closes the file, so both lines are on disk before the server reads it.
        std::ofstream out(path);
        out << "DamageR anyone\nKickPlayer boss\n";
    }
    for (auto [file, reason] :
         {std::pair<std::string, std::string>{path, path + ", line 2: \"boss\" is none of"},
          {"/nonexistent/policy.txt", "cannot read the call policy /nonexistent/policy.txt"}}) {
        ProcessRunner p({kServer, "--port", "0", "--call-policy", file});
        ASSERT_TRUE(p.Wait(10));
        EXPECT_EQ(p.ExitCode(), 2);
        std::string errors = p.Errors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.rfind("room-server: " + reason, 0), 0u) << errors;
    }
    std::remove(path.c_str());
}

}  // namespace

namespace {

using netservice::Client;
using netservice::ClientConfig;
using netservice::ConnectionState;

// A client of the test process on a real server, serviced by hand.
struct SocketPlayer {
    // The client is given the address of `events`, so a SocketPlayer must stay where it was built;
    // the tests hand it around by pointer.
    explicit SocketPlayer(int port) {
        ClientConfig config;
        config.logger = netservice::Logger(netservice::LogLevel::Off, nullptr);
        config.transportFactory = [port] {
            return std::make_unique<netservice::EnetClientTransport>(
                netservice::EnetClientConfig{"127.0.0.1", static_cast<uint16_t>(port), 5});
        };
        client = std::make_unique<Client>(config);
        client->SetListener(&events);
    }
    std::unique_ptr<Client> client;
    nettest::Recorder events;
};

// Clients make progress only while serviced, so every player whose link matters must be in the
// list, even when the condition concerns another. The condition is tried once more after the
// deadline, which catches a change made in the last round.
bool ServiceUntil(std::vector<SocketPlayer*> players, const std::function<bool()>& done,
                  double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        for (auto* p : players) p->client->Service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// Gives 0 when there is no colon or no number after it. Unlike StartServer it does not look at the
// rest of the line, so callers must check the result.
int PortIn(const std::string& line) {
    auto colon = line.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

TEST(RoomServerProgram, ServesMetricsOnLoopbackAndDrainsOnSigterm) {
    // Level info is needed for the log checks at the end, which look for the draining message.
    ProcessRunner server({kServer, "--port", "0", "--metrics-port", "0", "--log-level", "info"});
    int port = PortIn(server.ReadLine(10));
    std::string metricsLine = server.ReadLine(10);
    ASSERT_NE(metricsLine.find("metrics on 127.0.0.1:"), std::string::npos) << metricsLine;
    int metricsPort = PortIn(metricsLine.substr(0, metricsLine.rfind('/')));
    ASSERT_GT(port, 0);
    ASSERT_GT(metricsPort, 0);

    SocketPlayer a(port), b(port);
    ASSERT_TRUE(a.client->Connect("v1"));
    ASSERT_TRUE(b.client->Connect("v1"));
    ASSERT_TRUE(ServiceUntil({&a, &b}, [&] {
        return a.client->State() == ConnectionState::Connected &&
               b.client->State() == ConnectionState::Connected;
    }));
    ASSERT_TRUE(a.client->CreateRoom("Arena", {}));
    ASSERT_TRUE(ServiceUntil({&a, &b}, [&] { return a.client->InRoom(); }));

    httplib::Client http("127.0.0.1", metricsPort);
    std::string body;
    // Figures are taken once a second.
    ASSERT_TRUE(ServiceUntil(
        {&a, &b},
        [&] {
            auto res = http.Get("/metrics");
            body = res ? res->body : "";
            // The newlines on both sides pin the whole line, so neither "room_server_rooms 10" nor
            // a longer name ending the same way matches.
            return body.find("\nroom_server_rooms 1\n") != std::string::npos;
        },
        5))
        << body;
    // Only the client in the room counts as a player; both count as connections.
    EXPECT_NE(body.find("\nroom_server_players 1\n"), std::string::npos) << body;
    EXPECT_NE(body.find("\nroom_server_connections 2\n"), std::string::npos) << body;
    EXPECT_NE(body.find("room_server_added_latency_seconds{quantile=\"0.99\"}"), std::string::npos);

    server.Signal(SIGTERM);
    // The clients must still be serviced after the signal, or they would never read the server's
    // goodbye.
    ASSERT_TRUE(ServiceUntil(
        {&a, &b},
        [&] { return a.events.Saw("ConnectionFailed 4") && b.events.Saw("ConnectionFailed 4"); },
        5));
    ASSERT_TRUE(server.Wait(5));
    EXPECT_EQ(server.ExitCode(), 0);
    // Every log line is key=value pairs.
    std::istringstream errors(server.Errors());
    // regex_match has to cover the whole line, so text before or after the pairs fails too.
    std::regex structured(R"(time=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z level=\w+ msg=".*")");
    int lines = 0;
    for (std::string line; std::getline(errors, line); ++lines) {
        EXPECT_TRUE(std::regex_match(line, structured)) << line;
    }
    // Without this an empty log would pass, as the loop would have had nothing to check.
    EXPECT_GE(lines, 2);
    EXPECT_NE(server.Errors().find("msg=\"draining: no new connections or rooms; telling 2 "
                                   "clients\""),
              std::string::npos)
        << server.Errors();
}

TEST(RoomServerProgram, HoldsNoMoreClientsThanAllowed) {
    struct Case {
        std::vector<std::string> args;
    };
    // Both limits must give the same result, because all three clients come from the loopback
    // address.
    for (const Case& k : {Case{{"--max-clients", "2"}}, Case{{"--max-per-address", "2"}}}) {
        std::vector<std::string> argv{kServer, "--port", "0", "--log-level", "warning"};
        argv.insert(argv.end(), k.args.begin(), k.args.end());
        ProcessRunner server(argv);
        int port = PortIn(server.ReadLine(10));
        ASSERT_GT(port, 0);
        SocketPlayer a(port), b(port), c(port);
        for (auto* p : {&a, &b, &c}) ASSERT_TRUE(p->client->Connect("v1"));
        ASSERT_TRUE(ServiceUntil({&a, &b, &c}, [&] {
            int connected = 0, refused = 0;
            for (auto* p : {&a, &b, &c}) {
                connected += p->client->State() == ConnectionState::Connected;
                refused += p->events.Saw("UserLimitReached");
            }
            // Which client is refused is left open, since over real sockets the requests need not
            // arrive in the order they were made.
            return connected == 2 && refused == 1;
        })) << k.args[0];
        server.Signal(SIGTERM);
        // The drain ends as soon as the clients have acknowledged the goodbye.
        EXPECT_TRUE(ServiceUntil({&a, &b, &c}, [&] { return server.Wait(0.01); }, 5));
    }
}

}  // namespace
