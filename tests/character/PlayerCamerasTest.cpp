// The on-foot cameras: where each one puts the main camera, the first-person arms' pitch limits
// and turning, the sniper zoom, the third-person end stops, the walls that pull the camera and
// the pivot in, and the aim ray's target point and crosshair.
#include <cmath>
#include <ostream>
#include <string>

#include "CameraFixture.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "match/GameController.h"
#include "weapons/PlayerWeaponManager.h"

using namespace chartest;
using engine::Vec2;
using engine::Vec3;

namespace {

// Rig picks the first-person or third-person camera, Drag feeds it a look movement in pixels per
// frame, and Step lets smoothing and walls take effect. The tests then compare the main camera,
// the arms or the pivot with angles and distances worked out by hand. Pitch is read as a local
// Euler angle from 0 to 360 that grows when looking down, so looking up by 70 degrees reads as
// 290. Differences between such angles go through DeltaAngle, which handles the wrap at 360.
float ArmsPitch(game::CharacterMotor* m) {
    return m->Arms->LocalEulerAngles().x;
}

float PivotPitch(game::TPSCamera* c) {
    return c->pivot->LocalEulerAngles().x;
}

// Also used for GoogleTest parameter names, which may hold only letters, digits and underscores,
// so there is no space in either name.
std::string CameraName(bool thirdPerson) {
    return thirdPerson ? "ThirdPerson" : "FirstPerson";
}

// ---- which camera drives the main camera -------------------------------------------------

class PlayerCameraChoice : public CameraTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerCameraChoice, TheEnabledCameraHoldsTheViewAndSetsTheMode) {
    const bool thirdPerson = GetParam();
    Rig(thirdPerson);
    engine::Transform* parent = mainCamera->GetTransform().Parent();
    if (thirdPerson) {
        EXPECT_TRUE(tps->IsEnabled());
        EXPECT_FALSE(fps->IsEnabled());
        ASSERT_TRUE(tps->pivot);
        EXPECT_EQ(parent, tps->pivot.Get());
        EXPECT_EQ(match->cameraMode, game::CameraMode::TPS);
        // The layout may be applied more than once while the camera starts, so only a minimum is
        // asked for; the other layout must not be applied at all.
        EXPECT_GE(characterWindow->tpsLayouts, 1);
        EXPECT_EQ(characterWindow->fpsLayouts, 0);
        EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
        EXPECT_NEAR(tps->pivotShoulderLength, 0.9f, 1e-5f);
    } else {
        EXPECT_TRUE(fps->IsEnabled());
        EXPECT_EQ(parent, player->FPSCameraPosition.Get());
        // An exact zero: the camera sits right on its parent, so moving FPSCameraPosition moves
        // the view.
        EXPECT_EQ(mainCamera->GetTransform().LocalPosition(), Vec3{});
        EXPECT_EQ(match->cameraMode, game::CameraMode::FPS);
        EXPECT_GE(characterWindow->fpsLayouts, 1);
        EXPECT_FLOAT_EQ(camera->fieldOfView, 65);
        EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.17f);
        EXPECT_EQ(game::FPSCamera::instance.Get(), fps);
    }
}

TEST_P(PlayerCameraChoice, NothingHappensUntilTheGameWindowIsThere) {
    world.Destroy(&characterWindow->GetEntity());
    // Destroy takes effect with a frame, so one passes before the camera is rigged; otherwise the
    // window could still be found.
    Step();
    Rig(GetParam());
    Step(10);
    EXPECT_FALSE(tps->IsEnabled());
    EXPECT_FALSE(fps->IsEnabled());
    EXPECT_EQ(mainCamera->GetTransform().Parent(), nullptr);
    world.CreateEntity("CharacterWindow")->AddComponent<TestCharacterWindow>();
    // The cameras keep looking for the window, so a late one is picked up within a few frames
    // without another call to Rig.
    Step(4);
    EXPECT_TRUE(GetParam() ? tps->IsEnabled() : fps->IsEnabled());
}

