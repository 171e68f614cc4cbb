// The plain clip player: clips by name, the same restart rule, clips that end, events, fades.
#include <gtest/gtest.h>

#include "AnimFixture.h"

using namespace engine;
using animtest::AnimWorld;

namespace {

// Three clips cover the cases under test: Run loops and holds the origin, Die ends after 0.5 s
// with y at -1, and Attack has an event but no curves.
class ClipPlayers : public AnimWorld {
protected:
    void SetUp() override {
        AnimWorld::SetUp();
        AddClip("Run",
                R"({"length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "Shot"}],
            "curves": [{"path": "", "property": "position", "keys": [[0, 0, 0, 0]]}]})");
        AddClip("Die",
                R"({"length": 0.5, "events": [{"time": 0.5, "function": "Say", "string": "dead"}],
            "curves": [{"path": "", "property": "position", "keys": [[0, 0, 0, 0], [0.5, 0, -1, 0]]}]})");
        AddClip("Attack",
                R"({"length": 0.25, "events": [{"time": 0.1, "function": "Count", "int": 1}]})");
        ASSERT_TRUE(world.Templates().AddFromJson("Bot", R"({"name": "Bot", "components": [
            {"type": "ClipPlayer", "clip": "Run", "clips": ["Die", "Attack"]},
            {"type": "EventRecorder"}]})"));
        Entity* bot = world.InstantiateTemplate("Bot");
        player = bot->GetComponent<ClipPlayer>();
    }
    animtest::EventRecorder& Events() { return Recorder(*player); }
    ClipPlayer* player = nullptr;
};

}  // namespace

TEST_F(ClipPlayers, PlaysItsDefaultClipOnStartWithItsEvents) {
    Frames(64);
    EXPECT_TRUE(player->IsPlaying("Run"));
    EXPECT_EQ(Events().CountOf("Shot"), 2);  // at 0.25 and 0.75
    // Normalized time keeps counting through loops instead of wrapping: 64 frames are 1 s, and 1 /
    // 0.5 gives 2.
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 2.0f);
}

TEST_F(ClipPlayers, AClipThatDoesNotLoopEndsHoldingItsPoseAndPlayStartsItOver) {
    // Lets the default clip start first, so that Die replaces a clip that is already playing.
    Frames(1);
    ASSERT_TRUE(player->Play("Die"));
    Frames(16);
    ASSERT_TRUE(player->IsPlaying("Die"));
    EXPECT_TRUE(player->Play("Die"));  // playing: runs on
    // 16 frames are 0.25 s of a 0.5 s clip. A restart by the second Play would have put this back
    // at 0.
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0.5f);
    Frames(16);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentClipName(), "Die");
    EXPECT_NEAR(player->GetTransform().LocalPosition().y, -1.0f, 1e-5f);
    // Another full second at the end must not pass the event at 0.5 again.
    Frames(64);
    EXPECT_EQ(Events().CountOf("Say:dead"), 1);
    player->Play("Die");  // ended: starts over
    EXPECT_TRUE(player->IsPlaying("Die"));
    Frames(32);
    EXPECT_EQ(Events().CountOf("Say:dead"), 2);
}

TEST_F(ClipPlayers, SetLoopingRepeatsAClipUntilAnotherIsPlayed) {
    Frames(1);
    player->Play("Attack");
    player->SetLooping(true);
    Frames(64);
    // In 1 s the 0.25 s clip passes its event at 0.1, 0.35, 0.6 and 0.85.
    EXPECT_EQ(Events().CountOf("Count:1"), 4);
    EXPECT_TRUE(player->IsPlaying("Attack"));
    player->Play("Run");
    // Starting a clip takes the loop flag from its file, so SetLooping lasts only until the next
    // clip starts.
    EXPECT_TRUE(player->IsLooping());
    player->Play("Attack");
    EXPECT_FALSE(player->IsLooping());
}

TEST_F(ClipPlayers, AnUnknownClipWarnsOnceAndKeepsTheCurrentOne) {
    Frames(1);
    EXPECT_FALSE(player->Play("Fly"));
    EXPECT_FALSE(player->CrossFade("Fly", 0.3f));
    // Play and CrossFade share the one warning for a name.
    EXPECT_EQ(world.Logs().Count("no clip \"Fly\""), 1);
    EXPECT_TRUE(player->IsPlaying("Run"));
}

TEST_F(ClipPlayers, CrossFadeBlendsTheClipsOverTheDuration) {
    Frames(1);
    // The third argument starts Die at its normalized end. Halfway through the fade, y is 0.5 * 0
    // + 0.5 * -1 = -0.5.
    player->CrossFade("Die", 0.5f, 1.0f);  // the end pose of Die, y -1, fading in
    Frames(16);
    EXPECT_NEAR(player->GetTransform().LocalPosition().y, -0.5f, 1e-5f);
    Frames(16);
    EXPECT_NEAR(player->GetTransform().LocalPosition().y, -1.0f, 1e-5f);
}

TEST_F(ClipPlayers, StopAndDisablePutThePoseBackToRest) {
    // Set before the first frame, so this is the rest pose, which Run then overwrites with its own
    // position.
    player->GetTransform().SetLocalPosition({0, 5, 0});
    Frames(1);
    player->Play("Die");
    Frames(8);
    EXPECT_LT(player->GetTransform().LocalPosition().y, 0.0f);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    // Rest is back as soon as Stop returns, with no frame run in between.
    EXPECT_EQ(player->GetTransform().LocalPosition(), (Vec3{0, 5, 0}));
    player->Play("Die");
    Frames(8);
    player->SetEnabled(false);
    EXPECT_EQ(player->GetTransform().LocalPosition(), (Vec3{0, 5, 0}));
    player->SetEnabled(true);  // begins again with its default clip
    EXPECT_TRUE(player->IsPlaying("Run"));
}
