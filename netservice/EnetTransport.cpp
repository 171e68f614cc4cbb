/*
 * Carries messages over UDP through ENet, with a server end that holds many peers and a client end
 * that holds one link. Sends only queue packets in ENet; they leave on the next Flush() or
 * Service(), and Service() is also where connects, arrivals and disconnects reach the sink. The
 * server gives out ids of its own: the ENet peer's data pointer holds the id for incoming events,
 * and a map leads from id to peer for outgoing calls. Nothing here is locked, so a transport must
 * be used by one thread at a time.
 */
#include "netservice/EnetTransport.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace netservice {

namespace {

// Bounds one Service() call so a flood cannot keep the caller from its other work.
constexpr int kMaxEventsPerService = 20000;
constexpr int kSocketBufferBytes = 4 << 20;

enet_uint32 FlagsOf(Channel channel) {
    return channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
}

// Clamps before converting: 0.05 gives 100, 38 gives 38000 and 1000 gives 600000. The lower bound
// also keeps out 0, which enet_peer_timeout reads as a request for its default.
enet_uint32 Millis(double seconds) {
    if (seconds < 0.1) seconds = 0.1;
    if (seconds > 600) seconds = 600;
    return static_cast<enet_uint32>(seconds * 1000.0);
}

// ENet copies the bytes when the packet is created, so the caller may reuse its buffer at once.
// The packet becomes ENet's only when enet_peer_send succeeds; a refused one would leak if it were
// not destroyed here.
void SendOn(ENetPeer* peer, Channel channel, std::span<const uint8_t> data) {
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), FlagsOf(channel));
    if (!packet) return;
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
    }
}

}  // namespace

bool EnsureEnetInitialized() {
    // A function-local static is initialized once even when several threads arrive together. The
    // outcome is kept, so a failed start is not tried again.
    static bool ok = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ok;
}

std::unique_ptr<EnetServerTransport> EnetServerTransport::Create(const EnetServerConfig& config,
                                                                 std::string& error) {
    if (!EnsureEnetInitialized()) {
        error = "the network library could not start";
        return nullptr;
    }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, config.bindAddress.c_str()) != 0) {
        error = "not a numeric IPv4 address: " + config.bindAddress;
        return nullptr;
    }
    address.port = config.port;
    // Cleared because enet_host_create can fail without setting errno, and an old value would then
    // be given as the reason.
    errno = 0;
    ENetHost* host = enet_host_create(&address, config.maxPeers, kChannelCount, 0, 0);
    if (!host) {
        int err = errno;
        error = "cannot listen on " + config.bindAddress + ":" + std::to_string(config.port) +
                ": " + (err ? std::strerror(err) : "the socket could not be opened");
        return nullptr;
    }
    host->maximumPacketSize = config.maxPacketSize;
    // With the default of 65536 bytes a packet, up to 262144 bytes may wait undelivered for one
    // peer.
    host->maximumWaitingData = config.maxPacketSize * 4;
    // Every client's datagrams land in this one socket: room for a moment's worth of thousands of
    // them, so that a server the machine holds back briefly loses none of their acknowledgements
    // (the kernel caps both at net.core.rmem_max and wmem_max).
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    return std::unique_ptr<EnetServerTransport>(new EnetServerTransport(host));
}

EnetServerTransport::~EnetServerTransport() {
    if (host) {
        // Peers already let go by Disconnect() are not in the map; the flush gives their queued
        // packets a last chance to leave. The pointers lead into the host, so it is destroyed
        // last.
        for (auto& [id, peer] : peers) enet_peer_disconnect_now(peer, 0);
        enet_host_flush(host);
        enet_host_destroy(host);
    }
}

uint16_t EnetServerTransport::Port() const {
    return host->address.port;
}

void EnetServerTransport::Service(TransportSink& sink, int waitMs) {
    // One full service pass (socket I/O over every peer) per round; the events it queued are
    // then drained without touching the socket again, which keeps a busy server from scanning
    // all its peers once per datagram.
    ENetEvent event;
    int handled = 0;
    for (int round = 0; round < 4 && handled < kMaxEventsPerService; ++round) {
        // Only the first round may block for waitMs; the later ones poll. A result of 0 means no
        // event and a negative one a failure, and both end the call.
        int r = enet_host_service(host, &event, round == 0 ? static_cast<enet_uint32>(waitMs) : 0);
        if (r <= 0) break;
        for (; r > 0 && handled < kMaxEventsPerService; r = enet_host_check_events(host, &event)) {
            ++handled;
            Dispatch(event, sink);
        }
    }
}

