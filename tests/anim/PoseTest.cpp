// Transform curves: clips move the animated object's children, cross-fades and layers blend
// them, and a property no clip animates any more goes back to rest and is left to the code.
#include <gtest/gtest.h>

#include "AnimFixture.h"

using namespace engine;
using animtest::AnimWorld;

namespace {

// Walk's rotation has the same first and last key, so it loops without a jump. ArmAt1 and ArmAt3
// both place the arm, but ArmAt3 alone scales it, which shows how a property that only one side
// animates is blended. Idle and Rest have no clip and so animate nothing.
constexpr const char* kWalker = R"({
  "clips": {
    "Walk": {"length": 1, "loop": true, "curves": [
        {"path": "Legs/LegL", "property": "rotation",
         "keys": [[0, 30, 0, 0], [0.5, -30, 0, 0], [1, 30, 0, 0]]},
        {"path": "", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1, 0]]}]},
    "ArmAt1": {"length": 1, "curves": [{"path": "ArmL", "property": "position", "keys": [[0, 1, 0, 0]]}]},
    "ArmAt3": {"length": 1, "curves": [{"path": "ArmL", "property": "position", "keys": [[0, 3, 0, 0]]},
                                       {"path": "ArmL", "property": "scale", "keys": [[0, 2, 2, 2]]}]},
    "Ghost": {"length": 1, "curves": [{"path": "Missing/Part", "property": "scale",
                                      "keys": [[0, 1, 1, 1]]}]}},
  "layers": [
    {"name": "Base", "states": [{"name": "Idle"}, {"name": "Walk", "clip": "Walk"},
                                {"name": "Low", "clip": "ArmAt1"}, {"name": "High", "clip": "ArmAt3"},
                                {"name": "Ghost", "clip": "Ghost"}]},
    {"name": "TopLayer", "states": [{"name": "Rest"}, {"name": "Raise", "clip": "ArmAt3"}]}]
})";

float AngleBetween(const Quat& a, const Quat& b) {
    return Quat::Angle(a, b);
}

class Poses : public AnimWorld {
protected:
    // Entity names have to match the curve paths, which start below the animated object. The
    // children are made after the animator, so the paths can only be resolved later. LegL's yaw of
    // 10 and ArmL's x of 0.5 are rest values that no clip contains, so a return to rest can be
    // told apart from a clip's pose.
    void SetUp() override {
        AnimWorld::SetUp();
        AddController("Walker", kWalker);
        animator = MakeAnimated("Walker");
        Transform& root = animator->GetTransform();
        Entity* legs = world.CreateEntity("Legs", &root);
        legL = &world.CreateEntity("LegL", &legs->GetTransform())->GetTransform();
        legL->SetLocalEulerAngles({0, 10, 0});
        armL = &world.CreateEntity("ArmL", &root)->GetTransform();
        armL->SetLocalPosition({0.5f, 0, 0});
    }
    Animator* animator = nullptr;
    Transform* legL = nullptr;
    Transform* armL = nullptr;
};

}  // namespace

TEST_F(Poses, ClipCurvesMoveTheObjectAndItsChildren) {
    animator->Play("Walk");
    Frames(16);  // 0.25 s: halfway from 30 to -30
    // The yaw of 10 is gone: a curve replaces the rest rotation instead of adding to it.
    EXPECT_LT(AngleBetween(legL->LocalRotation(), Quat::Euler(0, 0, 0)), 0.01f);
    EXPECT_NEAR(animator->GetTransform().LocalPosition().y, 0.25f, 1e-5f);
    Frames(16);
    EXPECT_LT(AngleBetween(legL->LocalRotation(), Quat::Euler(-30, 0, 0)), 0.01f);
    Frames(48);  // 1.25 s: the loop wrapped
    EXPECT_LT(AngleBetween(legL->LocalRotation(), Quat::Euler(0, 0, 0)), 0.01f);
    EXPECT_NEAR(animator->GetTransform().LocalPosition().y, 0.25f, 1e-5f);
}

