/*
 * Simulates a network in memory between servers and clients of one process. Each end is a node
 * with an inbox: Post() works out when a packet arrives, given the latency, loss and other faults
 * of its link, and Deliver() hands a node's due packets to the sink when its transport is
 * serviced. A link's faults and state are kept on the client's node, for both directions. Time
 * comes from the given clock, so nothing arrives until that clock moves far enough. The transports
 * hold a reference to the network, which must outlive them.
 */
#include "netservice/InProcessNetwork.h"

#include <algorithm>

#include "netservice/Errors.h"

namespace netservice {

namespace {
constexpr int kMaxPacketsPerService = 100000;
constexpr double kDefaultPeerTimeout = 10;
}  // namespace

class InProcessServer final : public ServerTransport {
public:
    InProcessServer(InProcessNetwork& net, int node) : net(net), node(node) {}
    ~InProcessServer() override { net.RemoveNode(node); }

    void Service(TransportSink& sink, int) override { net.Deliver(node, sink); }

    void Send(PeerId peer, Channel channel, std::span<const uint8_t> data) override {
        auto* self = net.Find(node);
        auto it = self->clients.find(peer);
        if (it == self->clients.end()) return;
        // The client's node is given twice, as the target and as the link whose conditions apply.
        net.Post(node, it->second, it->second, InProcessNetwork::Kind::Data, channel, 0, data);
    }

    void Flush() override {}

    void Disconnect(PeerId peer, uint32_t reason) override {
        auto* self = net.Find(node);
        auto it = self->clients.find(peer);
        if (it == self->clients.end()) return;
        int client = it->second;
        net.Post(node, client, client, InProcessNetwork::Kind::Disconnect, Channel::Reliable,
                 reason, {});
        // Forgotten at once: what this client still has under way meets an unknown peer in
        // Deliver() and is dropped, and the sink gets no OnDisconnected for it.
        self->peerOfNode.erase(client);
        self->peerTimeout.erase(peer);
        self->clients.erase(it);
    }

    // Every client of the in-process network runs on this one machine.
    std::string PeerAddress(PeerId) const override { return "in-process"; }
    void SetPeerTimeout(PeerId peer, double seconds) override {
        // Used by Sever() to schedule when the server gives this peer up.
        net.Find(node)->peerTimeout[peer] = seconds;
    }

private:
    InProcessNetwork& net;
    int node;
};

class InProcessClient final : public ClientTransport {
public:
    InProcessClient(InProcessNetwork& net, int node, std::string serverAddress)
        : net(net), node(node), serverAddress(std::move(serverAddress)) {}
    ~InProcessClient() override { net.RemoveNode(node); }

    bool Connect() override {
        auto* self = net.Find(node);
        if (self->linked) return false;
        // `linked` covers the attempt as well as the connection. `peerId` stays 0 until the server
        // has taken the Connect packet, and Send() drops data until then.
        self->linked = true;
        self->severed = false;
        self->peerId = 0;
        self->server = net.FindByName(serverAddress);
        if (self->server < 0) {
            // Nobody listens there: like UDP, the attempt just goes unanswered.
            net.Post(node, node, node, InProcessNetwork::Kind::TimeOut, Channel::Reliable, 0, {});
            return true;
        }
        net.Post(node, self->server, node, InProcessNetwork::Kind::Connect, Channel::Reliable, 0,
                 {});
        return true;
    }

    void Service(TransportSink& sink, int) override { net.Deliver(node, sink); }

    void Send(Channel channel, std::span<const uint8_t> data) override {
        auto* self = net.Find(node);
        if (!self->linked || self->peerId == 0) return;
        net.Post(node, self->server, node, InProcessNetwork::Kind::Data, channel, 0, data);
    }

    void Flush() override {}

    void Disconnect(uint32_t reason) override {
        auto* self = net.Find(node);
        if (!self->linked) return;
        if (self->server >= 0 && !self->severed) {
            net.Post(node, self->server, node, InProcessNetwork::Kind::Disconnect,
                     Channel::Reliable, reason, {});
        }
        // The local end hears of it once the other side would have acknowledged.
        net.Post(node, node, node, InProcessNetwork::Kind::Disconnect, Channel::Reliable,
                 static_cast<uint32_t>(DisconnectReason::ClientLeft), {});
        self->linked = false;
    }

    void SetTimeout(double seconds) override { net.Find(node)->timeout = seconds; }

    std::string Describe() const override { return "in-process " + serverAddress; }

