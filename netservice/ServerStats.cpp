/*
 * Gives each kind of dropped message a readable phrase, worded for people, unlike the short label
 * values the metrics text uses for the same kinds.
 */
#include "netservice/ServerStats.h"

namespace netservice {

// The switch has no default, so compilers that check enum switches can point out a kind added
// without a phrase. The returned strings are literals and need no freeing.
const char* DropKindName(DropKind kind) {
    switch (kind) {
        case DropKind::Malformed:
            return "malformed message";
        case DropKind::Oversized:
            return "oversized message";
        case DropKind::UnknownOp:
            return "unknown operation";
        case DropKind::Unexpected:
            return "operation not allowed in this state";
        case DropKind::Flood:
            return "rate limit exceeded";
        case DropKind::NotMaster:
            return "room object from a client that is not master";
        case DropKind::NotOwner:
            return "object change from a client that does not own it";
        case DropKind::BadViewId:
            return "view identifier outside the sender's range or in use";
        case DropKind::InvalidArgument:
            return "invalid argument";
        case DropKind::CallPolicy:
            return "remote call the call policy refuses";
    }
    return "unknown";
}

}  // namespace netservice
