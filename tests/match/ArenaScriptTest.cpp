// The arena: the bounce to the loading scene, the respawn and zombie points, the hidden point,
// the fair choice of respawn point and the kill volume under the map.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "match/ArenaScript.h"

using namespace engine;
using game::ArenaScript;

namespace {

// A map with `points` respawn points and, when asked, three zombie points.
std::string MapJson(int points, bool zombies) {
    // Respawn points stand in a row along x, ten units apart, and later tests work out their
    // expected positions from that.
    std::string respawns;
    for (int i = 0; i < points; ++i) {
        if (i) respawns += ",";
        // The quotes round the name are split between two raw strings: i = 3 gives the name "P3"
        // and the position [30, 1, 0].
        respawns += R"({"name": "P)" + std::to_string(i) + R"(", "position": [)" +
                    std::to_string(i * 10) + ", 1, 0]}";
    }
    // Without zombies both the reference and the container are left out, so the arena has no such
    // field at all instead of one that points to nothing.
    std::string zombieRef = zombies ? R"(, "ZombieRespawnPointsContainer": "Arena/Zombies")" : "";
    std::string zombieChildren =
        zombies ? R"(, {"name": "Zombies", "children": [{"name": "Z0", "position": [5, 0, 5]},
                      {"name": "Z1", "position": [6, 0, 6]}, {"name": "Z2", "position": [7, 0, 7]}]})"
                : "";
    return R"({"objects": [{"name": "Arena", "components": [{"type": "ArenaScript",
                "RespawnPointsContainer": "Arena/Points", "HiddenPoint": "Arena/Hidden")" +
           zombieRef + R"(}], "children": [{"name": "Points", "children": [)" + respawns +
           R"(]}, {"name": "Hidden", "position": [0, -50, 0]})" + zombieChildren + "]}]}";
}

class Arena : public match_test::CatalogueWorld {
protected:
    // The template source is static and outlives the world, so one test's function would otherwise
    // still be in force in the next.
    void TearDown() override { ArenaScript::floorTriggerTemplateSource = nullptr; }
};

TEST_F(Arena, AMapOpenedWithoutTheMenuGoesToTheLoadingScene) {
    world.Scenes().AddScene("LoadingScene", R"({"objects": [{"name": "Splash"}]})");
    world.Scenes().AddScene("Map", MapJson(10, false));
    // StartWithCatalogue is deliberately not called here: that is what makes this a map opened
    // without the menu. The change of scene is expected after one frame.
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Map"));
    EXPECT_FALSE(ArenaScript::instance);
    world.RunFrames(1);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "LoadingScene");
    EXPECT_NE(world.Find("Splash"), nullptr);
}

TEST_F(Arena, WithTheCatalogueTheArenaCollectsItsPointsInChildOrder) {
    StartWithCatalogue();
    LoadInline("Map", MapJson(12, true));
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Map");
    ArenaScript* arena = ArenaScript::instance;
    ASSERT_NE(arena, nullptr);
    ASSERT_EQ(arena->RespawnPoints.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(arena->RespawnPoints[i]);
        // Twelve points tell child order from name order: sorted by name, P10 would come before
        // P2.
        EXPECT_EQ(arena->RespawnPoints[i]->GetEntity().name, "P" + std::to_string(i));
    }
    ASSERT_EQ(arena->ZombieSpawnPoints.size(), 3u);
    EXPECT_EQ(arena->ZombieSpawnPoints[2]->GetEntity().name, "Z2");
    EXPECT_EQ(arena->GetHiddedRespawnPoint()->Position(), Vec3(0, -50, 0));
    // The map's JSON sets none of these three, so they are the component's own defaults.
    EXPECT_EQ(arena->maxInvObjectsCount, 100);
    EXPECT_EQ(arena->maxVehiclesCount, 10);
    EXPECT_FALSE(arena->isNavMeshArena);
}

