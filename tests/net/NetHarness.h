#pragma once
// A room server and several clients on the in-process network, stepped in turn on one manual
// clock, so multiplayer behaviour is tested deterministically in one thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netservice/Client.h"
#include "netservice/InProcessNetwork.h"
#include "netservice/RoomServer.h"

namespace nettest {

using namespace netservice;

struct ReceivedStreamUpdate {
    int32_t viewId;
    double sendTime;
    std::vector<uint8_t> payload;
};

// Writes every notification down as a short line ("JoinedRoom", "PlayerLeft 2", ...) and keeps
// calls and stream updates whole.
class Recorder : public ClientListener {
public:
    std::vector<std::string> lines;
    std::vector<RemoteCall> calls;
    std::vector<ReceivedStreamUpdate> streams;
    std::vector<ObjectRecord> instantiated;
    std::function<void(const RemoteCall&)> onCall;  // extra reaction, for reentrancy tests
    std::function<void(int32_t, int32_t)> onOwnershipRequest;

    bool Saw(const std::string& line) const;
    int Count(const std::string& line) const;
    void Clear();

    void OnConnected() override { lines.push_back("Connected"); }
    void OnConnectedToMaster() override { lines.push_back("ConnectedToMaster"); }
    void OnJoinedLobby() override { lines.push_back("JoinedLobby"); }
    void OnLeftLobby() override { lines.push_back("LeftLobby"); }
    void OnRoomListUpdated() override { lines.push_back("RoomListUpdated"); }
    void OnCreatedRoom() override { lines.push_back("CreatedRoom"); }
    void OnJoinedRoom() override { lines.push_back("JoinedRoom"); }
    void OnCreateRoomFailed(ErrorCode c) override { Failed("CreateRoomFailed", c); }
    void OnJoinRoomFailed(ErrorCode c) override { Failed("JoinRoomFailed", c); }
    void OnJoinRandomFailed(ErrorCode c) override { Failed("JoinRandomFailed", c); }
    void OnLeftRoom() override { lines.push_back("LeftRoom"); }
    void OnConnectionFailed(DisconnectCause c) override {
        lines.push_back("ConnectionFailed " + std::to_string(int(c)));
    }
    void OnDisconnected(DisconnectCause c) override {
        lines.push_back("Disconnected " + std::to_string(int(c)));
    }
    void OnUserLimitReached() override { lines.push_back("UserLimitReached"); }
    void OnPlayerEntered(const PlayerInfo& p) override {
        lines.push_back("PlayerEntered " + std::to_string(p.actor));
    }
    void OnPlayerLeft(const PlayerInfo& p) override {
        lines.push_back("PlayerLeft " + std::to_string(p.actor));
    }
    void OnNicknameChanged(const PlayerInfo& p) override {
        lines.push_back("Nickname " + std::to_string(p.actor) + " " + p.nickname);
    }
    void OnMasterClientSwitched(int32_t m) override {
        lines.push_back("MasterSwitched " + std::to_string(m));
    }
    void OnRoomPropertiesChanged(const PropertyMap& changed) override;
    void OnInstantiate(const ObjectRecord& r) override {
        lines.push_back("Instantiate " + std::to_string(r.viewId));
        instantiated.push_back(r);
    }
    void OnDestroy(int32_t viewId) override {
        lines.push_back("Destroy " + std::to_string(viewId));
    }
    void OnOwnershipRequest(int32_t viewId, int32_t requester) override;
    void OnOwnershipTransferred(int32_t viewId, int32_t owner, int32_t previous) override {
        lines.push_back("Owner " + std::to_string(viewId) + " " + std::to_string(owner) + " " +
                        std::to_string(previous));
    }
    void OnRemoteCall(const RemoteCall& call) override;
    void OnStream(int32_t viewId, double sendTime, std::span<const uint8_t> payload) override {
        streams.push_back({viewId, sendTime, {payload.begin(), payload.end()}});
    }

private:
    void Failed(const char* what, ErrorCode c) {
        lines.push_back(std::string(what) + " " + ErrorText(c));
    }
};

struct TestClient {
    std::string name;
    std::string version;
    std::unique_ptr<OffsetClock> clock;
    std::unique_ptr<Client> client;
    Recorder events;
    Client* operator->() { return client.get(); }
};

class NetHarness;

// A connection that speaks the protocol by hand, to send what a well-behaved client never would.
class RawPeer : public TransportSink {
public:
    RawPeer(NetHarness& harness, const std::string& name);
    ~RawPeer() override;

    bool Connect();
    void Send(const Message& m);
    void SendBytes(Channel channel, std::span<const uint8_t> bytes);
    void Service() { transport->Service(*this, 0); }
    // Hello, then the room; true once inside.
    bool EnterRoom(const std::string& room, bool create = false);
    template <class T>
    std::vector<T> Received() const {
        std::vector<T> out;
        for (auto& m : messages) {
            if (auto* x = std::get_if<T>(&m)) out.push_back(*x);
        }
        return out;
    }

    NetHarness& harness;
    std::unique_ptr<ClientTransport> transport;
    bool connected = false;
    bool disconnected = false;
    uint32_t disconnectReason = 0;
    std::vector<Message> messages;
    std::vector<std::vector<uint8_t>> streamDatagrams;
    int32_t actor = 0;

    void OnConnected(PeerId) override { connected = true; }
    void OnDisconnected(PeerId, uint32_t reason) override {
        disconnected = true;
        disconnectReason = reason;
    }
    void OnReceived(PeerId, Channel channel, std::span<const uint8_t> data) override;
};

class NetHarness {
public:
    explicit NetHarness(RoomServerConfig config = QuietConfig());

    static RoomServerConfig QuietConfig();

    // A client whose local clock is the shared one shifted by clockOffset seconds.
    TestClient& AddClient(double clockOffset = 0, const std::string& version = "v1");
    // Advances the clock by dt, then services the server and every client once.
    void Step(double dt = 0.005);
    // Steps until pred holds; false after maxSteps.
    bool StepUntil(const std::function<bool()>& pred, int maxSteps = 2000, double dt = 0.005);
    void StepFor(double seconds, double dt = 0.005);

    // Connects (and waits for the master server) with every client added so far.
    bool ConnectAll();
    // The first client creates the room; the others join it. Steps until all are in.
    bool Gather(const std::string& roomName, RoomOptions options = {});
    bool Gather(const std::string& roomName, std::vector<TestClient*> who,
                RoomOptions options = {});

    ManualClock clock{1000};  // a server clock that has run for a while
    InProcessNetwork network{clock, 7};
    std::unique_ptr<ServerTransport> serverTransport;
    std::unique_ptr<RoomServer> server;
    std::vector<std::unique_ptr<TestClient>> clients;
    std::vector<RawPeer*> rawPeers;  // serviced by Step(), owned by the tests
    std::vector<std::string> serverLog;

    int ServerLogCount(const std::string& fragment) const;

    TestClient& operator[](size_t i) { return *clients[i]; }
};

}  // namespace nettest
