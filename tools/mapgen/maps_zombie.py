"""Gloomy maps: the zombie arena, the abandoned town and the wrecked power station."""

import math
import random

import props
from level import Level
from materials import SKIES


def burning_barrel(parent, name, x, z, floor=0.0):
    b = parent.group(name, pos=(x, floor, z))
    b.cylinder("Drum", (0, 0.6, 0), 0.9, 1.2, "Map_Rust", sides=10)
    b.cone("Flames", (0, 1.6, 0), 0.8, 1.0, "Map_Lava", solid=False)
    return b


def wrecked_car(parent, name, x, z, yaw, rng):
    c = props.car(parent, name, x, z, yaw=yaw, color=rng.choice(["Map_Rust", "Map_MetalDark",
                                                                  "Map_Grey"]))
    c.rot = (0, yaw, rng.uniform(-8, 8))
    return c


def z_arena_1():
    """A walled fighting pit: gates where zombies come in, barricades, cages and stands."""
    lv = Level("ZArena1", 170, 170, dict(SKIES["gloom"]))
    rng = random.Random(1015)
    props.ground(lv, "Map_DirtGround")
    g = lv.group("Arena")
    r = 70
    # A many-sided concrete wall with the stands behind it.
    sides = 24
    for i in range(sides):
        a0, a1 = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
        props.wall_line(g, f"Wall{i:02d}", r * math.cos(a0), r * math.sin(a0), r * math.cos(a1),
                        r * math.sin(a1), 6, 1.2, "Map_ConcreteDark")
        am = (a0 + a1) / 2
        for row in range(4):
            rr = r + 2 + row * 1.6
            g.box(f"Stand{i:02d}{row}", (rr * math.cos(am), 6 + row * 0.8, rr * math.sin(am)),
                  (1.6, 1.6 + row * 1.6, 2 * rr * math.sin(math.pi / sides) + 0.3),
                  "Map_Concrete" if row % 2 else "Map_Grey", yaw=-math.degrees(am),
                  solid=False)
    props.boundary(lv, height=40, inset=1, name="Limit")
    # Four gates with red lights: the zombies' way in.
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        x, z = (r - 1.5) * math.cos(a), (r - 1.5) * math.sin(a)
        # Turned so the gate lies along the wall, its bars facing the pit.
        gate = g.group(f"Gate{i}", pos=(x, 0, z), rot=(0, -90 - math.degrees(a), 0))
        gate.box("Frame", (0, 3.5, 0), (8, 7, 1.0), "Map_Rust", solid=False)
        gate.box("Bars", (0, 3, -0.6), (6, 6, 0.2), "Map_MetalDark", solid=False)
        gate.sphere("Lamp", (0, 7.4, -0.6), 0.8, "Map_SignalRed", solid=False)
        lx, lz = (r - 8) * math.cos(a), (r - 8) * math.sin(a)
        lv.zombie_spawn(lx, lz)
        lv.zombie_spawn((r - 14) * math.cos(a + 0.08), (r - 14) * math.sin(a + 0.08))
    # Barricades, cages, wrecks and fire drums.
    for i in range(10):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(15, 50)
        props.sandbag_wall(g, f"Barricade{i}", d * math.cos(a), d * math.sin(a),
                           rng.choice([5, 7]), yaw=math.degrees(a) + 90)
    for i in range(4):
        a = i * math.pi / 2
        c = g.group(f"Cage{i}", pos=(32 * math.cos(a), 0, 32 * math.sin(a)))
        c.slab("Floor", -3, -3, 3, 3, 0.3, 0.3, "Map_MetalDark")
        for k, (px, pz) in enumerate([(-3, -3), (3, -3), (-3, 3), (3, 3)]):
            c.pole(f"Post{k}", (px, 2.3, pz), 0.2, 4, "Map_MetalDark")
        c.slab("Roof", -3.2, -3.2, 3.2, 3.2, 4.5, 0.2, "Map_MetalDark")
    for i in range(8):
        a = 2 * math.pi * i / 8 + 0.2
        burning_barrel(g, f"FireDrum{i}", 55 * math.cos(a), 55 * math.sin(a))
    for i in range(4):
        a = rng.uniform(0, 2 * math.pi)
        wrecked_car(g, f"Wreck{i}", 42 * math.cos(a), 42 * math.sin(a), rng.uniform(0, 360), rng)
    g.cylinder("CentrePlatform", (0, 0.5, 0), 14, 1.0, "Map_Concrete", sides=16)
    # The top step reaches onto the platform, so the navigation mesh walks zombies up.
    props.stairs(g, "PlatformSteps", 0, -9.3, 4, 1.0, 3, mat="Map_Concrete")
    for i in range(4):
        props.lamp_post(g, f"Flood{i}", 62 * math.cos(i * math.pi / 2 + 0.4),
                        62 * math.sin(i * math.pi / 2 + 0.4), height=12)
    for i in range(12):
        a = 2 * math.pi * i / 12
        d = 22 if i % 2 else 45
        lv.respawn(d * math.cos(a), d * math.sin(a))
    lv.respawn(0, 0, floor=1.0)
    for i in range(5):
        a = 2 * math.pi * i / 5 + 0.5
        lv.heart(28 * math.cos(a), 28 * math.sin(a))
    for i in range(5):
        a = 2 * math.pi * i / 5 + 1.1
        lv.ammo_box(50 * math.cos(a), 50 * math.sin(a))
    lv.limits(objects=60, vehicles=6, navmesh=True)
    lv.overview((-75, 85, -110), (0, 0, 0))
    return lv


