// The vehicles the maps bring: every map with roads or runways has something to drive, of the
// kinds its name calls for, standing free on solid ground with its own view on the map.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "vehicles/Vehicle.h"

using namespace engine;

namespace {

// One row per map. MapsBring loads the map by its name, looks at each vehicle it finds there, and
// at the end compares the kinds it met with the row's list.
struct MapVehicles {
    const char* map;
    std::vector<game::VehicleType> kinds;  // at least one of each
};

// The lists are minimums: a further kind on a map does not fail the test. Each name is both the
// scene to load and the test's suffix, so it must match the scene and hold letters and digits
// only.
const MapVehicles kMaps[] = {
    {"BigParking", {game::VehicleType::Car, game::VehicleType::Moto}},
    {"City", {game::VehicleType::Car, game::VehicleType::Moto, game::VehicleType::Heli}},
    {"Airport", {game::VehicleType::Plane, game::VehicleType::Heli, game::VehicleType::Car}},
    {"Port", {game::VehicleType::Car, game::VehicleType::Heli}},
    {"Farm", {game::VehicleType::Horse, game::VehicleType::Car}},
    {"MilitaryBase", {game::VehicleType::Car, game::VehicleType::Heli, game::VehicleType::Plane}},
    {"RaceTrack1", {game::VehicleType::Car, game::VehicleType::Moto}},
    {"RaceTrack2", {game::VehicleType::Car, game::VehicleType::Moto}},
    {"Circuit02", {game::VehicleType::Car}},
    {"Stunts", {game::VehicleType::Car, game::VehicleType::Moto}},
    {"ZombieTown2", {game::VehicleType::Car}},
};

class MapsBring : public ::testing::TestWithParam<MapVehicles> {
protected:
    void SetUp() override {
        // The echo setting is not part of this test's world, so it would carry over to later
        // tests. TearDown turns it back on, and GoogleTest runs TearDown even when an ASSERT in
        // SetUp fails.
        Log::SetEcho(false);
        World::Scope scope(world);
        // A scene holding nothing but a DataModel is loaded and run for one frame before the map
        // is.
        world.Scenes().AddScene(
            "TestMenu",
            R"({"objects": [{"name": "DataModel", "components": [{"type": "DataModel"}]}]})");
        ASSERT_TRUE(world.Scenes().LoadSceneNow("TestMenu"));
        world.RunFrames(1);
        ASSERT_TRUE(world.Scenes().LoadSceneNow(GetParam().map)) << LastError();
        world.RunFrames(1);
    }
    void TearDown() override { Log::SetEcho(true); }
    // Collects all the error lines logged so far, one per line, not just the last. SetUp prints
    // them when the map fails to load.
    std::string LastError() {
        std::string out;
        for (const auto& line : world.Logs().Lines())
            if (line.level == LogLevel::Error) out += line.text + "\n";
        return out;
    }
    World world;
};

TEST_P(MapsBring, VehiclesOfItsKindsStandingFreeOnTheGround) {
    World::Scope scope(world);
    std::vector<game::Vehicle*> vehicles = world.FindObjectsOfType<game::Vehicle>();
    std::set<game::VehicleType> kinds;
    std::set<int> views;
    for (game::Vehicle* v : vehicles) {
        kinds.insert(v->vehicleType);
        auto* view = v->VehicleView();
        ASSERT_NE(view, nullptr);
        EXPECT_GT(view->ViewId(), 0) << v->GetEntity().name;
        // insert() reports false in second when the id is already in the set, which is how two
        // vehicles with the same view id are caught.
        EXPECT_TRUE(views.insert(view->ViewId()).second)
            << "two vehicles share view " << view->ViewId();
        EXPECT_EQ(view->ownershipOption, ViewOwnership::Takeover)
            << "a driver must be able to take it";
        Vec3 at = v->GetTransform().Position();
        RaycastHit hit;
        // The ray starts 1 above the vehicle's position and is 3 long, so ground down to 2 below
        // that position counts.
        EXPECT_TRUE(Physics::Raycast(at + Vec3(0, 1, 0), Vec3(0, -1, 0), &hit, 3,
                                     Layers::DefaultRaycastMask(), QueryTriggerInteraction::Ignore))
            << v->GetEntity().name << " has no ground under it";
        std::string blockers;
        // The sphere's centre is 1.3 up and its radius is 1, so it spans 0.3 to 2.3 above the
        // vehicle's position and flat ground at its foot is not counted. The vehicle's own
        // colliders, on itself or its children, are left out of the list.
        for (Collider* c :
             Physics::OverlapSphere(at + Vec3(0, 1.3f, 0), 1.0f, Layers::DefaultRaycastMask(),
                                    QueryTriggerInteraction::Ignore))
            if (!c->GetTransform().IsChildOf(v->GetTransform()) &&
                &c->GetEntity() != &v->GetEntity())
                blockers += c->GetEntity().name + " ";
        EXPECT_EQ(blockers, "") << v->GetEntity().name << " stands in something";
    }
    // Checked after the loop, once the kinds of all the vehicles have been gathered. A map without
    // any vehicle skips the loop and fails here.
    for (game::VehicleType kind : GetParam().kinds)
        EXPECT_TRUE(kinds.count(kind))
            << "no " << engine::EnumInfo<game::VehicleType>::Name(kind) << " on " << GetParam().map;
    // An error logged while the map was loading fails the test too, even if the vehicles
    // themselves are fine.
    for (const auto& line : world.Logs().Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Maps, MapsBring, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.map); });

}  // namespace
