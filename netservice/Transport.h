#pragma once
// What the room server and the client library need of a network: connections carrying datagrams
// on two channels. ENet (EnetTransport.h) and the in-process network (InProcessNetwork.h)
// implement it with the same protocol bytes.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace netservice {

enum class Channel : uint8_t {
    Reliable = 0,  // reliable and ordered: operations, calls, instantiation, properties, ownership
    Stream = 1,    // unreliable and sequenced: state streams
};
inline constexpr int kChannelCount = 2;

using PeerId = uint32_t;

// Receives what a transport's Service() call finds. Data spans are valid only during the call.
class TransportSink {
public:
    virtual ~TransportSink() = default;
    virtual void OnConnected(PeerId peer) = 0;
    // reason: the number the other side gave when it disconnected, 0 when the peer timed out.
    virtual void OnDisconnected(PeerId peer, uint32_t reason) = 0;
    virtual void OnReceived(PeerId peer, Channel channel, std::span<const uint8_t> data) = 0;
};

class ServerTransport {
public:
    virtual ~ServerTransport() = default;
    // Delivers pending events; waits up to waitMs for the first when there is none.
    virtual void Service(TransportSink& sink, int waitMs) = 0;
    virtual void Send(PeerId peer, Channel channel, std::span<const uint8_t> data) = 0;
    // The same datagram to several peers; a transport may share one copy among them.
    virtual void SendToMany(std::span<const PeerId> peers, Channel channel,
                            std::span<const uint8_t> data) {
        for (PeerId p : peers) Send(p, channel, data);
    }
    // Sends what Send() queued.
    virtual void Flush() = 0;
    // Closes the connection after queued reliable data; the peer sees `reason`.
    virtual void Disconnect(PeerId peer, uint32_t reason) = 0;
    // How long a silent peer is kept before it counts as timed out.
    virtual void SetPeerTimeout(PeerId peer, double seconds) = 0;
    // How long Service() may wait for a datagram before the transport's own timers (resends,
    // keep-alives, time-outs) need a call; at most limitMs, 0 when one is due now.
    virtual int IdleWaitMs(int limitMs) const { return limitMs; }
    // Where the peer connects from, for per-address limits and log lines ("" when unknown).
    virtual std::string PeerAddress(PeerId) const { return {}; }
};

class ClientTransport {
public:
    virtual ~ClientTransport() = default;
    // Starts connecting; false when that is impossible at once (bad address, no socket).
    virtual bool Connect() = 0;
    // The single connection is reported as peer 0.
    virtual void Service(TransportSink& sink, int waitMs) = 0;
    virtual void Send(Channel channel, std::span<const uint8_t> data) = 0;
    virtual void Flush() = 0;
    virtual void Disconnect(uint32_t reason) = 0;
    virtual void SetTimeout(double seconds) = 0;
    virtual std::string Describe() const = 0;  // for log lines
    // A transport of the same kind to another server (HOST:PORT), not yet connected; nullptr
    // when the address does not parse or the kind cannot follow a redirect.
    virtual std::unique_ptr<ClientTransport> Redirected(const std::string& address) const {
        (void)address;
        return nullptr;
    }
};

}  // namespace netservice
