#pragma once
// A car with a rotor on top that spins only while somebody sits in it.
#include "vehicles/CarController.h"

namespace game {

class RotateObjest;

class PlaneCarController : public CarController {
    TR_COMPONENT(PlaneCarController, CarController)
public:
    engine::Ref<RotateObjest> rotor;

    static void Reflect(engine::TypeBuilder<PlaneCarController>& t);

    void Start() override;
    void OnPlayerSitMeRPC(std::int32_t playerViewId) override;

protected:
    engine::Routine OnPlayerLeaveMeRoutine() override;
};

}  // namespace game
