// Every map of the game, loaded as the game loads it: each has its arena with enough respawn
// points on solid ground, a hidden point, an overview camera, and the size it should have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "core/CatalogueEnums.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "match/ArenaScript.h"

using namespace engine;
using game::ArenaScript;

namespace {

// One row per map; the flags choose which expectations the tests below apply to it.
struct MapCase {
    const char* name;
    bool interior;  // rooms and halls may be smaller than the open maps
    bool zombies;
};

// In the order of the map identifiers.
const MapCase kMaps[] = {
    {"MilitaryBase", false, false},   {"City", false, false},
    {"Airport", false, false},        {"Office", true, false},
    {"Sandbox", false, false},        {"CrashedAtomicStation", false, false},
    {"House", true, false},           {"Sandbox2", false, false},
    {"BigParking", false, false},     {"Farm", false, false},
    {"ZArena1", false, true},         {"ZombieTown2", false, true},
    {"Islands", false, false},        {"Port", false, false},
    {"Circuit02", false, false},      {"Empty", false, false},
    {"Sandbox3", false, false},       {"RaceTrack1", false, false},
    {"RaceTrack2", false, false},     {"House004", true, false},
    {"Classroom", true, false},       {"ModernHome", true, false},
    {"Space", false, false},          {"SpaceStation", false, false},
    {"SpaceHangar", true, false},     {"PiratesIsland", false, false},
    {"FunPhysicsBase", false, false}, {"Stunts", false, false},
};

std::string Describe(const Vec3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ")";
}

constexpr float kOpenMapSize = 150;
constexpr float kGroundReach = 3;  // a point floats at most this far above its floor

// GoogleTest runs each TEST_P of this fixture once per row of kMaps, with a fresh fixture and the
// map loaded anew.
class MapScenes : public match_test::CatalogueWorld, public ::testing::WithParamInterface<MapCase> {
protected:
    void SetUp() override {
        // Has to come before the scene is loaded: without the catalogue the arena would send the
        // game to the loading scene.
        StartWithCatalogue();
        ASSERT_TRUE(world.Scenes().LoadSceneNow(GetParam().name));
        // A change of scene would take effect in this frame, so the name is compared after it.
        world.RunFrames(1);
        ASSERT_EQ(world.Scenes().ActiveSceneName(), GetParam().name);
        arena = ArenaScript::instance;
        ASSERT_NE(arena, nullptr);
    }

    // Triggers are ignored, so a pickup's or kill volume's trigger does not pass for a floor. When
    // the ray finds nothing within three units, the result is false.
    static bool GroundBelow(const Vec3& p, RaycastHit* hit = nullptr) {
        return Physics::Raycast(p, Vec3(0, -1, 0), hit, kGroundReach, Layers::DefaultRaycastMask(),
                                QueryTriggerInteraction::Ignore);
    }
    // What a character's body standing on the point would be stuck in ("" when nothing).
    static std::string Blockers(const Vec3& floorPoint) {
        // The sphere spans 0.6 to 1.4 units above the floor (centre 1.0, radius 0.4). It therefore
        // clears a level floor, and obstacles lower than 0.6 do not count as blocking.
        std::string names;
        for (Collider* c :
             Physics::OverlapSphere(floorPoint + Vec3(0, 1.0f, 0), 0.4f,
                                    Layers::DefaultRaycastMask(), QueryTriggerInteraction::Ignore))
            names += (names.empty() ? "" : ", ") + c->GetEntity().name;
        return names;
    }
    // The seen, solid part of the map: colliders that are also drawn.
    Bounds VisibleSolidBounds() {
        // A map without this object fails the test here and gives back a default box, since a
        // function that returns a value cannot use ASSERT.
        Entity* level = world.Find("Level");
        EXPECT_NE(level, nullptr);
        Bounds b;
        bool first = true;
        if (!level) return b;
        for (Collider* c : level->GetComponentsInChildren<Collider>()) {
            // Colliders that are not drawn, such as unseen border walls, would make a map count as
            // larger than it looks.
            if (c->IsTrigger() || !c->GetEntity().GetComponent<MeshRenderer>()) continue;
            // The first box replaces the default one; growing the default box instead would pull
            // its own place into the result.
            if (first)
                b = c->GetBounds();
            else
                b.Encapsulate(c->GetBounds());
            first = false;
        }
        return b;
    }

