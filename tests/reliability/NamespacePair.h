#pragma once
// Two network namespaces joined by a link, made by the test and removed again, with loss set per
// namespace through nftables. The link is a veth pair, or, for a delay, a tap device in each
// namespace with a vde hub behind the server's and a wirefilter behind the players' that holds
// every frame back by the delay plus or minus the jitter, both ways (this kernel has no netem).
// Where they cannot be made (not root, no ip, nft or vde2), `made` is false and `why` says so,
// for the test to skip with.

#include <string>

namespace nettest {

// The ip program: ProcessRunner does not search PATH.
std::string IpProgram();

struct LinkDelay {
    int ms = 0;        // added each way; 0 for a plain veth link
    int jitterMs = 0;  // each frame's delay drawn evenly from ms ± jitterMs, order not kept
};

class NamespacePair {
public:
    explicit NamespacePair(LinkDelay delay = {});
    ~NamespacePair();
    NamespacePair(const NamespacePair&) = delete;
    NamespacePair& operator=(const NamespacePair&) = delete;

    // The command run inside namespace `ns`.
    static std::string In(const std::string& ns, const std::string& command);
    // Drops `percent` of the UDP datagrams that leave namespace `ns`.
    bool Lose(const std::string& ns, int percent);

    bool made = false;
    std::string why, server, players, serverIp, playerIp;

private:
    bool MakeVeth(const std::string& id);
    bool MakeDelayedTaps(const std::string& id, LinkDelay delay);

    std::string vdeDir_;  // the hub's socket and both daemons' pid files
};

}  // namespace nettest
