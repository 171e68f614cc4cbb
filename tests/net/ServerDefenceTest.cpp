// The room server trusts no client: what a client may not do is dropped, counted and logged once
// per connection, and the room carries on for everyone else.

#include <gtest/gtest.h>

#include "NetHarness.h"
#include "netservice/MessageCodec.h"
#include "netservice/StreamCodec.h"
#include "netservice/ViewIds.h"

namespace {

using namespace nettest;

// Puts two ordinary clients and one RawPeer in the room "Arena". The raw peer sends hand-built
// messages and bytes, client 1 (actor 2) owns the object honest, and client 0 is the witness whose
// view and events show what the server let through.
class Defence : public testing::Test {
protected:
    void SetUp() override {
        RoomServerConfig config = NetHarness::QuietConfig();
        // These two limits set the bounds that the flood test checks.
        config.messagesPerSecond = 50;
        config.messageBurst = 100;
        net = std::make_unique<NetHarness>(config);
        for (int i = 0; i < 2; ++i) net->AddClient();
        ASSERT_TRUE(net->ConnectAll());
        ASSERT_TRUE(net->Gather("Arena"));
        honest = (*net)[1]->Instantiate("PlayerPrefab", {}, {0, 0, 0, 1}, {});
        raw = std::make_unique<RawPeer>(*net, "attacker");
        ASSERT_TRUE(raw->EnterRoom("Arena"));
        net->StepFor(0.05);
        // Joining leaves events behind; clearing them lets a test take whatever it finds as the
        // result of its own messages.
        for (auto& c : net->clients) c->events.Clear();
    }
    const ServerStats& Stats() { return net->server->Stats(); }
    // The room still works: an honest call goes through.
    void ExpectRoomStillServes() {
        ASSERT_TRUE((*net)[1]->Call(honest, "Ping", CallTarget::Others(), {}));
        EXPECT_TRUE(net->StepUntil([&] { return (*net)[0].events.Saw("Call Ping from 2"); }));
    }