def zombie_town_2():
    """A town left to rot: boarded houses, wrecked cars, a church and the graveyard."""
    lv = Level("ZombieTown2", 200, 200, dict(SKIES["gloom"]))
    rng = random.Random(1016)
    props.ground(lv, "Map_DirtGround")
    props.boundary(lv, height=40, inset=1, name="Limit")
    g = lv.group("Town")
    props.road(g, "MainStreet", -100, 0, 100, 0, 12, top=0.03)
    props.road(g, "CrossStreet", 0, -100, 0, 100, 10, top=0.035)
    walls = ["Map_WallGrey", "Map_Plaster", "Map_WoodDark", "Map_Brick", "Map_WallGreen"]
    n = 0
    for side in (-1, 1):
        for k in range(7):
            x = -85 + k * 25
            if abs(x) < 12:
                continue
            h = rng.uniform(3.5, 6)
            house = props.gable_house(g, f"House{n:02d}", x, side * 20, 12, 9, h,
                                      wall=rng.choice(walls), roof="Map_RoofGrey",
                                      yaw=0 if side < 0 else 180)
            # Boards across the windows.
            house.box("Boards", (0, h * 0.6, -4.56), (9, 0.25, 0.06), "Map_WoodDark",
                      solid=False, roll=rng.uniform(-15, 15))
            n += 1
    for i in range(8):
        wrecked_car(g, f"Wreck{i}", rng.uniform(-90, 90), rng.choice([-3.5, 3.5]),
                    rng.choice([0, 90, 180, 270]) + rng.uniform(-30, 30), rng)
    # The church with its tower.
    ch = g.group("Church", pos=(50, 0, 62))
    ch.box("Nave", (0, 4, 0), (12, 8, 22), "Map_WallGrey")
    ch.ramp("RoofW", (-3.2, 9.5, 0), (22.5, 3, 6.8), "Map_RoofGrey", yaw=90)
    ch.ramp("RoofE", (3.2, 9.5, 0), (22.5, 3, 6.8), "Map_RoofGrey", yaw=270)
    ch.box("Tower", (0, 8, -13), (6, 16, 6), "Map_WallGrey")
    ch.cone("Spire", (0, 19, -13), 6, 6, "Map_RoofGrey", solid=False)
    ch.box("Door", (0, 1.6, -16.05), (2, 3.2, 0.1), "Map_WoodDark", solid=False)
    # The graveyard behind a broken fence.
    gy = g.group("Graveyard", pos=(-50, 0, 62))
    for row in range(4):
        for k in range(6):
            gy.box(f"Stone{row}{k}", (-12 + k * 5, 0.6, -8 + row * 5), (1.4, 1.2, 0.35),
                   "Map_Grey", yaw=rng.uniform(-12, 12), roll=rng.uniform(-10, 10))
    props.fence_line(gy, "FenceS", -16, -12, 16, -12, mat="Map_MetalDark")
    props.fence_line(gy, "FenceW", -16, -12, -16, 12, mat="Map_MetalDark")
    for i in range(6):
        props.tree(gy, f"DeadTree{i}", -18 + i * 7, 16, size=1.0, leaves="Map_RockDark")
    # Barricades and fires in the streets.
    for i in range(6):
        props.sandbag_wall(g, f"Barricade{i}", rng.uniform(-80, 80), rng.choice([-8, 8]),
                           6, yaw=rng.choice([0, 90]))
    for i in range(6):
        burning_barrel(g, f"FireDrum{i}", rng.uniform(-90, 90), rng.choice([-7, 7, 30, -30]))
    # The back street: more houses, a school and a water tower.
    props.road(g, "BackStreet", -100, -55, 100, -55, 10, top=0.03)
    for side in (-1, 1):
        for k in range(5):
            x = -80 + k * 22
            if abs(x) < 10:
                continue
            h = rng.uniform(3.5, 5.5)
            props.gable_house(g, f"BackHouse{side + 1}{k}", x, -55 + side * 16, 11, 8, h,
                              wall=rng.choice(walls), roof="Map_RoofGrey",
                              yaw=180 if side < 0 else 0)
    props.block_building(g, "School", -55, -88, 34, 12, 8, "Map_Brick", storey=3.5)
    wt = g.group("WaterTower", pos=(80, 0, 40))
    for i, (x, z) in enumerate([(-2, -2), (2, -2), (-2, 2), (2, 2)]):
        wt.box(f"Leg{i}", (x, 6, z), (0.4, 12, 0.4), "Map_Rust")
    wt.cylinder("Tank", (0, 14, 0), 7, 4, "Map_Rust", sides=12)
    wt.cone("Top", (0, 16.6, 0), 7.4, 1.2, "Map_MetalDark", solid=False)
    for i in range(10):
        props.tree(g, f"DeadTree{i:02d}", rng.uniform(-95, 95), rng.choice([-96, 96, -30, 30]),
                   size=rng.uniform(0.9, 1.3), leaves="Map_RockDark")
    for i in range(4):
        wrecked_car(g, f"BackWreck{i}", rng.uniform(-90, 90), -55 + rng.choice([-3, 3]),
                    rng.uniform(0, 360), rng)
    props.block_building(g, "GasStation", 55, -60 - 22, 20, 12, 5, "Map_WallWhite")
    g.box("Canopy", (55, 5, -70), (18, 0.5, 8), "Map_Red")
    for i in range(2):
        g.pole(f"CanopyPost{i}", (48 + i * 14, 2.5, -70), 0.5, 5, "Map_WallWhite")
    for x, z in [(-92, -40), (60, 30), (-80, 40), (92, -30), (0, -80), (0, 85)]:
        lv.zombie_spawn(x, z)
    for x, z in [(-70, 0), (-40, 0), (-15, -6), (20, 0), (45, 0), (75, 0), (0, -40), (0, 40),
                 (-50, -55), (-30, 40), (30, -55), (85, -95)]:
        lv.respawn(x, z)
    for x, z in [(-55, -3), (35, 5), (0, 60), (-50, 45), (60, -80)]:
        lv.heart(x, z)
    for x, z in [(-85, 5), (85, -5), (5, -90), (-5, 30), (40, -35)]:
        lv.ammo_box(x, z)
    lv.limits(objects=60, vehicles=6, navmesh=True)
    return lv


