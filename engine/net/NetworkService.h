#pragma once
// The networking service of one world, as the game calls it: connection, lobby, rooms and their
// properties, players and the master client, network instantiation and destruction, remote calls
// and ownership (through NetworkView), the shared clock, nicknames, offline mode, and scene loads
// that hold back arriving messages until the new scene is up. Its notifications are events,
// raised between frames on the world's thread (the local copy of a call to all excepted: it runs
// inside the send).
//
//   auto* net = engine::NetworkService::Get();   // of the world currently stepping
//   net->joinedRoom.Add(this, [this] { ... });
//   NetworkView* me = net->Instantiate("PlayerPrefab", pos, rot, 0, {uint8_t(3), ...});
//   me->Call("UpdateHP", netservice::CallTarget::All(), {uint8_t(100)});

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "netservice/Client.h"

namespace engine {

class NetworkView;
class World;

class NetworkService final : public WorldSystem, private netservice::ClientListener {
public:
    NetworkService();
    ~NetworkService() override;

    static NetworkService* Get();  // of the current world
    static NetworkService* Of(const World& world);

    // --- configuration (while disconnected) ---
    // The room server to connect to; 127.0.0.1 and kDefaultPort unless told otherwise.
    static constexpr uint16_t kDefaultPort = 27960;
    void UseServer(const std::string& host, uint16_t port);
    // Another transport (the in-process network of tests and simulations).
    void UseTransport(std::function<std::unique_ptr<netservice::ClientTransport>()> factory);
    void UseClock(const netservice::Clock* clock);
    netservice::Client& Client() { return client_; }
    const netservice::Client& Client() const { return client_; }

    // --- connection ---
    bool ConnectUsingSettings(const std::string& appVersion) { return client_.Connect(appVersion); }
    void Disconnect() { client_.Disconnect(); }
    netservice::ConnectionState State() const { return client_.State(); }
    const char* StateName() const { return client_.StateName(); }
    bool IsConnected() const { return client_.IsConnected(); }
    int Ping() const { return client_.PingMs(); }
    void SetBackgroundTimeout(double seconds) { client_.SetBackgroundTimeout(seconds); }
    // The connection survives the background allowance while the application is paused.
    void OnApplicationPause(bool paused) override { client_.SetInBackground(paused); }
    bool SetOfflineMode(bool on) { return client_.SetOfflineMode(on); }
    bool OfflineMode() const { return client_.OfflineMode(); }
    void SetSendRate(double perSecond) { client_.SetSendRate(perSecond); }

    // --- lobby and rooms ---
    bool JoinLobby() { return client_.JoinLobby(); }
    bool LeaveLobby() { return client_.LeaveLobby(); }
    bool InLobby() const { return client_.InLobby(); }
    const std::vector<netservice::RoomInfo>& RoomList() const { return client_.RoomList(); }
    bool CreateRoom(const std::string& name, const netservice::RoomOptions& options) {
        return client_.CreateRoom(name, options);
    }
    bool JoinRoom(const std::string& name) { return client_.JoinRoom(name); }
    bool JoinRandomRoom(const netservice::PropertyMap& expected = {}, uint8_t maxPlayers = 0) {
        return client_.JoinRandomRoom(expected, maxPlayers);
    }
    bool JoinOrCreateRoom(const netservice::PropertyMap& expected, uint8_t maxPlayers,
                          const std::string& name, const netservice::RoomOptions& options) {
        return client_.JoinOrCreateRoom(expected, maxPlayers, name, options);
    }
    bool LeaveRoom() { return client_.LeaveRoom(); }
    bool InRoom() const { return client_.InRoom(); }
    const std::string& RoomName() const { return client_.RoomName(); }
    const netservice::RoomOptions& Room() const { return client_.Room(); }
    const netservice::PropertyMap& RoomProperties() const { return client_.Room().properties; }
    bool SetRoomProperties(const netservice::PropertyMap& changes) {
        return client_.SetRoomProperties(changes);
    }

    // --- players ---
    const std::vector<netservice::PlayerInfo>& Players() const { return client_.Players(); }
    int32_t LocalActor() const { return client_.LocalActor(); }
    int32_t MasterActor() const { return client_.MasterActor(); }
    bool IsMasterClient() const { return client_.IsMaster(); }
    void SetNickname(const std::string& name) { client_.SetNickname(name); }
    const std::string& Nickname() const { return client_.Nickname(); }
    std::string NicknameOf(int32_t actor) const;