    ArenaScript* arena = nullptr;
};

TEST_P(MapScenes, HasAtLeastTenRespawnPointsOnFreeGround) {
    ASSERT_GE(arena->RespawnPoints.size(), 10u);
    for (auto& point : arena->RespawnPoints) {
        ASSERT_TRUE(point);
        Vec3 p = point->Position();
        RaycastHit hit;
        EXPECT_TRUE(GroundBelow(p, &hit)) << point->GetEntity().name << " at " << Describe(p);
        // When the ray missed there is no floor to stand on, and the failure has already been
        // recorded.
        if (hit.collider) {
            // Tested from the floor that was hit, not from the point, which may float up to three
            // units above it.
            EXPECT_EQ(Blockers(hit.point), "") << point->GetEntity().name << " is stuck";
        }
    }
}

// A new character faces north, and the third-person camera opens behind its right shoulder,
// this far back and up from the character's feet.
const Vec3 kCameraFromFeet{0.9f, 1.6f, -3.6f};
// Most of the camera's way back: a wall nearer pulls it in and the character fills the screen.
constexpr float kCameraRoom = 3.0f;

// The name of the first solid thing within `reach` of the character's right shoulder, looking
// north (+1) or south (-1), standing on the floor under `point` ("" when nothing, or no floor:
// the test above reports that).
std::string InTheWayOfTheShoulder(const Vec3& point, float northOrSouth, float reach) {
    RaycastHit floor;
    if (!Physics::Raycast(point, Vec3(0, -1, 0), &floor, kGroundReach,
                          Layers::DefaultRaycastMask(), QueryTriggerInteraction::Ignore))
        return "";
    Vec3 shoulder = floor.point + Vec3(kCameraFromFeet.x, kCameraFromFeet.y, 0);
    RaycastHit hit;
    if (!Physics::Raycast(shoulder, Vec3(0, 0, northOrSouth), &hit, reach,
                          Layers::DefaultRaycastMask(), QueryTriggerInteraction::Ignore))
        return "";
    return hit.collider->GetEntity().name;
}

TEST_P(MapScenes, EveryRespawnPointLeavesTheCameraRoomBehindTheCharacter) {
    for (auto& point : arena->RespawnPoints)
        EXPECT_EQ(InTheWayOfTheShoulder(point->Position(), -1, kCameraRoom), "")
            << point->GetEntity().name << " at " << Describe(point->Position())
            << ": the camera is pressed against it";
}

// The view a new player gets: looking north over the character's shoulder, not into a wall.
constexpr float kClearViewAhead = 4.0f;

TEST_P(MapScenes, EveryRespawnPointLooksNorthPastTheNearestWall) {
    for (auto& point : arena->RespawnPoints)
        EXPECT_EQ(InTheWayOfTheShoulder(point->Position(), 1, kClearViewAhead), "")
            << point->GetEntity().name << " at " << Describe(point->Position())
            << " faces it";
}

// Walking straight out from a respawn point, a player meets a wall or a rail before the floor
// ends over nothing: no map lets one stroll off its edge. A jump does not clear the barrier.
TEST_P(MapScenes, NoWalkFromARespawnPointStepsOffIntoTheVoid) {
    constexpr int kHeadings = 16;
    constexpr float kStep = 0.5f;
    constexpr float kMaxWalk = 200;
    constexpr float kKneeHeight = 0.3f;
    constexpr float kJumpHeight = 2.5f;
    constexpr float kLowestFloor = 60;  // deeper than this is the void
    constexpr float kBody = 0.3f;       // the walker stops this short of a wall
    for (auto& point : arena->RespawnPoints) {
        RaycastHit floor;
        if (!GroundBelow(point->Position(), &floor)) continue;
        for (int k = 0; k < kHeadings; ++k) {
            float a = 6.2831853f * k / kHeadings;
            Vec3 dir{std::sin(a), 0, std::cos(a)};
            Vec3 feet = floor.point;
            for (float walked = 0; walked < kMaxWalk; walked += kStep) {
                RaycastHit hit;
                bool wall = false;
                for (float h : {kKneeHeight, kJumpHeight})
                    wall = wall || Physics::Raycast(feet + Vec3(0, h, 0), dir, &hit, kStep + kBody,
                                                    Layers::DefaultRaycastMask(),
                                                    QueryTriggerInteraction::Ignore);
                if (wall) break;
                Vec3 next = feet + dir * kStep;
                if (!Physics::Raycast(next + Vec3(0, kKneeHeight, 0), Vec3(0, -1, 0), &hit,
                                      kLowestFloor, Layers::DefaultRaycastMask(),
                                      QueryTriggerInteraction::Ignore)) {
                    ADD_FAILURE() << "from " << point->GetEntity().name << " heading "
                                  << 360 * k / kHeadings << " the floor ends at "
                                  << Describe(next);
                    break;
                }
                feet = hit.point;
            }
        }
    }
}

TEST_P(MapScenes, HidesWaitingCharactersOutOfPlay) {
    Transform* hidden = arena->GetHiddedRespawnPoint();
    // The arena returns its own transform when no hidden point is set, so getting that one back
    // means that it is missing.
    ASSERT_NE(hidden, &arena->GetTransform()) << "no hidden point";
    EXPECT_TRUE(GroundBelow(hidden->Position()));
    // Nobody in play sees or reaches it: it lies well below every respawn point.
    for (auto& point : arena->RespawnPoints)
        EXPECT_LT(hidden->Position().y, point->Position().y - 20);
}

TEST_P(MapScenes, TheHiddenRoomHoldsTenWaitingPlayersApartOnItsFloor) {
    ASSERT_GE(arena->HiddenPlaces.size(), 10u);
    std::vector<Vec3> places;
    for (int seat = 0; seat < 10; ++seat) places.push_back(arena->GetHiddenPlace(seat)->Position());
    for (size_t i = 0; i < places.size(); ++i) {
        RaycastHit hit;
        EXPECT_TRUE(GroundBelow(places[i], &hit)) << "place " << i;
        if (hit.collider) {
            EXPECT_EQ(Blockers(hit.point), "") << "place " << i << " is in a wall";
        }
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE((places[i] - places[j]).Magnitude(), ArenaScript::kRespawnClearance)
                << "places " << j << " and " << i;
    }
}

TEST_P(MapScenes, AKillVolumeLiesBelowTheWholeMapAndFarAroundIt) {
    Entity* volume = world.Find("FloorTrigger(Clone)");
    ASSERT_NE(volume, nullptr) << "no kill volume under the map";
    Collider* trigger = volume->GetComponent<Collider>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_TRUE(trigger->IsTrigger());
    Bounds v = trigger->GetBounds();
    // Everything solid, the hidden room included.
    Bounds map;
    bool first = true;
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        if (c->IsTrigger()) continue;
        if (first)
            map = c->GetBounds();
        else
            map.Encapsulate(c->GetBounds());
        first = false;
    }
    ASSERT_FALSE(first);
    EXPECT_LT(v.Max().y, map.Min().y - 10) << "the volume touches the map";
    // A character that leaves the map flying still lands in it.
    constexpr float kReach = 400;
    EXPECT_LT(v.Min().x, map.Min().x - kReach);
    EXPECT_GT(v.Max().x, map.Max().x + kReach);
    EXPECT_LT(v.Min().z, map.Min().z - kReach);
    EXPECT_GT(v.Max().z, map.Max().z + kReach);
    // Far thicker than anything falls in one physics step.
    EXPECT_GE(v.Size().y, 10);
}

