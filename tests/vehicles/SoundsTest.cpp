// The car sound packs: each sound of a family's pack by its id, the hit sounds by strength, and
// nothing for what no pack holds.
#include <gtest/gtest.h>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "vehicles/AudioContainer.h"

namespace {

// One question to the container and the clip name it should answer with. `gradation` matters to
// the hit cases, where it picks the clip by strength; the other cases pass 0.
struct SoundCase {
    const char* name;
    game::CarSoundFamily family;
    game::SoundID id;
    int gradation;
    const char* clip;  // null: none
};

class SoundPacks : public ::testing::TestWithParam<SoundCase> {};

// Every clip set here has a name of its own, so an answer from the wrong pack or the wrong field
// fails on the name.
TEST_P(SoundPacks, EachIdFindsItsClipInTheFamilysPack) {
    const SoundCase& k = GetParam();
    engine::World world;
    engine::World::Scope scope(world);
    auto* sounds = world.CreateEntity("Audio")->AddComponent<game::AudioContainer>();
    sounds->MuscleSoundsPack.engineStart = game::ClipRef("MuscleStart");
    sounds->MuscleSoundsPack.endineIdle = game::ClipRef("MuscleIdle");
    sounds->MuscleSoundsPack.stableMaxSpeedSound = game::ClipRef("MuscleTop");
    sounds->TruckSoundsPack.explosion = game::ClipRef("TruckBang");
    sounds->ClassicSoundsPack.drift = game::ClipRef("ClassicDrift");
    sounds->HitSounds = {game::ClipRef("SoftHit"), game::ClipRef("HardHit")};
    // Holds right after AddComponent, with no frame run: the container makes itself the shared
    // instance as it is added.
    EXPECT_EQ(game::AudioContainer::instance.Get(), sounds);
    const game::ClipRef* clip = sounds->GetAudioClip(k.family, k.id, k.gradation);
    // A missing sound is a null pointer and not a reference with an empty name, so callers have to
    // test the pointer before they use it.
    if (!k.clip) {
        EXPECT_EQ(clip, nullptr);
        return;
    }
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), k.clip);
}

using game::CarSoundFamily;
using game::SoundID;
// HitSounds holds two clips, so strengths 0 and 1 are valid while 2 and -1 must give null. The
// hard hit is asked for with the sports car family, whose pack is left unset, which shows that
// hits come from the shared list. The casts make a family and a sound that no pack answers for.
INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundPacks,
    ::testing::Values(
        SoundCase{"MuscleStart", CarSoundFamily::Muscle, SoundID::EngineStart, 0, "MuscleStart"},
        SoundCase{"MuscleIdle", CarSoundFamily::Muscle, SoundID::EngineIdle, 0, "MuscleIdle"},
        SoundCase{"MuscleTopSpeed", CarSoundFamily::Muscle, SoundID::StableMaxSpeed, 0,
                  "MuscleTop"},
        SoundCase{"TruckExplosion", CarSoundFamily::Truck, SoundID::Explosion, 0, "TruckBang"},
        SoundCase{"ClassicDrift", CarSoundFamily::Classic, SoundID::Drift, 0, "ClassicDrift"},
        SoundCase{"HardHit", CarSoundFamily::SportsCar, SoundID::Hit, 1, "HardHit"},
        SoundCase{"NoThirdHit", CarSoundFamily::Classic, SoundID::Hit, 2, nullptr},
        SoundCase{"NoNegativeHit", CarSoundFamily::Classic, SoundID::Hit, -1, nullptr},
        SoundCase{"NoSuchFamily", static_cast<CarSoundFamily>(9), SoundID::Brake, 0, nullptr},
        SoundCase{"NoSuchSound", CarSoundFamily::Classic, static_cast<SoundID>(12), 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The second container sits on an entity of its own and gets a frame to run; after that the shared
// instance must still be the first one.
TEST(SoundContainer, ALaterContainerGivesWayToTheFirst) {
    engine::World world;
    engine::World::Scope scope(world);
    auto* first = world.CreateEntity("Audio")->AddComponent<game::AudioContainer>();
    engine::Entity* second = world.CreateEntity("Audio2");
    second->AddComponent<game::AudioContainer>();
    world.RunFrames(1);
    EXPECT_EQ(game::AudioContainer::instance.Get(), first);
    EXPECT_TRUE(second->IsDestroyRequested() || world.Find("Audio2") == nullptr);
}

}  // namespace
