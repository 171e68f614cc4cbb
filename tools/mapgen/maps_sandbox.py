"""Open building grounds for the sandbox."""

import math
import random

import props
from level import Level
from materials import SKIES


def _spread(lv, points, hearts, ammo):
    for x, z in points:
        lv.respawn(x, z)
    for x, z in hearts:
        lv.heart(x, z)
    for x, z in ammo:
        lv.ammo_box(x, z)


RING = [(0, 0), (30, 0), (-30, 0), (0, 30), (0, -30), (50, 50), (-50, 50), (50, -50),
        (-50, -50), (80, 0), (-80, 0), (80, 40)]


def clear_of_points(x, z, radius):
    """Keeps scattered scenery off the respawn points."""
    return all(abs(x - px) > radius or abs(z - pz) > radius for px, pz in RING)


def _build_ground(g, pad, ramps, platform, pad_mat):
    """Room to build: a flat pad, ramps to jump from and a platform with a ramp up to it."""
    x0, z0, x1, z1 = pad
    g.slab("BuildPad", x0, z0, x1, z1, 0.04, 0.06, pad_mat, solid=False)
    for i, (x, z, yaw) in enumerate(ramps):
        assert clear_of_points(x, z, 8), (x, z)
        g.ramp(f"Ramp{i}", (x, 1.5, z), (8, 3, 12), "Map_WoodLight", yaw=yaw)
    px, pz = platform
    assert clear_of_points(px, pz, 10) and clear_of_points(px, pz + 12, 8), platform
    g.box("Platform", (px, 1, pz), (12, 2, 12), "Map_Concrete")
    g.ramp("PlatformRamp", (px, 1, pz + 12), (8, 2, 12), "Map_ConcreteDark", yaw=180)


def sandbox():
    """Green meadows with gentle hills, a pond, woods and a few ramps: room to build."""
    lv = Level("Sandbox", 240, 240, dict(SKIES["day"]))
    rng = random.Random(1012)
    props.ground(lv, "Map_GrassGround")
    props.boundary(lv, height=40, inset=1, name="Limit")
    g = lv.group("Meadow")
    for i, (x, z, d, h) in enumerate([(-85, 80, 50, 20), (90, 85, 60, 26), (-95, -80, 46, 16),
                                      (100, -60, 36, 12), (-20, 105, 40, 10)]):
        g.dome(f"Hill{i}", (x, -h * 0.25, z), d, h * 1.2, "Map_Hill")
    g.cylinder("PondBank", (45, 0.02, -35), 30, 0.04, "Map_Sand", solid=False, sides=18)
    g.cylinder("Pond", (45, 0.06, -35), 26, 0.04, "Map_Water", solid=False, sides=18)
    for i in range(45):
        x, z = rng.uniform(-110, 110), rng.uniform(-110, 110)
        if math.hypot(x, z) < 60 or math.hypot(x - 45, z + 35) < 18:
            continue
        if not clear_of_points(x, z, 6):
            continue
        if rng.random() < 0.5:
            props.tree(g, f"Tree{i:02d}", x, z, size=rng.uniform(0.9, 1.5))
        else:
            props.pine(g, f"Pine{i:02d}", x, z, size=rng.uniform(1.0, 1.6))
    for i in range(10):
        x, z = rng.uniform(-100, 100), rng.uniform(-100, 100)
        if clear_of_points(x, z, 6):
            props.rock(g, f"Rock{i}", x, z, size=rng.uniform(0.8, 2.0), yaw=rng.uniform(0, 180))
    for i, (x, z, yaw) in enumerate([(-30, -60, 0), (20, 60, 90), (-60, 10, 270)]):
        g.ramp(f"Ramp{i}", (x, 1.5, z), (8, 3, 12), "Map_WoodLight", yaw=yaw)
    g.slab("BuildPad", -25, -25, 25, 25, 0.04, 0.06, "Map_ConcreteGround", solid=False)
    props.fence_line(g, "PadFenceN", -25, 25, 25, 25)
    props.fence_line(g, "PadFenceW", -25, -25, -25, 10)
    _spread(lv, RING, [(10, 10), (-40, 40), (60, 60), (-70, -40), (70, -10)],
            [(-10, -10), (40, 40), (-60, 60), (20, -70), (-90, 20)])
    lv.limits(objects=150, vehicles=12)
    return lv


