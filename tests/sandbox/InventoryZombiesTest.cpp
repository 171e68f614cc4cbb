// Zombies from the inventory on a map without a navigation mesh: the zombie the master makes is
// handed to the player who asked, walks straight at the nearest living player and hurts him,
// dies to a player's damage on every client, and the fifth zombie of the world, however the
// others came, is the last one the inventory makes.
#include <gtest/gtest.h>

#include <string>

#include "SandboxRoom.h"
#include "ai/InvZombie.h"
#include "ai/ZombieManager.h"
#include "core/DamageReciver2.h"
#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"

using engine::Vec3;
using game::InvZombie;

namespace sandboxtest {
namespace {

constexpr const char* kZombie = "Fun_Zombie";

constexpr const char* kFlatArena = R"({"components": [{"type": "ArenaScript",
    "RespawnPointsContainer": "Points", "isNavMeshArena": false}],
  "children": [{"name": "Points", "children": [{"name": "P0"}]}]})";

class InventoryZombies : public SandboxRoom {
protected:
    void SetUp() override {
        SandboxRoom::SetUp();
        auto sandboxWorld = prepareWorld;
        prepareWorld = [sandboxWorld](engine::World& world) {
            sandboxWorld(world);
            // The arena asks for the catalogue, as in every map after the menu.
            if (!game::DataModel::instance) world.InstantiateTemplate("DataModel");
            world.Templates().AddFromJson("FlatArena", kFlatArena);
            world.InstantiateTemplate("FlatArena");
        };
    }
    static int Zombies(Client& c) { return game::ZombieManager::ZombiesCount(*c.world); }
    // Asks through `c`'s hands for a zombie; the newest zombie of `c`'s world once it is there
    // and shown on every client, none when nothing came.
    InvZombie* ZombieFrom(Client& c) {
        const int before = Zombies(c);
        In(c, [&] { Hands(c)->CreateItem(Template(c, kZombie)); });
        bool everywhere = StepUntil([&] {
            for (auto& other : clients)
                if (Zombies(*other) <= before) return false;
            return true;
        }, 120);
        if (!everywhere) return nullptr;
        engine::World::Scope scope(*c.world);
        return InvZombie::all->back();
    }
};

TEST_F(InventoryZombies, TheAskersZombieChasesTheNearestPlayerHurtsHimAndDiesToDamage) {
    Client& builder = AddPlayer({0, 0, 0});
    Client& shooter = AddPlayer({0, 0, 25});
    InvZombie* zombie = ZombieFrom(builder);
    ASSERT_NE(zombie, nullptr);
    auto* view = zombie->GetEntity().GetComponent<engine::NetworkView>();
    ASSERT_TRUE(StepUntil([&] { return view->IsMine(); })) << "the asker decides for it";
    InvZombie* copy = On(shooter, zombie);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(zombie->useNavMesh);
    EXPECT_FALSE(copy->useNavMesh);
    auto* item = zombie->GetEntity().GetComponent<game::InventoryObject>();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isSelected()) << "nobody carries a zombie";

    // It goes for the builder (the nearer) and hurts him.
    const float full = builder.player->playerInfo.hitPoints;
    ASSERT_TRUE(StepUntil([&] { return builder.player->playerInfo.hitPoints < full; }, 600));
    EXPECT_EQ(zombie->targetPlayer.Get(), builder.player);
    EXPECT_TRUE(HitPointsEverywhere(builder.player, builder.player->playerInfo.hitPoints) ||
                StepUntil([&] {
                    return HitPointsEverywhere(builder.player, builder.player->playerInfo.hitPoints);
                }, 30));
    // Where it stands agrees on both clients once it is at its victim.
    Step(30);
    EXPECT_LT((copy->GetTransform().Position() - zombie->GetTransform().Position()).Magnitude(),
              0.3f);

    // The other player's shots kill it on every client, and its owner takes it out.
    const int id = view->ViewId();
    In(shooter, [&] {
        copy->GetEntity().GetComponent<game::DamageReciver2>()->Damage(
            100, shooter.player->GetEntity().GetComponent<engine::NetworkView>()->ViewId());
    });
    ASSERT_TRUE(StepUntil([&] { return zombie->IsDead() && copy->IsDead(); }, 60));
    for (auto& c : clients) {
        engine::World::Scope scope(*c->world);
        EXPECT_EQ(*InvZombie::killed, 1) << "every client counts the kill, with no survival";
    }
    const float afterDeath = builder.player->playerInfo.hitPoints;
    Step(120);
    EXPECT_FLOAT_EQ(builder.player->playerInfo.hitPoints, afterDeath) << "the dead do not bite";
    EXPECT_TRUE(StepUntil([&] { return !builder.net->Find(id) && !shooter.net->Find(id); },
                          static_cast<int>(zombie->destroyingDuration * 60) + 120));
}

TEST_F(InventoryZombies, TheFifthZombieOfTheWorldIsTheLastTheInventoryMakes) {
    Client& master = AddPlayer({0, 0, 0});
    Client& builder = AddPlayer({30, 0, 0});
    // Three came another way (a survival match, the map).
    In(master, [&] {
        for (int i = 0; i < 3; ++i)
            master.net->Instantiate(kZombie, Vec3(-40.0f + 4.0f * static_cast<float>(i), 0, -40),
                                    engine::Quat::Identity(), 0, {});
    });
    ASSERT_TRUE(StepUntil([&] { return Zombies(builder) == 3; }));
    EXPECT_NE(ZombieFrom(builder), nullptr);
    EXPECT_NE(ZombieFrom(builder), nullptr);
    EXPECT_EQ(Zombies(builder), game::ZombieManager::kMaxZombies);
    EXPECT_FALSE(Logged(builder, "too many zombies"));
    EXPECT_EQ(ZombieFrom(builder), nullptr);
    EXPECT_TRUE(Logged(builder, "too many zombies"));
    for (auto& c : clients) EXPECT_EQ(Zombies(*c), game::ZombieManager::kMaxZombies);
}

}  // namespace
}  // namespace sandboxtest
