/*
 * Gathers a map's spawn and waiting places when the arena is created, then hands them out.
 * OnCreate fills the lists from the children of the container transforms and places the kill
 * volume; the getters only read those lists. Each getter falls back from the wanted point to
 * others and at last to the arena's own transform, so a map with missing points still yields a
 * place.
 */
#include "match/ArenaScript.h"

#include "core/DataModel.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"

namespace game {

TR_REGISTER_COMPONENT(ArenaScript)

namespace {

// Kill volume: far enough below every map that nothing standing on it is ever touched, and
// turned so that its plane lies flat.
const engine::Vec3 floorTriggerPosition{0, -90, 0};
constexpr float floorTriggerPitch = -90;

// Clears first, so filling again does not double the points. A container that is not set leaves
// the list empty.
void Fill(const engine::Ref<engine::Transform>& container,
          std::vector<engine::Ref<engine::Transform>>& points) {
    points.clear();
    if (!container) return;
    for (engine::Transform* child : container->Children()) points.emplace_back(child);
}

}  // namespace

void ArenaScript::Reflect(engine::TypeBuilder<ArenaScript>& t) {
    t.Field("RespawnPointsContainer", &ArenaScript::RespawnPointsContainer)
        .Field("ZombieRespawnPointsContainer", &ArenaScript::ZombieRespawnPointsContainer)
        .Field("HiddenPoint", &ArenaScript::HiddenPoint)
        .Field("maxInvObjectsCount", &ArenaScript::maxInvObjectsCount)
        .Field("maxVehiclesCount", &ArenaScript::maxVehiclesCount)
        .Field("isNavMeshArena", &ArenaScript::isNavMeshArena)
        // Comes up right after the catalogue, before anything of the map asks for it.
        .ExecutionOrder(-900);
}

void ArenaScript::OnCreate() {
    if (!DataModel::instance) {
        // Without the catalogue the menu scene never ran: start the game properly instead.
        GetWorld().Scenes().LoadScene(LoadingSceneName);
        // Leaves `instance` unset and the lists empty, as this map is about to be replaced.
        return;
    }
    instance = this;
    CollectPoints();
    PlaceFloorTrigger();
}

void ArenaScript::CollectPoints() {
    Fill(RespawnPointsContainer, RespawnPoints);
    Fill(ZombieRespawnPointsContainer, ZombieSpawnPoints);
    Fill(HiddenPoint, HiddenPlaces);
    // Only logged: the respawn getters then return the arena's own transform.
    if (RespawnPoints.empty())
        engine::Log::Error("ArenaScript " + GetEntity().name + ": no respawn points");
}

void ArenaScript::PlaceFloorTrigger() {
    // Calling an empty std::function throws, so an unset source is treated like an empty name.
    std::string name = floorTriggerTemplateSource ? floorTriggerTemplateSource() : std::string();
    if (name.empty()) {
        engine::Log::Info("ArenaScript: no floor trigger template, nothing placed under the map");
        return;
    }
    engine::InstantiateParams params;
    params.position = floorTriggerPosition;
    params.rotation = engine::Quat::Euler(floorTriggerPitch, 0, 0);
    GetWorld().InstantiateTemplate(name, params);
}

// Compares squared distances, height included. With a clearance of 2 the limit is 4: a character
// 1.9 away (3.61) blocks the point, one exactly 2 away does not.
bool ArenaScript::IsFree(const engine::Transform& point,
                         std::span<const engine::Vec3> taken) const {
    for (const engine::Vec3& p : taken)
        if ((p - point.Position()).SqrMagnitude() < kRespawnClearance * kRespawnClearance)
            return false;
    return true;
}

engine::Transform* ArenaScript::GetRandomRespawnPoint(std::span<const engine::Vec3> taken) {
    std::vector<engine::Transform*> free, all;
    for (const engine::Ref<engine::Transform>& ref : RespawnPoints) {
        engine::Transform* point = ref.Get();
        // Points whose transform is gone are skipped, so `all` can be empty even when the list is
        // not.
        if (!point) continue;
        all.push_back(point);
        if (IsFree(*point, taken)) free.push_back(point);
    }
    if (all.empty()) {
        // A map without points still gives its callers a place rather than nothing.
        engine::Log::Error("ArenaScript " + GetEntity().name + ": no respawn points");
        return &GetTransform();
    }
    // A crowded point is better than none. With three live points, two of them taken, the pool is
    // the single free one; with all three taken it is all three.
    const std::vector<engine::Transform*>& pool = free.empty() ? all : free;
    return pool[GetWorld().Random().Range(0, static_cast<int>(pool.size()))];
}

engine::Transform* ArenaScript::GetRespawnPoint(int preferred,
                                                std::span<const engine::Vec3> taken) {
    int count = static_cast<int>(RespawnPoints.size());
    if (count > 0) {
        // The double modulo keeps negative numbers in range: with 4 points, 5 gives 1, and -1
        // gives (-1 + 4) % 4 = 3. The count check above prevents a division by zero.
        engine::Transform* point = RespawnPoints[((preferred % count) + count) % count].Get();
        if (point && IsFree(*point, taken)) return point;
    }
    return GetRandomRespawnPoint(taken);
}

engine::Transform* ArenaScript::GetHiddedRespawnPoint() {
    if (!HiddenPoint) {
        engine::Log::Error("ArenaScript " + GetEntity().name + ": no hidden point");
        return &GetTransform();
    }
    return HiddenPoint.Get();
}

// Seats wrap round the places, so with 4 places seat 5 shares place 1. A place that is gone falls
// back to the hidden point itself.
engine::Transform* ArenaScript::GetHiddenPlace(int seat) {
    int count = static_cast<int>(HiddenPlaces.size());
    if (count > 0) {
        if (engine::Transform* place = HiddenPlaces[((seat % count) + count) % count].Get())
            return place;
    }
    return GetHiddedRespawnPoint();
}

}  // namespace game