TEST_F(Poses, RotationKeysAreEulerAnglesAppliedRollPitchThenYaw) {
    // The first three turn about one axis each. The last two mix axes, where a wrong order of
    // rotation would show.
    const Vec3 angles[] = {{20, 0, 0}, {0, 75, 0}, {0, 0, -40}, {35, 120, 15}, {-80, 200, 300}};
    int n = 0;
    for (const Vec3& e : angles) {
        std::string name = "Turn" + std::to_string(n++);
        std::string row = "[0, " + Json::FormatDecimal(e.x) + ", " + Json::FormatDecimal(e.y) +
                          ", " + Json::FormatDecimal(e.z) + "]";
        // A new name for each angle gives the animator a different controller to switch to. Its
        // only state is the default, so the pose applies after one frame without a call to Play.
        AddController(name, R"({"clips": {"T": {"length": 1, "curves": [{"path": "ArmL",
            "property": "rotation", "keys": [)" +
                                row + R"(]}]}},
            "layers": [{"name": "L", "states": [{"name": "T", "clip": "T"}]}]})");
        animator->controller = AssetRef<AnimatorController>(name);
        Frames(1);
        EXPECT_LT(AngleBetween(armL->LocalRotation(), Quat::Euler(e)), 0.01f) << name;
    }
}

TEST_F(Poses, APropertyNoLongerAnimatedGoesBackToRestAndIsLeftToTheCode) {
    animator->Play("Walk");
    Frames(8);
    animator->Play("Idle");
    Frames(1);
    // One frame in a state without a clip is enough to put both properties back, here compared
    // exactly.
    EXPECT_EQ(legL->LocalRotation(), Quat::Euler(0, 10, 0));
    EXPECT_EQ(animator->GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
    // Nothing animates the leg now, so the value set by code has to survive the next frames.
    legL->SetLocalEulerAngles({45, 0, 0});
    Frames(4);
    EXPECT_LT(AngleBetween(legL->LocalRotation(), Quat::Euler(45, 0, 0)), 0.01f);
}

TEST_F(Poses, CrossFadesBlendTheTwoStatesOverTheDuration) {
    animator->Play("Low");
    Frames(1);
    EXPECT_NEAR(armL->LocalPosition().x, 1.0f, 1e-5f);
    animator->CrossFade("High", 0.25f);
    // 8 frames are 0.125 s, half the fade, so x is (1 + 3) / 2 = 2.
    Frames(8);
    EXPECT_NEAR(armL->LocalPosition().x, 2.0f, 1e-5f);
    // High alone animates the scale: it fades in from the rest value.
    EXPECT_NEAR(armL->LocalScale().x, 1.5f, 1e-5f);
    Frames(8);
    EXPECT_NEAR(armL->LocalPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(armL->LocalScale().x, 2.0f, 1e-5f);
}

TEST_F(Poses, HigherLayersOverrideWhatTheyAnimateByTheirWeight) {
    animator->Play("Low");
    Frames(1);
    EXPECT_NEAR(armL->LocalPosition().x, 1.0f, 1e-5f);  // the top layer's Rest has no clip
    // The layer's name comes first to reach a state outside the base layer.
    animator->Play("TopLayer.Raise");
    Frames(1);
    EXPECT_NEAR(armL->LocalPosition().x, 3.0f, 1e-5f);
    animator->SetLayerWeight(1, 0.5f);
    Frames(1);
    // Half weight goes halfway from the layer below to this one: 1 + (3 - 1) * 0.5 = 2.
    EXPECT_NEAR(armL->LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    animator->SetLayerWeight(0, 0.0f);  // the first layer always plays in full
    animator->SetLayerWeight(1, 0.0f);
    Frames(1);
    EXPECT_NEAR(armL->LocalPosition().x, 1.0f, 1e-5f);
}

TEST_F(Poses, ACurveForAMissingChildWarnsOnceAndMovesNothing) {
    animator->Play("Ghost");
    Frames(10);
    // The path is looked up or skipped on 10 frames, yet it is reported once.
    EXPECT_EQ(world.Logs().Count("no child \"Missing/Part\""), 1);
    EXPECT_EQ(armL->LocalPosition(), (Vec3{0.5f, 0, 0}));
}

TEST_F(Poses, DisablingPutsThePoseBackToRest) {
    animator->Play("High");
    Frames(2);
    ASSERT_NEAR(armL->LocalPosition().x, 3.0f, 1e-5f);
    animator->SetEnabled(false);
    // Rest returns within SetEnabled, before another frame runs.
    EXPECT_EQ(armL->LocalPosition(), (Vec3{0.5f, 0, 0}));
    EXPECT_EQ(armL->LocalScale(), (Vec3{1, 1, 1}));
}
