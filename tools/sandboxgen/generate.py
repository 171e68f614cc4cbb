#!/usr/bin/env python3
"""Writes the sandbox's inventory templates: each a networked object that players can spawn,
grab and throw, with a collider and a simple model. Existing components other than the
inventory's (the shop entry) are kept. Run from the repository root."""
import json
import os

TEMPLATES = "content/templates"

# name: (parts, physics, releasedAtOnce); a part is (mesh, material, size, offset)
B, C, S, K, N = "Box", "Cylinder", "Sphere", "Capsule", "Cone"
# The engine's cylinder and capsule are two units tall, its box, sphere and cone one: a part's size
# here is the size it shows at, matching the collider made from the parts.
UNIT_HEIGHT = {C: 2, K: 2}


def pair(mesh, mat, size, offset):
    """The same part on the left and on the right (x mirrored)."""
    x, y, z = offset
    return [(mesh, mat, size, [-x, y, z]), (mesh, mat, size, [x, y, z])]


def legs(mat, size, x, y, z):
    return pair(B, mat, size, [x, y, z]) + pair(B, mat, size, [x, y, -z])


# The pets, toys on four (or two) legs looking along +z.
DOG = ([(B, "Map_Orange", [0.4, 0.36, 0.7], [0, 0.42, 0]),
        (B, "Map_Orange", [0.34, 0.32, 0.32], [0, 0.7, 0.38]),
        (B, "Map_Orange", [0.18, 0.14, 0.16], [0, 0.64, 0.6]),
        (B, "Map_Black", [0.08, 0.06, 0.04], [0, 0.69, 0.68]),
        (B, "Map_Orange", [0.07, 0.07, 0.25], [0, 0.55, -0.45])]
       + pair(B, "Map_WoodDark", [0.08, 0.18, 0.12], [0.17, 0.76, 0.36])
       + pair(S, "Map_Black", [0.07, 0.07, 0.04], [0.08, 0.75, 0.54])
       + legs("Map_Orange", [0.1, 0.26, 0.1], 0.13, 0.13, 0.24))
CAT = ([(B, "Map_Grey", [0.3, 0.26, 0.55], [0, 0.33, 0]),
        (S, "Map_Grey", [0.3, 0.28, 0.28], [0, 0.56, 0.3]),
        (S, "Map_Pink", [0.05, 0.04, 0.03], [0, 0.54, 0.44]),
        (B, "Map_Grey", [0.06, 0.35, 0.06], [0, 0.5, -0.3])]
       + pair(N, "Map_Grey", [0.09, 0.12, 0.08], [0.09, 0.74, 0.3])
       + pair(S, "Map_SignalGreen", [0.06, 0.06, 0.03], [0.065, 0.6, 0.43])
       + legs("Map_Grey", [0.08, 0.2, 0.08], 0.1, 0.1, 0.18))
CHICKEN = ([(S, "Map_White", [0.42, 0.4, 0.5], [0, 0.38, 0]),
            (S, "Map_White", [0.24, 0.26, 0.24], [0, 0.66, 0.18]),
            (B, "Map_Orange", [0.08, 0.06, 0.1], [0, 0.64, 0.33]),
            (B, "Map_SignalRed", [0.05, 0.1, 0.14], [0, 0.82, 0.17]),
            (S, "Map_SignalRed", [0.05, 0.07, 0.04], [0, 0.57, 0.3]),
            (B, "Map_White", [0.2, 0.18, 0.08], [0, 0.5, -0.26])]
           + pair(S, "Map_Black", [0.04, 0.04, 0.02], [0.07, 0.7, 0.29])
           + pair(B, "Map_Orange", [0.04, 0.18, 0.04], [0.08, 0.09, 0]))
PENGUIN = ([(S, "Map_Black", [0.46, 0.7, 0.42], [0, 0.4, 0]),
            (S, "Map_White", [0.34, 0.54, 0.2], [0, 0.36, 0.13]),
            (S, "Map_Black", [0.34, 0.32, 0.32], [0, 0.82, 0.02]),
            (S, "Map_White", [0.24, 0.2, 0.14], [0, 0.82, 0.12]),
            (B, "Map_Orange", [0.08, 0.05, 0.1], [0, 0.78, 0.21])]
           + pair(S, "Map_Black", [0.05, 0.05, 0.03], [0.06, 0.85, 0.19])
           + pair(B, "Map_Orange", [0.12, 0.04, 0.16], [0.1, 0.02, 0.08])
           + pair(B, "Map_Black", [0.06, 0.36, 0.16], [0.25, 0.42, 0]))
