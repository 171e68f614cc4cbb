/*
 * Runs one room server: it accepts connections, keeps a lobby of rooms per application version,
 * and relays objects, ownership, calls and streams between the members of a room. Transport events
 * arrive during Service, where reliable messages are decoded and handled at once through
 * HandleMessage, while stream items are queued in the sender's room slot until FlushStreams at the
 * end of the pass. With a usable directory, requests for a room go through Seat and finish in a
 * later callback; otherwise they are decided among the local rooms. Changes are marked as dirty
 * and sent later by FlushRoomLists and SyncDirectory. Connections and the stream queue hold raw
 * pointers into the lobbies' rooms, so a room must be unhooked from them before it is erased.
 */
#include "netservice/RoomServer.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "netservice/StreamCodec.h"
#include "netservice/TextRules.h"
#include "netservice/ViewIds.h"

namespace netservice {

namespace {

constexpr size_t kMaxLobbyKeys = 32;
// BuildRoomList stops before the encoded list would pass this size, 49152 bytes, so a long list is
// cut short rather than refused.
constexpr size_t kMaxRoomListBytes = 48 * 1024;
constexpr size_t kMaxAppVersionLength = 64;

std::string PeerName(PeerId peer) {
    return "connection " + std::to_string(peer);
}

}  // namespace

// The body reads this->config because the parameter of the same name has already been moved from.
// Without a configured directory the `directory` member stays null, which is why its uses are
// guarded by a test.
RoomServer::RoomServer(ServerTransport& transport, const Clock& clock, RoomServerConfig config)
    : transport(transport), clock(clock), config(std::move(config)) {
    if (this->config.directory) {
        directory = std::make_unique<DirectoryThread>(*this->config.directory, clock.Now());
    }
}

RoomServer::~RoomServer() = default;

// Sums over the application versions, so config.maxRooms limits the whole server and not one
// lobby.
size_t RoomServer::RoomCount() const {
    size_t n = 0;
    for (auto& [version, lobby] : lobbies) n += lobby.rooms.size();
    return n;
}

// Returns null both for an unknown version and for an unknown room; SyncDirectory takes null to
// mean that the room has closed. The pointer belongs to the slot and dies with it.
const ServerRoom* RoomServer::FindRoom(const std::string& appVersion,
                                       const std::string& name) const {
    auto l = lobbies.find(appVersion);
    if (l == lobbies.end()) return nullptr;
    auto r = l->second.rooms.find(name);
    return r == l->second.rooms.end() ? nullptr : r->second.room.get();
}

// One pass, in an order that matters: events and directory answers first, then the publishing and
// flushing of what they changed, and the transport's flush last so that it covers all of it. The
// returned count includes directory answers, and RunPass uses it to tell a busy pass from an idle
// one.
size_t RoomServer::Service(int waitMs) {
    eventsThisService = 0;
    // Both counters only grow, so the difference at the end is what this pass handled: 100 before
    // and 103 after gives 3.
    messagesBefore = stats.messagesReceived + stats.streamItemsReceived;
    transport.Service(*this, waitMs);
    // Answers of the directory, applied between two services like any other event.
    if (directory) eventsThisService += directory->Deliver();
    // Checked after the transport was serviced, so a hello that arrived in this very pass still
    // counts as in time.
    CloseSilentConnections();
    SyncDirectory();
    FlushStreams();
    FlushRoomLists();
    transport.Flush();
    auto end = std::chrono::steady_clock::now();
    uint64_t handled = stats.messagesReceived + stats.streamItemsReceived - messagesBefore;
    // A handled message implies that NoteEvent set firstEvent in this pass, so the time is not a
    // stale one. Once the sample buffer is full, further passes go unrecorded.
    if (handled > 0 && latency.size() < kMaxLatencySamples) {
        // Woken by the first of them, or they may have waited since the last pass ended.
        auto from = waitMs > 0 ? firstEvent : std::min(firstEvent, lastServiceEnd);
        // One sample stands for the whole pass and carries the number of messages as its weight:
        // three messages in a pass give one entry with 3.
        latency.push_back(
            {std::chrono::duration<float>(end - from).count(), static_cast<uint32_t>(handled)});
    }
    lastServiceEnd = end;
    return eventsThisService;
}

// Counts connections seated in a room, not those in a lobby or still before their hello. The
// heartbeat reports it as this server's load.
size_t RoomServer::PlayerCount() const {
    size_t n = 0;
    for (auto& [peer, c] : connections) n += c.room != nullptr;
    return n;
}

// Runs once; `draining` stays set, which makes OnConnected refuse newcomers and SyncDirectory stop
// publishing. The directory is told first, so that it places no new room here while the existing
// ones are being removed.
void RoomServer::BeginDrain() {
    if (draining) return;
    draining = true;
    if (directory) directory->Leave();
    // Logged before Shutdown, which empties `connections` and would leave a count of 0.
    config.logger.Info("draining: no new connections or rooms; telling " +
                       std::to_string(connections.size()) + " clients");
    Shutdown();
}

// Used before a Connection entry exists, so there is nothing to Forget; a later OnDisconnected for
// this peer finds no entry and returns. `counter` is the statistic for the particular cause.
bool RoomServer::Refuse(PeerId peer, DisconnectReason reason, uint64_t& counter, const char* why) {
    ++counter;
    config.logger.Warning(PeerName(peer) + " refused: " + why);
    transport.Disconnect(peer, static_cast<uint32_t>(reason));
    return false;
}

// Deadlines are queued in connection order with the same timeout added, so the front is the
// earliest and the loop can stop at the first one not yet due. With a 10 second timeout, peers
// that connected at 1 and 3 are due at 11 and 13; at 12 only the first is taken.
void RoomServer::CloseSilentConnections() {
    double now = clock.Now();
    while (!awaitingHello.empty() && awaitingHello.front().first <= now) {
        PeerId peer = awaitingHello.front().second;
        awaitingHello.pop_front();
        auto it = connections.find(peer);
        // Entries are not removed from the queue when a peer says hello or leaves, so they are
        // skipped here when their time comes.
        if (it == connections.end() || it->second.welcomed) continue;
        ++stats.helloTimeouts;
        config.logger.Warning(PeerName(peer) + " closed: no hello in time");
        transport.Disconnect(peer, static_cast<uint32_t>(DisconnectReason::Kicked));
        // Forget alone is enough: before its hello a peer cannot have entered a room or lobby,
        // because OnReceived drops its other messages.
        Forget(peer);
    }
}

// Destroys the Connection, so a reference to it must not be used afterwards. It does not take the
// player out of a room; a caller whose connection may be in one has to call LeaveRoom first, as
// OnDisconnected does.
void RoomServer::Forget(PeerId peer) {
    auto it = connections.find(peer);
    if (it == connections.end()) return;
    // Mirrors OnConnected, which does not count a peer with an empty address. Erasing at zero
    // keeps the map to addresses that are connected now.
    if (!it->second.address.empty()) {
        auto a = connectionsPerAddress.find(it->second.address);
        if (a != connectionsPerAddress.end() && --a->second == 0) connectionsPerAddress.erase(a);
    }
    connections.erase(it);
}

void RoomServer::RunUntil(const std::function<bool()>& stop) {
    while (!stop()) WaitForNextPass(RunPass());
}

// While a directory answer is outstanding the directory thread does the waiting, so the answer can
// end it before `next`. Otherwise this is a plain sleep, which returns at once when `next` has
// already passed.
void RoomServer::WaitForNextPass(std::chrono::steady_clock::time_point next) {
    if (directory && directory->Outstanding() > 0) return directory->WaitForAnswers(next);
    std::this_thread::sleep_until(next);
}

// Returns when the next pass should begin. A busy server keeps a fixed rhythm measured from the
// start of the pass, so the time spent working is part of the period and not added to it. Only
// after a quiet spell does it block in the transport.
std::chrono::steady_clock::time_point RoomServer::RunPass() {
    auto start = std::chrono::steady_clock::now();
    if (Service(0) > 0) {
        lastBusyPass = start;
        return start + kServicePass;
    }
    // A pass may find nothing between the datagrams of a loaded server: waking for each of
    // those would cost a scan of every connection per datagram.
    if (start - lastBusyPass < kQuietSpell) return start + kServicePass;
    int wait = IdleWaitMs();
    // Zero means something is due or a directory answer is expected. Staying in the normal rhythm
    // leaves the waiting to WaitForNextPass, which also watches for those answers.
    if (wait == 0) return start + kServicePass;
    // Woken by the first datagram, which is handled at once: a quiet server answers sooner
    // than a busy one.
    Service(wait);
    // The waiting has already happened inside Service, so the next pass may start immediately.
    return std::chrono::steady_clock::now();
}

// Takes the earliest of the transport's own limit, the oldest hello deadline, the directory's next
// heartbeat and the next room list. Anything new that Service must do at a certain time needs a
// term here, or an idle server will be late for it.
int RoomServer::IdleWaitMs() const {
    int wait = transport.IdleWaitMs(kMaxIdleWaitMs);
    double now = clock.Now();
    if (!awaitingHello.empty()) {
        // Rounded up so that the server does not wake just before the deadline and find nothing
        // due: 0.0123 seconds becomes 13 ms. A deadline already past gives a negative number,
        // which is raised to 0.
        double due = awaitingHello.front().first - now;
        wait = std::min(wait, std::max(0, static_cast<int>(std::ceil(due * 1000))));
    }
    if (directory) {
        bool writes = directory->WritesPending();
        // SyncDirectory could send these changes right now, so there is no reason to sleep on
        // them.
        if (!directoryDirty.empty() && directory->Available() && !writes) return 0;
        // An answer on its way is applied as soon as it arrives (see WaitForNextPass), and held
        // back changes go once the directory is done with the earlier ones.
        if (directory->Outstanding() > 0 || (writes && !directoryDirty.empty())) return 0;
        double due = directory->SecondsUntilDue(now);
        wait = std::min(wait, std::max(0, static_cast<int>(std::ceil(due * 1000))));
    }
    for (auto& [version, lobby] : lobbies) {
        // A cluster's lists change on other servers too: a lobby with members looks again.
        bool look = lobby.dirty || (UseDirectory() && !lobby.members.empty());
        if (!look) continue;
        // With a list sent at 10, an interval of 2 and the time now 11.5, the lobby is due in 0.5
        // seconds, or 500 ms.
        double due = lobby.lastList + config.roomListInterval - now;
        wait = std::min(wait, std::max(0, static_cast<int>(std::ceil(due * 1000))));
    }
    return wait;
}

// The directory entries go first because their names are read from `lobbies`. Connections and
// slotsWithStreams hold pointers into the rooms and are therefore cleared before `lobbies`. No
// PlayerLeft is sent, since all the clients are being disconnected anyway.
void RoomServer::Shutdown() {
    if (UseDirectory()) {
        for (auto& [version, lobby] : lobbies) {
            for (auto& [name, slot] : lobby.rooms) RemoveFromDirectory(version, name);
        }
    }
    // The noted rooms are about to disappear, so there will be no state left to publish for them.
    directoryDirty.clear();
    for (auto& [peer, c] : connections) {
        transport.Disconnect(peer, static_cast<uint32_t>(DisconnectReason::ServerShutdown));
    }
    connections.clear();
    connectionsPerAddress.clear();
    awaitingHello.clear();
    slotsWithStreams.clear();
    lobbies.clear();
    transport.Flush();
}

// --- transport events ---

void RoomServer::NoteEvent() {
    // The old value is tested, so just the first event after Service reset the count stores its
    // time. The latency measurement starts from it.
    if (eventsThisService++ == 0) firstEvent = std::chrono::steady_clock::now();
}

// Refusals come before any bookkeeping, so a refused peer leaves no entry behind. An accepted one
// gets the default timeout until its hello asks for another, and must send that hello before
// helloTimeout runs out.
void RoomServer::OnConnected(PeerId peer) {
    NoteEvent();
    if (draining) {
        Refuse(peer, DisconnectReason::ServerShutdown, stats.refusedClosing, "shutting down");
        return;
    }
    if (connections.size() >= config.maxConnections) {
        Refuse(peer, DisconnectReason::UserLimit, stats.refusedUserLimit, "user limit reached");
        return;
    }
    std::string address = transport.PeerAddress(peer);
    // A limit of 0 switches the check off, and a peer whose address is unknown is exempt. With a
    // limit of 2 the third connection is refused, as the count is then already 2.
    if (config.maxConnectionsPerAddress > 0 && !address.empty() &&
        connectionsPerAddress[address] >= config.maxConnectionsPerAddress) {
        Refuse(peer, DisconnectReason::UserLimit, stats.refusedAddressLimit,
               "too many connections from one address");
        return;
    }
    // Must come before the Connection below is built, which moves the string away. Forget takes
    // the count down again.
    if (!address.empty()) ++connectionsPerAddress[address];
    Connection c{.peer = peer,
                 .bucket = TokenBucket(config.messagesPerSecond, config.messageBurst, clock.Now()),
                 .address = std::move(address),
                 .serial = nextSerial++};
    // The serial tells this connection from a later one that is given the same peer number; the
    // directory callbacks compare it.
    connections.emplace(peer, std::move(c));
    awaitingHello.emplace_back(clock.Now() + config.helloTimeout, peer);
    transport.SetPeerTimeout(peer, config.defaultTimeout);
}

// Leaving the room needs the Connection, so Forget comes last. Peers that were already forgotten,
// for instance after a protocol mismatch, end at the early return. A directory request still under
// way finds the connection gone and gives its seat back.
void RoomServer::OnDisconnected(PeerId peer, uint32_t reason) {
    NoteEvent();
    auto it = connections.find(peer);
    if (it == connections.end()) return;
    Connection& c = it->second;
    config.logger.Info(PeerName(peer) + (reason == 0 ? " timed out" : " disconnected"));
    LeaveRoom(c);
    LeaveLobbyMembership(c);
    Forget(peer);
}

// The checks run from cheap to costly: rate, size, decoding, then whether this client may send the
// message now. `c` may no longer exist when HandleMessage returns, since OnHello can forget the
// peer, so nothing may use it after that call.
void RoomServer::OnReceived(PeerId peer, Channel channel, std::span<const uint8_t> data) {
    NoteEvent();
    auto it = connections.find(peer);
    if (it == connections.end()) return;
    Connection& c = it->second;
    // Taken before the channels part, so a stream datagram costs a token just like a reliable
    // message, however many items it carries.
    if (!c.bucket.Take(clock.Now())) return Drop(c, DropKind::Flood);
    if (channel == Channel::Stream) return HandleStreams(c, data);

    ++stats.messagesReceived;
    if (data.size() > config.maxReliableSize) return Drop(c, DropKind::Oversized);
    Message m;
    switch (DecodeMessage(data, m)) {
        case DecodeError::UnknownOp:
            return Drop(c, DropKind::UnknownOp);
        case DecodeError::Malformed:
            // A hello of another protocol version may be laid out differently: it is refused
            // with that reason rather than dropped as noise.
            if (!c.welcomed && data.size() >= 3 && data[0] == static_cast<uint8_t>(Op::Hello)) {
                // Low byte first, and the shift binds tighter than the |: bytes 2 and 1 give 2 |
                // 256 = 258.
                uint16_t version = static_cast<uint16_t>(data[1] | data[2] << 8);
                if (version != kProtocolVersion) {
                    // Just the version is filled in. That is enough, because OnHello closes on a
                    // foreign version before it reads another field.
                    msg::Hello other;
                    other.protocolVersion = version;
                    return OnHello(c, other);
                }
            }
            return Drop(c, DropKind::Malformed);
        case DecodeError::None:
            break;
    }
    // Messages meant for the server-to-client direction decode without error too, so the direction
    // has to be checked separately.
    if (!IsClientOp(OpOf(m))) return Drop(c, DropKind::UnknownOp, OpName(OpOf(m)));
    if (!c.welcomed && OpOf(m) != Op::Hello) return Drop(c, DropKind::Unexpected, "before hello");
    HandleMessage(c, m);
}

// The message is ignored but the connection stays open. Each drop is counted, while the log gets
// one line per kind and connection, so a misbehaving client cannot fill it.
void RoomServer::Drop(Connection& c, DropKind kind, std::string_view detail) {
    stats.dropped[static_cast<int>(kind)]++;
    // Kind 3 uses bit 8. The mask has 32 bits, so the numeric values of DropKind must stay below
    // 32.
    uint32_t bit = 1u << static_cast<int>(kind);
    if (c.loggedDrops & bit) return;
    c.loggedDrops |= bit;
    std::string line = PeerName(c.peer);
    // Actor 0 means the peer is not in a room, so there is no actor to name.
    if (c.actor) line += " (actor " + std::to_string(c.actor) + ")";
    line += ": dropped ";
    line += DropKindName(kind);
    if (!detail.empty()) line += " (" + std::string(detail) + ")";
    line += "; further ones are counted silently";
    config.logger.Warning(line);
}

// The branch is picked at compile time for each message type, and a type without a branch is
// silently ignored. A new client message therefore needs a branch here as well as acceptance by
// IsClientOp. Messages are passed as mutable references so that handlers can move their contents
// out.
void RoomServer::HandleMessage(Connection& c, Message& m) {
    std::visit(
        [&](auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, msg::Hello>)
                OnHello(c, x);
            else if constexpr (std::is_same_v<T, msg::JoinLobby>)
                OnJoinLobby(c);
            else if constexpr (std::is_same_v<T, msg::LeaveLobby>)
                OnLeaveLobby(c);
            else if constexpr (std::is_same_v<T, msg::CreateRoom>)
                OnCreateRoom(c, x);
            else if constexpr (std::is_same_v<T, msg::JoinRoom>)
                OnJoinRoom(c, x);
            else if constexpr (std::is_same_v<T, msg::JoinRandomRoom>)
                OnJoinRandomRoom(c, x);
            else if constexpr (std::is_same_v<T, msg::JoinOrCreateRoom>)
                OnJoinOrCreateRoom(c, x);
            else if constexpr (std::is_same_v<T, msg::SetLinkTimeout>)
                ApplyLinkTimeout(c, x.seconds);
            else if constexpr (std::is_same_v<T, msg::TakeSeat>)
                OnTakeSeat(c, x);
            else if constexpr (std::is_same_v<T, msg::LeaveRoom>)
                OnLeaveRoom(c);
            else if constexpr (std::is_same_v<T, msg::SetRoomProperties>)
                OnSetRoomProperties(c, x);
            else if constexpr (std::is_same_v<T, msg::SetNickname>)
                OnSetNickname(c, x);
            else if constexpr (std::is_same_v<T, msg::Instantiate>)
                OnInstantiate(c, x);
            else if constexpr (std::is_same_v<T, msg::Destroy>)
                OnDestroy(c, x);
            else if constexpr (std::is_same_v<T, msg::RequestOwnership>)
                OnRequestOwnership(c, x);
            else if constexpr (std::is_same_v<T, msg::TransferOwnership>)
                OnTransferOwnership(c, x);
            else if constexpr (std::is_same_v<T, msg::Call>)
                OnCall(c, x);
            else if constexpr (std::is_same_v<T, msg::Ping>) {
                Send(c.peer, msg::Pong{x.clientTime, clock.Now()});
            }
        },
        m);
}

