#pragma once
// The room server: lobby, rooms, actor numbers and master client, relay of remote calls and
// state streams, instantiation records for late joiners and the shared clock. It trusts no
// client: the sender of every relayed message is the connection it arrived on, and what a client
// may not do is dropped, counted and logged once per connection. Single-threaded: a caller (the
// room-server program, or a test stepping clients in turn) calls Service() in a loop.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "netservice/CallPolicy.h"
#include "netservice/Clock.h"
#include "netservice/DirectoryThread.h"
#include "netservice/Logger.h"
#include "netservice/MessageCodec.h"
#include "netservice/RoomDirectory.h"
#include "netservice/ServerRoom.h"
#include "netservice/ServerStats.h"
#include "netservice/StreamCodec.h"
#include "netservice/TokenBucket.h"
#include "netservice/Transport.h"

namespace netservice {

struct RoomServerConfig {
    size_t maxRooms = 10000;
    size_t maxConnections = 5000;         // more are refused with "user limit reached"
    size_t maxConnectionsPerAddress = 0;  // 0: no limit
    // Seconds a connection may stay silent before its hello: past the fourth resend (at about
    // 7.5 s) of a hello that arrived before this side of the link was up.
    double helloTimeout = 10;
    size_t maxPlayersPerRoom = 255;       // also the limit of rooms created with no limit
    size_t maxReliableSize = 16 * 1024;
    size_t maxStreamDatagram = 1200;
    size_t maxStreamPayload = 256;
    size_t streamBatchBudget = 1200;  // bytes per relayed stream datagram
    double messagesPerSecond = 400;   // rate limit over both channels
    double messageBurst = 800;
    double roomListInterval = 0.5;  // seconds between room lists of a lobby
    double minTimeout = 2, maxTimeout = 120, defaultTimeout = 10;
    size_t maxProperties = 64;
    size_t maxKeyLength = 32;
    size_t maxTemplateName = 128;
    size_t maxMethodName = 64;
    size_t maxListedRooms = 500;
    // Who may send which remote call; every call is relayed without one.
    std::shared_ptr<const CallPolicy> callPolicy;
    // The directory this server shares with the others of its cluster (not owned); alone
    // without one. The server calls it only from a thread of its own (see DirectoryThread).
    RoomDirectory* directory = nullptr;
    Logger logger;
};

class RoomServer final : private TransportSink {
public:
    RoomServer(ServerTransport& transport, const Clock& clock, RoomServerConfig config = {});
    ~RoomServer() override;
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Handles what arrived (waiting up to waitMs for the first event), relays the stream updates
    // due, sends throttled room lists, and flushes. Returns the number of transport events.
    size_t Service(int waitMs = 0);
    // Services in passes of kServicePass until stop() says so. ENet looks at every connection
    // on each service pass, so waking for every datagram would cost a scan of all peers per
    // message; a pass instead takes everything that arrived meanwhile, which bounds the scans
    // and adds at most one pass to a relay. A pass that finds nothing waits in the transport
    // until a datagram arrives or a timer is due once the server has been quiet for kQuietSpell,
    // so an idle server sleeps while a loaded one keeps batching.
    static constexpr std::chrono::microseconds kServicePass{500};
    void RunUntil(const std::function<bool()>& stop);
    // One pass of RunUntil; returns when the next one should start.
    std::chrono::steady_clock::time_point RunPass();
    // Waits for the next pass: until `next`, or less when an answer of the directory that a
    // player waits for is ready.
    void WaitForNextPass(std::chrono::steady_clock::time_point next);
    // The longest an idle wait lasts, so that RunUntil's stop() is looked at.
    static constexpr int kMaxIdleWaitMs = 100;
    static constexpr size_t kMaxLatencySamples = 100000;  // between two TakeLatencySamples()
    static constexpr std::chrono::milliseconds kQuietSpell{5};
    // How long the server may sleep before it has something to do, at most kMaxIdleWaitMs.
    int IdleWaitMs() const;
    // Tells every client the server is closing and flushes.
    void Shutdown();
    // From now on no connection is taken, so no room either; then Shutdown() tells every
    // client.
    void BeginDrain();
    bool Draining() const { return draining; }
    // The latency added to each message handled since the last call, in seconds, with the
    // number of messages that took it: from the end of the pass before the one that read it
    // (or from its arrival, when the server was waiting for it) to the flush of the relay.
    struct LatencySample {
        float seconds;
        uint32_t messages;
    };
    std::vector<LatencySample> TakeLatencySamples() { return std::exchange(latency, {}); }
    size_t PlayerCount() const;

