#pragma once
// A world with the game's weapons pool (the "WeaponsPool" template with its projectiles and
// effects), a ground box, and targets that note every hit they take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IDestroyable.h"
#include "core/ISelectable.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "weapons/WeaponsPoolManager.h"

namespace engine {
class NetworkView;
}

namespace weaponstest {

inline constexpr double kFrame = 1.0 / 60.0;

struct Hit {
    float value;
    int fromWhom;
    bool operator==(const Hit&) const = default;
};

// Something that can be hurt; it only remembers the hits.
class TestVictim : public engine::Component, public game::IDestroyable {
    TR_COMPONENT(TestVictim, engine::Component)
public:
    std::vector<Hit> hits;
    float healed = 0;
    static void Reflect(engine::TypeBuilder<TestVictim>&) {}
    void ApplyDamage(float value, int fromWhom) override { hits.push_back({value, fromWhom}); }
    void ApplyHeal(float value) override { healed += value; }
};

// A sandbox object: held or not, a vehicle with somebody in it or not.
class TestSandboxObject : public engine::Component, public game::ISelectable {
    TR_COMPONENT(TestSandboxObject, engine::Component)
public:
    bool held = false;
    bool occupied = false;
    static void Reflect(engine::TypeBuilder<TestSandboxObject>&) {}
    void Select() override { held = true; }
    void Select(int) override { held = true; }
    void Deselect() override { held = false; }
    void Deselect(int) override { held = false; }
    bool isSelected() const override { return held; }
    bool HasPlayerInside() const override { return occupied; }
};

// The pool manager of the game's own template, started and ready.
game::WeaponsPoolManager* AddWeaponsPool(engine::World& world);
// Active copies of a template in the world.
int LiveCopies(engine::World& world, const std::string& templateName);

class WeaponsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Entity* Ground(float topY = 0);
    // A box that takes hits, at `centre`, with an optional tag and network view identifier.
    TestVictim* Victim(engine::Vec3 centre, engine::Vec3 size = {1, 1, 1},
                       const std::string& tag = "Untagged", int viewId = 0);
    // A plain solid box.
    engine::Entity* Box(engine::Vec3 centre, engine::Vec3 size);
    // A network view with a fixed identifier outside any room (its object counts as ours).
    engine::NetworkView* View(int viewId);

    void Step(int frames = 1) { world.RunFrames(frames, kFrame); }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    int Live(const std::string& templateName) { return LiveCopies(world, templateName); }

    engine::World world;
    game::WeaponsPoolManager* pool = nullptr;
};

}  // namespace weaponstest
