#!/usr/bin/env python3
"""Writes the models of the wearable items (hats, shoes, eyes, smiles and the bitten face) and
the bodies of the mesh skins into their templates under content/templates/, keeping each
template's shop entry.

    python3 tools/wearables/wearables.py

Each model is built from the engine's primitive meshes in the space of the character's pivot
it is worn on: the hat pivot on top of the head, the eyes and smile pivots on the face, one
shoe pivot per foot (the right shoe is the left one mirrored). A mesh skin's body takes the
place of the character's ball body, centred on it; its shell wears the skin's paint, the other
parts their own colours. The output is deterministic."""

import json
import math
import os

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                        "content"))

# Colours the wearables need beyond the map materials.
MATERIALS = {
    "Wear_Leather": {"color": "#7B4A26", "smoothness": 0.35},
    "Wear_Hair": {"color": "#4E3421", "smoothness": 0.1},
    "Wear_Cream": {"color": "#F4EBD6", "smoothness": 0.2},
    "Wear_Visor": {"color": "#1A1F2B", "smoothness": 0.9},
    "Wear_Glow": {"color": "#39F0FF", "smoothness": 0.8},
    "Wear_Flame": {"color": "#FF8A1F", "smoothness": 0.2},
    "Wear_ZombieGreen": {"color": "#6FA04A", "smoothness": 0.2},
    "Wear_Steel": {"color": "#C3CCD3", "smoothness": 0.8},
    "Wear_SteelDark": {"color": "#2B3038", "smoothness": 0.6},
    "Wear_Plume": {"color": "#E0483C", "smoothness": 0.15},
    "Wear_Glass": {"color": "#22364F", "smoothness": 0.95},
    "Wear_Shine": {"color": "#FFFFFF", "unlit": True},
    "Wear_Rag": {"color": "#7A6A9C", "smoothness": 0.05},
    "Wear_SickEye": {"color": "#F5F0C8", "smoothness": 0.5},
}


def part(name, mesh, position, scale, material, rotation=None):
    obj = {"name": name, "position": [round(v, 4) for v in position],
           "scale": [round(v, 4) for v in scale]}
    if rotation:
        obj["rotation"] = rotation
    obj["components"] = [{"type": "MeshRenderer", "mesh": mesh, "materials": [material],
                          "castShadows": False}]
    return obj


def pair(name, mesh, position, scale, material, rotation=None, mirror_roll=False):
    """The same part on the left (-x) and the right (+x)."""
    x, y, z = position
    left_rot = rotation
    right_rot = rotation
    if rotation and mirror_roll:
        right_rot = [rotation[0], -rotation[1], -rotation[2]]
    return [part(name + "L", mesh, (-x, y, z), scale, material, left_rot),
            part(name + "R", mesh, (x, y, z), scale, material, right_rot)]


# ---- hats: the pivot sits on the top of the head ------------------------------------------------

def crown_spikes():
    spikes = []
    for k in range(5):
        a = 2 * math.pi * k / 5
        spikes.append(part("Spike%d" % k, "Cone", (0.34 * math.sin(a), 0.3, 0.34 * math.cos(a)),
                           (0.17, 0.24, 0.17), "Map_Gold"))
    return spikes


