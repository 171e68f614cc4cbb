#pragma once
// Keeps the zombies of a zombie map: in a survival match the master client brings a new zombie
// to one of the arena's zombie spawn points whenever fewer than the most allowed are about,
// and every client counts the zombies killed. Each kill the local player lives to see raises
// its survival score; the best score is kept in the player's storage.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class World;
}

namespace game {

class InvZombie;

class ZombieManager : public engine::Component {
    TR_COMPONENT(ZombieManager, engine::Component)
public:
    static inline engine::Instance<ZombieManager> instance;

    // No more zombies than this may be about at once, however they came.
    static constexpr int kMaxZombies = 5;

    std::string zombiePrefab = "Fun_Zombie";
    float spawnPeriod = 3;      // seconds between two zombies brought in
    float scorePerZombie = 10;  // survival score of one zombie killed
    int killedCount = 0;        // zombies seen dying on this client

    static void Reflect(engine::TypeBuilder<ZombieManager>& t);

    // Zombies in the world that are not being removed, the dead ones included.
    static int ZombiesCount(const engine::World& world);
    static int AliveZombiesCount(const engine::World& world);
    static bool CanSpawnZombie(const engine::World& world) {
        return ZombiesCount(world) < kMaxZombies;
    }

    void OnCreate() override;
    void Start() override;

    // On the master client of a survival match: one more zombie while there is room for it.
    void SpawnWaveZombie();
    // Every client, when one of the zombies dies.
    void OnZombieDied(InvZombie& zombie);

private:
    int nextPoint_ = 0;
};

}  // namespace game
