// Spawning, holding, letting go, throwing and removing sandbox objects, played by several
// clients of one room: objects are made only by the master client, taken over by whoever asked
// for them, and seen held, linked and let go in the same way on every client.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SandboxRoom.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "sandbox/InventoryConnectionLine.h"
#include "vehicles/Vehicle.h"

using engine::Vec3;
using game::InventoryObject;

namespace sandboxtest {
namespace {

// Puts several clients into one room, acts through one player's hands and then compares what the
// clients show. The first player added serves as the master, so the order of the AddPlayer calls
// decides who makes the objects. An action runs inside In for the client concerned, and the room
// is then stepped so that its effects can reach the others. Every client has its own copy of an
// object, and the view id is what ties the copies together. SpawnDepth reuses the fixture to
// check, for two templates, where a new object is placed.
class HeldObjects : public SandboxRoom {
protected:
    // Held by `holder` as every client shows it: the holder's hands hold that copy, it reads
    // selected, and the line ends on the object.
    ::testing::AssertionResult HeldEverywhere(Client& holder, int viewId) {
        // Hands and object are looked up afresh on each client, because a pointer from one world
        // means nothing in another. The walk stops at the first client that fails and puts its
        // name and the missing condition in the message, so the result serves both as a condition
        // to poll and as an explanation.
        for (auto& c : clients) {
            InventoryObject* copy = ObjectOn(*c, viewId);
            if (!copy) return ::testing::AssertionFailure() << c->world->Options().name << ": gone";
            game::PlayerInventaryManager* hands = HandsOn(*c, holder);
            if (hands->currentItemObject.Get() != copy)
                return ::testing::AssertionFailure() << c->world->Options().name << ": not held";
            if (!copy->isSelected())
                return ::testing::AssertionFailure() << c->world->Options().name << ": unselected";
            game::InventoryConnectionLine* line = hands->connectionLine.Get();
            engine::Transform* end = line ? line->endPos.Get() : nullptr;
            // A missing line or a line without an end counts as a failure here instead of being
            // dereferenced. The end only has to lie within the object's hierarchy, so the exact
            // grab point is left open.
            if (!end || !end->IsChildOf(copy->GetTransform()))
                return ::testing::AssertionFailure() << c->world->Options().name << ": no line";
        }
        return ::testing::AssertionSuccess();
    }
    int RoomObjectsOn(Client& c) { return CountObjects(c); }
};

TEST_F(HeldObjects, ASpawnIsMadeByTheMasterAndTakenOverByThePlayerWhoAskedForIt) {
    Client& master = AddPlayer({0, 0, 0});
    Client& builder = AddPlayer({6, 0, 0});
    InventoryObject* crate = SpawnFrom(builder, kCrate);
    ASSERT_NE(crate, nullptr);
    int id = crate->ViewId();
    engine::NetworkView* onMaster = master.net->Find(id);
    ASSERT_NE(onMaster, nullptr);
    EXPECT_EQ(onMaster->Creator(), master.net->LocalActor()) << "only the master makes objects";
    // Ownership is waited for separately, since having the object in the builder's world does not
    // yet mean that the builder owns it. The checks below rely on the handover being complete.
    ASSERT_TRUE(StepUntil([&] { return crate->networkView->IsMine(); }));
    EXPECT_FALSE(onMaster->IsMine());
    EXPECT_EQ(Hands(builder)->myCurrentCreatingObjPrfName, "-1");
    EXPECT_EQ(crate->GetTransform().Parent(), Hands(builder)->itemPivotContainer.Get());
    EXPECT_TRUE(HeldEverywhere(builder, id));
    // The master's own hands did not take the builder's object.
    EXPECT_EQ(Hands(master)->currentItemObject.Get(), nullptr);
    // One object on both clients also rules out a second one made by the builder alongside the
    // master's.
    EXPECT_EQ(RoomObjectsOn(master), 1);
    EXPECT_EQ(RoomObjectsOn(builder), 1);
}

TEST_F(HeldObjects, ARequestThatReachesAClientOtherThanTheMasterMakesNothing) {
    Client& master = AddPlayer({0, 0, 0});
    Client& other = AddPlayer({6, 0, 0});
    Client& asker = AddPlayer({-6, 0, 0});
    // A request sent to everybody, as a modified client might: only the master answers it.
    In(asker, [&] {
        // This bypasses CreateItem and calls the creation method directly through the asker's
        // view, so nothing on the asking side can narrow the call down to the master.
        Hands(asker)->View()->Call("CreateSceneObj", netservice::CallTarget::All(),
                                   {std::string(kCrate), Vec3(0, 0, 3), engine::Quat::Identity()});
    });
    // A fixed number of steps is used instead of waiting for the first object, because a wait
    // would end before a late duplicate could show up. If all three clients answered the request,
    // there would be 3 objects instead of 1.
    Step(60);
    EXPECT_EQ(RoomObjectsOn(master), 1);
    EXPECT_EQ(RoomObjectsOn(other), 1);
    EXPECT_EQ(RoomObjectsOn(asker), 1);
}

TEST_F(HeldObjects, ALateJoinerSeesAnObjectHeldAndLinked) {
    Client& holder = AddPlayer({0, 0, 0});
    AddPlayer({6, 0, 0});
    InventoryObject* crate = SpawnFrom(holder, kCrate);
    ASSERT_NE(crate, nullptr);
    int id = crate->ViewId();
    // The hold is left to settle before the third client joins, so the newcomer has to learn of it
    // from what the room passes to late joiners, not from seeing it happen.
    Step(10);
    Client& late = AddPlayer({-6, 0, 0});
    // The newcomer is already among the clients, so this covers its copy too. On failure the check
    // is run once more to get the message of the condition still missing.
    ASSERT_TRUE(StepUntil([&] { return HeldEverywhere(holder, id); }, 120))
        << HeldEverywhere(holder, id).message();
    EXPECT_TRUE(ObjectOn(late, id)->isSelected());
}

TEST_F(HeldObjects, LettingGoReleasesTheObjectOnEveryClientAndItHangsWhereItWasLetGo) {
    Client& holder = AddPlayer({0, 0, 0});
    Client& watcher = AddPlayer({6, 0, 0});
    InventoryObject* crate = SpawnFrom(holder, kCrate);
    ASSERT_NE(crate, nullptr);
    int id = crate->ViewId();
    ASSERT_TRUE(StepUntil([&] { return crate->networkView->IsMine(); }));
    // The object is raised to y = 3 so that a fall after the release would show in the height
    // check below.
    In(holder, [&] { crate->GetTransform().SetPosition({0, 3, 3}); });
    Step(5);
    In(holder, [&] { Hands(holder)->DeselectCurrentItem(); });
    // The 90 steps leave time both for the release to reach the watcher and for any fall to become
    // visible.
    Step(90);
    for (auto& c : clients) {
        EXPECT_EQ(HandsOn(*c, holder)->currentItemObject.Get(), nullptr)
            << c->world->Options().name;
        EXPECT_FALSE(ObjectOn(*c, id)->isSelected()) << c->world->Options().name;
    }
    EXPECT_EQ(crate->GetTransform().Parent(), nullptr);
    // A released physics object is free but without gravity until something touches it.
    EXPECT_FALSE(crate->rb->IsKinematic());
    EXPECT_FALSE(crate->rb->UseGravity());
    EXPECT_NEAR(crate->GetTransform().Position().y, 3, 0.01);
    EXPECT_TRUE(ObjectOn(watcher, id)->rb->IsKinematic()) << "a copy follows its owner";
}

TEST_F(HeldObjects, AThrownCrateFliesAtTheThrowSpeedAndStopsDeadWhereItLands) {
    Client& holder = AddPlayer({0, 0, 0});
    Client& watcher = AddPlayer({6, 0, 0});
    InventoryObject* crate = SpawnFrom(holder, kCrate);
    ASSERT_NE(crate, nullptr);
    ASSERT_TRUE(StepUntil([&] { return crate->networkView->IsMine(); }));
    // The start at height 2 and z = 3 gives the landing checks their reference: the crate must end
    // below 1 and beyond 3.
    In(holder, [&] { crate->GetTransform().SetPosition({0, 2, 3}); });
    Step(2);
    In(holder, [&] { Hands(holder)->ThrowItem(0); });
    // Strength 0 still throws at 0.12 of full speed.
    EXPECT_NEAR(crate->rb->Velocity().Magnitude(), 0.12f * 80, 0.01);
    EXPECT_TRUE(crate->rb->UseGravity());
    // Landing is recognised by the body turning kinematic, which is also what keeps it from
    // sliding or bouncing during the 60 steps that follow.
    ASSERT_TRUE(StepUntil([&] { return crate->rb->IsKinematic(); }, 300)) << "never landed";
    Vec3 landed = crate->GetTransform().Position();
    EXPECT_LT(landed.y, 1.0f);
    EXPECT_GT(landed.z, 3.0f) << "it flew forward before landing";
    Step(60);
    EXPECT_LT(Vec3::Distance(crate->GetTransform().Position(), landed), 1e-4f);
    int id = crate->ViewId();
    // The watcher's copy gets its position over the network, so it is given time to catch up and a
    // wider tolerance than the owner's own object.
    EXPECT_TRUE(StepUntil(
        [&] {
            return Vec3::Distance(ObjectOn(watcher, id)->GetTransform().Position(), landed) < 0.05f;
        },
        120))
        << "the copy shows where it landed";
}

TEST_F(HeldObjects, TurningByDragTurnsTheHeldObjectAboutTheVertical) {
    Client& holder = AddPlayer({0, 0, 0});
    InventoryObject* ramp = SpawnFrom(holder, kRamp);
    ASSERT_NE(ramp, nullptr);
    float before = ramp->GetTransform().EulerAngles().y;
    In(holder, [&] { Hands(holder)->SetRotationDelta(100, 40); });
    float after = ramp->GetTransform().EulerAngles().y;
    // Adding 360 before taking the remainder keeps the result positive when the angle wraps. From
    // 0 to 339.5 gives 699.5, which leaves 339.5, and a reading of -20.5 would give the same.
    float turned = std::fmod(after - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 360 - 20.5f, 0.01) << "100 pixels right turn it 20.5 degrees left";
    // The drag also had a vertical part of 40, which must not tilt the object.
    EXPECT_NEAR(ramp->GetTransform().EulerAngles().x, 0, 0.01);
}

TEST_F(HeldObjects, AnObjectReleasedOnArrivalIsNotHeld) {
    Client& master = AddPlayer({0, 0, 0});
    Client& builder = AddPlayer({6, 0, 0});
    const InventoryObject& ball = Template(builder, kBall);
    In(builder, [&] { Hands(builder)->CreateItem(ball); });
    ASSERT_TRUE(StepUntil([&] { return RoomObjectsOn(builder) == 1; }));
    // The object is already there, so these extra steps give a wrongly late grab the chance to
    // happen before the hands are checked.
    Step(30);
    EXPECT_EQ(Hands(builder)->currentItemObject.Get(), nullptr);
    EXPECT_EQ(Hands(builder)->myCurrentCreatingObjPrfName, "-1");
    for (auto* o : builder.world->FindObjectsOfType<InventoryObject>())
        EXPECT_FALSE(o->isSelected());
    EXPECT_EQ(HandsOn(master, builder)->currentItemObject.Get(), nullptr);
}

TEST_F(HeldObjects, RemovingTheHeldObjectTakesItOutOfTheRoom) {
    Client& master = AddPlayer({0, 0, 0});
    Client& builder = AddPlayer({6, 0, 0});
    InventoryObject* crate = SpawnFrom(builder, kCrate);
    ASSERT_NE(crate, nullptr);
    ASSERT_TRUE(StepUntil([&] { return crate->networkView->IsMine(); }));
    In(builder, [&] { Hands(builder)->RemoveSelectedItem(); });
    // The removal has to arrive on both clients, so the counts are polled together; the builder's
    // hands must then hold no reference to the removed object.
    EXPECT_TRUE(
        StepUntil([&] { return RoomObjectsOn(master) == 0 && RoomObjectsOn(builder) == 0; }));
    EXPECT_EQ(Hands(builder)->currentItemObject.Get(), nullptr);
}

// One spawn case: the template to ask for, the distance expected and a name that becomes the
// suffix of the generated test, so it must be unique and made of letters and digits.
struct DepthCase {
    const char* name;
    const char* templateName;
    float expectedZ;  // where it arrives, for a holding point 2.95 ahead of the body
};

class SpawnDepth : public HeldObjects, public ::testing::WithParamInterface<DepthCase> {};

// A 4 m deep object is put half its depth farther out when it is asked for and again when it
// arrives; a small one lands right below the holding point.
TEST_P(SpawnDepth, DecidesHowFarOutTheObjectArrives) {
    Client& builder = AddPlayer({0, 0, 0});
    InventoryObject* item = SpawnFrom(builder, GetParam().templateName);
    ASSERT_NE(item, nullptr);
    Vec3 at = item->GetTransform().Position();
    // For the ramp, half of its 4 m depth is added twice: 2.95 + 2 + 2 = 6.95. The small crate
    // stays at 2.95.
    EXPECT_NEAR(at.z, GetParam().expectedZ, 0.05);
    EXPECT_NEAR(at.x, 0, 0.05);
    EXPECT_NEAR(at.y, 0, 0.05) << "on the floor below the holding point";
    EXPECT_LT(Vec3::Distance(Hands(builder)->itemPivotContainer->Position(), at), 0.01f)
        << "the holding point moved onto the grab point";
}

INSTANTIATE_TEST_SUITE_P(Spawns, SpawnDepth,
                         ::testing::Values(DepthCase{"SmallCrate", SandboxRoom::kCrate, 2.95f},
                                           DepthCase{"DeepRamp", SandboxRoom::kRamp, 6.95f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sandboxtest
