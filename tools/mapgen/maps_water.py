"""Maps of islands in the sea."""

import math
import random

import props
from level import Level
from materials import SKIES
from scene import dome_top

SEA_LEVEL = -0.8
SEA_BED = -5.0


def sea(lv, size):
    g = lv.group("Sea")
    h = size / 2
    g.slab("SeaBed", -h, -h, h, h, SEA_BED, 2, "Map_SeaBed")
    g.slab("Water", -h, -h, h, h, SEA_LEVEL, 0.1, "Map_Water", solid=False)
    # Open sea to the horizon, opaque so the sky does not show through it.
    lv.surroundings = ("Map_DeepSea", SEA_LEVEL - 0.05)
    # Down to the sea bed: one walking on the bottom meets the limit too.
    props.boundary(lv, height=60, inset=1, name="Limit", floor=SEA_BED)
    return g


class Island:
    """A sandy dome with a grassy top; points on it get their floor height from the shape."""

    def __init__(self, parent, name, x, z, radius, stretch=1.0, grass=True):
        self.x, self.z, self.r, self.stretch = x, z, radius, stretch
        self.node = parent.group(name)
        self.sand = ((x, SEA_BED, z), 2 * radius + 16, 2 * (1.2 - SEA_BED),
                     (2 * radius + 16) * stretch)
        self.node.dome("Beach", *self.sand[:2], self.sand[2], "Map_Sand", depth=self.sand[3])
        self.grass = None
        if grass:
            self.grass = ((x, 0.4, z), 2 * radius, 2.4, 2 * radius * stretch)
            self.node.dome("Grass", *self.grass[:2], self.grass[2], "Map_Grass",
                           depth=self.grass[3])

    def floor(self, x, z):
        tops = [dome_top(c, d, h, x, z, depth) for c, d, h, depth in
                [self.sand] + ([self.grass] if self.grass else [])]
        tops = [t for t in tops if t is not None]
        return max(tops) if tops else None

    def point(self, angle, frac):
        """A point at `frac` of the radius towards `angle` (degrees) and its floor."""
        a = math.radians(angle)
        x = self.x + self.r * frac * math.sin(a)
        z = self.z + self.r * frac * math.cos(a) * self.stretch
        return x, z, self.floor(x, z)


def bridge(parent, name, a, b, width=3.0, top=1.2):
    """A plank bridge from island a to island b, with rails."""
    dx, dz = b.x - a.x, b.z - a.z
    length = math.hypot(dx, dz)
    ux, uz = dx / length, dz / length
    start = a.r * 0.7
    end = length - b.r * 0.7
    yaw = math.degrees(math.atan2(dx, dz))
    cx, cz = a.x + ux * (start + end) / 2, a.z + uz * (start + end) / 2
    span = end - start
    g = parent.group(name)
    g.box("Deck", (cx, top - 0.15, cz), (width, 0.3, span), "Map_Wood", yaw=yaw)
    nx, nz = uz, -ux
    for side in (-1, 1):
        g.box(f"Rail{'L' if side < 0 else 'R'}",
              (cx + nx * side * width / 2, top + 0.7, cz + nz * side * width / 2),
              (0.15, 0.15, span), "Map_WoodDark", yaw=yaw)
    for i in range(int(span / 8) + 1):
        t = start + i * span / max(1, int(span / 8))
        px, pz = a.x + ux * t, a.z + uz * t
        for side in (-1, 1):
            g.pole(f"Post{i:02d}{'L' if side < 0 else 'R'}",
                   (px + nx * side * width / 2, (top + 0.8 + SEA_BED) / 2, pz + nz * side *
                    width / 2), 0.3, top + 0.8 - SEA_BED, "Map_WoodDark")
    return g


