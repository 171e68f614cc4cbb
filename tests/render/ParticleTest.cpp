/*
 * Plays particle effects in a stepped World and checks how emission, particle lifetimes and entity
 * activation together decide whether an effect counts as playing. Most tests build their effect
 * with Make(), run frames of 1/60 s and compare particle counts with rate and lifetime arithmetic.
 * An effect goes on playing after emission ends until its last particle dies, and deactivating its
 * entity clears it, which is what lets a pooled instance start afresh.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {
class Particles : public ::testing::Test {
protected:
    void SetUp() override { world.MakeCurrent(); }
    // With these settings a one-shot effect emits for 0.5 s and its last particles live 0.3 s
    // more, so it is over after about 0.8 s, or 48 frames.
    ParticleSystem* Make(bool looping, bool playOnAwake = true) {
        Entity* e = world.CreateEntity("Effect");
        // Configured while inactive: playing on awake happens when the object is activated.
        e->SetActive(false);
        auto* ps = e->AddComponent<ParticleSystem>();
        ps->looping = looping;
        ps->playOnAwake = playOnAwake;
        ps->duration = 0.5f;
        ps->emissionRate = 60;
        ps->startLifetime = {0.3f, 0.3f};
        e->SetActive(true);
        return ps;
    }
    World world;
};
}  // namespace

TEST_F(Particles, AOneShotEffectPlaysForItsDurationAndItsParticlesThenDie) {
    ParticleSystem* ps = Make(false);
    ps->burstCount = 5;
    // Make() has already started the effect by activating it, so it is restarted to play from the
    // beginning with the burst set.
    ps->Restart();
    EXPECT_TRUE(ps->IsPlaying());
    world.RunFrames(1);
    // 5 from the burst plus 60 per second x 1/60 s = 1 gives 6.
    EXPECT_GE(ps->ParticleCount(), 6) << "the burst and the first frame's emission";
    world.RunFrames(30);  // 0.5 s: emission over
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()) << "its last particles still live";
    // 20 frames are 0.33 s, longer than the 0.3 s lifetime.
    world.RunFrames(20);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, StopEndsEmissionAndCanClearAtOnce) {
    ParticleSystem* ps = Make(true);
    world.RunFrames(10);
    ASSERT_TRUE(ps->IsPlaying());
    int alive = ps->ParticleCount();
    EXPECT_GT(alive, 0);
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    world.RunFrames(1);
    EXPECT_LE(ps->ParticleCount(), alive);
    ps->Play();
    world.RunFrames(3);
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, ALoopingEffectKeepsPlaying) {
    ParticleSystem* ps = Make(true);
    world.RunFrames(120);
    EXPECT_TRUE(ps->IsPlaying());
    // 60 per second x 0.3 s = 18 alive at once; the tolerance allows for frame rounding.
    EXPECT_NEAR(ps->ParticleCount(), 18, 3) << "a steady state of rate x lifetime";
}

TEST_F(Particles, APooledEffectRestartsWhenItIsSpawnedAgain) {
    ParticleSystem* ps = Make(false);
    world.RunFrames(60);
    EXPECT_FALSE(ps->IsPlaying());
    // Recycled (deactivated) and spawned again (activated), as the pool does.
    ps->GetEntity().SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->GetEntity().SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FLOAT_EQ(ps->Time(), 0);
    world.RunFrames(2);
    EXPECT_GT(ps->ParticleCount(), 0);
}

TEST_F(Particles, WithoutPlayOnAwakeNothingHappensUntilPlayed) {
    ParticleSystem* ps = Make(true, false);
    world.RunFrames(10);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Emit() adds particles directly, without the effect playing.
    ps->Emit(7);
    EXPECT_EQ(ps->ParticleCount(), 7);
    ps->maxParticles = 8;
    // 7 + 7 would be 14, but the total is cut off at maxParticles.
    ps->Emit(7);
    EXPECT_EQ(ps->ParticleCount(), 8);
}

TEST_F(Particles, ParticlesFadeAndShrinkOverTheirLives) {
    ParticleSystem* ps = Make(false, false);
    ps->startColor = {1, 1, 1, 1};
    ps->endColor = {1, 0, 0, 0};
    ps->startSize = {2, 2};
    ps->endSizeFactor = 0.5f;
    ps->startLifetime = {1, 1};
    ps->Emit(1);
    // Half of the 1 s life: alpha and green are midway from 1 to 0, and size is midway from 2 to 2
    // x 0.5 = 1, hence 1.5.
    ps->Simulate(0.5f);
    const Particle& p = ps->Particles().front();
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->ColorOf(p).g, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->SizeOf(p), 1.5f, 1e-4f);
}

TEST_F(Particles, AnEffectFromThePoolPlaysAgainOnEverySpawn) {
    world.Templates().AddFromJson("Sparks", R"({"name": "Sparks", "components": [
        {"type": "ParticleSystem", "looping": false, "duration": 0.2, "emissionRate": 100,
         "startLifetime": [0.1, 0.1]}]})");
    ObjectPool& pool = *ObjectPool::Of(world);
    ASSERT_TRUE(pool.CreatePool("Sparks", 1));
    Entity* first = pool.Spawn("Sparks", {1, 2, 3}, Quat::Identity());
    ASSERT_NE(first, nullptr);
    auto* ps = first->GetComponent<ParticleSystem>();
    world.RunFrames(2);
    EXPECT_TRUE(ps->IsPlaying());
    // The effect needs 0.2 s of emission plus 0.1 s of lifetime; 32 frames give 0.53 s.
    world.RunFrames(30);
    EXPECT_FALSE(ps->IsPlaying()) << "played out";
    pool.Recycle(first);
    Entity* again = pool.Spawn("Sparks", {4, 5, 6}, Quat::Identity());
    ASSERT_EQ(again, first) << "the same instance comes back";
    EXPECT_TRUE(ps->IsPlaying());
    world.RunFrames(1);
    EXPECT_GT(ps->ParticleCount(), 0);
    EXPECT_NEAR(ps->Particles().front().position.x, 4, 0.5f) << "emitted where it was spawned";
}
