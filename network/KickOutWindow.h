#pragma once
// Lets the room's master client remove a player: it lists the other players and a click tells
// that player's client to leave. A client obeys a kick only when the room server reports that
// it came from the master client; any other sender is refused and logged. The kicked player
// sees a notice and leaves for the menu.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Transform;
}  // namespace engine

namespace game {

class KickOutWindow : public engine::Component {
    TR_COMPONENT(KickOutWindow, engine::Component)
public:
    static constexpr float kRebuildPeriod = 2;
    // The notice stays this long before the kicked player leaves.
    static constexpr float kLeaveDelay = 1.14f;
    static constexpr const char* kKickedMessage = "You were kicked from the game";

    engine::Ref<engine::Transform> rowsContainer;
    engine::Ref<engine::Entity> window;
    engine::Ref<engine::Entity> rowPrefab;
    engine::Ref<engine::Entity> kickedMeAlert;

    // Set on the kicked player's client (it outlives the map, for the menu and the summary).
    static inline engine::PerWorld<bool> wasKicked;

    static void Reflect(engine::TypeBuilder<KickOutWindow>& t);

    void OnDestroy() override;

    void Show(bool show);
    void CreatePlayersList();
    // The row button: on the master client, tells everyone to drop that character's player.
    void Kick(std::int32_t viewId);
    // Remote call "KickPlayer".
    void KickPlayer(std::int32_t viewId);
    int RowCount() const;

private:
    engine::Routine RebuildEverySeconds();
    engine::Routine KickMe();
    void ClearRows();
};

}  // namespace game
