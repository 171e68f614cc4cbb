// The game's own vehicles from the inventory: each one arrives in the hands of the player who
// asked for it on every client, owned by that player, with its driving off while it is held, and
// gets its driving back on the holder's client only once it is let go.
#include <gtest/gtest.h>

#include <string>

#include "SandboxRoom.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/InventoryCarObject.h"
#include "vehicles/Vehicle.h"

using game::InventoryObject;

namespace sandboxtest {
namespace {

class ShippedVehicle : public SandboxRoom, public testing::WithParamInterface<const char*> {};

TEST_P(ShippedVehicle, ArrivesHeldByTheAskerAndDrivesOnlyOnceLetGo) {
    // The master only makes it; the player who asks is another, away from the middle.
    Client& watcher = AddPlayer({8, 0, 0});
    Client& builder = AddPlayer({30, 0, 30});
    InventoryObject* spawned = SpawnFrom(builder, GetParam());
    ASSERT_NE(spawned, nullptr) << GetParam() << " did not arrive";
    ASSERT_NE(dynamic_cast<game::InventoryCarObject*>(spawned), nullptr);
    int id = spawned->ViewId();
    ASSERT_TRUE(StepUntil([&] {
        InventoryObject* copy = ObjectOn(watcher, id);
        return spawned->IsMine() && copy && copy->isSelected();
    })) << "the asker owns it and the others see it held";
    for (InventoryObject* shown : {spawned, ObjectOn(watcher, id)}) {
        engine::Vec3 apart = shown->GetTransform().Position() - builder.player->GetTransform().Position();
        EXPECT_LT(apart.Magnitude(), 15.0f) << "it arrives in front of the one who asked";
    }
    auto* vehicle = spawned->GetEntity().GetComponent<game::Vehicle>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_TRUE(spawned->isSelected());
    EXPECT_FALSE(vehicle->PhysicsOn()) << "no driving in the hands";
    if (engine::Rigidbody* body = spawned->rb.Get()) EXPECT_TRUE(body->IsKinematic());

    In(builder, [&] { Hands(builder)->DeselectCurrentItem(); });
    Step(30);
    EXPECT_FALSE(spawned->isSelected());
    EXPECT_TRUE(vehicle->PhysicsOn()) << "the holder's client drives it again";
    InventoryObject* copy = ObjectOn(watcher, id);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isSelected());
    EXPECT_FALSE(copy->GetEntity().GetComponent<game::Vehicle>()->PhysicsOn());
}

std::string VehicleName(const testing::TestParamInfo<const char*>& info) {
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(FromTheInventory, ShippedVehicle,
                         testing::Values("Car_Sedan", "Car_Pickup", "Car_Motorbike", "Car_Police",
                                         "Car_StockCar", "Car_MonsterTruck", "Air_Biplane",
                                         "Air_Helicopter", "Air_JetPlane", "Air_PoliceHelicopter"),
                         VehicleName);

}  // namespace
}  // namespace sandboxtest
