#pragma once
// The window with the local player seated in a stand-in vehicle that only answers who drives it.
#include "WindowFixture.h"
#include "character/IVehicle.h"
#include "engine/core/Transform.h"

namespace uitest {

struct FakeCar : engine::Object, game::IVehicle {
    game::CharacterMotor* driver = nullptr;
    game::VehicleType Kind() const override { return game::VehicleType::Car; }
    bool AreFreeForSitting() override { return false; }
    void OnPlayerSitMe(game::CharacterMotor&) override {}
    void OnPlayerLeaveMe(game::CharacterMotor&) override {}
    game::CharacterMotor* Driver() const override { return driver; }
    void SetDriver(game::CharacterMotor* d) override { driver = d; }
    engine::Transform* DriverSeat() const override { return nullptr; }
    engine::Transform* HudPivot() const override { return nullptr; }
    engine::NetworkView* VehicleView() const override { return nullptr; }
    engine::Transform& VehicleTransform() const override { return *seat; }
    engine::Transform* seat = nullptr;
};

// `Base` is the window fixture to seat the player in (any match mode or the default one).
template <class Base>
class Seated : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        seat.seat = &this->player->GetTransform();
    }
    void SitIn(bool asDriver) {
        this->player->isInCar = true;
        this->player->myCar = engine::Ref<game::IVehicle>(&seat);
        seat.driver = asDriver ? this->player : nullptr;
    }
    FakeCar seat;
};

using SeatedWindowTest = Seated<WindowTest>;

}  // namespace uitest