    // --- objects ---
    // Creates the template's object here at once, with its view identifier, owner and data set
    // before its creation callbacks run, and on every other client of the room. None (and an
    // error line) outside a room or for a template without a NetworkView.
    NetworkView* Instantiate(std::string_view templateName, const Vec3& position,
                             const Quat& rotation, uint8_t group = 0,
                             const std::vector<Value>& data = {});
    // Owned by the room: only the master client may.
    NetworkView* InstantiateRoomObject(std::string_view templateName, const Vec3& position,
                                       const Quat& rotation, uint8_t group = 0,
                                       const std::vector<Value>& data = {});
    // By its controller or the master client, on every client; a local object just goes.
    bool Destroy(NetworkView* view);
    // None once the object is gone.
    NetworkView* Find(int32_t viewId) const;

    // --- clock ---
    double Time() { return client_.NetworkTime(); }

    // --- scenes ---
    // Loads a scene at the end of the frame; messages that arrive meanwhile wait and are then
    // delivered to the new scene's objects.
    void LoadLevel(std::string_view sceneName);
    bool IsLoadingLevel() const { return !loadingLevel_.empty(); }

    // While a remote call is being delivered: who sent it; 0 otherwise.
    int32_t CurrentCallSender() const { return callSender_; }

    // --- notifications ---
    Event<> connected, connectedToMaster, joinedLobby, leftLobby, roomListUpdated, createdRoom,
        joinedRoom, leftRoom, userLimitReached;
    Event<netservice::ErrorCode> createRoomFailed, joinRoomFailed, joinRandomFailed;
    Event<netservice::DisconnectCause> connectionFailed, disconnected;
    Event<int32_t> masterClientSwitched;
    Event<const netservice::PlayerInfo&> playerEntered, playerLeft, nicknameChanged;
    Event<const netservice::PropertyMap&> roomPropertiesChanged;
    Event<NetworkView*, int32_t> ownershipRequested;             // the object, the requesting actor
    Event<NetworkView*, int32_t, int32_t> ownershipTransferred;  // object, new owner, previous

    // For NetworkView.
    void Register(NetworkView& view);
    void Unregister(NetworkView& view);
    bool SendCall(NetworkView& view, std::string_view method, netservice::CallTarget target,
                  std::span<const Value> args);

    // WorldSystem
    void OnNetworkDelivery() override;

private:
    NetworkView* Spawn(std::string_view templateName, const Vec3& position, const Quat& rotation,
                       uint8_t group, const std::vector<Value>& data, bool roomObject);
    NetworkView* Create(const netservice::ObjectRecord& record);
    void AttachToClient(NetworkView& view);

    // netservice::ClientListener
    void OnConnected() override { connected.Invoke(); }
    void OnConnectedToMaster() override { connectedToMaster.Invoke(); }
    void OnJoinedLobby() override { joinedLobby.Invoke(); }
    void OnLeftLobby() override { leftLobby.Invoke(); }
    void OnRoomListUpdated() override { roomListUpdated.Invoke(); }
    void OnCreatedRoom() override { createdRoom.Invoke(); }
    void OnJoinedRoom() override;
    void OnCreateRoomFailed(netservice::ErrorCode c) override { createRoomFailed.Invoke(c); }
    void OnJoinRoomFailed(netservice::ErrorCode c) override { joinRoomFailed.Invoke(c); }
    void OnJoinRandomFailed(netservice::ErrorCode c) override { joinRandomFailed.Invoke(c); }
    void OnLeftRoom() override;
    void OnConnectionFailed(netservice::DisconnectCause c) override { connectionFailed.Invoke(c); }
    void OnDisconnected(netservice::DisconnectCause c) override { disconnected.Invoke(c); }
    void OnUserLimitReached() override { userLimitReached.Invoke(); }
    void OnPlayerEntered(const netservice::PlayerInfo& p) override { playerEntered.Invoke(p); }
    void OnPlayerLeft(const netservice::PlayerInfo& p) override { playerLeft.Invoke(p); }
    void OnNicknameChanged(const netservice::PlayerInfo& p) override { nicknameChanged.Invoke(p); }
    void OnMasterClientSwitched(int32_t m) override { masterClientSwitched.Invoke(m); }
    void OnRoomPropertiesChanged(const netservice::PropertyMap& p) override {
        roomPropertiesChanged.Invoke(p);
    }
    void OnInstantiate(const netservice::ObjectRecord& record) override;
    void OnDestroy(int32_t viewId) override;
    void OnOwnershipRequest(int32_t viewId, int32_t requester) override;
    void OnOwnershipTransferred(int32_t viewId, int32_t owner, int32_t previous) override;
    void OnRemoteCall(const netservice::RemoteCall& call) override;
    void OnStream(int32_t viewId, double sendTime, std::span<const uint8_t> payload) override;

    netservice::Client client_;
    std::string host_ = "127.0.0.1";
    uint16_t port_ = kDefaultPort;
    std::unordered_map<int32_t, Ref<NetworkView>> views_;
    std::string loadingLevel_;
    int32_t callSender_ = 0;
};

}  // namespace engine
