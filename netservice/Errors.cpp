/*
 * Puts error codes and disconnect causes into short English phrases. Both functions hand out
 * string literals, so nothing has to be freed and the pointers stay valid for the whole run.
 */
#include "netservice/Errors.h"

namespace netservice {

// There is no default label, so a compiler that checks enum switches can point out an enumerator
// added without a text.
const char* ErrorText(ErrorCode code) {
    switch (code) {
        case ErrorCode::None:
            return "no error";
        case ErrorCode::RoomNameTaken:
            return "a room with that name exists";
        case ErrorCode::RoomNotFound:
            return "no room with that name";
        case ErrorCode::RoomFull:
            return "the room is full";
        case ErrorCode::RoomClosed:
            return "the room is closed";
        case ErrorCode::NoMatchingRoom:
            return "no open room matches";
        case ErrorCode::MaxRoomsReached:
            return "the server holds as many rooms as it may";
        case ErrorCode::InvalidRequest:
            return "invalid request";
        case ErrorCode::WrongState:
            return "not possible in the current state";
        case ErrorCode::NotConnected:
            return "not connected";
        case ErrorCode::SeatGone:
            return "the seat reserved in that room is gone";
        case ErrorCode::DirectoryUnavailable:
            return "the room directory cannot be reached: rooms of other servers cannot be joined now";
    }
    // Reached by a number without an enumerator, which a cast from the wire can yield: the named
    // codes end at 11.
    return "unknown error";
}

// Takes a DisconnectCause, whose numbers differ from those of DisconnectReason: 2 is TimedOut here
// but Kicked there, so a reason must be translated, not cast.
const char* CauseText(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None:
            return "disconnected by the client";
        case DisconnectCause::ConnectFailed:
            return "the server could not be reached";
        case DisconnectCause::TimedOut:
            return "the connection timed out";
        case DisconnectCause::Kicked:
            return "kicked by the server";
        case DisconnectCause::ServerShutdown:
            return "the server shut down";
        case DisconnectCause::ProtocolMismatch:
            return "the server speaks another protocol";
        case DisconnectCause::UserLimitReached:
            return "the server is full";
    }
    return "unknown cause";
}

}  // namespace netservice
