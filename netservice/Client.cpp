/*
 * Runs one client's session with a room server: connecting, lobby, rooms, objects, ownership,
 * remote calls and state streams, with an offline mode that plays the server's part locally.
 * Service has to be called regularly; it pumps the transport, whose callbacks queue room and lobby
 * messages through Post, then drains that queue so that Apply changes the state and tells the
 * listeners. Requests check the state, go out through Send and, for joins and leaves, wait for the
 * server's reply to finish the transition. EndConnection raises the session number so that events
 * left from an ended connection are discarded.
 */
#include "netservice/Client.h"

#include <algorithm>
#include <cmath>

#include "netservice/MessageCodec.h"
#include "netservice/StreamCodec.h"
#include "netservice/TextRules.h"
#include "netservice/ViewIds.h"

namespace netservice {

namespace {

constexpr size_t kMaxReliableSize = 16 * 1024;  // as the server accepts
constexpr size_t kMaxStreamPayload = 256;
constexpr size_t kStreamDatagramBudget = 1200;
constexpr size_t kMaxMethodName = 64;
constexpr double kDisconnectGrace = 3;
constexpr double kFastPingInterval = 0.1;  // until the clock has enough samples
constexpr double kPingInterval = 1;
constexpr size_t kFastPingSamples = 8;

// The reason arrives as a raw number, so a value matching no case also leaves the switch and
// counts as Kicked. A timeout while a link is still being set up, a redirect's included, is
// reported as ConnectFailed.
DisconnectCause CauseOf(uint32_t reason, bool establishing) {
    switch (static_cast<DisconnectReason>(reason)) {
        case DisconnectReason::TimedOut:
            return establishing ? DisconnectCause::ConnectFailed : DisconnectCause::TimedOut;
        case DisconnectReason::ServerShutdown:
            return DisconnectCause::ServerShutdown;
        case DisconnectReason::ProtocolMismatch:
            return DisconnectCause::ProtocolMismatch;
        case DisconnectReason::UserLimit:
            return DisconnectCause::UserLimitReached;
        case DisconnectReason::ClientLeft:
        case DisconnectReason::Kicked:
            break;
    }
    return DisconnectCause::Kicked;
}

}  // namespace

const char* StateName(ConnectionState state) {
    switch (state) {
        case ConnectionState::Disconnected:
            return "disconnected";
        case ConnectionState::Connecting:
            return "connecting";
        case ConnectionState::Connected:
            return "connected";
        case ConnectionState::JoiningLobby:
            return "joining lobby";
        case ConnectionState::InLobby:
            return "joined lobby";
        case ConnectionState::Joining:
            return "joining";
        case ConnectionState::InRoom:
            return "joined";
        case ConnectionState::Leaving:
            return "leaving";
        case ConnectionState::Disconnecting:
            return "disconnecting";
    }
    return "?";
}

// The initialisers read config, not c, because c has been moved from by then; config must
// therefore stay declared ahead of the members that use it.
Client::Client(ClientConfig c)
    : config(std::move(c)),
      clock(config.clock ? config.clock : &ownClock),
      linkTimeout(config.linkTimeout),
      backgroundTimeout(config.backgroundTimeout),
      sendRate(std::clamp(config.sendRate, 1.0, 100.0)) {}

// Tells the server at once, so it need not wait for a timeout to notice. While Disconnecting, that
// notice has already been sent.
Client::~Client() {
    if (transport && IsConnected() && !offline) {
        transport->Disconnect(static_cast<uint32_t>(DisconnectReason::ClientLeft));
        transport->Flush();
    }
}

bool Client::SetTransportFactory(std::function<std::unique_ptr<ClientTransport>()> factory) {
    if (state != ConnectionState::Disconnected) return false;
    config.transportFactory = std::move(factory);
    return true;
}

// Refused during a session because the deadlines, the ping schedule and the clock estimate hold
// readings of the current clock. The pointer is kept, so the clock must outlive its use here.
bool Client::SetClock(const Clock* localClock) {
    if (state != ConnectionState::Disconnected) return false;
    clock = localClock ? localClock : &ownClock;
    return true;
}

// Queues work for Service to run. The session number is captured now and compared at delivery, so
// an event from a connection that has ended since does nothing.
void Client::Post(std::function<void()> event) {
    inbox.push_back([this, s = session, event = std::move(event)] {
        if (s == session) event();
    });
}

// --- connection ---

bool Client::IsConnected() const {
    return state != ConnectionState::Disconnected && state != ConnectionState::Disconnecting;
}

bool Client::Connect(const std::string& version) {
    if (state != ConnectionState::Disconnected) return false;
    appVersion = version;
    if (offline) {
        state = ConnectionState::Connected;
        PostNotify([](ClientListener& l) { l.OnConnected(); });
        PostNotify([](ClientListener& l) { l.OnConnectedToMaster(); });
        return true;
    }
    if (!config.transportFactory) return false;
    transport = config.transportFactory();
    // Cleared because a listener may call Connect within the Service pass that ended the previous
    // connection; the end of that pass would otherwise destroy the new transport.
    dropTransport = false;
    if (!transport) return false;
    transport->SetTimeout(HandshakeAllowed());
    if (!transport->Connect()) {
        config.logger.Error("cannot connect to " + transport->Describe());
        transport.reset();
        return false;
    }
    estimator.Reset();
    lastPing = -1e9;
    state = ConnectionState::Connecting;
    serverAnswered = false;
    connectDeadline = LocalNow() + config.connectTimeout;
    return true;
}

void Client::Disconnect() {
    if (state == ConnectionState::Disconnected || state == ConnectionState::Disconnecting) return;
    // Offline or before the welcome the connection ends at once. Otherwise the state stays
    // Disconnecting until the transport confirms or Service finds the 3 s grace used up.
    if (offline || state == ConnectionState::Connecting) {
        if (transport) transport->Disconnect(static_cast<uint32_t>(DisconnectReason::ClientLeft));
        EndConnection(DisconnectCause::None);
        return;
    }
    transport->Disconnect(static_cast<uint32_t>(DisconnectReason::ClientLeft));
    transport->Flush();
    state = ConnectionState::Disconnecting;
    disconnectDeadline = LocalNow() + kDisconnectGrace;
}

// Returns everything to Disconnected and posts the notifications. A client kicked from a room gets
// OnConnectionFailed, OnLeftRoom and OnDisconnected, in that order.
void Client::EndConnection(DisconnectCause cause) {
    redirecting = false;
    redirected = false;
    // Worked out before ClearRoom zeroes localActor. Disconnect has by then replaced InRoom with
    // Disconnecting, so a non-zero actor is what still shows that a room was open.
    bool wasInRoom = state == ConnectionState::InRoom || state == ConnectionState::Leaving ||
                     (state == ConnectionState::Disconnecting && localActor != 0);
    ClearRoom();
    roomList.clear();
    state = ConnectionState::Disconnected;
    // From here on, events that Post queued earlier carry an outdated number and are discarded at
    // delivery.
    ++session;
    // Only marked here, because this can run inside a callback of the transport itself; Service
    // destroys it at the end of its pass.
    if (transport) dropTransport = true;
    if (cause != DisconnectCause::None) {
        config.logger.Warning(std::string("connection ended: ") + CauseText(cause));
        if (cause == DisconnectCause::UserLimitReached) {
            PostNotify([](ClientListener& l) { l.OnUserLimitReached(); });
        }
        PostNotify([cause](ClientListener& l) { l.OnConnectionFailed(cause); });
    }
    if (wasInRoom) PostNotify([](ClientListener& l) { l.OnLeftRoom(); });
    PostNotify([cause](ClientListener& l) { l.OnDisconnected(cause); });
}

// The transport is linked, but the client keeps its state until a Welcome answers this Hello.
// Serves a first connection and a redirect alike; during a redirect the state is Joining.
void Client::OnConnected(PeerId) {
    if (state != ConnectionState::Connecting && !redirecting) return;
    serverAnswered = true;
    msg::Hello hello;
    hello.appVersion = appVersion;
    hello.nickname = nickname;
    hello.clientTime = LocalNow();
    hello.timeoutSeconds = static_cast<float>(SilenceAllowed());
    Send(hello);
    transport->Flush();
}

// A drop while Disconnecting is the expected end of Disconnect, so it gets no cause, whatever
// reason the transport gives.
void Client::OnDisconnected(PeerId, uint32_t reason) {
    if (state == ConnectionState::Disconnected) return;
    DisconnectCause cause = state == ConnectionState::Disconnecting
                                ? DisconnectCause::None
                                : CauseOf(reason, state == ConnectionState::Connecting || redirecting);
    EndConnection(cause);
}

void Client::OnReceived(PeerId, Channel channel, std::span<const uint8_t> data) {
    if (channel == Channel::Stream) {
        // Online, the state becomes InRoom when the queued JoinedRoom is applied, so updates that
        // arrive before that are dropped.
        if (state != ConnectionState::InRoom) return;
        std::vector<StreamItem> items;
        if (!DecodeStreamDatagram(data, items)) {
            ++stats.malformedFromServer;
            return;
        }
        // Send times are rebuilt now, while the clock is near them, even if delivery waits.
        double now = NetworkTime();
        std::vector<ReceivedStream> streams;
        streams.reserve(items.size());
        for (auto& item : items) {
            streams.push_back({item.viewId, ExpandStamp(item.stamp, now),
                               std::vector<uint8_t>(item.payload.begin(), item.payload.end())});
        }
        // The payloads were copied into owned vectors because the queue is drained after this
        // callback has returned.
        Post([this, streams = std::move(streams)]() mutable { ApplyStreams(streams); });
        return;
    }
    Message m;
    if (DecodeMessage(data, m) != DecodeError::None) {
        ++stats.malformedFromServer;
        if (!loggedMalformed) config.logger.Error("malformed message from the server dropped");
        loggedMalformed = true;
        return;
    }
    // Welcome and Pong are handled here and not queued: the estimate needs the moment of arrival,
    // and time spent in the inbox, above all while paused, would count as travel time.
    if (auto* welcome = std::get_if<msg::Welcome>(&m)) {
        // A welcome on a redirected link continues the join: the state stays Joining, and the
        // token from the old server is presented to claim the seat.
        if (redirecting) {
            estimator.AddSample(welcome->clientTime, welcome->serverTime, LocalNow());
            redirecting = false;
            transport->SetTimeout(SilenceAllowed());
            Send(msg::TakeSeat{seatToken});
            transport->Flush();
            return;
        }
        if (state != ConnectionState::Connecting) return;
        estimator.AddSample(welcome->clientTime, welcome->serverTime, LocalNow());
        state = ConnectionState::Connected;
        transport->SetTimeout(SilenceAllowed());
        PostNotify([](ClientListener& l) { l.OnConnected(); });
        PostNotify([](ClientListener& l) { l.OnConnectedToMaster(); });
        return;
    }
    if (auto* pong = std::get_if<msg::Pong>(&m)) {
        estimator.AddSample(pong->clientTime, pong->serverTime, LocalNow());
        return;
    }
    Post([this, m = std::move(m)]() mutable { Apply(m); });
}

void Client::Service() {
    // A listener run from the loop below may call Service again; the guard keeps such a call from
    // draining the queue or destroying the transport underneath this one.
    if (servicing) return;
    servicing = true;
    if (transport && !dropTransport) transport->Service(*this, 0);
    // paused is tested before each event, so delivery stops as soon as it is set and the rest
    // waits in order, while the transport is still serviced. An event leaves the queue before it
    // runs, since it may queue more.
    while (!paused && !inbox.empty()) {
        auto event = std::move(inbox.front());
        inbox.pop_front();
        event();
    }
    if (state == ConnectionState::Disconnecting && LocalNow() > disconnectDeadline) {
        EndConnection(DisconnectCause::None);
    }
    // The transport's own give-up comes only at its next resend after its limit (about 16 s
    // for ENet's 10), far too long for a player looking at the loading indicator. The same
    // holds for the server a redirect named.
    bool waiting = state == ConnectionState::Connecting || redirecting;
    // Once serverAnswered is set this deadline no longer applies, and the timeout given to the
    // transport decides instead.
    if (waiting && !serverAnswered && LocalNow() >= connectDeadline) {
        config.logger.Warning("no answer from " +
                              (transport ? transport->Describe() : std::string("the server")));
        if (transport) transport->Disconnect(static_cast<uint32_t>(DisconnectReason::ClientLeft));
        EndConnection(DisconnectCause::ConnectFailed);
    }
    // Pings wait for the welcome, on a first connection as on a redirect. Disconnecting still
    // counts as online so that Flush can push out what is pending, but it gets no ping.
    bool online = transport && !dropTransport && !redirecting &&
                  state != ConnectionState::Connecting && state != ConnectionState::Disconnected;
    if (online) {
        double now = LocalNow();
        // With fewer than 8 samples a ping is due after 0.1 s, later after 1 s, so the clock
        // estimate settles early in the connection.
        double interval =
            estimator.SampleCount() < kFastPingSamples ? kFastPingInterval : kPingInterval;
        if (IsConnected() && now - lastPing >= interval) {
            lastPing = now;
            Send(msg::Ping{now});
        }
        if (state == ConnectionState::InRoom) WriteStreams();
        transport->Flush();
    }
    if (dropTransport) {
        transport.reset();
        dropTransport = false;
    }
    servicing = false;
}

int Client::PingMs() const {
    if (offline) return 0;
    return static_cast<int>(std::lround(estimator.RoundTrip() * 1000));
}

void Client::SetBackgroundTimeout(double seconds) {
    backgroundTimeout = seconds;
    if (inBackground) ApplyTimeout();
}

void Client::SetLinkTimeout(double seconds) {
    linkTimeout = seconds;
    if (!inBackground) ApplyTimeout();
}

void Client::SetInBackground(bool on) {
    if (on == inBackground) return;
    inBackground = on;
    ApplyTimeout();
}

// The limit on silence is set on the transport here and also sent to the server. During a
// handshake the transport gets the handshake limit instead, and SilenceAllowed takes over at the
// welcome.
void Client::ApplyTimeout() {
    if (!transport || offline) return;
    bool handshaking = state == ConnectionState::Connecting || redirecting;
    transport->SetTimeout(handshaking ? HandshakeAllowed() : SilenceAllowed());
    // Before the welcome the hello carries it.
    if (state == ConnectionState::Connecting || state == ConnectionState::Disconnecting) return;
    if (Send(msg::SetLinkTimeout{static_cast<float>(SilenceAllowed())})) transport->Flush();
}

// Switching in either direction ends the current session first. Going offline leads straight to
// Connected without a call to Connect; going online leaves the client Disconnected until Connect
// is called.
bool Client::SetOfflineMode(bool on) {
    if (on == offline) return true;
    if (state != ConnectionState::Disconnected) {
        // Leaving the current session first keeps its notifications in order.
        if (transport) {
            transport->Disconnect(static_cast<uint32_t>(DisconnectReason::ClientLeft));
            transport->Flush();
        }
        EndConnection(DisconnectCause::None);
    }
    offline = on;
    if (on) {
        state = ConnectionState::Connected;
        PostNotify([](ClientListener& l) { l.OnConnectedToMaster(); });
    }
    return true;
}

// 0 means that no server time is known yet.
double Client::NetworkTime() {
    if (offline) return LocalNow();
    if (!estimator.HasEstimate()) return 0;
    return estimator.ServerTime(LocalNow());
}

// True means handed to the transport, not received by the server. Testing dropTransport keeps
// messages off a link that has ended but is not yet destroyed. Requests such as JoinRoom call this
// before changing the state, so a refused message leaves nothing to undo.
bool Client::Send(const Message& m) {
    if (!transport || dropTransport) return false;
    sendBuffer.clear();
    if (!EncodeMessage(m, sendBuffer) || sendBuffer.size() > kMaxReliableSize) {
        config.logger.Error(std::string("cannot send ") + OpName(OpOf(m)) + ": too large");
        return false;
    }
    transport->Send(Channel::Reliable, sendBuffer);
    return true;
}

// --- applying what the server sent ---

void Client::Apply(Message& message) {
    // Branches before the InRoom test check the state themselves where it matters; those after it
    // rely on that test, so a new message about the room belongs below it.
    std::visit(
        [&](auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, msg::LobbyJoined>) {
                if (state != ConnectionState::JoiningLobby) return;
                state = ConnectionState::InLobby;
                Notify([](ClientListener& l) { l.OnJoinedLobby(); });
            } else if constexpr (std::is_same_v<T, msg::LobbyLeft>) {
                if (state != ConnectionState::InLobby) return;
                state = ConnectionState::Connected;
                Notify([](ClientListener& l) { l.OnLeftLobby(); });
            } else if constexpr (std::is_same_v<T, msg::RoomList>) {
                roomList = std::move(m.rooms);
                Notify([](ClientListener& l) { l.OnRoomListUpdated(); });
            } else if constexpr (std::is_same_v<T, msg::OperationFailed>) {
                ApplyFailed(m);
            } else if constexpr (std::is_same_v<T, msg::Redirect>) {
                FollowRedirect(m);
            } else if constexpr (std::is_same_v<T, msg::JoinedRoom>) {
                ApplyJoined(m);
            } else if constexpr (std::is_same_v<T, msg::LeftRoom>) {
                if (state != ConnectionState::Leaving) return;
                ClearRoom();
                state = ConnectionState::Connected;
                Notify([](ClientListener& l) { l.OnLeftRoom(); });
                Notify([](ClientListener& l) { l.OnConnectedToMaster(); });
            } else if (state != ConnectionState::InRoom) {
                return;  // what is left concerns the room
            } else if constexpr (std::is_same_v<T, msg::PlayerJoined>) {
                // Inserts at the place that keeps players sorted by actor: with 1, 2 and 5
                // present, 3 goes before 5.
                auto at = std::lower_bound(
                    players.begin(), players.end(), m.player.actor,
                    [](const PlayerInfo& p, int32_t actor) { return p.actor < actor; });
                players.insert(at, m.player);
                Notify([&](ClientListener& l) { l.OnPlayerEntered(m.player); });
            } else if constexpr (std::is_same_v<T, msg::PlayerLeft>) {
                ApplyPlayerLeft(m.actor);
            } else if constexpr (std::is_same_v<T, msg::MasterChanged>) {
                masterActor = m.masterActor;
                Notify([&](ClientListener& l) { l.OnMasterClientSwitched(m.masterActor); });
            } else if constexpr (std::is_same_v<T, msg::NicknameChanged>) {
                for (auto& p : players) {
                    if (p.actor != m.actor) continue;
                    p.nickname = m.nickname;
                    // Listeners get a copy, since one of them may end the session and so clear
                    // players while the entry is still being read.
                    PlayerInfo copy = p;
                    Notify([&](ClientListener& l) { l.OnNicknameChanged(copy); });
                    break;
                }
            } else if constexpr (std::is_same_v<T, msg::RoomPropertiesChanged>) {
                for (auto& [key, value] : m.properties) room.properties[key] = value;
                Notify([&](ClientListener& l) { l.OnRoomPropertiesChanged(m.properties); });
            } else if constexpr (std::is_same_v<T, msg::Instantiated>) {
                int32_t viewId = m.record.viewId;
                // NextViewId hands out identifiers again in time, so a send time left from an
                // earlier object must not make the new one's first updates look stale.
                lastStreamTime.erase(viewId);
                const ObjectRecord& stored = objects[viewId] = std::move(m.record);
                Notify([&](ClientListener& l) { l.OnInstantiate(stored); });
            } else if constexpr (std::is_same_v<T, msg::Destroyed>) {
                ApplyDestroyed(m.viewId);
            } else if constexpr (std::is_same_v<T, msg::OwnershipRequested>) {
                ApplyOwnershipRequest(m.viewId, m.requester);
            } else if constexpr (std::is_same_v<T, msg::OwnershipChanged>) {
                ApplyOwnerChange(m.viewId, m.newOwner, m.previousOwner);
            } else if constexpr (std::is_same_v<T, msg::CallRelay>) {
                RemoteCall call{m.sender, m.viewId, std::move(m.method), std::move(m.args)};
                Notify([&](ClientListener& l) { l.OnRemoteCall(call); });
            }
        },
        message);
}

