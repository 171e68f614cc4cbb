/*
 * Plays simulated clients against a relay on loopback and gathers how many of their messages
 * arrive and how late. RunLoad splits the rooms among Worker threads, waits until their players
 * are in, then writes the measuring window into Shared and raises go. From then on a worker
 * alternates between reading its socket and sending what is due, with the send time inside the
 * message, so a receiver in the same process can subtract it on the same clock. Workers keep their
 * own tallies and merge them into the shared result under its mutex just before they leave.
 */
#include "LoadGenerator.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "netservice/EnetTransport.h"
#include "netservice/MessageCodec.h"
#include "netservice/StreamCodec.h"
#include "netservice/StreamWriter.h"
#include "netservice/ViewIds.h"

namespace netbench {

using namespace netservice;

// The steady clock does not follow changes to the system time, so a stamp taken on one thread can
// be subtracted on another.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Takes the nearest rank instead of interpolating: with 1000 samples and p = 0.99 the index is
// 0.99 * 999 + 0.5 = 989.51, cut to 989. p is expected between 0 and 1.
double LoadResult::Percentile(double p) const {
    if (latencies.empty()) return 0;
    // nth_element reorders its input, so it works on a copy and the arrival order in latencies
    // stays as it was.
    std::vector<double> sorted = latencies;
    size_t k = std::min(sorted.size() - 1, static_cast<size_t>(p * (sorted.size() - 1) + 0.5));
    std::nth_element(sorted.begin(), sorted.begin() + k, sorted.end());
    return sorted[k];
}

namespace {

// Run stores this object's address in peer->data, so the vector holding the players must not grow
// once connecting has begun.
struct Player {
    int room = 0;
    int seat = 0;  // 0 creates the room
    ENetPeer* peer = nullptr;
    bool connected = false, welcomed = false, joined = false, requested = false;
    int32_t actor = 0;
    double nextStream = 0, nextCall = 0;
    std::map<int32_t, uint64_t> heardFrom;  // sender actor (or seat) -> deliveries
};

// RunLoad writes the three times before it sets go, and that store publishes the plain doubles to
// a worker that has seen go. Workers touch why and result while holding the mutex.
struct Shared {
    const LoadPlan& plan;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<bool> failed{false};
    std::string why;  // the first failure, under mutex
    double start = 0, measureFrom = 0, measureTo = 0;
    std::mutex mutex;
    LoadResult result;
};

// Multiples of the golden ratio's fraction, modulo 1, spread the rooms over the period so that
// they do not send in step: rooms 1, 2 and 3 get about 0.618, 0.236 and 0.854.
double RoomPhase(int room) {
    double f = room * 0.6180339887498949;
    return f - std::floor(f);
}

// Channel 0 carries the reliable messages and channel 1 the stream datagrams. enet_packet_create
// copies the bytes, so the local buffer may go out of scope.
void SendReliable(ENetPeer* peer, const Message& m) {
    auto bytes = EncodeMessage(m);
    enet_peer_send(peer, 0,
                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
}

std::string RoomName(const LoadPlan& plan, int room) {
    return plan.roomPrefix + std::to_string(room);
}

class Worker {
public:
    // Player numbers run across all rooms: with 10 per room, number 23 is seat 3 of room 2. A
    // thread holds whole rooms as long as first and count are multiples of playersPerRoom.
    Worker(Shared& shared, int first, int count) : shared(shared), plan(shared.plan) {
        for (int i = first; i < first + count; ++i) {
            Player p;
            p.room = i / plan.playersPerRoom;
            p.seat = i % plan.playersPerRoom;
            players.push_back(p);
        }
    }

    // Body of the worker's thread: connect, wait for go, play, report, leave. ENet does not lock a
    // host, so the host is created and used on this thread alone.
    void Run() {
        host = enet_host_create(nullptr, players.size() + 1, 2, 0, 0);
        if (!host) return Fail("a load thread could not make its ENet host");
        // A thread holds hundreds of players, all of whose traffic lands in one socket: room for
        // a few seconds of it, so a thread that the machine's load holds back for a moment loses
        // nothing (the kernel caps it at net.core.rmem_max).
        enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = plan.port;
        for (auto& p : players) {
            // The connect data hands the room number to the server. With the protocol off, nothing
            // sent later names the room.
            p.peer = enet_host_connect(host, &address, 2, static_cast<enet_uint32>(p.room));
            if (!p.peer) return Fail("player " + Name(p) + " could not start connecting");
            p.peer->data = &p;
        }
        // Makes the thread add itself to ready once, however many more passes it waits for go.
        bool counted = false;
        double setupDeadline = Now() + 30;
        while (!shared.go) {
            Pump(1);
            Setup();
            if (!counted && AllReady()) {
                counted = true;
                shared.ready++;
            }
            // The limit keeps running after this thread is ready, so it also bounds the wait for
            // the other threads.
            if (Now() > setupDeadline) return Fail(NotReady());
        }
        // The extra 0.3 s gives messages sent near the end of the window time to arrive. Traffic
        // sent during it lies outside the window and is not counted.
        double end = shared.measureTo + 0.3;
        while (Now() < end) {
            Pump(0);
            SendDue();
            // Sends what SendDue queued right away; otherwise it would wait for the next service
            // call and the sleep would be added to its latency.
            enet_host_flush(host);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        Report();
        // Players leave as a client does, so the server frees their places at once.
        for (auto& p : players) {
            if (p.peer) enet_peer_disconnect_now(p.peer, 1);
        }
        enet_host_flush(host);
        enet_host_destroy(host);
    }

private:
    // Keeps the first reason. Test and write share the lock, so two failing threads cannot both
    // take themselves for the first.
    void Fail(const std::string& why) {
        std::lock_guard lock(shared.mutex);
        if (!shared.failed) shared.why = why;
        shared.failed = true;
    }

    std::string Name(const Player& p) const {
        return std::to_string(p.seat) + " of room " + std::to_string(p.room);
    }

    std::string NotReady() const {
        int connected = 0, welcomed = 0, joined = 0;
        for (const Player& p : players) {
            connected += p.connected;
            welcomed += p.welcomed;
            joined += p.joined;
        }
        return "after 30 s only " + std::to_string(connected) + " of a thread's " +
               std::to_string(players.size()) + " players had connected, " +
               std::to_string(welcomed) + " been welcomed and " + std::to_string(joined) +
               " joined their rooms";
    }

    // Without the protocol there is no room to join, so a connection is enough.
    bool AllReady() const {
        return std::all_of(players.begin(), players.end(),
                           [&](const Player& p) { return plan.protocol ? p.joined : p.connected; });
    }

    // Creators first; the others join once their room exists.
    void Setup() {
        if (!plan.protocol) return;
        for (auto& p : players) {
            // Setup runs on every pass of the waiting loop; requested stops it from repeating a
            // request that is still unanswered.
            if (!p.welcomed || p.requested) continue;
            if (p.seat == 0) {
                RoomOptions o;
                o.maxPlayers = static_cast<uint8_t>(plan.playersPerRoom);
                SendReliable(p.peer, msg::CreateRoom{RoomName(plan, p.room), o});
                p.requested = true;
            } else if (Now() - joinRetry[p.room] > 0.05) {
                SendReliable(p.peer, msg::JoinRoom{RoomName(plan, p.room)});
                p.requested = true;
            }
        }
        enet_host_flush(host);
    }

    // One socket pass, then the events it queued (a pass per event would scan every peer).
    void Pump(int waitMs) {
        ENetEvent e;
        for (int r = enet_host_service(host, &e, waitMs); r > 0;
             r = enet_host_check_events(host, &e)) {
            Player& p = *static_cast<Player*>(e.peer->data);
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                p.connected = true;
                if (plan.protocol) {
                    SendReliable(p.peer, msg::Hello{kProtocolVersion, "bench", "p", Now(), 30});
                }
            } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                // The span points into the packet, so Receive has to finish with it before the
                // packet is destroyed.
                Receive(p, e.channelID, {e.packet->data, e.packet->dataLength});
                enet_packet_destroy(e.packet);
            } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                std::string when = shared.go
                                       ? std::to_string(Now() - shared.start) + " s into the window"
                                       : "while the players came in";
                Fail("player " + Name(p) + (p.connected ? " was dropped" : " could not connect") +
                     " (reason " + std::to_string(e.data) + ", " + when + ")");
            }
        }
    }

