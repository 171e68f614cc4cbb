// The reliable-channel codec: every record survives a round trip, and the decoder refuses every
// truncation, trailing byte and forged count without reading out of bounds.

#include <gtest/gtest.h>

#include "netservice/MessageCodec.h"
#include "netservice/ValueCodec.h"

namespace {

using namespace netservice;

// Builds one sample of each message record, sends it through EncodeMessage and DecodeMessage, then
// damages the encoded bytes and checks the error that comes back. The builders nest: this value
// list goes into the sample object record and into the call records, and SampleMessages gathers
// them all. The round-trip, truncation and trailing-byte tests loop over that one list, so a
// record added there is covered by all three. Byte arrays written by hand cover forged input, and
// the last tests cover text too long to encode and comparing values of different kinds.
ValueList EveryValueType() {
    return {uint8_t(200),
            true,
            int16_t(-12345),
            int32_t(-2000000000),
            1.5f,
            -2.25e300,
            std::string("héllo"),
            Vec2{1, -2},
            Vec3{1, 2, 3},
            Vec4{0.5f, -0.5f, 0.25f, 1},
            Bytes{0, 1, 255}};
}

ObjectRecord SampleRecord() {
    ObjectRecord r;
    r.viewId = 3001;
    r.templateName = "PlayerPrefab";
    r.position = {1, 2, 3};
    r.rotation = {0, 0.7f, 0, 0.7f};
    r.group = 4;
    r.ownership = OwnershipOption::Request;
    r.roomObject = true;
    r.data = EveryValueType();
    r.creator = 3;
    r.owner = 0;
    return r;
}

RoomOptions SampleOptions() {
    RoomOptions o;
    o.maxPlayers = 10;
    o.open = false;
    o.visible = true;
    o.cleanupOnLeave = false;
    o.properties = {{"md", uint8_t(1)}, {"mp", uint8_t(7)}, {"st", std::string("12.5")}};
    // "sv" has no entry in the properties, so a decoder that dropped keys without a property would
    // fail the round trip.
    o.lobbyKeys = {"st", "md", "mp", "sv"};
    return o;
}

// One of every record, with every field away from its default.
std::vector<Message> SampleMessages() {
    return {
        msg::Hello{kProtocolVersion, "v1", "Nick", 12.25, 38},
        msg::JoinLobby{},
        msg::LeaveLobby{},
        msg::CreateRoom{"Room A", SampleOptions()},
        msg::JoinRoom{"Room A"},
        msg::JoinRandomRoom{{{"md", int32_t(1)}}, 8},
        msg::LeaveRoom{},
        msg::SetRoomProperties{{{"st", std::string("1.5")}}},
        msg::SetNickname{"Other"},
        msg::Instantiate{SampleRecord()},
        msg::Destroy{1001},
        msg::RequestOwnership{12},
        msg::TransferOwnership{12, 3},
        msg::Call{2001, CallTargetKind::Player, 4, "DamageR", EveryValueType()},
        msg::Ping{99.5},
        msg::JoinOrCreateRoom{{{"mp", int32_t(3)}}, 6, "Room B", SampleOptions()},
        msg::SetLinkTimeout{38},
        msg::Welcome{1.5, 1000.25},
        msg::LobbyJoined{},
        msg::LobbyLeft{},
        msg::RoomList{
            {RoomInfo{"A", 2, 10, true, {{"md", uint8_t(1)}}}, RoomInfo{"B", 1, 0, false, {}}}},
        msg::OperationFailed{Op::JoinRoom, ErrorCode::RoomFull},
        msg::JoinedRoom{true, "A", SampleOptions(), 3, 1, {{1, "a"}, {3, "c"}}, 40000},
        msg::LeftRoom{},
        msg::PlayerJoined{{5, "e"}},
        msg::PlayerLeft{5},
        msg::MasterChanged{2},
        msg::NicknameChanged{2, "b"},
        msg::RoomPropertiesChanged{2, {{"st", 10.5}}},
        msg::Instantiated{SampleRecord()},
        msg::Destroyed{1001, 1},
        msg::OwnershipRequested{1001, 2},
        msg::OwnershipChanged{1001, 2, 1},
        msg::CallRelay{2, 2001, "UpdateHP", EveryValueType()},
        msg::Pong{1.5, 2.5},
        msg::TakeSeat{"0123abcd"},
        msg::Redirect{"127.0.0.1:27961", "0123abcd"},
    };
}

// Only what the encoder writes is compared here, so DecodedValuesEqualTheOriginals checks an
// argument list on the decoded values themselves.
bool SameMessage(const Message& a, const Message& b) {
    // Field-wise comparison through the encoding, which is canonical.
    return EncodeMessage(a) == EncodeMessage(b);
}

TEST(MessageCodec, EveryRecordSurvivesARoundTrip) {
    auto samples = SampleMessages();
    // A record type added to Message without a sample in the list fails here.
    EXPECT_EQ(samples.size(), std::variant_size_v<Message>);
    for (auto& m : samples) {
        auto bytes = EncodeMessage(m);
        ASSERT_FALSE(bytes.empty());
        Message back;
        // The assertion ends the test at the first record that does not decode, because `back`
        // would then hold nothing worth comparing.
        ASSERT_EQ(DecodeMessage(bytes, back), DecodeError::None) << OpName(OpOf(m));
        EXPECT_EQ(back.index(), m.index());
        EXPECT_TRUE(SameMessage(m, back)) << OpName(OpOf(m));
    }
}

TEST(MessageCodec, DecodedValuesEqualTheOriginals) {
    auto bytes = EncodeMessage(msg::CallRelay{2, 2001, "M", EveryValueType()});
    Message back;
    ASSERT_EQ(DecodeMessage(bytes, back), DecodeError::None);
    EXPECT_EQ(std::get<msg::CallRelay>(back).args, EveryValueType());
}

TEST(MessageCodec, IntegersAreLittleEndianOnTheWire) {
    auto bytes = EncodeMessage(msg::Destroy{0x01020304});
    // One byte of operation and four of id. The id's lowest byte, 0x04, follows the operation and
    // its highest, 0x01, comes last.
    ASSERT_EQ(bytes.size(), 5u);
    EXPECT_EQ(bytes[0], uint8_t(Op::Destroy));
    EXPECT_EQ(bytes[1], 0x04);
    EXPECT_EQ(bytes[4], 0x01);
}

TEST(MessageCodec, EveryTruncationIsRefused) {
    for (auto& m : SampleMessages()) {
        auto bytes = EncodeMessage(m);
        // The full length is left out because it must decode: the five bytes of Destroy are tried
        // cut to 0, 1, 2, 3 and 4. Which error comes back is left open.
        for (size_t n = 0; n < bytes.size(); ++n) {
            Message out;
            EXPECT_NE(DecodeMessage({bytes.data(), n}, out), DecodeError::None)
                << OpName(OpOf(m)) << " cut to " << n;
        }
    }
}

TEST(MessageCodec, TrailingBytesAreRefused) {
    for (auto& m : SampleMessages()) {
        auto bytes = EncodeMessage(m);
        bytes.push_back(0);
        Message out;
        EXPECT_EQ(DecodeMessage(bytes, out), DecodeError::Malformed) << OpName(OpOf(m));
    }
}

TEST(MessageCodec, UnknownOperationsAreNamedSo) {
    // Numbers that belong to no operation. One that is later given to a new operation has to leave
    // this list.
    for (uint8_t op : {0, 19, 63, 83, 255}) {
        std::vector<uint8_t> bytes{op, 0, 0};
        Message out;
        // The answer must be UnknownOp and not Malformed, whatever follows the first byte. The
        // cast makes a failure print a number, since a uint8_t would print as a character.
        EXPECT_EQ(DecodeMessage(bytes, out), DecodeError::UnknownOp) << int(op);
    }
}

// One whole message as raw bytes, operation first; the name becomes part of the test's name.
struct BadBytes {
    const char* name;
    std::vector<uint8_t> bytes;
};

class MessageCodecRefuses : public testing::TestWithParam<BadBytes> {};

TEST_P(MessageCodecRefuses, MalformedInput) {
    Message out;
    // Except in the empty case, the first byte must be a known operation, or the answer would be
    // UnknownOp.
    EXPECT_EQ(DecodeMessage(GetParam().bytes, out), DecodeError::Malformed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageCodecRefuses,
    testing::Values(
        BadBytes{"empty", {}},
        // A call whose argument count claims 65535 values in three bytes.
        BadBytes{"huge count",
                 {uint8_t(Op::Call), 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 'M', 0xFF, 0xFF, 1, 2, 3}},
        // A text length running past the end.
        BadBytes{"long text", {uint8_t(Op::JoinRoom), 0x10, 0, 'a', 'b'}},
        // Boolean fields accept only 0 and 1 (the room's open flag here).
        BadBytes{"bool 2", {uint8_t(Op::CreateRoom), 0, 0, 5, 2, 1, 1, 0, 0, 0, 0}},
        // Value tag 12 names no type.
        BadBytes{"bad tag", {uint8_t(Op::SetRoomProperties), 1, 0, 1, 0, 'k', 12, 0}},
        // Call target 9 does not exist.
        BadBytes{"bad enum", {uint8_t(Op::Call), 1, 0, 0, 0, 9, 0, 0, 0, 0, 1, 0, 'M', 0, 0}},
        // The same property twice.
        BadBytes{"repeated key",
                 {uint8_t(Op::SetRoomProperties), 2, 0, 1, 0, 'k', 1, 5, 1, 0, 'k', 1, 6}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "huge count"
        // becomes "huge_count". Names must still differ after the replacement.
        std::string n = info.param.name;
        for (char& c : n) {
            // isalnum is undefined for negative values, which a plain char can hold, hence the
            // cast.
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return n;
    });

TEST(MessageCodec, TextTooLongToEncodeFailsInsteadOfCorrupting) {
    // The 42 already in the buffer shows that a failed encoding leaves the caller's bytes as they
    // were, neither cleared nor added to.
    std::vector<uint8_t> out{42};
    // Lengths take two bytes, so 65535 is the most they can hold; 70000 would wrap to 4464 and the
    // rest of the text would be read as something else.
    EXPECT_FALSE(EncodeMessage(msg::JoinRoom{std::string(70000, 'x')}, out));
    EXPECT_EQ(out, std::vector<uint8_t>{42});
}

TEST(Values, NumbersMatchByValueAcrossKinds) {
    EXPECT_TRUE(SameValue(uint8_t(3), int32_t(3)));
    EXPECT_TRUE(SameValue(int16_t(-4), int32_t(-4)));
    // 259 is 256 + 3, so narrowing it to a byte would give 3 and a false match; the comparison has
    // to be made in the wider type.
    EXPECT_FALSE(SameValue(uint8_t(3), int32_t(259)));
    EXPECT_FALSE(SameValue(std::string("3"), int32_t(3)));
    // A bool is not a number here, even though true converts to 1.
    EXPECT_FALSE(SameValue(true, uint8_t(1)));
    EXPECT_TRUE(SameValue(std::string("a"), std::string("a")));
}

}  // namespace