    std::unique_ptr<NetHarness> net;
    std::unique_ptr<RawPeer> raw;
    int32_t honest = 0;
};

TEST_F(Defence, RoomObjectsFromANonMasterAreDropped) {
    ObjectRecord r;
    r.viewId = MakeViewId(raw->actor, 1);
    r.templateName = "Bomb";
    r.roomObject = true;
    raw->Send(msg::Instantiate{r});
    // A dropped message brings client 0 nothing to wait for, so the test runs a fixed time and
    // then reads the counters.
    net->StepFor(0.1);
    EXPECT_EQ(Stats().Dropped(DropKind::NotMaster), 1u);
    EXPECT_EQ((*net)[0]->FindObject(r.viewId), nullptr);
    ExpectRoomStillServes();
}

TEST_F(Defence, IdentifiersOutsideTheSendersRangeAreDropped) {
    ObjectRecord r;
    r.templateName = "PlayerPrefab";
    // In turn: an identifier of actor 1, one already in use by actor 2, index 0 of the sender's
    // own range, and two plain numbers, one of them negative.
    for (int32_t view : {MakeViewId(1, 5), honest, MakeViewId(raw->actor, 0), 12, -5}) {
        r.viewId = view;
        raw->Send(msg::Instantiate{r});
    }
    net->StepFor(0.1);
    EXPECT_EQ(Stats().Dropped(DropKind::BadViewId), 5u);
    // The attempt to reuse honest must not replace the object: its creator is still actor 2.
    EXPECT_EQ((*net)[0]->FindObject(honest)->creator, 2);
    EXPECT_EQ(net->ServerLogCount("view identifier outside"), 1);  // logged once
}

TEST_F(Defence, DestroyAndTransferByANonOwnerAreDropped) {
    raw->Send(msg::Destroy{honest});
    raw->Send(msg::TransferOwnership{honest, raw->actor});
    net->StepFor(0.1);
    EXPECT_EQ(Stats().Dropped(DropKind::NotOwner), 2u);
    EXPECT_NE((*net)[0]->FindObject(honest), nullptr);
    EXPECT_EQ((*net)[0]->OwnerOf(honest), 2);
    ExpectRoomStillServes();
}

TEST_F(Defence, StreamsOfSomeoneElsesObjectAreDropped) {
    std::vector<uint8_t> datagram;
    std::vector<uint8_t> payload(10, 7);
    // The item is well formed and carries the current time, so ownership is the one thing wrong
    // with it.
    AppendStreamItem(datagram, {honest, StampOf(net->clock.Now()), payload}, true);
    raw->SendBytes(Channel::Stream, datagram);
    net->StepFor(0.2);
    EXPECT_EQ(Stats().Dropped(DropKind::NotOwner), 1u);
    EXPECT_TRUE((*net)[0].events.streams.empty());
}

TEST_F(Defence, MalformedUnknownAndOversizedMessagesAreDroppedAndLoggedOnce) {
    // A known operation with too short a body. It goes out three times on each of two channels,
    // which makes the six malformed drops expected below.
    std::vector<uint8_t> garbage{uint8_t(Op::Call), 1, 2};
    std::vector<uint8_t> unknown{200, 0, 0, 0};
    std::vector<uint8_t> huge(64 * 1024, 0);
    // A valid operation code in front makes the size, not an unknown code, the ground for the
    // drop.
    huge[0] = uint8_t(Op::SetNickname);
    for (int i = 0; i < 3; ++i) {
        raw->SendBytes(Channel::Reliable, garbage);
        raw->SendBytes(Channel::Reliable, unknown);
        raw->SendBytes(Channel::Stream, garbage);
    }
    raw->SendBytes(Channel::Reliable, huge);
    net->StepFor(0.1);
    EXPECT_EQ(Stats().Dropped(DropKind::Malformed), 6u);
    EXPECT_EQ(Stats().Dropped(DropKind::UnknownOp), 3u);
    EXPECT_EQ(Stats().Dropped(DropKind::Oversized), 1u);
    EXPECT_EQ(net->ServerLogCount("malformed message"), 1);
    EXPECT_EQ(net->ServerLogCount("unknown operation"), 1);
    ExpectRoomStillServes();
}

TEST_F(Defence, FloodsAreCutToTheRateLimit) {
    for (int i = 0; i < 1000; ++i) {
        raw->Send(msg::Call{honest, CallTargetKind::Others, 0, "Spam", {}});
    }
    net->StepFor(0.1);
    // All 1000 calls go out at one moment. The burst lets through at most 100 and 0.1 s at 50 per
    // second adds about 5, so some 895 are dropped and client 0 sees no more than 110.
    EXPECT_GT(Stats().Dropped(DropKind::Flood), 850u);
    int spam = 0;
    for (auto& call : (*net)[0].events.calls) spam += call.method == "Spam";
    EXPECT_LE(spam, 110);
    EXPECT_EQ(net->ServerLogCount("rate limit"), 1);
    ExpectRoomStillServes();
}

TEST_F(Defence, RoomOperationsBeforeHelloAreDropped) {
    RawPeer stranger(*net, "stranger");
    ASSERT_TRUE(stranger.Connect());
    // The stranger is connected but has sent no Hello, so the server counts the join as unexpected
    // and sends no JoinedRoom.
    stranger.Send(msg::JoinRoom{"Arena"});
    net->StepFor(0.1);
    EXPECT_EQ(Stats().Dropped(DropKind::Unexpected), 1u);
    EXPECT_TRUE(stranger.Received<msg::JoinedRoom>().empty());
}

TEST_F(Defence, AClientOfAnotherProtocolIsTurnedAway) {
    RawPeer old(*net, "old");
    ASSERT_TRUE(old.Connect());
    old.Send(msg::Hello{kProtocolVersion + 1, "v1", "old", 0, 10});
    ASSERT_TRUE(net->StepUntil([&] { return old.disconnected; }));
    EXPECT_EQ(old.disconnectReason, uint32_t(DisconnectReason::ProtocolMismatch));
}

TEST_F(Defence, AClientOfAnOlderProtocolWhoseHelloReadsDifferentlyIsTurnedAwayWithTheReason) {
    RawPeer old(*net, "older");
    ASSERT_TRUE(old.Connect());
    // An older hello had other fields after the version: it does not decode as this one.
    std::vector<uint8_t> hello = EncodeMessage(msg::Hello{2, "v1", "old", 0, 10});
    // The extra byte stands for the differing fields and keeps the message from decoding as a
    // current Hello.
    hello.push_back(7);
    old.SendBytes(Channel::Reliable, hello);
    ASSERT_TRUE(net->StepUntil([&] { return old.disconnected; }));
    EXPECT_EQ(old.disconnectReason, uint32_t(DisconnectReason::ProtocolMismatch));
    // No malformed drop is counted, so the version has to be judged even when the rest of the
    // hello cannot be decoded; otherwise the peer would not learn the reason.
    EXPECT_EQ(Stats().Dropped(DropKind::Malformed), 0u);
}

TEST_F(Defence, NicknamesAreCleanedByTheServerToo) {
    raw->Send(msg::SetNickname{"Evil\x1b[31mName\n\x01 that goes on and on and on"});
    // Any first event at client 0 will do, because the fixture cleared the earlier ones.
    ASSERT_TRUE(net->StepUntil([&] { return (*net)[0].events.lines.size() > 0; }));
    const PlayerInfo* p = (*net)[0]->FindPlayer(raw->actor);
    ASSERT_NE(p, nullptr);
    // The three control characters go first and the rest is cut to 24 characters; cutting first
    // would leave only 21. Of the colour sequence only the escape byte is removed, so "[31m" stays
    // as plain text.
    EXPECT_EQ(p->nickname, "Evil[31mName that goes o");
}

}  // namespace