    // The window is tested on the send time, as SendDue does for its count: a message sent 10 ms
    // before measureTo that takes 40 ms still counts, with its full 40 ms.
    void Heard(Player& p, int32_t from, double sentAt) {
        double now = Now();
        if (sentAt < shared.measureFrom || sentAt > shared.measureTo) return;
        p.heardFrom[from]++;
        latencies.push_back(now - sentAt);
        ++deliveries;
    }

    void Receive(Player& p, uint8_t channel, std::span<const uint8_t> data) {
        if (channel == 1) {
            std::vector<StreamItem> items;
            if (!DecodeStreamDatagram(data, items)) return;
            for (auto& item : items) {
                // The payload starts with the send time written by SendDue; the values after it
                // are left unread.
                StreamReader r(item.payload);
                double sentAt = r.ReadDouble();
                Heard(p, ActorOfViewId(item.viewId), sentAt);
            }
            return;
        }
        Message m;
        if (DecodeMessage(data, m) != DecodeError::None) return;
        if (std::holds_alternative<msg::Welcome>(m)) {
            p.welcomed = true;
        } else if (auto* j = std::get_if<msg::JoinedRoom>(&m)) {
            p.joined = true;
            p.actor = j->localActor;
            ObjectRecord r;
            // The same view id that SendDue puts on this player's stream items and calls.
            r.viewId = MakeViewId(p.actor, 1);
            r.templateName = "PlayerPrefab";
            SendReliable(p.peer, msg::Instantiate{r});
        } else if (auto* f = std::get_if<msg::OperationFailed>(&m)) {
            // The room was not there yet: ask again a little later.
            if (f->op == Op::JoinRoom) {
                // Lets Setup ask again, while the time noted per room holds back its waiting
                // joiners for 50 ms.
                p.requested = false;
                joinRetry[p.room] = Now();
            }
        } else if (auto* c = std::get_if<msg::CallRelay>(&m)) {
            Heard(p, c->sender, std::get<double>(c->args.at(0)));
        } else if (auto* c = std::get_if<msg::Call>(&m)) {
            // The bare relay forwards the sender's record unchanged.
            Heard(p, std::get<int32_t>(c->args.at(1)), std::get<double>(c->args.at(0)));
        }
    }

