/*
 * Adds a spinning rotor to a car, started when a player sits down and stopped at the start and on
 * leaving. The rotor reference is optional.
 */
#include "vehicles/PlaneCarController.h"

#include "vehicles/RotateObjest.h"

namespace game {

TR_REGISTER_COMPONENT(PlaneCarController)

void PlaneCarController::Reflect(engine::TypeBuilder<PlaneCarController>& t) {
    t.Field("rotor", &PlaneCarController::rotor);
}

void PlaneCarController::Start() {
    if (RotateObjest* r = rotor.Get()) r->Stop();
    CarController::Start();
}

void PlaneCarController::OnPlayerSitMeRPC(std::int32_t playerViewId) {
    CarController::OnPlayerSitMeRPC(playerViewId);
    if (RotateObjest* r = rotor.Get()) r->StartRotating();
}

engine::Routine PlaneCarController::OnPlayerLeaveMeRoutine() {
    // Stopping comes before the base routine is awaited, so the rotor does not spin on through any
    // wait in it.
    if (RotateObjest* r = rotor.Get()) r->Stop();
    co_await CarController::OnPlayerLeaveMeRoutine();
}

}  // namespace game