TEST_F(Arena, AMapWithoutAZombieContainerHasNoZombiePoints) {
    StartWithCatalogue();
    LoadInline("Map", MapJson(10, false));
    ASSERT_TRUE(ArenaScript::instance);
    EXPECT_EQ(ArenaScript::instance->RespawnPoints.size(), 10u);
    EXPECT_TRUE(ArenaScript::instance->ZombieSpawnPoints.empty());
}

TEST_F(Arena, EveryRespawnPointIsEquallyLikely) {
    StartWithCatalogue();
    LoadInline("Map", MapJson(10, false));
    ArenaScript* arena = ArenaScript::instance;
    ASSERT_NE(arena, nullptr);
    std::map<Transform*, int> counts;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) ++counts[arena->GetRandomRespawnPoint()];
    // Every point has to turn up at least once; the sum below runs only over points that were
    // drawn.
    ASSERT_EQ(counts.size(), 10u);
    // Chi-square with 9 degrees of freedom: 27.9 is the 0.1% tail.
    double chi = 0, expected = draws / 10.0;
    for (auto& [point, n] : counts) {
        // The arena's own transform is the answer when there are no points, so it must not appear
        // among real ones.
        EXPECT_NE(point, &arena->GetTransform());
        // Each point is expected 2000 times; one drawn 2100 times adds 100 * 100 / 2000 = 5 to the
        // sum.
        chi += (n - expected) * (n - expected) / expected;
    }
    EXPECT_LT(chi, 27.9);
}

TEST_F(Arena, ARespawnNeverPutsACharacterWhereAnotherStands) {
    StartWithCatalogue();
    LoadInline("Map", MapJson(4, false));
    ArenaScript* arena = ArenaScript::instance;
    ASSERT_NE(arena, nullptr);
    // Characters at three of the four points (one a little off it): only the fourth is free.
    std::vector<Vec3> taken{{0, 1, 0}, {10.5f, 1, 0.5f}, {30, 1, 1}};
    // The choice is random, so it is repeated: one that ignored the characters would still hit the
    // free point about one time in four.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(arena->GetRandomRespawnPoint(taken)->Position(), Vec3(20, 1, 0));
    // With every point taken, any point rather than none.
    taken.push_back({20, 1, 0});
    std::map<Transform*, int> counts;
    // 400 draws make it practically certain that each of the four points comes up if all are still
    // in the choice.
    for (int i = 0; i < 400; ++i) ++counts[arena->GetRandomRespawnPoint(taken)];
    EXPECT_EQ(counts.size(), 4u);
}

TEST_F(Arena, PlayersThatEnterTogetherTakeThePointsTheirSeatsName) {
    StartWithCatalogue();
    LoadInline("Map", MapJson(10, false));
    ArenaScript* arena = ArenaScript::instance;
    ASSERT_NE(arena, nullptr);
    // With nobody in the way the seat number is the index: seat 3 gets P3 at x = 30.
    EXPECT_EQ(arena->GetRespawnPoint(3, {})->Position(), Vec3(30, 1, 0));
    // Counted round the list.
    EXPECT_EQ(arena->GetRespawnPoint(13, {})->Position(), Vec3(30, 1, 0));
    // A taken point sends the player to a free one instead.
    std::vector<Vec3> taken{{30, 1, 0}};
    // Repeated because the replacement point may be chosen at random.
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(arena->GetRespawnPoint(3, taken)->Position(), Vec3(30, 1, 0));
}

