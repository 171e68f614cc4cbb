#!/usr/bin/env python3
"""Writes the drivable vehicles' templates under content/templates/, in the maps' toy style:
bodies of the engine's boxes, cylinders, spheres and wheels, with their physics, seats,
sensors, cameras' pivots, sounds and guns.

    python3 tools/mapgen/vehicles.py

A template the catalogue already lists keeps its catalogue components (shop and inventory
entries); the vehicle is written around them. The output is deterministic."""

import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene import Node  # noqa: E402

TEMPLATES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                          "..", "content", "templates"))
# The shop and inventory entries (the sandbox tool makes a spawnable vehicle's entry its car or
# motorbike kind) are the catalogue's, kept as they are.
CATALOGUE_TYPES = ("InventoryItem", "InventoryCarObject", "InventoryMotoObject", "ShopItem")


def visual(node, name, mesh, center, size, mat, rot=None):
    """A drawn part without a collider: the vehicle's own box collider stands for the body."""
    return node.add(Node(name, pos=center, rot=rot, scale=size,
                         components=[{"type": "MeshRenderer", "mesh": mesh, "materials": [mat]}]))


def pivot(node, name, pos):
    return node.add(Node(name, pos=pos))


def sensor(node, tag, size, center):
    node.add(Node("Sensor", tag=tag, layer="Ignore Raycast", pos=center, components=[
        {"type": "BoxCollider", "isTrigger": True, "size": list(size)}]))


