// A heart pickup grows into view over two seconds.
#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "engine/core/Transform.h"
#include "match/LifeHeart.h"

using namespace engine;

namespace {

class Heart : public match_test::CatalogueWorld {
protected:
    // Returns null when the heart could not be made, so callers assert on the result. The check
    // inside is an EXPECT because GoogleTest's ASSERT macros need a function that returns void.
    // The scale of 0.8 shows that the heart grows to its template's size and not to 1.
    Transform* Spawn() {
        EXPECT_TRUE(world.Templates().AddFromJson(
            "Heart", R"({"name": "Heart", "tag": "Life", "scale": [0.8, 0.8, 0.8],
                         "components": [{"type": "LifeHeart"}]})"));
        Entity* e = world.InstantiateTemplate("Heart");
        return e ? &e->GetTransform() : nullptr;
    }
};

TEST_F(Heart, IsInvisibleAtFirstAndReachesFullSizeAfterTwoSeconds) {
    Transform* heart = Spawn();
    ASSERT_NE(heart, nullptr);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(heart->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(heart->LocalScale().y, 0);

    world.RunFrames(60);  // one second: half grown, uniformly
    // Half of 0.8. A frame adds about 0.8 / 120 = 0.0067, so the tolerance allows for three
    // frames.
    EXPECT_NEAR(heart->LocalScale().x, 0.4f, 0.02f);
    EXPECT_FLOAT_EQ(heart->LocalScale().y, heart->LocalScale().x);
    EXPECT_FLOAT_EQ(heart->LocalScale().z, heart->LocalScale().x);

    world.RunFrames(61);  // past two seconds
    float grown = heart->LocalScale().x;
    // The last step may fall just short of two seconds, so up to 2% may be missing: 0.784 is
    // enough.
    EXPECT_GT(grown, 0.8f * 0.98f);
    EXPECT_LE(grown, 0.8f);
    world.RunFrames(120);
    EXPECT_FLOAT_EQ(heart->LocalScale().x, grown);  // it keeps its last step
}

TEST_F(Heart, GrowsEveryFrame) {
    Transform* heart = Spawn();
    ASSERT_NE(heart, nullptr);
    float previous = -1;
    // Stops at 110 frames, before the 120 of the full growth, after which the scale stands still
    // and the comparison would fail.
    for (int frame = 0; frame < 110; ++frame) {
        world.RunFrames(1);
        float now = heart->LocalScale().x;
        if (frame > 0) {
            EXPECT_GT(now, previous) << "frame " << frame;
        }
        previous = now;
    }
}

}  // namespace
