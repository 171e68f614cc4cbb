#pragma once
// Spins a part (a rotor, a propeller) about its own axes on every client, with no network
// traffic: the vehicle starts and stops it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace game {

class RotateObjest : public engine::Component {
    TR_COMPONENT(RotateObjest, engine::Component)
public:
    engine::Vec3 angles;  // degrees per second about local x, y, z

    static void Reflect(engine::TypeBuilder<RotateObjest>& t);

    void Update() override;

    void StartRotating() { SetEnabled(true); }
    void Stop() { SetEnabled(false); }
    void SetSpeed(const engine::Vec3& speeds) { angles = speeds; }
};

// Turns an object about the world's up axis through its own position.
class RotateObjectSync : public engine::Component {
    TR_COMPONENT(RotateObjectSync, engine::Component)
public:
    float speed = 30;  // degrees per second

    static void Reflect(engine::TypeBuilder<RotateObjectSync>& t);

    void Update() override;
};

}  // namespace game
