// The character as its weapons' network endpoint: the trigger, replicated shots and throws, the
// hand grenade, weapon selection and the bodyguard, on the owner and on the other clients.
#include <cmath>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "TestWeapon.h"
#include "character/GameInputController.h"
#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "weapons/PlayerWeaponManager.h"

using namespace chartest;
using engine::Vec3;

namespace {

// Runs two clients in one process and compares the character its owner controls with the copy
// another client sees. SetUpPair must come first in each test: it spawns the character, waits for
// the copy and empties the call records of both guns. Actions run inside In, which names the
// client whose world they belong to, and the message then needs frames to arrive, so the tests
// wait with StepUntil before looking at the copy. TestWeapon records the calls it gets, and those
// records show what was relayed and how often.
class Combat : public RoomTest {
protected:
    void SetUpPair(game::CameraMode ownerCamera = game::CameraMode::FPS) {
        owner = &AddClient(ownerCamera);
        viewer = &AddClient();
        mine = Spawn(*owner, {0, 0, 0});
        copy = CopyOn(*viewer, mine);
        // The frames let spawning settle before the records are cleared, so later counts hold only
        // what the test itself caused.
        Step(5);
        CurrentGun(mine)->calls.clear();
        CurrentGun(copy)->calls.clear();
    }
    Client* owner = nullptr;
    Client* viewer = nullptr;
    game::CharacterMotor* mine = nullptr;
    game::CharacterMotor* copy = nullptr;
};

TEST_F(Combat, FireWhileReloadingDoesNothingAndFiresOnceTheReloadIsDone) {
    SetUpPair();
    TestWeapon* gun = CurrentGun(mine);
    gun->isReloading = true;
    In(*owner, [&] { mine->StartShoot(0); });
    // Nothing is expected to arrive, so there is no event to wait for; the frames give a wrongly
    // sent shot time to reach the copy.
    Step(20);
    EXPECT_FALSE(mine->isNowShooting);
    EXPECT_TRUE(gun->calls.empty());
    EXPECT_TRUE(CurrentGun(copy)->calls.empty());

    In(*owner, [&] {
        // The reload must end before the trigger is pressed, since a press during it is dropped
        // and not kept for later: the first StartShoot above never fires.
        gun->OnReloadFinished();
        mine->StartShoot(0);
    });
    EXPECT_TRUE(mine->isNowShooting);
    EXPECT_EQ(gun->calls, std::vector<std::string>{"StartShooting"});
    ASSERT_TRUE(StepUntil([&] { return !CurrentGun(copy)->calls.empty(); }, 30));
    // Comparing the whole list also rules out a second start and any other call on the copy's gun.
    EXPECT_EQ(CurrentGun(copy)->calls, std::vector<std::string>{"StartShooting"});
    EXPECT_EQ(gun->ammo, 10) << "the reload filled the magazine from the reserve";
    EXPECT_EQ(gun->totalAmmoCount, 10);

    In(*owner, [&] { mine->StopShooting(); });
    ASSERT_TRUE(StepUntil([&] { return CurrentGun(copy)->Count("StopShooting") == 1; }, 30));
    EXPECT_FALSE(mine->isNowShooting);
    EXPECT_EQ(gun->Count("StopShooting"), 1);
}

TEST_F(Combat, InThirdPersonFireAtAPointBehindTurnsFirstThenFires) {
    SetUpPair(game::CameraMode::TPS);
    TestWeapon* gun = CurrentGun(mine);
    In(*owner, [&] {
        // The character faces along +z at the start, so a point 20 units along -z asks for the
        // longest possible turn, 180 degrees.
        mine->TargetAndLookPoint = mine->GetTransform().Position() + Vec3{0, 0, -20};
        mine->StartShoot(0);
    });
    EXPECT_FALSE(mine->isNowShooting) << "it turns first";
    // 10 degrees a frame at 600 degrees a second, the first step at once: 90 of the 180.
    Step(8);
    // The absolute value allows a turn either way round, as both are equally long for a point
    // straight behind.
    EXPECT_NEAR(std::fabs(engine::Math::DeltaAngle(mine->GetTransform().EulerAngles().y, 0)), 90,
                1.0f);
    EXPECT_FALSE(mine->isNowShooting);
    EXPECT_TRUE(gun->calls.empty());
    // The 90 degrees left need about 9 more frames at 10 a frame, so 15 leaves some room.
    ASSERT_TRUE(StepUntil([&] { return mine->isNowShooting; }, 15));
    // Firing may begin only once the aim is within one degree of the target.
    EXPECT_LE(mine->HorizontalDeltaAngleToTarget(), 1.0f);
    EXPECT_EQ(gun->calls, std::vector<std::string>{"StartShooting"});
    ASSERT_TRUE(StepUntil([&] { return !CurrentGun(copy)->calls.empty(); }, 30));
    EXPECT_EQ(CurrentGun(copy)->calls, std::vector<std::string>{"StartShooting"});
}

// The trigger pressed at a point behind in third person, and what the hand does during the turn.
struct TurnTapCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<int> releasesAt;  // frames after the press at which the button goes up
    std::vector<int> pressesAt;   // and down again
    bool firingAfterTurn;
    // Counts bursts, not presses: several taps within one turn still give a single start.
    int starts;  // firing starts the gun sees
};

