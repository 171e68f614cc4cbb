#pragma once
// The room directory several room servers share, so that they act as one service: every server
// registers itself and its rooms there, lists the rooms of all of them, and reserves seats in
// one step, wherever the room is. The directory decides which server holds a new room (the
// least loaded); the room server then either seats the player itself or redirects it. Game
// traffic never passes through the directory. RedisDirectory (netservice/cluster) implements it.

#include <cstdint>
#include <string>
#include <vector>

#include "netservice/Errors.h"
#include "netservice/Records.h"

namespace netservice {

// What a server publishes of one of its rooms.
struct DirectoryRoom {
    std::string appVersion;
    std::string name;
    RoomOptions options;
    size_t players = 0;
    // Seats the directory gave this server in the room (Reserve Here, Claim) that it has dealt
    // with: let in, or handed back. The directory keeps the others counted, so a list of rooms
    // made before a seat's answer arrived does not give that seat away again.
    uint64_t seatsApplied = 0;
};

// One room of the whole cluster, as a lobby lists it.
struct ListedRoom {
    RoomOptions options;
    std::string name;
    size_t players = 0;
};

// Where a seat was reserved.
struct SeatOutcome {
    enum class Kind : uint8_t { Here, Elsewhere, Failed };
    Kind kind = Kind::Failed;
    ErrorCode error = ErrorCode::None;  // Failed
    std::string room;
    // Here: the room is to be made on this server (or is already) with these options; `create`
    // when the player asked for a new room and this one was made for it.
    bool create = false;
    RoomOptions options;
    std::string appVersion;
    std::string address;  // Elsewhere: HOST:PORT of the server holding the room
    std::string token;    // Elsewhere: shown there to take the seat
};

// A join-or-create, a random join, a join by name or a create.
struct SeatRequest {
    enum class Kind : uint8_t { ByName, Random, JoinOrCreate, Create };
    Kind kind = Kind::ByName;
    std::string appVersion;
    std::string name;            // ByName, Create; JoinOrCreate: of a new room (empty: any)
    PropertyMap expected;        // Random, JoinOrCreate
    uint8_t expectedMaxPlayers = 0;
    RoomOptions options;         // Create, JoinOrCreate: of a new room
    size_t hardLimit = 255;      // players of a room created with no limit
};

struct DirectoryCounters {
    uint64_t operations = 0;  // round trips to the directory
    uint64_t failures = 0;    // of which the directory could not be reached or refused
    uint64_t losses = 0;      // times the directory was lost
};

class RoomDirectory {
public:
    virtual ~RoomDirectory() = default;
    // False while the directory cannot be reached; the server then plays its own rooms alone.
    virtual bool Available() const = 0;
    // Keeps the registration alive (and makes it again after the directory was lost): due when
    // Due() says so, with this server's load and every room it holds.
    virtual bool Due(double now) const = 0;
    virtual void Heartbeat(double now, size_t players, const std::vector<DirectoryRoom>& rooms) = 0;
    // Seconds until Due() becomes true, for the server's idle wait.
    virtual double SecondsUntilDue(double now) const = 0;
    // A room changed (players, properties) or was made here.
    virtual void Publish(const std::vector<DirectoryRoom>& rooms) = 0;
    virtual void Remove(const std::string& appVersion, const std::string& name) = 0;
    // Every visible room of the cluster for that application version, by name; false when the
    // directory cannot be reached.
    virtual bool List(const std::string& appVersion, std::vector<ListedRoom>& rooms) = 0;
    virtual SeatOutcome Reserve(const SeatRequest& request) = 0;
    // A redirected player arrived here with its token: the seat becomes a player of the room
    // (Here), or Failed with SeatGone.
    virtual SeatOutcome Claim(const std::string& token) = 0;
    // The server stops taking rooms: no new room is placed on it.
    virtual void Leave() = 0;
    virtual DirectoryCounters Counters() const = 0;
};

}  // namespace netservice
