// A room held by another server of a cluster: the first server redirects, the client library
// moves there by itself and takes its seat, and the game hears only how the join ended. Two room
// servers on the in-process network share a stand-in directory whose answers the test sets.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "NetHarness.h"
#include "support/CaseNames.h"

namespace nettest {
namespace {

// Seats handed out by one server and taken at the other. The servers ask their directories
// from threads of their own: everything here is behind one lock.
struct SharedSeats {
    std::mutex lock;
    std::map<std::string, SeatOutcome> byToken;
};

class StandInDirectory final : public RoomDirectory {
public:
    explicit StandInDirectory(SharedSeats& seats) : seats(seats) {}

    bool Available() const override { return true; }
    bool Due(double) const override { return false; }
    void Heartbeat(double, size_t, const std::vector<DirectoryRoom>&) override {}
    double SecondsUntilDue(double) const override { return 1e9; }
    void Publish(const std::vector<DirectoryRoom>& rooms) override {
        std::lock_guard hold(seats.lock);
        for (auto& r : rooms) published[r.name] = r.players;
    }
    void Remove(const std::string&, const std::string& name) override {
        std::lock_guard hold(seats.lock);
        published.erase(name);
    }
    bool List(const std::string&, std::vector<ListedRoom>&) override { return false; }
    SeatOutcome Reserve(const SeatRequest& request) override {
        std::lock_guard hold(seats.lock);
        requests.push_back(request);
        return answer;
    }
    SeatOutcome Claim(const std::string& token) override {
        std::lock_guard hold(seats.lock);
        auto it = seats.byToken.find(token);
        if (it == seats.byToken.end()) {
            SeatOutcome gone;
            gone.error = ErrorCode::SeatGone;
            return gone;
        }
        SeatOutcome seat = it->second;
        seats.byToken.erase(it);
        return seat;
    }
    void Leave() override {}
    DirectoryCounters Counters() const override { return {}; }
    size_t Published(const std::string& room) {
        std::lock_guard hold(seats.lock);
        auto it = published.find(room);
        return it == published.end() ? 0 : it->second;
    }
    void Answer(SeatOutcome seat) {
        std::lock_guard hold(seats.lock);
        answer = std::move(seat);
    }

    SeatOutcome answer;  // to every Reserve
    std::vector<SeatRequest> requests;
    std::map<std::string, size_t> published;  // players by room

private:
    SharedSeats& seats;
};

SeatOutcome SentTo(const std::string& address, const std::string& token) {
    SeatOutcome o;
    o.kind = SeatOutcome::Kind::Elsewhere;
    o.address = address;
    o.token = token;
    return o;
}

SeatOutcome SeatIn(const std::string& room, bool create, RoomOptions options = {}) {
    SeatOutcome o;
    o.kind = SeatOutcome::Kind::Here;
    o.appVersion = "v1";
    o.room = room;
    o.create = create;
    o.options = std::move(options);
    return o;
}

class Redirects : public testing::Test {
protected:
    Redirects() : net(Config(first)) {
        farTransport = net.network.Listen("far");
        RoomServerConfig c = Config(far);
        c.logger = Logger(LogLevel::Off, nullptr);
        farServer = std::make_unique<RoomServer>(*farTransport, net.clock, c);
    }
    RoomServerConfig Config(StandInDirectory& directory) {
        RoomServerConfig c = NetHarness::QuietConfig();
        c.directory = &directory;
        return c;
    }
    void SetUp() override {
        net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
        // A player already in the room "Far" on the other server.
        ClientConfig config;
        config.clock = &net.clock;
        config.logger = Logger(LogLevel::Off, nullptr);
        config.transportFactory = [this] { return net.network.MakeClient("far", "resident"); };
        resident = std::make_unique<Client>(config);
        resident->SetListener(&residentEvents);
        ASSERT_TRUE(resident->Connect("v1"));
        ASSERT_TRUE(Until([&] { return resident->State() == ConnectionState::Connected; }));
        far.answer = SeatIn("Far", true);
        ASSERT_TRUE(resident->CreateRoom("Far", {}));
        ASSERT_TRUE(Until([&] { return resident->InRoom(); }));
        net[0].events.Clear();
    }
    // The directories answer from their own threads: a bounded wait, not a number of steps.
    bool Until(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            net.Step();
            farServer->Service(0);
            resident->Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return done();
    }
    Client& player() { return *net[0].client; }
    Recorder& events() { return net[0].events; }