HATS = {
    "Hat_Cap": [part("Dome", "Sphere", (0, 0.02, 0), (0.95, 0.5, 0.95), "Map_Red"),
                part("Brim", "Box", (0, -0.02, 0.5), (0.62, 0.04, 0.42), "Map_Red"),
                part("Button", "Sphere", (0, 0.26, 0), (0.1, 0.08, 0.1), "Map_White")],
    "Hat_Cowboy": [part("Brim", "Cylinder", (0, 0, 0), (1.6, 0.02, 1.45), "Wear_Leather"),
                   part("Crown", "Cylinder", (0, 0.22, 0), (0.8, 0.22, 0.74), "Wear_Leather"),
                   part("Band", "Cylinder", (0, 0.07, 0), (0.82, 0.05, 0.76), "Map_Black")],
    "Hat_Chef": [part("Band", "Cylinder", (0, 0.1, 0), (0.86, 0.12, 0.86), "Map_White"),
                 part("Puff", "Sphere", (0, 0.48, 0), (1.05, 0.62, 1.05), "Map_White")],
    "Hat_TopHat": [part("Brim", "Cylinder", (0, 0, 0), (1.1, 0.02, 1.1), "Map_Black"),
                   part("Tube", "Cylinder", (0, 0.42, 0), (0.7, 0.42, 0.7), "Map_Black"),
                   part("Band", "Cylinder", (0, 0.1, 0), (0.72, 0.06, 0.72), "Map_Red")],
    "Hat_Santa": [part("Band", "Cylinder", (0, 0.06, 0), (0.96, 0.08, 0.96), "Map_White"),
                  part("Cap", "Cone", (0.06, 0.5, 0), (0.86, 0.8, 0.86), "Map_Red", [0, 0, -14]),
                  part("Pompom", "Sphere", (0.26, 0.88, 0), (0.24, 0.24, 0.24), "Map_White")],
    "Hat_Pirate": [part("Dome", "Sphere", (0, 0.04, 0), (0.88, 0.46, 0.88), "Map_Black"),
                   part("Front", "Box", (0, 0.2, 0.22), (1.25, 0.3, 0.08), "Map_Black", [-12, 0, 0]),
                   part("Skull", "Sphere", (0, 0.24, 0.28), (0.16, 0.16, 0.06), "Map_White")],
    "Hat_Helmet": [part("Dome", "Sphere", (0, -0.02, 0), (1.06, 0.74, 1.1), "Map_Olive"),
                   part("Rim", "Cylinder", (0, -0.1, 0), (1.18, 0.025, 1.22), "Map_OliveDark")],
    "Hat_Wizard": [part("Brim", "Cylinder", (0, 0, 0), (1.3, 0.02, 1.3), "Map_Purple"),
                   part("Cone", "Cone", (0, 0.56, 0), (0.8, 1.12, 0.8), "Map_Purple"),
                   part("Star", "Sphere", (0.12, 0.42, 0.3), (0.13, 0.13, 0.05), "Map_Gold")],
    "Hat_Viking": [part("Dome", "Sphere", (0, 0.02, 0), (1.0, 0.7, 1.0), "Map_Metal"),
                   part("Band", "Cylinder", (0, 0.0, 0), (1.02, 0.05, 1.02), "Map_Wood")]
                  + pair("Horn", "Cone", (0.5, 0.3, 0), (0.18, 0.5, 0.18), "Wear_Cream",
                         [0, 0, 40], mirror_roll=True),
    "Hat_Crown": [part("Ring", "Cylinder", (0, 0.1, 0), (0.8, 0.12, 0.8), "Map_Gold"),
                  part("Gem", "Sphere", (0, 0.11, 0.4), (0.11, 0.11, 0.05), "Map_Red")]
                 + crown_spikes(),
}

# ---- shoes: the pivot sits at the ankle, toes towards +z ------------------------------------------

def sole(material="Map_Black", length=0.42):
    return part("Sole", "Box", (0, -0.03, 0.09), (0.28, 0.05, length), material)


