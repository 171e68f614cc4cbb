// The character's animation on its own model and animator asset: standing and running on the
// owner and on a copy, the upper body's attack and its end per kind of gun, reloads, the rate of
// fire the attack clips give, and the grenade throw.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AnimatedCharacterFixture.h"
#include "character/CharacterAnimation.h"
#include "character/GameInputController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "support/TwoClientRoom.h"
#include "weapons/PlayerWeaponManager.h"

using namespace chartest;

namespace {

// Shots per second that the asset's attack state of a pose gives while it loops.
float ClipShotRate(engine::Animator* animator, const std::string& state) {
    // The layer and the state are looked up by name and used as indexes without a check, so both
    // names must exist in the controller and the state must have a clip.
    const engine::AnimatorController* controller = animator->Controller();
    const engine::AnimatorLayer& top = controller->layers[controller->FindLayer("TopLayer")];
    const engine::AnimationClip& clip = *top.states[top.FindState(state)].clip;
    int shots = 0;
    // The comparison adds 1 for a matching event and 0 for others, so a 0.5 s clip with three shot
    // events would give a rate of 6 per second.
    for (const auto& e : clip.events) shots += e.function == "ShootEvent";
    return shots / clip.length;
}

float LegSwing(engine::Transform& leg) {
    // Measuring from 0 turns the Euler angle into a signed swing, so a reading of 350 degrees
    // counts as -10. Without that, a leg passing through zero would seem to jump a full turn, and
    // the test for opposite signs could not work.
    return engine::Math::DeltaAngle(0, leg.LocalEulerAngles().x);
}

class CharacterAnimationTest : public AnimatedCharacterTest {
protected:
    void SetUp() override {
        AnimatedCharacterTest::SetUp();
        // The ground comes before the character, whose default feet position is the origin, on the
        // box's top face at height 0.
        Ground();
        motor = SpawnAnimated();
        // A fatal failure in the set-up keeps the test body from running, so the tests use motor
        // and animation without checking them again.
        ASSERT_NE(motor, nullptr);
        animation = AnimationOf(motor);
        ASSERT_NE(animation, nullptr);
        Step(2);
    }
    // Frames until the upper body is back in "Idle", or -1.
    int FramesUntilTopIdle(int maxFrames = 240) {
        // It steps before it looks, so the smallest result is 1, even if the layer was idle at the
        // call. The default limit of 240 frames is 4 s, and callers reject the -1 by asserting a
        // result above 0.
        for (int i = 1; i <= maxFrames; ++i) {
            Step();
            if (TopState(motor) == "Idle") return i;
        }
        return -1;
    }
    // The probe's count runs on for the whole test, so a test that fires more than once has to
    // compare it with an earlier reading.
    int Shots() { return ProbeOf(motor)->Count("ShootEvent"); }