// Turns one ENet event into a sink call. The maps are updated before the sink runs: on a connect
// it can already send to the new id, and on a disconnect a send to the old id finds nothing.
void EnetServerTransport::Dispatch(ENetEvent& event, TransportSink& sink) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            // Ids start at 1, so a null data pointer, read back as 0, can mark a peer that is no
            // longer ours. ENet reuses its peer slots; the id tells a new client from the slot's
            // previous one.
            PeerId id = nextPeer++;
            event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
            peers[id] = event.peer;
            char ip[64] = {};
            if (enet_address_get_host_ip(&event.peer->address, ip, sizeof ip) == 0) {
                addresses[id] = ip;
            }
            sink.OnConnected(id);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            auto id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(event.peer->data));
            event.peer->data = nullptr;
            addresses.erase(id);
            // Id 0 is a peer that Disconnect() has let go, so the sink is not told. Otherwise
            // event.data is the number the other end sent, or 0 after a time-out.
            if (id != 0 && peers.erase(id)) sink.OnDisconnected(id, event.data);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            auto id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(event.peer->data));
            // The span points into the packet, which is destroyed below: a sink that needs the
            // bytes later must copy them.
            if (id != 0 && event.channelID < kChannelCount) {
                sink.OnReceived(id, static_cast<Channel>(event.channelID),
                                {event.packet->data, event.packet->dataLength});
            }
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void EnetServerTransport::Send(PeerId peer, Channel channel, std::span<const uint8_t> data) {
    auto it = peers.find(peer);
    if (it != peers.end()) SendOn(it->second, channel, data);
}

void EnetServerTransport::SendToMany(std::span<const PeerId> targets, Channel channel,
                                     std::span<const uint8_t> data) {
    // One packet, shared by reference: ENet frees it when the last peer is done with it.
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), FlagsOf(channel));
    if (!packet) return;
    for (PeerId id : targets) {
        auto it = peers.find(id);
        if (it != peers.end()) enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet);
    }
    // Each accepted send raises the count. If no target was known or accepted it is still 0, and
    // ENet will not free the packet.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetServerTransport::Flush() {
    enet_host_flush(host);
}

void EnetServerTransport::Disconnect(PeerId peer, uint32_t reason) {
    auto it = peers.find(peer);
    if (it == peers.end()) return;
    // The peer stays known until ENet reports the end, but no longer counts as ours.
    it->second->data = nullptr;
    // Packets queued earlier still go out first. With data now null, Dispatch() will not report
    // this peer's end.
    enet_peer_disconnect_later(it->second, reason);
    peers.erase(it);
    addresses.erase(peer);
}

void EnetServerTransport::SetPeerTimeout(PeerId peer, double seconds) {
    auto it = peers.find(peer);
    if (it == peers.end()) return;
    enet_uint32 ms = Millis(seconds);
    // Equal minimum and maximum let elapsed time decide rather than the number of resends: at 10
    // seconds, a reliable packet left unacknowledged for 10000 ms ends the peer. The first 0 keeps
    // ENet's default resend limit.
    enet_peer_timeout(it->second, 0, ms, ms);
}

std::string EnetServerTransport::PeerAddress(PeerId peer) const {
    auto it = addresses.find(peer);
    return it == addresses.end() ? std::string() : it->second;
}

// Finds how long the caller may sleep before ENet has work to do, as the nearest deadline of the
// connected or connecting peers: with limitMs 50 and a resend due in 20 ms the answer is 20.
int EnetServerTransport::IdleWaitMs(int limitMs) const {
    enet_uint32 now = enet_time_get();
    auto until = [now](enet_uint32 due) {
        // ENET_TIME_DIFFERENCE has no sign: a deadline missed by 30 ms would read as 30 ms still
        // to wait, so past ones become 0 first.
        return ENET_TIME_LESS(due, now) ? 0 : static_cast<int>(ENET_TIME_DIFFERENCE(due, now));
    };
    int wait = limitMs;
    for (const ENetPeer* p = host->peers; p < host->peers + host->peerCount && wait > 0; ++p) {
        if (p->state == ENET_PEER_STATE_DISCONNECTED) continue;
        // Something to send or acknowledge: the next pass does it.
        if (!enet_list_empty(&p->outgoingCommands) || !enet_list_empty(&p->acknowledgements)) {
            return 0;
        }
        if (!enet_list_empty(&p->sentReliableCommands)) {
            // The resend, or the time-out of a silent peer.
            wait = std::min(wait, until(p->nextTimeout));
        } else if (p->state == ENET_PEER_STATE_CONNECTED) {
            // The keep-alive ENet sends after this long without hearing from the peer.
            wait = std::min(wait, until(p->lastReceiveTime + p->pingInterval));
        }
    }
    return std::max(wait, 0);
}