SHOES = {
    "Shoes_Sneakers": [part("Toe", "Sphere", (0, 0.06, 0.1), (0.32, 0.24, 0.46), "Map_White"),
                       part("Stripe", "Box", (0.16, 0.08, 0.08), (0.02, 0.06, 0.22), "Map_Blue"),
                       sole("Map_Red")],
    "Shoes_Slippers": [part("Toe", "Sphere", (0, 0.02, 0.1), (0.3, 0.14, 0.46), "Map_Pink"),
                       part("Pompom", "Sphere", (0, 0.1, 0.26), (0.15, 0.14, 0.15), "Map_White")],
    "Shoes_Boots": [part("Shaft", "Cylinder", (0, 0.14, 0), (0.29, 0.14, 0.29), "Wear_Leather"),
                    part("Toe", "Sphere", (0, 0.05, 0.11), (0.32, 0.22, 0.46), "Wear_Leather"),
                    sole()],
    "Shoes_Clogs": [part("Clog", "Box", (0, 0.04, 0.1), (0.3, 0.2, 0.46), "Map_WoodLight"),
                    part("Tip", "Sphere", (0, 0.05, 0.32), (0.3, 0.2, 0.16), "Map_WoodLight")],
    "Shoes_Flippers": [part("Foot", "Sphere", (0, 0.05, 0.08), (0.3, 0.2, 0.4), "Map_Green"),
                       part("Fin", "Box", (0, -0.03, 0.4), (0.4, 0.03, 0.6), "Map_Green")],
    "Shoes_Rollers": [part("Boot", "Sphere", (0, 0.06, 0.08), (0.3, 0.26, 0.44), "Map_Purple"),
                      part("Frame", "Box", (0, -0.06, 0.08), (0.08, 0.05, 0.46), "Map_Grey")]
                     + [part("Wheel%d" % k, "Cylinder", (0, -0.11, -0.08 + 0.11 * k),
                             (0.11, 0.04, 0.11), "Map_Black", [0, 0, 90]) for k in range(4)],
    "Shoes_Rocket": [part("Toe", "Sphere", (0, 0.06, 0.1), (0.32, 0.24, 0.46), "Map_Metal"),
                     part("Nozzle", "Cone", (0, 0.06, -0.16), (0.16, 0.14, 0.16), "Map_MetalDark",
                          [-90, 0, 0]),
                     part("Flame", "Cone", (0, 0.06, -0.27), (0.11, 0.14, 0.11), "Wear_Flame",
                          [90, 0, 0]),
                     sole("Map_Red")],
    "Shoes_Golden": [part("Toe", "Sphere", (0, 0.06, 0.1), (0.32, 0.24, 0.46), "Map_Gold"),
                     sole("Map_Gold")],
}

# ---- eyes: the pivot sits on the face, the eyes 0.2 to each side ---------------------------------

def round_eyes(white=(0.3, 0.3, 0.16), pupil="PlayerEyes", pupil_size=(0.5, 0.5, 0.5)):
    eyes = []
    for side, x in (("L", -0.2), ("R", 0.2)):
        eye = part("Eye" + side, "Sphere", (x, 0, 0), white, "PlayerEyeWhite")
        eye["children"] = [part("Pupil", "Sphere", (0, -0.04, 0.38), pupil_size, pupil)]
        eyes.append(eye)
    return eyes


EYES = {
    "Eyes_Round": round_eyes(),
    "Eyes_Angry": round_eyes((0.26, 0.24, 0.14))
                  + pair("Brow", "Box", (0.2, 0.16, 0.06), (0.26, 0.05, 0.05), "Map_Black",
                         [0, 0, -22], mirror_roll=True),
    "Eyes_Cyclops": [dict(part("Eye", "Sphere", (0, 0.02, 0), (0.46, 0.46, 0.2), "PlayerEyeWhite"),
                          children=[part("Pupil", "Sphere", (0, -0.02, 0.4), (0.45, 0.45, 0.4),
                                         "PlayerEyes")])],
    "Eyes_Heart": pair("HeartA", "Sphere", (0.24, 0.03, 0.02), (0.15, 0.15, 0.1), "Map_Heart")
                  + pair("HeartB", "Sphere", (0.16, 0.03, 0.02), (0.15, 0.15, 0.1), "Map_Heart")
                  + pair("HeartTip", "Cone", (0.2, -0.07, 0.02), (0.19, 0.14, 0.08), "Map_Heart",
                         [180, 0, 0]),
    "Eyes_Robot": [part("Visor", "Box", (0, 0, 0.02), (0.74, 0.2, 0.08), "Wear_Visor")]
                  + pair("Light", "Box", (0.18, 0, 0.07), (0.16, 0.07, 0.02), "Wear_Glow"),
    "Eyes_Sleepy": pair("Lid", "Capsule", (0.2, -0.02, 0.02), (0.07, 0.12, 0.05), "Map_Black",
                        [0, 0, 90]),
    "Eyes_Star": pair("Star", "Sphere", (0.2, 0, 0.01), (0.26, 0.26, 0.1), "Map_Gold")
                 + pair("Shine", "Sphere", (0.17, 0.04, 0.05), (0.08, 0.08, 0.04), "Map_White"),
    "Eyes_Sunglasses": pair("Glass", "Box", (0.2, 0, 0.03), (0.3, 0.19, 0.05), "Wear_Visor")
                       + [part("Bridge", "Box", (0, 0.04, 0.03), (0.12, 0.03, 0.03), "Map_Black")],
    # Worn over the face while a zombie's bite shows: crossed-out eyes.
    "Eyes_Bitten": pair("CrossA", "Box", (0.2, 0, 0.03), (0.24, 0.05, 0.04), "Map_Black",
                        [0, 0, 45])
                   + pair("CrossB", "Box", (0.2, 0, 0.03), (0.24, 0.05, 0.04), "Map_Black",
                          [0, 0, -45]),
}