def sandbox_2():
    """A desert with dunes, mesas and an oasis."""
    lv = Level("Sandbox2", 240, 240, dict(SKIES["hot"]))
    rng = random.Random(1013)
    props.ground(lv, "Map_SandGround")
    props.boundary(lv, height=40, inset=1, name="Limit")
    g = lv.group("Desert")
    dunes = 0
    for _ in range(60):
        x, z = rng.uniform(-105, 105), rng.uniform(-105, 105)
        w, d = rng.uniform(22, 40), rng.uniform(14, 24)
        if math.hypot(x, z) < 45 or not clear_of_points(x, z, w / 2 + 3) or dunes >= 14:
            continue
        g.dome(f"Dune{dunes:02d}", (x, -2, z), w, rng.uniform(8, 14), "Map_SandHill", depth=d)
        dunes += 1
    for i, (x, z, w, h) in enumerate([(-90, 60, 30, 22), (85, -85, 26, 28), (95, 70, 20, 18)]):
        m = g.group(f"Mesa{i}", pos=(x, 0, z))
        m.cylinder("Rock", (0, h / 2, 0), w, h, "Map_Orange", sides=10)
        m.cylinder("Top", (0, h + 0.5, 0), w + 2, 1, "Map_Rust", sides=10)
    o = g.group("Oasis", pos=(-40, 0, -50))
    o.cylinder("Water", (0, 0.05, 0), 18, 0.05, "Map_Water", solid=False, sides=16)
    o.cylinder("Grass", (0, 0.03, 0), 28, 0.05, "Map_Grass", solid=False, sides=16)
    for k in range(7):
        a = 2 * math.pi * k / 7
        props.palm(o, f"Palm{k}", 12 * math.cos(a), 12 * math.sin(a), size=rng.uniform(0.9, 1.2))
    for i in range(8):
        x, z = rng.uniform(-100, 100), rng.uniform(-100, 100)
        if not clear_of_points(x, z, 5):
            continue
        c = g.group(f"Cactus{i}", pos=(x, 0, z))
        c.pole("Stem", (0, 1.8, 0), 0.7, 3.6, "Map_Green")
        c.pole("Arm", (0.7, 2.2, 0), 0.4, 1.4, "Map_Green", solid=False)
    for i in range(12):
        x, z = rng.uniform(-105, 105), rng.uniform(-105, 105)
        if clear_of_points(x, z, 6):
            props.rock(g, f"Rock{i:02d}", x, z, size=rng.uniform(0.8, 2.2), mat="Map_Rust")
    g.slab("Camp", -12, -12, 12, 12, 0.04, 0.06, "Map_Dirt", solid=False)
    props.gable_house(g, "Tent", 0, 18, 6, 4, 1.6, wall="Map_Sail", roof="Map_Sail")
    _build_ground(g, (15, -40, 45, -10), [(-25, 30, 0), (30, 60, 270)], (62, -20), "Map_Dirt")
    _spread(lv, RING, [(5, -5), (-40, -38), (60, 40), (-60, -90), (80, 10)],
            [(-5, 5), (40, -40), (-70, 20), (20, 90), (90, -20)])
    lv.limits(objects=150, vehicles=12)
    return lv


def sandbox_3():
    """A snowy valley with a frozen lake, pine woods and a cabin."""
    lv = Level("Sandbox3", 240, 240, dict(SKIES["day"], skyColor="#8FB6DA",
                                          horizonColor="#E9F1F7", fogColor="#E9F1F7"))
    rng = random.Random(1014)
    props.ground(lv, "Map_SnowGround")
    props.boundary(lv, height=40, inset=1, name="Limit")
    g = lv.group("Valley")
    for i, (x, z, d, h) in enumerate([(-100, 90, 70, 40), (95, 95, 80, 46), (-105, -95, 60, 30),
                                      (105, -80, 64, 36), (0, 118, 90, 30)]):
        # Rock rising out of the snow, with a white cap.
        g.dome(f"Foot{i}", (x, -h * 0.15, z), d * 1.2, h * 0.5, "Map_White")
        g.cone(f"Mountain{i}", (x, h / 2, z), d, h, "Map_RockDark")
        g.cone(f"Cap{i}", (x, h * 0.86, z), d * 0.3, h * 0.3, "Map_White", solid=False)
    g.cylinder("FrozenLake", (30, 0.04, -30), 50, 0.05, "Map_Glass", solid=False, sides=20)
    for i in range(50):
        x, z = rng.uniform(-110, 110), rng.uniform(-110, 110)
        if math.hypot(x, z) < 40 or math.hypot(x - 30, z + 30) < 28:
            continue
        if not clear_of_points(x, z, 6):
            continue
        props.pine(g, f"Pine{i:02d}", x, z, size=rng.uniform(1.0, 1.8), leaves="Map_LeavesDark")
    props.gable_house(g, "Cabin", -40, 35, 10, 8, 3.2, wall="Map_WoodDark", roof="Map_White")
    _build_ground(g, (-45, -45, -10, -10), [(-20, 60, 180), (60, 25, 90)], (-65, -15),
                  "Map_ConcreteGround")
    g.pole("Chimney", (-37, 6, 35), 0.9, 3, "Map_Brick", solid=False)
    for i in range(3):
        s = g.group(f"Snowman{i}", pos=(-20 + i * 6, 0, 10))
        s.sphere("Base", (0, 0.8, 0), 1.6, "Map_White")
        s.sphere("Body", (0, 2.0, 0), 1.1, "Map_White", solid=False)
        s.sphere("Head", (0, 2.9, 0), 0.8, "Map_White", solid=False)
        s.cone("Nose", (0, 2.9, -0.5), 0.15, 0.4, "Map_Orange", solid=False)
    _spread(lv, RING, [(10, -5), (-40, 20), (60, 60), (-70, -40), (70, 10)],
            [(-10, 5), (40, 40), (-60, 60), (20, -80), (-90, 20)])
    lv.limits(objects=150, vehicles=12)
    return lv


def empty():
    """A big flat open ground and nothing else."""
    lv = Level("Empty", 300, 300, dict(SKIES["day"]))
    props.ground(lv, "Map_PlainGround", margin=50)
    props.boundary(lv, height=40, inset=-40, name="Limit")
    g = lv.group("Markers")
    for i, (x, z) in enumerate([(-150, -150), (150, -150), (-150, 150), (150, 150)]):
        g.pole(f"CornerPost{i}", (x, 1.5, z), 0.5, 3, "Map_Hazard")
    pts = [(x, z) for x in range(-100, 101, 50) for z in range(-100, 101, 50)]
    _spread(lv, pts[:12], [(25, 25), (-25, -25), (75, -75), (-75, 75)],
            [(25, -25), (-25, 25), (75, 75), (-75, -75)])
    lv.limits(objects=150, vehicles=15)
    return lv


MAPS = {"Sandbox": sandbox, "Sandbox2": sandbox_2, "Sandbox3": sandbox_3, "Empty": empty}