// --- connection and lobby ---

void RoomServer::OnHello(Connection& c, msg::Hello& m) {
    // The version selects the connection's lobby for its whole life. Accepting a second hello
    // could change it while the player is in a room, and the room would then be looked up in the
    // wrong lobby.
    if (c.welcomed) return Drop(c, DropKind::Unexpected, "second hello");
    if (m.protocolVersion != kProtocolVersion) {
        config.logger.Info(PeerName(c.peer) + " speaks protocol " +
                           std::to_string(m.protocolVersion) + "; closing");
        transport.Disconnect(c.peer, static_cast<uint32_t>(DisconnectReason::ProtocolMismatch));
        // Destroys `c`, hence the immediate return.
        Forget(c.peer);
        return;
    }
    c.welcomed = true;
    c.appVersion = CleanText(m.appVersion, kMaxAppVersionLength);
    c.nickname = CleanNickname(m.nickname);
    ApplyLinkTimeout(c, m.timeoutSeconds);
    Send(c.peer, msg::Welcome{m.clientTime, clock.Now()});
}

// With bounds of 5 and 60, a request for 300 becomes 60. NaN fails the `> 0` test just as 0 and
// negative numbers do. The default passes through the clamp too, which requires minTimeout not to
// exceed maxTimeout.
void RoomServer::ApplyLinkTimeout(Connection& c, double seconds) {
    // NaN and nonsense fall back to the default; the rest is held within the server's bounds.
    double timeout = seconds > 0 ? seconds : config.defaultTimeout;
    transport.SetPeerTimeout(c.peer, std::clamp(timeout, config.minTimeout, config.maxTimeout));
}