    double Now() const { return clock.Now(); }
    const ServerStats& Stats() const { return stats; }
    size_t ConnectionCount() const { return connections.size(); }
    size_t RoomCount() const;
    const ServerRoom* FindRoom(const std::string& appVersion, const std::string& name) const;
    // What the server knows of its directory (nullptr alone).
    const DirectoryThread* Directory() const { return directory.get(); }

private:
    struct PendingStream {
        int32_t sender;
        int32_t viewId;
        uint16_t stamp;
        uint32_t offset, size;  // in Lobby::streamBytes
    };

    struct RoomSlot {
        std::unique_ptr<ServerRoom> room;
        std::vector<PendingStream> streams;
        std::vector<uint8_t> streamBytes;
        bool queued = false;  // listed in slotsWithStreams
    };

    struct Connection {
        PeerId peer = 0;
        bool welcomed = false;
        std::string appVersion;
        std::string nickname;
        bool inLobby = false;
        ServerRoom* room = nullptr;
        RoomSlot* slot = nullptr;  // of `room`, which it outlives
        int32_t actor = 0;
        TokenBucket bucket;
        uint32_t loggedDrops = 0;  // one bit per DropKind
        std::string address;
        // A join waits for the directory's answer: other joins are refused meanwhile.
        bool seating = false;
        uint64_t serial = 0;  // tells a later connection on the same peer from this one
    };

    // Rooms and lobby members of one application version; versions never meet.
    struct Lobby {
        std::map<std::string, RoomSlot> rooms;  // by name, the order of room lists
        std::set<PeerId> members;
        bool dirty = false;
        double lastList = -1e9;
        std::vector<uint8_t> lastListSent;  // in a cluster, lists are sent when they change
        bool listPending = false;           // a cluster list was asked for and is on its way
        std::set<PeerId> awaitingList;      // joined the lobby and get the next list whatever it is
    };

    // TransportSink
    void OnConnected(PeerId peer) override;
    void OnDisconnected(PeerId peer, uint32_t reason) override;
    void OnReceived(PeerId peer, Channel channel, std::span<const uint8_t> data) override;

    void HandleMessage(Connection& c, Message& m);
    void HandleStreams(Connection& c, std::span<const uint8_t> data);
    void Drop(Connection& c, DropKind kind, std::string_view detail = {});
    void NoteEvent();
    // Closes connections that never said hello in time.
    void CloseSilentConnections();
    // Forgets a connection the transport no longer reports on.
    void Forget(PeerId peer);
    bool Refuse(PeerId peer, DisconnectReason reason, uint64_t& counter, const char* why);

    void OnHello(Connection& c, msg::Hello& m);
    void OnJoinLobby(Connection& c);
    void OnLeaveLobby(Connection& c);
    void OnCreateRoom(Connection& c, msg::CreateRoom& m);
    void OnJoinRoom(Connection& c, msg::JoinRoom& m);
    void OnJoinRandomRoom(Connection& c, msg::JoinRandomRoom& m);
    void OnJoinOrCreateRoom(Connection& c, msg::JoinOrCreateRoom& m);
    void ApplyLinkTimeout(Connection& c, double seconds);
    void OnTakeSeat(Connection& c, const msg::TakeSeat& m);
    // In a cluster whose directory answers: the directory decides where the player goes.
    bool UseDirectory() const { return directory && directory->Available(); }
    // Asks the directory for a seat; the player waits for the answer while the server goes on.
    void Seat(Connection& c, Op op, const SeatRequest& request);
    void Seated(Connection& c, Op op, SeatOutcome& seat);
    void Claimed(Connection& c, SeatOutcome& seat);
    // The connection still waiting for a seat, nullptr when it left meanwhile.
    Connection* StillSeating(PeerId peer, uint64_t serial);
    // A seat counted for a player who left before it arrived is handed back.
    void GiveBack(const SeatOutcome& seat);
    // A create or join-or-create: its options checked, its name cleaned, then Seat.
    void PlaceNewRoom(Connection& c, Op op, const std::string& name, SeatRequest& request);
    // Brings the player into a room this server holds, making it first when it is not here yet.
    void EnterOrMake(Connection& c, Op op, SeatOutcome& seat);
    void SyncDirectory();
    void RemoveFromDirectory(const std::string& appVersion, const std::string& name);
    DirectoryRoom DirectoryRoomOf(const std::string& appVersion, const ServerRoom& room) const;
    void MarkDirectoryDirty(const Connection& c, const std::string& room);
    void OnLeaveRoom(Connection& c);
    void OnSetRoomProperties(Connection& c, msg::SetRoomProperties& m);
    void OnSetNickname(Connection& c, msg::SetNickname& m);
    void OnInstantiate(Connection& c, msg::Instantiate& m);
    void OnDestroy(Connection& c, const msg::Destroy& m);
    void OnRequestOwnership(Connection& c, const msg::RequestOwnership& m);
    void OnTransferOwnership(Connection& c, const msg::TransferOwnership& m);
    void OnCall(Connection& c, msg::Call& m);
    // False when the policy refuses the call (counted) or it concerns a view that is gone.
    bool CallAllowed(Connection& c, ServerRoom& room, const msg::Call& m);

