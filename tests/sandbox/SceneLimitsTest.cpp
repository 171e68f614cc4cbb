// The scene limits of a sandbox map: a spawn over the object limit or the vehicle limit makes
// room by taking out one object nobody holds (one vehicle nobody sits in), and is refused when
// there is none; whoever asks, the master client makes the objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SandboxRoom.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/Vehicle.h"

using engine::Vec3;
using game::InventoryObject;

namespace sandboxtest {
namespace {

// Fills a room up to a limit with objects made by the master, then lets a second client, the
// builder, ask for one more.
class SceneLimits : public SandboxRoom {
protected:
    // `count` room objects of the template made by the master, in a row along x.
    std::vector<int> MakeRoomObjects(Client& master, const char* templateName, int count) {
        std::vector<int> ids;
        In(master, [&] {
            for (int i = 0; i < count; ++i) {
                // With three units between neighbours even the two-unit-wide cars do not overlap.
                // The first stands at x = -50 and the hundredth at -50 + 3 * 99 = 247.
                engine::NetworkView* view = master.net->InstantiateRoomObject(
                    templateName, Vec3(-50.0f + 3.0f * static_cast<float>(i), 0, 20),
                    engine::Quat::Identity());
                if (view) ids.push_back(view->ViewId());
            }
        });
        // Callers use ObjectOn(...) on these identifiers without a null check, so every client
        // should have its copies first.
        StepUntil([&] {
            for (auto& c : clients)
                for (int id : ids)
                    if (!ObjectOn(*c, id)) return false;
            return true;
        });
        return ids;
    }
    int CountVehicles(Client& where) {
        engine::World::Scope scope(*where.world);
        return static_cast<int>(where.world->FindObjectsOfType<game::Vehicle>().size());
    }
    // Somebody sits in `where`'s copy of that vehicle.
    void Occupy(Client& where, int viewId) {
        // Sits a plain entity under the seat pivot, in this client's world. The other clients'
        // copies of the vehicle are not touched, so a test that needs them occupied repeats this
        // for each.
        In(where, [&] {
            auto* vehicle = ObjectOn(where, viewId)->GetEntity().GetComponent<game::Vehicle>();
            engine::Entity* sitter = where.world->CreateEntity("Sitter");
            sitter->GetTransform().SetParent(vehicle->PlayerPlacePivot.Get());
        });
    }
};

TEST_F(SceneLimits, AtTheObjectLimitASpawnTakesOutTheOneObjectNobodyHolds) {
    Client& master = AddPlayer({0, 0, 0});
    Client& builder = AddPlayer({6, 0, 0});
    std::vector<int> ids = MakeRoomObjects(master, kCrate, 100);
    ASSERT_EQ(ids.size(), 100u);
    // Taken from inside the row, so that removing simply the first or the last object would fail
    // the test.
    const int freeOne = ids[37];
    // On the builder's client every other object is in somebody's hands.
    for (int id : ids)
        if (id != freeOne) ObjectOn(builder, id)->SetSelected(true);
    // The builder asks, and the held marks were set on the builder's copies, so the choice of what
    // to remove has to respect what that client sees.
    InventoryObject* spawned = SpawnFrom(builder, kCrate);
    ASSERT_NE(spawned, nullptr);
    // One out and one in leaves 100 again. The removal and the new object may reach the clients at
    // different times, so both counts are waited for.
    ASSERT_TRUE(
        StepUntil([&] { return CountObjects(master) == 100 && CountObjects(builder) == 100; }));
    for (auto& c : clients) {
        EXPECT_EQ(ObjectOn(*c, freeOne), nullptr) << c->world->Options().name;
        // The count alone could hide a wrong choice, so each held object is looked up by its
        // identifier too.
        for (int id : ids) {
            if (id != freeOne) {
                EXPECT_NE(ObjectOn(*c, id), nullptr) << id;
            }
        }
    }
}

TEST_F(SceneLimits, AtTheObjectLimitWithEveryObjectHeldNothingIsMade) {
    Client& master = AddPlayer({0, 0, 0});
    Client& builder = AddPlayer({6, 0, 0});
    std::vector<int> ids = MakeRoomObjects(master, kCrate, 100);
    for (int id : ids) ObjectOn(builder, id)->SetSelected(true);
    const InventoryObject& crate = Template(builder, kCrate);
    // CreateItem is called directly because SpawnFrom would wait for an arrival that is not meant
    // to come.
    In(builder, [&] { Hands(builder)->CreateItem(crate); });
    // Leaves time for a request to travel to the master and back, so that the unchanged counts
    // below mean something.
    Step(60);
    EXPECT_EQ(CountObjects(master), 100);
    EXPECT_EQ(CountObjects(builder), 100);
    EXPECT_EQ(Hands(builder)->currentItemObject.Get(), nullptr);
    // "-1" is the value when no creation is pending, so the refusal came on the builder's side
    // before anything was sent.
    EXPECT_EQ(Hands(builder)->myCurrentCreatingObjPrfName, "-1") << "it never asked";
}

TEST_F(SceneLimits, BelowTheObjectLimitNothingIsTakenOut) {
    Client& master = AddPlayer({0, 0, 0});
    Client& builder = AddPlayer({6, 0, 0});
    // 99 objects plus the new one make exactly 100, so the limit is still met without removing
    // anything.
    MakeRoomObjects(master, kCrate, 99);
    ASSERT_NE(SpawnFrom(builder, kCrate), nullptr);
    Step(30);
    EXPECT_EQ(CountObjects(master), 100);
    EXPECT_EQ(CountObjects(builder), 100);
}

TEST_F(SceneLimits, AtTheVehicleLimitWithEveryVehicleTakenACarIsRefused) {
    Client& master = AddPlayer({0, 0, 0});
    Client& builder = AddPlayer({6, 0, 0});
    std::vector<int> cars = MakeRoomObjects(master, kCar, 10);
    // Checked before seating anyone: with fewer than ten cars the limit would not be reached and
    // the refusal below would prove nothing.
    ASSERT_EQ(CountVehicles(builder), 10);
    // The seats are taken on the builder's client only, which is also where the refusal is logged.
    for (int id : cars) Occupy(builder, id);
    const InventoryObject& car = Template(builder, kCar);
    In(builder, [&] { Hands(builder)->CreateItem(car); });
    Step(60);
    EXPECT_EQ(CountVehicles(master), 10);
    EXPECT_EQ(CountVehicles(builder), 10);
    EXPECT_TRUE(Logged(builder, "Too many vehicles in the scene!"));
    // Props are not held back by the vehicles.
    EXPECT_NE(SpawnFrom(builder, kCrate), nullptr);
}

TEST_F(SceneLimits, AtTheVehicleLimitTheFreeVehicleMakesWayForTheNewCar) {
    Client& master = AddPlayer({0, 0, 0});
    Client& builder = AddPlayer({6, 0, 0});
    std::vector<int> cars = MakeRoomObjects(master, kCar, 10);
    const int freeOne = cars[4];
    // Nine of the ten cars get a sitter, which leaves one candidate for removal.
    for (int id : cars)
        if (id != freeOne) Occupy(builder, id);
    InventoryObject* spawned = SpawnFrom(builder, kCar);
    ASSERT_NE(spawned, nullptr);
    ASSERT_TRUE(
        StepUntil([&] { return CountVehicles(master) == 10 && CountVehicles(builder) == 10; }));
    // Ten vehicles again on both clients would also fit a wrong removal, so the free car itself
    // has to be gone everywhere.
    for (auto& c : clients) EXPECT_EQ(ObjectOn(*c, freeOne), nullptr) << c->world->Options().name;
}

}  // namespace
}  // namespace sandboxtest