// Joining again while already in the lobby is not an error; the client is simply answered and sent
// a list once more.
void RoomServer::OnJoinLobby(Connection& c) {
    if (c.room) return Fail(c, Op::JoinLobby, ErrorCode::WrongState);
    Lobby& lobby = LobbyOf(c);
    lobby.members.insert(c.peer);
    c.inLobby = true;
    Send(c.peer, msg::LobbyJoined{});
    if (UseDirectory()) {
        // The cluster's list comes from the directory; the newcomer gets the next one.
        lobby.awaitingList.insert(c.peer);
        // A request already under way will serve the newcomer too, through awaitingList. Passing
        // false means that members who already hold an identical list are not sent it again.
        if (!lobby.listPending) RequestClusterList(c.appVersion, lobby, false);
        return;
    }
    Send(c.peer, BuildRoomList(lobby, nullptr));
}

void RoomServer::OnLeaveLobby(Connection& c) {
    if (!c.inLobby) return Fail(c, Op::LeaveLobby, ErrorCode::WrongState);
    LeaveLobbyMembership(c);
    Send(c.peer, msg::LobbyLeft{});
}

// Drops the lobby once it has neither members nor rooms, so a caller that keeps a Lobby reference
// across this call must know that one of the two remains.
void RoomServer::LeaveLobbyMembership(Connection& c) {
    if (!c.inLobby) return;
    c.inLobby = false;
    auto it = lobbies.find(c.appVersion);
    if (it == lobbies.end()) return;
    it->second.members.erase(c.peer);
    if (it->second.members.empty() && it->second.rooms.empty()) lobbies.erase(it);
}