# ---- smiles: the pivot sits below the eyes -------------------------------------------------------

SMILES = {
    "Smile_Happy": [part("Mouth", "Capsule", (0, 0, 0), (0.14, 0.2, 0.08), "PlayerMouth",
                         [0, 0, 90])],
    "Smile_Grin": [part("Mouth", "Capsule", (0, 0, 0), (0.16, 0.3, 0.08), "PlayerMouth",
                        [0, 0, 90]),
                   part("Teeth", "Box", (0, 0.03, 0.03), (0.38, 0.06, 0.04), "Map_White")],
    "Smile_Sad": [part("Mouth", "Capsule", (0, -0.02, 0), (0.06, 0.14, 0.05), "PlayerMouth",
                       [0, 0, 90])]
                 + pair("Corner", "Capsule", (0.13, -0.06, 0), (0.05, 0.06, 0.05), "PlayerMouth",
                        [0, 0, 45], mirror_roll=True),
    "Smile_Teeth": [part("Mouth", "Box", (0, 0, 0), (0.32, 0.13, 0.06), "PlayerMouth"),
                    part("Upper", "Box", (0, 0.04, 0.02), (0.28, 0.04, 0.04), "Map_White"),
                    part("Lower", "Box", (0, -0.04, 0.02), (0.28, 0.04, 0.04), "Map_White")],
    "Smile_Tongue": [part("Mouth", "Capsule", (0, 0, 0), (0.12, 0.18, 0.07), "PlayerMouth",
                          [0, 0, 90]),
                     part("Tongue", "Sphere", (0.02, -0.07, 0.03), (0.14, 0.12, 0.08),
                          "PlayerTongue")],
    "Smile_Moustache": [part("Mouth", "Capsule", (0, -0.05, 0), (0.08, 0.12, 0.06), "PlayerMouth",
                             [0, 0, 90])]
                       + pair("Moustache", "Capsule", (0.1, 0.05, 0.04), (0.08, 0.13, 0.06),
                              "Wear_Hair", [0, 0, 70], mirror_roll=True),
    "Smile_Beard": [part("Beard", "Sphere", (0, -0.14, -0.04), (0.72, 0.42, 0.3), "Wear_Hair"),
                    part("Mouth", "Capsule", (0, 0, 0.06), (0.08, 0.14, 0.06), "PlayerMouth",
                         [0, 0, 90])],
    "Smile_Vampire": [part("Mouth", "Capsule", (0, 0, 0), (0.1, 0.22, 0.07), "Map_Red",
                           [0, 0, 90])]
                     + pair("Fang", "Cone", (0.07, -0.05, 0.03), (0.05, 0.09, 0.05), "Map_White",
                            [180, 0, 0]),
    # The bitten face: a torn mouth with a green bite mark.
    "Smile_Bitten": [part("Mouth", "Box", (0, 0, 0), (0.3, 0.1, 0.06), "PlayerMouth", [0, 0, -8]),
                     part("Bite", "Sphere", (0.22, 0.08, 0.0), (0.16, 0.16, 0.08),
                          "Wear_ZombieGreen")],
}


# ---- mesh skins: the body's centre, the face towards +z ---------------------------------------------

# The ball body the skins replace is 1.3 across; a little of the face stands out of it.
SHELL = (1.3, 1.3, 1.3)
FRONT = 0.62


# Each skin's shell wears the skin's own paint in its material, so that it shows painted
# wherever the body is drawn (the icon tool draws the template as it is).
SKIN_PAINTS = {"Skin_Knight": "skin_knight", "Skin_Soldier": "skin_soldier",
               "Skin_Astronaut": "skin_astronaut", "Skin_Zombie": "skin_zombie"}
