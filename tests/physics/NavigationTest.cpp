// The navigation mesh built from static colliders and the agent that walks on it.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/debug/DebugDraw.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Navigation is stepped in frames of a sixtieth of a second, not the 0.02 s that Steps uses.
constexpr double kNavFrame = 1.0 / 60;

class Navigation : public PhysicsTest {
protected:
    // The floor reaches 20 units each way. The wall covers x from -5 to 5 and z from -0.5 to 0.5,
    // so a way across has to go round one of its ends.
    void SetUp() override {
        Floor(20);
        // A wall across the straight way from (0, 0, -5) to (0, 0, 5).
        Box("Wall", {0, 1, 0}, {10, 2, 1});
    }
    NavMeshAgent* Agent(const Vec3& at) {
        Entity* e = world.CreateEntity("Zombie");
        e->GetTransform().SetPosition(at);
        auto* agent = e->AddComponent<NavMeshAgent>();
        // Without this frame the agent would not yet stand on the mesh, and the callers ask for
        // paths straight away.
        world.Step(kNavFrame);  // placed on its first frame
        return agent;
    }
    // Frames until the agent stands still at its end, at most `seconds`.
    void WalkUntilArrived(NavMeshAgent* agent, double seconds) {
        // For 20 seconds this is 1200 frames. Running out of time is not reported, so callers
        // check the position themselves.
        for (int i = 0; i < seconds / kNavFrame; ++i) {
            world.Step(kNavFrame);
            // Both conditions are needed: an agent may still be moving when it is close, and it
            // also stands still before it has set off.
            if (agent->RemainingDistance() < 0.05f && agent->Velocity().Magnitude() < 0.05f) return;
        }
    }
    Vec3 Where(NavMeshAgent* agent) { return agent->GetTransform().Position(); }
};

TEST_F(Navigation, AnAgentWalksAroundAnObstacleToItsDestination) {
    NavMeshAgent* agent = Agent({0, 0, -5});
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(agent->HasPath());
    // The way round the wall is longer than the straight line.
    EXPECT_GT(agent->RemainingDistance(), 14);
    float widest = 0;
    // The loop is written out instead of using WalkUntilArrived, because position and speed are
    // checked in every frame.
    for (int i = 0; i < 20 / kNavFrame; ++i) {
        world.Step(kNavFrame);
        Vec3 p = Where(agent);
        widest = std::max(widest, std::fabs(p.x));
        ASSERT_FALSE(std::fabs(p.x) < 5 && std::fabs(p.z) < 0.5f) << "walked through the wall";
        EXPECT_LE(agent->Velocity().Magnitude(), agent->speed + 0.01f);
        if (agent->RemainingDistance() < 0.05f && agent->Velocity().Magnitude() < 0.05f) break;
    }
    EXPECT_GT(widest, 5);
    EXPECT_LT(Vec3::Distance(Where(agent), {0, 0, 5}), 0.1f);
    EXPECT_NEAR(Where(agent).y, 0, 0.15f);
}

TEST_F(Navigation, ADestinationOffTheMeshMeansItsNearestPoint) {
    NavMeshAgent* agent = Agent({0, 0, 5});
    ASSERT_TRUE(agent->SetDestination({0, 6, 30}));  // beyond the floor's edge, in the air
    EXPECT_NEAR(agent->Destination().x, 0, 0.2f);
    // The floor ends at z = 20. The nearest mesh point lies a little inside that edge.
    EXPECT_GT(agent->Destination().z, 19);
    EXPECT_LT(agent->Destination().z, 20);
    EXPECT_NEAR(agent->Destination().y, 0, 0.15f);
    WalkUntilArrived(agent, 20);
    // Only the horizontal offset is compared. The destination lies on the mesh, which may be
    // slightly above the floor, while the agent stands on the floor itself.
    Vec3 off = Where(agent) - agent->Destination();
    EXPECT_LT(Vec2(off.x, off.z).Magnitude(), 0.05f);
    EXPECT_NEAR(Where(agent).y, 0, 0.01f);  // it stands on the floor itself
}

TEST_F(Navigation, ADisabledAgentLeavesItsTransformAlone) {
    NavMeshAgent* agent = Agent({0, 0, -5});
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    world.RunFrames(30);
    agent->SetEnabled(false);
    // The new place is in the air on purpose: an agent still at work would pull it back down or
    // walk it on.
    agent->GetTransform().SetPosition({-3, 2, -8});
    world.RunFrames(60);
    EXPECT_EQ(Where(agent), Vec3(-3, 2, -8));
    agent->SetEnabled(true);
    // Once enabled again, the agent sets out from the place it was moved to, with its destination
    // given anew.
    agent->SetDestination({8, 0, -5});
    WalkUntilArrived(agent, 20);
    EXPECT_LT(Vec3::Distance(Where(agent), {8, 0, -5}), 0.1f);
}

TEST_F(Navigation, StopHoldsTheAgentAndResumeLetsItGoOn) {
    NavMeshAgent* agent = Agent({0, 0, -5});
    agent->SetDestination({10, 0, -5});
    world.RunFrames(60);
    agent->Stop();
    EXPECT_TRUE(agent->IsStopped());
    // The agent gets a second to come to rest before its place is noted, so slowing down does not
    // count as movement.
    world.RunFrames(60);
    Vec3 held = Where(agent);
    world.RunFrames(30);
    EXPECT_LT(Vec3::Distance(Where(agent), held), 1e-4f);
    EXPECT_LT(agent->Velocity().Magnitude(), 1e-3f);
    // No new destination is given, so the path must have survived the stop.
    agent->Resume();
    world.RunFrames(30);
    EXPECT_GT(Where(agent).x, held.x + 0.5f);
}