// Lists the directory's rooms when `listed` is given and this server's own when it is null. The
// first room that exceeds the count or the byte limit ends the list.
msg::RoomList RoomServer::BuildRoomList(const Lobby& lobby, const std::vector<ListedRoom>* listed) {
    msg::RoomList list;
    // The 3 bytes belong to the list as a whole, so they are counted once here and taken off each
    // one-room encoding in `add`. Three rooms that encode to 43 bytes each come to 3 + 3 * 40 =
    // 123.
    size_t bytes = 3;
    auto add = [&](RoomInfo info) {
        if (list.rooms.size() >= config.maxListedRooms) return false;
        size_t size = EncodeMessage(msg::RoomList{{info}}).size() - 3;
        if (bytes + size > kMaxRoomListBytes) return false;
        bytes += size;
        list.rooms.push_back(std::move(info));
        return true;
    };
    if (listed) {
        for (auto& room : *listed) {
            // An invisible room is skipped without calling `add`, so it does not end the loop;
            // only a failed `add` does.
            if (room.options.visible && !add(ListingOf(room.name, room.options, room.players))) break;
        }
        return list;
    }
    for (auto& [name, slot] : lobby.rooms) {
        if (slot.room->options.visible && !add(slot.room->Info())) break;
    }
    return list;
}

// The callback captures the version instead of the Lobby reference, because the lobby may have
// been erased by the time the answer is delivered. listPending holds back further requests until
// then.
void RoomServer::RequestClusterList(const std::string& appVersion, Lobby& lobby, bool changed) {
    lobby.listPending = true;
    directory->List(appVersion, [this, appVersion, changed](bool ok, std::vector<ListedRoom> rooms) {
        auto it = lobbies.find(appVersion);
        if (it == lobbies.end()) return;
        Lobby& lobby = it->second;
        lobby.listPending = false;
        // While the directory is lost the lobby shows this server's own rooms.
        SendList(lobby, EncodeMessage(BuildRoomList(lobby, ok ? &rooms : nullptr)), changed);
    });
}

// Sends to all members when the lobby was marked as changed or the encoded bytes differ from the
// last ones sent. Otherwise just the newcomers in awaitingList get the list, as the others already
// have it.
void RoomServer::SendList(Lobby& lobby, std::vector<uint8_t> bytes, bool changed) {
    if (changed || bytes != lobby.lastListSent) {
        for (PeerId peer : lobby.members) SendEncoded(peer, bytes);
        lobby.lastListSent = std::move(bytes);
    } else {
        for (PeerId peer : lobby.awaitingList) {
            // A newcomer may have left the lobby while the directory was being asked.
            if (lobby.members.count(peer)) SendEncoded(peer, lobby.lastListSent);
        }
    }
    lobby.awaitingList.clear();
}

void RoomServer::FlushRoomLists() {
    double now = clock.Now();
    bool clustered = UseDirectory();
    for (auto& [version, lobby] : lobbies) {
        bool look = lobby.dirty || (clustered && !lobby.members.empty());
        // Limits each lobby to one look per interval. `dirty` stays set in the meantime, so
        // several changes are covered by one list.
        if (!look || now - lobby.lastList < config.roomListInterval) continue;
        if (clustered && lobby.listPending) continue;  // the next look starts when it is back
        lobby.lastList = now;
        bool changed = lobby.dirty;
        // Cleared even when nobody is in the lobby: a later joiner gets a freshly made list
        // anyway, and a flag left set would keep IdleWaitMs from letting the server sleep.
        lobby.dirty = false;
        if (lobby.members.empty()) continue;
        if (clustered) {
            RequestClusterList(version, lobby, changed);
        } else {
            SendList(lobby, EncodeMessage(BuildRoomList(lobby, nullptr)), changed);
        }
    }
}

// --- rooms ---

bool RoomServer::ValidOptions(const RoomOptions& options) const {
    return ValidProperties(options.properties) && options.lobbyKeys.size() <= kMaxLobbyKeys;
}

// An empty map passes. Key length is counted in bytes, so ten two-byte UTF-8 letters count as 20.
bool RoomServer::ValidProperties(const PropertyMap& props) const {
    if (props.size() > config.maxProperties) return false;
    for (auto& [key, value] : props) {
        if (key.empty() || key.size() > config.maxKeyLength) return false;
    }
    return true;
}

void RoomServer::Fail(Connection& c, Op op, ErrorCode code) {
    Send(c.peer, msg::OperationFailed{op, code});
}

void RoomServer::OnCreateRoom(Connection& c, msg::CreateRoom& m) {
    // `seating` means a directory answer is still due. A second request now could reserve two
    // seats for one player.
    if (c.room || c.seating) return Fail(c, Op::CreateRoom, ErrorCode::WrongState);
    if (UseDirectory()) {
        SeatRequest q{.kind = SeatRequest::Kind::Create, .options = std::move(m.options)};
        return PlaceNewRoom(c, Op::CreateRoom, m.name, q);
    }
    CreateAndEnter(c, Op::CreateRoom, std::move(m.name), m.options, false);
}

// Makes a room on this server alone. The checks all come before the slot is inserted, so a refused
// request leaves no half-made room. `renameWhenTaken` is set for join-or-create, where the player
// wants some room and a taken name should not make the request fail.
void RoomServer::CreateAndEnter(Connection& c, Op op, std::string requested, RoomOptions& o,
                                bool renameWhenTaken) {
    if (!ValidOptions(o)) return Fail(c, op, ErrorCode::InvalidRequest);
    std::string name = CleanText(requested, kMaxRoomNameLength);
    Lobby& lobby = LobbyOf(c);
    // The counter moves on past names that clients chose themselves: if it stands at 7 and "Room
    // 7" exists, the new room becomes "Room 8".
    if (name.empty() || (renameWhenTaken && lobby.rooms.count(name))) {
        // The service names rooms created without one.
        do name = "Room " + std::to_string(nextRoomName++);
        while (lobby.rooms.count(name));
    }
    if (lobby.rooms.count(name)) return Fail(c, op, ErrorCode::RoomNameTaken);
    if (RoomCount() >= config.maxRooms) return Fail(c, op, ErrorCode::MaxRoomsReached);
    // With a server limit of 20, a request for 50 becomes 20, while 0 stays 0 and the server's
    // limit is applied when the room is tested for being full. The cast loses nothing, because the
    // limit is here smaller than a uint8_t value.
    if (o.maxPlayers > config.maxPlayersPerRoom) {
        o.maxPlayers = static_cast<uint8_t>(config.maxPlayersPerRoom);
    }
    // The subscript inserts a slot whose room is still null. Other code dereferences slot.room
    // without a test, so the next line must fill it before anything else runs.
    RoomSlot& slot = lobby.rooms[name];
    slot.room = std::make_unique<ServerRoom>(name, std::move(o), nextRoomSequence++);
    config.logger.Debug("room \"" + name + "\" created");
    EnterRoom(c, lobby, slot, true);
}

void RoomServer::OnJoinRoom(Connection& c, msg::JoinRoom& m) {
    if (c.room || c.seating) return Fail(c, Op::JoinRoom, ErrorCode::WrongState);
    if (UseDirectory()) {
        SeatRequest q{.kind = SeatRequest::Kind::ByName, .appVersion = c.appVersion,
                      .name = m.name, .hardLimit = config.maxPlayersPerRoom};
        return Seat(c, Op::JoinRoom, q);
    }
    Lobby& lobby = LobbyOf(c);
    auto it = lobby.rooms.find(m.name);
    // A directory is configured but cannot be used at the moment. Rooms held here can still be
    // joined; for others, "not found" could be untrue.
    if (it == lobby.rooms.end() && directory) {
        // The room may be on another server, which cannot be reached without the directory.
        ++stats.directoryRefusals;
        return Fail(c, Op::JoinRoom, ErrorCode::DirectoryUnavailable);
    }
    if (it == lobby.rooms.end()) return Fail(c, Op::JoinRoom, ErrorCode::RoomNotFound);
    ServerRoom& room = *it->second.room;
    if (!room.options.open) return Fail(c, Op::JoinRoom, ErrorCode::RoomClosed);
    if (room.Full(config.maxPlayersPerRoom)) return Fail(c, Op::JoinRoom, ErrorCode::RoomFull);
    EnterRoom(c, lobby, it->second, false);
}

