// A cluster's directory that hangs (rather than dies) holds up only the directory's own work:
// two players in a room of the server keep exchanging calls all the while, and a join asked
// during the hang completes, or fails with the reason, once the directory answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "NetHarness.h"
#include "support/CaseNames.h"

namespace nettest {
namespace {

// Answers at once until told to hang; then the next operation of the chosen kind blocks until
// the test lets it go (or, should the server call it on its own thread, a safety limit passes
// and the test fails).
class HangingDirectory final : public RoomDirectory {
public:
    enum class Stall { Reserve, Heartbeat };

    bool Available() const override { return true; }
    // A beat every kBeat seconds of the game's clock.
    static constexpr double kBeat = 0.01;
    bool Due(double now) const override { return now >= nextBeat; }
    double SecondsUntilDue(double now) const override { return std::max(0.0, nextBeat - now); }
    void Heartbeat(double now, size_t, const std::vector<DirectoryRoom>&) override {
        std::unique_lock hold(lock);
        nextBeat = now + kBeat;
        if (armed == Stall::Heartbeat) Hang(hold);
    }
    void Publish(const std::vector<DirectoryRoom>&) override {}
    void Remove(const std::string&, const std::string&) override {}
    bool List(const std::string&, std::vector<ListedRoom>&) override { return false; }
    SeatOutcome Reserve(const SeatRequest&) override {
        std::unique_lock hold(lock);
        if (armed == Stall::Reserve) Hang(hold);
        return answer;
    }
    SeatOutcome Claim(const std::string&) override { return {}; }
    void Leave() override {}
    DirectoryCounters Counters() const override { return {}; }

    void Arm(Stall stall, SeatOutcome next) {
        std::lock_guard hold(lock);
        armed = stall;
        answer = std::move(next);
    }
    void SetAnswer(SeatOutcome next) {
        std::lock_guard hold(lock);
        answer = std::move(next);
    }
    bool Hanging() const {
        std::lock_guard hold(lock);
        return hanging;
    }
    void Release() {
        {
            std::lock_guard hold(lock);
            released = true;
        }
        wake.notify_all();
    }

private:
    void Hang(std::unique_lock<std::mutex>& hold) {
        armed.reset();
        hanging = true;
        wake.wait_for(hold, std::chrono::seconds(10), [this] { return released; });
        hanging = false;
    }

    mutable std::mutex lock;
    std::condition_variable wake;
    std::optional<Stall> armed;
    double nextBeat = 0;  // read and set on the server's directory thread once it runs
    bool hanging = false;
    bool released = false;
    SeatOutcome answer;
};

SeatOutcome SeatIn(const std::string& room, bool create) {
    SeatOutcome o;
    o.kind = SeatOutcome::Kind::Here;
    o.appVersion = "v1";
    o.room = room;
    o.create = create;
    return o;
}

SeatOutcome Refused(ErrorCode why) {
    SeatOutcome o;
    o.error = why;
    return o;
}

struct HangCase {
    const char* what;
    HangingDirectory::Stall stall;
    SeatOutcome answer;  // to the join asked during the hang
    std::string outcome;  // what the joiner hears once the directory answers
};

void PrintTo(const HangCase& c, std::ostream* os) {
    *os << c.what;
}

class DirectoryHang : public testing::TestWithParam<HangCase> {
protected:
    static constexpr int kCallsEachWay = 40;

    DirectoryHang() : net(Config()) {}
    RoomServerConfig Config() {
        RoomServerConfig c = NetHarness::QuietConfig();
        c.directory = &directory;
        return c;
    }
    // The directory answers from the server's directory thread: a bounded wait on the real
    // clock, with the game's clock held still meanwhile.
    bool Until(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            net.Step(0);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return done();
    }
    TestClient& a() { return net[0]; }
    TestClient& b() { return net[1]; }
    TestClient& joiner() { return net[2]; }

    HangingDirectory directory;
    NetHarness net;
};

TEST_P(DirectoryHang, KeepsCallsFlowingAndSettlesTheJoinOnceItAnswers) {
    for (int i = 0; i < 3; ++i) net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    directory.SetAnswer(SeatIn("Arena", true));
    ASSERT_TRUE(a()->CreateRoom("Arena", {}));
    ASSERT_TRUE(Until([&] { return a()->InRoom(); }));
    directory.SetAnswer(SeatIn("Arena", false));
    ASSERT_TRUE(b()->JoinRoom("Arena"));
    ASSERT_TRUE(Until([&] { return b()->InRoom() && a().events.Saw("PlayerEntered 2"); }));

    const HangCase& c = GetParam();
    directory.Arm(c.stall, c.answer);
    if (c.stall == HangingDirectory::Stall::Reserve) {
        ASSERT_TRUE(joiner()->JoinRoom("Arena"));
    }
    if (c.stall == HangingDirectory::Stall::Heartbeat) net.Step(2 * HangingDirectory::kBeat);
    ASSERT_TRUE(Until([&] { return directory.Hanging(); }));
    // Asked behind a hanging heartbeat, the join waits for the directory too.
    if (c.stall == HangingDirectory::Stall::Heartbeat) {
        ASSERT_TRUE(joiner()->JoinRoom("Arena"));
    }

    for (int i = 1; i <= kCallsEachWay; ++i) {
        ASSERT_TRUE(a()->Call(0, "Ping", CallTarget::Others(), {int32_t{i}}));
        ASSERT_TRUE(Until([&] { return b().events.calls.size() == size_t(i); })) << "ping " << i;
        ASSERT_TRUE(b()->Call(0, "Pong", CallTarget::Others(), {int32_t{i}}));
        ASSERT_TRUE(Until([&] { return a().events.calls.size() == size_t(i); })) << "pong " << i;
    }
    // All of that while the directory had still not answered, and the joiner still waits.
    EXPECT_TRUE(directory.Hanging());
    EXPECT_FALSE(joiner()->InRoom());
    EXPECT_TRUE(joiner().events.lines.empty() ||
                joiner().events.lines.back().rfind("JoinRoomFailed", 0) != 0);

    directory.Release();
    ASSERT_TRUE(Until([&] { return joiner().events.Saw(c.outcome); }))
        << (joiner().events.lines.empty() ? "" : joiner().events.lines.back());
    EXPECT_EQ(joiner()->InRoom(), c.outcome == "JoinedRoom");
    // The room's own traffic went on with the joiner's arrival (or not) and nothing else.
    EXPECT_EQ(a().events.calls.size(), size_t(kCallsEachWay));
    EXPECT_EQ(b().events.calls.size(), size_t(kCallsEachWay));
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, DirectoryHang,
    testing::Values(
        HangCase{"a join that completes", HangingDirectory::Stall::Reserve, SeatIn("Arena", false),
                 "JoinedRoom"},
        HangCase{"a join refused while the directory is lost", HangingDirectory::Stall::Reserve,
                 Refused(ErrorCode::DirectoryUnavailable),
                 "JoinRoomFailed " + std::string(ErrorText(ErrorCode::DirectoryUnavailable))},
        HangCase{"a heartbeat ahead of a join", HangingDirectory::Stall::Heartbeat,
                 SeatIn("Arena", false), "JoinedRoom"}),
    testsupport::NamedByWhat<HangCase>);

}  // namespace
}  // namespace nettest
