/*
 * Gives each client of a test room a world with the same ground, arena and storage, and brings
 * zombies in through the network. Join reads navMesh, zombiePoints and withManager when it is
 * called, so tests set them first; the character spawns last, once there is ground under it.
 * SpawnZombie instantiates on the owner's client alone, then steps the room until each client has
 * a started copy.
 */
#include "ZombieRoom.h"

#include "ai/ZombieManager.h"
#include "core/DataModel.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "match/ArenaScript.h"

namespace aitest {

Client& ZombieRoom::Join(engine::Vec3 at) {
    Client& c = AddClient();
    In(c, [&] {
        engine::World& w = *c.world;
        engine::Entity* ground = w.CreateEntity("Ground");
        // The box is 1 m thick and centred half a metre down, so its top lies at y = 0; it reaches
        // 60 m each way.
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({120, 1, 120});
        // The arena asks for the catalogue, as in every map after the menu.
        if (!game::DataModel::instance) w.InstantiateTemplate("DataModel");
        std::string points;
        for (size_t i = 0; i < zombiePoints.size(); ++i) {
            const engine::Vec3& p = zombiePoints[i];
            // A comma goes before each entry but the first: {40, 0, -40} becomes Z0 with position
            // [40.000000,0.000000,-40.000000]. With no points the children array stays empty.
            points += std::string(i ? "," : "") + R"({"name": "Z)" + std::to_string(i) +
                      R"(", "position": [)" + std::to_string(p.x) + "," + std::to_string(p.y) +
                      "," + std::to_string(p.z) + "]}";
        }
        w.Templates().AddFromJson("TestArena",
                                  std::string(R"({"components": [{"type": "ArenaScript",
                "RespawnPointsContainer": "Points", "ZombieRespawnPointsContainer": "Zombies",
                "isNavMeshArena": )") +
                                      (navMesh ? "true" : "false") + R"(}],
              "children": [{"name": "Points", "children": [{"name": "P0"}]},
                           {"name": "Zombies", "children": [)" +
                                      points + "]}]}");
        w.InstantiateTemplate("TestArena");
        w.CreateEntity("Storage")->AddComponent<game::StorageController>();
        if (withManager) w.CreateEntity("ZombieManager")->AddComponent<game::ZombieManager>();
    });
    Spawn(c, at);
    return c;
}

game::InvZombie* ZombieRoom::SpawnZombie(Client& owner, engine::Vec3 at) {
    game::InvZombie* zombie = nullptr;
    In(owner, [&] {
        engine::NetworkView* view =
            owner.net->Instantiate(kZombieTemplate, at, engine::Quat::Identity(), 0, {});
        EXPECT_NE(view, nullptr);
        if (view) zombie = view->GetEntity().GetComponent<game::InvZombie>();
    });
    if (!zombie) return nullptr;
    // A copy that does not start in time is recorded as a test failure, but the zombie is still
    // returned; null means only that the instantiation gave no zombie.
    EXPECT_TRUE(StepUntil(
        [&] { return Everywhere(zombie, [](game::InvZombie& z) { return z.HasStarted(); }); }));
    return zombie;
}

game::ZombieManager* ZombieRoom::ManagerOf(Client& c) {
    auto managers = c.world->FindObjectsOfType<game::ZombieManager>();
    return managers.empty() ? nullptr : managers.front();
}

int ZombieRoom::ZombiesOn(Client& c) {
    return game::ZombieManager::ZombiesCount(*c.world);
}

}  // namespace aitest