    void SendDue() {
        double now = Now();
        double streamPeriod = 1 / plan.streamRate, callPeriod = 1 / plan.callRate;
        for (auto& p : players) {
            // With no server to assign actor numbers, seats 0 to 9 stand in as actors 1 to 10.
            int32_t actor = plan.protocol ? p.actor : p.seat + 1;
            if (p.nextStream == 0) {
                // Ticks at the room's phase, as the client library does.
                double offset = RoomPhase(p.room) * streamPeriod;
                // Next tick after now on the room's grid: with a period of 0.1 s, an offset of
                // 0.0618 and now = 5.0, the floor is 49 and the tick falls at 50 * 0.1 + 0.0618 =
                // 5.0618.
                p.nextStream =
                    (std::floor((now - offset) / streamPeriod) + 1) * streamPeriod + offset;
                // Scatters first calls over one period: seat 3 of room 2 gives 133 % 100 = 33, so
                // with a 0.2 s period it calls after 0.066 s.
                p.nextCall = now + callPeriod * ((p.seat * 37 + p.room * 11) % 100) / 100.0;
            }
            if (now >= p.nextStream) {
                // Stepping from the planned time, not from now, keeps the rate when a pass runs
                // late. A backlog goes out one item per pass.
                p.nextStream += streamPeriod;
                std::vector<uint8_t> payload, datagram;
                StreamWriter w(payload);
                // Stamped afresh, so time spent on earlier players in this pass does not count as
                // latency.
                w.WriteDouble(Now());
                for (int i = 0; i < 5; ++i) w.WriteInt16(int16_t(i));
                AppendStreamItem(datagram, {MakeViewId(actor, 1), StampOf(now), payload}, true);
                enet_peer_send(p.peer, 1, enet_packet_create(datagram.data(), datagram.size(), 0));
                if (now >= shared.measureFrom && now <= shared.measureTo) ++sent;
            }
            if (now >= p.nextCall) {
                p.nextCall += callPeriod;
                // Receive relies on this argument order: send time first, then the sender's actor.
                SendReliable(p.peer, msg::Call{MakeViewId(actor, 1),
                                               CallTargetKind::Others,
                                               0,
                                               "DamageR",
                                               {Now(), int32_t(actor)}});
                if (now >= shared.measureFrom && now <= shared.measureTo) ++sent;
            }
        }
    }

