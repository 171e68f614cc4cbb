#!/usr/bin/env python3
"""Writes the sandbox's inventory templates: each a networked object that players can spawn,
grab and throw, with a collider and a simple model. Existing components other than the
inventory's (the shop entry) are kept. Run from the repository root."""
import json
import os

TEMPLATES = "content/templates"

# name: (parts, physics, releasedAtOnce); a part is (mesh, material, size, offset)
B, C, S, K = "Box", "Cylinder", "Sphere", "Capsule"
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
    "Pet_Chicken": ([(S, "Map_White", [0.5, 0.5, 0.6], [0, 0.3, 0])], True, True),
    "Pet_Dog": ([(K, "Map_Orange", [0.5, 0.9, 0.5], [0, 0.45, 0])], True, True),
    "Pet_Cat": ([(K, "Map_Grey", [0.4, 0.7, 0.4], [0, 0.35, 0])], True, True),
    "Pet_Penguin": ([(K, "Map_Black", [0.5, 0.9, 0.5], [0, 0.45, 0])], True, True),
    "Pet_Dino": ([(K, "Map_Green", [0.9, 1.8, 0.9], [0, 0.9, 0])], True, True),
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
    children = [{"name": "Model%d" % i, "position": p[3], "scale": p[2],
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