for _name, _id in SKIN_PAINTS.items():
    MATERIALS["Wear_" + _name.replace("_", "")] = {"color": "#FFFFFF",
                                                    "texture": "SkinTexture_" + _id,
                                                    "smoothness": 0.45}


def paint(skin):
    return "Wear_" + skin.replace("_", "")


def shell(skin):
    return part("Shell", "Sphere", (0, 0, 0), SHELL, paint(skin))


def face_eyes(y, white="PlayerEyeWhite", pupil="PlayerEyes", size=(0.24, 0.3, 0.14), gap=0.2):
    eyes = []
    for side, x in (("L", -gap), ("R", gap)):
        eye = part("Eye" + side, "Sphere", (x, y, FRONT - 0.04), size, white)
        eye["children"] = [part("Pupil", "Sphere", (0, -0.05, 0.38), (0.55, 0.55, 0.5), pupil)]
        eyes.append(eye)
    return eyes


SKINS = {
    # A round steel helm: a dark visor slit with two glints, a nose guard, a gold rim and a
    # red plume.
    "Skin_Knight": [shell("Skin_Knight"),
                    part("Visor", "Cylinder", (0, 0.16, 0), (1.33, 0.075, 1.33), "Wear_SteelDark"),
                    part("NoseGuard", "Box", (0, 0.0, FRONT + 0.02), (0.1, 0.42, 0.06), "Wear_Steel"),
                    part("Rim", "Cylinder", (0, -0.3, 0), (1.2, 0.05, 1.2), "Map_Gold"),
                    part("Crest", "Box", (0, 0.6, -0.04), (0.1, 0.1, 0.5), "Map_Gold"),
                    part("Plume", "Sphere", (0, 0.74, -0.16), (0.16, 0.34, 0.96), "Wear_Plume")]
                   + pair("Glint", "Sphere", (0.2, 0.16, FRONT + 0.04), (0.1, 0.05, 0.04),
                          "Wear_Glow")
                   + pair("Rivet", "Sphere", (0.45, -0.05, 0.43), (0.07, 0.07, 0.07), "Map_Gold"),
    # A camouflage ball under a round helmet with its rim and chin strap, stern eyes and a
    # belt.
    "Skin_Soldier": [shell("Skin_Soldier"),
                     part("Helmet", "Sphere", (0, 0.24, -0.02), (1.4, 1.0, 1.36), "Map_Olive"),
                     part("HelmetRim", "Cylinder", (0, 0.2, 0), (1.52, 0.03, 1.48), "Map_OliveDark"),
                     part("Strap", "Box", (0, -0.36, 0.5), (0.5, 0.05, 0.05), "Map_Black",
                          [-40, 0, 0]),
                     part("Mouth", "Box", (0, -0.2, FRONT - 0.02), (0.24, 0.05, 0.05),
                          "PlayerMouth"),
                     part("Belt", "Cylinder", (0, -0.4, 0), (1.08, 0.06, 1.08), "Wear_Leather"),
                     part("Buckle", "Box", (0, -0.4, 0.54), (0.16, 0.12, 0.04), "Map_Gold")]
                    + face_eyes(0.0)
                    + pair("Brow", "Box", (0.2, 0.14, FRONT - 0.02), (0.22, 0.05, 0.05),
                           "Map_Black", [0, 0, -14], mirror_roll=True),
    # A white suit ball with a big dark glass visor and its shine, a gold visor rim, an
    # antenna and the chest panel's lights.
    "Skin_Astronaut": [shell("Skin_Astronaut"),
                       part("VisorRim", "Sphere", (0, 0.12, 0.3), (1.0, 0.74, 0.66), "Map_Gold"),
                       part("Visor", "Sphere", (0, 0.12, 0.34), (0.92, 0.66, 0.62), "Wear_Glass"),
                       part("Shine", "Sphere", (-0.22, 0.26, 0.62), (0.16, 0.1, 0.04),
                            "Wear_Shine", [0, 0, 25]),
                       part("Antenna", "Cylinder", (0.34, 0.7, -0.05), (0.04, 0.16, 0.04),
                            "Map_Grey"),
                       part("AntennaTip", "Sphere", (0.34, 0.88, -0.05), (0.1, 0.1, 0.1),
                            "Map_Red"),
                       part("Panel", "Box", (0, -0.34, 0.52), (0.4, 0.2, 0.08), "Map_Blue",
                            [-28, 0, 0]),
                       part("LightA", "Sphere", (-0.1, -0.33, 0.57), (0.07, 0.07, 0.04),
                            "Wear_Glow"),
                       part("LightB", "Sphere", (0.1, -0.33, 0.57), (0.07, 0.07, 0.04),
                            "Map_Red")],
    # A green ball with odd eyes, a stitched forehead, a crooked toothy mouth and the rags of
    # a shirt. It still wears a hat.
    "Skin_Zombie": [shell("Skin_Zombie"),
                    part("Mouth", "Box", (0.02, -0.22, FRONT - 0.05), (0.34, 0.1, 0.06),
                         "PlayerMouth", [0, 0, -8]),
                    part("ToothA", "Box", (-0.06, -0.19, FRONT - 0.01), (0.06, 0.06, 0.03),
                         "Wear_Cream", [0, 0, -8]),
                    part("ToothB", "Box", (0.08, -0.21, FRONT - 0.01), (0.06, 0.05, 0.03),
                         "Wear_Cream", [0, 0, -8]),
                    part("Scar", "Box", (-0.12, 0.4, 0.48), (0.34, 0.035, 0.04), "Map_Black",
                         [-40, 0, 12]),
                    part("Shirt", "Cylinder", (0, -0.36, 0), (1.2, 0.14, 1.2), "Wear_Rag"),
                    part("Tear", "Box", (0.3, -0.48, 0.46), (0.18, 0.14, 0.06), paint("Skin_Zombie"),
                         [0, 35, 20])]
                   + [part("Stitch%d" % k, "Box", (-0.24 + 0.12 * k, 0.4, 0.49), (0.025, 0.1, 0.04),
                           "Map_Black", [-40, 0, 12]) for k in range(4)]
                   + [dict(part("EyeL", "Sphere", (-0.2, 0.08, FRONT - 0.04), (0.3, 0.3, 0.16),
                                "Wear_SickEye"),
                           children=[part("Pupil", "Sphere", (0.05, 0.0, 0.38), (0.3, 0.3, 0.4),
                                          "Map_Red")]),
                      dict(part("EyeR", "Sphere", (0.2, 0.04, FRONT - 0.05), (0.2, 0.2, 0.12),
                                "Wear_SickEye"),
                           children=[part("Pupil", "Sphere", (-0.08, 0.08, 0.38), (0.35, 0.35, 0.4),
                                          "Map_Red")])],
}


