#pragma once
// The client library of the room service: connection, lobby, rooms, players and master client,
// networked objects and their ownership, remote calls, state streams, the shared network clock
// and an offline mode with the same interface. Everything runs on the caller's thread: Service()
// exchanges datagrams and delivers the notifications to the listener.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "netservice/ClientListener.h"
#include "netservice/Clock.h"
#include "netservice/ClockEstimator.h"
#include "netservice/Logger.h"
#include "netservice/Messages.h"
#include "netservice/StreamWriter.h"
#include "netservice/Transport.h"

namespace netservice {

enum class ConnectionState : uint8_t {
    Disconnected,
    Connecting,
    Connected,  // to the master server: ready for the lobby and room operations
    JoiningLobby,
    InLobby,
    Joining,  // creating or joining a room
    InRoom,
    Leaving,
    Disconnecting,
};

// "disconnected", "connecting", "connected", "joining lobby", "joined lobby", "joining",
// "joined", "leaving", "disconnecting".
const char* StateName(ConnectionState state);

struct ClientConfig {
    // Makes the connection to the server; without it the client can only play offline.
    std::function<std::unique_ptr<ClientTransport>()> transportFactory;
    const Clock* clock = nullptr;  // local time; the client's own steady clock when null
    double sendRate = 10;          // stream ticks per second
    // Seconds a silent connection survives: while the application runs, so a dropped link is
    // noticed within ten seconds (the keep-alives come every half second), and while it is in
    // the background, where it sends nothing.
    double linkTimeout = 8;
    double backgroundTimeout = 38;
    // Seconds a server may take to answer a new connection at all; one silent for longer counts
    // as unreachable. A slow link still answers within it: ENet sends the request again at half
    // a second, one and a half and three and a half, and the server its answer as often, so
    // even a link that loses a tenth of its datagrams almost never misses them all.
    double connectTimeout = 5;
    // Seconds the link may stay silent between the server's answer and its welcome. When our
    // acknowledgement of the answer is lost, the server's side of the link is not up yet and
    // ENet there throws our hello away unacknowledged; its resends back off (at about 0.5, 1.5,
    // 3.5 and 7.5 s), so the greeting waits longer than linkTimeout would let it.
    double handshakeTimeout = 12;
    Logger logger;
};

struct InstantiateOptions {
    uint8_t group = 0;
    OwnershipOption ownership = OwnershipOption::Fixed;
    bool roomObject = false;  // owned by the room; master client only
};

struct ClientStats {
    uint64_t streamsReceived = 0;
    uint64_t staleStreamsDropped = 0;
    uint64_t streamDatagramsSent = 0;
    uint64_t malformedFromServer = 0;
    uint64_t redirectsFollowed = 0;  // to the server of a cluster that holds the room
};

class Client final : private TransportSink {
public:
    explicit Client(ClientConfig config = {});
    ~Client() override;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void SetListener(ClientListener* listener) { this->listener = listener; }
    // Only while disconnected; they take effect at the next Connect().
    bool SetTransportFactory(std::function<std::unique_ptr<ClientTransport>()> factory);
    bool SetClock(const Clock* localClock);
    void SetLogger(Logger logger) { config.logger = std::move(logger); }

    // --- connection ---
    // False when refused at once (already connected, no transport, bad address); a later
    // failure arrives as OnConnectionFailed.
    bool Connect(const std::string& appVersion);
    void Disconnect();
    // Exchanges datagrams, delivers notifications, keeps the clock in step and writes the
    // streams due at this send tick.
    void Service();
    ConnectionState State() const { return state; }
    const char* StateName() const { return netservice::StateName(state); }
    // Neither disconnected nor disconnecting.
    bool IsConnected() const;
    int PingMs() const;
    void SetBackgroundTimeout(double seconds);
    void SetLinkTimeout(double seconds);
    // The application went to the background (or came back): the server is told to keep the
    // silent connection for the background allowance (or the link time-out again).
    void SetInBackground(bool inBackground);
    bool InBackground() const { return inBackground; }
    const std::string& AppVersion() const { return appVersion; }

    // Offline: a local room and no socket; only while disconnected (switching on connects at
    // once, switching off disconnects).
    bool SetOfflineMode(bool on);
    bool OfflineMode() const { return offline; }

