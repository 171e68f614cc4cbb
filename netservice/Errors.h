#pragma once
// Why an operation failed or a connection ended; both travel on the wire as numbers.

#include <cstdint>

namespace netservice {

enum class ErrorCode : uint8_t {
    None,
    RoomNameTaken,
    RoomNotFound,
    RoomFull,
    RoomClosed,
    NoMatchingRoom,
    MaxRoomsReached,
    InvalidRequest,  // a malformed name or option
    WrongState,      // for example joining while already in a room
    NotConnected,
    SeatGone,              // the seat reserved on a redirect expired or was never there
    DirectoryUnavailable,  // the room is on another server and the shared directory is down
};

const char* ErrorText(ErrorCode code);

// Sent as the data of a transport disconnect. Zero is what the transport reports when a peer
// stops answering, so it stands for a time-out.
enum class DisconnectReason : uint32_t {
    TimedOut = 0,
    ClientLeft = 1,
    Kicked = 2,
    ServerShutdown = 3,
    ProtocolMismatch = 4,
    UserLimit = 5,
};

// What the client reports when its connection ends.
enum class DisconnectCause : uint8_t {
    None,           // the client disconnected itself; not a failure
    ConnectFailed,  // the server never answered
    TimedOut,       // an established connection stopped answering
    Kicked,         // the server closed the connection
    ServerShutdown,
    ProtocolMismatch,  // the server speaks another protocol version
    UserLimitReached,  // the server holds as many clients as it may
};

const char* CauseText(DisconnectCause cause);

}  // namespace netservice