def gun(node, template, pos):
    """The mounted gun: a copy of the gun's own template as a child."""
    with open(os.path.join(TEMPLATES, template + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    g = Node("Gun", pos=pos, components=data.get("components", []))
    g.children = [Raw(c) for c in data.get("children", [])]
    node.add(g)
    return "Gun"


class Raw:
    def __init__(self, data):
        self.data = data

    def to_json(self):
        return self.data


# ---- cars ---------------------------------------------------------------------------------------

def car(name, kind, color, info, body, wheels, radius=0.38, mass=1000, top_speed=26,
        torque=420, hp=120, exp=20, cam=None, extra=None, controller="CarController",
        family="Classic", gun_template=None, gun_pos=None, sensor_tag="CarSensTrigger",
        collider=(1.8, 0.7, 4.0), collider_y=0.75, seat=(-0.35, 0.75, -0.1),
        eyes=(-0.35, 1.45, 0.25), fume=(0, 0.95, 1.6), wheel_type="Wheel1", width=0.3,
        tyre="Map_Tyre"):
    root = Node(name)
    for part in body:
        visual(root, *part)
    front, back = [], []
    for i, (wx, wy, wz) in enumerate(wheels):
        label = ("F" if wz > 0 else "B") + ("L" if wx < 0 else "R") + str(i)
        w = root.add(Node("Wheel" + label, pos=(wx, wy, wz), components=[
            {"type": "VehicleWheel", "radius": radius, "suspensionDistance": 0.25,
             "steered": wz > 0, "driven": True, "handbrake": wz < 0,
             "visual": "Wheel" + label + "/Tyre"}]))
        w.add(Node("Tyre", scale=(width / 0.4, radius * 2, radius * 2), components=[
            {"type": "MeshRenderer", "mesh": "Wheel", "materials": [tyre]}]))
        (front if wz > 0 else back).append("Wheel" + label)
    pivot(root, "Axle", (0, wheels[0][1], 0))
    pivot(root, "Seat", seat)
    pivot(root, "Eyes", eyes)
    pivot(root, "HudPivot", (0, collider_y + collider[1] / 2 + 1.3, 0))
    pivot(root, "Fume", fume)
    sensor(root, sensor_tag, (collider[0] + 2.5, 2.5, collider[2] + 2), (0, 1, 0))
    fields = {
        "type": controller, "vehicleType": kind, "maxHP": hp, "expPoints": exp,
        "PlayerPlacePivot": "Seat", "cameraFPSPivot": "Eyes", "hudPivot": "HudPivot",
        "HudPivot": "HudPivot", "FumePivot": "Fume", "engineSound": ".",
        "FrontWheelPivots": front, "BackWheelPivots": back,
        "carInfo": dict(info, wheelType=wheel_type, wheelWidth=width),
        "camFollowSettings": cam or {"height": 2.94, "diastance": 7.12, "angle": 0,
                                     "speedDistanceK": 0.5}}
    if gun_template:
        fields["gunController"] = gun(root, gun_template, gun_pos)
    fields.update(extra or {})
    root.components = [
        {"type": "NetworkView", "ownershipOption": "Takeover"},
        {"type": "Rigidbody", "mass": mass, "centerOfMass": [0, 0.35, 0], "angularDrag": 0.5},
        {"type": "BoxCollider", "size": list(collider), "center": [0, collider_y, 0]},
        {"type": "WheeledVehicle", "topSpeed": top_speed,
         "torqueCurve": [[1000, torque * 0.8], [3500, torque], [6500, torque * 0.75]]},
        {"type": "AudioSource", "clip": "EngineHum", "loop": True, "spatialBlend": 1,
         "volume": 0.35, "maxDistance": 40, "playOnAwake": False},
        {"type": "SmoothMove"},
        {"type": "CarCloneAssist", "wheelPivot": "Axle", "engineAudioSource": "."},
        fields,
    ]
    return root


def box(name, center, size, mat):
    return (name, "Box", center, size, mat)


def cyl(name, center, size, mat, rot=None):
    return (name, "Cylinder", center, size, mat, rot)


def ball(name, center, size, mat):
    return (name, "Sphere", center, size, mat)


def std_wheels(x, y, z):
    return [(-x, y, z), (x, y, z), (-x, y, -z), (x, y, -z)]


def hatchback():
    red = "Map_Red"
    body = [box("Body", (0, 0.72, 0.05), (1.8, 0.62, 3.7), red),
            box("Cabin", (0, 1.3, -0.35), (1.64, 0.6, 2.2), "Map_Window"),
            box("Roof", (0, 1.63, -0.4), (1.66, 0.08, 2.1), red),
            box("Bumper", (0, 0.5, 1.92), (1.84, 0.22, 0.16), "Map_Grey"),
            box("BackBumper", (0, 0.5, -1.82), (1.84, 0.22, 0.16), "Map_Grey"),
            ball("LampL", (-0.6, 0.8, 1.9), (0.28, 0.2, 0.1), "Map_Lamp"),
            ball("LampR", (0.6, 0.8, 1.9), (0.28, 0.2, 0.1), "Map_Lamp")]
    return car("Car_Sedan", "Car", red, {"id": "car_sedan", "name": "Hatchback", "maxSpeed": 24,
                                          "power": 1},
               body, std_wheels(0.85, 0.42, 1.25), collider=(1.8, 0.7, 3.8))


def sports_car():
    yellow = "Map_Yellow"
    body = [box("Body", (0, 0.6, 0), (1.9, 0.45, 4.3), yellow),
            box("Nose", (0, 0.55, 1.95), (1.8, 0.3, 0.6), yellow),
            box("Cabin", (0, 1.0, -0.4), (1.5, 0.42, 1.7), "Map_Window"),
            box("Stripe", (0, 0.84, 0.4), (0.4, 0.02, 3.4), "Map_Black"),
            box("Spoiler", (0, 1.15, -2.0), (1.8, 0.08, 0.45), "Map_Black"),
            box("SpoilerL", (-0.7, 0.95, -2.0), (0.08, 0.35, 0.2), "Map_Black"),
            box("SpoilerR", (0.7, 0.95, -2.0), (0.08, 0.35, 0.2), "Map_Black")]
    return car("Car_StockCar", "Car", yellow, {"id": "car_stock", "name": "Sports car",
                                                "maxSpeed": 34, "power": 1.4},
               body, std_wheels(0.9, 0.38, 1.35), radius=0.36, top_speed=34, torque=560,
               collider=(1.9, 0.55, 4.3), collider_y=0.62, eyes=(-0.35, 1.15, 0.0),
               seat=(-0.35, 0.6, -0.3), family="SportsCar", wheel_type="WheelStockCar")


def pickup():
    blue = "Map_NavyBlue"
    body = [box("Body", (0, 0.85, 0.2), (1.95, 0.7, 4.6), blue),
            box("Cabin", (0, 1.55, 0.55), (1.8, 0.75, 1.7), "Map_Window"),
            box("Roof", (0, 1.95, 0.55), (1.82, 0.08, 1.7), blue),
            box("Bed", (0, 1.25, -1.35), (1.9, 0.1, 1.9), "Map_MetalDark"),
            box("BedL", (-0.92, 1.45, -1.35), (0.08, 0.4, 1.9), blue),
            box("BedR", (0.92, 1.45, -1.35), (0.08, 0.4, 1.9), blue),
            box("Tailgate", (0, 1.45, -2.28), (1.9, 0.4, 0.08), blue),
            box("Grille", (0, 0.95, 2.52), (1.7, 0.45, 0.06), "Map_Metal")]
    return car("Car_Pickup", "Car", blue, {"id": "car_pickup", "name": "Pickup", "maxSpeed": 24,
                                            "power": 1.2},
               body, std_wheels(0.92, 0.48, 1.45), radius=0.45, mass=1400, torque=520,
               collider=(1.95, 0.8, 4.6), collider_y=0.9, seat=(-0.4, 0.95, 0.5),
               eyes=(-0.4, 1.7, 0.8), family="Truck", hp=150)


def monster_truck():
    green = "Map_Green"
    body = [box("Body", (0, 1.85, 0), (2.2, 0.8, 3.8), green),
            box("Cabin", (0, 2.55, -0.3), (1.9, 0.65, 1.8), "Map_Window"),
            box("Roof", (0, 2.92, -0.3), (1.92, 0.1, 1.8), green),
            box("Chassis", (0, 1.25, 0), (1.2, 0.35, 3.4), "Map_MetalDark"),
            box("Flames", (0, 1.86, 1.91), (1.6, 0.4, 0.02), "Map_Orange")]
    return car("Car_MonsterTruck", "Car", green, {"id": "car_monster", "name": "Monster truck",
                                                   "maxSpeed": 22, "power": 1.6},
               body, std_wheels(1.25, 0.85, 1.4), radius=0.85, mass=1800, torque=900,
               top_speed=22, width=0.7, collider=(2.2, 0.9, 3.8), collider_y=1.8,
               seat=(-0.4, 1.9, -0.2), eyes=(-0.4, 2.6, 0.2), fume=(0, 2.0, 1.5),
               cam={"height": 3.6, "diastance": 9, "angle": 0, "speedDistanceK": 0.5},
               family="Muscle", hp=220, exp=35, wheel_type="WheelMonster")


def police_car():
    white = "Map_White"
    body = [box("Body", (0, 0.72, 0), (1.85, 0.62, 4.4), white),
            box("Doors", (0, 0.72, 0), (1.87, 0.3, 1.8), "Map_Black"),
            box("Cabin", (0, 1.3, -0.3), (1.66, 0.6, 2.2), "Map_Window"),
            box("Roof", (0, 1.63, -0.3), (1.68, 0.08, 2.1), white),
            box("LightRed", (-0.35, 1.76, -0.2), (0.6, 0.18, 0.28), "Map_SignalRed"),
            box("LightBlue", (0.35, 1.76, -0.2), (0.6, 0.18, 0.28), "Map_Blue")]
    return car("Car_Police", "Car", white, {"id": "car_police", "name": "Police car",
                                             "maxSpeed": 30, "power": 1.3},
               body, std_wheels(0.88, 0.42, 1.4), top_speed=30, torque=500,
               collider=(1.85, 0.7, 4.4), family="Muscle", hp=160, exp=30)


def tank():
    olive = "Map_Olive"
    body = [box("Hull", (0, 0.95, 0), (2.6, 0.8, 4.6), olive),
            box("Glacis", (0, 1.1, 2.25), (2.5, 0.4, 0.4), "Map_OliveDark"),
            box("TrackL", (-1.25, 0.55, 0), (0.5, 0.7, 4.8), "Map_MetalDark"),
            box("TrackR", (1.25, 0.55, 0), (0.5, 0.7, 4.8), "Map_MetalDark"),
            box("Star", (0, 1.36, -1.4), (0.5, 0.02, 0.5), "Map_White")]
    wheels = [(-1.25, 0.45, 1.6), (1.25, 0.45, 1.6), (-1.25, 0.45, -1.6), (1.25, 0.45, -1.6)]
    return car("Car_Tank", "Car", olive, {"id": "car_tank", "name": "Tank", "maxSpeed": 14,
                                           "power": 2},
               body, wheels, radius=0.45, mass=4000, torque=2200, top_speed=14, width=0.45,
               collider=(2.6, 0.9, 4.6), collider_y=1.0, seat=(0, 1.2, 0),
               eyes=(0, 2.3, 1.3), fume=(0, 1.4, -2.0),
               cam={"height": 4.2, "diastance": 10, "angle": 0, "speedDistanceK": 0.5},
               gun_template="VehicleGun_TankCannon", gun_pos=(0, 1.65, 0.2),
               family="Truck", hp=400, exp=60)


def rotor_car():
    purple = "Map_Purple"
    body = [box("Body", (0, 0.72, 0), (1.8, 0.62, 3.8), purple),
            box("Cabin", (0, 1.3, -0.2), (1.6, 0.6, 2.0), "Map_Window"),
            box("Roof", (0, 1.63, -0.2), (1.62, 0.08, 1.9), purple),
            cyl("Mast", (0, 1.95, -0.2), (0.12, 0.3, 0.12), "Map_MetalDark")]
    root = car("Car_RotorCar", "Car", purple, {"id": "car_rotor", "name": "Rotor car",
                                                "maxSpeed": 26, "power": 1.1},
               body, std_wheels(0.85, 0.42, 1.25), controller="PlaneCarController",
               extra={"rotor": "Rotor"}, collider=(1.8, 0.7, 3.8))
    rotor = root.add(Node("Rotor", pos=(0, 2.28, -0.2), components=[
        {"type": "RotateObjest", "angles": [0, 900, 0]}]))
    visual(rotor, "BladeA", "Box", (0, 0, 0), (5.0, 0.05, 0.3), "Map_Black")
    visual(rotor, "BladeB", "Box", (0, 0, 0), (0.3, 0.05, 5.0), "Map_Black")
    return root


def motorbike(name, color, label, sid, sporty):
    body = [box("Frame", (0, 0.75, 0), (0.35, 0.35, 1.5), color),
            box("Tank", (0, 1.0, 0.25), (0.45, 0.3, 0.6), color),
            box("Seat", (0, 1.05, -0.35), (0.4, 0.12, 0.7), "Map_Black"),
            cyl("Fork", (0, 0.85, 0.85), (0.1, 0.45, 0.1), "Map_Metal", (-20, 0, 0)),
            box("Bars", (0, 1.3, 0.75), (0.8, 0.06, 0.06), "Map_Metal"),
            ball("Lamp", (0, 1.15, 0.95), (0.22, 0.22, 0.12), "Map_Lamp")]
    if sporty:
        body.append(box("Fairing", (0, 1.15, 0.75), (0.5, 0.45, 0.3), color))
    # Two wheels carry it; a pair of small outriggers at the back keeps it upright on the kit.
    wheels = [(0, 0.38, 0.85), (-0.3, 0.38, -0.75), (0.3, 0.38, -0.75)]
    root = car(name, "Moto", color, {"id": sid, "name": label, "maxSpeed": 30 if sporty else 24,
                                     "power": 0.9},
               body, wheels, radius=0.38, mass=300, torque=260, top_speed=30 if sporty else 24,
               width=0.2, controller="MotoController", sensor_tag="MotoSensTrigger",
               collider=(0.6, 0.6, 1.9), collider_y=0.8, seat=(0, 0.6, -0.3),
               eyes=(0, 1.75, 0.1), fume=(0, 0.8, -0.6), hp=70, exp=15,
               cam={"height": 2.4, "diastance": 5.5, "angle": 0, "speedDistanceK": 0.5})
    return root


def bus():
    yellow = "Map_Yellow"
    body = [box("Body", (0, 1.45, 0), (2.4, 1.9, 7.2), yellow),
            box("WindowsL", (-1.21, 1.85, -0.3), (0.02, 0.7, 5.6), "Map_Window"),
            box("WindowsR", (1.21, 1.85, -0.3), (0.02, 0.7, 5.6), "Map_Window"),
            box("Windscreen", (0, 1.8, 3.61), (2.1, 0.9, 0.02), "Map_Window"),
            box("Stripe", (0, 1.2, 0), (2.42, 0.18, 7.22), "Map_Black"),
            box("Roof", (0, 2.45, 0), (2.3, 0.1, 7.0), "Map_White"),
            box("Bumper", (0, 0.6, 3.65), (2.44, 0.25, 0.16), "Map_Grey"),
            box("BackBumper", (0, 0.6, -3.65), (2.44, 0.25, 0.16), "Map_Grey"),
            ball("LampL", (-0.85, 0.95, 3.62), (0.3, 0.3, 0.1), "Map_Lamp"),
            ball("LampR", (0.85, 0.95, 3.62), (0.3, 0.3, 0.1), "Map_Lamp")]
    return car("Car_Bus", "Car", yellow, {"id": "car_bus", "name": "Bus", "maxSpeed": 20,
                                          "power": 1.5},
               body, std_wheels(1.05, 0.5, 2.55), radius=0.5, mass=3500, torque=1300,
               top_speed=20, width=0.4, collider=(2.4, 1.9, 7.2), collider_y=1.45,
               seat=(-0.6, 1.1, 2.6), eyes=(-0.6, 2.0, 3.0), fume=(0.8, 0.6, -3.7),
               cam={"height": 4.0, "diastance": 11, "angle": 0, "speedDistanceK": 0.5},
               family="Truck", hp=300, exp=45, wheel_type="WheelToon1")


def tractor():
    red = "Map_BarnRed"
    body = [box("Hood", (0, 1.15, 0.7), (1.0, 0.8, 1.9), red),
            box("Grille", (0, 1.15, 1.66), (0.9, 0.65, 0.04), "Map_MetalDark"),
            box("Cab", (0, 1.25, -0.75), (1.3, 0.5, 1.1), red),
            box("CabGlass", (0, 2.0, -0.75), (1.25, 1.0, 1.05), "Map_Window"),
            box("CabRoof", (0, 2.55, -0.75), (1.4, 0.1, 1.2), "Map_White"),
            cyl("Exhaust", (0.3, 1.9, 1.2), (0.1, 0.7, 0.1), "Map_MetalDark"),
            box("FenderL", (-0.95, 1.7, -0.8), (0.5, 0.08, 1.3), red),
            box("FenderR", (0.95, 1.7, -0.8), (0.5, 0.08, 1.3), red)]
    # Small steered wheels in front, the big drive wheels at the back.
    wheels = [(-0.7, 0.4, 1.2), (0.7, 0.4, 1.2), (-0.95, 0.8, -0.8), (0.95, 0.8, -0.8)]
    root = car("Car_Tractor", "Car", red, {"id": "car_tractor", "name": "Tractor",
                                            "maxSpeed": 14, "power": 1.8},
               body, wheels, radius=0.4, mass=2200, torque=1100, top_speed=14, width=0.4,
               collider=(1.4, 1.1, 3.0), collider_y=1.2, seat=(0, 1.5, -0.75),
               eyes=(0, 2.3, -0.6), fume=(0.3, 2.3, 1.2),
               cam={"height": 3.4, "diastance": 7.5, "angle": 0, "speedDistanceK": 0.5},
               family="Truck", hp=180, exp=25, wheel_type="WheelToon1")
    # The back pair is twice the size of the front pair: the generic wheels share one radius.
    for child in root.children:
        if child.name.startswith("WheelB"):
            child.components[0]["radius"] = 0.8
            child.children[0].scale = (0.55 / 0.4, 1.6, 1.6)
    return root


def wooden_cart():
    wood = "Map_WoodLight"
    body = [box("Bed", (0, 0.85, 0), (1.5, 0.12, 2.4), wood),
            box("SideL", (-0.72, 1.1, 0), (0.08, 0.4, 2.4), "Map_Wood"),
            box("SideR", (0.72, 1.1, 0), (0.08, 0.4, 2.4), "Map_Wood"),
            box("Back", (0, 1.1, -1.17), (1.5, 0.4, 0.08), "Map_Wood"),
            box("Bench", (0, 1.2, 0.9), (1.4, 0.12, 0.45), "Map_WoodDark"),
            box("ShaftL", (-0.4, 0.75, 1.9), (0.08, 0.08, 1.6), "Map_WoodDark"),
            box("ShaftR", (0.4, 0.75, 1.9), (0.08, 0.08, 1.6), "Map_WoodDark"),
            ball("Hay", (0, 1.2, -0.35), (1.2, 0.55, 1.2), "Map_Hay")]
    return car("Car_WoodenCart", "Car", wood, {"id": "car_wooden_cart", "name": "Wooden cart",
                                                "maxSpeed": 12, "power": 0.7},
               body, std_wheels(0.82, 0.5, 0.8), radius=0.5, mass=500, torque=300,
               top_speed=12, width=0.15, collider=(1.5, 0.6, 2.4), collider_y=1.0,
               seat=(-0.3, 1.25, 0.9), eyes=(-0.3, 2.0, 1.0), fume=(0, 1.0, -1.3),
               cam={"height": 2.8, "diastance": 6.5, "angle": 0, "speedDistanceK": 0.5},
               family="Classic", hp=60, exp=10, wheel_type="WoodWheel", tyre="Map_WoodDark")


# ---- aircraft ------------------------------------------------------------------------------------

def helicopter(name, color, trim, gun_template=None):
    root = Node(name)
    b = root.add(Node("Body"))
    visual(b, "Cabin", "Sphere", (0, 1.5, 0.3), (2.2, 2.0, 3.2), color)
    visual(b, "Glass", "Sphere", (0, 1.75, 1.2), (1.7, 1.2, 1.5), "Map_Window")
    visual(b, "Tail", "Cylinder", (0, 1.7, -2.7), (0.4, 1.5, 0.4), color, (90, 0, 0))
    visual(b, "Fin", "Box", (0, 2.2, -4.1), (0.1, 1.0, 0.6), trim)
    visual(b, "SkidL", "Box", (-0.8, 0.15, 0.2), (0.1, 0.1, 3.0), "Map_MetalDark")
    visual(b, "SkidR", "Box", (0.8, 0.15, 0.2), (0.1, 0.1, 3.0), "Map_MetalDark")
    visual(b, "StrutL", "Box", (-0.7, 0.4, 0.2), (0.08, 0.5, 0.08), "Map_MetalDark")
    visual(b, "StrutR", "Box", (0.7, 0.4, 0.2), (0.08, 0.5, 0.08), "Map_MetalDark")
    visual(b, "Stripe", "Box", (0, 1.5, 0.3), (2.22, 0.25, 1.6), trim)
    rotor = b.add(Node("Rotor", pos=(0, 2.65, 0.2), components=[
        {"type": "RotateObjest", "angles": [0, 1080, 0], "enabled": False}]))
    visual(rotor, "Hub", "Cylinder", (0, 0, 0), (0.3, 0.15, 0.3), "Map_MetalDark")
    visual(rotor, "BladeA", "Box", (0, 0.1, 0), (8.0, 0.05, 0.35), "Map_Black")
    visual(rotor, "BladeB", "Box", (0, 0.1, 0), (0.35, 0.05, 8.0), "Map_Black")
    tail = b.add(Node("TailRotor", pos=(0.25, 2.2, -4.2), components=[
        {"type": "RotateObjest", "angles": [1200, 0, 0]}]))
    visual(tail, "Blade", "Box", (0, 0, 0), (0.05, 1.2, 0.15), "Map_Black")
    pivot(b, "Seat", (-0.35, 1.0, 0.6))
    pivot(b, "Eyes", (-0.35, 1.8, 1.2))
    pivot(root, "HudPivot", (0, 3.6, 0))
    pivot(b, "Fume", (0, 2.2, -0.6))
    sensor(root, "HeliSensTrigger", (5, 3, 7), (0, 1.5, 0))
    fields = {"type": "HelicopterController", "vehicleType": "Heli", "maxHP": 200,
              "expPoints": 40, "heliBody": "Body", "PlayerPlacePivot": "Body/Seat",
              "cameraFPSPivot": "Body/Eyes", "hudPivot": "HudPivot", "FumePivot": "Body/Fume",
              "rotor": "Body/Rotor", "HelicopterSound": "."}
    if gun_template:
        fields["gunController"] = "Body/" + gun(b, gun_template, (0, 0.6, 1.6))
    root.components = [
        {"type": "NetworkView", "ownershipOption": "Takeover"},
        {"type": "Rigidbody", "mass": 900, "isKinematic": True, "useGravity": False,
         "angularDrag": 2},
        {"type": "BoxCollider", "size": [2.2, 2.2, 4.0], "center": [0, 1.3, 0.2]},
        {"type": "AudioSource", "clip": "EngineHum", "loop": True, "spatialBlend": 1,
         "volume": 0.4, "pitch": 1.6, "maxDistance": 60, "playOnAwake": False},
        {"type": "TransformSync"},
        fields]
    return root


def aeroplane(name, color, trim, gun_template, biplane):
    root = Node(name)
    visual(root, "Fuselage", "Cylinder", (0, 1.6, 0), (1.2, 2.6, 1.2), color, (90, 0, 0))
    visual(root, "Nose", "Sphere", (0, 1.6, 2.6), (1.2, 1.2, 0.9), trim)
    visual(root, "Cockpit", "Sphere", (0, 2.2, 0.2), (0.8, 0.6, 1.2), "Map_Window")
    visual(root, "Wing", "Box", (0, 1.35, 0.6), (9.0, 0.15, 1.5), color)
    if biplane:
        visual(root, "UpperWing", "Box", (0, 2.7, 0.7), (9.0, 0.15, 1.4), color)
        for i, x in enumerate((-3.5, 3.5)):
            visual(root, f"Strut{i}", "Box", (x, 2.0, 0.7), (0.08, 1.3, 0.08), "Map_WoodDark")
    visual(root, "Tailplane", "Box", (0, 1.7, -2.4), (3.2, 0.12, 0.8), color)
    visual(root, "Fin", "Box", (0, 2.3, -2.5), (0.12, 1.1, 0.8), trim)
    for i, x in enumerate((-0.9, 0.9)):
        visual(root, f"Gear{i}", "Wheel", (x, 0.35, 0.9), (0.25, 0.7, 0.7), "Map_Tyre")
    prop = root.add(Node("Propeller", pos=(0, 1.6, 3.08), components=[
        {"type": "RotateObjest", "angles": [0, 0, 1440]}]))
    visual(prop, "Blade", "Box", (0, 0, 0), (0.2, 2.2, 0.05), "Map_WoodDark")
    pivot(root, "Seat", (0, 1.6, 0.1))
    pivot(root, "HudPivot", (0, 3.5, 0))
    pivot(root, "Fume", (0, 1.8, 2.2))
    sensor(root, "PlaneSensTrigger", (10, 3, 7), (0, 1.5, 0))
    fields = {"type": "PlaneController", "vehicleType": "Plane", "maxHP": 150, "expPoints": 40,
              "PlayerPlacePivot": "Seat", "hudPivot": "HudPivot", "FumePivot": "Fume"}
    if gun_template:
        fields["gunController"] = gun(root, gun_template, (0, 1.0, 1.0))
    root.components = [
        {"type": "NetworkView", "ownershipOption": "Takeover"},
        {"type": "Rigidbody", "mass": 600, "isKinematic": True, "angularDrag": 3, "drag": 0.1},
        # The landing gear's height included, so that it stands on its wheels.
        {"type": "BoxCollider", "size": [2.0, 2.0, 5.5], "center": [0, 1.0, 0.2]},
        {"type": "BoxCollider", "size": [9.0, 0.3, 1.5], "center": [0, 1.35, 0.6]},
        # Light toys: off the ground within the length of the airport's runway.
        {"type": "AeroplaneFlightModel", "maxThrust": 18 if biplane else 22,
         "liftCoefficient": 0.011 if biplane else 0.009, "throttleChangeSpeed": 0.5},
        {"type": "AudioSource", "clip": "EngineHum", "loop": True, "spatialBlend": 1,
         "volume": 0.4, "pitch": 1.3, "maxDistance": 60, "playOnAwake": False},
        {"type": "TransformSync"},
        fields]
    return root


# ---- horses --------------------------------------------------------------------------------------

def horse(name, coat, mane, label):
    root = Node(name)
    model = root.add(Node("Model"))
    visual(model, "Body", "Sphere", (0, 1.45, 0), (0.9, 0.85, 2.0), coat)
    visual(model, "Neck", "Box", (0, 1.95, 0.85), (0.4, 0.9, 0.45), coat, (-35, 0, 0))
    visual(model, "Head", "Box", (0, 2.35, 1.3), (0.35, 0.35, 0.75), coat, (20, 0, 0))
    visual(model, "Mane", "Box", (0, 2.15, 0.7), (0.12, 0.8, 0.35), mane, (-35, 0, 0))
    visual(model, "Tail", "Box", (0, 1.45, -1.05), (0.15, 0.7, 0.15), mane, (30, 0, 0))
    visual(model, "EyeL", "Sphere", (-0.18, 2.45, 1.45), (0.08, 0.08, 0.08), "Map_Black")
    visual(model, "EyeR", "Sphere", (0.18, 2.45, 1.45), (0.08, 0.08, 0.08), "Map_Black")
    visual(model, "Saddle", "Box", (0, 1.87, 0), (0.95, 0.12, 0.7), "Map_WoodDark")
    legs = []
    for i, (x, z) in enumerate([(-0.28, 0.6), (0.28, 0.6), (-0.28, -0.6), (0.28, -0.6)]):
        leg = model.add(Node(f"Leg{i}", pos=(x, 1.2, z)))
        visual(leg, "Shin", "Box", (0, -0.6, 0), (0.16, 1.2, 0.16), coat)
        visual(leg, "Hoof", "Box", (0, -1.15, 0.03), (0.2, 0.12, 0.24), "Map_Black")
        legs.append(f"Model/Leg{i}")
    # The rider's feet hang either side of the body, as a rider's would.
    pivot(root, "Saddle", (0, 1.35, 0))
    pivot(root, "HudPivot", (0, 3.6, 0))
    sensor(root, "HorseSensTrigger", (2.5, 2.5, 3.5), (0, 1.2, 0))
    root.components = [
        {"type": "NetworkView", "ownershipOption": "Takeover"},
        {"type": "CharacterController", "radius": 0.6, "height": 2.2, "center": [0, 1.1, 0]},
        {"type": "DamageReciver2"},
        {"type": "TransformSync"},
        {"type": "HorseController", "vehicleType": "Horse", "maxHP": 80, "expPoints": 10,
         "PlayerPlacePivot": "Saddle", "hudPivot": "HudPivot",
         "camFollowSettings": {"height": 2.6, "diastance": 6.5, "angle": 8,
                               "speedDistanceK": 0.5}},
        {"type": "HorseLegs", "legs": legs}]
    return root


VEHICLES = [hatchback, sports_car, pickup, monster_truck, police_car, tank, rotor_car, bus,
            tractor, wooden_cart,
            lambda: motorbike("Car_Motorbike", "Map_Red", "Motorbike", "car_moto", True),
            lambda: motorbike("Car_Scooter", "Map_WallTeal", "Scooter", "car_scooter", False),
            lambda: helicopter("Air_Helicopter", "Map_Orange", "Map_White"),
            lambda: helicopter("Air_PoliceHelicopter", "Map_NavyBlue", "Map_White",
                               "VehicleGun_MissileTurret"),
            lambda: aeroplane("Air_Biplane", "Map_Red", "Map_Yellow", "VehicleGun_TwinCannon",
                              True),
            lambda: aeroplane("Air_JetPlane", "Map_Grey", "Map_Blue", "VehicleGun_MLRS", False),
            lambda: horse("Air_Horse", "Map_WoodLight", "Map_WoodDark", "Horse"),
            lambda: horse("Horse_Pony", "Map_White", "Map_Grey", "Pony")]


def write(root):
    path = os.path.join(TEMPLATES, root.name + ".json")
    catalogue = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = json.load(f)
        catalogue = [c for c in old.get("components", []) if c.get("type") in CATALOGUE_TYPES]
    data = root.to_json()
    data.pop("name", None)
    data["components"] = catalogue + data.get("components", [])
    text = json.dumps(data, indent=2, ensure_ascii=False) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    for make in VEHICLES:
        write(make())


if __name__ == "__main__":
    main()
