#pragma once
// What the catalogue knows of a vehicle (its id, shown name and top speed), and for a car also
// its engine power and the wheels its remote copies draw.
#include <string>

#include "core/CatalogueEnums.h"
#include "engine/core/TypeRegistry.h"

namespace game {

struct VehicleInfo {
    TR_RECORD(VehicleInfo)
    std::string id;
    std::string name;
    float maxSpeed = 0;

    float MaxSpeedSqr() const { return maxSpeed * maxSpeed; }

    static void Reflect(engine::RecordBuilder<VehicleInfo>& r) {
        r.Field("id", &VehicleInfo::id)
            .Field("name", &VehicleInfo::name)
            .Field("maxSpeed", &VehicleInfo::maxSpeed);
    }
};

struct CarInfo : VehicleInfo {
    TR_RECORD(CarInfo)
    float power = 0;
    std::string playerName;
    float wheelWidth = 0.3f;
    WheelType wheelType = WheelType::Wheel1;

    static void Reflect(engine::RecordBuilder<CarInfo>& r) {
        // The inherited fields, named through the derived record.
        r.Field<std::string>("id", &CarInfo::id)
            .Field<std::string>("name", &CarInfo::name)
            .Field<float>("maxSpeed", &CarInfo::maxSpeed)
            .Field("power", &CarInfo::power)
            .Field("playerName", &CarInfo::playerName)
            .Field("wheelWidth", &CarInfo::wheelWidth)
            .Field("wheelType", &CarInfo::wheelType);
    }
};

// How far behind and above its vehicle the follow camera rides.
struct CarCamParams {
    TR_RECORD(CarCamParams)
    float height = 2.94f;
    float diastance = 7.12f;
    float angle = 0;
    float speedDistanceK = 0.5f;

    static void Reflect(engine::RecordBuilder<CarCamParams>& r) {
        r.Field("height", &CarCamParams::height)
            .Field("diastance", &CarCamParams::diastance)
            .Field("angle", &CarCamParams::angle)
            .Field("speedDistanceK", &CarCamParams::speedDistanceK);
    }
};

}  // namespace game