TEST_F(CameraTest, TheFirstPersonCameraWaitsForTheCharactersWeapons) {
    // Removed at once and before Rig, so the camera never sees the character with its weapons.
    world.DestroyImmediate(player->GetEntity().GetComponent<game::PlayerWeaponManager>());
    Rig(false);
    Step(10);
    EXPECT_FALSE(fps->IsEnabled());
    // Placing the camera and setting its field of view do not wait for the weapons; only enabling
    // it does.
    EXPECT_EQ(mainCamera->GetTransform().Parent(), player->FPSCameraPosition.Get())
        << "already in the head";
    EXPECT_FLOAT_EQ(camera->fieldOfView, 65);
    player->GetEntity().AddComponent<game::PlayerWeaponManager>();
    Step(3);
    EXPECT_TRUE(fps->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cameras, PlayerCameraChoice, ::testing::Bool(),
                         [](const auto& info) { return CameraName(info.param); });

// ---- first person -----------------------------------------------------------------------

struct PitchCase {
    const char* name;
    float dragY;  // pixels per frame, up positive
    float limit;  // local Euler pitch of the limit
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PitchCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstPersonPitch : public CameraTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(FirstPersonPitch, TheArmsStopAt70DegreesAndFurtherDragsDoNotMoveThem) {
    const PitchCase& c = GetParam();
    Rig(false);
    ASSERT_NEAR(ArmsPitch(player), 0, 1e-3f);
    // 80 pixels in all, enough to see a pitch but short of the limit. The bounds of 5 and 60
    // degrees make sure that the limit checked below is reached by the longer drag.
    Drag({0, c.dragY}, 4);
    float early = ArmsPitch(player);
    EXPECT_GT(std::fabs(engine::Math::DeltaAngle(0, early)), 5) << "a short drag pitches";
    EXPECT_LT(std::fabs(engine::Math::DeltaAngle(0, early)), 60);
    Drag({0, c.dragY}, 60);
    EXPECT_NEAR(ArmsPitch(player), c.limit, 1e-3f);
    // Repeated drags catch a pitch that creeps past the limit or flips over to the other side.
    for (int i = 0; i < 3; ++i) {
        Drag({0, c.dragY}, 10);
        EXPECT_NEAR(ArmsPitch(player), c.limit, 1e-3f);
    }
    Vec3 euler = player->Arms->LocalEulerAngles();
    // Yaw belongs to the character and not to the arms, so a vertical drag must leave the other
    // two angles at zero.
    EXPECT_NEAR(euler.y, 0, 1e-3f);
    EXPECT_NEAR(euler.z, 0, 1e-3f);
    // Dragging back pitches away from the limit as soon as the smoothed look has turned round.
    Drag({0, -c.dragY}, 15);
    EXPECT_GT(std::fabs(engine::Math::DeltaAngle(c.limit, ArmsPitch(player))), 15);
}

// Dragging up lowers the pitch to -70, read as 360 - 70 = 290; dragging down raises it to 70.
INSTANTIATE_TEST_SUITE_P(Limits, FirstPersonPitch,
                         ::testing::Values(PitchCase{"Up", 20, 290}, PitchCase{"Down", -20, 70}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, FirstPersonDragAcrossHalfTheScreenTurnsTheCharacter) {
    Rig(false);
    Drag({16, 0}, 40);  // 640 pixels: half of 350 degrees times 0.65
    Step(30);           // the smoothed look runs out
    // That makes 113.75 degrees. The tolerance of 1 covers what smoothing has not yet delivered.
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 0.5f * 350 * 0.65f, 1.0f);
    EXPECT_NEAR(ArmsPitch(player), 0, 1e-3f);
}

TEST_F(CameraTest, ZoomOnAndOffRestoresTheNormalViewExactly) {
    Rig(false);
    fps->EnterSniperMode();
    EXPECT_TRUE(fps->isInSniperMode);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 20);
    EXPECT_FLOAT_EQ(fps->sencitivity, 0.25f);
    EXPECT_FLOAT_EQ(fps->smoothTime, 0.1f);
    // The same call switches the zoom off when it is on.
    fps->EnterSniperMode();
    EXPECT_FALSE(fps->isInSniperMode);
    // Compared exactly, so that switching back and forth cannot let the values drift from the
    // normal ones.
    EXPECT_EQ(camera->fieldOfView, 65.0f);
    EXPECT_EQ(fps->sencitivity, 0.65f);
    EXPECT_EQ(fps->smoothTime, 0.1f);
}

TEST_F(CameraTest, TheZoomedLookTurnsSlower) {
    Rig(false);
    fps->EnterSniperMode();
    Drag({16, 0}, 40);
    Step(30);
    // The drag is the one that turns the normal view by 113.75 degrees; the zoomed sensitivity of
    // 0.25 leaves 43.75.
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 0.5f * 350 * 0.25f, 1.0f);
}