// Sequence numbers grow with each room made, so the lowest is the oldest: of matches numbered 4, 2
// and 9, the second is taken. Returns null when nothing matches.
RoomServer::RoomSlot* RoomServer::FindMatchingRoom(Lobby& lobby, const PropertyMap& expected,
                                                   uint8_t maxPlayers) {
    // The oldest matching room, so that players gather instead of spreading over many rooms.
    RoomSlot* best = nullptr;
    for (auto& [name, slot] : lobby.rooms) {
        if (!slot.room->MatchesFilter(expected, maxPlayers, config.maxPlayersPerRoom)) continue;
        if (!best || slot.room->sequence < best->room->sequence) best = &slot;
    }
    return best;
}

void RoomServer::OnJoinRandomRoom(Connection& c, msg::JoinRandomRoom& m) {
    if (c.room || c.seating) return Fail(c, Op::JoinRandomRoom, ErrorCode::WrongState);
    if (UseDirectory()) {
        SeatRequest q{.kind = SeatRequest::Kind::Random,
                      .appVersion = c.appVersion,
                      .expected = std::move(m.expectedProperties),
                      .expectedMaxPlayers = m.expectedMaxPlayers,
                      .hardLimit = config.maxPlayersPerRoom};
        return Seat(c, Op::JoinRandomRoom, q);
    }
    // Without the directory a random join looks among this server's own rooms.
    Lobby& lobby = LobbyOf(c);
    RoomSlot* best = FindMatchingRoom(lobby, m.expectedProperties, m.expectedMaxPlayers);
    if (!best) return Fail(c, Op::JoinRandomRoom, ErrorCode::NoMatchingRoom);
    EnterRoom(c, lobby, *best, false);
}

// Matching and creating happen in one step here, so a second player asking right after the
// first finds the room the first one made.
void RoomServer::OnJoinOrCreateRoom(Connection& c, msg::JoinOrCreateRoom& m) {
    if (c.room || c.seating) return Fail(c, Op::JoinOrCreateRoom, ErrorCode::WrongState);
    if (UseDirectory()) {
        // Matching and placing happen in one step in the directory, for the whole cluster.
        SeatRequest q{.kind = SeatRequest::Kind::JoinOrCreate,
                      .expected = std::move(m.expectedProperties),
                      .expectedMaxPlayers = m.expectedMaxPlayers,
                      .options = std::move(m.options)};
        return PlaceNewRoom(c, Op::JoinOrCreateRoom, m.name, q);
    }
    Lobby& lobby = LobbyOf(c);
    if (RoomSlot* match = FindMatchingRoom(lobby, m.expectedProperties, m.expectedMaxPlayers)) {
        return EnterRoom(c, lobby, *match, false);
    }
    // The expected properties serve for matching alone; a new room gets its properties from
    // m.options.
    CreateAndEnter(c, Op::JoinOrCreateRoom, std::move(m.name), m.options, true);
}

// The common last step of all the ways into a room; callers have already checked that the player
// may enter. The connection keeps pointers to the room and its slot, so lobby.rooms must be a
// container whose elements stay in place when others are added.
void RoomServer::EnterRoom(Connection& c, Lobby& lobby, RoomSlot& slot, bool created) {
    ServerRoom& room = *slot.room;
    // May erase a lobby left empty, but not this one: it already holds the room being entered.
    LeaveLobbyMembership(c);
    RoomMember& me = room.Add(c.peer, c.nickname);
    c.room = &room;
    c.slot = &slot;
    c.actor = me.actor;
    lobby.dirty = true;
    MarkDirectoryDirty(c, room.name);

    msg::JoinedRoom joined{created, room.name, room.options, me.actor, room.master, room.Players()};
    // Goes out before the objects, because it tells the client its own actor number, the master
    // and the players that the owner fields below refer to.
    Send(c.peer, joined);
    // The room as it is now: live objects in creation order, then scene objects that changed.
    for (const ObjectRecord* r : room.ObjectsInCreationOrder()) {
        Send(c.peer, msg::Instantiated{*r});
    }
    // A scene object that still exists and belongs to the room needs no message.
    for (auto& [viewId, state] : room.SceneObjects()) {
        if (state.destroyed) {
            Send(c.peer, msg::Destroyed{viewId, kRoomActor});
        } else if (state.owner != kRoomActor) {
            Send(c.peer, msg::OwnershipChanged{viewId, state.owner, kRoomActor});
        }
    }
    // The newcomer is left out, since its own JoinedRoom already lists it.
    Broadcast(room, msg::PlayerJoined{{me.actor, me.nickname}}, me.actor);
}

void RoomServer::OnLeaveRoom(Connection& c) {
    if (!c.room) return Fail(c, Op::LeaveRoom, ErrorCode::WrongState);
    LeaveRoom(c);
    Send(c.peer, msg::LeftRoom{});
}

// Also serves disconnections, so it sends nothing to the leaver; OnLeaveRoom adds the reply. The
// connection's fields are copied and cleared first, and the room is used through the local copies
// from there on.
void RoomServer::LeaveRoom(Connection& c) {
    if (!c.room) return;
    ServerRoom& room = *c.room;
    int32_t actor = c.actor;
    int32_t oldMaster = room.master;
    RoomSlot* slot = c.slot;
    c.room = nullptr;
    c.slot = nullptr;
    c.actor = 0;
    Lobby& lobby = LobbyOf(c);
    lobby.dirty = true;
    MarkDirectoryDirty(c, room.name);

    // From here on the leaver is no longer a member, so the broadcasts below do not reach it. The
    // call may also change room.master, which is why the old one was kept.
    LeaverOutcome outcome = room.RemoveMember(actor);
    if (room.members.empty()) {
        // Copied because the room, and its name with it, is destroyed by the erase below.
        std::string name = room.name;
        config.logger.Debug("room \"" + name + "\" closed");
        // Must happen before the room is erased, or the next FlushStreams would follow a pointer
        // to a slot that no longer exists.
        std::erase(slotsWithStreams, slot);
        lobby.rooms.erase(name);
        return;
    }
    // Remaining clients first learn who left, while the leaver's objects still exist.
    Broadcast(room, msg::PlayerLeft{actor});
    if (room.master != oldMaster) Broadcast(room, msg::MasterChanged{room.master});
    for (auto& [viewId, owner] : outcome.reassigned) {
        Broadcast(room, msg::OwnershipChanged{viewId, owner, actor});
    }
    for (int32_t viewId : outcome.destroyed) Broadcast(room, msg::Destroyed{viewId, actor});
}