TEST_F(Arena, EveryWaitingPlayerHasAPlaceOfItsOwnBesideTheHiddenPoint) {
    StartWithCatalogue();
    std::string map = MapJson(10, false);
    std::string hidden = R"({"name": "Hidden", "position": [0, -50, 0]})";
    // The text searched for must match what MapJson writes to the letter; otherwise find returns
    // npos and replace throws. The children's positions are relative to the hidden point, so H0 at
    // [-2, 0, 0] ends up at (-2, -50, 0).
    map.replace(map.find(hidden), hidden.size(),
                R"({"name": "Hidden", "position": [0, -50, 0], "children": [
                      {"name": "H0", "position": [-2, 0, 0]}, {"name": "H1", "position": [0, 0, 0]},
                      {"name": "H2", "position": [2, 0, 0]}]})");
    LoadInline("Map", map);
    ArenaScript* arena = ArenaScript::instance;
    ASSERT_NE(arena, nullptr);
    ASSERT_EQ(arena->HiddenPlaces.size(), 3u);
    EXPECT_EQ(arena->GetHiddenPlace(0)->Position(), Vec3(-2, -50, 0));
    EXPECT_EQ(arena->GetHiddenPlace(1)->Position(), Vec3(0, -50, 0));
    EXPECT_EQ(arena->GetHiddenPlace(2)->Position(), Vec3(2, -50, 0));
    // Seats are counted round the places: 4 % 3 = 1, which is H1.
    EXPECT_EQ(arena->GetHiddenPlace(4)->Position(), Vec3(0, -50, 0));
}

TEST_F(Arena, AHiddenPointWithoutPlacesHoldsEveryoneItself) {
    StartWithCatalogue();
    LoadInline("Map", MapJson(10, false));
    ArenaScript* arena = ArenaScript::instance;
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(arena->HiddenPlaces.empty());
    // With no places under it, the hidden point serves any seat number, even 5.
    EXPECT_EQ(arena->GetHiddenPlace(5)->Position(), Vec3(0, -50, 0));
}

TEST_F(Arena, AnArenaWithoutPointsStillAnswersWithAPlaceAndSaysWhy) {
    StartWithCatalogue();
    LoadInline("Map", R"({"objects": [{"name": "Arena", "position": [3, 4, 5],
                                       "components": [{"type": "ArenaScript"}]}]})");
    ArenaScript* arena = ArenaScript::instance;
    ASSERT_NE(arena, nullptr);
    // Cleared after loading, so the two messages checked below have to come from the calls that
    // ask for a point.
    world.Logs().Clear();
    // The arena itself stands at (3, 4, 5), and its own transform is the fallback for both calls.
    EXPECT_EQ(arena->GetRandomRespawnPoint()->Position(), Vec3(3, 4, 5));
    EXPECT_EQ(arena->GetHiddedRespawnPoint()->Position(), Vec3(3, 4, 5));
    EXPECT_TRUE(world.Logs().Contains("no respawn points"));
    EXPECT_TRUE(world.Logs().Contains("no hidden point"));
}

TEST_F(Arena, TheFloorTriggerIsPlacedFlatNinetyUnitsBelowTheOrigin) {
    StartWithCatalogue();
    ASSERT_TRUE(world.Templates().AddFromJson("KillVolume", R"({"name": "KillVolume"})"));
    // The template and its source are set before the map loads, because the volume is looked for
    // straight after loading, with no frame run in between.
    ArenaScript::floorTriggerTemplateSource = [] { return std::string("KillVolume"); };
    LoadInline("Map", MapJson(10, false));
    Entity* volume = world.Find("KillVolume(Clone)");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetTransform().Position(), Vec3(0, -90, 0));
    // Turned -90 degrees about x: its forward points straight up.
    Vec3 forward = volume->GetTransform().Forward();
    EXPECT_NEAR(forward.y, 1, 1e-5);
    EXPECT_NEAR(std::abs(forward.x) + std::abs(forward.z), 0, 1e-5);
}

TEST_F(Arena, WithoutAFloorTriggerTemplateNothingIsPlaced) {
    StartWithCatalogue();
    // An empty name stands for no template: the arena still loads, places nothing and logs the
    // reason.
    ArenaScript::floorTriggerTemplateSource = [] { return std::string(); };
    // Counted after the catalogue has started, so the difference holds only what loading the map
    // added. A volume placed by mistake would make it 14 instead of 13.
    size_t before = world.EntityCount();
    LoadInline("Map", MapJson(10, false));
    ASSERT_TRUE(ArenaScript::instance);
    // The map's own objects only: the arena, its two containers' points and the hidden point.
    EXPECT_EQ(world.EntityCount() - before, 1u + 1u + 10u + 1u);
    EXPECT_TRUE(world.Logs().Contains("no floor trigger template"));
}

}  // namespace
