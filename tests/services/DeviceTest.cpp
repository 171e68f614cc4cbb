// The device profile: which devices are weak, the graphics-chip ratings and the low depth
// buffer, what weak devices leave out of a scene, and the development frame-rate counter.
#include <gtest/gtest.h>

#include "core/ContentOptimizer.h"
#include "core/Device.h"
#include "core/FPSLogger.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Overlay.h"
#include "support/CaseNames.h"

namespace {

using engine::PlatformKind;
using game::Device;

// One device and the expected answer. An empty forced value leaves the decision to platform and
// memory, while true or false overrides both.
struct Profile {
    const char* what;
    PlatformKind kind;
    int memoryMB;
    std::optional<bool> forced;
    bool weak;
};

void PrintTo(const Profile& p, std::ostream* os) {
    *os << p.what;
}

class WeakDevice : public ::testing::TestWithParam<Profile> {
protected:
    // The forced answer is static and outlives the world of the test, so it is taken back here,
    // even after a failed assertion. Otherwise it would decide the tests that follow.
    void TearDown() override { Device::ForceWeak(std::nullopt); }
};

TEST_P(WeakDevice, FollowsPlatformAndMemory) {
    const Profile& p = GetParam();
    engine::World world;
    engine::World::Scope scope(world);
    // The answer is drawn from the platform data of the world in scope, so kind and memory are
    // filled in before the question is asked.
    auto* platform = world.System<engine::PlatformInfo>();
    platform->kind = p.kind;
    platform->systemMemoryMB = p.memoryMB;
    Device::ForceWeak(p.forced);
    EXPECT_EQ(Device::isWeakDevice(), p.weak);
}

// The limit is strict and counts for Android alone: 1799 MB is weak and 1800 MB is not, while a
// desktop with 256 MB stays strong. A forced answer wins even over 16000 MB.
INSTANTIATE_TEST_SUITE_P(
    Devices, WeakDevice,
    ::testing::Values(Profile{"Android at 1799 MB is weak", PlatformKind::Android, 1799, {}, true},
                      Profile{"Android at 1800 MB is not", PlatformKind::Android, 1800, {}, false},
                      Profile{"Android at 512 MB", PlatformKind::Android, 512, {}, true},
                      Profile{"iOS is never weak", PlatformKind::IOS, 512, {}, false},
                      Profile{"a desktop is never weak", PlatformKind::Desktop, 256, {}, false},
                      Profile{"forced weak on a desktop", PlatformKind::Desktop, 16000, true, true},
                      Profile{"forced strong on a small phone", PlatformKind::Android, 512, false,
                              false}),
    testsupport::NamedByWhat<Profile>);

TEST(GraphicsChip, RatingsDecideHighPerformance) {
    engine::World world;
    engine::World::Scope scope(world);
    auto* platform = world.System<engine::PlatformInfo>();
    platform->graphicsDeviceName = "Mali-T604";  // rated 11
    // The rating asked for is included: a chip rated 11 passes for 11 and fails for 12.
    EXPECT_TRUE(Device::HighPerfomanceVideoChip(11));
    EXPECT_FALSE(Device::HighPerfomanceVideoChip(12));
    // A chip missing from the ratings counts as fast, whatever rating is asked for.
    platform->graphicsDeviceName = "Some Future GPU";
    EXPECT_TRUE(Device::HighPerfomanceVideoChip(1000));
    EXPECT_EQ(Device::RatingOf("PowerVR SGX 531"), 1);
    // The longer name has a rating of its own, so a lookup satisfied with the matching beginning
    // would answer 1 instead of 2.
    EXPECT_EQ(Device::RatingOf("PowerVR SGX 531 / Chainfire3D"), 2);
    EXPECT_EQ(Device::RatingOf("Adreno (TM) 330"), 17);
}

TEST(GraphicsChip, TheLowDepthBufferIsAnsweredOncePerRun) {
    // An answer kept from an earlier test in the same process would otherwise stand in for the
    // first one here.
    Device::ResetCache();
    engine::World world;
    engine::World::Scope scope(world);
    auto* platform = world.System<engine::PlatformInfo>();
    platform->graphicsDeviceName = "NVIDIA Tegra 2";
    EXPECT_TRUE(Device::IsLowDepthBuffer());
    platform->graphicsDeviceName = "Mali-T628";
    EXPECT_TRUE(Device::IsLowDepthBuffer());  // cached for the run
    // Asked by name, the question goes past the cache: the Mali-T628 gets its own answer while
    // IsLowDepthBuffer still repeats that of the Tegra 2.
    EXPECT_FALSE(Device::HasLowDepthBuffer("Mali-T628"));
    EXPECT_TRUE(Device::HasLowDepthBuffer("Adreno (TM) 200 / Chainfire3D"));
    // Takes the kept answer away again, so that later tests do not inherit it.
    Device::ResetCache();
}

struct Optimized {
    const char* what;
    bool weak;
    bool destroyIfWeak, destroyIfStrong;
    // When this is false the shadows value is not looked at, because the renderer goes with its
    // tree.
    bool kept;
    bool shadows;
};

void PrintTo(const Optimized& o, std::ostream* os) {
    *os << o.what;
}

class SceneOnDevice : public ::testing::TestWithParam<Optimized> {
protected:
    void TearDown() override { Device::ForceWeak(std::nullopt); }
};

TEST_P(SceneOnDevice, ContentOptimizerKeepsOrDropsItsObject) {
    const Optimized& o = GetParam();
    // Set before the world exists, so the components find the answer from their first frame on.
    Device::ForceWeak(o.weak);
    engine::World world;
    engine::World::Scope scope(world);
    engine::Entity* tree = world.CreateEntity("Tree");
    auto* optimizer = tree->AddComponent<game::ContentOptimizer>();
    optimizer->DestroyIfWeakDevice = o.destroyIfWeak;
    optimizer->DestroyIfStrongDevice = o.destroyIfStrong;
    // Leaves hangs below Tree: the optimizer has to reach the renderers of child objects, and
    // dropping the tree takes the leaves along.
    engine::Entity* leaves = world.CreateEntity("Leaves", &tree->GetTransform());
    auto* renderer = leaves->AddComponent<engine::MeshRenderer>();
    engine::Entity* lamp = world.CreateEntity("Lamp");
    lamp->AddComponent<game::DisableOnWeak>();
    // Two frames leave room for the components to start and for a dropped object to be gone before
    // it is looked up.
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    EXPECT_EQ(world.Find("Tree") != nullptr, o.kept);
    // The renderer pointer may be used only while the tree is kept; otherwise its object no longer
    // exists.
    if (o.kept) {
        EXPECT_EQ(renderer->castShadows, o.shadows);
        EXPECT_EQ(renderer->receiveShadows, o.shadows);
    }
    // DisableOnWeak switches its object off without removing it, so the lamp pointer stays usable
    // in both cases.
    EXPECT_EQ(lamp->ActiveSelf(), !o.weak);
}

// Each case sets exactly one of the two flags, so an optimizer that read the wrong one would fail.
INSTANTIATE_TEST_SUITE_P(
    Devices, SceneOnDevice,
    ::testing::Values(
        Optimized{"weak drops a weak-only object", true, true, false, false, false},
        Optimized{"weak keeps others without shadows", true, false, true, true, false},
        Optimized{"strong drops a strong-only object", false, false, true, false, true},
        Optimized{"strong keeps the rest with shadows", false, true, false, true, true}),
    testsupport::NamedByWhat<Optimized>);

// Frame times of 1/64 and 1/32 are exact in binary, so their sums reach half a second without
// rounding. With 1/60 the frame that reports could shift by one.
TEST(FrameRateCounter, AveragesEachHalfSecondAndKeepsTheExtremes) {
    game::FPSLogger counter;
    // The first frame reports at once, then every half second.
    counter.Count(1.0f / 64, 1);
    EXPECT_EQ(counter.currnetFPS, 64);
    // 31 frames of 1/64 make 0.484 seconds, just short of a report. The next one reaches 0.5, and
    // 32 frames in 0.5 seconds give 64.
    for (int i = 0; i < 31; ++i) counter.Count(1.0f / 64, 1);
    EXPECT_EQ(counter.frames, 31);  // not yet half a second
    counter.Count(1.0f / 64, 1);
    EXPECT_EQ(counter.currnetFPS, 64);
    EXPECT_EQ(counter.frames, 0);
    // 16 frames of 1/32 fill the next half second and give 32, which becomes the minimum while the
    // maximum stays at 64.
    for (int i = 0; i < 16; ++i) counter.Count(1.0f / 32, 1);
    EXPECT_EQ(counter.currnetFPS, 32);
    EXPECT_EQ(counter.minFPS, 32);
    EXPECT_EQ(counter.maxFPS, 64);
    // A frame of no time changes nothing.
    int frames = counter.frames;
    counter.Count(0, 1);
    EXPECT_EQ(counter.frames, frames);
}

TEST(FrameRateCounter, ShowsOnlyInADevelopmentBuild) {
    for (bool development : {false, true}) {
        engine::World world;
        engine::World::Scope scope(world);
        // The counter takes the build kind from this component, so it is set before the first
        // step.
        auto* storage = world.CreateEntity("Storage")->AddComponent<game::StorageController>();
        storage->isDevelopmentBuild = development;
        world.CreateEntity("Fps")->AddComponent<game::FPSLogger>();
        world.Step(1.0 / 60);
        world.Step(1.0 / 60);
        const auto* commands = engine::Overlay::Commands();
        bool shown = false;
        // There may be no command list at all, which counts as not shown. The search from position
        // 0 accepts only texts that begin with "F: ".
        if (commands)
            for (const auto& c : *commands) shown = shown || c.text.rfind("F: ", 0) == 0;
        EXPECT_EQ(shown, development) << development;
    }
}

}  // namespace
