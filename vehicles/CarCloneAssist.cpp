#include "vehicles/CarCloneAssist.h"

#include <cmath>

#include "core/DataModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/VehicleWheel.h"
#include "engine/render/MeshRenderer.h"
#include "vehicles/CarController.h"
#include "vehicles/SmoothMove.h"

namespace game {

TR_REGISTER_COMPONENT(CarCloneAssist)

void CarCloneAssist::Reflect(engine::TypeBuilder<CarCloneAssist>& t) {
    t.Field("axesOffset", &CarCloneAssist::axesOffset)
        .Field("speed", &CarCloneAssist::speed)
        .Field("steer", &CarCloneAssist::steer)
        .Field("wheelType", &CarCloneAssist::wheelType)
        .Field("FrontWheelBodyes", &CarCloneAssist::FrontWheelBodyes)
        .Field("BackWheelBodies", &CarCloneAssist::BackWheelBodies)
        .Field("engineAudioSource", &CarCloneAssist::engineAudioSource)
        .Field("wheelPivot", &CarCloneAssist::wheelPivot);
}

void CarCloneAssist::OnCreate() {
    car = GetEntity().GetComponent<CarController>();
    CarController* owner = car.Get();
    if (!owner) return;
    wheelType = owner->carInfo.wheelType;
    FrontWheelBodyes.clear();
    BackWheelBodies.clear();
    for (auto& pivot : owner->FrontWheelPivots)
        if (engine::Transform* body = ReplaceWheel(pivot.Get()))
            FrontWheelBodyes.emplace_back(body);
    for (auto& pivot : owner->BackWheelPivots)
        if (engine::Transform* body = ReplaceWheel(pivot.Get())) BackWheelBodies.emplace_back(body);
}

// The catalogue's wheel of this car's type goes on the rim, and the rim's own drawing goes; a
// pivot without a rim or a type without a model keeps the template's wheel.
engine::Transform* CarCloneAssist::ReplaceWheel(engine::Transform* pivot) {
    if (!pivot) return nullptr;
    engine::Transform* holder = pivot->GetChild(0);
    engine::Transform* rim = holder ? holder->Find("rim") : nullptr;
    if (!rim) return holder ? holder : pivot;
    DataModel* catalogue = DataModel::instance;
    const engine::Entity* model = catalogue ? catalogue->GetWheelByType(wheelType) : nullptr;
    if (!model) return rim;
    CarController* owner = car.Get();
    float tyre = 0.35f;
    if (auto* wheel = static_cast<engine::VehicleWheel*>(CarController::KitWheelOf(pivot)))
        tyre = wheel->Radius();
    engine::InstantiateParams params;
    params.parent = rim;
    engine::Entity* tire = GetWorld().Instantiate(*model, params);
    if (!tire) return rim;
    tire->name = "newTire";
    tire->SetLayerRecursively(engine::Layers::NameToLayer("Vehicles"));
    engine::Transform& t = tire->GetTransform();
    t.SetLocalRotation(engine::Quat::Identity());
    t.SetLocalScale({2 * tyre, 2 * tyre, owner ? owner->carInfo.wheelWidth : 0.3f});
    t.SetLocalPosition({});
    if (engine::Transform* axle = wheelPivot.Get()) {
        engine::Vec3 p = t.Position();
        t.SetPosition({p.x, axle->Position().y, p.z});
    }
    if (auto* renderer = rim->GetEntity().GetComponent<engine::MeshRenderer>())
        GetWorld().Destroy(renderer);
    if (engine::Transform* first = rim->GetChild(0); first && first != &t)
        GetWorld().Destroy(&first->GetEntity());
    return &t;
}

void CarCloneAssist::Start() {
    if (engine::AudioSource* sound = engineAudioSource.Get()) {
        sound->loop = true;
        sound->spatialBlend = 1;
        sound->maxDistance = kEngineSoundReach;
    }
    CarController* owner = car.Get();
    // A copy waits out of the way until the owner's stream places it; not one that a sandbox
    // player already holds where it arrived, which that player is about to own.
    if (owner && !owner->IsMine() && !owner->HeldInSandbox() &&
        (!owner->smoothMove || owner->smoothMove->count == 0))
        GetTransform().SetPosition({});
}

// The steering turns a wheel about the car's up, the rolling about the wheel's own axle (the
// engine's wheel shape has it along x); kept apart, so that neither disturbs the other.
void CarCloneAssist::Pose(std::vector<engine::Ref<engine::Transform>>& wheels,
                          std::vector<float>& spins, float yaw, float degrees) {
    spins.resize(wheels.size(), 0.0f);
    for (size_t i = 0; i < wheels.size(); ++i) {
        engine::Transform* wheel = wheels[i].Get();
        if (!wheel) continue;
        // Wheels on opposite sides face opposite ways, so they turn opposite ways to roll alike.
        float sign = (i % 2 == 1) ? 1.0f : -1.0f;
        spins[i] = std::fmod(spins[i] + sign * degrees, 360.0f);
        wheel->SetLocalRotation(engine::Quat::Euler(0, yaw, 0) *
                                engine::Quat::AngleAxis(spins[i], engine::Vec3::Right()));
    }
}

void CarCloneAssist::Update() {
    CarController* owner = car.Get();
    if (!owner || owner->IsMine()) return;
    float degrees = speed * engine::Time::DeltaTime() * kSpinPerSpeed;
    Pose(FrontWheelBodyes, frontSpins_, steer * kFrontWheelYaw, degrees);
    Pose(BackWheelBodies, backSpins_, 0, degrees);
}

void CarCloneAssist::OnPhysicsToggle(bool enabled) {
    CarController* owner = car.Get();
    engine::Transform* axle = wheelPivot.Get();
    auto place = [&](std::vector<engine::Ref<engine::Transform>>& wheels) {
        for (auto& ref : wheels) {
            engine::Transform* wheel = ref.Get();
            if (!wheel) continue;
            if (enabled) {
                wheel->SetLocalPosition({});
            } else if (owner && axle) {
                engine::Transform& carT = owner->GetTransform();
                engine::Vec3 local = carT.InverseTransformPoint(wheel->Position());
                local.y = carT.InverseTransformPoint(axle->Position()).y;
                wheel->SetPosition(carT.TransformPoint(local));
            }
        }
    };
    place(FrontWheelBodyes);
    place(BackWheelBodies);
}

void CarCloneAssist::StopEngineSound(bool stop) {
    engine::AudioSource* sound = engineAudioSource.Get();
    if (!sound) return;
    if (stop)
        sound->Stop();
    else
        sound->Play();
}

}  // namespace game
