#include "NamespacePair.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace nettest {

namespace {

namespace fs = std::filesystem;

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The daemons give their pid through a file; 0 when there is none.
pid_t PidIn(const fs::path& file) {
    std::ifstream in(file);
    pid_t pid = 0;
    in >> pid;
    return pid > 1 ? pid : 0;
}

}  // namespace

std::string IpProgram() {
    for (const char* p : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
        if (access(p, X_OK) == 0) return p;
    }
    return "ip";
}

NamespacePair::NamespacePair(LinkDelay delay) {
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
    if (delay.ms > 0 && (!Run("command -v vde_switch") || !Run("command -v wirefilter"))) {
        why = "vde_switch or wirefilter (vde2) is missing";
        return;
    }
    made = Run("ip netns add " + server) && Run("ip netns add " + players);
    made = made && (delay.ms > 0 ? MakeDelayedTaps(id, delay) : MakeVeth(id)) &&
           Run(In(server, "ip link set lo up")) && Run(In(players, "ip link set lo up"));
    if (!made && why.empty()) why = "the namespaces or their link could not be made";
}

bool NamespacePair::MakeVeth(const std::string& id) {
    std::string srvVeth = "trs" + id, plyVeth = "trp" + id;
    return Run("ip link add " + srvVeth + " netns " + server + " type veth peer name " + plyVeth +
               " netns " + players) &&
           Run(In(server, "ip addr add " + serverIp + "/24 dev " + srvVeth)) &&
           Run(In(players, "ip addr add " + playerIp + "/24 dev " + plyVeth)) &&
           Run(In(server, "ip link set " + srvVeth + " up")) &&
           Run(In(players, "ip link set " + plyVeth + " up"));
}

bool NamespacePair::MakeDelayedTaps(const std::string& id, LinkDelay delay) {
    vdeDir_ = (fs::temp_directory_path() / ("tr-vde-" + id)).string();
    fs::remove_all(vdeDir_);
    fs::create_directories(vdeDir_);
    std::string srvTap = "trs" + id, plyTap = "trp" + id, hub = vdeDir_ + "/hub";
    // The hub's socket is a file, so the wirefilter in the other namespace reaches it.
    if (!Run(In(server, "vde_switch --daemon --hub --tap " + srvTap + " --sock " + hub +
                            " --pidfile " + vdeDir_ + "/hub.pid")))
        return false;
    // -N: a frame that drew a shorter delay may overtake the one before it.
    if (!Run(In(players, "wirefilter --daemon -N --pidfile " + vdeDir_ + "/filter.pid -v " + hub +
                             ":tap://" + plyTap + " -d " + std::to_string(delay.ms) + "+" +
                             std::to_string(delay.jitterMs) + "U")))
        return false;
    // Both daemons have made their tap device before they detach; wait a little all the same.
    bool taps = false;
    for (int i = 0; i < 50 && !taps; ++i) {
        taps =
            Run(In(server, "ip link show " + srvTap)) && Run(In(players, "ip link show " + plyTap));
        if (!taps) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!taps) {
        why = "the vde hub or the wirefilter made no tap device";
        return false;
    }
    return Run(In(server, "ip addr add " + serverIp + "/24 dev " + srvTap)) &&
           Run(In(players, "ip addr add " + playerIp + "/24 dev " + plyTap)) &&
           Run(In(server, "ip link set " + srvTap + " up")) &&
           Run(In(players, "ip link set " + plyTap + " up"));
}

NamespacePair::~NamespacePair() {
    if (!vdeDir_.empty()) {
        for (const char* file : {"filter.pid", "hub.pid"}) {
            if (pid_t pid = PidIn(fs::path(vdeDir_) / file)) kill(pid, SIGTERM);
        }
        std::error_code ignored;  // the daemons remove their pid files as they go
        fs::remove_all(vdeDir_, ignored);
    }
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
