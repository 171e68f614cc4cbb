// Turning the body towards the aim point: the shorter arc, the turn speed, first person, and
// the aim following while walking or firing.
#include <cmath>

#include "CharacterFixture.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "match/GameController.h"

using namespace chartest;
using engine::Vec3;

namespace {

class Turning : public CharacterTest {
protected:
    // A point far away at `heading` degrees from the character.
    static Vec3 PointAt(game::CharacterMotor* m, float heading) {
        // Heading 0 looks along +z and 90 along +x, so 90 gives a point 50 units along x. The
        // point is measured from where the character stands at the time of the call.
        float r = heading * engine::Math::Deg2Rad;
        return m->GetTransform().Position() + Vec3{std::sin(r), 0, std::cos(r)} * 50;
    }
    static float Yaw(game::CharacterMotor* m) { return m->GetTransform().EulerAngles().y; }
    // The routine does its first frame of turning inside this call, before any Step.
    void Turn(game::CharacterMotor* m) {
        m->StartRoutine(m->RotateToTargetPoint([this] { ++completions; }), "turn");
    }
    // Counts how often a turn ran its closing action. gtest makes a new fixture for each test, so
    // it starts at zero.
    int completions = 0;
};

// Headings are in degrees. The frames are the steps after Turn up to the one that runs the closing
// action.
struct ArcCase {
    float from, to;
    int frames;             // until the turn ends
    float afterFirstFrame;  // heading after one frame (10 degrees of turn at 60 frames/s)
};

class ShorterArc : public Turning, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ShorterArc, TheTurnTakesTheShorterWayAndEnds) {
    const ArcCase& c = GetParam();
    Ground();
    game::CharacterMotor* motor = Spawn({0, 0, 0}, c.from);
    motor->TargetAndLookPoint = PointAt(motor, c.to);
    Step();
    // The shorter arc has no sign here: from 20 to 350 the difference is -30 and 30 is expected.
    EXPECT_NEAR(motor->HorizontalDeltaAngleToTarget(),
                std::fabs(engine::Math::DeltaAngle(c.from, c.to)), 0.01f);
    Turn(motor);
    EXPECT_TRUE(motor->isInRotatingState);
    // Compared as an angle difference, so that 359.99 and 0 count as neighbours.
    EXPECT_NEAR(engine::Math::DeltaAngle(Yaw(motor), c.afterFirstFrame), 0, 0.01f);
    // From 0 to 90, Turn itself makes the first 10 degrees and these eight steps the other 80. The
    // body has arrived, but the action runs only in the next frame.
    Step(c.frames - 1);
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(motor->isInRotatingState);
    EXPECT_LE(motor->HorizontalDeltaAngleToTarget(), 1.0f);
    Vec3 euler = motor->GetTransform().EulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3f);
    EXPECT_NEAR(euler.z, 0, 1e-3f);
    // Further frames must not run the action a second time.
    Step(5);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Arcs, ShorterArc,
                         ::testing::Values(ArcCase{359, 1, 1, 1},     // 2 degrees across north
                                           ArcCase{350, 20, 3, 0},    // 30 the short way
                                           ArcCase{20, 350, 3, 10},   // and back
                                           ArcCase{0, 90, 9, 10},     // a quarter turn
                                           ArcCase{10, 190, 18, 0}),  // half a turn
                         [](const auto& info) {
                             // gives names such as "359To1". gtest allows no decimal point in a
                             // name, hence the whole numbers.
                             return std::to_string(int(info.param.from)) + "To" +
                                    std::to_string(int(info.param.to));
                         });

TEST_F(Turning, InFirstPersonTheTurnEndsAtOnceWithoutItsAction) {
    game::CharacterMotor* motor = Spawn({0, 0, 0}, 0);
    Match(motor, game::CameraMode::FPS);
    motor->TargetAndLookPoint = PointAt(motor, 120);
    Turn(motor);
    EXPECT_FALSE(motor->isInRotatingState);
    // Long enough for a turn of 120 degrees, which takes twelve frames at 10 a frame, so a late
    // one would show.
    Step(30);
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(Yaw(motor), 0, 1e-3f);
}

TEST_F(Turning, LeavingTheStickCentreTurnsTheBodyTowardsTheAim) {
    Ground();
    game::CharacterMotor* motor = Spawn({0, 0, 0}, 0);
    motor->TargetAndLookPoint = PointAt(motor, 60);
    Step(2);
    EXPECT_NEAR(Yaw(motor), 0, 1e-3f) << "standing still keeps the heading";
    motor->moveNormalDir = {0, 1};
    // Sixty degrees take six frames at 10 a frame, and the seventh leaves room for the end of the
    // turn.
    Step(7);
    EXPECT_LE(motor->HorizontalDeltaAngleToTarget(), 1.0f);
    // Held off centre, the stick does not start another turn.
    motor->TargetAndLookPoint = PointAt(motor, 200);
    // Firing would turn the body by itself. The aim point is written straight to the field for the
    // same reason, as SetTargetAndLookPoint may turn the body too.
    motor->isNowShooting = false;
    // The 140 degrees to the new point would take fourteen frames, so a second turn would be plain
    // to see.
    Step(20);
    EXPECT_NEAR(Yaw(motor), 60, 1.0f);
}

