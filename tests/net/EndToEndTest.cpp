// The whole service over real sockets: the room-server program and three player processes on
// loopback play the room scenario of the in-process tests (create, join by filter and by name,
// instantiation with data, calls with stamped senders, streams, clock, master switch and the
// leaver's clean-up). Also the room-server's command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>

#include "ProcessRunner.h"

namespace {

using nettest::ProcessRunner;

const std::string kServer = TR_ROOM_SERVER_PATH;
const std::string kPlayer = TR_E2E_CLIENT_PATH;

// Starts a server on a free port and returns that port, 0 on failure.
int StartServer(std::unique_ptr<ProcessRunner>& server) {
    server = std::make_unique<ProcessRunner>(
        std::vector<std::string>{kServer, "--port", "0", "--log-level", "warning"});
    std::string line = server->ReadLine(10);
    auto colon = line.rfind(':');
    if (line.find("listening on 127.0.0.1:") == std::string::npos) return 0;
    return std::stoi(line.substr(colon + 1));
}

TEST(EndToEnd, ThreePlayerProcessesShareARoomThroughTheRoomServer) {
    std::unique_ptr<ProcessRunner> server;
    int port = StartServer(server);
    ASSERT_GT(port, 0) << server->Errors();

    std::vector<std::unique_ptr<ProcessRunner>> players;
    for (int i = 1; i <= 3; ++i) {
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

    server->Signal(SIGTERM);
    ASSERT_TRUE(server->Wait(10));
    EXPECT_EQ(server->ExitCode(), 0) << server->Errors();
}

TEST(RoomServerProgram, ExplainsItselfAndRefusesBadOptionsInOneLine) {
    ProcessRunner help({kServer, "--help"});
    ASSERT_TRUE(help.Wait(10));
    EXPECT_EQ(help.ExitCode(), 0);
    EXPECT_NE(help.Output().find("--max-rooms"), std::string::npos);

    for (std::vector<std::string> bad : {std::vector<std::string>{kServer, "--port", "x"},
                                         {kServer, "--port", "70000"},
                                         {kServer},
                                         {kServer, "--port", "1", "--log-level", "loud"},
                                         {kServer, "--port", "1", "--bogus"}}) {
        ProcessRunner p(bad);
        ASSERT_TRUE(p.Wait(10));
        EXPECT_EQ(p.ExitCode(), 2) << bad.back();
        std::string errors = p.Errors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.rfind("room-server: ", 0), 0u) << errors;
    }
}

TEST(RoomServerProgram, SaysClearlyWhenItsPortIsTaken) {
    std::unique_ptr<ProcessRunner> first;
    int port = StartServer(first);
    ASSERT_GT(port, 0);
    ProcessRunner second({kServer, "--port", std::to_string(port)});
    ASSERT_TRUE(second.Wait(10));
    EXPECT_EQ(second.ExitCode(), 1);
    EXPECT_NE(second.Errors().find("cannot listen on 127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << second.Errors();
    first->Signal(SIGINT);
    ASSERT_TRUE(first->Wait(10));
    EXPECT_EQ(first->ExitCode(), 0);
}

}  // namespace

namespace {

TEST(RoomServerProgram, RefusesACallPolicyItCannotReadInOneLine) {
    std::string path = testing::TempDir() + "tr-bad-policy.txt";
    {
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