    // The same client under a name of its own for the new link.
    std::unique_ptr<ClientTransport> Redirected(const std::string& address) const override {
        // nextNode is the id the new node is about to get, which keeps the names apart: "ann"
        // redirected to "b" while it is 7 becomes "ann to b #7".
        std::string name = net.Find(node)->name + " to " + address + " #" + std::to_string(net.nextNode);
        return net.MakeClient(address, name);
    }

private:
    InProcessNetwork& net;
    int node;
    std::string serverAddress;
};

InProcessNetwork::InProcessNetwork(const Clock& clock, uint32_t seed)
    : clock(clock), random(seed) {}

InProcessNetwork::~InProcessNetwork() = default;

std::unique_ptr<ServerTransport> InProcessNetwork::Listen(const std::string& address) {
    // Servers and clients share one set of names, so a client of that name blocks the address too.
    if (FindByName(address) >= 0) return nullptr;
    return std::make_unique<InProcessServer>(*this, AddNode(address, true));
}

std::unique_ptr<ClientTransport> InProcessNetwork::MakeClient(const std::string& serverAddress,
                                                              const std::string& name) {
    // The server's address is looked up on Connect(), so nobody needs to listen there yet.
    int id = AddNode(name, false);
    nodes[id].conditions = defaults;
    return std::make_unique<InProcessClient>(*this, id, serverAddress);
}

int InProcessNetwork::AddNode(const std::string& name, bool isServer) {
    int id = nextNode++;
    Node& n = nodes[id];
    n.name = name;
    n.isServer = isServer;
    return id;
}

// Tells the other ends before the node disappears. The erase comes last because Post() needs a
// leaving client's own node to find the link.
void InProcessNetwork::RemoveNode(int id) {
    Node* n = Find(id);
    if (!n) return;
    if (n->isServer) {
        for (auto& [peer, client] : n->clients) {
            Post(id, client, client, Kind::Disconnect, Channel::Reliable,
                 static_cast<uint32_t>(DisconnectReason::ServerShutdown), {});
            // Later sends of this client then find no target, and its own removal posts nothing.
            if (Node* c = Find(client)) c->server = -1;
        }
    } else if (n->linked && n->server >= 0 && !n->severed) {
        // A client that goes away says so, as ENet does when its host is destroyed.
        Post(id, n->server, id, Kind::Disconnect, Channel::Reliable,
             static_cast<uint32_t>(DisconnectReason::ClientLeft), {});
    }
    nodes.erase(id);
}

InProcessNetwork::Node* InProcessNetwork::Find(int id) {
    auto it = nodes.find(id);
    return it == nodes.end() ? nullptr : &it->second;
}

int InProcessNetwork::FindByName(const std::string& name) const {
    for (auto& [id, n] : nodes) {
        if (n.name == name) return id;
    }
    return -1;
}

void InProcessNetwork::SetConditions(const std::string& clientName,
                                     const LinkConditions& conditions) {
    // An unknown name gives -1, for which Find() returns nullptr. Packets already posted keep
    // their arrival times.
    if (Node* n = Find(FindByName(clientName))) n->conditions = conditions;
}

// Cuts the link without telling either side. Post() drops what is sent from now on and Deliver()
// ignores data still under way, so each end learns of the cut only when its own time-out runs out.
void InProcessNetwork::Sever(const std::string& clientName) {
    Node* c = Find(FindByName(clientName));
    if (!c || !c->linked || c->severed) return;
    c->severed = true;
    int clientId = FindByName(clientName);
    Post(clientId, clientId, clientId, Kind::TimeOut, Channel::Reliable, 0, {});
    if (Node* s = Find(c->server)) {
        auto it = s->peerOfNode.find(clientId);
        if (it != s->peerOfNode.end()) {
            PeerId peer = it->second;
            auto t = s->peerTimeout.find(peer);
            double timeout = t == s->peerTimeout.end() ? kDefaultPeerTimeout : t->second;
            // Built here because Post() would apply the client's time-out, while the server waits
            // by its own. With the clock at 100 and none set for the peer, it arrives at 110.
            Packet p{clock.Now() + timeout, nextOrder++, Kind::TimeOut, clientId, clientId};
            s->inbox.push(std::move(p));
        }
    }
}

// Packets are counted on delivery to the named node, so lost ones are missing and a duplicate
// counts twice. An unknown name gives empty counters.
LinkCounters InProcessNetwork::Counters(const std::string& name) const {
    for (auto& [id, n] : nodes) {
        if (n.name == name) return n.counters;
    }
    return {};
}

// A latency of 0.05 and a jitter of 0.02 give between 0.05 and 0.07 seconds.
double InProcessNetwork::DelayFor(const Node& client) {
    double d = client.conditions.latency;
    if (client.conditions.jitter > 0) {
        d += std::uniform_real_distribution<double>(0, client.conditions.jitter)(random);
    }
    return d;
}

void InProcessNetwork::Post(int from, int to, int clientNode, Kind kind, Channel channel,
                            uint32_t reason, std::span<const uint8_t> data) {
    Node* target = Find(to);
    Node* link = Find(clientNode);
    if (!target || !link) return;
    double now = clock.Now();
    Packet p{now,        nextOrder++, kind,   from,
             clientNode, channel,     reason, std::vector<uint8_t>(data.begin(), data.end())};
    // Comes before the check for a severed link, because Sever() marks the link first and posts
    // its time-out afterwards.
    if (kind == Kind::TimeOut) {
        // Scheduled for the moment the silent end gives up.
        p.deliverAt = now + link->timeout;
        target->inbox.push(std::move(p));
        return;
    }
    if (link->severed) return;
    const LinkConditions& faults = link->conditions;
    bool stream = kind == Kind::Data && channel == Channel::Stream;
    bool toServer = target->isServer;
    double at = now + DelayFor(*link);
    // A client's notice to itself stands for the server's acknowledgement, so it takes a round
    // trip: 0.1 seconds at a latency of 0.05.
    if (from == to) at = now + 2 * faults.latency;
    if (stream) {
        if (Chance(faults.loss)) return;
        if (Chance(faults.reorder)) at += LinkConditions::kReorderDelay + faults.jitter;
        if (Chance(faults.duplicate)) {
            Packet copy = p;
            copy.order = nextOrder++;
            // DelayFor() less the latency leaves only the jitter, so without jitter the copy
            // follows the original by exactly 1 ms.
            copy.deliverAt = at + DelayFor(*link) - faults.latency + 0.001;
            target->inbox.push(std::move(copy));
        }
    } else {
        // Each lost attempt costs a resend; the rest wait behind it in order.
        double resend = std::max(LinkConditions::kResendDelay, 2 * faults.latency + faults.jitter);
        // Stops after 16 resends, so even a link that loses everything delivers in the end.
        for (int attempt = 0; attempt < 16 && Chance(faults.loss); ++attempt) at += resend;
        double& last = toServer ? link->lastReliableToServer : link->lastReliableToClient;
        // Keeps reliable packets of one direction in order: if resends put an earlier one at 5.3,
        // the next, due at 5.1, is moved to 5.3 as well.
        at = std::max(at, last);
        last = at;
    }
    p.deliverAt = at;
    target->inbox.push(std::move(p));
}

void InProcessNetwork::Deliver(int nodeId, TransportSink& sink) {
    for (int n = 0; n < kMaxPacketsPerService; ++n) {
        // Looked up anew for each packet, since a callback may have destroyed this transport and
        // with it the node.
        Node* self = Find(nodeId);
        if (!self || self->inbox.empty() || self->inbox.top().deliverAt > clock.Now()) return;
        Packet p = self->inbox.top();
        self->inbox.pop();
        Node* link = Find(p.link);
        // A client node that is gone counts as severed: its connects and data are dropped, but a
        // disconnect or time-out still ends the peer on the server.
        bool linkSevered = !link || link->severed;
        if (self->isServer) {
            auto peerIt = self->peerOfNode.find(p.link);
            bool known = peerIt != self->peerOfNode.end();
            switch (p.kind) {
                case Kind::Connect: {
                    if (linkSevered || known) break;
                    PeerId peer = self->nextPeer++;
                    self->clients[peer] = p.link;
                    self->peerOfNode[p.link] = peer;
                    link->peerId = peer;
                    sink.OnConnected(peer);
                    Post(nodeId, p.link, p.link, Kind::Accept, Channel::Reliable, 0, {});
                    break;
                }
                case Kind::Data:
                    if (!known || linkSevered) break;
                    self->counters.datagrams[int(p.channel)]++;
                    self->counters.bytes[int(p.channel)] += p.data.size();
                    sink.OnReceived(peerIt->second, p.channel, p.data);
                    break;
                case Kind::Disconnect:
                case Kind::TimeOut: {
                    if (!known) break;
                    // Copied because the erase below invalidates peerIt. The peer is removed
                    // before the sink hears of it, and a second ending finds it unknown, so its
                    // end is reported once.
                    PeerId peer = peerIt->second;
                    self->clients.erase(peer);
                    self->peerTimeout.erase(peer);
                    self->peerOfNode.erase(peerIt);
                    sink.OnDisconnected(peer, p.kind == Kind::TimeOut ? 0 : p.reason);
                    break;
                }
                case Kind::Accept:
                    break;
            }
        } else {
            switch (p.kind) {
                case Kind::Accept:
                    if (!self->linked || self->severed) break;
                    sink.OnConnected(0);
                    break;
                case Kind::Data:
                    if (!self->linked || self->severed) break;
                    self->counters.datagrams[int(p.channel)]++;
                    self->counters.bytes[int(p.channel)] += p.data.size();
                    sink.OnReceived(0, p.channel, p.data);
                    break;
                case Kind::Disconnect:
                    // A client that called Disconnect() is no longer linked but still has to hear
                    // its own notice, which comes from its own node. A server's notice that
                    // crosses it is ignored.
                    if (p.from != nodeId && !self->linked) break;  // already gone
                    self->linked = false;
                    self->peerId = 0;
                    sink.OnDisconnected(0, p.reason);
                    break;
                case Kind::TimeOut:
                    // A severed client that then called Disconnect() is no longer linked, and
                    // Post() dropped its notice; this time-out is what reports the end. With
                    // neither flag set, the attempt is already over.
                    if (!self->linked && !self->severed) break;
                    if (self->peerId != 0 && !self->severed) break;  // connected meanwhile
                    self->linked = false;
                    self->severed = false;
                    self->peerId = 0;
                    sink.OnDisconnected(0, 0);
                    break;
                case Kind::Connect:
                    break;
            }
        }
    }
}

}  // namespace netservice