class TriggerDuringTheTurn : public Combat, public ::testing::WithParamInterface<TurnTapCase> {};

// A press made during the turn is held back until the turn ends. A release meanwhile must not
// cancel the shot, but has to stop it right after it starts, so a tap leaves one start followed by
// a stop.
TEST_P(TriggerDuringTheTurn, ALetGoDuringTheTurnStopsWhatThePressStarted) {
    const TurnTapCase& c = GetParam();
    SetUpPair(game::CameraMode::TPS);
    TestWeapon* gun = CurrentGun(mine);
    In(*owner, [&] {
        mine->TargetAndLookPoint = mine->GetTransform().Position() + Vec3{0, 0, -20};
        mine->StartShoot(0);
    });
    // The half turn takes 18 frames; the button moves within them.
    for (int frame = 1; frame <= 40; ++frame) {
        // The step comes first, so a release at 3 happens after three frames of turning. In the
        // three-tap case the button goes down at 0, up at 2, down at 4, up at 6, down at 8 and up
        // at 10, all before the turn is done.
        Step();
        for (int at : c.releasesAt)
            if (at == frame) In(*owner, [&] { mine->StopShooting(); });
        for (int at : c.pressesAt)
            if (at == frame) In(*owner, [&] { mine->StartShoot(0); });
    }
    EXPECT_LE(mine->HorizontalDeltaAngleToTarget(), 1.0f) << "the turn is over";
    EXPECT_EQ(mine->isNowShooting, c.firingAfterTurn);
    EXPECT_EQ(gun->Count("StartShooting"), c.starts);
    // Every client's copy of the gun ends as the owner's: firing on, or stopped.
    const char* last = c.firingAfterTurn ? "StartShooting" : "StopShooting";
    EXPECT_EQ(gun->calls.back(), last);
    // Both the start and a possible stop have to reach the copy, so the test waits a fixed time
    // rather than for the first call.
    Step(30);
    TestWeapon* shown = CurrentGun(copy);
    EXPECT_EQ(shown->Count("StartShooting"), c.starts);
    ASSERT_FALSE(shown->calls.empty());
    EXPECT_EQ(shown->calls.back(), last);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, TriggerDuringTheTurn,
    ::testing::Values(TurnTapCase{"HeldThroughTheTurnFiresOnAfterIt", {}, {}, true, 1},
                      TurnTapCase{"ATapFiresOnceAndStops", {3}, {}, false, 1},
                      TurnTapCase{"ThreeTapsFireOnceAndStop", {2, 6, 10}, {4, 8}, false, 1},
                      TurnTapCase{"TappedThenHeldFiresOn", {2}, {5}, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// One way of sending a shot: thrown picks the method called on the owner, call is the gun method
// expected in the records.
struct RelayCase {
    const char* name;
    bool thrown;
    const char* call;
};

class ShotRelay : public Combat, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(ShotRelay, ReplaysTheOwnersShotOnEveryClientFromItsValues) {
    const RelayCase& c = GetParam();
    SetUpPair();
    // These values are exact in binary floating point, so the comparisons below can demand
    // equality after the trip over the network.
    Vec3 pos{1.5f, 2.25f, -3};
    // The yaw of 200 lies beyond 180 on purpose of the check: it must arrive as 200 and not as
    // -160.
    Vec3 rot{10, 200, 0};
    In(*owner, [&] {
        if (c.thrown) {
            mine->ThrowBulletForRPC(pos, rot, 40);
        } else {
            mine->PushBulletForRPC(pos, rot, 0);
        }
    });
    ASSERT_TRUE(StepUntil([&] { return !CurrentGun(copy)->calls.empty(); }, 30));
    // A few more frames give a duplicate time to show up as a second entry in the list.
    Step(5);
    // The owner is checked along with the viewer, because its own gun must replay the shot too,
    // and exactly once.
    for (game::CharacterMotor* m : {mine, copy}) {
        TestWeapon* gun = CurrentGun(m);
        EXPECT_EQ(gun->calls, std::vector<std::string>{c.call});
        EXPECT_EQ(gun->lastPos, pos);
        EXPECT_EQ(gun->lastRot, rot);
        // A throw carries its third argument, 40 here, through to the gun; a fired shot carries 0.
        EXPECT_FLOAT_EQ(gun->lastValue, c.thrown ? 40 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotRelay,
                         ::testing::Values(RelayCase{"Fired", false, "ShootFromRPC"},
                                           RelayCase{"Thrown", true, "ThrowFromRPC"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Combat, TheShotEventFiresOnlyAGunInHand) {
    SetUpPair();
    TestWeapon* gun = CurrentGun(copy);
    In(*viewer, [&] { copy->PushBullet(); });
    EXPECT_EQ(gun->Count("PushBullet"), 1);
    EXPECT_EQ(gun->shootedBulletsCount, 1);
    In(*viewer, [&] {
        // Hiding the gun does not clear the selection, so only its hidden state can hold back the
        // second PushBullet.
        copy->playerWeaponManager->HideCurrentGun();
        copy->PushBullet();
    });
    EXPECT_EQ(gun->Count("PushBullet"), 1) << "a hidden gun does not fire";
}

TEST_F(Combat, SelectingAWeaponChangesItOnEveryClientAndTheFireButtonFollowsIt) {
    SetUpPair();
    game::GameInputController* input = nullptr;
    In(*owner, [&] {
        // The controller exists only in the owner's world and before the first selection, so the
        // mode read below comes from the weapon change.
        input = owner->world->CreateEntity("GameWindow")->AddComponent<game::GameInputController>();
    });
    In(*owner, [&] { mine->SelectNextWeapon(1); });
    ASSERT_TRUE(StepUntil([&] { return CurrentGun(copy)->ID() == "rifle"; }, 30));
    EXPECT_EQ(CurrentGun(mine)->ID(), "rifle");
    // The first gun in the list must be put away on the copy too, or two weapons would show in its
    // hand.
    EXPECT_FALSE(copy->playerWeaponManager->AllGuns()[0]->GetEntity().ActiveSelf());
    EXPECT_EQ(input->shootBtnMode, game::ShootBtnMode::ShootOnUp);
    // Selecting by id goes back to the pistol, which shows that the fire button mode is switched
    // both ways.
    In(*owner, [&] { mine->SelectWeapon("pistol"); });
    ASSERT_TRUE(StepUntil([&] { return CurrentGun(copy)->ID() == "pistol"; }, 30));
    EXPECT_EQ(input->shootBtnMode, game::ShootBtnMode::ShootOnDown);
}

TEST_F(Combat, TheHandGrenadeIsThrownFromTheHandOnEveryClient) {
    SetUpPair();
    // Each world keeps its own templates, so the grenade has to be known on both clients. It has
    // no components and thus stays where it was created, which lets the position be checked frames
    // later.
    for (auto& c : clients)
        In(*c, [&] { c->world->Templates().AddFromJson("Grenade", R"({"components": []})"); });
    In(*owner, [&] {
        // Turning by 90 degrees makes the heading differ from the default, so a grenade created
        // without the hand's rotation fails the direction check.
        mine->GetTransform().SetRotation(engine::Quat::Euler(0, 90, 0));
        mine->ThrowGrenade();
    });
    ASSERT_TRUE(StepUntil([&] { return !CurrentGun(copy)->GetEntity().ActiveSelf(); }, 30))
        << "the gun is put away for the throw";
    EXPECT_FALSE(CurrentGun(mine)->GetEntity().ActiveSelf());
    // The hand is read before the event, as the place and direction both clients must reproduce.
    Vec3 hand = mine->grenagePivot->Position();
    Vec3 forward = mine->grenagePivot->Forward();
    In(*owner, [&] { mine->ThrowGrenadeAnimEvent(); });
    In(*viewer, [&] { copy->ThrowGrenadeAnimEvent(); });  // a copy's own event sends nothing
    auto grenades = [&](Client& c) {
        std::vector<engine::Entity*> found;
        engine::World::Scope scope(*c.world);
        // Matches the start of the name only, so an instance whose name has something appended is
        // still found.
        for (engine::Entity* e : c.world->RootEntities())
            if (e->name.starts_with("Grenade")) found.push_back(e);
        return found;
    };
    ASSERT_TRUE(StepUntil([&] { return grenades(*viewer).size() == 1; }, 30));
    // Leaves time for a second grenade, which would appear if the copy's event were sent as well.
    Step(5);
    for (auto& c : clients) {
        auto found = grenades(*c);
        ASSERT_EQ(found.size(), 1u) << c->world->Options().name;
        EXPECT_LT(Vec3::Distance(found[0]->GetTransform().Position(), hand), 1e-3f);
        // A dot product above 0.999 allows about 2.5 degrees between the two directions.
        EXPECT_GT(Vec3::Dot(found[0]->GetTransform().Forward(), forward), 0.999f);
    }
}

struct GuardCase {
    float yaw;
    Vec3 expected;  // from a player standing at (10, 0, 10)
};

class Bodyguard : public Combat, public ::testing::WithParamInterface<GuardCase> {};

// The offset turns with the player. At yaw 90 ahead is +x and left is +z, so (10, 0, 10) becomes
// (10 + 3, 0, 10 + 2) = (13, 0, 12).
TEST_P(Bodyguard, AppearsThreeAheadAndTwoToTheLeftAndGoesWhenDismissed) {
    const GuardCase& c = GetParam();
    SetUpPair();
    for (auto& cl : clients)
        In(*cl, [&] {
            // The NetworkView gives the guard the id by which the viewer finds it, and the
            // ShopItem carries the id passed to CallBodyguard.
            cl->world->Templates().AddFromJson(
                "TestGuard", R"({"components": [{"type": "NetworkView"},
                                 {"type": "ShopItem", "id": "guard1"}]})");
        });
    In(*owner, [&] {
        engine::Entity* data = owner->world->CreateEntity("DataModel");
        auto* catalogue = data->AddComponent<game::DataModel>();
        // Only the owner's world gets this catalogue, so the viewer's guard has to come from what
        // the owner sends.
        catalogue->Bodyguards = {engine::TemplateRef("TestGuard")};
        mine->GetTransform().SetPositionAndRotation({10, 0, 10}, engine::Quat::Euler(0, c.yaw, 0));
        mine->CallBodyguard("guard1");
    });
    engine::Entity* guard = mine->MyBodyguard();
    ASSERT_NE(guard, nullptr);
    EXPECT_LT(Vec3::Distance(guard->GetTransform().Position(), c.expected), 1e-3f);
    // DeltaAngle compares the angles around the circle, so 180 and -180 count as the same heading.
    EXPECT_NEAR(engine::Math::DeltaAngle(guard->GetTransform().EulerAngles().y, c.yaw), 0, 1e-2f);
    auto* view = guard->GetComponent<engine::NetworkView>();
    // Looks the guard up afresh on each call, since a stored pointer would not survive the
    // dismissal.
    auto onViewer = [&] { return viewer->net->Find(view->ViewId()); };
    ASSERT_TRUE(StepUntil([&] { return onViewer() != nullptr; }, 30));
    EXPECT_LT(Vec3::Distance(onViewer()->GetTransform().Position(), c.expected), 1e-3f);

    In(*owner, [&] { mine->DestroyCurrentBodyguard(); });
    ASSERT_TRUE(StepUntil([&] { return onViewer() == nullptr; }, 30));
    EXPECT_EQ(mine->MyBodyguard(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Headings, Bodyguard,
                         ::testing::Values(GuardCase{0, {8, 0, 13}}, GuardCase{90, {13, 0, 12}},
                                           GuardCase{180, {12, 0, 7}}),
                         [](const auto& info) {
                             // The cast to int matters: the float 90 would become 90.000000, and a
                             // test name may not contain a dot.
                             return "Yaw" + std::to_string(int(info.param.yaw));
                         });

}  // namespace