TEST_F(Turning, TheAimPointTurnsTheBodyOnlyWhileWalkingOrFiring) {
    Ground();
    game::CharacterMotor* motor = Spawn({0, 0, 0}, 0);
    Step(3);
    motor->SetTargetAndLookPoint(PointAt(motor, 90));
    EXPECT_NEAR(Yaw(motor), 0, 1e-3f) << "standing still, the camera orbits the character";

    motor->isNowShooting = true;
    // Thirty up over fifty across would pitch the body by about 31 degrees if the height counted.
    // The setter turns at once, so no step is needed.
    motor->SetTargetAndLookPoint(PointAt(motor, 45) + Vec3{0, 30, 0});
    EXPECT_NEAR(Yaw(motor), 45, 0.01f) << "firing faces the point, yaw only";
    EXPECT_NEAR(motor->GetTransform().EulerAngles().x, 0, 1e-3f);
    EXPECT_EQ(motor->TargetAndLookPoint, (PointAt(motor, 45) + Vec3{0, 30, 0}));

    motor->isNowShooting = false;
    // The flag is set by hand and no routine runs, so only the setter could change the heading
    // here.
    motor->isInRotatingState = true;
    motor->SetTargetAndLookPoint(PointAt(motor, 180));
    EXPECT_NEAR(Yaw(motor), 45, 0.01f) << "a turn in progress keeps its way";
}

struct SpawnCase {
    const char* name;
    Vec3 feet;
    float yaw;
};

class SpawnHeading : public Turning, public ::testing::WithParamInterface<SpawnCase> {};

// Away from the world's origin a character made in a third-person match keeps the heading it
// was made with until the camera aims it: the camera opens looking the same way, so a new
// player sees its back, not its face.
TEST_P(SpawnHeading, ACharacterMadeInAMatchKeepsItsHeading) {
    const SpawnCase& c = GetParam();
    Ground();
    // The match comes first, so that the character is made inside it. There is no character to
    // hand over yet.
    Match(nullptr, game::CameraMode::TPS);
    game::CharacterMotor* motor = Spawn(c.feet, c.yaw);
    // Sixty frames are ample for an unwanted turn, as half a circle takes eighteen.
    Step(60);
    EXPECT_NEAR(engine::Math::DeltaAngle(Yaw(motor), c.yaw), 0, 1.0f);
    EXPECT_LE(motor->HorizontalDeltaAngleToTarget(), 1.0f) << "the aim point lies ahead";
}

// An aim point left at the world's origin would lie 180, about 56 and about 166 degrees off these
// three headings, so a turn towards it would show. The names become test names and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Places, SpawnHeading,
                         ::testing::Values(SpawnCase{"NorthOfTheOrigin", {0, 0, 15}, 0},
                                           SpawnCase{"SouthWestFacingNorth", {-75, 0, -50}, 0},
                                           SpawnCase{"EastFacingEast", {40, 0, 10}, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Turning, TheSpineAngleSetsOnlyTheArmsPitch) {
    game::CharacterMotor* motor = Spawn({0, 0, 0}, 30);
    // Three different angles, so that a yaw or roll that is lost or swapped shows.
    motor->Arms->SetLocalRotation(engine::Quat::Euler(5, 12, 3));
    motor->SetSpineAngle(-20);
    Vec3 euler = motor->Arms->LocalEulerAngles();
    // Euler angles are read back from 0 to 360, so -20 comes out as 340.
    EXPECT_NEAR(euler.x, 340, 0.01f);
    EXPECT_NEAR(euler.y, 12, 0.01f);
    EXPECT_NEAR(euler.z, 3, 0.01f);
}

TEST_F(Turning, TheBodyLeansWithTheArmsAtTheEndOfTheFrame) {
    Ground();
    game::CharacterMotor* motor = Spawn({0, 0, 0}, 0);
    motor->SetSpineAngle(30);
    // The body takes the arms' pitch only as the frame ends, so one step must pass before the two
    // are compared.
    Step();
    Vec3 body = motor->bodyContainer->Forward();
    Vec3 arms = motor->Arms->Forward();
    EXPECT_NEAR((body - arms).Magnitude(), 0, 1e-4f);
    // A pitch of 30 degrees down gives a forward y of about -0.5.
    EXPECT_LT(body.y, -0.4f) << "aiming down leans the body down";
}

}  // namespace
