/*
 * Runs the zombie side of a survival match: a repeating call brings zombies in through the network
 * service, and each death feeds the local score. Start sets up the repetition; every call then
 * decides afresh whether this client may spawn and whether there is room. Deaths arrive through
 * OnZombieDied, which adds to the player's motor and passes the new total to the storage.
 */
#include "ai/ZombieManager.h"

#include <algorithm>

#include "ai/InvZombie.h"
#include "character/CharacterMotor.h"
#include "core/GameEnums.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkService.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"

namespace game {

TR_REGISTER_COMPONENT(ZombieManager)

void ZombieManager::Reflect(engine::TypeBuilder<ZombieManager>& t) {
    // Start hands this same method name to InvokeRepeating as a string, so rename both together.
    t.Field("zombiePrefab", &ZombieManager::zombiePrefab)
        .Field("spawnPeriod", &ZombieManager::spawnPeriod)
        .Field("scorePerZombie", &ZombieManager::scorePerZombie)
        .Method("SpawnWaveZombie", &ZombieManager::SpawnWaveZombie);
}

int ZombieManager::ZombiesCount(const engine::World& world) {
    engine::World::Scope scope(const_cast<engine::World&>(world));
    int count = 0;
    // A zombie can still be listed after its removal was asked for, so it is skipped and frees its
    // place at once.
    for (InvZombie* z : *InvZombie::all)
        if (!z->GetEntity().IsDestroyRequested()) ++count;
    return count;
}

int ZombieManager::AliveZombiesCount(const engine::World& world) {
    engine::World::Scope scope(const_cast<engine::World&>(world));
    int count = 0;
    for (InvZombie* z : *InvZombie::all)
        if (!z->GetEntity().IsDestroyRequested() && !z->IsDead()) ++count;
    return count;
}

void ZombieManager::OnCreate() {
    instance = this;
}

void ZombieManager::Start() {
    GameController* match = GameController::instance;
    if (match && match->Mode() == GameMode::ZombieSurvival)
        InvokeRepeating("SpawnWaveZombie", spawnPeriod, spawnPeriod);
}

void ZombieManager::SpawnWaveZombie() {
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    ArenaScript* arena = ArenaScript::instance;
    // Checked on every call, not once in Start, so a client that becomes master during the match
    // takes over the spawning.
    if (!net || !net->InRoom() || !net->IsMasterClient() || !arena) return;
    // The empty test must come before the modulo below, which would divide by zero.
    if (arena->ZombieSpawnPoints.empty() || !CanSpawnZombie(GetWorld())) return;
    // Each spawn point in turn, so the zombies come from every side of the arena.
    int count = static_cast<int>(arena->ZombieSpawnPoints.size());
    engine::Transform* point = arena->ZombieSpawnPoints[nextPoint_ % count].Get();
    // Moves on before the null test, so a missing point costs one turn instead of blocking the
    // rest. With four points the order is 0, 1, 2, 3, 0.
    nextPoint_ = (nextPoint_ + 1) % count;
    if (!point) return;
    if (!net->InstantiateRoomObject(zombiePrefab, point->Position(), point->Rotation()))
        engine::Log::Error("ZombieManager: could not bring in a zombie from \"" + zombiePrefab +
                           "\"");
}

// The kill is counted before the early returns, so it counts in other modes and while the local
// player is dead.
void ZombieManager::OnZombieDied(InvZombie&) {
    ++killedCount;
    GameController* match = GameController::instance;
    CharacterMotor* ours = match ? CharacterMotor::Of(match->OurPlayer.Get()) : nullptr;
    if (!ours || !ours->IsAlive()) return;
    if (!match || match->Mode() != GameMode::ZombieSurvival) return;
    // The storage receives the whole running total, not the gain, with any fraction cut off: 7.5
    // goes in as 7.
    ours->survivalScore += scorePerZombie;
    if (StorageController* storage = StorageController::instance)
        storage->SetSurvivalScore(static_cast<int>(ours->survivalScore));
}

}  // namespace game
