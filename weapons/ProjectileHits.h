#pragma once
// What a projectile asks of whatever it touched: the network view identifier of the thing (a
// character, a vehicle) and the damage receiver beside the collider.
#include <optional>

namespace engine {
class Collider;
class Entity;
}  // namespace engine

namespace game {

class IDamageReciver;

// The identifier of the network view the object belongs to; none for a plain local object, which
// then never counts as the shooter.
std::optional<int> ViewIdOf(const engine::Entity& entity);
bool BelongsToView(const engine::Collider& collider, int viewId);
// The receiver on the collider's own object, or none.
IDamageReciver* ReceiverOf(const engine::Collider& collider);

}  // namespace game
