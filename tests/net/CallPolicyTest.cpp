// The call policy: its file format, and the room server dropping and counting every remote call
// whose sender the policy does not allow (not master, or not in control of the call's view),
// while allowed calls reach everyone as before.

#include <gtest/gtest.h>

#include "NetHarness.h"

namespace nettest {
namespace {

// Covers a full-line comment, a trailing comment and uneven spacing. With no * line, calls not
// listed here are refused.
const char* const kPolicy = R"(# a game's calls
DamageR     anyone
KickPlayer  master   # room authority
UpdateHP    owner
Retired     nobody
)";

TEST(CallPolicyFile, ReadsEveryRuleAndRefusesNamesItDoesNotList) {
    std::string error;
    auto policy = CallPolicy::Parse(kPolicy, error);
    ASSERT_TRUE(policy) << error;
    EXPECT_EQ(policy->RuleCount(), 4u);
    EXPECT_EQ(policy->RuleFor("DamageR"), CallSender::Anyone);
    EXPECT_EQ(policy->RuleFor("KickPlayer"), CallSender::Master);
    EXPECT_EQ(policy->RuleFor("UpdateHP"), CallSender::Owner);
    EXPECT_EQ(policy->RuleFor("Retired"), CallSender::Nobody);
    // Names are matched with case, so updatehp is an unlisted name and gets the refusing default.
    EXPECT_EQ(policy->RuleFor("updatehp"), CallSender::Nobody);
    EXPECT_EQ(policy->RuleFor("Unlisted"), CallSender::Nobody);

    // A * line sets the rule for unlisted calls, and a named rule still wins over it. The tab and
    // the \r\n ending show that both are accepted as white space.
    auto open = CallPolicy::Parse("UpdateHP owner\n*\tanyone\r\n", error);
    ASSERT_TRUE(open) << error;
    EXPECT_EQ(open->RuleFor("Unlisted"), CallSender::Anyone);
    EXPECT_EQ(open->RuleFor("UpdateHP"), CallSender::Owner);
}

struct BadPolicy {
    const char* name;
    std::string text;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; failures then show the case name instead of raw bytes.
void PrintTo(const BadPolicy& k, std::ostream* os) {
    *os << k.name;
}

class CallPolicyErrors : public testing::TestWithParam<BadPolicy> {};

TEST_P(CallPolicyErrors, NameTheLineAndTheFault) {
    std::string error;
    EXPECT_FALSE(CallPolicy::Parse(GetParam().text, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CallPolicyErrors,
    testing::Values(
        BadPolicy{"NoSender", "# x\nDamageR\n", "line 2: expected a call name and who may send it"},
        BadPolicy{"ThreeWords", "A owner extra", "line 1: expected a call name and who may send it"},
        BadPolicy{"UnknownSender", "A everyone",
                  "line 1: \"everyone\" is none of anyone, master, owner, nobody"},
        BadPolicy{"SecondRule", "A owner\n\nA master", "line 3: a second rule for \"A\""},
        BadPolicy{"SecondDefault", "* owner\n* anyone", "line 2: a second rule for unlisted calls"},
        BadPolicy{"LongName", std::string(65, 'x') + " owner",
                  "line 1: call name longer than 64 characters"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CallPolicyFile, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(CallPolicy::Load("/nonexistent/policy.txt", error));
    EXPECT_EQ(error, "cannot read the call policy /nonexistent/policy.txt");
}

// Three players: 1 is master, 2 owns a character view, 3 plays along.
class PolicedRoom : public testing::Test {
protected:
    // Config() is static because it runs before net exists, and the policy has to be in the config
    // the harness is built with.
    PolicedRoom() : net(Config()) {}
    static RoomServerConfig Config() {
        RoomServerConfig config = NetHarness::QuietConfig();
        std::string error;
        config.callPolicy = std::make_shared<const CallPolicy>(*CallPolicy::Parse(kPolicy, error));
        return config;
    }
    void SetUp() override {
        // Index 0 becomes player 1 and the master; net[i] is player i + 1 throughout.
        for (int i = 0; i < 3; ++i) net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
        ASSERT_TRUE(net.Gather("Arena"));
        character = net[1]->Instantiate("PlayerPrefab", {}, {0, 0, 0, 1}, {});
        ASSERT_NE(character, 0);
        net.StepFor(0.05);
        // Clearing after the step removes what joining and the new character caused, leaving only
        // later calls to be seen.
        for (auto& c : net.clients) c->events.Clear();
    }
    // Sends the call from player `from` (0-based) to all and returns who heard it.
    std::vector<int> HeardBy(int from, const std::string& method, int32_t viewId) {
        // Call() is expected to succeed even when the policy will refuse the call, since the
        // decision is made at the server.
        EXPECT_TRUE(net[from]->Call(viewId, method, CallTarget::All(), {}));
        net.StepFor(0.05);
        std::vector<int> heard;
        std::string line = "Call " + method + " from " + std::to_string(from + 1);
        for (int i = 0; i < 3; ++i) {
            // The sender is skipped, so the result lists only the other players the call reached.
            if (i != from && net[i].events.Saw(line)) heard.push_back(i);
        }
        return heard;
    }
    uint64_t Refused() const { return net.server->Stats().Dropped(DropKind::CallPolicy); }

    NetHarness net;
    int32_t character = 0;
};

struct CallCase {
    const char* name;
    int from;
    std::string method;
    int32_t view;  // 0: the character of player 2; otherwise this scene view
    bool allowed;
};

void PrintTo(const CallCase& k, std::ostream* os) {
    *os << k.name;
}

class PolicedCalls : public PolicedRoom, public testing::WithParamInterface<CallCase> {};

TEST_P(PolicedCalls, AreRelayedOnlyFromAllowedSenders) {
    const CallCase& k = GetParam();
    // The character's id is known only after SetUp, so the case table uses 0 in its place.
    int32_t view = k.view ? k.view : character;
    std::vector<int> everyoneElse;
    for (int i = 0; i < 3; ++i) {
        if (i != k.from) everyoneElse.push_back(i);
    }
    EXPECT_EQ(HeardBy(k.from, k.method, view), k.allowed ? everyoneElse : std::vector<int>{});
    // A refused call must count exactly once, and an allowed one not at all.
    EXPECT_EQ(Refused(), k.allowed ? 0u : 1u);
}

// Being master does not stand in for owning: UpdateHP from index 0 on player 2's character is
// refused. On scene view 5 it is allowed, because the master controls that view, and the same call
// from index 1 is refused.
INSTANTIATE_TEST_SUITE_P(
    Senders, PolicedCalls,
    testing::Values(CallCase{"KickFromMaster", 0, "KickPlayer", 0, true},
                    CallCase{"KickFromAnotherPlayer", 2, "KickPlayer", 0, false},
                    CallCase{"KickFromTheKickedPlayersOwner", 1, "KickPlayer", 0, false},
                    CallCase{"StateFromItsOwner", 1, "UpdateHP", 0, true},
                    CallCase{"StateFromAnotherPlayer", 2, "UpdateHP", 0, false},
                    CallCase{"StateFromTheMasterOnAPlayersView", 0, "UpdateHP", 0, false},
                    CallCase{"SceneViewStateFromTheMaster", 0, "UpdateHP", 5, true},
                    CallCase{"SceneViewStateFromAnotherPlayer", 1, "UpdateHP", 5, false},
                    CallCase{"HitOnSomeoneElse", 2, "DamageR", 0, true},
                    CallCase{"RetiredCall", 1, "Retired", 0, false},
                    CallCase{"UnlistedCall", 1, "Unlisted", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolicedRoom, ACallOnAViewJustHandedOnIsDroppedQuietly) {
    // 3 is a player number, that is net[2]. No step runs between the transfer and the call, so the
    // sender no longer owns the view when its call is judged.
    ASSERT_TRUE(net[1]->TransferOwnership(character, 3));
    // Sent before the transfer was heard of: not an offence.
    ASSERT_TRUE(net[1]->Call(character, "UpdateHP", CallTarget::All(), {}));
    net.StepFor(0.05);
    EXPECT_FALSE(net[0].events.Saw("Call UpdateHP from 2"));
    EXPECT_EQ(Refused(), 0u);
    EXPECT_EQ(HeardBy(2, "UpdateHP", character), (std::vector<int>{0, 1}));
}

TEST_F(PolicedRoom, EveryRefusalIsCountedAndLoggedOncePerConnection) {
    RoomServerConfig config = Config();
    NetHarness logged(config);
    for (int i = 0; i < 2; ++i) logged.AddClient();
    ASSERT_TRUE(logged.ConnectAll());
    ASSERT_TRUE(logged.Gather("Arena"));
    // Five refusals give a count of 5 but one log entry, so a client repeating a refused call does
    // not fill the log.
    for (int i = 0; i < 5; ++i) logged[1]->Call(0, "KickPlayer", CallTarget::All(), {});
    logged.StepFor(0.05);
    EXPECT_EQ(logged.server->Stats().Dropped(DropKind::CallPolicy), 5u);
    EXPECT_EQ(logged.ServerLogCount("remote call the call policy refuses"), 1);
    EXPECT_EQ(logged.ServerLogCount("\"KickPlayer\" from a client that is not master"), 1);
    EXPECT_FALSE(logged[0].events.Saw("Call KickPlayer from 2"));
}

TEST(UnpolicedRoom, RelaysEveryCall) {
    // The default configuration carries no policy, so the KickPlayer call refused above now
    // reaches the master and nothing is dropped.
    NetHarness net;
    for (int i = 0; i < 2; ++i) net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    ASSERT_TRUE(net.Gather("Arena"));
    ASSERT_TRUE(net[1]->Call(0, "KickPlayer", CallTarget::All(), {}));
    ASSERT_TRUE(net.StepUntil([&] { return net[0].events.Saw("Call KickPlayer from 2"); }));
    EXPECT_EQ(net.server->Stats().TotalDropped(), 0u);
}

}  // namespace
}  // namespace nettest