    // While paused (for a scene load), arrived messages wait and are applied in order afterwards.
    void PauseDelivery() { paused = true; }
    void ResumeDelivery() { paused = false; }
    bool DeliveryPaused() const { return paused; }

    // --- lobby ---
    bool JoinLobby();
    bool LeaveLobby();
    bool InLobby() const { return state == ConnectionState::InLobby; }
    // The last list received, in the server's order (by room name).
    const std::vector<RoomInfo>& RoomList() const { return roomList; }

    // --- rooms ---
    bool CreateRoom(const std::string& name, const RoomOptions& options);
    bool JoinRoom(const std::string& name);
    bool JoinRandomRoom(const PropertyMap& expectedProperties = {}, uint8_t expectedMaxPlayers = 0);
    // Joins the oldest open room that matches or, when none does, creates one with `options`,
    // in one step on the server. Fails (OnCreateRoomFailed) only when no room can be made.
    bool JoinOrCreateRoom(const PropertyMap& expectedProperties, uint8_t expectedMaxPlayers,
                          const std::string& name, const RoomOptions& options);
    bool LeaveRoom();
    bool InRoom() const { return state == ConnectionState::InRoom; }
    const std::string& RoomName() const { return roomName; }
    const RoomOptions& Room() const { return room; }  // of the current room
    // Applies at once locally and tells everyone; each client hears OnRoomPropertiesChanged.
    bool SetRoomProperties(const PropertyMap& changes);

    // --- players ---
    const std::vector<PlayerInfo>& Players() const { return players; }  // by actor number
    const PlayerInfo* FindPlayer(int32_t actor) const;
    int32_t LocalActor() const { return localActor; }
    int32_t MasterActor() const { return masterActor; }
    bool IsMaster() const { return localActor != 0 && localActor == masterActor; }
    // Cleaned (length-limited, no control characters); takes effect at once locally and reaches
    // the others in order with the calls sent after it.
    void SetNickname(const std::string& nickname);
    const std::string& Nickname() const { return nickname; }

    // --- networked objects ---
    // Creates the object's record at once and tells the room; returns its view identifier, or 0
    // when not in a room, when a room object is asked for by a client that is not master, or
    // when the record cannot be encoded.
    int32_t Instantiate(const std::string& templateName, const Vec3& position, const Vec4& rotation,
                        const ValueList& data, const InstantiateOptions& options = {});
    // By the object's controller or the master client; the local side forgets it at once.
    bool Destroy(int32_t viewId);
    const ObjectRecord* FindObject(int32_t viewId) const;
    const std::map<int32_t, ObjectRecord>& Objects() const { return objects; }
    // Scene objects come from the map's scene file with fixed identifiers; the bridge declares
    // them with their ownership option when the scene loads.
    void RegisterSceneObject(int32_t viewId, OwnershipOption option);
    bool SceneObjectDestroyed(int32_t viewId) const;
    // Owner of a live object (kRoomActor for the room); nullopt for an unknown identifier.
    std::optional<int32_t> OwnerOf(int32_t viewId) const;
    // This client decides the object: it owns it, or it is master and the room owns it.
    bool IsMine(int32_t viewId) const;
    bool RequestOwnership(int32_t viewId);
    bool TransferOwnership(int32_t viewId, int32_t newOwner);

    // --- remote calls ---
    // For All (and for the master or oneself when that is this client) the listener's
    // OnRemoteCall runs inside this call, after the call went out, so calls it sends follow.
    bool Call(int32_t viewId, const std::string& method, CallTarget target, const ValueList& args);

    // --- state streams ---
    // Called at each send tick while this client controls the view; return false to send
    // nothing this tick.
    using StreamSource = std::function<bool(StreamWriter&)>;
    void SetStreamSource(int32_t viewId, StreamSource source);
    void RemoveStreamSource(int32_t viewId);
    void SetSendRate(double ticksPerSecond);
    double SendRate() const { return sendRate; }

    // --- clock ---
    // Server time in seconds as estimated here; local time when offline; never decreases.
    double NetworkTime();
    bool ClockSynchronized() const { return offline || estimator.HasEstimate(); }

    const ClientStats& Stats() const { return stats; }

private:
    // TransportSink
    void OnConnected(PeerId) override;
    void OnDisconnected(PeerId, uint32_t reason) override;
    void OnReceived(PeerId, Channel channel, std::span<const uint8_t> data) override;