DINO = ([(S, "Map_Green", [0.7, 0.7, 1.1], [0, 0.8, 0]),
         (B, "Map_Green", [0.3, 0.5, 0.3], [0, 1.25, 0.4]),
         (B, "Map_Green", [0.4, 0.34, 0.55], [0, 1.55, 0.55]),
         (B, "Map_White", [0.3, 0.04, 0.05], [0, 1.42, 0.8]),
         (B, "Map_Green", [0.25, 0.25, 0.8], [0, 0.75, -0.8]),
         (B, "Map_Green", [0.14, 0.14, 0.4], [0, 0.7, -1.35]),
         (N, "Map_Yellow", [0.14, 0.2, 0.14], [0, 1.2, 0.1]),
         (N, "Map_Yellow", [0.14, 0.2, 0.14], [0, 1.18, -0.2]),
         (N, "Map_Yellow", [0.14, 0.2, 0.14], [0, 1.05, -0.5])]
        + pair(S, "Map_Black", [0.08, 0.08, 0.04], [0.2, 1.62, 0.6])
        + pair(B, "Map_Green", [0.2, 0.5, 0.25], [0.22, 0.25, -0.05])
        + pair(B, "Map_Green", [0.08, 0.25, 0.08], [0.25, 0.9, 0.45]))

ITEMS = {
    "Prop_Crate": ([(B, "Map_Wood", [1, 1, 1], [0, 0.5, 0])], True, False),
    "Prop_Barrel": ([(C, "Map_Rust", [0.8, 1.2, 0.8], [0, 0.6, 0])], True, False),
    "Prop_BarrelBomb": ([(C, "Map_Red", [0.8, 1.2, 0.8], [0, 0.6, 0])], True, False),
    "Prop_Tire": ([(C, "Map_Tyre", [1, 0.4, 1], [0, 0.2, 0])], True, False),
    "Prop_TrafficCone": ([("Cone", "Map_Orange", [0.5, 0.8, 0.5], [0, 0.4, 0])], True, False),
    "Prop_Ramp": ([(B, "Map_WoodLight", [3, 0.3, 4.5], [0, 0.15, 0])], False, False),
    "Prop_BeachBall": ([(S, "Map_Yellow", [0.9, 0.9, 0.9], [0, 0.45, 0])], True, True),
    "Prop_Fence": ([(B, "Map_WoodDark", [3, 1.2, 0.15], [0, 0.6, 0])], False, False),
    "Prop_Ladder": ([(B, "Map_Metal", [0.8, 3, 0.15], [0, 1.5, 0])], False, False),
    "Building_House": ([(B, "Map_WallWhite", [6, 4, 6], [0, 2, 0]), (B, "Map_RoofRed", [6.6, 0.6, 6.6], [0, 4.3, 0])], False, False),
    "Building_Tower": ([(B, "Map_Brick", [3, 10, 3], [0, 5, 0])], False, False),
    "Building_Bridge": ([(B, "Map_Concrete", [3, 0.5, 12], [0, 2, 0]), (B, "Map_ConcreteDark", [2.5, 1.75, 1], [0, 0.875, 0])], False, False),
    "Building_Wall": ([(B, "Map_Brick", [6, 3, 0.5], [0, 1.5, 0])], False, False),
    "Building_Garage": ([(B, "Map_WallGrey", [5, 3, 7], [0, 1.5, 0])], False, False),
    "Building_Shed": ([(B, "Map_BarnRed", [3, 2.5, 3], [0, 1.25, 0])], False, False),
    "Pet_Chicken": (CHICKEN, True, True),
    "Pet_Dog": (DOG, True, True),
    "Pet_Cat": (CAT, True, True),
    "Pet_Penguin": (PENGUIN, True, True),
    "Pet_Dino": (DINO, True, True),
    "Food_Pizza": ([(C, "Map_Orange", [0.8, 0.1, 0.8], [0, 0.05, 0])], True, False),
    "Food_Burger": ([(C, "Map_WoodLight", [0.6, 0.4, 0.6], [0, 0.2, 0])], True, False),
    "Food_Watermelon": ([(S, "Map_Green", [0.7, 0.6, 0.9], [0, 0.3, 0])], True, False),
    "Food_Donut": ([(C, "Map_Pink", [0.6, 0.2, 0.6], [0, 0.1, 0])], True, False),
    "Food_Cake": ([(C, "Map_White", [0.9, 0.6, 0.9], [0, 0.3, 0])], True, False),
    "Food_Hotdog": ([(K, "Weapons_Sausage", [0.25, 0.8, 0.25], [0, 0.15, 0])], True, False),
    "Fun_Banana": ([(K, "Map_Yellow", [0.25, 0.8, 0.25], [0, 0.15, 0])], True, False),
    "Fun_GardenGnome": ([(K, "Map_Red", [0.4, 0.9, 0.4], [0, 0.45, 0])], True, False),
    "Fun_GiantDuck": ([(S, "Map_Yellow", [3, 3, 3.5], [0, 1.5, 0])], True, False),
    "Fun_RubberDuck": ([(S, "Map_Yellow", [0.5, 0.5, 0.6], [0, 0.25, 0])], True, False),
    "Fun_Toaster": ([(B, "Map_Metal", [0.6, 0.5, 0.4], [0, 0.25, 0])], True, False),
}


