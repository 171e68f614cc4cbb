#!/usr/bin/env python3
"""Makes a copy of the content in which map scenes have no arena and no game window, so a map can
be opened and looked at on its own (with the arena it would go to the loading scene without the
menu; the window would cover it with its connection panel):

    python3 tools/mapgen/preview.py /tmp/preview
    toy-rumble --content /tmp/preview --scene City --screenshot /tmp/City.png"""

import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))


def main(out):
    if os.path.exists(out):
        shutil.rmtree(out)
    os.makedirs(out)
    for entry in os.listdir(CONTENT):
        if entry != "scenes":
            os.symlink(os.path.join(CONTENT, entry), os.path.join(out, entry))
    os.makedirs(os.path.join(out, "scenes"))
    for f in os.listdir(os.path.join(CONTENT, "scenes")):
        with open(os.path.join(CONTENT, "scenes", f), encoding="utf-8") as src:
            scene = json.load(src)
        scene["objects"] = [o for o in scene.get("objects", [])
                            if o.get("template") != "GameWindow"]
        for obj in scene.get("objects", []):
            obj["components"] = [c for c in obj.get("components", [])
                                 if c.get("type") != "ArenaScript"]
        with open(os.path.join(out, "scenes", f), "w", encoding="utf-8") as dst:
            json.dump(scene, dst)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/tmp/mapgen-preview")
