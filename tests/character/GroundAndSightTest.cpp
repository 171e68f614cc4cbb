// The blob shadow on the ground and the sight line that shows other players' tags.
#include "CharacterFixture.h"
#include "character/IVehicle.h"
#include "core/GameConfigData.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "match/GameController.h"

using namespace chartest;
using engine::Vec3;

namespace {

// Covers two things the motor works out from its surroundings: where its shadow plane lies, and
// which other players it can see. The shadow tests move the ground or the character and read the
// plane's position, tilt and active flag. The sight tests place characters and boxes around the
// local motor, enter the others in the match's OtherPlayers and read lastAtGunPointTime, which is
// stamped while the line is clear and stays 0 otherwise. The other motors are switched off, so a
// stamp can come only from the local one.
class GroundShadow : public CharacterTest {};

TEST_F(GroundShadow, LiesJustAboveTheGroundAlongItsNormal) {
    Ground(1.0f);
    game::CharacterMotor* motor = Spawn({3, 1.0f, 4});
    Step(3);
    engine::Entity* shadow = motor->shadowPlane.Get();
    ASSERT_TRUE(shadow->ActiveSelf());
    Vec3 p = shadow->GetTransform().Position();
    EXPECT_NEAR(p.x, 3, 1e-3f);
    EXPECT_NEAR(p.z, 4, 1e-3f);
    // The ground is at 1.0 and the plane 0.02 above it, so the two surfaces do not coincide.
    EXPECT_NEAR(p.y, 1.02f, 1e-3f);
    EXPECT_NEAR((shadow->GetTransform().Up() - Vec3::Up()).Magnitude(), 0, 1e-4f);
}

TEST_F(GroundShadow, FollowsASlopeAndIgnoresTriggers) {
    engine::Entity* ramp = Wall({0, -1, 0}, {20, 1, 20});
    ramp->GetTransform().SetRotation(engine::Quat::Euler(0, 0, 20));
    // The trigger lies between the feet at 1.0 and the ramp, so a downward ray that accepted
    // triggers would stop there first.
    engine::Entity* trigger = Wall({0, 0.2f, 0}, {4, 0.2f, 4});
    trigger->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    game::CharacterMotor* motor = Spawn({0, 1.0f, 0});
    motor->GetEntity().GetComponent<engine::Component>();
    Step();
    engine::Entity* shadow = motor->shadowPlane.Get();
    ASSERT_TRUE(shadow->ActiveSelf());
    Vec3 up = shadow->GetTransform().Up();
    Vec3 normal = ramp->GetTransform().Up();
    EXPECT_NEAR((up - normal).Magnitude(), 0, 1e-3f);
    // The ramp's surface under the character is below 0 and the trigger above it, so the sign of
    // the height tells which one was hit.
    EXPECT_LT(shadow->GetTransform().Position().y, 0) << "on the ramp, not on the trigger";
}

TEST_F(GroundShadow, HiddenWithNoGroundWithinTenUnits) {
    Ground(0);
    game::CharacterMotor* motor = Spawn({0, 10.5f, 0});
    // Switched on by hand, so that finding it off after the frame proves the motor hid it.
    motor->shadowPlane->SetActive(true);
    Step();
    EXPECT_FALSE(motor->shadowPlane->ActiveSelf());
    // From 10.5 the character has to drop only half a unit to bring the ground within ten, and the
    // shadow must come back by itself.
    Step(40);  // falls to within reach
    EXPECT_TRUE(motor->shadowPlane->ActiveSelf());
}

// A vehicle as far as the sight line cares: something a character may ride.
class ParkedVehicle : public engine::Component, public game::IVehicle {
    TR_COMPONENT(ParkedVehicle, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<ParkedVehicle>&) {}
    // The kind and the empty answers below only satisfy the interface; the sight line needs the
    // component to be there, not a working vehicle.
    game::VehicleType Kind() const override { return game::VehicleType::Car; }
    bool AreFreeForSitting() override { return false; }
    void OnPlayerSitMe(game::CharacterMotor&) override {}
    void OnPlayerLeaveMe(game::CharacterMotor&) override {}
    game::CharacterMotor* Driver() const override { return nullptr; }
    void SetDriver(game::CharacterMotor*) override {}
    engine::Transform* DriverSeat() const override { return nullptr; }
    engine::Transform* HudPivot() const override { return nullptr; }
    engine::NetworkView* VehicleView() const override { return nullptr; }
    // Returns a reference and so cannot answer with null like the others; it gives the entity's
    // own transform.
    engine::Transform& VehicleTransform() const override { return GetTransform(); }
};
TR_REGISTER_COMPONENT(ParkedVehicle)

class SightLine : public CharacterTest {
protected:
    // The other characters stand in for copies: only the local player's own motor looks.
    game::CharacterMotor* Other(Vec3 feet) {
        game::CharacterMotor* m = Spawn(feet);
        m->SetEnabled(false);
        return m;
    }
    void TearDown() override {
        // The source is static and would outlive the test, leaving later ones in TeamFight mode.
        game::GameConfigData::gameModeSource = nullptr;
        CharacterTest::TearDown();
    }
};

// Three players stand in different directions, so each has its own reason: 20 units with nothing
// between, 20 units with a wall halfway, and 130 units in the open, past the limit.
TEST_F(SightLine, AClearLineMarksTheOtherPlayerAndAWallDoesNot) {
    Ground();
    game::CharacterMotor* me = Spawn({0, 0, 0});
    game::CharacterMotor* seen = Other({0, 0, 20});
    game::CharacterMotor* hidden = Other({20, 0, 0});
    game::CharacterMotor* far = Other({0, 0, -130});
    Wall({10, 1, 0}, {1, 4, 4});
    game::GameController* match = Match(me, game::CameraMode::TPS);
    for (auto* other : {seen, hidden, far}) match->OtherPlayers.emplace_back(LifeOf(other));
    Step(10);
    // Read after the last step, so equality means the player was marked in that very frame and not
    // just once earlier.
    float now = engine::Time::TimeSinceStart();
    EXPECT_FLOAT_EQ(seen->lastAtGunPointTime, now);
    EXPECT_EQ(hidden->lastAtGunPointTime, 0.0f);
    EXPECT_EQ(far->lastAtGunPointTime, 0.0f) << "beyond 120 units";
}

// The line to the player at 30 units hits the character at 15 first. That hit must not count as a
// wall, even though the one in the way is not among OtherPlayers.
TEST_F(SightLine, ACharacterInTheWayCountsAsSight) {
    Ground();
    game::CharacterMotor* me = Spawn({0, 0, 0});
    game::CharacterMotor* behind = Other({0, 0, 30});
    Other({0, 0, 15});  // not a player of the match, but a character in the line
    game::GameController* match = Match(me, game::CameraMode::TPS);
    match->OtherPlayers.emplace_back(LifeOf(behind));
    Step(5);
    EXPECT_FLOAT_EQ(behind->lastAtGunPointTime, engine::Time::TimeSinceStart());
}

TEST_F(SightLine, AVehicleInTheLineCountsAsSightSoARidersTagShows) {
    Ground();
    game::CharacterMotor* me = Spawn({0, 0, 0});
    game::CharacterMotor* rider = Other({0, 0, 25});
    // A car parked between, as a rider's own vehicle stands around its seat.
    engine::Entity* car = Wall({0, 1, 15}, {3, 2, 4});
    car->AddComponent<ParkedVehicle>();
    engine::Entity* rock = Wall({0, 1, 15}, {3, 2, 4});
    // The rock has the same box as the car, so only one of them may be active at a time; the swap
    // then changes nothing but the vehicle component.
    rock->SetActive(false);
    game::GameController* match = Match(me, game::CameraMode::TPS);
    match->OtherPlayers.emplace_back(LifeOf(rider));
    Step(5);
    EXPECT_FLOAT_EQ(rider->lastAtGunPointTime, engine::Time::TimeSinceStart());
    // The same box without the vehicle is a wall.
    car->SetActive(false);
    rock->SetActive(true);
    // The earlier stamp has to be cleared, or the value from the first half would hide whether the
    // rider is still being marked.
    rider->lastAtGunPointTime = 0;
    Step(5);
    EXPECT_EQ(rider->lastAtGunPointTime, 0.0f);
}

TEST_F(SightLine, TeamMatesAreSkippedInTeamFight) {
    // Set before the characters and the match exist, so the whole test runs in team mode.
    game::GameConfigData::gameModeSource = [] { return game::GameMode::TeamFight; };
    Ground();
    game::CharacterMotor* me = Spawn({0, 0, 0});
    game::CharacterMotor* mate = Other({0, 0, 10});
    // Mate and enemy are both 10 units away with nothing between, so only the team can explain a
    // different result.
    game::CharacterMotor* enemy = Other({0, 0, -10});
    LifeOf(me)->team = game::TeamID::TeamA;
    LifeOf(mate)->team = game::TeamID::TeamA;
    LifeOf(enemy)->team = game::TeamID::TeamB;
    game::GameController* match = Match(me, game::CameraMode::TPS);
    match->OtherPlayers.emplace_back(LifeOf(mate));
    match->OtherPlayers.emplace_back(LifeOf(enemy));
    Step(5);
    EXPECT_EQ(mate->lastAtGunPointTime, 0.0f);
    EXPECT_GT(enemy->lastAtGunPointTime, 0.0f);
}

}  // namespace