# Vehicles the inventory spawns: their templates (built by the vehicle tools) keep everything and
# trade the plain catalogue entry for the sandbox's car or motorbike kind. A vehicle whose model
# is not made yet stays a plain entry, which the inventory shows no button for.
VEHICLES = ["Car_Sedan", "Car_Pickup", "Car_Motorbike", "Car_Police", "Car_StockCar",
            "Car_MonsterTruck", "Air_Biplane", "Air_Helicopter", "Air_JetPlane",
            "Air_PoliceHelicopter"]
VEHICLE_KINDS = ("InventoryItem", "InventoryCarObject", "InventoryMotoObject")


def write_vehicle(name):
    path = os.path.join(TEMPLATES, name + ".json")
    with open(path) as f:
        doc = json.load(f)
    components = doc.get("components", [])
    if not any(c.get("type") == "NetworkView" for c in components):
        raise SystemExit("%s has no model and network view yet" % name)
    moto = any(c.get("type") == "MotoController" for c in components)
    for c in components:
        if c.get("type") in VEHICLE_KINDS:
            c["type"] = "InventoryMotoObject" if moto else "InventoryCarObject"
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def write(name, parts, physics, released):
    path = os.path.join(TEMPLATES, name + ".json")
    with open(path) as f:
        old = json.load(f)
    kept = [c for c in old.get("components", [])
            if c.get("type") not in ("InventoryItem", "InventoryObject", "NetworkView",
                                     "TransformSync", "BoxCollider")]
    order = next((c.get("order", 0) for c in old.get("components", [])
                  if c.get("type") in ("InventoryItem", "InventoryObject")), 0)
    lo = [min(p[3][i] - p[2][i] / 2 for p in parts) for i in range(3)]
    hi = [max(p[3][i] + p[2][i] / 2 for p in parts) for i in range(3)]
    size = [round(hi[i] - lo[i], 3) for i in range(3)]
    center = [round((hi[i] + lo[i]) / 2, 3) for i in range(3)]
    inv = {"type": "InventoryObject", "order": order, "isPhysicsObject": physics,
           "itemIcon": "Icon_" + name.lower()}
    if released:
        inv["shouldDeselectAfterCreation"] = True
    components = [{"type": "NetworkView", "ownershipOption": "Request"},
                  {"type": "TransformSync"},
                  {"type": "BoxCollider", "size": size, "center": center},
                  inv] + kept
    children = [{"name": "Model%d" % i, "position": p[3],
                 "scale": [p[2][0], p[2][1] / UNIT_HEIGHT[p[0]] if p[0] in UNIT_HEIGHT else p[2][1],
                           p[2][2]],
                 "components": [{"type": "MeshRenderer", "mesh": p[0], "materials": [p[1]]}]}
                for i, p in enumerate(parts)]
    doc = {"name": name, "components": components, "children": children}
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    for name, (parts, physics, released) in ITEMS.items():
        write(name, parts, physics, released)
    for name in VEHICLES:
        write_vehicle(name)
    print("wrote %d inventory templates and %d vehicles" % (len(ITEMS), len(VEHICLES)))