// Finishes a join, direct or through a redirect. The redirecting test is needed because a redirect
// keeps the session number: messages of the old link still in the inbox pass Post's check.
void Client::ApplyJoined(msg::JoinedRoom& m) {
    if (state != ConnectionState::Joining || redirecting) return;
    redirected = false;
    // Also drops scene registrations and stream sources set before the join, so these have to be
    // made once the room is entered.
    ClearRoom();
    roomName = m.name;
    room = std::move(m.options);
    localActor = m.localActor;
    masterActor = m.masterActor;
    players = std::move(m.players);
    std::sort(players.begin(), players.end(),
              [](const PlayerInfo& a, const PlayerInfo& b) { return a.actor < b.actor; });
    state = ConnectionState::InRoom;
    nextTick = 0;
    // Scales to a share of the send period: 16384 / 65536 = 0.25. The nextTick of 0 above makes
    // the first stream tick due at once.
    tickPhase = m.tickPhase / 65536.0;
    if (m.created) Notify([](ClientListener& l) { l.OnCreatedRoom(); });
    Notify([](ClientListener& l) { l.OnJoinedRoom(); });
}

void Client::ApplyFailed(const msg::OperationFailed& m) {
    config.logger.Info(std::string(OpName(m.op)) + " failed: " + ErrorText(m.code));
    ErrorCode code = m.code;
    // A seat that could not be taken after a redirect fails the request that led there.
    Op op = m.op == Op::TakeSeat ? joiningOp : m.op;
    // After JoinRandomRoom, a redirect and a refused TakeSeat, op is JoinRandomRoom and the game
    // gets OnJoinRandomFailed.
    switch (op) {
        case Op::CreateRoom:
        case Op::JoinRoom:
        case Op::JoinRandomRoom:
        case Op::JoinOrCreateRoom:
            if (state != ConnectionState::Joining || redirecting) return;
            // Restored before the listeners run, so one of them may try another room from its
            // failure callback.
            state = stateBeforeJoin;
            // The state is already InLobby, so Apply ignores the LobbyJoined reply and the game
            // sees no second OnJoinedLobby.
            if (redirected && state == ConnectionState::InLobby) {
                // Back in the lobby, now this server's: every server lists the whole cluster.
                Send(msg::JoinLobby{});
            }
            redirected = false;
            if (op == Op::CreateRoom || op == Op::JoinOrCreateRoom)
                Notify([&](ClientListener& l) { l.OnCreateRoomFailed(code); });
            if (op == Op::JoinRoom) Notify([&](ClientListener& l) { l.OnJoinRoomFailed(code); });
            if (op == Op::JoinRandomRoom) {
                Notify([&](ClientListener& l) { l.OnJoinRandomFailed(code); });
            }
            break;
        case Op::JoinLobby:
            if (state == ConnectionState::JoiningLobby) state = ConnectionState::Connected;
            break;
        default:
            break;
    }
}

