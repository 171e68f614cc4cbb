#pragma once
// The transport over UDP, built on ENet: channel 0 reliable and ordered, channel 1 unreliable and
// sequenced.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "netservice/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace netservice {

struct EnetServerConfig {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = 0;  // 0: any free port, see Port()
    size_t maxPeers = 4000;
    size_t maxPacketSize = 64 * 1024;  // larger datagrams are refused by ENet before we see them
};

class EnetServerTransport final : public ServerTransport {
public:
    // nullptr and a readable reason in `error` when the address cannot be bound.
    static std::unique_ptr<EnetServerTransport> Create(const EnetServerConfig& config,
                                                       std::string& error);
    ~EnetServerTransport() override;

    void Service(TransportSink& sink, int waitMs) override;
    void Send(PeerId peer, Channel channel, std::span<const uint8_t> data) override;
    void SendToMany(std::span<const PeerId> peers, Channel channel,
                    std::span<const uint8_t> data) override;
    void Flush() override;
    void Disconnect(PeerId peer, uint32_t reason) override;
    void SetPeerTimeout(PeerId peer, double seconds) override;
    int IdleWaitMs(int limitMs) const override;
    std::string PeerAddress(PeerId peer) const override;

    uint16_t Port() const;
    ENetHost* Host() { return host; }  // for measurements

private:
    explicit EnetServerTransport(ENetHost* host) : host(host) {}
    void Dispatch(ENetEvent& event, TransportSink& sink);

    ENetHost* host;
    std::unordered_map<PeerId, ENetPeer*> peers;
    std::unordered_map<PeerId, std::string> addresses;
    PeerId nextPeer = 1;
};

struct EnetClientConfig {
    std::string host = "127.0.0.1";
    uint16_t port = 0;
    double connectTimeout = 10;  // seconds until a silent server counts as unreachable
};

class EnetClientTransport final : public ClientTransport {
public:
    explicit EnetClientTransport(EnetClientConfig config);
    ~EnetClientTransport() override;

    bool Connect() override;
    void Service(TransportSink& sink, int waitMs) override;
    void Send(Channel channel, std::span<const uint8_t> data) override;
    void Flush() override;
    void Disconnect(uint32_t reason) override;
    void SetTimeout(double seconds) override;
    std::string Describe() const override;
    std::unique_ptr<ClientTransport> Redirected(const std::string& address) const override;

    ENetHost* Host() { return host; }  // for measurements

private:
    void ApplyTimeout(double seconds);

    EnetClientConfig config;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    double timeout = 38;
};

// ENet needs one process-wide start; every transport calls this first. Safe from any thread.
bool EnsureEnetInitialized();

}  // namespace netservice
