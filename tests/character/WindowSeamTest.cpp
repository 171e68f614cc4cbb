// What the character tells the local game window: the damage flash and the health widget on the
// owner's client only, the name of the last enemy after a death, and the get-in button at a
// vehicle's sensor.
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "character/ICharacterWindow.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "vehicles/Vehicle.h"

using namespace chartest;
using engine::Vec3;

namespace {

// Appends the calls a test cares about to calls as short text, in the order they arrive, so a
// whole exchange can be compared with one vector. The aim and camera calls leave no entry, so they
// cannot disturb an expected list.
class RecordingWindow : public engine::Component, public game::ICharacterWindow {
    TR_COMPONENT(RecordingWindow, engine::Component)
public:
    std::vector<std::string> calls;
    static void Reflect(engine::TypeBuilder<RecordingWindow>&) {}
    // Makes this window the one the game code reaches through current. Two clients have a window
    // each in the same test and must not hear each other's calls, so creation has to run inside
    // the right client's scope, as AddWindow does.
    void OnCreate() override { current = engine::Ref<ICharacterWindow>(this); }

    engine::Vec2 AimScreenPosition() const override { return {}; }
    void HighlightAim() override {}
    void DeHighlightAim() override {}
    void OnEnterFPSCameraMode() override {}
    void OnEnterTPSCameraMode() override {}
    void HideWaitingForOtherPlayersPanel() override { calls.push_back("HideWaiting"); }
    void ShowDamageFX() override { calls.push_back("DamageFX"); }
    void SetYourLastEnemyName(const std::string& name) override {
        calls.push_back("LastEnemy " + name);
    }
    void ShowGetInCarBtn() override { calls.push_back("ShowGetIn"); }
    void HideGetInCarBtn() override { calls.push_back("HideGetIn"); }
    // The cast drops the fraction, so 20.0 and 20.7 are both recorded as "HP 20".
    void UpdateHP(float hp) override { calls.push_back("HP " + std::to_string(int(hp))); }
};
TR_REGISTER_COMPONENT(RecordingWindow)

RecordingWindow* AddWindow(RoomTest& room, Client& c) {
    // Filled inside the lambda, because the entity must be created while the client's world is in
    // effect. The caller gets a plain pointer for reading calls and does not own it.
    RecordingWindow* window = nullptr;
    room.In(c, [&] {
        window = c.world->CreateEntity("GameWindow")->AddComponent<RecordingWindow>();
    });
    return window;
}

TEST_F(RoomTest, OnlyTheOwnersWindowFlashesAndShowsTheHitPointsAndTheKillersName) {
    Client& victim = AddClient();
    Client& shooter = AddClient();
    // Both windows exist before the characters are spawned, otherwise the calls made at a
    // character's start would be missed.
    RecordingWindow* victimWindow = AddWindow(*this, victim);
    RecordingWindow* shooterWindow = AddWindow(*this, shooter);
    game::CharacterMotor* target = Spawn(victim, {0, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {5, 0, 0});
    // The character's own start, then the arrival of the other player's.
    EXPECT_EQ(victimWindow->calls,
              (std::vector<std::string>{"HP 70", "HideWaiting", "HideWaiting"}));
    In(shooter, [&] { gunner->playerInfo.name = "Bob"; });
    // The victim's client knows the shooter by the name its copy carries.
    In(victim, [&] { CopyOn(victim, gunner)->playerInfo.name = "Bob"; });
    victimWindow->calls.clear();
    shooterWindow->calls.clear();
    game::CharacterMotor* copy = CopyOn(shooter, target);
    // The shooter damages its own copy of the target, and the victim's client has to learn of it.
    // The result is therefore awaited on all clients: 70 less 50 leaves 20.
    In(shooter, [&] {
        copy->GetEntity().GetComponent<game::DamageReciver2>()->Damage(50, gunner->View()->ViewId());
    });
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, 20); }, 60));
    EXPECT_EQ(victimWindow->calls, (std::vector<std::string>{"DamageFX", "HP 20"}));
    // The second hit takes 50 from the remaining 20, and the hit points stop at 0 instead of going
    // to -30.
    In(shooter, [&] {
        copy->GetEntity().GetComponent<game::DamageReciver2>()->Damage(50, gunner->View()->ViewId());
    });
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, 0); }, 60));
    // The list was not cleared after the first hit, so its two entries lead here. In the fatal hit
    // the killer's name arrives between the flash and the new hit points; changing that order
    // fails the test.
    EXPECT_EQ(victimWindow->calls, (std::vector<std::string>{"DamageFX", "HP 20", "DamageFX",
                                                             "LastEnemy Bob", "HP 0"}));
    // The number of these calls is left open, even none passes. What matters is that no flash,
    // name or hit points reach the shooter's window.
    for (const auto& call : shooterWindow->calls) EXPECT_EQ(call, "HideWaiting");
}