// Moves a pending join to another server without ending the session. The state stays Joining while
// the new link goes through Hello and Welcome, after which OnReceived sends the token. The
// transport can be replaced directly because this runs from the inbox, after the transport's own
// Service call has returned.
void Client::FollowRedirect(const msg::Redirect& m) {
    if (state != ConnectionState::Joining || redirecting || !transport) return;
    config.logger.Info("the room is held by " + m.address + "; moving there");
    std::unique_ptr<ClientTransport> next = transport->Redirected(m.address);
    transport->Disconnect(static_cast<uint32_t>(DisconnectReason::ClientLeft));
    transport->Flush();
    // The comma expression sets the timeout before Connect starts. On failure the old link has
    // already been given up, so the whole connection ends and not merely the join.
    if (!next || !(next->SetTimeout(HandshakeAllowed()), next->Connect())) {
        config.logger.Error("cannot connect to " + m.address);
        EndConnection(DisconnectCause::ConnectFailed);
        return;
    }
    // The old link's last events are no longer looked at: its transport goes with it.
    transport = std::move(next);
    // The estimate belonged to the old server's clock; samples from two servers must not mix.
    estimator.Reset();
    lastPing = -1e9;
    serverAnswered = false;
    connectDeadline = LocalNow() + config.connectTimeout;
    redirecting = true;
    redirected = true;
    seatToken = m.token;
    ++stats.redirectsFollowed;
}