    // Work for the next delivery, skipped when the connection it belongs to has ended.
    void Post(std::function<void()> event);
    template <class F>
    void Notify(F&& f) {
        if (listener) f(*listener);
    }
    // A notification for the next delivery; always delivered.
    template <class F>
    void PostNotify(F f) {
        inbox.push_back([this, f = std::move(f)] { Notify(f); });
    }

    void Apply(Message& m);
    void ApplyJoined(msg::JoinedRoom& m);
    void ApplyFailed(const msg::OperationFailed& m);
    // The room is on another server of the cluster: the client moves there by itself, says
    // hello and takes the seat reserved for it; the listener hears only the join's outcome.
    void FollowRedirect(const msg::Redirect& m);
    void ApplyPlayerLeft(int32_t actor);
    void ApplyOwnerChange(int32_t viewId, int32_t newOwner, int32_t previous);
    void ApplyOwnershipRequest(int32_t viewId, int32_t requester);
    void ApplyDestroyed(int32_t viewId);
    struct ReceivedStream {
        int32_t viewId;
        double sendTime;
        std::vector<uint8_t> payload;
    };
    void ApplyStreams(std::vector<ReceivedStream>& streams);

    bool Send(const Message& m);
    void SendPing();
    double SilenceAllowed() const { return inBackground ? backgroundTimeout : linkTimeout; }
    double HandshakeAllowed() const { return std::max(SilenceAllowed(), config.handshakeTimeout); }
    void ApplyTimeout();
    void WriteStreams();
    void EndConnection(DisconnectCause cause);
    void ClearRoom();
    void EnterLocalRoom(const std::string& name, const RoomOptions& options, bool created);
    bool CanStartRoomOperation() const;
    // Sends a request that may create a room (or makes the local room offline); a failure is
    // reported as OnCreateRoomFailed.
    bool StartCreation(const std::string& name, const RoomOptions& options, const Message& request);
    int32_t NextViewId();
    OwnershipOption OptionOf(int32_t viewId) const;
    void DeliverLocally(int32_t viewId, const std::string& method, const ValueList& args);
    double LocalNow() const { return clock->Now(); }

    ClientConfig config;
    SteadyClock ownClock;
    const Clock* clock;
    ClientListener* listener = nullptr;
    std::unique_ptr<ClientTransport> transport;
    bool dropTransport = false;  // set inside transport callbacks, done after them

    ConnectionState state = ConnectionState::Disconnected;
    ConnectionState stateBeforeJoin = ConnectionState::Connected;
    Op joiningOp = Op::JoinRoom;  // the request that a TakeSeat answers for
    bool redirecting = false;     // connecting to the server a redirect named
    bool redirected = false;      // the current join went through a redirect
    std::string seatToken;
    bool offline = false;
    bool paused = false;
    bool servicing = false;
    std::string appVersion;
    std::string nickname;
    double linkTimeout;
    double backgroundTimeout;
    bool inBackground = false;
    double disconnectDeadline = 0;
    double connectDeadline = 0;  // while connecting and the server has not answered
    bool serverAnswered = false;
    std::deque<std::function<void()>> inbox;
    uint64_t session = 0;  // counts ended connections, see Post

    ClockEstimator estimator;
    double lastPing = -1e9;
    double sendRate;
    double nextTick = 0;
    double tickPhase = 0;  // of the room, as a fraction of the send period

    std::vector<RoomInfo> roomList;
    std::string roomName;
    RoomOptions room;
    std::vector<PlayerInfo> players;
    int32_t localActor = 0;
    int32_t masterActor = 0;

    struct SceneObject {
        OwnershipOption option = OwnershipOption::Fixed;
        int32_t owner = kRoomActor;
        bool destroyed = false;
    };
    std::map<int32_t, ObjectRecord> objects;
    std::map<int32_t, SceneObject> sceneObjects;
    std::map<int32_t, StreamSource> streamSources;
    std::map<int32_t, double> lastStreamTime;  // newest accepted send time per copy
    int32_t nextViewIndex = 1;

    ClientStats stats;
    bool loggedMalformed = false;
    std::vector<uint8_t> sendBuffer;
};

}  // namespace netservice
