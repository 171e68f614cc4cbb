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
        return;
    }
    instance = this;
    CollectPoints();
    PlaceFloorTrigger();
}

void ArenaScript::CollectPoints() {
    Fill(RespawnPointsContainer, RespawnPoints);
    Fill(ZombieRespawnPointsContainer, ZombieSpawnPoints);
    if (RespawnPoints.empty())
        engine::Log::Error("ArenaScript " + GetEntity().name + ": no respawn points");
}

void ArenaScript::PlaceFloorTrigger() {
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

engine::Transform* ArenaScript::GetRandomRespawnPoint() {
    if (RespawnPoints.empty()) {
        // A map without points still gives its callers a place rather than nothing.
        engine::Log::Error("ArenaScript " + GetEntity().name + ": no respawn points");
        return &GetTransform();
    }
    int index = GetWorld().Random().Range(0, static_cast<int>(RespawnPoints.size()));
    engine::Transform* point = RespawnPoints[index].Get();
    return point ? point : &GetTransform();
}

engine::Transform* ArenaScript::GetHiddedRespawnPoint() {
    if (!HiddenPoint) {
        engine::Log::Error("ArenaScript " + GetEntity().name + ": no hidden point");
        return &GetTransform();
    }
    return HiddenPoint.Get();
}

}  // namespace game
