// The room directory on a real Redis, seen from two servers ("holder" keeps the rooms, "entry"
// is where players ask): seats are counted with the ones on their way in, a seat is taken once,
// a seat that runs out frees its place, filters compare numbers by value, and an unreachable
// Redis is reported as such.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LocalCluster.h"
#include "netservice/cluster/RedisDirectory.h"
#include "support/CaseNames.h"

namespace netservice {
// Failures name the outcome rather than its byte.
void PrintTo(ErrorCode code, std::ostream* os) {
    *os << ErrorText(code);
}
void PrintTo(SeatOutcome::Kind kind, std::ostream* os) {
    const char* names[] = {"here", "elsewhere", "failed"};
    *os << names[static_cast<int>(kind)];
}
}  // namespace netservice

namespace clustertest {
namespace {

constexpr const char* kVersion = "directory-test";

class Directory : public testing::Test {
protected:
    void SetUp() override {
        if (RedisServerPath().empty()) GTEST_SKIP() << "redis-server is not installed";
        ASSERT_TRUE(cluster.StartRedis());
        holder = Make("127.0.0.1:1001");
        entry = Make("127.0.0.1:1002");
        holder->Heartbeat(0, 0, {});
        entry->Heartbeat(0, 0, {});
    }
    std::unique_ptr<RedisDirectory> Make(const std::string& address, double seatTime = 10) {
        RedisDirectoryConfig c;
        c.port = static_cast<uint16_t>(cluster.redisPort);
        c.address = address;
        c.seatTime = seatTime;
        c.expiry = 30;
        c.logger = Logger(LogLevel::Off, nullptr);
        auto d = std::make_unique<RedisDirectory>(c);
        EXPECT_TRUE(d->Open());
        return d;
    }
    // A room of the holder's with `players` of `max` seats taken.
    // `applied`: of the seats the directory gave the holder itself, those it has dealt with.
    void HolderHas(const std::string& name, size_t players, uint8_t max, PropertyMap props = {},
                   uint64_t applied = 0) {
        DirectoryRoom r{kVersion, name, {}, players, applied};
        r.options.maxPlayers = max;
        r.options.properties = std::move(props);
        holder->Publish({r});
    }
    static SeatRequest ByName(const std::string& name) {
        return {.kind = SeatRequest::Kind::ByName, .appVersion = kVersion, .name = name};
    }
    static SeatRequest Random(PropertyMap expected) {
        return {.kind = SeatRequest::Kind::Random, .appVersion = kVersion,
                .expected = std::move(expected)};
    }