void Client::ApplyPlayerLeft(int32_t actor) {
    auto it = std::find_if(players.begin(), players.end(),
                           [&](const PlayerInfo& p) { return p.actor == actor; });
    if (it == players.end()) return;
    // Copied first, as erase destroys the entry the listeners are to be told about.
    PlayerInfo gone = *it;
    players.erase(it);
    Notify([&](ClientListener& l) { l.OnPlayerLeft(gone); });
}

// On the client that made the transfer, TransferOwnership has set the owner already; setting it
// again changes nothing, and the listeners are told here. A scene view without an entry gets one;
// another unknown view is ignored.
void Client::ApplyOwnerChange(int32_t viewId, int32_t newOwner, int32_t previous) {
    if (auto it = objects.find(viewId); it != objects.end()) {
        it->second.owner = newOwner;
    } else if (IsSceneViewId(viewId)) {
        sceneObjects[viewId].owner = newOwner;
    } else {
        return;
    }
    // The new owner's stream starts its own sequence.
    lastStreamTime.erase(viewId);
    Notify([&](ClientListener& l) { l.OnOwnershipTransferred(viewId, newOwner, previous); });
}

// The controlling client decides: TakeOver grants at once, Request leaves the answer to the game,
// which can call TransferOwnership, and Fixed grants nothing.
void Client::ApplyOwnershipRequest(int32_t viewId, int32_t requester) {
    if (!IsMine(viewId)) return;  // handed on meanwhile
    switch (OptionOf(viewId)) {
        case OwnershipOption::TakeOver:
            TransferOwnership(viewId, requester);
            break;
        case OwnershipOption::Request:
            Notify([&](ClientListener& l) { l.OnOwnershipRequest(viewId, requester); });
            break;
        case OwnershipOption::Fixed:
            config.logger.Debug("ownership request for fixed view " + std::to_string(viewId));
            break;
    }
}

