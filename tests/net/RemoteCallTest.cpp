// Remote calls: each kind of target reaches exactly its clients, every argument type arrives
// intact, the sender's own handler runs inside the call, one sender's calls keep their order,
// and every delivery carries the real sender.

#include <gtest/gtest.h>

#include "NetHarness.h"

namespace {

using namespace nettest;

// Several values sit at the edge of their type: 255, -32768 and 2147483647 are limits of theirs,
// and -1e-300 would turn into zero if the double were ever narrowed to a float. The string mixes
// Cyrillic and ASCII, so characters of more than one byte are covered.
const ValueList kEveryType = {uint8_t(255),
                              false,
                              int16_t(-32768),
                              int32_t(2147483647),
                              3.25f,
                              -1e-300,
                              std::string("Привет, world"),
                              Vec2{1.5f, -2.5f},
                              Vec3{-1, 0, 327.67f},
                              Vec4{0, 0.70710677f, 0, 0.70710677f},
                              Bytes{9, 8, 7}};

// Four clients share the room, and net[1], actor 2, owns the object that the calls are addressed
// to. SetUp lets its creation spread and then clears every recorder, so the counts in the tests
// start from zero.
class Calls : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
        ASSERT_TRUE(net.Gather("Arena"));
        view = net[1]->Instantiate("PlayerPrefab", {}, {0, 0, 0, 1}, {});
        net.StepFor(0.05);
        for (auto& c : net.clients) c->events.Clear();
    }
    // Lists client indices in ascending order, each at most once because of the break. A call
    // delivered twice does not show here; the tests check the number of recorded calls for that.
    std::vector<size_t> Receivers(const std::string& method) {
        std::vector<size_t> out;
        for (size_t i = 0; i < net.clients.size(); ++i) {
            for (auto& call : net[i].events.calls) {
                if (call.method == method) {
                    out.push_back(i);
                    break;
                }
            }
        }
        return out;
    }
    NetHarness net;
    int32_t view = 0;
};

// sender and receivers are client indices from 0, while CallTarget::Player takes an actor number
// from 1: Player(4) is the client with index 3.
struct TargetCase {
    const char* name;
    size_t sender;
    CallTarget target;
    std::vector<size_t> receivers;
};

class CallTargets : public Calls, public testing::WithParamInterface<TargetCase> {};

TEST_P(CallTargets, ReachExactlyTheirClientsWithEveryArgumentType) {
    auto& p = GetParam();
    ASSERT_TRUE(net[p.sender]->Call(view, "Probe", p.target, kEveryType));
    // Runs for a fixed time instead of stopping at the first delivery, so that a call reaching a
    // client outside the target has time to show up.
    net.StepFor(0.2);
    EXPECT_EQ(Receivers("Probe"), p.receivers);
    for (size_t i : p.receivers) {
        ASSERT_EQ(net[i].events.calls.size(), 1u);
        const RemoteCall& call = net[i].events.calls[0];
        EXPECT_EQ(call.sender, int32_t(p.sender + 1));
        EXPECT_EQ(call.viewId, view);
        EXPECT_EQ(call.args, kEveryType);
    }
}

