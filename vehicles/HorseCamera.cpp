/*
 * Follows a horse from behind, or looks over the arena from a fixed place when the view type is 2.
 * SeTarget takes the horse's own follow settings, and LateUpdate picks the view each frame.
 * SetType and updateDistance change the values these views work from.
 */
#include "vehicles/HorseCamera.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "vehicles/HorseController.h"

namespace game {

TR_REGISTER_COMPONENT(HorseCamera)

void HorseCamera::Reflect(engine::TypeBuilder<HorseCamera>& t) {
    t.Field("typeOfCameraView", &HorseCamera::typeOfCameraView)
        .Field("initNearDistance", &HorseCamera::initNearDistance)
        .Field("rotationDamping", &HorseCamera::rotationDamping)
        .Field("distanceDamping", &HorseCamera::distanceDamping);
}

void HorseCamera::Start() {
    distance = wantedDistance = initNearDistance;
    // Replaces any value loaded through Reflect.
    rotationDamping = 7;
}

void HorseCamera::SeTarget(engine::Transform* newTarget) {
    target = newTarget;
    car = newTarget ? newTarget->GetEntity().GetComponent<HorseController>() : nullptr;
    // A target without a HorseController keeps the settings from before.
    if (HorseController* horse = car.Get()) camFollowSettings = horse->camFollowSettings;
}

void HorseCamera::Enable() {
    SetEnabled(true);
    // The helicopter camera makes this same transform a child of its target; a leftover parent
    // would drag the view along.
    GetTransform().SetParent(nullptr, true);
}

void HorseCamera::Disable() {
    SetEnabled(false);
}

void HorseCamera::LateUpdate() {
    deltaTime = engine::Time::FixedDeltaTime();
    if (typeOfCameraView == 2)
        FixedArenaView();
    else
        NearFollow();
}

void HorseCamera::NearFollow() {
    engine::Transform* t = target.Get();
    if (!t) return;
    engine::Transform& me = GetTransform();
    float yaw = engine::Math::LerpAngle(me.EulerAngles().y, t->EulerAngles().y,
                                        rotationDamping * deltaTime);
    distance = engine::Math::Lerp(camFollowSettings.diastance, wantedDistance,
                                  distanceDamping * deltaTime);
    float height = engine::Math::Lerp(me.Position().y, t->Position().y + camFollowSettings.height,
                                      kHeightDamping * deltaTime);
    engine::Vec3 back = engine::Quat::Euler(0, yaw, 0) * engine::Vec3::Forward() * distance;
    // With yaw 0 and distance 8 the camera stands 8 units behind the horse.
    engine::Vec3 pos = t->Position() - back;
    pos.y = height;
    me.SetPosition(pos);
    me.LookAt(t->Position() + engine::Vec3{0, camFollowSettings.height, 0});
    engine::Vec3 e = me.LocalEulerAngles();
    // LookAt supplies the heading; its pitch is then replaced by the fixed angle, so this must
    // come last.
    me.SetLocalEulerAngles({camFollowSettings.angle, e.y, e.z});
}

void HorseCamera::FixedArenaView() {
    engine::Transform& me = GetTransform();
    float since = engine::Time::TimeSinceStart() - FixTime;
    // Half a second after SetType(2) the camera is halfway to its place.
    me.SetPosition(engine::Vec3::Lerp(fixedCarPos, {0, 15, 0}, since));
    me.LookAt(engine::Vec3{0, 5, 50});
}

void HorseCamera::SetType(std::uint8_t type) {
    typeOfCameraView = type;
    if (type == 2) {
        // Only SetType records the start point and time, so writing typeOfCameraView directly
        // would leave the glide with old ones.
        fixedCarPos = GetTransform().Position();
        FixTime = engine::Time::TimeSinceStart();
    } else if (type == 1) {
        initNearDistance = 15;
    } else if (type == 0) {
        initNearDistance = 8;
    }
}

void HorseCamera::updateDistance(float carSpeedCoefficient) {
    // A coefficient of 0.5 with a near distance of 8 gives 12. A new near distance from SetType
    // counts from the next call.
    wantedDistance = (carSpeedCoefficient + 1) * initNearDistance;
}

}  // namespace game
