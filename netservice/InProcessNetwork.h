#pragma once
// A network inside one process for tests and simulations: the room server and any number of
// clients exchange the same datagrams as over UDP, delayed by a settable latency and jitter, with
// loss on the stream channel, on the time of a Clock. With a ManualClock and a fixed seed a whole
// room runs deterministically in one thread. Not thread-safe.
//
// Faults are set per link (both directions): latency and jitter, loss, duplication and
// reordering. Reliable datagrams behave as over ENet: a lost one is sent again, so loss delays
// it (and every later one, which waits in order); duplicates are recognised and reordering is
// undone. Stream datagrams are lost, duplicated and reordered as they are over the Internet,
// and the receiver's own sequencing must cope.

#include <cstdint>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "netservice/Clock.h"
#include "netservice/Transport.h"

namespace netservice {

struct LinkConditions {
    double latency = 0;    // one way, seconds
    double jitter = 0;     // extra one-way delay, uniform in [0, jitter]
    double loss = 0;       // chance that a datagram is lost on the way
    double duplicate = 0;  // chance that a datagram arrives twice
    double reorder = 0;    // chance that a datagram is held back behind later ones
    // How long ENet waits before sending a lost reliable datagram again (at least this, and
    // at least a round trip).
    static constexpr double kResendDelay = 0.05;
    // How far a held-back datagram falls behind.
    static constexpr double kReorderDelay = 0.15;
};

struct LinkCounters {
    uint64_t datagrams[kChannelCount] = {};
    uint64_t bytes[kChannelCount] = {};
};

class InProcessNetwork {
public:
    explicit InProcessNetwork(const Clock& clock, uint32_t seed = 1);
    ~InProcessNetwork();
    InProcessNetwork(const InProcessNetwork&) = delete;
    InProcessNetwork& operator=(const InProcessNetwork&) = delete;

    // nullptr when the address is taken.
    std::unique_ptr<ServerTransport> Listen(const std::string& address);
    // `name` identifies the client in Counters(), SetConditions() and Sever(); it must be unique.
    std::unique_ptr<ClientTransport> MakeClient(const std::string& serverAddress,
                                                const std::string& name);

    // Conditions of links made afterwards, and of one client's link (both directions).
    void SetDefaultConditions(const LinkConditions& conditions) { defaults = conditions; }
    void SetConditions(const std::string& clientName, const LinkConditions& conditions);
    // Cuts a client's link both ways without a word, as a pulled cable: each end then times out.
    void Sever(const std::string& clientName);

    // What an endpoint (a client name or a server address) has received so far.
    LinkCounters Counters(const std::string& name) const;

    const Clock& GetClock() const { return clock; }

private:
    friend class InProcessServer;
    friend class InProcessClient;

    enum class Kind : uint8_t { Connect, Accept, Data, Disconnect, TimeOut };

    struct Packet {
        double deliverAt;
        uint64_t order;
        Kind kind;
        int from;  // node id
        int link;  // the client node whose connection carries it
        Channel channel = Channel::Reliable;
        uint32_t reason = 0;
        std::vector<uint8_t> data;
        bool operator>(const Packet& o) const {
            return deliverAt != o.deliverAt ? deliverAt > o.deliverAt : order > o.order;
        }
    };

    struct Node {
        std::string name;
        bool isServer = false;
        std::priority_queue<Packet, std::vector<Packet>, std::greater<>> inbox;
        LinkCounters counters;
        // Client nodes: their server and link. Server nodes: clients by peer id.
        int server = -1;
        PeerId peerId = 0;
        bool linked = false;  // the connection is established or being established
        bool severed = false;
        LinkConditions conditions;
        double timeout = 10;              // client: silence it tolerates
        double lastReliableToServer = 0;  // keeps reliable datagrams in order
        double lastReliableToClient = 0;
        std::unordered_map<PeerId, int> clients;         // server only
        std::unordered_map<PeerId, double> peerTimeout;  // server only
        std::unordered_map<int, PeerId> peerOfNode;      // server only
        PeerId nextPeer = 1;
    };

    int AddNode(const std::string& name, bool isServer);
    void RemoveNode(int id);
    Node* Find(int id);
    int FindByName(const std::string& name) const;
    // Queues a datagram from `from` to `to` over the client link `clientNode`.
    void Post(int from, int to, int clientNode, Kind kind, Channel channel, uint32_t reason,
              std::span<const uint8_t> data);
    double DelayFor(const Node& client);
    bool Chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(random) < p; }
    void Deliver(int nodeId, TransportSink& sink);
    void DropLink(int clientNode, bool tellServer, bool tellClient, uint32_t reason);

    const Clock& clock;
    std::mt19937 random;
    LinkConditions defaults;
    std::unordered_map<int, Node> nodes;
    int nextNode = 1;
    uint64_t nextOrder = 0;
};

}  // namespace netservice