def write_json(path, data):
    """The shop entry as the other templates write it, each model part on one line."""
    if "children" not in data:
        text = json.dumps(data, indent=2)
    else:
        lines = ["{"]
        head = {k: v for k, v in data.items() if k != "children"}
        for key, value in head.items():
            inner = json.dumps(value, indent=2).replace("\n", "\n  ")
            lines.append("  %s: %s," % (json.dumps(key), inner))
        lines.append('  "children": [')
        parts = [json.dumps(child) for child in data["children"]]
        lines.append(",\n".join("    " + p for p in parts))
        lines.append("  ]")
        lines.append("}")
        text = "\n".join(lines)
    with open(path, "w") as f:
        f.write(text + "\n")


def write_template(name, children):
    path = os.path.join(CONTENT, "templates", name + ".json")
    data = {}
    if os.path.exists(path):
        with open(path) as f:
            data = json.load(f)
    data["children"] = children
    data.setdefault("components", [])
    # Name first, then the shop entry, then the model, as the other templates read.
    ordered = {k: data[k] for k in ("name",) if k in data}
    ordered["components"] = data["components"]
    ordered["children"] = children
    write_json(path, ordered)


def main():
    for name, material in MATERIALS.items():
        write_json(os.path.join(CONTENT, "materials", name + ".json"), material)
    for table in (HATS, SHOES, EYES, SMILES, SKINS):
        for name, children in table.items():
            write_template(name, children)


if __name__ == "__main__":
    main()