TEST_F(Navigation, SpeedIsReachedThroughAcceleration) {
    NavMeshAgent* agent = Agent({-15, 0, -10});
    agent->speed = 4;
    agent->acceleration = 8;
    agent->SetDestination({15, 0, -10});
    // An acceleration of 8 for 0.1 s gives 0.8. The full speed of 4 takes 0.5 s, so another 60
    // frames are plenty, and the goal 30 units away is still too far for slowing down.
    world.RunFrames(6);  // 0.1 s: at most 0.8 units per second yet
    EXPECT_LT(agent->Velocity().Magnitude(), 0.85f);
    world.RunFrames(60);
    EXPECT_NEAR(agent->Velocity().Magnitude(), 4, 0.05f);
    // It turns to face where it goes.
    EXPECT_GT(agent->GetTransform().Forward().x, 0.95f);
}

TEST_F(Navigation, WarpPlacesTheAgentAndIsOnNavMeshTellsWhereItStands) {
    NavMeshAgent* agent = Agent({0, 0, -5});
    agent->SetDestination({0, 0, 5});
    ASSERT_TRUE(agent->Warp({6, 0, 8}));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(Vec3::Distance(Where(agent), {6, 0, 8}), 0.1f);
    // Extra frames show that the old destination at (0, 0, 5) no longer draws the agent.
    world.RunFrames(10);
    EXPECT_LT(Vec3::Distance(Where(agent), {6, 0, 8}), 0.1f);

    // This point is far beyond the floor's edge at 20. The agent is neither moved to the nearest
    // mesh nor given a path. It stays put and the refusal is logged.
    NavMeshAgent* lost = Agent({100, 0, 100});
    EXPECT_FALSE(lost->IsOnNavMesh());
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    EXPECT_TRUE(world.Logs().Contains("not active on a navigation mesh"));
    EXPECT_EQ(lost->GetTransform().Position(), Vec3(100, 0, 100));
}

TEST_F(Navigation, PathsShowAsDebugLinesWhenAsked) {
    NavMeshAgent* agent = Agent({0, 0, -5});
    agent->SetDestination({0, 0, 5});
    DebugDraw* draw = DebugDraw::Of(world);
    EXPECT_TRUE(draw->Collect().empty());
    draw->showPaths = true;
    auto lines = draw->Collect();
    // A way with at least one bend needs two lines. They run from the agent to its destination.
    ASSERT_GE(lines.size(), 2u);  // round the wall
    EXPECT_LT(Vec3::Distance(lines.front().from, Where(agent)), 1e-4f);
    EXPECT_LT(Vec3::Distance(lines.back().to, agent->Destination()), 1e-3f);
}

TEST_F(Navigation, PathQueriesOnTheMesh) {
    std::vector<Vec3> corners;
    // No frame has been stepped in this test, so the mesh must be available to a query on its own.
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, corners),
              NavMeshPathStatus::PathComplete);
    // The corners include both ends, so a way round the wall has at least three.
    ASSERT_GE(corners.size(), 3u);
    // The mesh lies within a cell height above the floor it was made from.
    EXPECT_LT(Vec3::Distance(corners.back(), {0, 0, 5}), 0.11f);
    NavMeshHit hit;
    // The point is 2 above the floor, within the search distance of 3. The second point is 40
    // beyond the edge and finds nothing.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 2, 3}, 3, hit));
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    EXPECT_FALSE(NavMesh::SamplePosition({60, 0, 0}, 3, hit));
}

// The ground's top is at 0. The block covers x from -4 to 4 between the walker and its goal, so
// the walker needs a real path.
const char* kScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
  {"name": "Block", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [8, 2, 1]}]},
  {"name": "Walker", "position": [0, 0, -4], "components": [{"type": "NavMeshAgent", "speed": 5}]}
]})";

TEST(NavigationScenes, ASceneGetsItsMeshFromItsCollidersOnceForTheRun) {
    World first;
    first.Scenes().AddScene("Yard", kScene);
    ASSERT_TRUE(first.Scenes().LoadSceneNow("Yard"));
    first.Step(kNavFrame);
    NavigationWorld* nav = NavigationWorld::Of(first);
    ASSERT_TRUE(nav->HasMesh());
    EXPECT_GT(nav->PolygonCount(), 0);
    auto* walker = first.Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(walker->SetDestination({0, 0, 4}));
    first.RunFrames(300);
    EXPECT_LT(Vec3::Distance(walker->GetTransform().Position(), {0, 0, 4}), 0.1f);

    // Another world loading the same scene uses the mesh already built.
    World second;
    second.Scenes().AddScene("Yard", kScene);
    ASSERT_TRUE(second.Scenes().LoadSceneNow("Yard"));
    second.Step(kNavFrame);
    // The pointers are compared, so this proves one shared mesh and not merely an equal one. The
    // first world is still alive here, which keeps `nav` usable.
    EXPECT_EQ(NavigationWorld::Of(second)->Mesh(), nav->Mesh());
    // A scene of that name with other geometry gets its own.
    World third;
    third.Scenes().AddScene("Yard", R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
      {"name": "Walker", "components": [{"type": "NavMeshAgent"}]}]})");
    ASSERT_TRUE(third.Scenes().LoadSceneNow("Yard"));
    third.Step(kNavFrame);
    ASSERT_TRUE(NavigationWorld::Of(third)->HasMesh());
    // The scene name alone does not decide which mesh is used. The smaller ground without a block
    // leads to a different one.
    EXPECT_NE(NavigationWorld::Of(third)->Mesh(), nav->Mesh());
}

}  // namespace