TEST_P(MapScenes, ZombiesSpawnOnlyOnZombieMapsAndFindTheirWay) {
    if (!GetParam().zombies) {
        EXPECT_TRUE(arena->ZombieSpawnPoints.empty());
        return;
    }
    EXPECT_GE(arena->ZombieSpawnPoints.size(), 4u);
    for (auto& point : arena->ZombieSpawnPoints)
        EXPECT_TRUE(GroundBelow(point->Position())) << point->GetEntity().name;
    // Zombie maps have a navigation mesh, and from every spawn point it leads to the players.
    ASSERT_TRUE(arena->isNavMeshArena);
    NavigationWorld* nav = NavigationWorld::Of(world);
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->EnsureMesh());
    Vec3 target = arena->RespawnPoints[0]->Position();
    for (auto& spawn : arena->ZombieSpawnPoints) {
        std::vector<Vec3> corners;
        EXPECT_EQ(nav->CalculatePath(spawn->Position(), target, corners),
                  NavMeshPathStatus::PathComplete)
            << spawn->GetEntity().name;
    }
    // No player comes into the match where a zombie cannot follow.
    Vec3 gate = arena->ZombieSpawnPoints[0]->Position();
    for (auto& respawn : arena->RespawnPoints) {
        std::vector<Vec3> corners;
        EXPECT_EQ(nav->CalculatePath(gate, respawn->Position(), corners),
                  NavMeshPathStatus::PathComplete)
            << respawn->GetEntity().name << " at " << respawn->Position().x << ", "
            << respawn->Position().y << ", " << respawn->Position().z;
    }
}

