#pragma once
// Records shared by the client library, the room server and the wire protocol.

#include <cstdint>
#include <string>
#include <vector>

#include "netservice/Value.h"

namespace netservice {

// Actor number 0 names "the room": the owner of room and scene objects, which the current master
// client controls.
inline constexpr int32_t kRoomActor = 0;

struct PlayerInfo {
    int32_t actor = 0;
    std::string nickname;
    bool operator==(const PlayerInfo&) const = default;
    template <class A>
    void Visit(A& a) {
        a(actor, nickname);
    }
};

struct RoomOptions {
    uint8_t maxPlayers = 0;      // 0: no limit beyond the server's own
    bool open = true;            // closed rooms refuse joins
    bool visible = true;         // invisible rooms are left out of room lists and random joins
    bool cleanupOnLeave = true;  // a leaving player's own objects are destroyed
    PropertyMap properties;
    std::vector<std::string> lobbyKeys;  // properties that room lists carry
    template <class A>
    void Visit(A& a) {
        a(maxPlayers, open, visible, cleanupOnLeave, properties, lobbyKeys);
    }
};

// One row of a lobby's room list.
struct RoomInfo {
    std::string name;
    uint8_t playerCount = 0;
    uint8_t maxPlayers = 0;
    bool open = true;
    PropertyMap lobbyProperties;
    template <class A>
    void Visit(A& a) {
        a(name, playerCount, maxPlayers, open, lobbyProperties);
    }
};

// Who may take an object over.
enum class OwnershipOption : uint8_t {
    Fixed,     // never changes hands
    TakeOver,  // any request is granted at once
    Request,   // the current owner's client is asked and decides
};

// What every client needs to create a networked object; the server keeps it while the object lives
// and replays it to late joiners.
struct ObjectRecord {
    int32_t viewId = 0;
    std::string templateName;
    Vec3 position;
    Vec4 rotation{0, 0, 0, 1};
    uint8_t group = 0;
    OwnershipOption ownership = OwnershipOption::Fixed;
    bool roomObject = false;
    ValueList data;
    int32_t creator = 0;  // stamped by the server
    int32_t owner = 0;    // kRoomActor for room objects
    template <class A>
    void Visit(A& a) {
        a(viewId, templateName, position, rotation, group, ownership, roomObject, data, creator,
          owner);
    }
};

enum class CallTargetKind : uint8_t {
    All,           // every client, the sender's handler runs inside the send call
    Others,        // every client but the sender
    MasterClient,  // the room's master client
    Player,        // one given actor
};

struct CallTarget {
    CallTargetKind kind = CallTargetKind::All;
    int32_t actor = 0;  // for Player only

    static CallTarget All() { return {CallTargetKind::All, 0}; }
    static CallTarget Others() { return {CallTargetKind::Others, 0}; }
    static CallTarget MasterClient() { return {CallTargetKind::MasterClient, 0}; }
    static CallTarget Player(int32_t actor) { return {CallTargetKind::Player, actor}; }
};

}  // namespace netservice
