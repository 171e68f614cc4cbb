#!/usr/bin/env python3
"""Writes the zombie's and the bodyguards' templates, their materials and their animations
(content/templates, content/materials, content/anim). They are built like the players'
characters (a round body on short legs, capsule arms) from the engine's primitives, so they
belong to the same cartoon world. The zombie: green-grey skin, a torn shirt, arms held out in
front, one drooping eye. Each bodyguard: the colours and headgear of its shop entry.
Run from the repository root: python3 tools/aimodels/aimodels.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")


def write(folder, name, data):
    path = os.path.join(ROOT, folder, name + ".json")
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def mesh(name, shape, material, pos=None, scale=None, rot=None):
    node = {"name": name, "components": [{"type": "MeshRenderer", "mesh": shape,
                                           "materials": [material]}]}
    if pos is not None:
        node["position"] = pos
    if rot is not None:
        node["rotation"] = rot
    if scale is not None:
        node["scale"] = scale
    return node


def group(name, pos=None, children=(), rot=None):
    node = {"name": name, "children": list(children)}
    if pos is not None:
        node["position"] = pos
    if rot is not None:
        node["rotation"] = rot
    return node


MATERIALS = {
    "ZombieSkin": {"color": "#8FB573", "smoothness": 0.3},
    "ZombieSkinDark": {"color": "#5E7F4C", "smoothness": 0.25},
    "ZombieShirt": {"color": "#6B4E78", "smoothness": 0.15},
    "ZombieTrousers": {"color": "#3E4A5C", "smoothness": 0.15},
    "ZombieEyeWhite": {"color": "#F2F0C8", "smoothness": 0.6},
    "ZombiePupil": {"color": "#C0201C", "smoothness": 0.8},
    "ZombieMouth": {"color": "#3A1414", "smoothness": 0.4},
    "ZombieTooth": {"color": "#F4F1DC", "smoothness": 0.6},
    "ZombieWound": {"color": "#8E1C1C", "smoothness": 0.5},
}


def zombie_model():
    skin, dark = "ZombieSkin", "ZombieSkinDark"
    body = group("Body", [0, 1.28, 0], [
        mesh("BallBody", "Sphere", skin, scale=[1.3, 1.3, 1.16]),
        # The torn shirt: the lower half of the ball, ragged at the hem.
        mesh("Shirt", "Sphere", "ZombieShirt", pos=[0, -0.2, 0], scale=[1.34, 0.9, 1.2]),
        mesh("Rag1", "Box", "ZombieShirt", pos=[-0.32, -0.62, 0.3], rot=[20, 0, 25],
             scale=[0.22, 0.22, 0.1]),
        mesh("Rag2", "Box", "ZombieShirt", pos=[0.28, -0.64, 0.34], rot=[15, 0, -30],
             scale=[0.2, 0.2, 0.1]),
        mesh("Wound", "Sphere", "ZombieWound", pos=[0.3, 0.02, 0.52], scale=[0.18, 0.12, 0.06]),
        mesh("Patch", "Sphere", dark, pos=[-0.34, 0.36, 0.46], scale=[0.24, 0.18, 0.1]),
        group("EyesPivot", [0, 0.2, 0.5], [
            group("EyeL", [-0.2, 0.02, 0], [
                mesh("White", "Sphere", "ZombieEyeWhite", scale=[0.3, 0.34, 0.16]),
                mesh("Pupil", "Sphere", "ZombiePupil", pos=[0.0, -0.02, 0.07],
                     scale=[0.12, 0.12, 0.08])]),
            # The drooping eye, half shut under a heavy lid.
            group("EyeR", [0.21, -0.04, 0], [
                mesh("White", "Sphere", "ZombieEyeWhite", scale=[0.22, 0.2, 0.14]),
                mesh("Pupil", "Sphere", "ZombiePupil", pos=[0.02, -0.03, 0.06],
                     scale=[0.08, 0.08, 0.06]),
                mesh("Lid", "Sphere", dark, pos=[0, 0.05, 0.01], scale=[0.25, 0.14, 0.16])]),
            mesh("BrowL", "Box", dark, pos=[-0.2, 0.2, 0.02], rot=[0, 0, -18],
                 scale=[0.26, 0.05, 0.06])]),
        group("SmilePivot", [0, -0.18, 0.53], [
            mesh("Mouth", "Sphere", "ZombieMouth", scale=[0.3, 0.14, 0.08]),
            mesh("ToothL", "Box", "ZombieTooth", pos=[-0.06, 0.05, 0.03], scale=[0.05, 0.05, 0.03]),
            mesh("ToothR", "Box", "ZombieTooth", pos=[0.07, 0.05, 0.03], scale=[0.05, 0.06, 0.03]),
            mesh("ToothLow", "Box", "ZombieTooth", pos=[0.01, -0.05, 0.03],
                 scale=[0.05, 0.04, 0.03])]),
        # A tuft of hair left on the crown.
        mesh("Tuft", "Cone", dark, pos=[0.1, 0.64, 0], rot=[0, 0, -20], scale=[0.14, 0.2, 0.14]),
    ])

    def leg(side, x):
        return group("Leg" + side, [x, 0.62, 0], [
            mesh("Thigh", "Capsule", "ZombieTrousers", pos=[0, -0.25, 0],
                 scale=[0.24, 0.28, 0.24]),
            mesh("Foot", "Sphere", dark, pos=[0, -0.5, 0.12], scale=[0.28, 0.18, 0.42])])

    def arm(side, x):
        # Held out in front, reaching for whoever it chases.
        return group("Arm" + side, [x, 0, 0.02], [
            mesh("UpperArm", "Capsule", skin, pos=[0, 0, 0.3], rot=[90, 0, 0],
                 scale=[0.17, 0.3, 0.17]),
            mesh("Sleeve", "Capsule", "ZombieShirt", pos=[0, 0, 0.12], rot=[90, 0, 0],
                 scale=[0.2, 0.14, 0.2]),
            mesh("Hand" + side, "Sphere", dark, pos=[0, 0, 0.64], scale=[0.26, 0.22, 0.3])],
            rot=[-8, 0, 0])

    model = group("Model", None, [
        body,
        group("Legs", None, [leg("L", -0.28), leg("R", 0.28)]),
        group("Arms", [0, 1.2, 0], [arm("L", -0.6), arm("R", 0.6)]),
    ])
    model["scale"] = [1.3, 1.3, 1.3]
    model["components"] = [{"type": "Animator", "controller": "ZombieAnimator"},
                           {"type": "BotAnimEvents"}]
    return model


def zombie_template():
    # Feet at the origin, 1.7 m tall like a player. Each map keeps only one way of walking:
    # the agent where there is a navigation mesh, the controller where there is none.
    return {
        "layer": "Player",
        "scale": [0.5, 0.5, 0.5],
        "components": [
            # Spawned from the inventory, it walks off at once and is no thing to pick up.
            {"type": "InventoryObject", "order": 80, "shouldDeselectAfterCreation": True,
             "isSelectable": False, "itemIcon": "Icon_fun_zombie"},
            {"type": "NetworkView", "ownershipOption": "Takeover"},
            {"type": "TransformSync"},
            {"type": "CharacterController", "radius": 0.65, "height": 3.4, "stepOffset": 0.7,
             "center": [0, 1.7, 0]},
            {"type": "CapsuleCollider", "radius": 0.65, "height": 3.4, "center": [0, 1.7, 0]},
            {"type": "NavMeshAgent", "speed": 4, "angularSpeed": 360, "acceleration": 12,
             "stoppingDistance": 1.0},
            {"type": "AudioSource", "spatialBlend": 1},
            {"type": "InvZombie", "animator": "Model", "damagePerAttack": 10, "attackDist": 1.6,
             "hp": 100, "myVoiceAudio": "Voice", "hitAudio": "HitAudio"},
            {"type": "DamageReciver2"},
        ],
        "children": [
            zombie_model(),
            {"name": "Voice", "components": [{"type": "AudioSource", "spatialBlend": 1}]},
            {"name": "HitAudio", "components": [{"type": "AudioSource", "spatialBlend": 1}]},
        ],
    }


def swing(path, axis_keys):
    return {"path": path, "property": "rotation", "keys": axis_keys}


def clips():
    # A shuffling walk: short steps, the body rocking from side to side.
    run = {"length": 0.8, "loop": True, "curves": [
        swing("Legs/LegL", [[0, 0, 0, 0], [0.2, 28, 0, 0], [0.4, 0, 0, 0], [0.6, -28, 0, 0],
                            [0.8, 0, 0, 0]]),
        swing("Legs/LegR", [[0, 0, 0, 0], [0.2, -28, 0, 0], [0.4, 0, 0, 0], [0.6, 28, 0, 0],
                            [0.8, 0, 0, 0]]),
        swing("Body", [[0, 0, 0, 6], [0.4, 0, 0, -6], [0.8, 0, 0, 6]]),
        swing("Arms/ArmL", [[0, -8, 0, 0], [0.4, -16, 0, 0], [0.8, -8, 0, 0]]),
        swing("Arms/ArmR", [[0, -16, 0, 0], [0.4, -8, 0, 0], [0.8, -16, 0, 0]]),
    ]}
    # Both arms come down on the victim; the hit lands as they meet it.
    attack = {"length": 0.9, "loop": True,
              "events": [{"time": 0.45, "function": "AttackEvent"}],
              "curves": [
                  swing("Arms/ArmL", [[0, -8, 0, 0], [0.3, -70, 0, 0], [0.45, 20, 0, 0],
                                      [0.9, -8, 0, 0]]),
                  swing("Arms/ArmR", [[0, -8, 0, 0], [0.3, -70, 0, 0], [0.45, 20, 0, 0],
                                      [0.9, -8, 0, 0]]),
                  swing("Body", [[0, 0, 0, 0], [0.3, -10, 0, 0], [0.45, 14, 0, 0],
                                 [0.9, 0, 0, 0]]),
              ]}
    # It topples backwards and lies on the ground.
    die = {"length": 0.8, "loop": False, "curves": [
        {"path": "", "property": "rotation", "keys": [[0, 0, 0, 0], [0.6, -85, 0, 0],
                                                       [0.8, -90, 0, 0]]},
        {"path": "", "property": "position", "keys": [[0, 0, 0, 0], [0.8, 0, 0.45, 0]]},
        swing("Arms/ArmL", [[0, -8, 0, 0], [0.8, -60, 0, 30]]),
        swing("Arms/ArmR", [[0, -8, 0, 0], [0.8, -60, 0, -30]]),
    ]}
    return {"ZombieRun": run, "ZombieAttack": attack, "ZombieDie": die}


def melee_controller(states, attack_clip, die_clip, back_to):
    """A bool "Attack" takes every state of `states` ((name, clip), the first the default) into
    the attack, and its end goes back to `back_to`; "Die" is played by name."""
    attack_on = {"parameter": "Attack", "mode": "if"}
    layer = [{"name": name, "clip": clip, "transitions": [
        {"to": "Attack", "duration": 0.1, "conditions": [attack_on]}]}
        for name, clip in states]
    layer.append({"name": "Attack", "clip": attack_clip, "transitions": [
        {"to": back_to, "duration": 0.15,
         "conditions": [{"parameter": "Attack", "mode": "ifNot"}]}]})
    layer.append({"name": "Die", "clip": die_clip})
    return {"parameters": [{"name": "Attack", "type": "bool", "default": False}],
            "layers": [{"name": "Base", "defaultState": states[0][0], "states": layer}]}


GUARD_MATERIALS = {
    "GuardSkin": {"color": "#F2C9A0", "smoothness": 0.4},
    "GuardEyeWhite": {"color": "#FFFFFF", "smoothness": 0.7},
    "GuardPupil": {"color": "#1B1B1F", "smoothness": 0.8},
    "GuardMouth": {"color": "#5A2A2A", "smoothness": 0.4},
    "GuardOlive": {"color": "#5C6B3A", "smoothness": 0.2},
    "GuardOliveDark": {"color": "#3F4A27", "smoothness": 0.2},
    "GuardLeather": {"color": "#8A5A32", "smoothness": 0.3},
    "GuardDenim": {"color": "#3C5A8C", "smoothness": 0.2},
    "GuardBlack": {"color": "#1E1E24", "smoothness": 0.3},
    "GuardRed": {"color": "#B3262B", "smoothness": 0.4},
    "GuardSteel": {"color": "#B8BEC8", "smoothness": 0.85},
    "GuardSteelDark": {"color": "#6E7580", "smoothness": 0.8},
    "GuardGold": {"color": "#E0B040", "smoothness": 0.8},
    "GuardLamp": {"color": "#5CE0FF", "smoothness": 0.9},
}

# shop id -> (template, body, limbs, headgear meshes)
GUARDS = {
    "guard_soldier": ("Bodyguard_Soldier", "GuardOlive", "GuardOliveDark", [
        ("Helmet", "Sphere", "GuardOliveDark", [0, 0.42, 0], [1.36, 0.8, 1.3]),
        ("Brim", "Cylinder", "GuardOliveDark", [0, 0.3, 0], [1.46, 0.04, 1.4])]),
    "guard_cowboy": ("Bodyguard_Cowboy", "GuardDenim", "GuardLeather", [
        ("HatBrim", "Cylinder", "GuardLeather", [0, 0.6, 0], [1.7, 0.04, 1.7]),
        ("HatCrown", "Cylinder", "GuardLeather", [0, 0.78, 0], [0.8, 0.2, 0.8]),
        ("Bandana", "Cylinder", "GuardRed", [0, -0.42, 0], [1.0, 0.06, 1.0])]),
    "guard_ninja": ("Bodyguard_Ninja", "GuardBlack", "GuardBlack", [
        ("Hood", "Sphere", "GuardBlack", [0, 0.18, -0.03], [1.34, 1.0, 1.2]),
        ("Band", "Cylinder", "GuardRed", [0, 0.46, 0], [1.3, 0.06, 1.2]),
        ("Mask", "Sphere", "GuardBlack", [0, -0.2, 0.14], [1.1, 0.6, 0.96])]),
    "guard_robot": ("Bodyguard_Robot", "GuardSteel", "GuardSteelDark", [
        ("Antenna", "Cylinder", "GuardSteelDark", [0, 0.8, 0], [0.05, 0.18, 0.05]),
        ("Lamp", "Sphere", "GuardLamp", [0, 1.0, 0], [0.14, 0.14, 0.14]),
        ("Visor", "Box", "GuardLamp", [0, 0.2, 0.5], [0.7, 0.16, 0.1])]),
    "guard_knight": ("Bodyguard_Knight", "GuardSteel", "GuardSteelDark", [
        ("Helm", "Sphere", "GuardSteel", [0, 0.3, 0], [1.36, 1.0, 1.3]),
        ("Slit", "Box", "GuardBlack", [0, 0.22, 0.62], [0.6, 0.06, 0.06]),
        ("Plume", "Cone", "GuardGold", [0, 0.86, -0.1], [0.18, 0.3, 0.18])]),
}


def guard_model(body_mat, limb_mat, headgear):
    eyes = group("EyesPivot", [0, 0.2, 0.5], [
        group("EyeL", [-0.2, 0, 0], [
            mesh("White", "Sphere", "GuardEyeWhite", scale=[0.26, 0.32, 0.16]),
            mesh("Pupil", "Sphere", "GuardPupil", pos=[0.02, -0.02, 0.06], scale=[0.13, 0.16, 0.08])]),
        group("EyeR", [0.2, 0, 0], [
            mesh("White", "Sphere", "GuardEyeWhite", scale=[0.26, 0.32, 0.16]),
            mesh("Pupil", "Sphere", "GuardPupil", pos=[-0.02, -0.02, 0.06], scale=[0.13, 0.16, 0.08])]),
        # A frown: bodyguards mean business.
        mesh("BrowL", "Box", "GuardPupil", pos=[-0.2, 0.2, 0.02], rot=[0, 0, -15], scale=[0.24, 0.05, 0.05]),
        mesh("BrowR", "Box", "GuardPupil", pos=[0.2, 0.2, 0.02], rot=[0, 0, 15], scale=[0.24, 0.05, 0.05])])
    body = group("Body", [0, 1.28, 0], [
        mesh("BallBody", "Sphere", "GuardSkin", scale=[1.3, 1.3, 1.16]),
        mesh("Suit", "Sphere", body_mat, pos=[0, -0.22, 0], scale=[1.34, 0.86, 1.2]),
        mesh("Belt", "Cylinder", limb_mat, pos=[0, -0.5, 0], scale=[1.02, 0.06, 0.94]),
        eyes,
        mesh("Mouth", "Box", "GuardMouth", pos=[0, -0.16, 0.56], scale=[0.22, 0.04, 0.04]),
        group("Headgear", None, [mesh(n, shape, mat, pos=p, scale=sc)
                                 for n, shape, mat, p, sc in headgear]),
    ])

    def leg(side, x):
        return group("Leg" + side, [x, 0.62, 0], [
            mesh("Thigh", "Capsule", limb_mat, pos=[0, -0.25, 0], scale=[0.24, 0.28, 0.24]),
            mesh("Boot", "Sphere", "GuardBlack", pos=[0, -0.5, 0.1], scale=[0.3, 0.2, 0.44])])

    def arm(side, x):
        return group("Arm" + side, [x, 0, 0.02], [
            mesh("UpperArm", "Capsule", limb_mat, pos=[0, -0.22, 0], scale=[0.18, 0.24, 0.18]),
            mesh("Fist" + side, "Sphere", "GuardSkin", pos=[0, -0.5, 0.04], scale=[0.28, 0.28, 0.28])])

    model = group("Model", None, [
        body,
        group("Legs", None, [leg("L", -0.28), leg("R", 0.28)]),
        group("Arms", [0, 1.2, 0], [arm("L", -0.62), arm("R", 0.62)]),
    ])
    model["scale"] = [1.3, 1.3, 1.3]
    return model


def guard_template(shop_item, body_mat, limb_mat, headgear):
    return {
        "layer": "Player",
        "scale": [0.5, 0.5, 0.5],
        "components": [
            shop_item,
            {"type": "NetworkView"},
            {"type": "TransformSync"},
            {"type": "CharacterController", "radius": 0.65, "height": 3.4, "stepOffset": 0.7,
             "center": [0, 1.7, 0]},
            {"type": "Animator", "controller": "BodyguardAnimator"},
            {"type": "AudioSource", "spatialBlend": 1},
            {"type": "Bodyguard", "hp": 150, "damagePerAttack": 15, "attackDist": 1.8,
             "hitAudio": "HitAudio"},
            {"type": "DamageReciver2"},
        ],
        "children": [
            guard_model(body_mat, limb_mat, headgear),
            {"name": "HitAudio", "components": [{"type": "AudioSource", "spatialBlend": 1}]},
        ],
    }


def guard_clips():
    walk = {"length": 0.5, "loop": True, "curves": [
        swing("Model/Legs/LegL", [[0, 0, 0, 0], [0.125, 40, 0, 0], [0.375, -40, 0, 0], [0.5, 0, 0, 0]]),
        swing("Model/Legs/LegR", [[0, 0, 0, 0], [0.125, -40, 0, 0], [0.375, 40, 0, 0], [0.5, 0, 0, 0]]),
        swing("Model/Arms/ArmL", [[0, 0, 0, 0], [0.125, -30, 0, 0], [0.375, 30, 0, 0], [0.5, 0, 0, 0]]),
        swing("Model/Arms/ArmR", [[0, 0, 0, 0], [0.125, 30, 0, 0], [0.375, -30, 0, 0], [0.5, 0, 0, 0]]),
    ]}
    idle = {"length": 2.0, "loop": True, "curves": [
        {"path": "Model/Body", "property": "position",
         "keys": [[0, 0, 1.28, 0], [1.0, 0, 1.31, 0], [2.0, 0, 1.28, 0]]},
        swing("Model/Arms/ArmL", [[0, 0, 0, 8], [1.0, 0, 0, 12], [2.0, 0, 0, 8]]),
        swing("Model/Arms/ArmR", [[0, 0, 0, -8], [1.0, 0, 0, -12], [2.0, 0, 0, -8]]),
    ]}
    # A straight punch with the right fist, the left one guarding; it lands at the reach.
    attack = {"length": 0.6, "loop": True,
              "events": [{"time": 0.25, "function": "DamageTarget"}],
              "curves": [
                  swing("Model/Arms/ArmR", [[0, -40, 0, 0], [0.15, -20, 0, 0], [0.25, -95, 0, 0],
                                            [0.6, -40, 0, 0]]),
                  swing("Model/Arms/ArmL", [[0, -70, 0, 0], [0.6, -70, 0, 0]]),
                  swing("Model/Body", [[0, 0, 0, 0], [0.25, 8, -10, 0], [0.6, 0, 0, 0]]),
              ]}
    die = {"length": 0.8, "loop": False, "curves": [
        {"path": "Model", "property": "rotation", "keys": [[0, 0, 0, 0], [0.6, -85, 0, 0], [0.8, -90, 0, 0]]},
        {"path": "Model", "property": "position", "keys": [[0, 0, 0, 0], [0.8, 0, 0.45, 0]]},
    ]}
    return {"BodyguardWalk": walk, "BodyguardIdle": idle, "BodyguardAttack": attack,
            "BodyguardDie": die}


def write_guards():
    for name, data in GUARD_MATERIALS.items():
        write("materials", name, data)
    for name, data in guard_clips().items():
        write("anim/clips", name, data)
    write("anim/controllers", "BodyguardAnimator",
          melee_controller([("Idle", "BodyguardIdle"), ("Run", "BodyguardWalk")],
                           "BodyguardAttack", "BodyguardDie", "Idle"))
    for shop_id, (template, body_mat, limb_mat, headgear) in GUARDS.items():
        path = os.path.join(ROOT, "templates", template + ".json")
        with open(path) as f:
            shop_item = next(c for c in json.load(f)["components"] if c["type"] == "ShopItem")
        write("templates", template, guard_template(shop_item, body_mat, limb_mat, headgear))


def rect(anchor, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": [0.5, 0.5],
            "anchoredPosition": pos, "sizeDelta": size}


def label(name, text, y, size, color="#FFFFFF"):
    return {"name": name, "components": [
        rect([0.5, 0.5], [0, y], [520, size + 16]),
        {"type": "Text", "text": text, "fontSize": size, "color": color,
         "alignment": "MiddleCenter", "raycastTarget": False, "fontStyle": "Bold"}]}


def button(name, text, x, color, method):
    return {"name": name, "components": [
        rect([0.5, 0.5], [x, -130], [210, 64]),
        {"type": "Image", "color": color},
        {"type": "Button", "onClick": [{"target": "", "method": method}]}],
        "children": [label("Label", text, 0, 24)]}


def survival_end_panel():
    """The end of a survival run, the game window's survival panel: it fills the window over a
    dimmed match and works out its lines when it is first shown."""
    return {
        "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]},
            {"type": "Image", "color": "#000000B0"},
            {"type": "SurvivalEndWindow", "currentScore": "Box/Score", "bestScore": "Box/Best",
             "rewardLabel": "Box/Reward"},
        ],
        "children": [
            {"name": "Box", "components": [rect([0.5, 0.5], [0, 0], [640, 420]),
                                           {"type": "Image", "color": "#1E232DF0",
                                            "sprite": "RoundedRect", "imageType": "Sliced"}],
             "children": [
                 label("Title", "Survival over", 150, 36, "#9BE37A"),
                 label("Score", "", 70, 30),
                 label("Best", "", 20, 26, "#FFD34D"),
                 label("Reward", "", -30, 24),
                 button("PlayAgain", "Play again", -120, "#3E9E4A", "OnPlayAgain"),
                 button("Menu", "Menu", 120, "#5A6270", "OnMenuBtn"),
             ]},
        ],
    }


def main():
    for name, data in MATERIALS.items():
        write("materials", name, data)
    for name, data in clips().items():
        write("anim/clips", name, data)
    write("anim/controllers", "ZombieAnimator",
          melee_controller([("Run", "ZombieRun")], "ZombieAttack", "ZombieDie", "Run"))
    write("templates", "Fun_Zombie", zombie_template())
    write_guards()
    write("templates", "SurvivalEndPanel", survival_end_panel())


if __name__ == "__main__":
    main()
