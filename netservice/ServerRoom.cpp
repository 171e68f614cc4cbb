/*
 * Keeps one room's membership and decides who owns and controls its objects. Instantiated objects
 * have full records, while scene objects get an entry only once they are taken over or destroyed,
 * so a missing entry means untouched. Lookups try the instantiated objects first, then the scene
 * entries. Changes are reported to the caller through return values, and kRoomActor as owner
 * stands for the room itself, whose control falls to the master.
 */
#include "netservice/ServerRoom.h"

#include <algorithm>
#include <utility>

#include "netservice/ViewIds.h"

namespace netservice {

// A maxPlayers of 0 sets no limit of the room's own: with a hardLimit of 100, 0 allows 100 members
// and 8 allows 8.
bool ServerRoom::Full(size_t hardLimit) const {
    size_t limit =
        options.maxPlayers == 0 ? hardLimit : std::min<size_t>(options.maxPlayers, hardLimit);
    return members.size() >= limit;
}

uint16_t ServerRoom::TickPhase() const {
    double golden = 0.6180339887498949;
    double fraction = static_cast<double>(sequence) * golden;
    // Keeps only the fraction of sequence times the golden ratio part, which sets successive rooms
    // well apart: sequences 0, 1 and 2 give phases 0, 40503 and 15470. Being below 1, it fits 16
    // bits once scaled.
    fraction -= static_cast<double>(static_cast<uint64_t>(fraction));
    return static_cast<uint16_t>(fraction * 65536.0);
}

// Actor numbers only count up, so a leaver's number is not given out again. A master of 0 means
// none, which makes the first member of an empty room its master. The returned reference stays
// valid until that member is removed.
RoomMember& ServerRoom::Add(PeerId peer, const std::string& nickname) {
    int32_t actor = nextActor++;
    RoomMember& m = members[actor];
    m.actor = actor;
    m.peer = peer;
    m.nickname = nickname;
    if (master == 0) master = actor;
    return m;
}

RoomMember* ServerRoom::Member(int32_t actor) {
    auto it = members.find(actor);
    return it == members.end() ? nullptr : &it->second;
}

std::vector<PlayerInfo> ServerRoom::Players() const {
    std::vector<PlayerInfo> out;
    out.reserve(members.size());
    for (auto& [actor, m] : members) out.push_back({actor, m.nickname});
    return out;
}

std::optional<int32_t> ServerRoom::Owner(int32_t viewId) const {
    if (auto it = objects.find(viewId); it != objects.end()) return it->second.record.owner;
    if (!IsSceneViewId(viewId)) return std::nullopt;
    auto it = sceneObjects.find(viewId);
    // An identifier in the scene range without an entry counts as an existing object owned by the
    // room.
    if (it == sceneObjects.end()) return kRoomActor;
    if (it->second.destroyed) return std::nullopt;
    return it->second.owner;
}

// Worked out on each call, so a new master gains control of room-owned objects without their
// records changing.
std::optional<int32_t> ServerRoom::Controller(int32_t viewId) const {
    auto owner = Owner(viewId);
    if (!owner) return std::nullopt;
    return *owner == kRoomActor ? master : *owner;
}

int32_t ServerRoom::SetOwner(int32_t viewId, int32_t owner) {
    if (auto it = objects.find(viewId); it != objects.end()) {
        return std::exchange(it->second.record.owner, owner);
    }
    // Indexing creates the entry on a first takeover, and its default owner makes kRoomActor the
    // previous owner returned. The identifier must therefore already be known to name an object.
    return std::exchange(sceneObjects[viewId].owner, owner);
}

LiveObject* ServerRoom::Find(int32_t viewId) {
    auto it = objects.find(viewId);
    return it == objects.end() ? nullptr : &it->second;
}

void ServerRoom::AddObject(ObjectRecord record) {
    // Read before the record is moved away.
    int32_t id = record.viewId;
    objects[id] = LiveObject{std::move(record), nextObjectSequence++};
}

void ServerRoom::RemoveObject(int32_t viewId) {
    if (objects.erase(viewId)) return;
    // The entry must stay as a marker, since erasing it would make the object count as untouched
    // again.
    if (IsSceneViewId(viewId)) sceneObjects[viewId].destroyed = true;
}

// The map is sorted by identifier, which differs from creation order when actor 3 creates 3001
// before actor 2 creates 2001. The pointers lead into objects and last only while those entries
// do.
std::vector<const ObjectRecord*> ServerRoom::ObjectsInCreationOrder() const {
    std::vector<const LiveObject*> live;
    live.reserve(objects.size());
    for (auto& [id, o] : objects) live.push_back(&o);
    std::sort(live.begin(), live.end(),
              [](const LiveObject* a, const LiveObject* b) { return a->sequence < b->sequence; });
    std::vector<const ObjectRecord*> out;
    out.reserve(live.size());
    for (auto* o : live) out.push_back(&o->record);
    return out;
}

LeaverOutcome ServerRoom::RemoveMember(int32_t actor) {
    LeaverOutcome outcome;
    // Erased first, so that the choice of master and the search for a creator below see only those
    // who remain. The lowest remaining actor becomes master.
    members.erase(actor);
    if (master == actor) master = members.empty() ? 0 : members.begin()->first;

    for (auto it = objects.begin(); it != objects.end();) {
        ObjectRecord& r = it->second.record;
        // The creator decides here, not the owner: an object that someone else had taken over is
        // destroyed as well.
        if (r.creator == actor && !r.roomObject && options.cleanupOnLeave) {
            outcome.destroyed.push_back(r.viewId);
            it = objects.erase(it);
            continue;
        }
        if (r.owner == actor) {
            // If actor 5 took over an object of actor 2 and leaves, it returns to 2 while 2 is a
            // member, otherwise to the room.
            bool creatorHere = !r.roomObject && r.creator != actor && members.count(r.creator);
            r.owner = creatorHere ? r.creator : kRoomActor;
            outcome.reassigned.emplace_back(r.viewId, r.owner);
        }
        ++it;
    }
    for (auto& [viewId, state] : sceneObjects) {
        if (!state.destroyed && state.owner == actor) {
            state.owner = kRoomActor;
            outcome.reassigned.emplace_back(viewId, kRoomActor);
        }
    }
    return outcome;
}

void ServerRoom::NoteFormerController(int32_t viewId, int32_t actor, double now) {
    constexpr double kGrace = 5;
    // Forget stale entries now and then so the map stays small.
    if (formerControllers.size() > 4 * (objects.size() + 16)) {
        // Runs once the map exceeds four times the object count plus 64, so from 65 entries in a
        // room without objects.
        std::erase_if(formerControllers, [&](auto& e) { return e.second.until < now; });
    }
    // Keeps one former controller per view; a later handover replaces the earlier one.
    formerControllers[viewId] = {actor, now + kGrace};
}

bool ServerRoom::WasControllerRecently(int32_t viewId, int32_t actor, double now) const {
    auto it = formerControllers.find(viewId);
    return it != formerControllers.end() && it->second.actor == actor && now <= it->second.until;
}

RoomInfo ListingOf(const std::string& name, const RoomOptions& options, size_t players) {
    RoomInfo info;
    info.name = name;
    // Clamped because the field has 8 bits: 300 players would otherwise show as 44.
    info.playerCount = static_cast<uint8_t>(std::min<size_t>(players, 255));
    info.maxPlayers = options.maxPlayers;
    info.open = options.open;
    for (auto& key : options.lobbyKeys) {
        auto it = options.properties.find(key);
        if (it != options.properties.end()) info.lobbyProperties.insert(*it);
    }
    return info;
}

RoomInfo ServerRoom::Info() const {
    return ListingOf(name, options, members.size());
}

// An expectedMaxPlayers of 0 accepts any size, otherwise it must match exactly. Properties the
// filter does not mention are ignored, so an empty filter accepts any open, visible room with
// space.
bool ServerRoom::MatchesFilter(const PropertyMap& expected, uint8_t expectedMaxPlayers,
                               size_t hardLimit) const {
    if (!options.open || !options.visible || Full(hardLimit)) return false;
    if (expectedMaxPlayers != 0 && options.maxPlayers != expectedMaxPlayers) return false;
    for (auto& [key, value] : expected) {
        auto it = options.properties.find(key);
        if (it == options.properties.end() || !SameValue(it->second, value)) return false;
    }
    return true;
}

}  // namespace netservice
