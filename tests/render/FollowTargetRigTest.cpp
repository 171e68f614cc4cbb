/*
 * Runs a World with a rig that records the time step of each follow call, then checks which
 * transform it follows and when it is called. The test is one continuous sequence: each stage
 * changes tags, activity or settings, runs frames, and reads the rig in the state the earlier
 * stages left.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/FollowTargetRig.h"

using namespace engine;

namespace {
class RecordingRig : public FollowTargetRig {
    TR_COMPONENT(RecordingRig, FollowTargetRig)
public:
    std::vector<float> calls;
    void FollowTarget(float dt) override { calls.push_back(dt); }
};
TR_REGISTER_COMPONENT(RecordingRig)
}  // namespace

TEST(FollowTargetRig, FollowsEveryFrameWithTheFrameTimeAndFindsThePlayer) {
    World world;
    world.MakeCurrent();
    Entity* player = world.CreateEntity("Hero");
    player->tag = "Player";
    Entity* rigObject = world.CreateEntity("Rig");
    auto* rig = rigObject->AddComponent<RecordingRig>();
    world.RunFrames(3, 1.0 / 50);
    EXPECT_EQ(rig->Target(), &player->GetTransform());
    ASSERT_EQ(rig->calls.size(), 3u);
    EXPECT_FLOAT_EQ(rig->calls[0], 1.0f / 50);

    // Losing the target (hidden player) picks the player up again once it is back.
    player->SetActive(false);
    // The hidden player keeps its "Player" tag, so the search has to pass over inactive entities
    // to arrive at this one.
    Entity* second = world.CreateEntity("Hero2");
    second->tag = "Player";
    world.RunFrames(2, 1.0 / 50);
    EXPECT_EQ(rig->Target(), &second->GetTransform());

    // Without automatic targeting it keeps what it was given.
    rig->autoTargetPlayer = false;
    Entity* plane = world.CreateEntity("Plane");
    rig->SetTarget(&plane->GetTransform());
    second->SetActive(false);
    world.RunFrames(2);
    EXPECT_EQ(rig->Target(), &plane->GetTransform());
    EXPECT_EQ(rig->TargetRigidbody(), nullptr) << "the plane has no body";

    rig->updateType = RigUpdateType::FixedUpdate;
    // Earlier frames left entries here. After clearing, one 0.04 s frame must add two 0.02 s steps
    // rather than a single 0.04.
    rig->calls.clear();
    world.RunFrames(1, 0.04);
    EXPECT_EQ(rig->calls, (std::vector<float>{0.02f, 0.02f}))
        << "once per fixed step, with the step";
}
