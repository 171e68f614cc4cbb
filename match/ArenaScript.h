#pragma once
// The arena of a map scene: where characters enter and re-enter play, where zombies spawn,
// where characters wait while a match is over, the sandbox spawn limits and whether zombies
// walk by the navigation mesh. It also places the kill volume far below the map.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Transform;
}

namespace game {

class ArenaScript : public engine::Component {
    TR_COMPONENT(ArenaScript, engine::Component)
public:
    static inline engine::Instance<ArenaScript> instance;

    // The scene the game shows while it starts up; a map opened on its own goes there.
    static constexpr const char* LoadingSceneName = "LoadingScene";

    // Names the kill-volume template that the weapons pool manager of the running scene offers
    // (empty when there is none). Set once by the weapons module; unset, no volume is placed.
    static inline std::function<std::string()> floorTriggerTemplateSource;

    engine::Ref<engine::Transform> RespawnPointsContainer;
    engine::Ref<engine::Transform> ZombieRespawnPointsContainer;
    std::vector<engine::Ref<engine::Transform>> RespawnPoints;
    std::vector<engine::Ref<engine::Transform>> ZombieSpawnPoints;
    engine::Ref<engine::Transform> HiddenPoint;
    int maxInvObjectsCount = 100;
    int maxVehiclesCount = 10;
    bool isNavMeshArena = false;

    static void Reflect(engine::TypeBuilder<ArenaScript>& t);

    void OnCreate() override;

    // One of the respawn points, each equally likely. Callers use its position only.
    engine::Transform* GetRandomRespawnPoint();
    engine::Transform* GetHiddedRespawnPoint();

private:
    void CollectPoints();
    void PlaceFloorTrigger();
};

}  // namespace game