EnetClientTransport::EnetClientTransport(EnetClientConfig config) : config(std::move(config)) {}

EnetClientTransport::~EnetClientTransport() {
    if (host) {
        // 1 is DisconnectReason::ClientLeft; a 0 would read as a time-out.
        if (peer) enet_peer_disconnect_now(peer, static_cast<uint32_t>(1));
        enet_host_flush(host);
        enet_host_destroy(host);
    }
}

// True means only that the attempt has begun; Service() brings its outcome. Refused while an
// earlier link still exists. The host outlives a lost link and is used again.
bool EnetClientTransport::Connect() {
    if (peer || !EnsureEnetInitialized()) return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, config.host.c_str()) != 0) return false;
    address.port = config.port;
    if (!host) host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host) return false;
    host->maximumPacketSize = 64 * 1024;
    peer = enet_host_connect(host, &address, kChannelCount, 0);
    if (!peer) return false;
    connected = false;
    // Holds until Service() sees the connection and switches to `timeout`: by default 10 seconds,
    // then 38.
    ApplyTimeout(config.connectTimeout);
    return true;
}

void EnetClientTransport::Service(TransportSink& sink, int waitMs) {
    if (!host) return;
    ENetEvent event;
    for (int n = 0; n < kMaxEventsPerService; ++n) {
        int r = enet_host_service(host, &event, n == 0 ? static_cast<enet_uint32>(waitMs) : 0);
        if (r <= 0) break;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected = true;
                ApplyTimeout(timeout);
                sink.OnConnected(0);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // Cleared before the sink runs, so that it can call Connect() again from
                // OnDisconnected.
                peer = nullptr;
                connected = false;
                sink.OnDisconnected(0, event.data);
                return;
            case ENET_EVENT_TYPE_RECEIVE:
                if (event.channelID < kChannelCount) {
                    sink.OnReceived(0, static_cast<Channel>(event.channelID),
                                    {event.packet->data, event.packet->dataLength});
                }
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

void EnetClientTransport::Send(Channel channel, std::span<const uint8_t> data) {
    if (peer && connected) SendOn(peer, channel, data);
}

void EnetClientTransport::Flush() {
    if (host) enet_host_flush(host);
}

void EnetClientTransport::Disconnect(uint32_t reason) {
    if (!peer) return;
    if (connected) {
        // `peer` stays set, and Connect() refuses, until the disconnect event arrives.
        enet_peer_disconnect_later(peer, reason);
    } else {
        // Still connecting: nobody to tell, so end at once and report it on the next Service().
        enet_peer_reset(peer);
        peer = nullptr;
    }
}

void EnetClientTransport::SetTimeout(double seconds) {
    timeout = seconds;
    if (connected) ApplyTimeout(seconds);
}

void EnetClientTransport::ApplyTimeout(double seconds) {
    if (!peer) return;
    enet_uint32 ms = Millis(seconds);
    enet_peer_timeout(peer, 0, ms, ms);
}

std::string EnetClientTransport::Describe() const {
    return config.host + ":" + std::to_string(config.port);
}

// Splits at the last colon and returns an unconnected transport with the rest of the configuration
// copied. "host:7777" is accepted; ":7777", "host:", "host:0" and "host:70000" give nullptr.
std::unique_ptr<ClientTransport> EnetClientTransport::Redirected(const std::string& address) const {
    auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return nullptr;
    std::string digits = address.substr(colon + 1);
    // Checked before std::stoi, which would read "12ab" as 12 and throw on an empty or far too
    // large number. Five digits reach 99999 at most, which fits an int.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return nullptr;
    }
    int port = std::stoi(digits);
    if (port < 1 || port > 65535) return nullptr;
    EnetClientConfig next = config;
    next.host = address.substr(0, colon);
    next.port = static_cast<uint16_t>(port);
    return std::make_unique<EnetClientTransport>(next);
}

}  // namespace netservice
