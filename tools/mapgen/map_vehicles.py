"""The drivable vehicles of each map, where its name calls for them: cars in the parking lot and
on the streets, aircraft on the airport's apron and the base's runway, race cars and bikes on the
tracks, horses on the farm. Each is a copy of its template (see vehicles.py)."""

SEDAN, SPORTS, PICKUP, MONSTER = "Car_Sedan", "Car_StockCar", "Car_Pickup", "Car_MonsterTruck"
POLICE, TANK, ROTOR = "Car_Police", "Car_Tank", "Car_RotorCar"
BIKE, SCOOTER = "Car_Motorbike", "Car_Scooter"
HELI, POLICE_HELI = "Air_Helicopter", "Air_PoliceHelicopter"
BIPLANE, JET = "Air_Biplane", "Air_JetPlane"
HORSE, PONY = "Air_Horse", "Horse_Pony"

# (template, x, z, yaw) by map.
VEHICLES = {
    # In the aisles between the rows of bays, nose to tail like cars waiting to park.
    "BigParking": [(SEDAN, -75, -69, 90), (SPORTS, -45, -69, 90), (PICKUP, -5, -69, 90),
                   (POLICE, 35, -69, 90), (MONSTER, 75, -47, 270), (BIKE, -45, -47, 90),
                   (SCOOTER, -5, -47, 90), (ROTOR, 30, -25, 90), (SEDAN, -30, -25, 270)],
    "City": [(SEDAN, 22, -45, 0), (POLICE, -22, 45, 180), (SPORTS, 45, 28, 90),
             (BIKE, -55, -27, 270), (PICKUP, 78, -40, 0), (HELI, -75, 0, 0)],
    "Airport": [(BIPLANE, -100, -63, 90), (JET, -100, -51, 90), (HELI, 60, -25, 0),
                (PICKUP, -40, -32, 90), (SEDAN, 40, -32, 270)],
    "Port": [(PICKUP, -15, 18, 90), (SEDAN, 15, 18, 90), (POLICE_HELI, 45, 20, 0),
             (BIKE, -45, 12, 90)],
    "Farm": [(HORSE, 8, -40, 0), (PONY, 8, 0, 0), (PICKUP, 8, 40, 0), (MONSTER, -60, 5, 90)],
    "MilitaryBase": [(TANK, 0, -25, 0), (TANK, 40, -35, 270), (POLICE_HELI, -40, 20, 90),
                     (JET, 10, -62, 90), (PICKUP, -20, -45, 0)],
    "RaceTrack1": [(SPORTS, -40, -47, 90), (SPORTS, 40, -47, 90), (BIKE, 0, 47, 270),
                   (POLICE, -40, 47, 270)],
    "RaceTrack2": [(SPORTS, 92, 10, 0), (BIKE, 80, 52, 330), (SEDAN, -86, 10, 0)],
    "Circuit02": [(SPORTS, -46, -62, 90), (SPORTS, 14, -62, 90), (SCOOTER, 74, -62, 90)],
    "Stunts": [(MONSTER, 10, 0, 0), (BIKE, -30, 20, 0), (SPORTS, 30, -10, 0), (ROTOR, -40, 70, 0)],
    "ZombieTown2": [(PICKUP, -55, 6, 90), (SEDAN, 30, 6, 90), (POLICE, 0, -30, 0)],
}


def place(level):
    for template, x, z, yaw in VEHICLES.get(level.name, []):
        level.vehicle(template, x, z, yaw)