TEST_P(MapScenes, PickupsLieWithinReachOfTheFloor) {
    int hearts = 0;
    // The loop checks the floor under both kinds but counts the hearts alone; the ammunition is
    // counted by its own search afterwards.
    for (const char* tag : {"Life", "Ammo"}) {
        for (Entity* e : world.FindAllWithTag(tag)) {
            EXPECT_TRUE(GroundBelow(e->GetTransform().Position())) << e->name;
            if (std::string(tag) == "Life") ++hearts;
        }
    }
    EXPECT_GE(hearts, 3);
    EXPECT_GE(world.FindAllWithTag("Ammo").size(), 3u);
}

TEST_P(MapScenes, IsBigEnoughUnlessItIsARoom) {
    Bounds b = VisibleSolidBounds();
    // Width and depth are both checked, height is not: a hall of 40 by 40 passes, an open map of
    // 200 by 100 does not.
    if (GetParam().interior) {
        EXPECT_GE(b.Size().x, 40);
        EXPECT_GE(b.Size().z, 40);
    } else {
        EXPECT_GE(b.Size().x, kOpenMapSize);
        EXPECT_GE(b.Size().z, kOpenMapSize);
    }
}

TEST_P(MapScenes, TheOverviewCameraLooksAtThePlayingArea) {
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The middle of the respawn points is in the picture, in front of the camera.
    Vec3 centre;
    for (auto& point : arena->RespawnPoints) centre += point->Position();
    centre = centre * (1.0f / arena->RespawnPoints.size());
    // The viewport runs from 0 to 1 across the picture, and z is the distance in front of the
    // camera. The test of z is needed because a point behind the camera can also project into that
    // range. The limits of 0.1 and 0.9 keep the middle off the edges.
    Vec3 v = camera->WorldToViewportPoint(centre);
    EXPECT_GT(v.z, 0);
    EXPECT_GT(v.x, 0.1f);
    EXPECT_LT(v.x, 0.9f);
    EXPECT_GT(v.y, 0.1f);
    EXPECT_LT(v.y, 0.9f);
}

TEST_P(MapScenes, EveryShapeHasItsMeshAndMaterials) {
    // A set, so a material missing from a hundred shapes is reported once.
    std::set<std::string> missing;
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->mesh.Get()) missing.insert("mesh " + r->mesh.Name());
        for (auto& m : r->materials)
            if (!m.Get()) missing.insert("material " + m.Name());
    }
    // Does not end the test, so one run lists all the missing names.
    for (const std::string& m : missing) ADD_FAILURE() << m;
}

TEST_P(MapScenes, LoadsWithoutErrors) {
    // SetUp does not clear the log, so errors from the start-up and the first frame count as well.
    for (const LogLine& line : world.Logs().Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST(MapList, OneSceneForEveryMapIdentifier) {
    // The size is asserted first because the loop indexes the table. The position in kMaps is the
    // identifier's number, so a new map needs its row at the matching place and both counts of 28
    // raised.
    ASSERT_EQ(std::size(kMaps), 28u);
    for (int id = 0; id < 28; ++id) {
        std::string name = engine::EnumName(static_cast<game::MapID>(id));
        EXPECT_EQ(name, kMaps[id].name);
    }
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of MapCase;
// otherwise failures would print the raw bytes of the struct.
void PrintTo(const MapCase& c, std::ostream* out) {
    *out << c.name;
}

// Becomes the end of the test name, as in AllMaps/MapScenes.LoadsWithoutErrors/City. GoogleTest
// accepts letters, digits and underscores here and needs the names to be unique, which binds the
// names in kMaps too.
std::string CaseName(const ::testing::TestParamInfo<MapCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(AllMaps, MapScenes, ::testing::ValuesIn(kMaps), CaseName);

}  // namespace
