#pragma once
// Two network namespaces joined by a veth pair, made by the test and removed again, with loss
// set per namespace through nftables. Where they cannot be made (not root, no ip or nft),
// `made` is false and `why` says so, for the test to skip with.

#include <string>

namespace nettest {

// The ip program: ProcessRunner does not search PATH.
std::string IpProgram();

class NamespacePair {
public:
    NamespacePair();
    ~NamespacePair();
    NamespacePair(const NamespacePair&) = delete;
    NamespacePair& operator=(const NamespacePair&) = delete;

    // The command run inside namespace `ns`.
    static std::string In(const std::string& ns, const std::string& command);
    // Drops `percent` of the UDP datagrams that leave namespace `ns`.
    bool Lose(const std::string& ns, int percent);

    bool made = false;
    std::string why, server, players, serverIp, playerIp;
};

}  // namespace nettest
