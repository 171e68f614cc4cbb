// The character's state stream: five 16-bit values in centimetres and tenths of a degree,
// clamped to their range, and the copy that shows its owner 0.2 s late from the last four states.
#include <cmath>
#include <cstdint>
#include <vector>

#include "CharacterFixture.h"
#include "RoomFixture.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "netservice/StreamWriter.h"

using namespace chartest;
using engine::Vec3;

namespace {

// One pose, the five integers it becomes, and the position read back from them. The received
// angles need no field of their own, since the test derives them as the wire value divided by ten.
struct EncodingCase {
    const char* name;
    Vec3 position;
    float yaw, armsPitch;
    std::vector<int> wire;  // x, y, z, yaw, pitch as sent
    Vec3 received;
};

class StreamEncoding : public CharacterTest, public ::testing::WithParamInterface<EncodingCase> {
};

// One character writes its state, the raw integers are checked, and then a second character reads
// the same bytes. Checking both ends separately catches an error that writing and reading would
// cancel out between them.
TEST_P(StreamEncoding, SendsCentimetresAndTenthsOfADegreeWithinTheSixteenBitRange) {
    const EncodingCase& c = GetParam();
    game::CharacterMotor* owner = Spawn(c.position, c.yaw);
    // The rotation is set in world space, so the body's yaw is repeated here; that way the arms
    // differ from the body in pitch alone.
    owner->Arms->SetRotation(engine::Quat::Euler(c.armsPitch, c.yaw, 0));
    std::vector<std::uint8_t> bytes;
    netservice::StreamWriter writer(bytes);
    owner->OnNetworkWrite(writer);

    netservice::StreamReader wire(bytes);
    std::vector<int> sent;
    for (int i = 0; i < 5; ++i) sent.push_back(wire.ReadInt16());
    EXPECT_TRUE(wire.Ok());
    EXPECT_EQ(sent, c.wire);

    game::CharacterMotor* copy = Spawn({0, 0, 0});
    // A second reader starts again at the first byte, since the one above has already consumed the
    // five values.
    netservice::StreamReader reader(bytes);
    copy->OnNetworkRead(reader, 0);
    EXPECT_NEAR(copy->recivedPlayerPos.x, c.received.x, 1e-4f);
    EXPECT_NEAR(copy->recivedPlayerPos.y, c.received.y, 1e-4f);
    EXPECT_NEAR(copy->recivedPlayerPos.z, c.received.z, 1e-4f);
    EXPECT_NEAR(copy->recivedYRot, c.wire[3] / 10.0f, 1e-4f);
    EXPECT_NEAR(copy->armsAngX, c.wire[4] / 10.0f, 1e-4f);
    ASSERT_EQ(copy->BufferedPositions.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamEncoding,
    ::testing::Values(
        EncodingCase{"BeyondTheRangeSaturates", {400, -400, 12.345f}, 90.06f, 20.05f,
                     {32767, -32768, 1234, 900, 200}, {327.67f, -327.68f, 12.34f}},
        EncodingCase{"SmallValuesTruncateTowardZero", {-0.019f, 1.5f, 327.674f}, 270.04f, 340.05f,
                     {-1, 150, 32767, 2700, 3400}, {-0.01f, 1.5f, 327.67f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Six states with x from 1 to 6 go into a buffer of four: 1 and 2 drop out, so index 0 holds 3 and
// index 3 holds 6.
TEST_F(CharacterTest, ACopyKeepsTheFourNewestStatesOldestFirst) {
    game::CharacterMotor* owner = Spawn({0, 0, 0});
    game::CharacterMotor* copy = Spawn({0, 0, 0});
    for (int i = 1; i <= 6; ++i) {
        owner->GetTransform().SetPosition({float(i), 0, 0});
        std::vector<std::uint8_t> bytes;
        netservice::StreamWriter writer(bytes);
        owner->OnNetworkWrite(writer);
        netservice::StreamReader reader(bytes);
        copy->OnNetworkRead(reader, 0);
    }
    ASSERT_EQ(copy->BufferedPositions.size(), game::CharacterMotor::kMaxBufferedPositions);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(copy->BufferedPositions[i].pos.x, 3.0f + i);
}

// Two values are 4 bytes where a full state takes 10. Nothing may be buffered, not even the part
// that could be read.
TEST_F(CharacterTest, AShortStateIsDropped) {
    game::CharacterMotor* copy = Spawn({0, 0, 0});
    std::vector<std::uint8_t> bytes;
    netservice::StreamWriter writer(bytes);
    writer.WriteInt16(100);
    writer.WriteInt16(100);
    netservice::StreamReader reader(bytes);
    copy->OnNetworkRead(reader, 0);
    EXPECT_TRUE(copy->BufferedPositions.empty());
}

// ---- the copy's interpolation ----------------------------------------------------------------

struct BufferCase {
    const char* name;
    // Arrival times relative to the render time (now - 0.2 s), x positions and yaws.
    std::vector<double> times;
    // The three lists run in parallel and the length of `times` drives the loop, so each needs one
    // entry per time.
    std::vector<float> xs;
    std::vector<float> yaws;
    float expectedX;    // NAN: the copy stays where it was
    float expectedYaw;  // NAN: unchanged
};

class CopyInterpolation : public RoomTest, public ::testing::WithParamInterface<BufferCase> {};

// The viewer's buffer is replaced with the case's states, one frame is stepped, and the resulting
// pose is compared.
TEST_P(CopyInterpolation, PlacesTheCopyFromTheStatesAroundTheRenderTime) {
    const BufferCase& c = GetParam();
    Client& owner = AddClient();
    Client& viewer = AddClient();
    game::CharacterMotor* mine = Spawn(owner, {0, 0, 0});
    game::CharacterMotor* copy = CopyOn(viewer, mine);
    ASSERT_NE(copy, nullptr);
    // The owner's world stands still from here: nothing more arrives.
    StepOthers(owner, 5);
    // No case expects x -50 or yaw 200, so a copy that was left alone can be told from one that
    // was placed.
    In(viewer, [&] { copy->GetTransform().SetPositionAndRotation({-50, 0, 0}, engine::Quat::Euler(0, 200, 0)); });
    double now = viewer.net->Time();
    // One frame on: the render time of the next placement.
    double render = now + kFrame - game::CharacterMotor::kInterpolationBackTime;
    // States received since the spawn are still buffered and would mix with those of the case.
    copy->BufferedPositions.clear();
    for (size_t i = 0; i < c.times.size(); ++i)
        copy->BufferedPositions.push_back({{c.xs[i], 0, 0}, c.yaws[i], render + c.times[i]});
    // Exactly one frame, because the time stamps above were computed for it; the assertion that
    // follows confirms that the clock agrees.
    StepOthers(owner);
    ASSERT_NEAR(viewer.net->Time(), now + kFrame, 1e-6) << "the clock moved by one frame";
    float x = copy->GetTransform().Position().x;
    float yaw = copy->GetTransform().EulerAngles().y;
    if (std::isnan(c.expectedX)) {
        EXPECT_FLOAT_EQ(x, -50);
        EXPECT_NEAR(yaw, 200, 1e-3f);
    } else {
        EXPECT_NEAR(x, c.expectedX, 1e-3f);
        EXPECT_NEAR(engine::Math::DeltaAngle(yaw, c.expectedYaw), 0, 1e-2f);
    }
}

// Halfway, the render time lies 0.1 into a gap of 0.2, giving x 5 and yaw 45. Between the third
// and fourth it lies 0.05 into 0.2, a quarter, giving 4 + 1 = 5 and 10 + 5 = 15. Past the newest
// state the copy holds that state and does not extrapolate. A lone state is used even though it
// lies 5 s ahead.
INSTANTIATE_TEST_SUITE_P(
    Buffers, CopyInterpolation,
    ::testing::Values(
        BufferCase{"HalfwayBetweenTwoStates", {-0.1, 0.1}, {0, 10}, {0, 90}, 5, 45},
        BufferCase{"BetweenTheThirdAndFourthOfFour", {-0.5, -0.3, -0.05, 0.15}, {0, 2, 4, 8},
                   {0, 0, 10, 30}, 5, 15},
        BufferCase{"NewestAlreadyPastStopsThere", {-0.3, -0.1}, {0, 10}, {0, 90}, 10, 90},
        BufferCase{"AllStillAheadStaysWhereItWas", {0.1, 0.2}, {0, 10}, {0, 90}, NAN, NAN},
        BufferCase{"ASingleStateIsTakenAtOnce", {5}, {7}, {30}, 7, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// The owner moves along x for 180 frames and then stops. Dividing the distance between the two by
// the speed turns it into a lag in seconds: one unit behind at speed 5 is 0.2 s.
TEST_F(RoomTest, ACopyTrailsItsOwnerByTheRenderDelayAndNeverPassesIt) {
    Client& owner = AddClient();
    Client& viewer = AddClient();
    game::CharacterMotor* mine = Spawn(owner, {0, 0, 0});
    game::CharacterMotor* copy = CopyOn(viewer, mine);
    constexpr float kSpeed = 5;  // units per second along x
    float ownerX = 0;
    float furthest = -1e9f;
    std::vector<float> lags;
    for (int frame = 0; frame < 180; ++frame) {
        ownerX += kSpeed * static_cast<float>(kFrame);
        In(owner, [&] {
            Vec3 p = mine->GetTransform().Position();
            mine->GetTransform().SetPosition({ownerX, p.y, p.z});
        });
        Step();
        float copyX = copy->GetTransform().Position().x;
        furthest = std::max(furthest, copyX);
        // The first 90 frames are left out, because the copy starts at rest and needs time to
        // settle into a steady lag.
        if (frame >= 90) lags.push_back((ownerX - copyX) / kSpeed);
    }
    for (float lag : lags) {
        EXPECT_GE(lag, 0.2f) << "no earlier than the render delay";
        EXPECT_LE(lag, 0.35f) << "the delay plus at most a send interval and the transport";
    }
    // The owner stops: the copy comes to rest where the owner is, without overshooting.
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        furthest = std::max(furthest, copy->GetTransform().Position().x);
    }
    EXPECT_NEAR(copy->GetTransform().Position().x, ownerX, 0.01f);
    // `furthest` was tracked through both phases, so an overshoot shows here even if the copy
    // moved back afterwards.
    EXPECT_LE(furthest, ownerX + 0.01f);
}

}  // namespace
