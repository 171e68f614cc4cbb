/*
 * Decides step by step whether vehicles have the autopilot's hands, and returns true while they
 * do. On foot a pause runs down, a search picks the nearest free vehicle, and the steer callback
 * walks the character there until its sensor is reached. The ride itself begins and ends by the
 * character's isInCar flag, not by the button press: a difference between that flag and driving_
 * marks the moment of getting in or out.
 */
#include "sim/AutopilotDriving.h"

#include <cmath>

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/KeyCode.h"
#include "sim/HeldControls.h"
#include "vehicles/Vehicle.h"

namespace game {

namespace {

using engine::KeyCode;

// ReleaseKeys lifts just these, so a key that Step or Drive newly presses belongs here too, or it
// stays down after the ride.
constexpr KeyCode kDrivingKeys[] = {KeyCode::W, KeyCode::S, KeyCode::A,
                                    KeyCode::D, KeyCode::Q, KeyCode::E};

void Tap(HeldControls& controls, const char* button) {
    if (const ControlButton* b = FindControlButton(button)) controls.Press(*b);
}

}  // namespace

void AutopilotDriving::Reset() {
    driving_ = false;
    goal_ = nullptr;
}

void AutopilotDriving::ReleaseKeys(HeldControls& controls) {
    for (KeyCode key : kDrivingKeys) controls.KeyUp(key);
}

Vehicle* AutopilotDriving::NearestFree(CharacterMotor& me) const {
    Vehicle* best = nullptr;
    float bestDistance = kVehicleRange;
    engine::Vec3 at = me.GetTransform().Position();
    for (Vehicle* v : me.GetWorld().FindObjectsOfType<Vehicle>()) {
        if (!v->AreFreeForSitting()) continue;
        engine::Vec3 there = v->GetTransform().Position();
        // Only what stands about level with it: a walk, not a climb.
        if (std::abs(there.y - at.y) > 2) continue;
        float d = engine::Vec3::Distance(there, at);
        // The best distance starts at kVehicleRange and the comparison is strict, so a vehicle
        // exactly 45 away is left out.
        if (d < bestDistance) {
            best = v;
            bestDistance = d;
        }
    }
    return best;
}

bool AutopilotDriving::Step(CharacterMotor& me, HeldControls& controls,
                            engine::RandomSource& random, float dt, const Steer& steer) {
    if (me.isInCar) {
        if (!driving_) {
            driving_ = true;
            goal_ = nullptr;
            driveLeft_ = random.Range(8.0f, 16.0f);
            atTheWheelFor_ = 0;
            turnIn_ = 0;
            controls.SetStick({});
            // Off it goes: throttle, and the engine up for what flies.
            controls.KeyDown(KeyCode::W);
            // Without a vehicle the kind falls back to Car and Q stays up; Drive then finds none
            // and presses LeaveCar in this same step.
            VehicleType kind = me.myCar ? me.myCar->Kind() : VehicleType::Car;
            if (kind == VehicleType::Heli || kind == VehicleType::Plane)
                controls.KeyDown(KeyCode::Q);
        }
        return Drive(me, controls, random, dt);
    }
    if (driving_) {
        // Out again (it got out, or the vehicle went): on foot a while before the next one.
        driving_ = false;
        ReleaseKeys(controls);
        nextVehicleIn_ = random.Range(10.0f, 20.0f);
    }
    if (nextVehicleIn_ > 0) {
        nextVehicleIn_ -= dt;
        return false;
    }
    Vehicle* goal = goal_.Get();
    if (goal && !goal->AreFreeForSitting()) goal = nullptr;
    if (!goal) {
        // Looking through the world's vehicles is held to once a second; false meanwhile leaves
        // the autopilot free to do other things.
        searchIn_ -= dt;
        if (searchIn_ > 0) return false;
        searchIn_ = 1;
        goal = NearestFree(me);
        goal_ = goal;
        walkingFor_ = 0;
        if (!goal) return false;
    }
    walkingFor_ += dt;
    if (walkingFor_ > kWalkPatience) {
        goal_ = nullptr;
        nextVehicleIn_ = random.Range(10.0f, 20.0f);
        controls.SetStick({});
        return false;
    }
    // Its sensor reached: in it goes.
    if (me.triggerdCar.Get() == static_cast<IVehicle*>(goal) && goal->AreFreeForSitting()) {
        // The goal is kept, so the press repeats on later steps until the character sits inside,
        // the vehicle is taken or patience runs out.
        controls.SetStick({});
        Tap(controls, "EnterCar");
        return true;
    }
    steer(goal->GetTransform().Position());
    return true;
}

bool AutopilotDriving::Drive(CharacterMotor& me, HeldControls& controls,
                             engine::RandomSource& random, float dt) {
    driveLeft_ -= dt;
    auto* vehicle = dynamic_cast<Vehicle*>(me.myCar.Get());
    // driveLeft_ stays at or below zero once spent, so LeaveCar is pressed again each step until
    // isInCar clears.
    if (driveLeft_ <= 0 || !vehicle || !vehicle->Alive()) {
        ReleaseKeys(controls);
        Tap(controls, "LeaveCar");
        return true;
    }
    turnIn_ -= dt;
    if (turnIn_ <= 0) {
        turnIn_ = random.Range(1.0f, 3.0f);
        // Both come up before one goes down, so left and right are not held together. A pick of
        // 0.2 turns left, 0.5 right, and 0.6 or more goes straight.
        controls.KeyUp(KeyCode::A);
        controls.KeyUp(KeyCode::D);
        float pick = random.Range(0.0f, 1.0f);
        if (pick < 0.3f)
            controls.KeyDown(KeyCode::A);
        else if (pick < 0.6f)
            controls.KeyDown(KeyCode::D);
    }
    // A helicopter climbs for a moment, then holds its height.
    atTheWheelFor_ += dt;
    // True only on the step that crosses the limit: with dt 0.1, going from 1.95 to 2.05 lifts Q,
    // and the next step, from 2.05, does not.
    if (vehicle->vehicleType == VehicleType::Heli && atTheWheelFor_ >= kClimbSeconds &&
        atTheWheelFor_ - dt < kClimbSeconds)
        controls.KeyUp(KeyCode::Q);
    return true;
}

}  // namespace game
