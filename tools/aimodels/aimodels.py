#!/usr/bin/env python3
"""Writes the zombie's template, its materials and its animations (content/templates,
content/materials, content/anim). The zombie is built like the players' characters (a round
body on short legs, capsule arms) from the engine's primitives, so it belongs to the same
cartoon world: green-grey skin, a torn shirt, arms held out in front, one drooping eye.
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
            {"type": "InventoryItem", "order": 80},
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


def controller():
    return {
        "parameters": [{"name": "Attack", "type": "bool", "default": False}],
        "layers": [{
            "name": "Base",
            "defaultState": "Run",
            "states": [
                {"name": "Run", "clip": "ZombieRun", "transitions": [
                    {"to": "Attack", "duration": 0.1,
                     "conditions": [{"parameter": "Attack", "mode": "if"}]}]},
                {"name": "Attack", "clip": "ZombieAttack", "transitions": [
                    {"to": "Run", "duration": 0.15,
                     "conditions": [{"parameter": "Attack", "mode": "ifNot"}]}]},
                {"name": "Die", "clip": "ZombieDie"},
            ],
        }],
    }


def main():
    for name, data in MATERIALS.items():
        write("materials", name, data)
    for name, data in clips().items():
        write("anim/clips", name, data)
    write("anim/controllers", "ZombieAnimator", controller())
    write("templates", "Fun_Zombie", zombie_template())


if __name__ == "__main__":
    main()