    SharedSeats seats;
    StandInDirectory first{seats}, far{seats};
    NetHarness net;
    std::unique_ptr<ServerTransport> farTransport;
    std::unique_ptr<RoomServer> farServer;
    std::unique_ptr<Client> resident;
    Recorder residentEvents;
};

TEST_F(Redirects, AJoinIntoARoomHeldElsewhereEndsInThatRoomAndTheGameHearsOnlyTheJoin) {
    first.answer = SentTo("far", "seat-1");
    seats.byToken["seat-1"] = SeatIn("Far", false);
    ASSERT_TRUE(player().JoinRoom("Far"));
    ASSERT_TRUE(Until([&] { return player().InRoom(); }));
    EXPECT_EQ(player().RoomName(), "Far");
    EXPECT_EQ(player().Players().size(), 2u);
    EXPECT_FALSE(player().IsMaster());
    // No connection came or went as far as the game can tell.
    EXPECT_EQ(events().lines, (std::vector<std::string>{"JoinedRoom"}));
    ASSERT_TRUE(Until([&] { return residentEvents.Saw("PlayerEntered 2"); }));
    EXPECT_EQ(player().Stats().redirectsFollowed, 1u);
    EXPECT_EQ(net.server->Stats().redirects, 1u);
    EXPECT_EQ(farServer->Stats().seatsTaken, 1u);
    // The first server let go of the connection; the far one keeps it and publishes the room.
    EXPECT_TRUE(Until([&] { return net.server->ConnectionCount() == 0; }));
    EXPECT_TRUE(Until([&] { return far.Published("Far") == 2; }));
    // The clock is the far server's now, and a call reaches the resident.
    ASSERT_TRUE(player().Call(0, "Hello", CallTarget::Others(), {}));
    EXPECT_TRUE(Until([&] { return !residentEvents.calls.empty(); }));
}

TEST_F(Redirects, ARoomMadeElsewhereForTheCreatorHasTheOptionsItAskedFor) {
    RoomOptions asked;
    asked.maxPlayers = 6;
    asked.properties = {{"map", uint8_t{4}}};
    first.answer = SentTo("far", "seat-2");
    seats.byToken["seat-2"] = SeatIn("Made", true, asked);
    ASSERT_TRUE(player().CreateRoom("Made", asked));
    ASSERT_TRUE(Until([&] { return player().InRoom(); }));
    EXPECT_EQ(events().lines, (std::vector<std::string>{"CreatedRoom", "JoinedRoom"}));
    EXPECT_TRUE(player().IsMaster());
    const ServerRoom* made = farServer->FindRoom("v1", "Made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->options.maxPlayers, 6);
    EXPECT_EQ(net.server->FindRoom("v1", "Made"), nullptr);
    // What the first server asked the directory for.
    ASSERT_EQ(first.requests.size(), 1u);
    EXPECT_EQ(first.requests[0].kind, SeatRequest::Kind::Create);
    EXPECT_EQ(first.requests[0].name, "Made");
    EXPECT_EQ(first.requests[0].options.maxPlayers, 6);
}

// A seat that is gone when the player arrives fails the request that led there.
struct LostSeatCase {
    const char* what;
    std::function<bool(Client&)> request;
    const char* failure;
};

void PrintTo(const LostSeatCase& c, std::ostream* os) {
    *os << c.what;
}

class LostSeat : public Redirects, public testing::WithParamInterface<LostSeatCase> {};

TEST_P(LostSeat, FailsTheRequestThatLedThereAndLeavesThePlayerConnected) {
    first.answer = SentTo("far", "never-reserved");
    ASSERT_TRUE(GetParam().request(player()));
    std::string failure = std::string(GetParam().failure) + " " + ErrorText(ErrorCode::SeatGone);
    ASSERT_TRUE(Until([&] { return events().Saw(failure); })) << testing::PrintToString(events().lines);
    EXPECT_EQ(player().State(), ConnectionState::Connected);
    EXPECT_FALSE(events().Saw("Disconnected 0"));
    // Still a player of the service: the far server takes the next request.
    far.answer = SeatIn("Next", true);
    ASSERT_TRUE(player().CreateRoom("Next", {}));
    EXPECT_TRUE(Until([&] { return player().InRoom(); }));
    EXPECT_NE(farServer->FindRoom("v1", "Next"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, LostSeat,
    testing::Values(
        LostSeatCase{"join by name", [](Client& c) { return c.JoinRoom("Far"); }, "JoinRoomFailed"},
        LostSeatCase{"join at random", [](Client& c) { return c.JoinRandomRoom(); }, "JoinRandomFailed"},
        LostSeatCase{"join or create",
                     [](Client& c) { return c.JoinOrCreateRoom({}, 0, "", {}); },
                     "CreateRoomFailed"},
        LostSeatCase{"create", [](Client& c) { return c.CreateRoom("X", {}); },
                     "CreateRoomFailed"}),
    testsupport::NamedByWhat<LostSeatCase>);

TEST_F(Redirects, ARedirectToAServerThatNeverAnswersTakesTheConnectionLostPath) {
    first.answer = SentTo("nowhere", "seat-3");
    ASSERT_TRUE(player().JoinRoom("Far"));
    const std::string failed = "ConnectionFailed " + std::to_string(int(DisconnectCause::ConnectFailed));
    ASSERT_TRUE(Until([&] { return events().Saw(failed); })) << testing::PrintToString(events().lines);
    EXPECT_EQ(player().State(), ConnectionState::Disconnected);
    EXPECT_FALSE(events().Saw("JoinedRoom"));
}

TEST_F(Redirects, ASeatIsRefusedByAServerThatIsNotInACluster) {
    NetHarness alone;
    RawPeer peer(alone, "peer");
    ASSERT_TRUE(peer.Connect());
    peer.Send(msg::Hello{kProtocolVersion, "v1", "p", 0, 10});
    peer.Send(msg::TakeSeat{"seat-4"});
    ASSERT_TRUE(alone.StepUntil([&] { return !peer.Received<msg::OperationFailed>().empty(); }));
    auto failed = peer.Received<msg::OperationFailed>()[0];
    EXPECT_EQ(failed.op, Op::TakeSeat);
    EXPECT_EQ(failed.code, ErrorCode::SeatGone);
}

}  // namespace
}  // namespace nettest