// An instantiated object is erased, but a scene object has to be remembered as destroyed, because
// OwnerOf treats a scene view without an entry as existing.
void Client::ApplyDestroyed(int32_t viewId) {
    if (objects.erase(viewId) == 0) {
        if (!IsSceneViewId(viewId)) return;
        sceneObjects[viewId].destroyed = true;
    }
    streamSources.erase(viewId);
    lastStreamTime.erase(viewId);
    Notify([&](ClientListener& l) { l.OnDestroy(viewId); });
}

void Client::ApplyStreams(std::vector<ReceivedStream>& streams) {
    for (auto& s : streams) {
        // Updates can still be under way for a view that has been destroyed or has just become
        // this client's; applying the latter could overwrite its own state.
        if (!OwnerOf(s.viewId) || IsMine(s.viewId)) continue;
        auto [it, fresh] = lastStreamTime.try_emplace(s.viewId, s.sendTime);
        if (!fresh) {
            // Requires strictly newer times, which drops duplicates as well as late arrivals:
            // after 10.00 and 10.10, 10.05 counts as stale.
            if (s.sendTime <= it->second) {
                ++stats.staleStreamsDropped;
                continue;
            }
            it->second = s.sendTime;
        }
        ++stats.streamsReceived;
        Notify([&](ClientListener& l) { l.OnStream(s.viewId, s.sendTime, s.payload); });
    }
}

