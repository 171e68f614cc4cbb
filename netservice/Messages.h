#pragma once
// The records of the reliable channel. Each is one operation code followed by its fields in the
// order Visit lists them (see MessageCodec). Operation codes are part of the protocol: append,
// never renumber.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "netservice/Errors.h"
#include "netservice/Records.h"

namespace netservice {

// Raised whenever the reliable records or the stream items change incompatibly.
inline constexpr uint16_t kProtocolVersion = 3;  // 3: redirects to the server holding a seat

enum class Op : uint8_t {
    // client to server
    Hello = 1,
    JoinLobby = 2,
    LeaveLobby = 3,
    CreateRoom = 4,
    JoinRoom = 5,
    JoinRandomRoom = 6,
    LeaveRoom = 7,
    SetRoomProperties = 8,
    SetNickname = 9,
    Instantiate = 10,
    Destroy = 11,
    RequestOwnership = 12,
    TransferOwnership = 13,
    Call = 14,
    Ping = 15,
    JoinOrCreateRoom = 16,
    SetLinkTimeout = 17,
    TakeSeat = 18,  // the last client operation
    // server to client
    Welcome = 64,
    LobbyJoined = 65,
    LobbyLeft = 66,
    RoomList = 67,
    OperationFailed = 68,
    JoinedRoom = 69,
    LeftRoom = 70,
    PlayerJoined = 71,
    PlayerLeft = 72,
    MasterChanged = 73,
    NicknameChanged = 74,
    RoomPropertiesChanged = 75,
    Instantiated = 76,
    Destroyed = 77,
    OwnershipRequested = 78,
    OwnershipChanged = 79,
    CallRelay = 80,
    Pong = 81,
    Redirect = 82,
};

namespace msg {

#define TR_NET_FIELDS(...) \
    template <class A>     \
    void Visit(A& a) {     \
        a(__VA_ARGS__);    \
    }
#define TR_NET_NO_FIELDS \
    template <class A>   \
    void Visit(A&) {}

// --- client to server ---

struct Hello {
    static constexpr Op kOp = Op::Hello;
    uint16_t protocolVersion = kProtocolVersion;
    std::string appVersion;
    std::string nickname;
    double clientTime = 0;     // echoed in Welcome for the first clock estimate
    float timeoutSeconds = 0;  // how long the server keeps a silent connection (SetLinkTimeout)
    TR_NET_FIELDS(protocolVersion, appVersion, nickname, clientTime, timeoutSeconds)
};

struct JoinLobby {
    static constexpr Op kOp = Op::JoinLobby;
    TR_NET_NO_FIELDS
};

struct LeaveLobby {
    static constexpr Op kOp = Op::LeaveLobby;
    TR_NET_NO_FIELDS
};

struct CreateRoom {
    static constexpr Op kOp = Op::CreateRoom;
    std::string name;
    RoomOptions options;
    TR_NET_FIELDS(name, options)
};

struct JoinRoom {
    static constexpr Op kOp = Op::JoinRoom;
    std::string name;
    TR_NET_FIELDS(name)
};

struct JoinRandomRoom {
    static constexpr Op kOp = Op::JoinRandomRoom;
    PropertyMap expectedProperties;
    uint8_t expectedMaxPlayers = 0;  // 0: any limit
    TR_NET_FIELDS(expectedProperties, expectedMaxPlayers)
};

// The oldest open room that matches, or else a new one made from `options`, decided in one step
// on the server: players who ask at the same moment gather in one room instead of each making
// their own after finding none.
struct JoinOrCreateRoom {
    static constexpr Op kOp = Op::JoinOrCreateRoom;
    PropertyMap expectedProperties;
    uint8_t expectedMaxPlayers = 0;  // 0: any limit
    std::string name;                // of a new room; empty or taken: the service names it
    RoomOptions options;
    TR_NET_FIELDS(expectedProperties, expectedMaxPlayers, name, options)
};

// How long the server keeps this connection when it falls silent: short while the application
// runs, so a dropped link is noticed soon, long while it is in the background.
struct SetLinkTimeout {
    static constexpr Op kOp = Op::SetLinkTimeout;
    float seconds = 0;
    TR_NET_FIELDS(seconds)
};

// Sent after the welcome of a server a Redirect named: takes the seat reserved there. Answered as
// the request that led to the redirect would have been (JoinedRoom or OperationFailed).
struct TakeSeat {
    static constexpr Op kOp = Op::TakeSeat;
    std::string token;
    TR_NET_FIELDS(token)
};

struct LeaveRoom {
    static constexpr Op kOp = Op::LeaveRoom;
    TR_NET_NO_FIELDS
};

struct SetRoomProperties {
    static constexpr Op kOp = Op::SetRoomProperties;
    PropertyMap properties;
    TR_NET_FIELDS(properties)
};

struct SetNickname {
    static constexpr Op kOp = Op::SetNickname;
    std::string nickname;
    TR_NET_FIELDS(nickname)
};

// creator and owner of the record are ignored: the server stamps them.
struct Instantiate {
    static constexpr Op kOp = Op::Instantiate;
    ObjectRecord record;
    TR_NET_FIELDS(record)
};

struct Destroy {
    static constexpr Op kOp = Op::Destroy;
    int32_t viewId = 0;
    TR_NET_FIELDS(viewId)
};

struct RequestOwnership {
    static constexpr Op kOp = Op::RequestOwnership;
    int32_t viewId = 0;
    TR_NET_FIELDS(viewId)
};

struct TransferOwnership {
    static constexpr Op kOp = Op::TransferOwnership;
    int32_t viewId = 0;
    int32_t newOwner = 0;
    TR_NET_FIELDS(viewId, newOwner)
};

struct Call {
    static constexpr Op kOp = Op::Call;
    int32_t viewId = 0;
    CallTargetKind target = CallTargetKind::All;
    int32_t targetActor = 0;
    std::string method;
    ValueList args;
    TR_NET_FIELDS(viewId, target, targetActor, method, args)
};

struct Ping {
    static constexpr Op kOp = Op::Ping;
    double clientTime = 0;
    TR_NET_FIELDS(clientTime)
};

// --- server to client ---

struct Welcome {
    static constexpr Op kOp = Op::Welcome;
    double clientTime = 0;  // from Hello
    double serverTime = 0;
    TR_NET_FIELDS(clientTime, serverTime)
};

struct LobbyJoined {
    static constexpr Op kOp = Op::LobbyJoined;
    TR_NET_NO_FIELDS
};

struct LobbyLeft {
    static constexpr Op kOp = Op::LobbyLeft;
    TR_NET_NO_FIELDS
};

struct RoomList {
    static constexpr Op kOp = Op::RoomList;
    std::vector<RoomInfo> rooms;
    TR_NET_FIELDS(rooms)
};

struct OperationFailed {
    static constexpr Op kOp = Op::OperationFailed;
    Op op = Op::Hello;
    ErrorCode code = ErrorCode::None;
    TR_NET_FIELDS(op, code)
};

// Followed on the same channel by the records of every live object and the state of scene
// objects that changed, so a late joiner starts from the room as it is.
struct JoinedRoom {
    static constexpr Op kOp = Op::JoinedRoom;
    bool created = false;
    std::string name;
    RoomOptions options;
    int32_t localActor = 0;
    int32_t masterActor = 0;
    std::vector<PlayerInfo> players;
    // Where the room's stream ticks fall within the send period, in 1/65536ths: the clients of
    // one room tick together (so the server can batch their updates) while the rooms of a
    // server spread their ticks over the period.
    uint16_t tickPhase = 0;
    TR_NET_FIELDS(created, name, options, localActor, masterActor, players, tickPhase)
};

struct LeftRoom {
    static constexpr Op kOp = Op::LeftRoom;
    TR_NET_NO_FIELDS
};

struct PlayerJoined {
    static constexpr Op kOp = Op::PlayerJoined;
    PlayerInfo player;
    TR_NET_FIELDS(player)
};

struct PlayerLeft {
    static constexpr Op kOp = Op::PlayerLeft;
    int32_t actor = 0;
    TR_NET_FIELDS(actor)
};

struct MasterChanged {
    static constexpr Op kOp = Op::MasterChanged;
    int32_t masterActor = 0;
    TR_NET_FIELDS(masterActor)
};

struct NicknameChanged {
    static constexpr Op kOp = Op::NicknameChanged;
    int32_t actor = 0;
    std::string nickname;
    TR_NET_FIELDS(actor, nickname)
};

struct RoomPropertiesChanged {
    static constexpr Op kOp = Op::RoomPropertiesChanged;
    int32_t sender = 0;
    PropertyMap properties;
    TR_NET_FIELDS(sender, properties)
};

struct Instantiated {
    static constexpr Op kOp = Op::Instantiated;
    ObjectRecord record;
    TR_NET_FIELDS(record)
};

struct Destroyed {
    static constexpr Op kOp = Op::Destroyed;
    int32_t viewId = 0;
    int32_t by = 0;
    TR_NET_FIELDS(viewId, by)
};

struct OwnershipRequested {
    static constexpr Op kOp = Op::OwnershipRequested;
    int32_t viewId = 0;
    int32_t requester = 0;
    TR_NET_FIELDS(viewId, requester)
};

struct OwnershipChanged {
    static constexpr Op kOp = Op::OwnershipChanged;
    int32_t viewId = 0;
    int32_t newOwner = 0;
    int32_t previousOwner = 0;
    TR_NET_FIELDS(viewId, newOwner, previousOwner)
};

struct CallRelay {
    static constexpr Op kOp = Op::CallRelay;
    int32_t sender = 0;  // stamped by the server from the connection the call came on
    int32_t viewId = 0;
    std::string method;
    ValueList args;
    TR_NET_FIELDS(sender, viewId, method, args)
};

struct Pong {
    static constexpr Op kOp = Op::Pong;
    double clientTime = 0;
    double serverTime = 0;
    TR_NET_FIELDS(clientTime, serverTime)
};

// The room asked for is held by another server of the cluster, where a seat is reserved for a
// while: the client connects there, says hello and sends TakeSeat with the token.
struct Redirect {
    static constexpr Op kOp = Op::Redirect;
    std::string address;  // HOST:PORT
    std::string token;
    TR_NET_FIELDS(address, token)
};

#undef TR_NET_FIELDS
#undef TR_NET_NO_FIELDS

}  // namespace msg

using Message =
    std::variant<msg::Hello, msg::JoinLobby, msg::LeaveLobby, msg::CreateRoom, msg::JoinRoom,
                 msg::JoinRandomRoom, msg::LeaveRoom, msg::SetRoomProperties, msg::SetNickname,
                 msg::Instantiate, msg::Destroy, msg::RequestOwnership, msg::TransferOwnership,
                 msg::Call, msg::Ping, msg::JoinOrCreateRoom, msg::SetLinkTimeout, msg::Welcome,
                 msg::LobbyJoined, msg::LobbyLeft, msg::RoomList, msg::OperationFailed,
                 msg::JoinedRoom, msg::LeftRoom, msg::PlayerJoined, msg::PlayerLeft,
                 msg::MasterChanged, msg::NicknameChanged, msg::RoomPropertiesChanged,
                 msg::Instantiated, msg::Destroyed, msg::OwnershipRequested, msg::OwnershipChanged,
                 msg::CallRelay, msg::Pong, msg::TakeSeat, msg::Redirect>;

// Out of line: a visit over every record kind is costly to compile in each file that includes
// this one.
Op OpOf(const Message& m);

bool IsClientOp(Op op);  // sent by clients, accepted by the server
const char* OpName(Op op);

}  // namespace netservice