    LocalCluster cluster;
    std::unique_ptr<RedisDirectory> holder, entry;
};

TEST_F(Directory, TheLastSeatGoesToOnePlayerOnly) {
    HolderHas("Arena", 9, 10);
    SeatOutcome first = entry->Reserve(ByName("Arena"));
    SeatOutcome second = entry->Reserve(ByName("Arena"));
    ASSERT_EQ(first.kind, SeatOutcome::Kind::Elsewhere);
    EXPECT_EQ(first.address, "127.0.0.1:1001");
    EXPECT_EQ(first.room, "Arena");
    EXPECT_EQ(second.kind, SeatOutcome::Kind::Failed);
    EXPECT_EQ(second.error, ErrorCode::RoomFull);
    // Nor does the holder give the seat to a player of its own.
    EXPECT_EQ(holder->Reserve(ByName("Arena")).error, ErrorCode::RoomFull);
}

// The holder publishes from what it knows: a list made before the answer to its own seat
// arrived must not hand that seat out again.
TEST_F(Directory, ASeatOnItsWayToTheHolderStaysCountedUntilTheHolderHasDealtWithIt) {
    HolderHas("Arena", 9, 10);
    ASSERT_EQ(holder->Reserve(ByName("Arena")).kind, SeatOutcome::Kind::Here);
    HolderHas("Arena", 9, 10);  // made before the seat's answer came back
    EXPECT_EQ(entry->Reserve(ByName("Arena")).error, ErrorCode::RoomFull);
    HolderHas("Arena", 10, 10, {}, 1);  // the player is in
    EXPECT_EQ(entry->Reserve(ByName("Arena")).error, ErrorCode::RoomFull);
    HolderHas("Arena", 9, 10, {}, 1);  // and has left again: the seat is free
    EXPECT_EQ(entry->Reserve(ByName("Arena")).kind, SeatOutcome::Kind::Elsewhere);
}

// The same for a seat the holder claims for a redirected player.
TEST_F(Directory, AClaimedSeatStaysCountedUntilTheHolderHasDealtWithIt) {
    HolderHas("Arena", 8, 10);
    SeatOutcome seat = entry->Reserve(ByName("Arena"));
    ASSERT_EQ(seat.kind, SeatOutcome::Kind::Elsewhere);
    ASSERT_EQ(holder->Claim(seat.token).kind, SeatOutcome::Kind::Here);
    HolderHas("Arena", 8, 10);  // made before the claim's answer came back
    ASSERT_EQ(entry->Reserve(ByName("Arena")).kind, SeatOutcome::Kind::Elsewhere);
    EXPECT_EQ(entry->Reserve(ByName("Arena")).error, ErrorCode::RoomFull);
}

TEST_F(Directory, ASeatIsTakenOnceAndOnlyAtItsServer) {
    HolderHas("Arena", 1, 10);
    SeatOutcome seat = entry->Reserve(ByName("Arena"));
    ASSERT_EQ(seat.kind, SeatOutcome::Kind::Elsewhere);
    EXPECT_EQ(seat.token.size(), 32u);  // 128 random bits: nobody guesses another's seat
    EXPECT_EQ(entry->Claim(seat.token).error, ErrorCode::SeatGone);  // not this server's
    SeatOutcome taken = holder->Claim(seat.token);
    EXPECT_EQ(taken.kind, SeatOutcome::Kind::Here);
    EXPECT_EQ(taken.room, "Arena");
    EXPECT_EQ(taken.appVersion, kVersion);
    EXPECT_EQ(holder->Claim(seat.token).error, ErrorCode::SeatGone);
}

TEST_F(Directory, ARoomItsLastPlayerLeftWaitsForThePlayerSentToIt) {
    HolderHas("Arena", 0, 10);
    for (int i = 0; i < 2; ++i) {  // two players came the same way and have left since
        ASSERT_EQ(holder->Claim(entry->Reserve(ByName("Arena")).token).kind, SeatOutcome::Kind::Here);
    }
    HolderHas("Arena", 2, 10, {}, 2);
    SeatOutcome seat = entry->Reserve(ByName("Arena"));
    ASSERT_EQ(seat.kind, SeatOutcome::Kind::Elsewhere);
    holder->Remove(kVersion, "Arena");  // its last player left while the seat was on its way
    SeatOutcome taken = holder->Claim(seat.token);
    ASSERT_EQ(taken.kind, SeatOutcome::Kind::Here);
    EXPECT_EQ(taken.room, "Arena");
    EXPECT_EQ(taken.options.maxPlayers, 10);
    // Made again with the newcomer alone in it: nine seats are left, not fewer.
    HolderHas("Arena", 1, 10, {}, 1);
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(entry->Reserve(ByName("Arena")).kind, SeatOutcome::Kind::Elsewhere) << i;
    }
    EXPECT_EQ(entry->Reserve(ByName("Arena")).error, ErrorCode::RoomFull);
}

TEST_F(Directory, ARoomNobodyIsSentToGoesAtOnceWhenItCloses) {
    HolderHas("Arena", 1, 10);
    holder->Remove(kVersion, "Arena");
    EXPECT_EQ(entry->Reserve(ByName("Arena")).error, ErrorCode::RoomNotFound);
    std::vector<ListedRoom> rooms;
    ASSERT_TRUE(entry->List(kVersion, rooms));
    EXPECT_TRUE(rooms.empty());
}

TEST_F(Directory, ASeatNobodyTakesFreesItsPlaceWhenItRunsOut) {
    auto hasty = Make("127.0.0.1:1003", 0.6);
    hasty->Heartbeat(0, 0, {});
    HolderHas("Arena", 9, 10);
    SeatOutcome seat = hasty->Reserve(ByName("Arena"));
    ASSERT_EQ(seat.kind, SeatOutcome::Kind::Elsewhere);
    EXPECT_EQ(entry->Reserve(ByName("Arena")).error, ErrorCode::RoomFull);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(holder->Claim(seat.token).error, ErrorCode::SeatGone);
    EXPECT_EQ(entry->Reserve(ByName("Arena")).kind, SeatOutcome::Kind::Elsewhere);
}

struct FilterCase {
    const char* what;
    PropertyMap room;
    PropertyMap filter;
    bool matches;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.what;
}

class DirectoryFilter : public Directory, public testing::WithParamInterface<FilterCase> {};

TEST_P(DirectoryFilter, MatchesAsOneServerWould) {
    HolderHas("Arena", 1, 10, GetParam().room);
    SeatOutcome seat = entry->Reserve(Random(GetParam().filter));
    if (GetParam().matches) {
        EXPECT_EQ(seat.kind, SeatOutcome::Kind::Elsewhere);
        EXPECT_EQ(seat.room, "Arena");
    } else {
        EXPECT_EQ(seat.error, ErrorCode::NoMatchingRoom);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Filters, DirectoryFilter,
    testing::Values(
        FilterCase{"a byte found by a whole number", {{"map", uint8_t{3}}}, {{"map", int32_t{3}}}, true},
        FilterCase{"a float found by a double", {{"f", 0.5f}}, {{"f", 0.5}}, true},
        FilterCase{"another number", {{"map", uint8_t{3}}}, {{"map", int32_t{4}}}, false},
        FilterCase{"a text against a number", {{"map", std::string("3")}}, {{"map", int32_t{3}}}, false},
        FilterCase{"a key the room lacks", {{"map", uint8_t{3}}}, {{"mode", uint8_t{0}}}, false},
        FilterCase{"no filter at all", {{"map", uint8_t{3}}}, {}, true},
        FilterCase{"the same text", {{"name", std::string("City")}}, {{"name", std::string("City")}}, true}),
    testsupport::NamedByWhat<FilterCase>);

TEST_F(Directory, JoinOrCreateMakesOneRoomAndThenFillsIt) {
    RoomOptions options;
    options.maxPlayers = 2;
    options.properties = {{"map", uint8_t{3}}};
    SeatRequest q{.kind = SeatRequest::Kind::JoinOrCreate, .appVersion = kVersion,
                  .expected = {{"map", int32_t{3}}}, .expectedMaxPlayers = 2, .options = options};
    SeatOutcome a = entry->Reserve(q), b = entry->Reserve(q), c = entry->Reserve(q);
    EXPECT_TRUE(a.create);
    EXPECT_FALSE(b.create);
    EXPECT_EQ(a.room, b.room);
    EXPECT_TRUE(c.create);
    EXPECT_NE(c.room, a.room);
    // Each placed on the server with the fewest players, counting the seats just given: the
    // first on the holder (the tie goes to the first by name), the next on the entry itself.
    EXPECT_EQ(a.kind, SeatOutcome::Kind::Elsewhere);
    EXPECT_EQ(a.address, "127.0.0.1:1001");
    EXPECT_EQ(c.kind, SeatOutcome::Kind::Here);
}

TEST_F(Directory, AnUnreachableRedisIsReportedAndRefusesReservations) {
    cluster.KillRedis();
    SeatOutcome seat = entry->Reserve(ByName("Arena"));
    EXPECT_EQ(seat.error, ErrorCode::DirectoryUnavailable);
    EXPECT_FALSE(entry->Available());
    EXPECT_EQ(entry->Counters().losses, 1u);
    std::vector<ListedRoom> rooms;
    EXPECT_FALSE(entry->List(kVersion, rooms));
}

}  // namespace
}  // namespace clustertest
