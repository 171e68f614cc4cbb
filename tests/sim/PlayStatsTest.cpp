// What a run counts of a client's own character, and what a probe shows of it.
#include "CharacterFixture.h"
#include "character/JetPack.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "match/GameController.h"
#include "sim/CharacterProbe.h"
#include "sim/PlayStats.h"

using namespace chartest;

namespace {

// Brings one character in first-person view to rest on the ground before a test begins. Those
// settling frames are not sampled, so the counts start from a standing character.
class PlayStatsTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Ground();
        player = Spawn({0, 0, 0});
        Match(player, game::CameraMode::FPS);
        StepUntilGrounded(player);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The step comes first, so each sample sees the state its frame ended in. Sample is
            // given only the frame's length and no character, so it relies on the match set up in
            // SetUp.
            Step();
            stats.Sample(static_cast<float>(kFrame));
        }
    }

    game::CharacterMotor* player = nullptr;
    game::PlayStats stats;
};

TEST_F(PlayStatsTest, CountsJumpsAndJetpackTimeButNotTheFlightAsJumps) {
    Frames(5);
    player->Jump();
    // Ninety frames let the jump end in a landing, so the flight starts as a separate event.
    Frames(90);
    EXPECT_EQ(stats.Counts().jumps, 1);
    // Started on the jetpack itself, without Jump(), so a second jump in the counts could only
    // come from mistaking the climb for one.
    JetPackOf(player)->StartFlight();
    Frames(60);
    JetPackOf(player)->StopFlight();
    Frames(180);
    EXPECT_EQ(stats.Counts().jumps, 1) << "the climb of a flight is no jump";
    // Sixty frames make one second. Two frames of slack allow for the samples at the start and end
    // of the flight.
    EXPECT_NEAR(stats.Counts().jetpackSeconds, 1.0, 2 * kFrame);
    player->Jump();
    Frames(90);
    EXPECT_EQ(stats.Counts().jumps, 2);
}

TEST_F(PlayStatsTest, CountsFiringStartsDamageTakenDeathsAndRespawns) {
    Frames(1);
    player->StartShoot(0);
    // Ten frames of steady firing add one to the count, because starts are counted and not frames
    // or rounds.
    Frames(10);
    player->StopShooting();
    // This sampled frame without firing separates the two bursts. Without it the stats would see
    // firing throughout and count one start.
    Frames(1);
    player->StartShoot(0);
    Frames(1);
    EXPECT_EQ(stats.Counts().shotsFired, 2);

    // Two hits of 40 in one frame kill the 70-point character: 70 points taken, one death.
    player->ApplyDamage(40, 5);
    // Only 30 points are left after the first hit, so this one adds 30 and not 40: 40 + 30 = 70.
    player->ApplyDamage(40, 5);
    Frames(3);
    player->ApplyDamage(40, 5);  // nothing left to take
    Frames(1);
    EXPECT_DOUBLE_EQ(stats.Counts().damageTaken, 70);
    EXPECT_EQ(stats.Counts().deaths, 1);
    EXPECT_EQ(stats.Counts().respawns, 0);
    player->Respawn();
    // The healing is checked a second later, which leaves the respawn time to finish.
    Frames(60);
    EXPECT_FLOAT_EQ(player->HP(), 70) << "healed after the respawn";
    EXPECT_EQ(stats.Counts().respawns, 1);
    EXPECT_DOUBLE_EQ(stats.Counts().damageTaken, 70) << "healing takes nothing back";
}

TEST_F(PlayStatsTest, AProbeShowsTheMotionStateOfTheCharacter) {
    JetPackOf(player)->StartFlight();
    Step(10);
    game::ProbeSnapshot probe = game::TakeProbe(2.0, 0);
    EXPECT_EQ(probe.cameraMode, "FPS");
    // Stops the test when the probe found no character, since the next line dereferences the
    // optional.
    ASSERT_TRUE(probe.ours.has_value());
    const game::CharacterSnapshot& ours = *probe.ours;
    EXPECT_TRUE(ours.hasMotor);
    EXPECT_TRUE(ours.isJetFlying);
    EXPECT_FALSE(ours.isGrounded);
    EXPECT_FLOAT_EQ(ours.vertVelocity, game::CharacterMotor::kJetPackClimbSpeed);
    EXPECT_GT(ours.timeInAir, 0.0f);
    EXPECT_FLOAT_EQ(ours.position.y, player->GetTransform().Position().y);
    EXPECT_FLOAT_EQ(ours.hp, 70);
    EXPECT_FALSE(ours.animator.has_value()) << "the test character has no animator";

    rapidjson::StringBuffer text;
    game::JsonWriter w(text);
    game::WriteProbe(w, probe);
    std::string json = text.GetString();
    // The quotes are part of each search text, so only a whole key matches. "animator" is expected
    // too, although this character has none: the key is written even without a value.
    for (const char* key : {"\"vertVelocity\"", "\"isGrounded\"", "\"timeInAir\"",
                            "\"isJetFlying\"", "\"cameraMode\"", "\"rotation\"", "\"animator\""})
        EXPECT_NE(json.find(key), std::string::npos) << key;
}

}  // namespace
