/*
 * Turns objects at a rate in degrees per second, scaled by the frame time so that the speed does
 * not depend on the frame rate. One component turns about its own axes, the other about the
 * world's up axis, so a tilted object keeps its tilt.
 */
#include "vehicles/RotateObjest.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

TR_REGISTER_COMPONENT(RotateObjest)
TR_REGISTER_COMPONENT(RotateObjectSync)

void RotateObjest::Reflect(engine::TypeBuilder<RotateObjest>& t) {
    t.Field("angles", &RotateObjest::angles)
        .Method("StartRotating", &RotateObjest::StartRotating)
        .Method("Stop", &RotateObjest::Stop);
}

void RotateObjest::Update() {
    // At 360 degrees per second and a 0.02 second frame this adds 7.2 degrees.
    GetTransform().Rotate(angles * engine::Time::DeltaTime());
}

void RotateObjectSync::Reflect(engine::TypeBuilder<RotateObjectSync>& t) {
    t.Field("speed", &RotateObjectSync::speed);
}

void RotateObjectSync::Update() {
    engine::Transform& me = GetTransform();
    me.RotateAround(me.Position(), engine::Vec3::Up(), speed * engine::Time::DeltaTime());
}

}  // namespace game