// --- lobby and rooms ---

bool Client::JoinLobby() {
    if (state != ConnectionState::Connected) return false;
    if (offline) {
        state = ConnectionState::InLobby;
        PostNotify([](ClientListener& l) { l.OnJoinedLobby(); });
        return true;
    }
    if (!Send(msg::JoinLobby{})) return false;
    state = ConnectionState::JoiningLobby;
    return true;
}

bool Client::LeaveLobby() {
    if (state != ConnectionState::InLobby) return false;
    if (offline) {
        state = ConnectionState::Connected;
        PostNotify([](ClientListener& l) { l.OnLeftLobby(); });
        return true;
    }
    // The state stays InLobby until LobbyLeft arrives.
    return Send(msg::LeaveLobby{});
}

bool Client::CanStartRoomOperation() const {
    return state == ConnectionState::Connected || state == ConnectionState::InLobby;
}

// Offline counterpart of ApplyJoined. The player is actor 1 and also master, so IsMine holds for
// own and room objects alike.
void Client::EnterLocalRoom(const std::string& name, const RoomOptions& options, bool created) {
    ClearRoom();
    roomName = name;
    room = options;
    localActor = 1;
    masterActor = 1;
    players = {{1, nickname}};
    state = ConnectionState::InRoom;
    if (created) PostNotify([](ClientListener& l) { l.OnCreatedRoom(); });
    PostNotify([](ClientListener& l) { l.OnJoinedRoom(); });
}

bool Client::CreateRoom(const std::string& name, const RoomOptions& options) {
    return StartCreation(name, options, msg::CreateRoom{name, options});
}

// Shared by CreateRoom and JoinOrCreateRoom. A refusal returns false and also posts
// OnCreateRoomFailed, so a game may rely on the callback alone.
bool Client::StartCreation(const std::string& name, const RoomOptions& options,
                           const Message& request) {
    if (!CanStartRoomOperation()) {
        ErrorCode code = IsConnected() ? ErrorCode::WrongState : ErrorCode::NotConnected;
        PostNotify([code](ClientListener& l) { l.OnCreateRoomFailed(code); });
        return false;
    }
    if (offline) {
        EnterLocalRoom(name, options, true);
        return true;
    }
    if (!Send(request)) {
        PostNotify([](ClientListener& l) { l.OnCreateRoomFailed(ErrorCode::InvalidRequest); });
        return false;
    }
    // Remembered for ApplyFailed: the state to go back to and, below, the operation to report if a
    // redirected seat is refused.
    stateBeforeJoin = state;
    state = ConnectionState::Joining;
    joiningOp = OpOf(request);
    return true;
}

bool Client::JoinRoom(const std::string& name) {
    if (!CanStartRoomOperation()) {
        ErrorCode code = IsConnected() ? ErrorCode::WrongState : ErrorCode::NotConnected;
        PostNotify([code](ClientListener& l) { l.OnJoinRoomFailed(code); });
        return false;
    }
    if (offline) {
        EnterLocalRoom(name, {}, false);
        return true;
    }
    if (!Send(msg::JoinRoom{name})) return false;
    stateBeforeJoin = state;
    state = ConnectionState::Joining;
    joiningOp = Op::JoinRoom;
    return true;
}

bool Client::JoinRandomRoom(const PropertyMap& expected, uint8_t expectedMaxPlayers) {
    if (!CanStartRoomOperation()) {
        ErrorCode code = IsConnected() ? ErrorCode::WrongState : ErrorCode::NotConnected;
        PostNotify([code](ClientListener& l) { l.OnJoinRandomFailed(code); });
        return false;
    }
    if (offline) {
        // The local room takes the properties asked for, so the game reads back what it chose.
        RoomOptions options;
        options.maxPlayers = expectedMaxPlayers;
        options.properties = expected;
        EnterLocalRoom("offline room", options, false);
        return true;
    }
    if (!Send(msg::JoinRandomRoom{expected, expectedMaxPlayers})) return false;
    stateBeforeJoin = state;
    state = ConnectionState::Joining;
    joiningOp = Op::JoinRandomRoom;
    return true;
}

bool Client::JoinOrCreateRoom(const PropertyMap& expected, uint8_t expectedMaxPlayers,
                              const std::string& name, const RoomOptions& options) {
    return StartCreation(name, options,
                         msg::JoinOrCreateRoom{expected, expectedMaxPlayers, name, options});
}

// Online, the room's data stays readable while Leaving, until LeftRoom or the end of the
// connection clears it; offline it is cleared at once.
bool Client::LeaveRoom() {
    if (state != ConnectionState::InRoom) return false;
    if (offline) {
        ClearRoom();
        state = ConnectionState::Connected;
        PostNotify([](ClientListener& l) { l.OnLeftRoom(); });
        PostNotify([](ClientListener& l) { l.OnConnectedToMaster(); });
        return true;
    }
    if (!Send(msg::LeaveRoom{})) return false;
    state = ConnectionState::Leaving;
    return true;
}

// Leaves the state to the caller. The view index can restart because no objects remain whose
// identifiers it could meet.
void Client::ClearRoom() {
    roomName.clear();
    room = {};
    players.clear();
    localActor = 0;
    masterActor = 0;
    objects.clear();
    sceneObjects.clear();
    streamSources.clear();
    lastStreamTime.clear();
    nextViewIndex = 1;
}

