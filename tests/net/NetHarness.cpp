/*
 * Runs a room server and its clients in one process over a simulated network, with time moved by
 * hand. Everything advances through Step, and the waiting helpers, connecting and gathering in a
 * room are built on it, so nothing arrives unless a test steps. Notifications are recorded as
 * lines of text, which both the tests and ConnectAll search. A raw peer goes round the client
 * class and exchanges encoded messages with the server itself, but is stepped along with the
 * clients.
 */
#include "NetHarness.h"

#include <algorithm>

#include "netservice/MessageCodec.h"

namespace nettest {

// Compares whole lines, so "PlayerLeft 1" is not found in "PlayerLeft 12".
bool Recorder::Saw(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int Recorder::Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The callbacks stay in place. Clearing also removes the "ConnectedToMaster" line that ConnectAll
// looks for, so calling ConnectAll again for a client cleared while connected would run out of
// steps and return false.
void Recorder::Clear() {
    lines.clear();
    calls.clear();
    streams.clear();
    instantiated.clear();
}

// Puts the changed properties on one line in the map's order, for example: Properties st="1234.5".
void Recorder::OnRoomPropertiesChanged(const PropertyMap& changed) {
    std::string line = "Properties";
    for (auto& [key, value] : changed) line += " " + key + "=" + Describe(value);
    lines.push_back(line);
}

void Recorder::OnOwnershipRequest(int32_t viewId, int32_t requester) {
    lines.push_back("OwnershipRequest " + std::to_string(viewId) + " " + std::to_string(requester));
    if (onOwnershipRequest) onOwnershipRequest(viewId, requester);
}

void Recorder::OnRemoteCall(const RemoteCall& call) {
    lines.push_back("Call " + call.method + " from " + std::to_string(call.sender));
    // Recorded before the callback runs, so a callback that looks at the recorder finds the
    // current call in it.
    calls.push_back(call);
    if (onCall) onCall(call);
}

// A starting point for tests that change a setting, such as the connection limit. The constructor
// replaces the logger with its own.
RoomServerConfig NetHarness::QuietConfig() {
    RoomServerConfig config;
    config.logger = Logger(LogLevel::Off, nullptr);
    return config;
}

NetHarness::NetHarness(RoomServerConfig config) {
    serverTransport = network.Listen("server");
    // Overrides whatever logger was passed in, so that ServerLogCount has lines to search. The
    // lambda holds `this`, so the harness must stay at its address while the server lives.
    config.logger = Logger(
        LogLevel::Info, [this](LogLevel, std::string_view line) { serverLog.emplace_back(line); });
    server = std::make_unique<RoomServer>(*serverTransport, clock, std::move(config));
}

TestClient& NetHarness::AddClient(double clockOffset, const std::string& version) {
    auto tc = std::make_unique<TestClient>();
    tc->name = "client" + std::to_string(clients.size() + 1);
    tc->version = version;
    // The configuration takes a bare pointer to this clock, so the TestClient owns it and keeps it
    // alive beside the client.
    tc->clock = std::make_unique<OffsetClock>(clock, clockOffset);
    ClientConfig config;
    config.clock = tc->clock.get();
    config.logger = Logger(LogLevel::Off, nullptr);
    // Copied for the factory, which outlives this function and cannot refer to the local `tc`,
    // moved away below.
    std::string name = tc->name;
    config.transportFactory = [this, name] { return network.MakeClient("server", name); };
    tc->client = std::make_unique<Client>(std::move(config));
    tc->client->SetListener(&tc->events);
    tc->client->SetNickname("Player" + std::to_string(clients.size() + 1));
    clients.push_back(std::move(tc));
    // The vector holds pointers, so this reference stays valid when more clients are added.
    return *clients.back();
}

// The server runs before the clients, so what a client sends during this step is handled by the
// server in the next one at the earliest.
void NetHarness::Step(double dt) {
    clock.Advance(dt);
    server->Service();
    for (auto& c : clients) c->client->Service();
    for (auto* r : rawPeers) r->Service();
}

int NetHarness::ServerLogCount(const std::string& fragment) const {
    return static_cast<int>(std::count_if(serverLog.begin(), serverLog.end(), [&](auto& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

RawPeer::RawPeer(NetHarness& harness, const std::string& name)
    : harness(harness), transport(harness.network.MakeClient("server", name)) {
    // Registering here lets Step service the peer. The destructor takes it out again, so the
    // harness must outlive its peers.
    harness.rawPeers.push_back(this);
}

RawPeer::~RawPeer() {
    std::erase(harness.rawPeers, this);
}

bool RawPeer::Connect() {
    if (!transport->Connect()) return false;
    return harness.StepUntil([&] { return connected; });
}

void RawPeer::Send(const Message& m) {
    SendBytes(Channel::Reliable, EncodeMessage(m));
}

void RawPeer::SendBytes(Channel channel, std::span<const uint8_t> bytes) {
    transport->Send(channel, bytes);
}

void RawPeer::OnReceived(PeerId, Channel channel, std::span<const uint8_t> data) {
    if (channel == Channel::Stream) {
        // Stream data is kept undecoded, and copied because the span refers to the transport's
        // memory.
        streamDatagrams.emplace_back(data.begin(), data.end());
        return;
    }
    Message m;
    if (DecodeMessage(data, m) != DecodeError::None) return;
    // Must come before the move below, since `joined` points into `m`.
    if (auto* joined = std::get_if<msg::JoinedRoom>(&m)) actor = joined->localActor;
    messages.push_back(std::move(m));
}

bool RawPeer::EnterRoom(const std::string& room, bool create) {
    if (!connected && !Connect()) return false;
    Send(msg::Hello{kProtocolVersion, "v1", "raw", harness.clock.Now(), 10});
    if (create) {
        Send(msg::CreateRoom{room, {}});
    } else {
        Send(msg::JoinRoom{room});
    }
    // The answer to Hello is not awaited; both messages go out together. A refusal leaves `actor`
    // at 0, so it shows as false after the steps run out.
    return harness.StepUntil([&] { return actor != 0; });
}

// The condition is tested before each step and once more after the last, so one already met costs
// no step and a result of the final step still counts.
bool NetHarness::StepUntil(const std::function<bool()>& pred, int maxSteps, double dt) {
    for (int i = 0; i < maxSteps; ++i) {
        if (pred()) return true;
        Step(dt);
    }
    return pred();
}

void NetHarness::StepFor(double seconds, double dt) {
    // Adding 0.5 rounds to the nearest step: 1 s at 0.6 s per step is 1.67, which becomes 2 steps.
    // It also keeps a quotient just under a whole number from losing a step.
    int steps = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < steps; ++i) Step(dt);
}

bool NetHarness::ConnectAll() {
    for (auto& c : clients) {
        // Clients that are already connected are skipped, so this can be called again after adding
        // more.
        if (c->client->State() == ConnectionState::Disconnected &&
            !c->client->Connect(c->version)) {
            return false;
        }
    }
    return StepUntil([&] {
        return std::all_of(clients.begin(), clients.end(),
                           [](auto& c) { return c->events.Saw("ConnectedToMaster"); });
    });
}

bool NetHarness::Gather(const std::string& roomName, RoomOptions options) {
    std::vector<TestClient*> who;
    for (auto& c : clients) who.push_back(c.get());
    return Gather(roomName, who, std::move(options));
}

bool NetHarness::Gather(const std::string& roomName, std::vector<TestClient*> who,
                        RoomOptions options) {
    // The first of `who` creates the room and so becomes actor 1 and master. An empty list counts
    // as failure.
    if (who.empty() || !who[0]->client->CreateRoom(roomName, options)) return false;
    if (!StepUntil([&] { return who[0]->client->InRoom(); })) return false;
    for (size_t i = 1; i < who.size(); ++i) {
        if (!who[i]->client->JoinRoom(roomName)) return false;
        // One at a time, so actor numbers follow the order of `who`.
        if (!StepUntil([&] { return who[i]->client->InRoom(); })) return false;
    }
    // Let the arrival notifications reach everyone.
    StepFor(0.05);
    return true;
}

}  // namespace nettest
