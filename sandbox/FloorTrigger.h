#pragma once
// A kill volume under a map: whatever falls out of the world and reaches it is taken out of
// play on the client that owns it. A player character that falls dies (and comes back as any
// dead player does). Each kind of fallen thing has a rule of its own here.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsListeners.h"

namespace engine {
class Collider;
}

namespace game {

class FloorTrigger : public engine::Component, public engine::ITriggerListener {
    TR_COMPONENT(FloorTrigger, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<FloorTrigger>& t);

    void OnTriggerEnter(engine::Collider& other) override;

private:
    // A character of this client's: it dies of the fall. False when `other` is none.
    bool TakeFallenCharacter(engine::Collider& other);
    // A vehicle of this client's is wrecked; one of another client's is left to that client.
    bool TakeFallenVehicle(engine::Collider& other);
    // A sandbox object of this client's is removed from the room.
    bool TakeFallenObject(engine::Collider& other);
};

}  // namespace game
