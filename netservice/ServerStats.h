#pragma once
// What the room server refused and what it relayed, for logs, tests and benchmarks.

#include <array>
#include <cstdint>

namespace netservice {

enum class DropKind : uint8_t {
    Malformed,        // the decoder refused the bytes
    Oversized,        // longer than the server accepts
    UnknownOp,        // no such operation, or one only the server sends
    Unexpected,       // valid, but not in the sender's state (a room call outside a room)
    Flood,            // over the connection's rate limit
    NotMaster,        // a room object instantiated by someone else than the master client
    NotOwner,         // destroy, stream or transfer of an object by a client that does not own it
    BadViewId,        // an identifier outside the sender's range, or one already in use
    InvalidArgument,  // a name, property or target that the server does not accept
    CallPolicy,       // a remote call from a client the call policy does not allow to send it
};
inline constexpr int kDropKindCount = 10;

const char* DropKindName(DropKind kind);

struct ServerStats {
    std::array<uint64_t, kDropKindCount> dropped{};
    uint64_t messagesReceived = 0;  // reliable records, accepted or not
    uint64_t streamItemsReceived = 0;
    uint64_t callsRelayed = 0;        // deliveries, one per receiving client
    uint64_t streamItemsRelayed = 0;  // deliveries, one per receiving client
    uint64_t streamDatagramsSent = 0;
    uint64_t messagesSent = 0;  // reliable records and stream datagrams, one per receiver
    // Connections turned away or closed before they were of any use.
    uint64_t refusedUserLimit = 0;     // the server holds as many as it may
    uint64_t refusedAddressLimit = 0;  // that address holds as many as it may
    uint64_t refusedClosing = 0;       // the server is shutting down
    uint64_t helloTimeouts = 0;        // connected and never said hello
    // In a cluster.
    uint64_t redirects = 0;          // players sent on to the server holding their seat
    uint64_t seatsTaken = 0;         // redirected players who arrived and took their seat
    uint64_t directoryRefusals = 0;  // joins refused because the directory was lost

    uint64_t Dropped(DropKind kind) const { return dropped[static_cast<int>(kind)]; }
    uint64_t TotalDropped() const {
        uint64_t n = 0;
        for (auto d : dropped) n += d;
        return n;
    }
};

}  // namespace netservice