    game::CharacterMotor* motor = nullptr;
    game::CharacterAnimation* animation = nullptr;
};

TEST_F(CharacterAnimationTest, TheOwnersStickChoosesStandingRunningAndItsDirection) {
    // The cases run in order on the same character, so each also tests the change from the state
    // before it. The first stick has a squared length of 0.02 * 0.02 = 0.0004, just under the dead
    // zone, and the last shows that a runner stops again.
    struct Case {
        engine::Vec2 stick;
        float action, dir;
        const char* state;
    };
    // A deflection below the dead zone (0.0005 squared) stands.
    for (Case c : {Case{{0.02f, 0.0f}, 0, 1, "Idle"}, Case{{0, 1}, 1, 1, "RunForward"},
                   Case{{0.3f, -0.8f}, 1, -1, "RunBack"}, Case{{-1, 0}, 1, 1, "RunForward"},
                   Case{{0, 0}, 0, 1, "Idle"}}) {
        motor->moveNormalDir = c.stick;
        // A third of a second lets the base layer leave the previous case's state before its name
        // is read.
        Step(20);
        engine::Animator* a = AnimatorOf(motor);
        EXPECT_EQ(a->GetFloat("ActionID"), c.action) << c.stick.x << "," << c.stick.y;
        EXPECT_EQ(a->GetFloat("RunDir"), c.dir) << c.stick.x << "," << c.stick.y;
        EXPECT_EQ(BaseState(motor), c.state) << c.stick.x << "," << c.stick.y;
    }
}

TEST_F(CharacterAnimationTest, RunningSwingsTheModelsLegsAndArmsStandingDoesNot) {
    engine::Transform& root = motor->GetTransform();
    engine::Transform* legL = root.Find("Model/Legs/LegL");
    engine::Transform* legR = root.Find("Model/Legs/LegR");
    engine::Transform* armL = root.Find("Model/Arms/ArmL");
    ASSERT_TRUE(legL && legR && armL);
    // Samples the angle once a frame for 60 frames, or 1 s, and leaves the extremes in low and
    // high. Both are reset at the start to values beyond any angle, so one measurement does not
    // widen the next.
    auto swingRange = [&](engine::Transform& t, float& low, float& high) {
        low = 1e9f, high = -1e9f;
        for (int i = 0; i < 60; ++i) {
            Step();
            float a = LegSwing(t);
            low = std::min(low, a), high = std::max(high, a);
        }
    };
    float low = 0, high = 0;
    swingRange(*legL, low, high);
    EXPECT_LT(high - low, 1.0f) << "standing legs stay put";
    motor->moveNormalDir = {0, 1};
    swingRange(*legL, low, high);
    EXPECT_GT(high - low, 45.0f) << "a running leg swings";
    swingRange(*armL, low, high);
    EXPECT_GT(high - low, 15.0f) << "running arms swing";
    // The legs go opposite ways.
    EXPECT_LT(LegSwing(*legL) * LegSwing(*legR), 0.0f);
}

TEST_F(CharacterAnimationTest, ReleasingALoopingGunReturnsToIdleAtOnce) {
    Hold(motor, "Rifle");
    animation->Shoot();
    Step(30);
    EXPECT_EQ(TopState(motor), "AttackRifle");
    int shots = Shots();
    EXPECT_GT(shots, 2);
    // No frame is stepped between the release and the checks below, so the return to idle has to
    // happen inside the call and not at the next animator update.
    animation->UnShoot();
    EXPECT_EQ(TopState(motor), "Idle");
    EXPECT_FALSE(animation->IsInAttackMode());
    Step(30);
    EXPECT_EQ(Shots(), shots) << "no shot after the release";
}

TEST_F(CharacterAnimationTest, ASingleShotGunFinishesItsAttackAfterTheRelease) {
    Hold(motor, "Pistol");
    animation->Shoot();
    // Two frames are far less than the clip's length, so the release falls in the middle of the
    // attack.
    Step(2);
    animation->UnShoot();
    EXPECT_EQ(TopState(motor), "AttackPistol") << "the attack runs on";
    EXPECT_TRUE(animation->IsInAttackMode());
    int frames = FramesUntilTopIdle();
    ASSERT_GT(frames, 0);
    // The clip (0.25 s) ends it, not the release.
    EXPECT_NEAR(frames * kFrame, 0.25 - 2 * kFrame, 3 * kFrame);
    EXPECT_FALSE(animation->IsInAttackMode());
    EXPECT_EQ(Shots(), 1);
}

TEST_F(CharacterAnimationTest, AFireOnReleaseButtonGivesExactlyOneShot) {
    // The local player with the fire button of the game window, set to fire on release.
    Match(motor, game::CameraMode::FPS);
    auto* input = world.CreateEntity("GameWindow")->AddComponent<game::GameInputController>();
    TestWeapon* gun = Hold(motor, "Pistol");
    Step(2);
    // As a sniper's gun sets it when taken up.
    input->SetShootBtnMode(game::ShootBtnMode::ShootOnUp);
    // Drops whatever the gun recorded while it was being taken up, so the counts below cover just
    // this press and release.
    gun->calls.clear();
    input->ShootBtnDown();
    // Held for 0.67 s, well over the pistol's 0.25 s clip, so a shot wrongly started by the press
    // would show before the release.
    Step(40);
    EXPECT_EQ(gun->Count("PushBullet"), 0) << "held, it only aims";
    input->ShootBtnUp();
    Step(60);
    EXPECT_EQ(gun->Count("PushBullet"), 1);
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(TopState(motor), "Idle");
    EXPECT_FALSE(motor->isNowShooting);
}

TEST_F(CharacterAnimationTest, PressingAgainDuringAnAttackDoesNotFireFasterThanTheClip) {
    Hold(motor, "Pistol");
    for (int press = 0; press < 10; ++press) {
        animation->Shoot();
        Step(3);
        animation->UnShoot();
    }
    // 30 frames of hammering: the clip's 0.25 s cadence allows two shots, three at most.
    EXPECT_LE(Shots(), 3);
    // The lower limit catches the opposite failure, where repeated presses keep restarting or
    // blocking the attack so that few shots come out.
    EXPECT_GE(Shots(), 2);
}

TEST_F(CharacterAnimationTest,
       AnAutomaticWithAShootCycleKeepsCyclingWhileHeldAndFinishesItOnRelease) {
    Hold(motor, "Minigun");
    animation->Shoot();
    Step(90);  // 1.5 s: three cycles of 0.5 s
    EXPECT_EQ(TopState(motor), "AttackMinigun") << "the cycle's end does not stop a held trigger";
    // Two ends are enough here, because the third falls right at the edge of the 90 frames and may
    // not have been heard yet.
    EXPECT_GE(ProbeOf(motor)->Count("ShootCycleEnded"), 2);
    // Another 0.1 s moves the release away from a cycle boundary, so what remains is a part of one
    // cycle, less than the 0.5 s plus one frame allowed below.
    Step(6);
    animation->UnShoot();
    EXPECT_EQ(TopState(motor), "AttackMinigun") << "the cycle runs to its end";
    int frames = FramesUntilTopIdle();
    ASSERT_GT(frames, 0);
    EXPECT_LT(frames * kFrame, 0.5 + kFrame);
}

TEST_F(CharacterAnimationTest, ShotEventsFireTheWeaponAtTheClipsRate) {
    for (const char* gun : {"Rifle", "Minigun"}) {
        TestWeapon* weapon = Hold(motor, gun);
        weapon->calls.clear();
        // The probe keeps counting across both guns, while the weapon's own record was just
        // cleared, so the probe needs a starting value for the two totals to be comparable.
        int before = Shots();
        float rate = ClipShotRate(AnimatorOf(motor), std::string("Attack") + gun);
        ASSERT_GT(rate, 0) << gun;
        animation->Shoot();
        Step(180);  // 3 s
        animation->UnShoot();
        int shots = Shots() - before;
        // The 3 s window can begin and end anywhere between two shots, so the count may differ by
        // one. The extra 0.01 absorbs rounding in the rate.
        EXPECT_NEAR(shots, rate * 3, 1.01) << gun;
        EXPECT_EQ(weapon->Count("PushBullet"), shots) << gun << ": every shot event fires the gun";
        // Gives an attack that runs on after the release 0.67 s to end, longer than the minigun's
        // 0.5 s cycle, so it does not add shots to the next gun's count.
        Step(40);
    }
    EXPECT_NE(ClipShotRate(AnimatorOf(motor), "AttackRifle"),
              ClipShotRate(AnimatorOf(motor), "AttackMinigun"))
        << "the pose's clip sets the rate";
}

TEST_F(CharacterAnimationTest, AReloadDuringFireResumesFiringOnlyWhenTheWeaponSaysSo) {
    for (bool resume : {true, false}) {
        TestWeapon* weapon = Hold(motor, "Rifle");
        weapon->continueSootAfterReload = resume;
        animation->Shoot();
        Step(20);
        // The test raises the flag itself in place of a real reload. Finding it lowered later
        // therefore proves that the end of the clip reached the weapon.
        weapon->isReloading = true;
        animation->ReloadR();
        EXPECT_EQ(TopState(motor), "Reload");
        // Attack mode is what carries the held trigger through the reload: it stays on when firing
        // is to resume and is dropped at once otherwise.
        EXPECT_EQ(animation->IsInAttackMode(), resume);
        int shots = Shots();
        // Taken before the clip ends because the second round starts with the first round's event
        // already counted.
        int finished = ProbeOf(motor)->Count("OnReloadFinished");
        // Half way through the 1 s clip. The 40 frames further down bring the total to 70, about
        // 1.17 s, which is past its end.
        Step(30);
        EXPECT_EQ(Shots(), shots) << "no shot while reloading";
        EXPECT_EQ(ProbeOf(motor)->Count("OnReloadFinished"), finished) << "not yet";
        Step(40);  // past the 1 s clip
        EXPECT_FALSE(weapon->isReloading) << "the reload's end refilled the gun";
        EXPECT_EQ(TopState(motor), resume ? "AttackRifle" : "Idle") << resume;
        Step(30);
        if (resume)
            EXPECT_GT(Shots(), shots) << "firing resumed";
        else
            EXPECT_EQ(Shots(), shots);
        // Releases the trigger in both rounds, so the second does not start with the first one's
        // attack still running.
        animation->UnShoot();
        Step(10);
    }
}

TEST_F(CharacterAnimationTest, ReleasingDuringAReloadEndsTheAttackWithTheReload) {
    TestWeapon* weapon = Hold(motor, "Rifle");
    animation->Shoot();
    Step(10);
    weapon->isReloading = true;
    animation->ReloadR();
    // The release arrives while the reload clip still holds the upper body. Attack mode has to end
    // now, or the end of the reload would take up firing again.
    animation->UnShoot();
    EXPECT_FALSE(animation->IsInAttackMode());
    Step(70);
    EXPECT_EQ(TopState(motor), "Idle");
}

TEST_F(CharacterAnimationTest, TheGrenadeThrowReleasesThenFinishesWithTheGrenadeInHand) {
    TestWeapon* weapon = Hold(motor, "Pistol");
    auto* manager = motor->GetEntity().GetComponent<game::PlayerWeaponManager>();
    // The manager puts the gun away before the animation starts. The throw's finishing event later
    // brings it back, which the last checks confirm.
    manager->OnPlyerThrowGrenade();
    ASSERT_FALSE(weapon->GetEntity().ActiveSelf()) << "the gun is put away for the throw";
    animation->ThrowGrenade();
    Step(70);
    ClipEventProbe* probe = ProbeOf(motor);
    // Comparing the whole list checks the order and also that the throw set off no shot, melee or
    // reload event.
    EXPECT_EQ(probe->events,
              (std::vector<std::string>{"ThrowGrenadeAnimEvent", "ThrowGrenadeFinished"}));
    // The probe adds one entry here for each event, so index 0 is the moment of release. The size
    // is asserted first because the next check indexes the list.
    ASSERT_EQ(probe->grenadeShown.size(), 2u);
    EXPECT_TRUE(probe->grenadeShown[0]) << "the grenade is in the hand when it leaves";
    engine::Transform* grenade =
        motor->GetTransform().Find("Model/Arms/ArmR/HandR/GrenadePivot/Grenade");
    ASSERT_NE(grenade, nullptr);
    EXPECT_FALSE(grenade->GetEntity().ActiveSelf()) << "hidden after the throw";
    EXPECT_TRUE(weapon->GetEntity().ActiveSelf()) << "the gun is back";
    EXPECT_EQ(TopState(motor), "Idle");
}

TEST_F(CharacterAnimationTest, TheWeaponsPoseFollowsEverySwitch) {
    engine::Animator* a = AnimatorOf(motor);
    Hold(motor, "Minigun");
    // Read without a step after the switch, so the pose parameter must be set during the switch
    // itself.
    EXPECT_EQ(a->GetFloat("WeaponIndex"), 2);
    Hold(motor, "Rifle");
    EXPECT_EQ(a->GetFloat("WeaponIndex"), 1);
    animation->Shoot();
    Step(3);
    EXPECT_EQ(TopState(motor), "AttackRifle");
}

TEST_F(CharacterAnimationTest, TheJetpackFlightPlaysOnItsLayerUntilLanding) {
    engine::Animator* a = AnimatorOf(motor);
    animation->OnStartFlyingOnJetpack();
    // The parameter changes within the call, but the layer needs frames to follow it, so the state
    // name is read after a few steps. Layer 1 is addressed by number here.
    EXPECT_TRUE(a->GetBool("IsInAir"));
    Step(5);
    EXPECT_EQ(a->CurrentStateName(1), "FlyOnJetpack");
    animation->OnGround();
    Step(30);
    EXPECT_EQ(a->CurrentStateName(1), "Grounded");
}

TEST_F(CharacterAnimationTest, TheShippedAnimatorRunsWithoutWarnings) {
    // Runs, fires and throws in one go, so that the base and upper body layers pass through
    // several states and their events before the log is searched.
    Hold(motor, "Rifle");
    motor->moveNormalDir = {0, 1};
    animation->Shoot();
    Step(30);
    animation->UnShoot();
    animation->ThrowGrenade();
    Step(60);
    // Every state, parameter, curve path and event handler the asset names is there.
    for (const auto& line : world.Logs().Lines())
        EXPECT_EQ(line.text.find("Animator on"), std::string::npos) << line.text;
}

// ---- a copy on another client -----------------------------------------------------------------

class AnimatedCopy : public ::testing::Test, protected TwoClientRoom {
protected:
    void SetUp() override {
        // The echo setting is shared by the whole test program, so TearDown has to switch it back
        // on for the tests that follow.
        engine::Log::SetEcho(false);
        for (int i = 0; i < 2; ++i)
            AddClient("c" + std::to_string(i + 1), [](engine::World& w) {
                // Both worlds need the template under the same name, because the second client
                // builds its copy from the name the first one instantiates.
                ASSERT_TRUE(w.Templates().AddFromJson(
                    "NetAnimated", AnimatedCharacterJson(R"(, {"type": "NetworkView"})")));
            });
        ASSERT_TRUE(Join("Arena"));
        // Engine calls act on the world in scope, so the character is created as the first
        // client's own. Copy() opens its own scope on the second world while this one is held.
        engine::World::Scope scope(*worlds[0]);
        ASSERT_NE(nets[0]->Instantiate("NetAnimated", {0, 0, 0}, engine::Quat::Identity()),
                  nullptr);
        ASSERT_TRUE(StepUntil([&] { return Copy() != nullptr; }));
    }
    void TearDown() override {
        // The worlds are destroyed while the echo is still off, so what they log on the way down
        // stays out of the test output.
        worlds.clear();
        engine::Log::SetEcho(true);
    }
    // Steps every world, or only the copy's (the owner then sends nothing new).
    void Step(int frames = 1, bool ownerToo = true) {
        // The filter is given a world's index and answers whether to step it. World 0 is the
        // owner's, so the copy's world still advances when the owner is held back.
        TwoClientRoom::Step(frames, [ownerToo](size_t w) { return ownerToo || w != 0; });
    }
    game::CharacterMotor* Copy() {
        engine::World::Scope scope(*worlds[1]);
        // Ownership tells the copy apart, not its place in the list. The result is null until the
        // instantiation has arrived, which is what the set-up waits for.
        for (auto* m : worlds[1]->FindObjectsOfType<game::CharacterMotor>())
            if (!m->IsMine()) return m;
        return nullptr;
    }
    game::CharacterMotor* Owner() {
        engine::World::Scope scope(*worlds[0]);
        auto motors = worlds[0]->FindObjectsOfType<game::CharacterMotor>();
        return motors.empty() ? nullptr : motors.front();
    }
};

TEST_F(AnimatedCopy, ACopyRunsOnlyWhenItsLastTwoStatesLieAtLeastATenthApart) {
    game::CharacterMotor* copy = Copy();
    ASSERT_NE(copy, nullptr);
    // States already on their way arrive first; the owner sends nothing new from here on.
    Step(30, false);
    engine::World::Scope scope(*worlds[1]);
    auto* animation = copy->GetEntity().GetComponent<game::CharacterAnimation>();
    engine::Animator* animator = copy->GetEntity().GetComponentInChildren<engine::Animator>(true);
    struct Case {
        float step;
        float action;
        const char* state;
    };
    // The steps of 0.099 and 0.101 lie just on either side of the limit, avoiding an exact 0.1
    // that float rounding could tip either way. The closing 0 brings the copy from running back to
    // standing.
    for (Case c : {Case{0.05f, 0, "Idle"}, Case{0.099f, 0, "Idle"}, Case{0.101f, 1, "RunForward"},
                   Case{0.6f, 1, "RunForward"}, Case{0, 0, "Idle"}}) {
        double now = nets[1]->Time();
        // The buffer is replaced by two states a tenth of a second apart, from z = 1 to z = 1 +
        // step, so the distance between them is exactly the case's step.
        copy->BufferedPositions.clear();
        copy->BufferedPositions.push_back({{1, 0, 1}, 0, now - 0.1});
        copy->BufferedPositions.push_back({{1, 0, 1 + c.step}, 0, now});
        EXPECT_EQ(animation->ActionID(), c.action) << c.step;
        // The owner stays frozen, since a newly sent state would enter the buffer and change which
        // two are last.
        Step(15, false);
        EXPECT_EQ(animator->GetFloat("ActionID"), c.action)
            << c.step << " with " << copy->BufferedPositions.size() << " states";
        EXPECT_EQ(animator->GetFloat("RunDir"), 1) << "copies always run forward";
        EXPECT_EQ(animator->CurrentStateName(0), c.state) << c.step;
    }
    // With one state left there is no pair to measure, and this must count as standing.
    copy->BufferedPositions.resize(1);
    EXPECT_EQ(animation->ActionID(), 0) << "a single state stands";
}

TEST_F(AnimatedCopy, TheOwnersTriggerPlaysTheAttackOnTheCopyWhichFiresItsGunAtTheClipsRate) {
    game::CharacterMotor* owner = Owner();
    game::CharacterMotor* copy = Copy();
    ASSERT_TRUE(owner && copy);
    // The owner picks the rifle (the second gun) for every client with one call.
    {
        engine::World::Scope scope(*worlds[0]);
        // The index counts from 0, so 1 is the second gun. The call goes to all clients, so owner
        // and copy both switch.
        owner->View()->Call("CreateWeaponRPC", netservice::CallTarget::All(),
                            {engine::Value(std::uint8_t{1})});
    }
    auto held = [](game::CharacterMotor* m) {
        auto* manager = m->GetEntity().GetComponent<game::PlayerWeaponManager>();
        // The cast gives null for an empty hand as well as for a weapon of another type, so the
        // wait below tests the pointer before reading the name.
        return dynamic_cast<TestWeapon*>(manager->CurrentWeapon.Get());
    };
    ASSERT_TRUE(StepUntil([&] {
        TestWeapon* gun = held(copy);
        return gun && gun->GetEntity().name == "Rifle";
    }));
    // Fetched after the switch, since a pointer taken earlier could refer to the gun held before
    // it.
    TestWeapon* ownerGun = held(owner);
    TestWeapon* copyGun = held(copy);
    ASSERT_EQ(ownerGun->GetEntity().name, "Rifle");
    engine::Animator* copyAnimator =
        copy->GetEntity().GetComponentInChildren<engine::Animator>(true);
    int top = copyAnimator->GetLayerIndex("TopLayer");
    {
        engine::World::Scope scope(*worlds[0]);
        // Only the owner is told to fire. Nothing is called on the copy, so any shot it makes must
        // come from what the room delivered.
        owner->StartShoot(0);
    }
    ASSERT_TRUE(StepUntil([&] { return copyGun->Count("PushBullet") > 0; }, 30));
    EXPECT_EQ(copyAnimator->CurrentStateName(top), "AttackRifle");
    // Counting starts once the copy has fired its first shot, which keeps the delay of the message
    // out of the 2 s measurement.
    int before = copyGun->Count("PushBullet");
    Step(120);  // 2 s
    int shots = copyGun->Count("PushBullet") - before;
    EXPECT_NEAR(shots, ClipShotRate(copyAnimator, "AttackRifle") * 2, 1.01);
    // These are totals since the trigger was pulled. The copy starts a little later than its
    // owner, so a difference of two shots is accepted.
    EXPECT_NEAR(ownerGun->Count("PushBullet"), copyGun->Count("PushBullet"), 2)
        << "owner and copy fire at the same cadence";
    {
        engine::World::Scope scope(*worlds[0]);
        owner->StopShooting();
    }
    ASSERT_TRUE(StepUntil([&] { return copyAnimator->CurrentStateName(top) == "Idle"; }, 30));
    // Read after the copy has gone idle, because it may still fire while the stop message is on
    // its way.
    int fired = copyGun->Count("PushBullet");
    Step(30);
    EXPECT_EQ(copyGun->Count("PushBullet"), fired) << "the copy stops with its owner";
}

}  // namespace