// One row of the sensor table: the tag put on the sensor, the kind of vehicle, whether someone
// already sits in the player's place, and whether the button is then expected.
struct SensorCase {
    const char* name;
    const char* tag;
    game::VehicleType kind;
    bool seatTaken;
    bool offered;
};

class Sensor : public RoomTest, public ::testing::WithParamInterface<SensorCase> {};

TEST_P(Sensor, OffersTheGetInButtonWhereThereIsASeat) {
    const SensorCase& c = GetParam();
    Client& owner = AddClient();
    RecordingWindow* window = AddWindow(*this, owner);
    game::CharacterMotor* mine = Spawn(owner, {0, 0, 0});
    game::Vehicle* car = SpawnVehicle(owner, c.kind, {20, 0, 0});
    // The sensor hangs on the vehicle at x 20 with a radius of 2, so the later position 19.5 lies
    // inside it and the starting position 0 lies far outside.
    In(owner, [&] {
        engine::Entity* sensor = owner.world->CreateEntity("Sensor");
        sensor->tag = c.tag;
        sensor->GetTransform().SetParent(&car->GetTransform(), false);
        sensor->AddComponent<engine::SphereCollider>()->SetTrigger(true);
        sensor->GetComponent<engine::SphereCollider>()->SetRadius(2);
        // An empty entity under PlayerPlacePivot is enough to make the seat count as taken; no
        // second character is needed.
        if (c.seatTaken) owner.world->CreateEntity("Rider")->GetTransform().SetParent(car->PlayerPlacePivot.Get(), false);
    });
    Step(5);
    // Drops the calls from spawning, so that what follows comes from entering the sensor alone.
    window->calls.clear();
    In(owner, [&] { mine->GetTransform().SetPosition({19.5f, 0, 0}); });
    Step(5);
    std::vector<std::string> expected;
    // Where nothing is offered the expected list stays empty: the window must get no call at all,
    // not even one to hide the button.
    if (c.offered) expected.push_back("ShowGetIn");
    EXPECT_EQ(window->calls, expected);
    EXPECT_EQ(mine->triggerdCar.Get(), c.offered ? static_cast<game::IVehicle*>(car) : nullptr);
    In(owner, [&] { mine->GetTransform().SetPosition({0, 0, 0}); });
    Step(5);
    // Stops the test before back() is used on an empty vector, which would be undefined behaviour.
    ASSERT_FALSE(window->calls.empty());
    EXPECT_EQ(window->calls.back(), "HideGetIn") << "leaving any sensor hides the button";
    // Leaving hides the button but does not clear triggerdCar. For a taken moto or horse it was
    // never set, so it is still null here.
    EXPECT_EQ(mine->triggerdCar.Get() != nullptr, c.offered) << "the vehicle is remembered";
}

// A taken car is still offered because it has room for passengers, while a taken moto or horse is
// not. The name field becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sensors, Sensor,
    ::testing::Values(
        SensorCase{"FreeCar", "CarSensTrigger", game::VehicleType::Car, false, true},
        SensorCase{"TakenCarTakesPassengers", "CarSensTrigger", game::VehicleType::Car, true,
                   true},
        SensorCase{"FreeMoto", "MotoSensTrigger", game::VehicleType::Moto, false, true},
        SensorCase{"TakenMoto", "MotoSensTrigger", game::VehicleType::Moto, true, false},
        SensorCase{"TakenHorse", "HorseSensTrigger", game::VehicleType::Horse, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
