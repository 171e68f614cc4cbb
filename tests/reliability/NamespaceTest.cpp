// The room scenario of the end-to-end test across a real network path: the room-server in one
// network namespace, three player processes in another, joined by a veth pair whose both ends
// drop 10 % of the datagrams (nftables). The test makes the namespaces and removes them; where
// they cannot be made (not root, no ip or nft) it says so and skips.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "NamespacePair.h"
#include "net/ProcessRunner.h"

namespace {

using nettest::IpProgram;
using nettest::NamespacePair;
using nettest::ProcessRunner;

TEST(AcrossNamespaces, ThreePlayersShareARoomOverALinkThatLosesTenPercent) {
    NamespacePair net;
    if (!net.made) GTEST_SKIP() << net.why;
    ASSERT_TRUE(net.Lose(net.server, 10));
    ASSERT_TRUE(net.Lose(net.players, 10));

    ProcessRunner server({IpProgram(), "netns", "exec", net.server, TR_ROOM_SERVER_PATH, "--port",
                          "0", "--bind", net.serverIp, "--log-level", "warning"});
    std::string line = server.ReadLine(10);
    ASSERT_NE(line.find("listening on " + net.serverIp + ":"), std::string::npos)
        << line << server.Errors();
    std::string port = line.substr(line.rfind(':') + 1);

    std::vector<std::unique_ptr<ProcessRunner>> players;
    for (int i = 1; i <= 3; ++i) {
        players.push_back(std::make_unique<ProcessRunner>(std::vector<std::string>{
            IpProgram(), "netns", "exec", net.players, TR_E2E_CLIENT_PATH, "--host", net.serverIp,
            "--port", port, "--index", std::to_string(i), "--timeout", "40"}));
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(players[i]->Wait(60)) << "player " << i + 1;
        EXPECT_EQ(players[i]->ExitCode(), 0) << players[i]->Output() << players[i]->Errors();
        EXPECT_NE(players[i]->Output().find(": ok"), std::string::npos) << players[i]->Output();
    }
    server.Signal(SIGTERM);
    EXPECT_TRUE(server.Wait(10));
}

}  // namespace