// Online the change is applied here at once, but listeners hear of it through a
// RoomPropertiesChanged message. Keys not named in changes keep their values.
bool Client::SetRoomProperties(const PropertyMap& changes) {
    if (state != ConnectionState::InRoom || changes.empty()) return false;
    if (!offline && !Send(msg::SetRoomProperties{changes})) return false;
    for (auto& [key, value] : changes) room.properties[key] = value;
    if (offline) {
        PostNotify([changes](ClientListener& l) { l.OnRoomPropertiesChanged(changes); });
    }
    return true;
}

// --- players ---

const PlayerInfo* Client::FindPlayer(int32_t actor) const {
    // The pointer leads into players, so it must not be kept once the list changes.
    for (auto& p : players) {
        if (p.actor == actor) return &p;
    }
    return nullptr;
}

void Client::SetNickname(const std::string& name) {
    nickname = CleanNickname(name);
    for (auto& p : players) {
        if (p.actor == localActor) p.nickname = nickname;
    }
    bool welcomed = !offline && IsConnected() && state != ConnectionState::Connecting;
    if (welcomed) Send(msg::SetNickname{nickname});
}

// --- objects ---

int32_t Client::NextViewId() {
    // Hands out indexes in a circle from 1 to kViewsPerActor - 1, so an identifier just freed is
    // not reused at once. If kViewsPerActor were 1000, index 999 would be followed by 999 % 999 +
    // 1 = 1. The tries visit each index once; if all are taken the result is 0, which Instantiate
    // treats as none.
    for (int tries = 0; tries < kViewsPerActor - 1; ++tries) {
        int32_t index = nextViewIndex;
        nextViewIndex = nextViewIndex % (kViewsPerActor - 1) + 1;
        int32_t id = MakeViewId(localActor, index);
        if (!objects.count(id)) return id;
    }
    return 0;
}

int32_t Client::Instantiate(const std::string& templateName, const Vec3& position,
                            const Vec4& rotation, const ValueList& data,
                            const InstantiateOptions& options) {
    if (state != ConnectionState::InRoom || templateName.empty()) return 0;
    if (options.roomObject && !IsMaster()) {
        config.logger.Error("only the master client may instantiate room objects (" + templateName +
                            ")");
        return 0;
    }
    int32_t viewId = NextViewId();
    if (viewId == 0) {
        config.logger.Error("no free view identifier for " + templateName);
        return 0;
    }
    ObjectRecord r;
    r.viewId = viewId;
    r.templateName = templateName;
    r.position = position;
    r.rotation = rotation;
    r.group = options.group;
    r.ownership = options.ownership;
    r.roomObject = options.roomObject;
    r.data = data;
    r.creator = localActor;
    // A room object belongs to kRoomActor, so control follows whoever is master; creator still
    // records who made it.
    r.owner = options.roomObject ? kRoomActor : localActor;
    // Sent before the record is stored, so a failed send leaves no object that exists here alone.
    if (!offline && !Send(msg::Instantiate{r})) return 0;
    objects[viewId] = std::move(r);
    return viewId;
}

// The controlling client or the master may destroy a view. One already destroyed or unknown fails
// the OwnerOf test.
bool Client::Destroy(int32_t viewId) {
    if (state != ConnectionState::InRoom || !OwnerOf(viewId)) return false;
    if (!IsMine(viewId) && !IsMaster()) return false;
    if (!offline && !Send(msg::Destroy{viewId})) return false;
    if (objects.erase(viewId) == 0) sceneObjects[viewId].destroyed = true;
    streamSources.erase(viewId);
    lastStreamTime.erase(viewId);
    return true;
}

const ObjectRecord* Client::FindObject(int32_t viewId) const {
    auto it = objects.find(viewId);
    return it == objects.end() ? nullptr : &it->second;
}

// Sets the option alone, so an owner or a destroyed mark received before the registration survives
// it.
void Client::RegisterSceneObject(int32_t viewId, OwnershipOption option) {
    if (IsSceneViewId(viewId)) sceneObjects[viewId].option = option;
}

bool Client::SceneObjectDestroyed(int32_t viewId) const {
    auto it = sceneObjects.find(viewId);
    return it != sceneObjects.end() && it->second.destroyed;
}

// nullopt means that the view does not exist; callers test for presence, whatever the actor
// number. Scene views exist without being registered and then belong to the room, until marked
// destroyed.
std::optional<int32_t> Client::OwnerOf(int32_t viewId) const {
    if (auto it = objects.find(viewId); it != objects.end()) return it->second.owner;
    if (!IsSceneViewId(viewId)) return std::nullopt;
    auto it = sceneObjects.find(viewId);
    if (it == sceneObjects.end()) return kRoomActor;
    if (it->second.destroyed) return std::nullopt;
    return it->second.owner;
}

// Views owned by the room count as the master's, so they change hands with masterActor, without an
// ownership message.
bool Client::IsMine(int32_t viewId) const {
    if (state != ConnectionState::InRoom) return false;
    auto owner = OwnerOf(viewId);
    if (!owner) return false;
    return *owner == localActor || (*owner == kRoomActor && IsMaster());
}

OwnershipOption Client::OptionOf(int32_t viewId) const {
    if (auto it = objects.find(viewId); it != objects.end()) return it->second.ownership;
    auto it = sceneObjects.find(viewId);
    return it == sceneObjects.end() ? OwnershipOption::Fixed : it->second.option;
}

// True means that the request was sent; a grant arrives later as OwnershipChanged.
bool Client::RequestOwnership(int32_t viewId) {
    if (state != ConnectionState::InRoom || !OwnerOf(viewId) || IsMine(viewId)) return false;
    if (offline) return false;  // everything is already this client's
    return Send(msg::RequestOwnership{viewId});
}

