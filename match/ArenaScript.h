#pragma once
// The arena of a map scene: where characters enter and re-enter play, where zombies spawn,
// where characters wait while a match is over, the sandbox spawn limits and whether zombies
// walk by the navigation mesh. It also places the kill volume far below the map.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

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
    // A character put into play keeps at least this far from the others: capsules that share a
    // spot look like one and stand in each other's shots.
    static constexpr float kRespawnClearance = 2;

    // Names the kill-volume template that the weapons pool manager of the running scene offers
    // (empty when there is none). Set once by the weapons module; unset, no volume is placed.
    static inline std::function<std::string()> floorTriggerTemplateSource;

    engine::Ref<engine::Transform> RespawnPointsContainer;
    engine::Ref<engine::Transform> ZombieRespawnPointsContainer;
    std::vector<engine::Ref<engine::Transform>> RespawnPoints;
    std::vector<engine::Ref<engine::Transform>> ZombieSpawnPoints;
    engine::Ref<engine::Transform> HiddenPoint;
    // The hidden point's children: one place for each waiting player, so that nobody is put
    // into another. Empty when the hidden point has none.
    std::vector<engine::Ref<engine::Transform>> HiddenPlaces;
    int maxInvObjectsCount = 100;
    int maxVehiclesCount = 10;
    bool isNavMeshArena = false;

    static void Reflect(engine::TypeBuilder<ArenaScript>& t);

    void OnCreate() override;

    // One of the respawn points with no character of `taken` near it, each equally likely; when
    // every point is taken, any of them. Callers use its position only.
    engine::Transform* GetRandomRespawnPoint(std::span<const engine::Vec3> taken = {});
    // The point `preferred` names (counted round the list) while it is free, else a random free
    // one: players that enter together each take their own.
    engine::Transform* GetRespawnPoint(int preferred, std::span<const engine::Vec3> taken);
    engine::Transform* GetHiddedRespawnPoint();
    // Where the player in `seat` (its place in the room's order) waits while the match is over:
    // a place of its own beside the hidden point, or the hidden point on a map without places.
    engine::Transform* GetHiddenPlace(int seat);

private:
    void CollectPoints();
    bool IsFree(const engine::Transform& point, std::span<const engine::Vec3> taken) const;
    void PlaceFloorTrigger();
};

}  // namespace game
