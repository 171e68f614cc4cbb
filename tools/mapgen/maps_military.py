"""Maps of soldiers and fortifications."""

import random

import props
from level import Level
from materials import SKIES


def military_base():
    lv = Level("MilitaryBase", 200, 200, dict(SKIES["hot"]))
    rng = random.Random(1000)
    props.ground(lv, "Map_DryGrassGround")
    props.boundary(lv, height=3.5, mat="Map_Concrete", inset=3)
    props.boundary(lv, height=30, inset=1, name="Limit")
    g = lv.group("Base")

    # Parade ground with the flag in the middle.
    g.slab("ParadeGround", -30, -20, 30, 20, 0.03, 0.05, "Map_Asphalt", solid=False)
    for i in range(6):
        g.slab(f"ParadeLine{i}", -28 + i * 11.2, -18, -27.6 + i * 11.2, 18, 0.035, 0.02,
               "Map_YellowLine", solid=False)
    props.flag_pole(g, "FlagPole", 0, 0, flag="Map_Red", height=12)
    g.box("FlagBase", (0, 0.3, 0), (2, 0.6, 2), "Map_Concrete")

    # Two rows of barracks in the north-west.
    for row in range(2):
        for i in range(3):
            props.gable_house(g, f"Barracks{row}{i}", -70 + i * 22, 52 + row * 20, 18, 8, 3.4,
                              wall="Map_Olive", roof="Map_OliveDark")
    g.slab("BarracksPath", -82, 40, -14, 44, 0.03, 0.05, "Map_Concrete", solid=False)

    # Watch towers in the four corners.
    for i, (x, z) in enumerate([(-86, -86), (86, -86), (-86, 86), (86, 86)]):
        props.watch_tower(g, f"WatchTower{i}", x, z, height=8, yaw=45 + 90 * i)

    # Gatehouse with a boom in the south wall.
    gate = g.group("Gate", pos=(0, 0, -88))
    gate.box("Booth", (-7, 1.6, 0), (3.5, 3.2, 3.5), "Map_WallWhite")
    gate.box("BoothRoof", (-7, 3.35, 0), (4.2, 0.3, 4.2), "Map_RoofGreen")
    gate.box("BoothWindow", (-7, 2.0, 1.78), (2.4, 1.0, 0.05), "Map_Window", solid=False)
    gate.box("Boom", (0, 1.2, 0), (11, 0.2, 0.2), "Map_Red", solid=False)
    gate.box("BoomPost", (-5.5, 0.6, 0), (0.5, 1.2, 0.5), "Map_Hazard")

    # The hangar and the vehicle depot in the north-east.
    props.open_shed(g, "Hangar", 60, 62, 34, 26, 9, wall="Map_OliveDark", roof="Map_Olive")
    for i in range(3):
        props.truck(g, f"ArmyTruck{i}", 30 + i * 8, 30, yaw=0, color="Map_Olive",
                    cargo="Map_OliveDark")
    g.slab("Depot", 20, 20, 80, 44, 0.03, 0.05, "Map_Concrete", solid=False)

    # Helipad.
    g.cylinder("Helipad", (-55, 0.1, -45), 18, 0.2, "Map_ConcreteDark", sides=16)
    g.box("HLeft", (-57.5, 0.22, -45), (1, 0.04, 7), "Map_White", solid=False)
    g.box("HRight", (-52.5, 0.22, -45), (1, 0.04, 7), "Map_White", solid=False)
    g.box("HBar", (-55, 0.22, -45), (5, 0.04, 1), "Map_White", solid=False)

    # Fuel tanks and a water tower.
    for i in range(3):
        g.cylinder(f"FuelTank{i}", (70, 3, -30 - i * 12), 8, 6, "Map_Metal", sides=14)
    wt = g.group("WaterTower", pos=(-80, 0, 10))
    for i, (x, z) in enumerate([(-2, -2), (2, -2), (-2, 2), (2, 2)]):
        wt.box(f"Leg{i}", (x, 5, z), (0.4, 10, 0.4), "Map_MetalDark")
    wt.cylinder("Tank", (0, 12, 0), 6, 4, "Map_Olive", sides=14)
    wt.cone("Top", (0, 14.6, 0), 6.4, 1.2, "Map_OliveDark", solid=False)

    # Training ground: walls to jump, tyres and sandbags in the south-east.
    tr = g.group("TrainingGround")
    for i in range(5):
        tr.box(f"JumpWall{i}", (30 + i * 9, 0.6 + 0.25 * i, -60), (6, 1.2 + 0.5 * i, 0.5),
               "Map_WoodDark")
    for i in range(10):
        tr.cylinder(f"Tyre{i}", (30 + (i % 5) * 3, 0.25, -72 + (i // 5) * 3), 1.6, 0.5,
                    "Map_Tyre", sides=10)
    tr.ramp("ClimbRamp", (70, 1.5, -62), (6, 3, 8), "Map_Wood")
    tr.box("ClimbTop", (70, 1.5, -55), (6, 3, 6), "Map_Wood")
    for i in range(6):
        props.sandbag_wall(g, f"Sandbags{i}", -40 + i * 16, -30 + rng.uniform(-4, 4),
                           6, yaw=rng.choice([0, 90, 30, -30]))
    for i in range(14):
        props.crate(g, f"Crate{i:02d}", rng.uniform(-90, 90), rng.uniform(-80, -35),
                    size=rng.choice([1.2, 1.6, 2.0]), yaw=rng.uniform(0, 90), mat="Map_Olive")
    for i in range(8):
        props.barrel(g, f"Barrel{i}", 60 + (i % 4) * 1.2, -8 + (i // 4) * 1.2, mat="Map_OliveDark")

    # Headquarters with its radar, a bunker, tents, tanks under camouflage and the range.
    props.block_building(g, "Headquarters", -55, 0, 26, 14, 8, "Map_Khaki", storey=3.6,
                         roof="Map_OliveDark")
    g.box("HqPorch", (-55, 0.25, -8.5), (10, 0.5, 3), "Map_Concrete")
    props.flag_pole(g, "HqFlagL", -62, -10, flag="Map_Green", height=7)
    props.flag_pole(g, "HqFlagR", -48, -10, flag="Map_Green", height=7)
    radar = g.group("Radar", pos=(-55, 8.4, 3))
    radar.pole("Mast", (0, 2, 0), 0.6, 4, "Map_MetalDark")
    radar.add(props.Node("Dish", pos=(0, 4.5, 0), rot=(-35, 20, 0), scale=(6, 1, 6),
                         components=[{"type": "MeshRenderer", "mesh": "Sphere",
                                      "materials": ["Map_WallWhite"]}]))
    bunker = g.group("Bunker", pos=(20, 0, -30))
    bunker.dome("Mound", (0, -1, 0), 16, 7, "Map_Sandbag")
    bunker.box("Slit", (0, 1.6, -6.6), (6, 0.6, 2), "Map_Black", solid=False)
    bunker.box("Entrance", (0, 1.2, 7.2), (3, 2.4, 2), "Map_ConcreteDark")
    for i in range(4):
        t = g.group(f"Tent{i}", pos=(-85 + i * 9, 0, -10))
        t.ramp("SideA", (0, 1.2, -1.6), (5, 2.4, 3.2), "Map_Olive")
        t.ramp("SideB", (0, 1.2, 1.6), (5, 2.4, 3.2), "Map_Olive", yaw=180)
    for i in range(3):
        tank = g.group(f"Tank{i}", pos=(35 + i * 14, 0, 5), rot=(0, 180, 0))
        tank.box("Hull", (0, 1.1, 0), (4.2, 1.4, 7), "Map_Olive")
        tank.box("TrackL", (-2.3, 0.7, 0), (0.9, 1.4, 7.4), "Map_Black")
        tank.box("TrackR", (2.3, 0.7, 0), (0.9, 1.4, 7.4), "Map_Black")
        tank.cylinder("Turret", (0, 2.3, -0.4), 3.2, 1.0, "Map_OliveDark", sides=10)
        tank.add(props.Node("Gun", pos=(0, 2.4, 3.4), rot=(90, 0, 0), scale=(0.35, 2.4, 0.35),
                            components=[{"type": "MeshRenderer", "mesh": "Cylinder",
                                         "materials": ["Map_OliveDark"]}]))
    net = g.group("CamoNet", pos=(49, 0, 5))
    for i, (x, z) in enumerate([(-24, -7), (24, -7), (-24, 7), (24, 7)]):
        net.pole(f"Post{i}", (x, 2.5, z), 0.3, 5, "Map_Wood")
    net.box("Net", (0, 5.1, 0), (50, 0.15, 16), "Map_LeavesDark", solid=False)
    rng_range = g.group("ShootingRange", pos=(-10, 0, 70))
    rng_range.slab("Lane", -30, -10, 30, 10, 0.04, 0.05, "Map_Sand", solid=False)
    rng_range.box("Berm", (0, 2.5, 12), (62, 5, 4), "Map_Dirt")
    for i in range(6):
        tg = rng_range.group(f"Target{i}", pos=(-25 + i * 10, 0, 8))
        tg.pole("Post", (0, 1, 0), 0.15, 2, "Map_Wood", solid=False)
        tg.cylinder("Board", (0, 2.4, 0), 1.6, 0.1, "Map_WallWhite", solid=False)
        tg.add(props.Node("Face", pos=(0, 2.4, -0.06), rot=(90, 0, 0), scale=(1.6, 0.05, 1.6),
                          components=[{"type": "MeshRenderer", "mesh": "Cylinder",
                                       "materials": ["Map_Red"]}]))
    rng_range.box("FiringLine", (0, 0.6, -9), (60, 1.2, 0.6), "Map_Sandbag")
    # Dirt roads joining the gate, the parade ground and the depots.
    for i, (x0, z0, x1, z1) in enumerate([(-4, -88, 4, -20), (-82, -4, -30, 4), (30, -4, 95, 4),
                                          (-4, 20, 4, 50)]):
        g.slab(f"Road{i}", x0, z0, x1, z1, 0.025, 0.04, "Map_Dirt", solid=False)

    # A few trees along the inside of the wall.
    for i in range(10):
        props.tree(g, f"Tree{i:02d}", -92 + i * 4.5, -70 + (i % 2) * 4, size=1.1)

    for x, z in [(0, -12), (-20, 10), (20, 10), (-40, 30), (-60, 40), (40, -45), (-20, -55),
                 (10, -75), (-75, -60), (80, 20), (45, 85), (-30, 42)]:
        lv.respawn(x, z)
    for x, z in [(-15, -5), (15, -5), (-55, -62), (55, 40), (-85, 40), (50, -80)]:
        lv.heart(x, z)
    for x, z in [(5, 15), (-30, 62), (62, 60), (-55, -45), (35, -65), (-75, -80), (80, -75),
                 (-85, 75)]:
        lv.ammo_box(x, z)
    lv.limits(objects=100, vehicles=10)
    return lv


MAPS = {"MilitaryBase": military_base}