def crashed_atomic_station():
    """A wrecked power station: cooling towers (one fallen), the cracked reactor hall,
    glowing pools and waste drums."""
    lv = Level("CrashedAtomicStation", 220, 220, dict(SKIES["dusk"]))
    rng = random.Random(1017)
    props.ground(lv, "Map_DryGrassGround")
    props.boundary(lv, height=3, mat="Map_Concrete", inset=3)
    props.boundary(lv, height=40, inset=1, name="Limit")
    g = lv.group("Station")
    g.slab("Yard", -80, -60, 80, 70, 0.04, 0.06, "Map_ConcreteGround", solid=False)

    def cooling_tower(name, x, z):
        # Rings narrowing to a waist and flaring again: the tower's curved shell.
        t = g.group(name, pos=(x, 0, z))
        for k in range(10):
            y = 2.5 + k * 5
            waist = 1 - 0.32 * math.sin(math.pi * k / 11)
            t.cylinder(f"Ring{k}", (0, y, 0), 32 * waist, 5.2,
                       "Map_Concrete" if k % 2 else "Map_WallGrey", sides=18)
        t.cylinder("Steam", (0, 54, 0), 20, 6, "Map_WallWhite", solid=False, sides=14)
        return t

    cooling_tower("CoolingTowerA", -60, 45)
    cooling_tower("CoolingTowerB", -20, 58)
    # The third tower lies broken across the yard.
    fallen = g.group("CoolingTowerFallen", pos=(55, 0, 55))
    for k in range(6):
        fallen.add(props.Node(f"Ring{k}", pos=(-14 + k * 4.2, 10, 0), rot=(0, 0, 90),
                              scale=(20 - k, 2.1, 20 - k),
                              components=[{"type": "MeshRenderer", "mesh": "Cylinder",
                                           "materials": ["Map_Concrete" if k % 2 else
                                                         "Map_WallGrey"]},
                                          {"type": "BoxCollider", "size": [0.7, 2, 0.7]}]))
    for k in range(8):
        props.rock(fallen, f"Rubble{k}", rng.uniform(-20, 25), rng.uniform(-16, 16),
                   size=rng.uniform(0.8, 2.0), mat="Map_Concrete")
    # Reactor hall with a dome, cracked open.
    r = g.group("Reactor", pos=(0, 0, -10))
    r.box("HallA", (-10, 7, 0), (18, 14, 30), "Map_WallGrey")
    r.box("HallB", (12, 6, 2), (16, 12, 26), "Map_WallGrey", roll=4)
    r.dome("Dome", (-10, 14, 0), 18, 12, "Map_Concrete")
    r.box("Crack", (1.1, 7, 0), (1.6, 14, 31), "Map_Radioactive", solid=False)
    r.pole("Stack", (20, 18, -12), 3, 36, "Map_WallWhite")
    r.box("StackBandA", (20, 30, -12), (3.2, 1.5, 3.2), "Map_Red", solid=False)
    r.box("StackBandB", (20, 34, -12), (3.2, 1.5, 3.2), "Map_WallWhite", solid=False)
    # Glowing pools and waste drums.
    for i, (x, z, d) in enumerate([(40, -30, 16), (-45, -35, 12), (60, 10, 10)]):
        g.cylinder(f"PoolRim{i}", (x, 0.2, z), d + 2, 0.4, "Map_ConcreteDark", sides=14)
        g.cylinder(f"Pool{i}", (x, 0.42, z), d, 0.05, "Map_Radioactive", solid=False, sides=14)
    for i in range(24):
        x, z = rng.uniform(-90, 90), rng.uniform(-90, -45)
        props.barrel(g, f"WasteDrum{i:02d}", x, z, mat=rng.choice(["Map_Yellow", "Map_Hazard",
                                                                     "Map_Rust"]))
    for i in range(6):
        props.container(g, f"Container{i}", -80 + i * 12, 85, yaw=rng.uniform(-20, 20),
                        mat=rng.choice(["Map_Cargo1", "Map_Cargo4", "Map_Rust"]))
    # Power lines on pylons leaving the station.
    for i in range(4):
        p = g.group(f"Pylon{i}", pos=(-90 + i * 30, 0, -85 + 150))
        p.box("LegA", (-1.5, 8, 0), (0.4, 16, 0.4), "Map_MetalDark", roll=5)
        p.box("LegB", (1.5, 8, 0), (0.4, 16, 0.4), "Map_MetalDark", roll=-5)
        p.box("Arm", (0, 15, 0), (8, 0.4, 0.4), "Map_MetalDark")
    for i in range(10):
        props.tree(g, f"DeadTree{i}", rng.uniform(-100, 100), rng.uniform(75, 100), size=1.1,
                   leaves="Map_RockDark")
    for x, z in [(0, -40), (-30, -25), (30, -25), (-70, 0), (70, -10), (-40, 20), (35, 25),
                 (0, 30), (-85, -80), (85, -80), (0, 75), (-60, 80)]:
        lv.respawn(x, z)
    for x, z in [(10, -50), (-60, -10), (75, 30), (-10, 80), (50, -60)]:
        lv.heart(x, z)
    for x, z in [(-20, -50), (45, -10), (-75, 30), (20, 80), (90, 90 - 10)]:
        lv.ammo_box(x, z)
    lv.limits(objects=80, vehicles=8)
    return lv


MAPS = {"ZArena1": z_arena_1, "ZombieTown2": zombie_town_2,
        "CrashedAtomicStation": crashed_atomic_station}