namespace sandboxtest {
namespace {

// How the held state of a car, its driving physics and its rigid body depend on one another.
class SandboxCars : public SandboxRoom {};

TEST_F(SandboxCars, ACarWithSomebodyInItReadsHeldOnEveryClient) {
    Client& owner = AddPlayer({0, 0, 0});
    Client& other = AddPlayer({6, 0, 0});
    int id = 0;
    In(owner, [&] {
        // The identifier is the same on every client, so it is kept to find the other copies.
        id = owner.net->Instantiate(kCar, Vec3(0, 0, 10), engine::Quat::Identity())->ViewId();
    });
    ASSERT_TRUE(StepUntil([&] { return ObjectOn(other, id) != nullptr; }));
    for (auto& c : clients) EXPECT_FALSE(ObjectOn(*c, id)->isSelected());
    for (auto& c : clients) {
        In(*c, [&] {
            auto* car = ObjectOn(*c, id)->GetEntity().GetComponent<game::Vehicle>();
            c->world->CreateEntity("Driver")->GetTransform().SetParent(car->PlayerPlacePivot.Get());
            // The answer is not used. The call makes the car look at its seat, and the held state
            // is read after it.
            car->AreFreeForSitting();
        });
        EXPECT_TRUE(ObjectOn(*c, id)->isSelected()) << c->world->Options().name;
        EXPECT_TRUE(ObjectOn(*c, id)->HasPlayerInside());
    }
}

// Starts three units up and is thrown forward. Ending below y = 2 shows that the car really fell,
// so the body was free to move and not merely left unfrozen.
TEST_F(SandboxCars, AThrownCarDoesNotFreezeWhereItLands) {
    Client& owner = AddPlayer({0, 0, 0});
    int id = 0;
    In(owner, [&] {
        id = owner.net->Instantiate(kCar, Vec3(0, 3, 10), engine::Quat::Identity())->ViewId();
    });
    InventoryObject* car = ObjectOn(owner, id);
    In(owner, [&] { car->Thow(Vec3(0, 0, 2)); });
    Step(120);
    EXPECT_FALSE(car->rb->IsKinematic()) << "cars roll on after touching the ground";
    EXPECT_LT(car->GetTransform().Position().y, 2.0f);
}

TEST_F(SandboxCars, AHeldCarDrivesNowhereAndGetsItsDrivingBackOnlyWhereItWasHeld) {
    Client& holder = AddPlayer({0, 0, 0});
    Client& watcher = AddPlayer({6, 0, 0});
    InventoryObject* car = SpawnFrom(holder, kCar);
    ASSERT_NE(car, nullptr);
    int id = car->ViewId();
    // Arriving in the hands is not enough: ownership and the held state are waited for separately,
    // first here and then on the watcher's copy.
    ASSERT_TRUE(StepUntil([&] { return car->networkView->IsMine() && car->isSelected(); }));
    ASSERT_TRUE(StepUntil([&] { return ObjectOn(watcher, id) && ObjectOn(watcher, id)->isSelected(); }));
    auto* vehicle = car->GetEntity().GetComponent<game::Vehicle>();
    // Whatever wakes the car while it is held, its body stays in the hands.
    In(holder, [&] { vehicle->EnablePhysics(true); });
    EXPECT_TRUE(car->rb->IsKinematic());
    EXPECT_FALSE(car->rb->UseGravity());
    // Switched off again before the release, so that PhysicsOn below can only come from letting go
    // of the car.
    In(holder, [&] { vehicle->EnablePhysics(false); });
    In(holder, [&] { Hands(holder)->DeselectCurrentItem(); });
    Step(30);
    EXPECT_FALSE(car->isSelected());
    // Driving physics and the rigid body are separate states: the first is on again after the
    // release while the body remains kinematic.
    EXPECT_TRUE(vehicle->PhysicsOn()) << "the holder's client drives it again";
    EXPECT_TRUE(car->rb->IsKinematic()) << "yet it stays where it was put";
    InventoryObject* copy = ObjectOn(watcher, id);
    EXPECT_FALSE(copy->isSelected());
    // The watcher never held the car, so the release must not switch on driving for its copy.
    EXPECT_FALSE(copy->GetEntity().GetComponent<game::Vehicle>()->PhysicsOn());
}

TEST_F(SandboxCars, GrabbingACarSwitchesItsDrivingOff) {
    Client& holder = AddPlayer({0, 0, 0});
    int id = 0;
    In(holder, [&] {
        id = holder.net->Instantiate(kCar, Vec3(0, 0, 10), engine::Quat::Identity())->ViewId();
    });
    InventoryObject* car = ObjectOn(holder, id);
    auto* vehicle = car->GetEntity().GetComponent<game::Vehicle>();
    // Driving is switched on first and checked, so that finding it off after the grab is a real
    // change.
    In(holder, [&] { vehicle->EnablePhysics(true); });
    ASSERT_TRUE(vehicle->PhysicsOn());
    // Select takes the view identifier of the hands that grab, not that of the car.
    In(holder, [&] { car->Select(Hands(holder)->ViewId()); });
    EXPECT_FALSE(vehicle->PhysicsOn());
    EXPECT_TRUE(car->rb->IsKinematic());
}

}  // namespace
}  // namespace sandboxtest
