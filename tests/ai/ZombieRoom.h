#pragma once
// A room of clients on flat ground with an arena that says whether zombies walk by the
// navigation mesh, and zombies network-instantiated from the game's own zombie template.
#include <vector>

#include "RoomFixture.h"
#include "ai/InvZombie.h"
#include "engine/math/Vec.h"

namespace game {
class ArenaScript;
class ZombieManager;
}  // namespace game

namespace aitest {

using chartest::Client;

inline constexpr const char* kZombieTemplate = "Fun_Zombie";

class ZombieRoom : public chartest::RoomTest {
public:
    // Whether the arena of every client added from now on has a navigation mesh.
    bool navMesh = false;
    // Zombie spawn points of the arena.
    std::vector<engine::Vec3> zombiePoints;
    // Every client added from now on keeps its zombies with a manager.
    bool withManager = false;

    // A client in the room on the ground, with its arena (and its manager), and its character
    // at `at`.
    Client& Join(engine::Vec3 at);
    // A zombie owned by `owner`, shown on every client.
    game::InvZombie* SpawnZombie(Client& owner, engine::Vec3 at);
    game::InvZombie* ZombieOn(Client& c, const game::InvZombie* zombie) { return On(c, zombie); }
    // Every client's copy of `zombie` exists and agrees with `check`.
    template <class F>
    bool Everywhere(const game::InvZombie* zombie, F check);
    // The client's copy of `original`'s character, or the character itself on its own client.
    game::CharacterMotor* Seen(Client& c, game::CharacterMotor* original) {
        return CopyOn(c, original);
    }
    static game::ZombieManager* ManagerOf(Client& c);
    // The distance between two points on the ground plane.
    static float Flat(const engine::Vec3& a, const engine::Vec3& b) {
        engine::Vec3 d = a - b;
        d.y = 0;
        return d.Magnitude();
    }
    static int ZombiesOn(Client& c);
};

template <class F>
bool ZombieRoom::Everywhere(const game::InvZombie* zombie, F check) {
    for (auto& c : clients) {
        game::InvZombie* copy = ZombieOn(*c, zombie);
        if (!copy || !check(*copy)) return false;
    }
    return true;
}

}  // namespace aitest
