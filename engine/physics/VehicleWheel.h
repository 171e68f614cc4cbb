#pragma once
// One wheel of a WheeledVehicle, on its own object under the vehicle. The object marks where
// the wheel's centre sits with the suspension at rest; the suspension travels up and down from
// there. Its read-outs (contact, compression, spin, steering) drive wheel visuals; `visual`, when
// set, is placed on the wheel every step.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quat.h"

namespace engine {

class WheeledVehicle;

class VehicleWheel : public Component {
    TR_COMPONENT(VehicleWheel, Component)
public:
    float radius = 0.35f;
    float suspensionDistance = 0.2f;    // rest length of the suspension
    float suspensionStiffness = 30.0f;  // per unit of the vehicle's mass
    float suspensionDamping = 2.3f;
    float suspensionCompression = 4.4f;
    float frictionSlip = 2.0f;
    float rollInfluence = 0.1f;  // below 1 keeps the car from rolling over in turns
    bool steered = false;
    bool driven = true;
    bool handbrake = false;  // held by the emergency brake
    Ref<Transform> visual;

    float Radius() const { return radius; }
    bool IsGrounded() const { return grounded_; }
    // 0 at full extension, 1 fully compressed.
    float Compression() const { return compression_; }
    float Rpm() const { return rpm_; }
    float SteerAngle() const { return steerAngle_; }
    float SpinAngle() const { return spinAngle_; }
    const Vec3& WorldPosition() const { return worldPosition_; }
    const Quat& WorldRotation() const { return worldRotation_; }
    const Vec3& ContactPoint() const { return contactPoint_; }
    const Vec3& ContactNormal() const { return contactNormal_; }

    static void Reflect(TypeBuilder<VehicleWheel>& t);

private:
    friend class WheeledVehicle;
    bool grounded_ = false;
    float compression_ = 0;
    float rpm_ = 0;
    float steerAngle_ = 0;
    float spinAngle_ = 0;
    Vec3 worldPosition_;
    Quat worldRotation_;
    Vec3 contactPoint_;
    Vec3 contactNormal_;
};

}  // namespace engine
