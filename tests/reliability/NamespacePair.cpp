#include "NamespacePair.h"

#include <unistd.h>

#include <cstdlib>

namespace nettest {

namespace {

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

std::string IpProgram() {
    for (const char* p : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
        if (access(p, X_OK) == 0) return p;
    }
    return "ip";
}

NamespacePair::NamespacePair() {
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
           Run("ip link add " + srvVeth + " netns " + server + " type veth peer name " + plyVeth +
               " netns " + players) &&
           Run(In(server, "ip addr add " + serverIp + "/24 dev " + srvVeth)) &&
           Run(In(players, "ip addr add " + playerIp + "/24 dev " + plyVeth)) &&
           Run(In(server, "ip link set " + srvVeth + " up")) &&
           Run(In(players, "ip link set " + plyVeth + " up")) &&
           Run(In(server, "ip link set lo up")) && Run(In(players, "ip link set lo up"));
    if (!made) why = "the namespaces or their link could not be made";
}

NamespacePair::~NamespacePair() {
    Run("ip netns del " + server);
    Run("ip netns del " + players);
}

std::string NamespacePair::In(const std::string& ns, const std::string& command) {
    return "ip netns exec " + ns + " " + command;
}

bool NamespacePair::Lose(const std::string& ns, int percent) {
    return Run(In(ns, "nft add table inet trloss")) &&
           Run(In(ns, "nft 'add chain inet trloss out { type filter hook output priority 0; }'")) &&
           Run(In(ns, "nft add rule inet trloss out meta l4proto udp numgen random mod 100 '<' " +
                          std::to_string(percent) + " drop"));
}

}  // namespace nettest
