#pragma once
// The room server's record of one room: its members, master client, live objects and the state
// of scene objects. Holds the ownership rules; RoomServer does the messaging.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "netservice/Records.h"
#include "netservice/Transport.h"

namespace netservice {

struct RoomMember {
    int32_t actor = 0;
    PeerId peer = 0;
    std::string nickname;
};

struct LiveObject {
    ObjectRecord record;
    uint64_t sequence = 0;  // creation order, for replay to late joiners
};

// A scene object whose state differs from the scene file: taken over or destroyed.
struct SceneObjectState {
    int32_t owner = kRoomActor;
    bool destroyed = false;
};

// What happened to one object when its player left.
struct LeaverOutcome {
    std::vector<int32_t> destroyed;
    std::vector<std::pair<int32_t, int32_t>> reassigned;  // view, new owner
};

// A room's row in a lobby's list: its lobby-visible properties only.
RoomInfo ListingOf(const std::string& name, const RoomOptions& options, size_t players);

class ServerRoom {
public:
    ServerRoom(std::string name, RoomOptions options, uint64_t sequence)
        : name(std::move(name)), options(std::move(options)), sequence(sequence) {}

    const std::string name;
    RoomOptions options;
    const uint64_t sequence;                // creation order among all rooms
    std::map<int32_t, RoomMember> members;  // by actor, so the first is the lowest
    int32_t master = 0;

    bool Full(size_t hardLimit) const;
    // Spreads rooms evenly over the send period by their creation order.
    uint16_t TickPhase() const;
    RoomMember& Add(PeerId peer, const std::string& nickname);
    RoomMember* Member(int32_t actor);
    std::vector<PlayerInfo> Players() const;

    // Who decides an object's state: its owner, or the master client when the room owns it.
    // nullopt for an identifier that names no live object.
    std::optional<int32_t> Controller(int32_t viewId) const;
    std::optional<int32_t> Owner(int32_t viewId) const;
    // Sets the owner of a live or scene object; returns the previous owner.
    int32_t SetOwner(int32_t viewId, int32_t owner);
    bool Exists(int32_t viewId) const { return Owner(viewId).has_value(); }

    LiveObject* Find(int32_t viewId);
    void AddObject(ObjectRecord record);
    // Removes a live object or marks a scene object destroyed.
    void RemoveObject(int32_t viewId);
    std::vector<const ObjectRecord*> ObjectsInCreationOrder() const;
    const std::map<int32_t, SceneObjectState>& SceneObjects() const { return sceneObjects; }

    // Removes a member and applies the leaver rules: what it created is destroyed (when the room
    // cleans up), what it had taken over returns to its creator, or to the room for room and
    // scene objects and when the creator is gone too. A new master is chosen when needed.
    LeaverOutcome RemoveMember(int32_t actor);

    // A controller that just handed an object on keeps streaming until it hears of the change;
    // those updates are ignored quietly instead of counting as offences.
    void NoteFormerController(int32_t viewId, int32_t actor, double now);
    bool WasControllerRecently(int32_t viewId, int32_t actor, double now) const;

    RoomInfo Info() const;
    bool MatchesFilter(const PropertyMap& expected, uint8_t expectedMaxPlayers,
                       size_t hardLimit) const;

private:
    int32_t nextActor = 1;
    uint64_t nextObjectSequence = 0;
    std::map<int32_t, LiveObject> objects;
    std::map<int32_t, SceneObjectState> sceneObjects;
    struct FormerController {
        int32_t actor;
        double until;
    };
    std::map<int32_t, FormerController> formerControllers;
};

}  // namespace netservice