// ---- third person -----------------------------------------------------------------------

class ThirdPersonPitch : public CameraTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(ThirdPersonPitch, TheViewStopsAtItsLimitAndDraggingBackMovesItAtOnce) {
    const PitchCase& c = GetParam();
    Rig(true);
    Drag({0, c.dragY}, 3);
    EXPECT_GT(std::fabs(engine::Math::DeltaAngle(0, PivotPitch(tps))), 5) << "a short drag pitches";
    Drag({0, c.dragY}, 40);
    EXPECT_NEAR(PivotPitch(tps), c.limit, 1e-3f);
    // Far past the limit: the accumulated look has not run on.
    Drag({0, c.dragY}, 100);
    EXPECT_NEAR(PivotPitch(tps), c.limit, 1e-3f);
    // The 100 extra frames dragged 2000 pixels past the limit. Had the look kept adding them up,
    // these 120 pixels back would vanish in the excess and the view would not move.
    Drag({0, -c.dragY}, 6);
    EXPECT_GT(std::fabs(engine::Math::DeltaAngle(c.limit, PivotPitch(tps))), 20);
}

// The limits differ by direction: 75 degrees down, and 85 degrees up, which reads as 360 - 85 =
// 275.
INSTANTIATE_TEST_SUITE_P(Limits, ThirdPersonPitch,
                         ::testing::Values(PitchCase{"Down", -20, 75}, PitchCase{"Up", 20, 275}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, AWallBehindPullsTheCameraInQuicklyAndItMovesOutSlowly) {
    Rig(true);
    // A second for the camera to settle at its free distance, from which the bounds below are
    // worked out.
    Step(60);
    auto distance = [this] {
        return Vec3::Distance(mainCamera->GetTransform().Position(), tps->pivot->Position());
    };
    const float free = 2.13f, walled = 1.0f;
    ASSERT_NEAR(distance(), free, 0.01f);
    // The wall's face 1 unit behind the pivot.
    engine::Entity* wall = Wall({0, 2, -1.25f}, {10, 4, 0.5f});
    Step(6);  // 0.1 s: well on the way in
    // Each bound is the walled distance plus a share of the 1.13 units between the two: 1 + 0.6 *
    // 1.13 = 1.68 after 6 frames, and 1.17 after 12.
    EXPECT_LT(distance(), walled + 0.6f * (free - walled));
    Step(6);
    EXPECT_LT(distance(), walled + 0.15f * (free - walled));
    Step(24);
    EXPECT_NEAR(distance(), walled, 0.02f);
    // The near plane shrinks along with the distance, 0.3 * 1 / 2.13 = 0.141, so the closer camera
    // does not clip what is right in front of it.
    EXPECT_LT(camera->nearClipPlane, 0.3f * walled / free + 0.01f);
    // Removed at once, so the next frame already finds the way free and the timing starts here.
    world.DestroyImmediate(wall);
    Step(6);  // 0.1 s: still near the wall
    // After the same 6 frames the way out may have covered only a fifth, up to 1.23 units, while
    // the way in had to cover at least two fifths.
    EXPECT_LT(distance(), walled + 0.2f * (free - walled));
    Step(12);  // 0.3 s: more than half way out
    EXPECT_GT(distance(), walled + 0.5f * (free - walled));
    Step(60);
    EXPECT_NEAR(distance(), free, 0.02f);
    EXPECT_NEAR(camera->nearClipPlane, 0.3f, 1e-4f);
}

struct ShoulderCase {
    const char* name;
    float wallAt;    // distance of the wall's face right of the character's centre; 0: none
    float shoulder;  // the pivot's offset to the right
};
void PrintTo(const ShoulderCase& c, std::ostream* os) {
    *os << c.name;
}

class ThirdPersonShoulder : public CameraTest,
                            public ::testing::WithParamInterface<ShoulderCase> {};

TEST_P(ThirdPersonShoulder, AWallOnTheRightPullsThePivotIn) {
    const ShoulderCase& c = GetParam();
    // Wall takes the box's centre, so half of its thickness of 0.5 is added to put the face at
    // wallAt.
    if (c.wallAt > 0) Wall({c.wallAt + 0.25f, 2, 0}, {0.5f, 4, 1});
    Rig(true);
    Step(10);
    // The character faces +z here, so the world x of this offset is its right-hand side.
    Vec3 offset = tps->pivot->Position() - tps->pivotParent->Position();
    EXPECT_NEAR(offset.x, c.shoulder, 1e-3f);
    EXPECT_NEAR(offset.z, 0, 1e-3f);
    EXPECT_NEAR(tps->curShoulderLength, c.shoulder, 1e-3f);
    // The wall shortens only curShoulderLength. With the free length kept, the pivot can go back
    // out once the wall is gone.
    EXPECT_NEAR(tps->pivotShoulderLength, 0.9f, 1e-5f) << "the free shoulder is kept";
}

INSTANTIATE_TEST_SUITE_P(Walls, ThirdPersonShoulder,
                         ::testing::Values(ShoulderCase{"NoWall", 0, 0.9f},
                                           // Seen, but no nearer than the free shoulder.
                                           ShoulderCase{"Beyond", 1.2f, 0.9f},
                                           ShoulderCase{"Near", 0.8f, 0.64f},
                                           ShoulderCase{"Close", 0.6f, 0.48f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, TheCharacterAimsWhereTheThirdPersonCameraLooks) {
    Rig(true);
    Drag({0, -10}, 10);
    // Lets the smoothed look run out, so the camera and the arms are compared at rest.
    Step(10);
    engine::Transform& view = mainCamera->GetTransform();
    // The look point lies 10 units along the view, measured from the camera itself.
    EXPECT_LT(Vec3::Distance(player->TargetAndLookPoint, view.Position() + view.Forward() * 10),
              1e-3f);
    // The arms take their pitch from the camera's view, so character and camera look down by the
    // same angle.
    EXPECT_NEAR(ArmsPitch(player), view.EulerAngles().x, 1e-2f);
    EXPECT_GT(ArmsPitch(player), 5) << "looking down";
}

// ---- the aim ray ------------------------------------------------------------------------

struct AimCase {
    bool thirdPerson;
    float wallAhead;  // distance of a wall in front of the camera; 0: nothing there
};
void PrintTo(const AimCase& c, std::ostream* os) {
    *os << CameraName(c.thirdPerson) << " wall " << c.wallAhead;
}

class AimPoint : public CameraTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimPoint, GunsAimAtWhatIsUnderTheCrosshairOr60UnitsAlongTheRay) {
    const AimCase& c = GetParam();
    Rig(c.thirdPerson);
    Step(10);
    engine::Transform& view = mainCamera->GetTransform();
    // The ray starts on the near plane and not at the camera, so the 60 units are counted from
    // there.
    Vec3 origin = view.Position() + view.Forward() * camera->nearClipPlane;
    if (c.wallAhead > 0) {
        Vec3 face = view.Position() + view.Forward() * c.wallAhead;
        // The box is 1 unit thick, so its centre goes half a unit behind the wanted face.
        Wall(face + view.Forward() * 0.5f, {40, 40, 1});
        // The wall was added after the last aim ray was cast; one more frame makes the target
        // point take it into account.
        Step();
        EXPECT_LT(Vec3::Distance(fps->IsEnabled() ? fps->bulletTargetPoint : tps->bulletTargetPoint,
                                 face),
                  1e-2f);
    } else {
        // The casts are needed because pointers to two sibling classes have no common type in a
        // conditional expression.
        game::BasePlayerCamera* active = c.thirdPerson ? static_cast<game::BasePlayerCamera*>(tps)
                                                       : static_cast<game::BasePlayerCamera*>(fps);
        EXPECT_LT(Vec3::Distance(active->bulletTargetPoint, origin + view.Forward() * 60), 1e-3f);
    }
    auto* weapons = player->GetEntity().GetComponent<game::PlayerWeaponManager>();
    game::BasePlayerCamera* active = c.thirdPerson ? static_cast<game::BasePlayerCamera*>(tps)
                                                   : static_cast<game::BasePlayerCamera*>(fps);
    // Exact equality, since the weapons are given the camera's point itself and do not aim a ray
    // of their own.
    EXPECT_EQ(weapons->bulletTargetPoint, active->bulletTargetPoint) << "the guns aim there";
}

INSTANTIATE_TEST_SUITE_P(Cameras, AimPoint,
                         ::testing::Values(AimCase{false, 0}, AimCase{true, 0},
                                           AimCase{false, 25}, AimCase{true, 25}),
                         [](const auto& info) {
                             return CameraName(info.param.thirdPerson) +
                                    (info.param.wallAhead > 0 ? "Wall" : "Nothing");
                         });

struct TeamCase {
    const char* name;
    game::TeamID ours, theirs;
    bool highlighted;
};
void PrintTo(const TeamCase& c, std::ostream* os) {
    *os << c.name;
}

class Crosshair : public CameraTest, public ::testing::WithParamInterface<TeamCase> {};

TEST_P(Crosshair, LightsUpOnlyOverAnotherTeamsCharacter) {
    const TeamCase& c = GetParam();
    LifeOf(player)->team = c.ours;
    // Ten units straight ahead and turned to face the player, so the character stands under the
    // crosshair from the first ray on.
    game::CharacterMotor* other = Spawn({0, 0, 10}, 180);
    LifeOf(other)->team = c.theirs;
    Rig(false);
    Step(5);
    // The character under the crosshair is noted whatever its team; only hasTarget and the
    // highlight depend on the teams.
    EXPECT_EQ(fps->bufHitPlayer.Get(), LifeOf(other));
    EXPECT_EQ(fps->hasTarget, c.highlighted);
    EXPECT_EQ(characterWindow->highlighted, c.highlighted);
    EXPECT_EQ(characterWindow->highlights, c.highlighted ? 1 : 0) << "told once, not every frame";
    // The character walks out of the sight line.
    other->GetTransform().SetPosition({5, 0, 10});
    Step(5);
    EXPECT_FALSE(fps->hasTarget);
    EXPECT_FALSE(characterWindow->highlighted);
}

// Two characters without a team have equal teams and so count as team mates, which leaves the
// crosshair unlit.
INSTANTIATE_TEST_SUITE_P(
    Teams, Crosshair,
    ::testing::Values(TeamCase{"NoTeams", game::TeamID::None, game::TeamID::None, false},
                      TeamCase{"TeamMate", game::TeamID::TeamA, game::TeamID::TeamA, false},
                      TeamCase{"Enemy", game::TeamID::TeamA, game::TeamID::TeamB, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ATeamMateInFrontOfAnEnemyLeavesTheCrosshairLit) {
    LifeOf(player)->team = game::TeamID::TeamA;
    game::CharacterMotor* enemy = Spawn({0, 0, 10}, 180);
    LifeOf(enemy)->team = game::TeamID::TeamB;
    Rig(false);
    // The enemy has to light the crosshair before the mate steps in, otherwise there would be no
    // highlight to keep.
    Step(3);
    ASSERT_TRUE(characterWindow->highlighted);
    game::CharacterMotor* mate = Spawn({0, 0, 5}, 180);
    LifeOf(mate)->team = game::TeamID::TeamA;
    Step(3);
    // The mate at 5 units is now the nearer hit and replaces the enemy here, but hitting a team
    // mate neither sets nor clears the highlight. In the Crosshair test it goes out when the sight
    // line is empty.
    EXPECT_EQ(fps->bufHitPlayer.Get(), LifeOf(mate));
    EXPECT_TRUE(characterWindow->highlighted);
    EXPECT_TRUE(fps->hasTarget);
}

}  // namespace