    bool ValidProperties(const PropertyMap& props) const;
    bool ValidOptions(const RoomOptions& options) const;  // properties and lobby keys
    void Fail(Connection& c, Op op, ErrorCode code);
    // The oldest open room of the lobby that matches; nullptr when none does.
    RoomSlot* FindMatchingRoom(Lobby& lobby, const PropertyMap& expected, uint8_t maxPlayers);
    // Makes the room and brings the creator in; reports the failure as `op` otherwise. An empty
    // name, or a taken one when `renameWhenTaken`, gets a name from the service.
    void CreateAndEnter(Connection& c, Op op, std::string name, RoomOptions& options,
                        bool renameWhenTaken);
    void EnterRoom(Connection& c, Lobby& lobby, RoomSlot& slot, bool created);
    void LeaveRoom(Connection& c);
    void LeaveLobbyMembership(Connection& c);
    void AnnounceOwner(ServerRoom& room, int32_t viewId, int32_t newOwner, int32_t previous);

    void Send(PeerId peer, const Message& m);
    void SendEncoded(PeerId peer, std::span<const uint8_t> bytes);
    // To every member of the room except `except` (0: to all).
    void Broadcast(ServerRoom& room, const Message& m, int32_t except = 0);
    // The lobby's list: in a cluster the directory's, else (or while it is lost) this server's.
    msg::RoomList BuildRoomList(const Lobby& lobby, const std::vector<ListedRoom>* listed);
    // In a cluster: asks the directory for the list, sent when it comes back.
    void RequestClusterList(const std::string& appVersion, Lobby& lobby, bool changed);
    void SendList(Lobby& lobby, std::vector<uint8_t> bytes, bool changed);
    void FlushRoomLists();
    void FlushStreams();
    void FlushStreams(RoomSlot& slot);

    Lobby& LobbyOf(const Connection& c) { return lobbies[c.appVersion]; }
    void MarkDirty(const Connection& c) { LobbyOf(c).dirty = true; }

    ServerTransport& transport;
    const Clock& clock;
    RoomServerConfig config;
    ServerStats stats;
    std::unordered_map<PeerId, Connection> connections;
    std::map<std::string, Lobby> lobbies;
    uint64_t nextRoomSequence = 0;
    uint64_t nextRoomName = 1;
    size_t eventsThisService = 0;
    uint64_t messagesBefore = 0;
    std::chrono::steady_clock::time_point firstEvent, lastServiceEnd;
    std::vector<LatencySample> latency;
    bool draining = false;
    std::unordered_map<std::string, size_t> connectionsPerAddress;
    std::deque<std::pair<double, PeerId>> awaitingHello;  // by deadline
    std::chrono::steady_clock::time_point lastBusyPass;
    std::vector<uint8_t> scratch;
    std::vector<PeerId> recipients;
    std::vector<RoomSlot*> slotsWithStreams;  // rooms with updates to relay this pass
    std::vector<StreamItem> items;
    std::set<std::pair<std::string, std::string>> directoryDirty;  // rooms to publish, by lobby
    uint64_t nextSerial = 1;
    // Per room (by lobby): seats the directory gave here that were let in or handed back.
    std::map<std::pair<std::string, std::string>, uint64_t> seatsApplied;
    std::unique_ptr<DirectoryThread> directory;  // last: its completions reach into the above
};

}  // namespace netservice