bool Client::TransferOwnership(int32_t viewId, int32_t newOwner) {
    if (state != ConnectionState::InRoom || !OwnerOf(viewId)) return false;
    if (!IsMine(viewId) && !IsMaster()) return false;
    if (newOwner != kRoomActor && !FindPlayer(newOwner)) return false;
    // Read before the owner is overwritten, for the notification. The dereference relies on the
    // OwnerOf test above.
    int32_t previous = *OwnerOf(viewId);
    if (previous == newOwner) return false;
    if (!offline && !Send(msg::TransferOwnership{viewId, newOwner})) return false;
    // Stop streaming at once; the server's announcement then tells every client, this one too.
    if (auto it = objects.find(viewId); it != objects.end()) {
        it->second.owner = newOwner;
    } else {
        sceneObjects[viewId].owner = newOwner;
    }
    if (offline) {
        PostNotify(
            [=](ClientListener& l) { l.OnOwnershipTransferred(viewId, newOwner, previous); });
    }
    return true;
}

// --- calls ---

bool Client::Call(int32_t viewId, const std::string& method, CallTarget target,
                  const ValueList& args) {
    if (state != ConnectionState::InRoom || method.empty() || method.size() > kMaxMethodName) {
        return false;
    }
    // A call whose sole target is this client is delivered without the server. All goes both ways:
    // it is sent and also run here. The remaining kinds are only sent, so offline they reach
    // nobody.
    bool toSelf = (target.kind == CallTargetKind::MasterClient && IsMaster()) ||
                  (target.kind == CallTargetKind::Player && target.actor == localActor);
    if (target.kind == CallTargetKind::Player && !FindPlayer(target.actor)) return false;
    bool local = target.kind == CallTargetKind::All || toSelf;
    // A failed send returns before the local delivery, so a call to All does not run here alone.
    if (!offline && !toSelf && !Send(msg::Call{viewId, target.kind, target.actor, method, args})) {
        return false;
    }
    if (local) DeliverLocally(viewId, method, args);
    return true;
}

void Client::DeliverLocally(int32_t viewId, const std::string& method, const ValueList& args) {
    RemoteCall call{localActor, viewId, method, args};
    Notify([&](ClientListener& l) { l.OnRemoteCall(call); });
}

// --- streams ---

void Client::SetStreamSource(int32_t viewId, StreamSource source) {
    // Ownership is not checked here; WriteStreams skips views that are not this client's, so a
    // source can stay set and resumes when control comes back.
    streamSources[viewId] = std::move(source);
}

void Client::RemoveStreamSource(int32_t viewId) {
    streamSources.erase(viewId);
}

void Client::SetSendRate(double ticksPerSecond) {
    // The lower bound also keeps WriteStreams from dividing by zero. Clearing nextTick makes the
    // new period count from the next Service, not after the old tick.
    sendRate = std::clamp(ticksPerSecond, 1.0, 100.0);
    nextTick = 0;
}

// Ticks fall at the room's phase of the send period on the shared clock, so every client of a
// room writes at nearly the same moment and the server can batch a tick's updates.
void Client::WriteStreams() {
    double now = NetworkTime();
    if (now < nextTick || streamSources.empty()) return;
    double period = 1.0 / sendRate;
    double offset = tickPhase * period;
    // Gives the first tick after now, so missed ticks are skipped and not made up. At 10 ticks a
    // second and a phase of 0.25, period is 0.1 and offset 0.025; at 5.06, floor(50.35) + 1 = 51
    // and the next tick falls at 5.125.
    nextTick = (std::floor((now - offset) / period) + 1) * period + offset;
    uint16_t stamp = StampOf(now);

    // The identifiers are copied first because a source runs game code that may add or remove
    // sources, which could break a loop over the map itself. The lookup below skips those removed
    // meanwhile.
    std::vector<int32_t> views;
    for (auto& [viewId, source] : streamSources) views.push_back(viewId);
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> updates;
    for (int32_t viewId : views) {
        auto it = streamSources.find(viewId);
        if (it == streamSources.end() || !IsMine(viewId)) continue;
        std::vector<uint8_t> payload;
        StreamWriter writer(payload);
        if (!it->second(writer)) continue;
        if (payload.size() > kMaxStreamPayload) {
            config.logger.Error("stream update of view " + std::to_string(viewId) +
                                " too large; dropped");
            continue;
        }
        updates.emplace_back(viewId, std::move(payload));
    }

    std::vector<uint8_t> datagram;
    size_t first = 0, size = 0;
    // Sends the updates from first up to, but not including, end as one datagram, with its last
    // item flagged. An empty range sends nothing.
    auto flush = [&](size_t end) {
        if (end == first) return;
        datagram.clear();
        for (size_t i = first; i < end; ++i) {
            AppendStreamItem(datagram, {updates[i].first, stamp, updates[i].second}, i + 1 == end);
        }
        transport->Send(Channel::Stream, datagram);
        ++stats.streamDatagramsSent;
        first = end;
        size = 0;
    };
    for (size_t i = 0; i < updates.size(); ++i) {
        size_t itemSize = EncodedItemSize({updates[i].first, stamp, updates[i].second}, false);
        // Closes the datagram before the item that would exceed the budget. With three items of
        // 500 bytes, the third would make 1500, so the first two leave together and the third goes
        // in the final flush. Testing i > first lets an item start a datagram whatever its size.
        if (i > first && size + itemSize > kStreamDatagramBudget) flush(i);
        size += itemSize;
    }
    flush(updates.size());
}

}  // namespace netservice
