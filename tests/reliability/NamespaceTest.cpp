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

#include "net/ProcessRunner.h"

namespace {

using nettest::ProcessRunner;

// ProcessRunner does not search PATH.
std::string IpProgram() {
    for (const char* p : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
        if (access(p, X_OK) == 0) return p;
    }
    return "ip";
}

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Two namespaces joined by veth, removed again on destruction.
class NamespacePair {
public:
    NamespacePair() {
        std::string id = std::to_string(getpid() % 100000);
        server = "tr-srv-" + id;
        players = "tr-ply-" + id;
        int net = 16 + getpid() % 200;
        serverIp = "10.213." + std::to_string(net) + ".1";
        playerIp = "10.213." + std::to_string(net) + ".2";
        if (geteuid() != 0) {
            why = "network namespaces need root";
            return;
        }
        if (!Run("command -v ip") || !Run("command -v nft")) {
            why = "ip (iproute2) or nft (nftables) is missing";
            return;
        }
        made = Run("ip netns add " + server) && Run("ip netns add " + players);
        std::string srvVeth = "trs" + id, plyVeth = "trp" + id;
        made = made &&
               Run("ip link add " + srvVeth + " netns " + server + " type veth peer name " +
                   plyVeth + " netns " + players) &&
               Run(In(server, "ip addr add " + serverIp + "/24 dev " + srvVeth)) &&
               Run(In(players, "ip addr add " + playerIp + "/24 dev " + plyVeth)) &&
               Run(In(server, "ip link set " + srvVeth + " up")) &&
               Run(In(players, "ip link set " + plyVeth + " up")) &&
               Run(In(server, "ip link set lo up")) && Run(In(players, "ip link set lo up"));
        if (!made) why = "the namespaces or their link could not be made";
    }
    ~NamespacePair() {
        Run("ip netns del " + server);
        Run("ip netns del " + players);
    }
    static std::string In(const std::string& ns, const std::string& command) {
        return "ip netns exec " + ns + " " + command;
    }
    // Drops `percent` of the UDP datagrams that leave the namespace.
    bool Lose(const std::string& ns, int percent) {
        return Run(In(ns, "nft add table inet trloss")) &&
               Run(In(ns,
                      "nft 'add chain inet trloss out { type filter hook output priority 0; }'")) &&
               Run(In(ns,
                      "nft add rule inet trloss out meta l4proto udp numgen random mod 100 '<' " +
                          std::to_string(percent) + " drop"));
    }

    bool made = false;
    std::string why, server, players, serverIp, playerIp;
};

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