// The new properties are merged into a copy, which replaces the current ones only after the
// checks, so a refused message changes nothing. The limit applies to the union: with a limit of 10
// and 8 present, sending 3 of which 1 exists already gives 10 and is accepted.
void RoomServer::OnSetRoomProperties(Connection& c, msg::SetRoomProperties& m) {
    if (!c.room) return Drop(c, DropKind::Unexpected, "properties outside a room");
    ServerRoom& room = *c.room;
    PropertyMap merged = room.options.properties;
    for (auto& [key, value] : m.properties) merged[key] = value;
    if (!ValidProperties(m.properties) || merged.size() > config.maxProperties) {
        return Drop(c, DropKind::InvalidArgument, "room properties");
    }
    // Room lists carry just the lobbyKeys, so a change to other properties need not trigger a new
    // list.
    bool listed = false;
    for (auto& [key, value] : m.properties) {
        auto& keys = room.options.lobbyKeys;
        listed = listed || std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    room.options.properties = std::move(merged);
    if (listed) MarkDirty(c);
    MarkDirectoryDirty(c, room.name);
    // The sender hears it too: everyone then applies the changes in the server's order.
    Broadcast(room, msg::RoomPropertiesChanged{c.actor, std::move(m.properties)});
}

// Outside a room the name is only stored, and EnterRoom uses it later.
void RoomServer::OnSetNickname(Connection& c, msg::SetNickname& m) {
    c.nickname = CleanNickname(m.nickname);
    if (!c.room) return;
    if (RoomMember* me = c.room->Member(c.actor)) me->nickname = c.nickname;
    Broadcast(*c.room, msg::NicknameChanged{c.actor, c.nickname}, c.actor);
}

// --- cluster ---

void RoomServer::PlaceNewRoom(Connection& c, Op op, const std::string& name, SeatRequest& q) {
    // Checked before the directory is asked, so that no seat is reserved for a room this server
    // would then refuse to make.
    if (!ValidOptions(q.options)) return Fail(c, op, ErrorCode::InvalidRequest);
    q.appVersion = c.appVersion;
    q.name = CleanText(name, kMaxRoomNameLength);
    q.hardLimit = config.maxPlayersPerRoom;
    Seat(c, op, q);
}

// The answer comes in a later pass, so the callback keeps the peer and serial instead of a
// Connection reference. If peer 5 with serial 12 leaves and a new peer 5 gets serial 40, the
// answer for 12 is not given to the newcomer; its seat goes back instead.
void RoomServer::Seat(Connection& c, Op op, const SeatRequest& request) {
    c.seating = true;
    directory->Reserve(request, [this, op, peer = c.peer, serial = c.serial](SeatOutcome seat) {
        if (Connection* c = StillSeating(peer, serial)) return Seated(*c, op, seat);
        GiveBack(seat);
    });
}

void RoomServer::Seated(Connection& c, Op op, SeatOutcome& seat) {
    switch (seat.kind) {
        case SeatOutcome::Kind::Failed:
            if (seat.error == ErrorCode::DirectoryUnavailable) ++stats.directoryRefusals;
            return Fail(c, op, seat.error);
        case SeatOutcome::Kind::Elsewhere:
            // The player has not entered anything on this server; it is told the address and the
            // token to show there.
            ++stats.redirects;
            config.logger.Debug(PeerName(c.peer) + " sent to " + seat.address + " for room \"" +
                                seat.room + "\"");
            return Send(c.peer, msg::Redirect{seat.address, seat.token});
        case SeatOutcome::Kind::Here:
            // Each seat received as Here must be counted exactly once, whether it is used or
            // returned: here, in Claimed or in GiveBack. If the directory gave 5 seats and 4 are
            // reported as applied, it still holds one as pending.
            ++seatsApplied[{seat.appVersion, seat.room}];
            return EnterOrMake(c, op, seat);
    }
}

// Also ends the seating state, so it is to be called once, when the answer has arrived.
RoomServer::Connection* RoomServer::StillSeating(PeerId peer, uint64_t serial) {
    auto it = connections.find(peer);
    if (it == connections.end() || it->second.serial != serial) return nullptr;
    it->second.seating = false;
    return &it->second;
}

// Does nothing for Failed or Elsewhere, as neither holds a seat on this server.
void RoomServer::GiveBack(const SeatOutcome& seat) {
    // Publishing the room as it is (or removing it when it was never made) returns the seat.
    if (seat.kind == SeatOutcome::Kind::Here && directory) {
        ++seatsApplied[{seat.appVersion, seat.room}];
        directoryDirty.emplace(seat.appVersion, seat.room);
    }
}

void RoomServer::OnTakeSeat(Connection& c, const msg::TakeSeat& m) {
    if (c.room || c.seating) return Fail(c, Op::TakeSeat, ErrorCode::WrongState);
    // Separates a directory that is configured but out of reach, where trying again may help, from
    // a server without one, which has no seats to claim.
    if (!UseDirectory()) {
        if (directory) ++stats.directoryRefusals;
        return Fail(c, Op::TakeSeat,
                    directory ? ErrorCode::DirectoryUnavailable : ErrorCode::SeatGone);
    }
    c.seating = true;
    directory->Claim(CleanText(m.token, 64), [this, peer = c.peer, serial = c.serial](SeatOutcome seat) {
        if (Connection* c = StillSeating(peer, serial)) return Claimed(*c, seat);
        GiveBack(seat);
    });
}

void RoomServer::Claimed(Connection& c, SeatOutcome& seat) {
    // The seat is for a room in another version's lobby, where this client must not end up, so it
    // is returned and the token is used up.
    if (seat.kind == SeatOutcome::Kind::Here && seat.appVersion != c.appVersion) {
        GiveBack(seat);
        return Fail(c, Op::TakeSeat, ErrorCode::SeatGone);
    }
    if (seat.kind != SeatOutcome::Kind::Here) {
        // A failure must not reach the client with the code None, so SeatGone stands in when the
        // directory gave no reason.
        return Fail(c, Op::TakeSeat, seat.error == ErrorCode::None ? ErrorCode::SeatGone : seat.error);
    }
    ++stats.seatsTaken;
    ++seatsApplied[{seat.appVersion, seat.room}];
    EnterOrMake(c, Op::TakeSeat, seat);
}

// The callers have already counted the seat and made sure that the client's version is the seat's,
// so the client's lobby is the right place to look. An existing room is entered without repeating
// the open and full checks, because the directory has reserved the place.
void RoomServer::EnterOrMake(Connection& c, Op op, SeatOutcome& seat) {
    Lobby& lobby = LobbyOf(c);
    auto it = lobby.rooms.find(seat.room);
    if (it != lobby.rooms.end()) return EnterRoom(c, lobby, it->second, false);
    // The directory placed the room here; whoever arrives first makes it.
    RoomOptions& o = seat.options;
    if (!ValidOptions(o)) return Fail(c, op, ErrorCode::InvalidRequest);
    if (RoomCount() >= config.maxRooms) {
        directoryDirty.emplace(c.appVersion, seat.room);  // gives the counted seat back
        return Fail(c, op, ErrorCode::MaxRoomsReached);
    }
    if (o.maxPlayers > config.maxPlayersPerRoom) {
        o.maxPlayers = static_cast<uint8_t>(config.maxPlayersPerRoom);
    }
    RoomSlot& slot = lobby.rooms[seat.room];
    slot.room = std::make_unique<ServerRoom>(seat.room, std::move(o), nextRoomSequence++);
    config.logger.Debug("room \"" + seat.room + "\" created for the cluster");
    EnterRoom(c, lobby, slot, seat.create);
}

// Notes the name alone. SyncDirectory reads the room's state when it sends, so further changes
// before then are included. While the directory is lost the notes simply wait.
void RoomServer::MarkDirectoryDirty(const Connection& c, const std::string& room) {
    if (directory) directoryDirty.emplace(c.appVersion, room);
}

// The values are given in the order in which DirectoryRoom declares its fields. A room that
// received no seats from the directory reports 0 applied.
DirectoryRoom RoomServer::DirectoryRoomOf(const std::string& appVersion,
                                          const ServerRoom& room) const {
    auto applied = seatsApplied.find({appVersion, room.name});
    return {appVersion, room.name, room.options, room.members.size(),
            applied == seatsApplied.end() ? 0 : applied->second};
}

// The seat count is erased along with the entry, so a later room of the same name starts again
// from 0. Requires a directory.
void RoomServer::RemoveFromDirectory(const std::string& appVersion, const std::string& name) {
    // The directory forgets the room's seats with it.
    seatsApplied.erase({appVersion, name});
    directory->Remove(appVersion, name);
}

// Sends either a full heartbeat, when one is due, or just the rooms that changed. A noted room
// that can no longer be found has closed and is removed from the directory instead of published.
void RoomServer::SyncDirectory() {
    if (!directory || draining) return;
    double now = clock.Now();
    if (directory->Due(now)) {
        // Everything, so that a directory that lost its memory learns this server's rooms again.
        std::vector<DirectoryRoom> rooms;
        for (auto& [version, lobby] : lobbies) {
            for (auto& [name, slot] : lobby.rooms) rooms.push_back(DirectoryRoomOf(version, *slot.room));
        }
        directory->Heartbeat(now, PlayerCount(), std::move(rooms));
        // If the directory is still lost after the beat, the notes are kept, so that closed rooms
        // are removed once it is back.
        if (directory->Available()) {
            // The beat carries every room there is; the ones closed since still go.
            for (auto& [version, name] : directoryDirty) {
                if (!FindRoom(version, name)) RemoveFromDirectory(version, name);
            }
            directoryDirty.clear();
        }
        return;
    }
    // Changes made while the directory is still busy with earlier ones go together next time.
    if (directoryDirty.empty() || !directory->Available() || directory->WritesPending()) return;
    std::vector<DirectoryRoom> changed;
    for (auto& [version, name] : directoryDirty) {
        if (const ServerRoom* room = FindRoom(version, name)) {
            changed.push_back(DirectoryRoomOf(version, *room));
        } else {
            RemoveFromDirectory(version, name);
        }
    }
    directoryDirty.clear();
    directory->Publish(std::move(changed));
}

// --- objects ---

void RoomServer::OnInstantiate(Connection& c, msg::Instantiate& m) {
    if (!c.room) return Drop(c, DropKind::Unexpected, "instantiate outside a room");
    ServerRoom& room = *c.room;
    ObjectRecord& r = m.record;
    if (ActorOfViewId(r.viewId) != c.actor || ViewIndex(r.viewId) == 0 || r.viewId <= 0 ||
        room.Exists(r.viewId)) {
        return Drop(c, DropKind::BadViewId, std::to_string(r.viewId));
    }
    if (r.roomObject && c.actor != room.master) return Drop(c, DropKind::NotMaster);
    if (r.templateName.empty() || r.templateName.size() > config.maxTemplateName) {
        return Drop(c, DropKind::InvalidArgument, "template name");
    }
    // Overwrites whatever the client sent in these fields. A room object made by master 3 gets
    // creator 3 and owner 0.
    r.creator = c.actor;
    r.owner = r.roomObject ? kRoomActor : c.actor;
    // Copied before the record is moved into the room, as the broadcast still needs it.
    msg::Instantiated out{r};
    room.AddObject(std::move(r));
    Broadcast(room, out, c.actor);
}

void RoomServer::OnDestroy(Connection& c, const msg::Destroy& m) {
    if (!c.room) return Drop(c, DropKind::Unexpected, "destroy outside a room");
    ServerRoom& room = *c.room;
    auto controller = room.Controller(m.viewId);
    if (!controller) {
        // Destroyed meanwhile by someone else: not an offence.
        config.logger.Debug("destroy of unknown view " + std::to_string(m.viewId));
        return;
    }
    // The master may destroy other players' objects too: with master 2, a view controlled by 5 can
    // be destroyed by 5 or 2, but not by 3.
    if (*controller != c.actor && room.master != c.actor) {
        return Drop(c, DropKind::NotOwner, "destroy " + std::to_string(m.viewId));
    }
    room.RemoveObject(m.viewId);
    Broadcast(room, msg::Destroyed{m.viewId, c.actor}, c.actor);
}

// Call after SetOwner. Remembering the former controller lets CallAllowed and HandleStreams
// quietly ignore what it sent before it heard of the change. An object of the room was controlled
// by the master, so for previous owner 0 and master 2 it is 2 that is remembered.
void RoomServer::AnnounceOwner(ServerRoom& room, int32_t viewId, int32_t newOwner,
                               int32_t previous) {
    room.NoteFormerController(viewId, previous == kRoomActor ? room.master : previous, clock.Now());
    Broadcast(room, msg::OwnershipChanged{viewId, newOwner, previous});
}

// Granted at once, passed on to the controller to decide, or refused, depending on the object's
// option. Nothing is stored about a request that was passed on.
void RoomServer::OnRequestOwnership(Connection& c, const msg::RequestOwnership& m) {
    if (!c.room) return Drop(c, DropKind::Unexpected, "ownership outside a room");
    ServerRoom& room = *c.room;
    auto owner = room.Owner(m.viewId);
    if (!owner) return;
    if (*owner == c.actor) return;
    int32_t controller = *owner == kRoomActor ? room.master : *owner;
    LiveObject* live = room.Find(m.viewId);
    // Scene objects are not known here beyond their identifiers: their controller's client
    // holds their ownership option and decides.
    OwnershipOption option = live ? live->record.ownership : OwnershipOption::Request;
    if (option == OwnershipOption::Fixed) {
        config.logger.Debug("ownership of fixed view " + std::to_string(m.viewId) + " refused");
        return;
    }
    // The second case is the master asking for an object of the room: it would have to ask itself,
    // so it gets the object directly. Fixed objects were already turned away above.
    if (option == OwnershipOption::TakeOver || controller == c.actor) {
        int32_t previous = room.SetOwner(m.viewId, c.actor);
        return AnnounceOwner(room, m.viewId, c.actor, previous);
    }
    // The controller's client can agree by sending TransferOwnership; if it stays silent, nothing
    // changes.
    RoomMember* decider = room.Member(controller);
    if (decider) Send(decider->peer, msg::OwnershipRequested{m.viewId, c.actor});
}

void RoomServer::OnTransferOwnership(Connection& c, const msg::TransferOwnership& m) {
    if (!c.room) return Drop(c, DropKind::Unexpected, "ownership outside a room");
    ServerRoom& room = *c.room;
    auto controller = room.Controller(m.viewId);
    if (!controller) return;
    if (*controller != c.actor && room.master != c.actor) {
        return Drop(c, DropKind::NotOwner, "transfer " + std::to_string(m.viewId));
    }
    // Actor 0 is not a member but is allowed: it hands the object back to the room.
    if (m.newOwner != kRoomActor && !room.Member(m.newOwner)) {
        return Drop(c, DropKind::InvalidArgument, "transfer to absent actor");
    }
    if (room.Owner(m.viewId) == m.newOwner) return;
    int32_t previous = room.SetOwner(m.viewId, m.newOwner);
    AnnounceOwner(room, m.viewId, m.newOwner, previous);
}

// --- calls and streams ---

void RoomServer::OnCall(Connection& c, msg::Call& m) {
    if (!c.room) return Drop(c, DropKind::Unexpected, "call outside a room");
    ServerRoom& room = *c.room;
    if (m.method.empty() || m.method.size() > config.maxMethodName) {
        return Drop(c, DropKind::InvalidArgument, "method name");
    }
    if (!CallAllowed(c, room, m)) return;
    scratch.clear();
    EncodeMessage(msg::CallRelay{c.actor, m.viewId, std::move(m.method), std::move(m.args)},
                  scratch);
    // Uses SendEncoded and not Send, which would overwrite `scratch`.
    auto deliver = [&](const RoomMember& to) {
        SendEncoded(to.peer, scratch);
        ++stats.callsRelayed;
    };
    switch (m.target) {
        case CallTargetKind::All:
        case CallTargetKind::Others:
            // For All the sender has already run its own handler.
            recipients.clear();
            for (auto& [actor, member] : room.members) {
                if (actor != c.actor) recipients.push_back(member.peer);
            }
            transport.SendToMany(recipients, Channel::Reliable, scratch);
            // Counted per recipient: a call to Others in a room of four adds 3.
            stats.callsRelayed += recipients.size();
            stats.messagesSent += recipients.size();
            break;
        case CallTargetKind::MasterClient:
            // When the sender is the master itself, the call comes back to it.
            if (RoomMember* master = room.Member(room.master)) deliver(*master);
            break;
        case CallTargetKind::Player:
            if (RoomMember* to = room.Member(m.targetActor)) {
                deliver(*to);
            } else {
                config.logger.Debug("call to absent actor " + std::to_string(m.targetActor));
            }
            break;
    }
}

// Without a policy all calls pass. There are two ways to say no: `refuse` counts a drop against
// the client, while a plain false ignores a call that was merely late.
bool RoomServer::CallAllowed(Connection& c, ServerRoom& room, const msg::Call& m) {
    if (!config.callPolicy) return true;
    auto refuse = [&](const char* why) {
        Drop(c, DropKind::CallPolicy, "\"" + m.method + "\" " + why);
        return false;
    };
    switch (config.callPolicy->RuleFor(m.method)) {
        case CallSender::Anyone:
            return true;
        case CallSender::Master:
            return c.actor == room.master || refuse("from a client that is not master");
        case CallSender::Nobody:
            return refuse("that no client may send");
        case CallSender::Owner:
            break;
    }
    // Reached under the Owner rule alone; the other rules have returned by now.
    auto controller = room.Controller(m.viewId);
    if (!controller) {
        // Destroyed while the call travelled: nobody has anything to apply it to.
        config.logger.Debug("call \"" + m.method + "\" on unknown view " +
                            std::to_string(m.viewId));
        return false;
    }
    if (*controller == c.actor) return true;
    // The former controller did not know yet that the view changed hands.
    if (room.WasControllerRecently(m.viewId, c.actor, clock.Now())) return false;
    return refuse("on a view the sender does not control");
}

// A datagram that cannot be decoded is dropped whole, but a bad item inside a good one is skipped
// and the rest are still relayed. Accepted payloads are copied into the slot, because they are
// sent only at the end of the pass.
void RoomServer::HandleStreams(Connection& c, std::span<const uint8_t> data) {
    if (!c.room) return Drop(c, DropKind::Unexpected, "stream outside a room");
    if (data.size() > config.maxStreamDatagram) return Drop(c, DropKind::Oversized, "stream");
    if (!DecodeStreamDatagram(data, items)) return Drop(c, DropKind::Malformed, "stream");
    RoomSlot* slot = c.slot;
    ServerRoom& room = *slot->room;
    for (const StreamItem& item : items) {
        ++stats.streamItemsReceived;
        if (item.payload.size() > config.maxStreamPayload) {
            Drop(c, DropKind::Oversized, "stream item");
            continue;
        }
        auto controller = room.Controller(item.viewId);
        if (!controller) continue;  // destroyed while the update travelled
        if (*controller != c.actor) {
            // An update from the former controller soon after a change of owner is discarded
            // without counting as an offence.
            if (!room.WasControllerRecently(item.viewId, c.actor, clock.Now())) {
                Drop(c, DropKind::NotOwner, "stream of " + std::to_string(item.viewId));
            }
            continue;
        }
        // An offset is stored and not a pointer, since streamBytes may move as it grows. With 100
        // bytes held and a payload of 24, the item is at 100 and the next one at 124.
        auto offset = static_cast<uint32_t>(slot->streamBytes.size());
        slot->streamBytes.insert(slot->streamBytes.end(), item.payload.begin(), item.payload.end());
        slot->streams.push_back(
            {c.actor, item.viewId, item.stamp, offset, static_cast<uint32_t>(item.payload.size())});
        // The flag puts a slot in the list once per pass, however many items arrive.
        if (!slot->queued) {
            slot->queued = true;
            slotsWithStreams.push_back(slot);
        }
    }
}

void RoomServer::FlushStreams() {
    // The slots are all still there: LeaveRoom takes a closing room out of this list.
    for (RoomSlot* slot : slotsWithStreams) {
        FlushStreams(*slot);
        slot->queued = false;
    }
    slotsWithStreams.clear();
}

// Everything a member is due goes out in as few datagrams as fit the budget. Clients write their
// streams on the same ticks of the shared clock, so a room's updates of one tick arrive together
// and a member gets about one datagram per tick however many players stream.
void RoomServer::FlushStreams(RoomSlot& slot) {
    ServerRoom& room = *slot.room;
    std::vector<const PendingStream*> batch;
    std::vector<uint8_t> datagram;
    // The view into streamBytes is made at this point, when no more items are being added that
    // could move the buffer.
    auto itemOf = [&](const PendingStream& p) {
        return StreamItem{p.viewId, p.stamp, {slot.streamBytes.data() + p.offset, p.size}};
    };
    auto send = [&](const RoomMember& to) {
        if (batch.empty()) return;
        datagram.clear();
        for (size_t i = 0; i < batch.size(); ++i) {
            // The final argument marks the last item of the datagram, which is why items are
            // encoded only once the batch is complete.
            AppendStreamItem(datagram, itemOf(*batch[i]), i + 1 == batch.size());
        }
        transport.Send(to.peer, Channel::Stream, datagram);
        ++stats.streamDatagramsSent;
        ++stats.messagesSent;
        stats.streamItemsRelayed += batch.size();
        batch.clear();
    };
    for (auto& [actor, member] : room.members) {
        size_t size = 0;
        for (const PendingStream& p : slot.streams) {
            // Players do not get their own updates back, and those of a sender who has left since
            // queuing them are skipped.
            if (p.sender == actor || !room.Member(p.sender)) continue;
            size_t itemSize = EncodedItemSize(itemOf(p), false);
            // With a budget of 1200, items of 500, 500 and 300 go out as 1000 and 300. An item
            // larger than the budget is sent alone, because an empty batch accepts any size.
            if (!batch.empty() && size + itemSize > config.streamBatchBudget) {
                send(member);
                size = 0;
            }
            batch.push_back(&p);
            size += itemSize;
        }
        // Sends what is left over; with an empty batch it does nothing.
        send(member);
    }
    // Cleared only after all the members are served, as each of them reads the same items.
    slot.streams.clear();
    slot.streamBytes.clear();
}

// --- sending ---

void RoomServer::Send(PeerId peer, const Message& m) {
    scratch.clear();
    if (EncodeMessage(m, scratch)) SendEncoded(peer, scratch);
}

void RoomServer::SendEncoded(PeerId peer, std::span<const uint8_t> bytes) {
    ++stats.messagesSent;
    transport.Send(peer, Channel::Reliable, bytes);
}

// Encodes once for all recipients and overwrites both `scratch` and `recipients`. `except` is an
// actor number, not a peer.
void RoomServer::Broadcast(ServerRoom& room, const Message& m, int32_t except) {
    scratch.clear();
    if (!EncodeMessage(m, scratch)) return;
    recipients.clear();
    for (auto& [actor, member] : room.members) {
        if (actor != except) recipients.push_back(member.peer);
    }
    transport.SendToMany(recipients, Channel::Reliable, scratch);
    // Counted per recipient, so a broadcast that leaves out one of five members adds 4.
    stats.messagesSent += recipients.size();
}

}  // namespace netservice