// The cases include a sender that is itself the target, as the master and as a named player, where
// the call has to come back to it. gtest appends the name from the lambda to the test name, so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallTargets,
    testing::Values(TargetCase{"All", 2, CallTarget::All(), {0, 1, 2, 3}},
                    TargetCase{"Others", 2, CallTarget::Others(), {0, 1, 3}},
                    TargetCase{"MasterFromOther", 2, CallTarget::MasterClient(), {0}},
                    TargetCase{"MasterFromMaster", 0, CallTarget::MasterClient(), {0}},
                    TargetCase{"OnePlayer", 0, CallTarget::Player(4), {3}},
                    TargetCase{"Oneself", 3, CallTarget::Player(4), {3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Calls, ToAllRunsTheSendersHandlerInsideTheCall) {
    ASSERT_TRUE(net[1]->Call(view, "UpdateHP", CallTarget::All(), {uint8_t(80)}));
    // Before any servicing.
    ASSERT_EQ(net[1].events.calls.size(), 1u);
    EXPECT_EQ(net[1].events.calls[0].sender, 2);
    // No step has been made, so nothing can have reached another client yet.
    EXPECT_TRUE(net[0].events.calls.empty());
}

TEST_F(Calls, OneSendersCallsArriveInSendOrderEverywhere) {
    // Calls sent from inside a handler follow the call that caused them.
    net[1].events.onCall = [&](const RemoteCall& call) {
        // The check on the method name also stops a loop: "Second" goes to all, so it runs this
        // same handler inside the nested call.
        if (call.method == "First" && call.sender == 2) {
            net[1]->Call(view, "Second", CallTarget::All(), {});
        }
    };
    ASSERT_TRUE(net[1]->Call(view, "First", CallTarget::All(), {}));
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(net[1]->Call(view, "N", CallTarget::Others(), {int32_t(i)}));
    }
    net.StepFor(0.3);
    for (size_t c : {0, 2, 3}) {
        auto& calls = net[c].events.calls;
        // That is "First", "Second" and 50 numbered calls. "Second" comes ahead of the numbers
        // because the handler sends it before the outer Call returns, and after "First" because
        // that must already be queued for the others when the handler runs.
        ASSERT_EQ(calls.size(), 52u) << c;
        EXPECT_EQ(calls[0].method, "First");
        EXPECT_EQ(calls[1].method, "Second");
        for (int i = 0; i < 50; ++i) EXPECT_EQ(calls[2 + i].args[0], Value(int32_t(i)));
    }
}

TEST_F(Calls, ANicknameChangeStaysInOrderWithTheCallsAfterIt) {
    net[2]->SetNickname("Renamed");
    EXPECT_EQ(net[2]->FindPlayer(3)->nickname, "Renamed");  // at once, locally
    // The rename and the call are sent back to back without stepping, so their order on arrival
    // depends on both keeping to one ordered path.
    ASSERT_TRUE(net[2]->Call(view, "AddMessageR", CallTarget::Others(), {std::string("hi")}));
    net.StepFor(0.2);
    auto& lines = net[0].events.lines;
    auto renamed = std::find(lines.begin(), lines.end(), "Nickname 3 Renamed");
    auto call = std::find(lines.begin(), lines.end(), "Call AddMessageR from 3");
    ASSERT_NE(renamed, lines.end());
    EXPECT_LT(renamed, call);
}

TEST_F(Calls, CallsAreRefusedOutsideRoomsAndToAbsentPlayers) {
    // Each refusal shows as a false return at the caller: for an actor not in the room, for an
    // empty method name and, further down, for a client that has left.
    EXPECT_FALSE(net[0]->Call(view, "X", CallTarget::Player(99), {}));
    EXPECT_FALSE(net[0]->Call(view, "", CallTarget::All(), {}));
    ASSERT_TRUE(net[0]->LeaveRoom());
    net.StepFor(0.05);
    EXPECT_FALSE(net[0]->Call(view, "X", CallTarget::All(), {}));
}

TEST_F(Calls, TheStampedSenderCannotBeForged) {
    // A hand-made client claims in its arguments to be actor 1; the relay names it by its
    // connection all the same, and the record has no sender field to forge.
    RawPeer raw(net, "forger");
    ASSERT_TRUE(raw.EnterRoom("Arena"));
    net.StepFor(0.05);
    for (auto& c : net.clients) c->events.Clear();
    // The target is everyone, so each of the four regular clients must record the call exactly
    // once, under the actor number held by the raw connection.
    raw.Send(msg::Call{view, CallTargetKind::All, 0, "KickPlayer", {int32_t(1)}});
    net.StepFor(0.1);
    for (auto& c : net.clients) {
        ASSERT_EQ(c->events.calls.size(), 1u);
        EXPECT_EQ(c->events.calls[0].sender, raw.actor);
        EXPECT_NE(raw.actor, 1);
    }
    // A record only the server sends is refused when a client sends it.
    raw.Send(msg::CallRelay{1, view, "KickPlayer", {}});
    net.StepFor(0.1);
    for (auto& c : net.clients) EXPECT_EQ(c->events.calls.size(), 1u);
    // The count of one per client shows that the record was not passed on, and the server's
    // statistics show that it was dropped as an unknown operation exactly once.
    EXPECT_EQ(net.server->Stats().Dropped(DropKind::UnknownOp), 1u);
}

}  // namespace
