/*
 * Drives tweens through a headless world frame by frame and compares the animated values with the
 * ones worked out from elapsed time. Frames last 1/60 s, so each test turns seconds into a frame
 * count and looks at the value part way and after the end. Tweens are started through static calls
 * that take no world, which is why the fixture makes its world current first. The image, its panel
 * and the world are shared by the tests of the fixture, with a fresh set for each test.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
class Tweening : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        panel = world.CreateEntity("Flash");
        image = panel->AddComponent<Image>();
        // Fades are given only their end value and start from the current one, so the expected
        // numbers count from alpha 0.
        image->color.a = 0;
    }
    World world;
    Entity* panel = nullptr;
    Image* image = nullptr;
};
}  // namespace

TEST_F(Tweening, FadesRunOverTheirDurationThenComplete) {
    int done = 0;
    Tweens::Fade(*image, 0.75f, 0.6f).OnComplete([&] { ++done; });
    world.RunFrames(18);  // 0.3 s
    // Half of the 0.6 s has passed, so alpha is half of 0.75; without SetEase the run is linear.
    EXPECT_NEAR(image->color.a, 0.375f, 1e-3f);
    EXPECT_EQ(done, 0);
    world.RunFrames(18);
    EXPECT_FLOAT_EQ(image->color.a, 0.75f);
    EXPECT_EQ(done, 1);
    world.RunFrames(10);
    EXPECT_EQ(done, 1);
}

TEST_F(Tweening, ChainsStartFromTheCompletionHandler) {
    // Fade in, then out, then hide the panel: the damage vignette's chain.
    Tweens::Fade(*image, 0.96f, 0.93f).OnComplete([this] {
        // This fade is created while the first one is completing, so the tween system must accept
        // new tweens from inside a handler.
        Tweens::Fade(*image, 0, 0.3f).OnComplete([this] { panel->SetActive(false); });
    });
    world.RunFrames(56);  // the first fade ends at 0.93 s
    EXPECT_TRUE(panel->ActiveSelf());
    // 56 frames are 0.933 s, just past the end. The tolerance leaves room for one frame of the
    // second fade, which takes off 0.96 / 18, about 0.053.
    EXPECT_NEAR(image->color.a, 0.96f, 0.06f);
    // 20 frames are 0.333 s, enough for the 0.3 s fade out.
    world.RunFrames(20);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(Tweening, CompleteJumpsToTheEndAndKillStopsWhereItIs) {
    int done = 0;
    Tween fade = Tweens::Fade(*image, 1, 2).OnComplete([&] { ++done; });
    world.RunFrames(30);
    // Only 0.5 s of the 2 s have run. The end value and the handler both come inside this call,
    // without another frame.
    fade.Complete();
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fade.IsActive());
    fade.Complete();
    EXPECT_EQ(done, 1) << "completes once";

    Tween back = Tweens::Fade(*image, 0, 1);
    world.RunFrames(30);
    back.Kill();
    float at = image->color.a;
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(image->color.a, at);
    // Killed after 0.5 s of a 1 s fade from 1 to 0.
    EXPECT_NEAR(at, 0.5f, 0.02f);
}

TEST_F(Tweening, SeveralTweensOnOneTargetRunTogether) {
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* rect = panel->GetComponent<RectTransform>();
    rect->SetAnchoredPosition({0, 0});
    Tweens::Fade(*group, 0, 0.5f);
    Tweens::MoveAnchored(*rect, {100, -50}, 0.5f);
    Tweens::Fade(*image, 1, 0.25f);
    EXPECT_EQ(world.System<TweenSystem>()->ActiveCount(), 3);
    // 0.25 s is half way for the group and the rectangle, and the full length of the image's fade.
    world.RunFrames(15);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().x, 50, 0.1f);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    // Only tweens of the given target are completed and counted; the rectangle's is still running
    // too but is not included.
    EXPECT_EQ(Tweens::CompleteAll(*group), 1);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(Tweening, ATweenDiesWithItsTarget) {
    int done = 0;
    Tween t = Tweens::Move(panel->GetTransform(), {10, 0, 0}, 1).OnComplete([&] { ++done; });
    world.RunFrames(10);
    // The handler must stay silent here: the move was cut off by the loss of its target, not
    // completed.
    world.Destroy(panel);
    world.RunFrames(100);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(world.System<TweenSystem>()->ActiveCount(), 0);
}

TEST_F(Tweening, DelaysAndEasesShapeTheRun) {
    float value = -1;
    Tweens::Value(0, 10, 1, [&](float v) { value = v; }).SetDelay(0.5f).SetEase(Ease::InQuad);
    // 29 frames are 0.483 s, short of the 0.5 s delay. The setter is not called while waiting, so
    // the marker -1 survives.
    world.RunFrames(29);
    EXPECT_FLOAT_EQ(value, -1) << "still waiting";
    world.RunFrames(31);
    // At 1 s the tween has run for 0.5 s, and 10 * 0.5 * 0.5 is 2.5. One frame more would give
    // about 2.67, still within the tolerance.
    EXPECT_NEAR(value, 2.5f, 0.2f) << "half way on a quadratic curve";
    EXPECT_FLOAT_EQ(ApplyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InOutSine, 1), 1);
}
