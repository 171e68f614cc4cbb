#!/usr/bin/env python3
"""Writes the map scenes, the loading scene and the map materials under content/.

    python3 tools/mapgen/mapgen.py            # rewrite everything
    python3 tools/mapgen/mapgen.py City Port  # only these maps

The output is deterministic: the same code always writes the same files."""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep the tree free of compiled copies
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import maps_interior  # noqa: E402
import maps_military  # noqa: E402
import maps_race  # noqa: E402
import maps_sandbox  # noqa: E402
import maps_space  # noqa: E402
import maps_town  # noqa: E402
import maps_water  # noqa: E402
import maps_zombie  # noqa: E402
import map_vehicles  # noqa: E402
from materials import MATERIALS  # noqa: E402

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                        "content"))

# Every map value of the game, in its numeric order.
MAP_IDS = ["MilitaryBase", "City", "Airport", "Office", "Sandbox", "CrashedAtomicStation",
           "House", "Sandbox2", "BigParking", "Farm", "ZArena1", "ZombieTown2", "Islands",
           "Port", "Circuit02", "Empty", "Sandbox3", "RaceTrack1", "RaceTrack2", "House004",
           "Classroom", "ModernHome", "Space", "SpaceStation", "SpaceHangar", "PiratesIsland",
           "FunPhysicsBase", "Stunts"]

BUILDERS = {}
for module in (maps_military, maps_town, maps_water, maps_race, maps_sandbox, maps_zombie,
               maps_interior, maps_space):
    BUILDERS.update(module.MAPS)
MAPS = {name: BUILDERS[name] for name in MAP_IDS if name in BUILDERS}


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def scene_text(scene):
    """One object per line, children indented under their parent, so diffs stay readable."""
    lines = ['{"objects": [']

    def emit(obj, depth, last):
        pad = "  " * depth
        head = {k: v for k, v in obj.items() if k != "children"}
        children = obj.get("children", [])
        if not children:
            lines.append(pad + compact(head) + ("" if last else ","))
            return
        lines.append(pad + compact(head)[:-1] + ', "children": [')
        for i, child in enumerate(children):
            emit(child, depth + 1, i == len(children) - 1)
        lines.append(pad + "]}" + ("" if last else ","))

    objects = scene["objects"]
    for i, obj in enumerate(objects):
        emit(obj, 1, i == len(objects) - 1)
    lines.append("]}")
    return "\n".join(lines) + "\n"


def write_json(path, data):
    if isinstance(data, dict) and "objects" in data:
        text = scene_text(data)
    else:
        text = json.dumps(data, indent=2, ensure_ascii=False) + "\n"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def write_materials():
    folder = os.path.join(CONTENT, "materials")
    for name, spec in sorted(MATERIALS.items()):
        write_json(os.path.join(folder, name + ".json"), spec)
    # Remove our own materials that are no longer made (only the Map_ ones are ours).
    if os.path.isdir(folder):
        for f in os.listdir(folder):
            if f.startswith("Map_") and f.endswith(".json") and f[:-5] not in MATERIALS:
                os.remove(os.path.join(folder, f))


def loading_scene():
    return {"objects": [
        {"name": "LoadingCamera", "tag": "MainCamera",
         "components": [{"type": "Camera", "clearFlags": "SolidColor",
                         "backgroundColor": "#1F2A44"}]},
        {"name": "Loading", "components": [{"type": "LoadingScreen"}]},
    ]}


def main(names):
    unknown = [n for n in names if n not in MAPS]
    if unknown:
        sys.exit("unknown map(s): " + ", ".join(unknown) + "\nknown: " + ", ".join(MAPS))
    write_materials()
    write_json(os.path.join(CONTENT, "scenes", "LoadingScene.json"), loading_scene())
    for name in names or MAPS:
        level = MAPS[name]()
        assert level.name == name, (level.name, name)
        map_vehicles.place(level)
        write_json(os.path.join(CONTENT, "scenes", name + ".json"), level.to_json())


if __name__ == "__main__":
    main(sys.argv[1:])