def hut(parent, name, x, z, floor, yaw=0):
    h = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    for i, (px, pz) in enumerate([(-1.8, -1.8), (1.8, -1.8), (-1.8, 1.8), (1.8, 1.8)]):
        h.pole(f"Stilt{i}", (px, 0.6, pz), 0.25, 1.2, "Map_WoodDark")
    h.box("Floor", (0, 1.3, 0), (4.2, 0.2, 4.2), "Map_WoodLight")
    h.box("Walls", (0, 2.6, 0.4), (3.8, 2.4, 3.2), "Map_WoodLight")
    h.cone("Roof", (0, 4.6, 0.2), 6.0, 2.2, "Map_Hay", solid=False)
    return h


def islands():
    lv = Level("Islands", 240, 240, dict(SKIES["sea"]))
    rng = random.Random(1006)
    sea(lv, 290)
    g = lv.group("Islands")
    isl = [Island(g, "Main", 0, 0, 30),
           Island(g, "SouthWest", -72, -62, 20),
           Island(g, "SouthEast", 74, -58, 22, stretch=0.8),
           Island(g, "NorthWest", -70, 66, 22),
           Island(g, "NorthEast", 68, 70, 18, stretch=1.2),
           Island(g, "Rock", 0, -100, 10, grass=False),
           Island(g, "Lagoon", 0, 95, 14)]
    b = lv.group("Bridges")
    for i, k in enumerate([1, 2, 3, 4]):
        bridge(b, f"Bridge{i}", isl[0], isl[k])
    bridge(b, "BridgeNorth", isl[3], isl[6])
    v = lv.group("Village")
    for n, island in enumerate(isl):
        for k in range(int(island.r / 5)):
            x, z, y = island.point(rng.uniform(0, 360), rng.uniform(0.45, 0.85))
            props.palm(v, f"Palm{n}{k}", x, z, size=rng.uniform(0.8, 1.2), floor=y - 0.1)
    for k, (n, angle) in enumerate([(0, 30), (0, 200), (2, 120), (3, 300), (4, 60)]):
        x, z, y = isl[n].point(angle, 0.35)
        hut(v, f"Hut{k}", x, z, y - 0.2, yaw=angle)
    x, z, y = isl[0].point(0, 0)
    v.cylinder("Campfire", (x, y + 0.1, z), 2.4, 0.3, "Map_RockDark", sides=10)
    v.cone("Fire", (x, y + 0.6, z), 1.4, 1.2, "Map_Lava", solid=False)
    # A jetty with a rowing boat off the main island.
    j = v.group("Jetty")
    j.box("Deck", (0, 0.9, -38), (4, 0.3, 14), "Map_Wood")
    j.box("Boat", (5, SEA_LEVEL + 0.2, -42), (2.2, 0.8, 5), "Map_Hull", solid=False)
    for i in range(8):
        props.rock(v, f"Rock{i}", rng.uniform(-110, 110), rng.uniform(-110, 110),
                   size=rng.uniform(1.5, 3.0), floor=SEA_BED + 1.5, mat="Map_RockDark")

    spots = [(0, 0.55, 90), (0, 0.55, 270), (0, 0.6, 160), (1, 0.3, 45), (1, 0.4, 200),
             (2, 0.45, 20), (2, 0.4, 250), (3, 0.3, 135), (3, 0.3, 0), (4, 0.3, 180),
             (6, 0.3, 90), (0, 0.6, 340)]
    for n, frac, angle in spots:
        x, z, y = isl[n].point(angle, frac)
        lv.respawn(x, z, floor=y)
    for n, frac, angle in [(0, 0.3, 120), (1, 0.2, 0), (2, 0.2, 0), (3, 0.2, 200), (4, 0.2, 0),
                           (6, 0.2, 180)]:
        x, z, y = isl[n].point(angle, frac)
        lv.heart(x, z, floor=y)
    for n, frac, angle in [(0, 0.4, 45), (0, 0.4, 225), (1, 0.5, 100), (2, 0.5, 300),
                           (3, 0.5, 90), (5, 0.3, 0)]:
        x, z, y = isl[n].point(angle, frac)
        lv.ammo_box(x, z, floor=y)
    lv.overview((-20, 70, -150), (0, 0, 0))
    lv.limits(objects=100, vehicles=8)
    return lv