    // A player counts as served once it has heard from playersPerRoom - 1 different senders, so 9
    // in a room of 10.
    void Report() {
        std::lock_guard lock(shared.mutex);
        auto& r = shared.result;
        for (auto& p : players) {
            int others = 0;
            for (auto& [from, n] : p.heardFrom) others += n > 0;
            r.playersServed += others >= plan.playersPerRoom - 1;
        }
        r.messagesSent += sent;
        r.deliveries += deliveries;
        r.latencies.insert(r.latencies.end(), latencies.begin(), latencies.end());
    }

    Shared& shared;
    const LoadPlan& plan;
    ENetHost* host = nullptr;
    std::vector<Player> players;
    std::map<int, double> joinRetry;
    std::vector<double> latencies;
    uint64_t sent = 0, deliveries = 0;
};

}  // namespace

// Leaves error untouched on success. A failed run still returns a result, so callers check error
// first.
LoadResult RunLoad(const LoadPlan& plan, std::string& error) {
    EnsureEnetInitialized();
    Shared shared{plan};
    int total = plan.rooms * plan.playersPerRoom;
    std::vector<std::unique_ptr<Worker>> workers;
    // Whole rooms per thread keep a room's creator and joiners together.
    int roomsPerThread = (plan.rooms + plan.threads - 1) / plan.threads;
    // Rounding up can leave late threads with nothing: 5 rooms on 4 threads go out as 2, 2 and 1,
    // and the fourth gets a negative count and no worker.
    for (int t = 0; t < plan.threads; ++t) {
        int first = t * roomsPerThread * plan.playersPerRoom;
        int count = std::min(roomsPerThread * plan.playersPerRoom, total - first);
        if (count > 0) workers.push_back(std::make_unique<Worker>(shared, first, count));
    }
    std::vector<std::thread> threads;
    // Capturing a reference to the element works because workers no longer grows at this point.
    for (auto& w : workers) threads.emplace_back([&w] { w->Run(); });
    while (shared.ready < int(workers.size()) && !shared.failed) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    shared.start = Now();
    shared.measureFrom = shared.start + plan.warmup;
    shared.measureTo = shared.measureFrom + plan.measure;
    // Set after a failure too, since the other workers would otherwise sit in their waiting loop
    // until the 30 s limit and hold up the joins.
    shared.go = true;
    for (auto& t : threads) t.join();
    if (shared.failed) error = shared.why;
    LoadResult result = std::move(shared.result);
    result.measureFrom = shared.measureFrom;
    result.measureTo = shared.measureTo;
    // Every message sent in the window is due at each other member of its room.
    result.expectedDeliveries = result.messagesSent * uint64_t(plan.playersPerRoom - 1);
    return result;
}

}  // namespace netbench