def pirates_island():
    lv = Level("PiratesIsland", 220, 220, dict(SKIES["sea"]))
    rng = random.Random(1007)
    sea(lv, 280)
    g = lv.group("Island")
    main = Island(g, "Main", 0, 10, 62, stretch=0.8)
    cove = Island(g, "Cove", -60, -55, 22)
    skull = Island(g, "SkullRock", 70, -70, 16, grass=False)
    isls = [main, cove, skull]

    # The fort: a palisade with corner towers on the high ground.
    fort = lv.group("Fort")
    fx, fz = 10, 30
    fy = main.floor(fx, fz)
    size = 36
    for i, (x0, z0, x1, z1) in enumerate([(-1, -1, 1, -1), (1, -1, 1, 1), (1, 1, -1, 1),
                                          (-1, 1, -1, -1)]):
        h = size / 2
        if i == 0:
            # Gate in the south wall.
            props.wall_line(fort, "PalisadeSW", fx - h, fz - h, fx - 4, fz - h, 4, 0.8,
                            "Map_WoodDark", floor=fy - 1)
            props.wall_line(fort, "PalisadeSE", fx + 4, fz - h, fx + h, fz - h, 4, 0.8,
                            "Map_WoodDark", floor=fy - 1)
            continue
        props.wall_line(fort, f"Palisade{i}", fx + x0 * h, fz + z0 * h, fx + x1 * h, fz + z1 * h,
                        4, 0.8, "Map_WoodDark", floor=fy - 1)
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)]):
        props.watch_tower(fort, f"FortTower{i}", fx + sx * (size / 2 - 2.5),
                          fz + sz * (size / 2 - 2.5), height=5, floor=fy - 0.5,
                          yaw=45 + 90 * i)
    props.gable_house(fort, "Tavern", fx - 6, fz + 8, 12, 8, 4, wall="Map_WoodLight",
                      roof="Map_RoofRed", floor=fy - 0.3)
    props.flag_pole(fort, "JollyRoger", fx + 8, fz + 10, floor=fy - 0.3, flag="Map_Black",
                    height=10)
    for i in range(4):
        c = fort.group(f"Cannon{i}", pos=(fx - 12 + i * 8, fy, fz - size / 2 + 2.5),
                       rot=(0, 180, 0))
        c.add(props.Node("Barrel", pos=(0, 0.8, 0.6), rot=(80, 0, 0), scale=(0.6, 1.0, 0.6),
                         components=[{"type": "MeshRenderer", "mesh": "Cylinder",
                                      "materials": ["Map_Black"]}]))
        c.box("Carriage", (0, 0.35, 0), (1.2, 0.7, 1.6), "Map_WoodDark")

    # Treasure on the cove island, a shipwreck and the pirate ship at anchor.
    x, z, y = cove.point(0, 0)
    chest = lv.group("Treasure", )
    chest.box("Chest", (x, y + 0.4, z), (1.6, 0.9, 1.0), "Map_WoodDark")
    chest.box("Lid", (x, y + 0.95, z), (1.7, 0.2, 1.1), "Map_Gold", solid=False)
    for i in range(6):
        chest.cylinder(f"Coin{i}", (x + rng.uniform(-1.5, 1.5), y + 0.05, z + rng.uniform(1, 2)),
                       0.5, 0.08, "Map_Gold", solid=False, sides=8)
    ship = lv.group("PirateShip", )
    sx, sz = 40, -80
    s = ship.group("Ship", pos=(sx, 0, sz), rot=(0, 70, 0))
    s.box("Hull", (0, -0.5, 0), (10, 4, 34), "Map_Hull")
    s.ramp("Bow", (0, -0.5, 21), (10, 4, 8), "Map_Hull", yaw=180)
    s.box("Deck", (0, 1.55, 0), (9.4, 0.1, 33), "Map_WoodLight")
    s.box("Quarterdeck", (0, 2.6, -13), (9.4, 2, 8), "Map_Hull")
    for i, (mz, h) in enumerate([(8, 18), (-4, 20)]):
        s.pole(f"Mast{i}", (0, 1.5 + h / 2, mz), 0.7, h, "Map_WoodDark")
        s.box(f"Sail{i}", (0, 1.5 + h * 0.6, mz + 0.6), (9, h * 0.5, 0.1), "Map_Sail",
              solid=False)
        s.box(f"Yard{i}", (0, 1.5 + h * 0.86, mz + 0.5), (11, 0.3, 0.3), "Map_WoodDark",
              solid=False)
    s.box("Flag", (0, 23, -3.2), (0.05, 1.6, 2.4), "Map_Black", solid=False)
    s.box("Gangplank", (-8, 0.7, 0), (7, 0.2, 2), "Map_Wood", roll=-14)
    w = lv.group("Shipwreck")
    w.box("WreckHull", (-88, SEA_BED + 1.5, 40), (6, 3, 18), "Map_Hull", yaw=30, roll=25)
    w.pole("WreckMast", (-86, SEA_BED + 5, 42), 0.5, 8, "Map_WoodDark", solid=False)

    # Skull rock: a pale dome with dark eyes.
    x, z, y = skull.point(0, 0)
    sk = lv.group("Skull")
    sk.dome("Skull", (x, y - 2, z), 14, 16, "Map_Marble")
    sk.sphere("EyeL", (x - 2.6, y + 2.5, z - 5.6), 3, "Map_Black", solid=False)
    sk.sphere("EyeR", (x + 2.6, y + 2.5, z - 5.6), 3, "Map_Black", solid=False)

    v = lv.group("Jungle")
    for i in range(40):
        isl = isls[0] if i < 30 else cove
        x, z, y = isl.point(rng.uniform(0, 360), rng.uniform(0.55, 0.9))
        if abs(x - fx) < size / 2 + 3 and abs(z - fz) < size / 2 + 3:
            continue
        props.palm(v, f"Palm{i:02d}", x, z, size=rng.uniform(0.9, 1.3), floor=y - 0.1)
    for i in range(10):
        x, z, y = main.point(rng.uniform(0, 360), rng.uniform(0.3, 0.7))
        if abs(x - fx) < size / 2 + 3 and abs(z - fz) < size / 2 + 3:
            continue
        props.bush(v, f"Bush{i}", x, z, size=1.5, floor=y - 0.3)
    for i in range(3):
        x, z, y = main.point(200 + i * 25, 0.95)
        hut(v, f"Hut{i}", x, z, y - 0.3, yaw=200 + i * 25)
    j = v.group("Dock")
    x, z, y = main.point(160, 0.95)
    j.box("Deck", (x + 4, 0.7, z - 10), (4, 0.3, 18), "Map_Wood", yaw=160)

    for n, frac, angle in [(0, 0.55, 90), (0, 0.55, 270), (0, 0.7, 200), (0, 0.7, 160),
                           (0, 0.6, 320), (0, 0.6, 40), (1, 0.4, 90), (1, 0.4, 270),
                           (0, 0.8, 120), (0, 0.75, 240)]:
        x, z, y = isls[n].point(angle, frac)
        lv.respawn(x, z, floor=y)
    lv.respawn(fx, fz, floor=fy)
    lv.respawn(fx + 8, fz - 8, floor=main.floor(fx + 8, fz - 8))
    for n, frac, angle in [(0, 0.45, 180), (0, 0.5, 60), (1, 0.3, 180), (0, 0.7, 280),
                           (2, 0.5, 270)]:
        x, z, y = isls[n].point(angle, frac)
        lv.heart(x, z, floor=y)
    for n, frac, angle in [(0, 0.4, 100), (0, 0.6, 230), (1, 0.55, 0), (0, 0.65, 10),
                           (0, 0.8, 300)]:
        x, z, y = isls[n].point(angle, frac)
        lv.ammo_box(x, z, floor=y)
    lv.overview((-30, 75, -150), (5, 0, 0))
    lv.limits(objects=100, vehicles=8)
    return lv


MAPS = {"Islands": islands, "PiratesIsland": pirates_island}
