"""Rooms seen at toy size: the characters are a hand tall, so furniture is a landscape."""

import random

import props
from level import Level
from materials import SKIES


class Room:
    """Floor, walls and ceiling of a room `w` x `d` x `h` around the origin, built under
    `group`. The ceiling is drawn only from below so the overview can look in from above."""

    def __init__(self, lv, name, w, d, h, wall, floor, ceiling=True, x=0.0, z=0.0):
        self.g = lv.group(name)
        self.w, self.d, self.h, self.x, self.z = w, d, h, x, z
        g = self.g
        g.slab("Floor", x - w / 2 - 1, z - d / 2 - 1, x + w / 2 + 1, z + d / 2 + 1, 0, 1, floor)
        t = 1.0
        g.box("WallNorth", (x, h / 2, z + d / 2 + t / 2), (w + 2 * t, h, t), wall)
        g.box("WallSouth", (x, h / 2, z - d / 2 - t / 2), (w + 2 * t, h, t), wall)
        g.box("WallEast", (x + w / 2 + t / 2, h / 2, z), (t, h, d), wall)
        g.box("WallWest", (x - w / 2 - t / 2, h / 2, z), (t, h, d), wall)
        g.box("Skirting", (x, 0.3, z + d / 2 - 0.1), (w, 0.6, 0.2), "Map_WallWhite",
              solid=False)
        if ceiling:
            g.quad_down("Ceiling", (x, h, z), (w, d), "Map_Ceiling")
            g.add(props.Node("CeilingSolid", pos=(x, h + 0.5, z), scale=(w + 2, 1, d + 2),
                             components=[{"type": "BoxCollider"}]))

    def window(self, name, side, along, width, height, sill):
        """A bright window pane on a wall: side N, S, E or W, `along` from the wall's middle."""
        x, z, w, d = self.x, self.z, self.w, self.d
        y = sill + height / 2
        if side == "N":
            c, s = (x + along, y, z + d / 2 - 0.05), (width, height, 0.1)
        elif side == "S":
            c, s = (x + along, y, z - d / 2 + 0.05), (width, height, 0.1)
        elif side == "E":
            c, s = (x + w / 2 - 0.05, y, z + along), (0.1, height, width)
        else:
            c, s = (x - w / 2 + 0.05, y, z + along), (0.1, height, width)
        self.g.box(name, c, s, "Map_WindowDay", solid=False)
        frame = (s[0] + 0.6 if s[0] > 1 else 0.2, 0.5, s[2] + 0.6 if s[2] > 1 else 0.2)
        self.g.box(name + "Sill", (c[0], sill - 0.25, c[2]), frame, "Map_WallWhite",
                   solid=False)


def table(parent, name, x, z, w, d, h, top="Map_Wood", legs="Map_WoodDark", yaw=0):
    t = parent.group(name, pos=(x, 0, z), rot=(0, yaw, 0))
    th = max(0.3, h * 0.08)
    t.box("Top", (0, h - th / 2, 0), (w, th, d), top)
    for i, (lx, lz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        t.box(f"Leg{i}", (lx * (w / 2 - 0.5), (h - th) / 2, lz * (d / 2 - 0.5)),
              (0.6, h - th, 0.6), legs)
    return t


def chair(parent, name, x, z, seat, size, yaw=0, mat="Map_Wood"):
    c = parent.group(name, pos=(x, 0, z), rot=(0, yaw, 0))
    c.box("Seat", (0, seat - 0.2, 0), (size, 0.4, size), mat)
    c.box("Back", (0, seat + size * 0.5, size / 2 - 0.2), (size, size, 0.4), mat)
    for i, (lx, lz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        c.box(f"Leg{i}", (lx * (size / 2 - 0.3), (seat - 0.4) / 2, lz * (size / 2 - 0.3)),
              (0.4, seat - 0.4, 0.4), "Map_WoodDark")
    return c


def sofa(parent, name, x, z, w, d, seat, back, mat, yaw=0):
    s = parent.group(name, pos=(x, 0, z), rot=(0, yaw, 0))
    s.box("Base", (0, seat / 2, 0), (w, seat, d), mat)
    s.box("Back", (0, back / 2, d / 2 - d * 0.12), (w, back, d * 0.24), mat)
    s.box("ArmL", (-w / 2 + d * 0.1, seat + d * 0.12, 0), (d * 0.2, d * 0.24 + 0.2, d), mat)
    s.box("ArmR", (w / 2 - d * 0.1, seat + d * 0.12, 0), (d * 0.2, d * 0.24 + 0.2, d), mat)
    for i in range(3):
        s.box(f"Cushion{i}", (-w / 3 + i * w / 3, seat + 0.3, -d * 0.05),
              (w / 3 - 0.3, 0.6, d * 0.7), mat, solid=False)
    return s


def shelf(parent, name, x, z, w, d, h, yaw=0, rng=None, mat="Map_Bookshelf"):
    s = parent.group(name, pos=(x, 0, z), rot=(0, yaw, 0))
    s.box("Back", (0, h / 2, d / 2 - 0.2), (w, h, 0.4), mat)
    s.box("SideL", (-w / 2 + 0.2, h / 2, 0), (0.4, h, d), mat)
    s.box("SideR", (w / 2 - 0.2, h / 2, 0), (0.4, h, d), mat)
    rows = 4
    books = ["Map_Red", "Map_Blue", "Map_Green", "Map_Yellow", "Map_Purple", "Map_Orange"]
    for r in range(rows + 1):
        y = r * h / rows
        s.box(f"Board{r}", (0, y + 0.2, 0), (w, 0.4, d), mat)
        if r < rows and rng:
            bx = -w / 2 + 0.8
            k = 0
            while bx < w / 2 - 1.2:
                bw = rng.uniform(0.5, 0.9)
                bh = rng.uniform(0.55, 0.85) * h / rows
                s.box(f"Book{r}{k:02d}", (bx + bw / 2, y + 0.4 + bh / 2, 0), (bw, bh, d * 0.8),
                      rng.choice(books), solid=False)
                bx += bw + 0.05
                k += 1
    return s


def toy_blocks(parent, name, x, z, rng, count=8, size=2.0):
    g = parent.group(name, pos=(x, 0, z))
    cols = ["Map_Red", "Map_Blue", "Map_Yellow", "Map_Green"]
    for i in range(count):
        level = i // 3
        g.box(f"Block{i}", ((i % 3) * size * 1.05 - size + level * size * 0.5, size / 2 +
                            level * size, 0), (size, size, size), cols[i % 4],
              yaw=rng.uniform(-8, 8))
    return g


def house():
    """A living room and kitchen: sofa, coffee table, television, dining table, counters."""
    lv = Level("House", 100, 70, dict(SKIES["indoor"]), interior=True)
    rng = random.Random(1018)
    h = 13.5
    room = Room(lv, "Rooms", 100, 70, h, "Map_WallYellow", "Map_Parquet")
    for i, a in enumerate([-30, 0, 30]):
        room.window(f"WindowS{i}", "S", a, 10, 7, 4.5)
    room.window("WindowW", "W", 0, 14, 7, 4.5)
    room.window("WindowE", "E", -15, 10, 7, 4.5)
    g = lv.group("Furniture")
    # A partition wall between the living room and the kitchen, with a wide opening.
    g.box("Partition1", (20, h / 2, -24), (1, h, 22), "Map_WallYellow")
    g.box("Partition2", (20, h / 2, 26), (1, h, 18), "Map_WallYellow")
    g.box("PartitionLintel", (20, h - 1.5, 1), (1, 3, 28), "Map_WallYellow")
    # Living room.
    g.slab("Rug", -35, -12, -5, 8, 0.05, 0.05, "Map_Rug", solid=False)
    sofa(g, "Sofa", -20, 22, 22, 9, 2.25, 4.5, "Map_FabricBlue")
    table(g, "CoffeeTable", -20, 2, 12, 6, 2.25, top="Map_WoodLight")
    g.box("TvStand", (-20, 1.25, -31), (18, 2.5, 4.5), "Map_WoodDark")
    g.box("Tv", (-20, 6.0, -32), (14, 7, 0.6), "Map_Monitor")
    g.box("TvScreen", (-20, 6.0, -31.65), (13, 6.2, 0.05), "Map_Neon", solid=False)
    shelf(g, "Bookshelf", -46, -10, 10, 3.5, 11, yaw=-90, rng=rng)
    sofa(g, "Armchair", -42, 12, 7, 7, 2.25, 4.5, "Map_Fabric", yaw=-90)
    lamp = g.group("FloorLamp", pos=(-44, 0, 26))
    lamp.pole("Stem", (0, 4.5, 0), 0.5, 9, "Map_MetalDark")
    lamp.cone("Shade", (0, 9.5, 0), 3.5, 2.5, "Map_Lamp", solid=False)
    g.cylinder("LampBase", (-44, 0.2, 26), 2.4, 0.4, "Map_MetalDark", sides=10)
    g.dome("Plant", (-2, 4, 30), 5, 5, "Map_Plant")
    g.cylinder("PlantPot", (-2, 1.5, 30), 3.5, 3, "Map_Pot", sides=10)
    # Kitchen.
    g.box("CounterNorth", (35, 2.25, 31.5), (28, 4.5, 6), "Map_WallWhite")
    g.box("CounterNorthTop", (35, 4.6, 31.5), (28.4, 0.3, 6.4), "Map_Counter")
    g.box("CounterEast", (46.5, 2.25, 10), (6, 4.5, 30), "Map_WallWhite")
    g.box("CounterEastTop", (46.5, 4.6, 10), (6.4, 0.3, 30.4), "Map_Counter")
    g.box("Stove", (35, 4.8, 31.5), (6, 0.2, 4.5), "Map_Black", solid=False)
    g.box("Fridge", (46, 4.5, -8), (6, 9, 6), "Map_Metal")
    g.box("Sink", (46.5, 4.8, 14), (4, 0.2, 6), "Map_Metal", solid=False)
    table(g, "DiningTable", 34, -5, 14, 8, 3.75, top="Map_Wood")
    for i, (cx, cz, yaw) in enumerate([(29, -11, 180), (39, -11, 180), (29, 1, 0), (39, 1, 0)]):
        chair(g, f"Chair{i}", cx, cz, 2.25, 2.8, yaw=yaw)
    g.cylinder("Stool", (36, 1.1, 25), 2.5, 2.2, "Map_Red", sides=10)
    # Toys on the floor.
    toy_blocks(g, "Blocks", -5, -20, rng)
    g.sphere("Ball", (8, 1.5, 10), 3, "Map_Red")
    props.car(g, "ToyCar", 5, -8, yaw=35, color="Map_Yellow")
    for x, z in [(-35, -20), (-5, -5), (5, 20), (-30, 12), (10, -28), (28, 12), (40, -20),
                 (28, -25), (-45, 30), (0, 0), (12, 28), (-10, 30)]:
        lv.respawn(x, z)
    lv.respawn(-20, 20, floor=2.25)
    for x, z in [(-20, 2.5), (34, -5), (-40, -25), (10, 0)]:
        lv.heart(x, z, floor=2.25 if x == -20 else (3.75 if x == 34 else 0))
    for x, z in [(-20, 24, ), (46.5, 20), (-30, -28), (15, 25)]:
        lv.ammo_box(x, z, floor=2.25 if x == -20 else (4.75 if x == 46.5 else 0))
    lv.overview((18, 12.5, -33), (-22, 0, 12), fov=72)
    lv.limits(objects=80, vehicles=6)
    return lv


def house_004():
    """Upstairs: the kids' bedroom with bed, wardrobe, desk, a toy train and a fort of blocks."""
    lv = Level("House004", 90, 70, dict(SKIES["indoor"]), interior=True)
    rng = random.Random(1019)
    h = 13
    room = Room(lv, "Rooms", 90, 70, h, "Map_WallBlue", "Map_Carpet")
    room.window("WindowN", "N", -10, 14, 6, 5)
    room.window("WindowE", "E", 10, 10, 6, 5)
    g = lv.group("Furniture")
    bed = g.group("Bed", pos=(-28, 0, 18))
    bed.box("Frame", (0, 1.25, 0), (16, 2.5, 22), "Map_WoodLight")
    bed.box("Mattress", (0, 3.25, 0), (15, 1.5, 21), "Map_WallWhite")
    bed.box("Blanket", (0, 4.1, -2.5), (15.4, 0.4, 15), "Map_FabricGreen", solid=False)
    bed.box("Pillow", (0, 4.4, 8), (10, 1.2, 3.5), "Map_WallWhite", solid=False)
    bed.box("Headboard", (0, 4.5, 11.2), (16, 9, 0.8), "Map_WoodLight")
    g.box("Wardrobe", (38, 6, 22), (12, 12, 6), "Map_WoodLight")
    g.box("WardrobeDoorLine", (38, 6, 18.95), (0.2, 11, 0.1), "Map_WoodDark", solid=False)
    table(g, "Desk", 10, 30, 14, 7, 4.0, top="Map_WallWhite", legs="Map_MetalDark")
    chair(g, "DeskChair", 10, 24, 2.4, 3, yaw=180, mat="Map_Red")
    g.box("Lamp", (14, 4.8, 31), (1.2, 1.6, 1.2), "Map_Lamp", solid=False)
    g.box("ToyBox", (-38, 2.5, -25), (8, 5, 6), "Map_Red")
    g.box("ToyBoxLid", (-38, 5.2, -25), (8.4, 0.4, 6.4), "Map_Yellow")
    shelf(g, "Shelf", 42, -10, 10, 3, 10, yaw=90, rng=rng, mat="Map_WallWhite")
    # A toy train on an oval track and a fort of building blocks.
    pts = props.stadium_points(24, 8, count_straight=6, count_bend=10, cx=5, cz=-15)
    props.track_loop(g, "TrainTrack", pts, 1.6, kerbs=False, mat="Map_WoodDark", top=0.15)
    for i, mat in enumerate(["Map_Red", "Map_Blue", "Map_Green"]):
        g.box(f"Wagon{i}", (-4 + i * 3.2, 1.0, -23), (2.8, 1.6, 1.6), mat)
    g.pole("Chimney", (-4, 2.4, -23), 0.8, 1.4, "Map_Black", solid=False)
    fort = g.group("BlockFort", pos=(-10, 0, -5))
    cols = ["Map_Red", "Map_Blue", "Map_Yellow", "Map_Green"]
    for i in range(10):
        fort.box(f"WallS{i}", (-9 + i * 2, 1, -8), (2, 2, 2), cols[i % 4])
        fort.box(f"WallN{i}", (-9 + i * 2, 1, 8), (2, 2, 2), cols[(i + 1) % 4])
    for i in range(7):
        fort.box(f"WallW{i}", (-9, 1, -6 + i * 2), (2, 2, 2), cols[(i + 2) % 4])
    for i, (x, z) in enumerate([(-9, -8), (9, -8), (-9, 8), (9, 8)]):
        fort.box(f"Tower{i}", (x, 3, z), (2, 2, 2), cols[i % 4])
        fort.cone(f"TowerTop{i}", (x, 4.6, z), 2.4, 1.2, "Map_Red", solid=False)
    g.slab("Rug", -20, -34, 20, -12 + 0, 0.04, 0.04, "Map_Rug", solid=False)
    g.sphere("Ball", (25, 2, 0), 4, "Map_Yellow")
    t = g.group("TeddyBear", pos=(-28, 4.0, 10))
    t.sphere("Body", (0, 1.4, 0), 2.8, "Map_Trunk")
    t.sphere("Head", (0, 3.4, 0), 2.0, "Map_Trunk", solid=False)
    t.sphere("EarL", (-0.8, 4.3, 0), 0.8, "Map_Trunk", solid=False)
    t.sphere("EarR", (0.8, 4.3, 0), 0.8, "Map_Trunk", solid=False)
    for x, z in [(-30, -10), (-20, -28), (0, -30), (20, -25), (30, 0), (20, 15), (0, 15),
                 (-10, 28), (30, -30), (-38, 0), (35, 10), (-5, -5)]:
        lv.respawn(x, z)
    lv.respawn(-22, 20, floor=4.0)
    for x, z in [(-28, 12), (10, 30), (0, 0), (38, -28)]:
        lv.heart(x, z, floor=4.0 if x in (-28, 10) else 0)
    for x, z in [(-38, -25), (25, 25), (-35, 30), (15, -5)]:
        lv.ammo_box(x, z, floor=5.4 if x == -38 else 0)
    lv.overview((30, 12, -33), (-8, 0, 8), fov=72)
    lv.limits(objects=80, vehicles=6)
    return lv


def modern_home():
    """An open-plan home of glass and white, with a terrace, a pool and the garden."""
    lv = Level("ModernHome", 130, 110, dict(SKIES["day"]), interior=True)
    rng = random.Random(1020)
    props.boundary(lv, height=30, inset=1, name="Limit")
    garden = lv.group("Ground")
    px0, pz0, px1, pz1 = -30, -33, 0, -12  # the pool, sunk into the garden
    # The lawn goes on into the haze; one flat colour, so its four pieces show no seams.
    hw, hd = lv.width / 2 + 400, lv.depth / 2 + 400
    garden.slab("GroundWest", -hw, -hd, px0, hd, 0, 2, "Map_Grass")
    garden.slab("GroundEast", px1, -hd, hw, hd, 0, 2, "Map_Grass")
    garden.slab("GroundSouth", px0, -hd, px1, pz0, 0, 2, "Map_Grass")
    garden.slab("GroundNorth", px0, pz1, px1, hd, 0, 2, "Map_Grass")
    g = lv.group("Home")
    h = 14
    # The house: white walls north and west, glass to the south and east.
    hx0, hx1, hz0, hz1 = -60, 25, -5, 50
    g.slab("HouseFloor", hx0, hz0, hx1, hz1, 0.6, 0.6, "Map_MarbleFloor")
    props.wall_line(g, "WallNorth", hx0, hz1, hx1, hz1, h, 1, "Map_WallWhite")
    props.wall_line(g, "WallWest", hx0, hz0, hx0, hz1, h, 1, "Map_WallWhite")
    g.box("GlassSouth", ((hx0 + hx1) / 2, h / 2, hz0), (hx1 - hx0, h, 0.4), "Map_Glass")
    g.box("GlassEast", (hx1, h / 2, (hz0 + hz1) / 2 + 8), (0.4, h, hz1 - hz0 - 16), "Map_Glass")
    # The roof is seen only from below, so the view from above looks into the rooms; a white
    # rim keeps its outline.
    rx0, rx1, rz0, rz1 = hx0 - 1, hx1 + 7, hz0 - 8, hz1 + 1
    g.quad_down("Ceiling", ((rx0 + rx1) / 2, h, (rz0 + rz1) / 2), (rx1 - rx0, rz1 - rz0),
                "Map_Ceiling")
    g.add(props.Node("RoofSolid", pos=((rx0 + rx1) / 2, h + 0.6, (rz0 + rz1) / 2),
                     scale=(rx1 - rx0, 1.2, rz1 - rz0), components=[{"type": "BoxCollider"}]))
    g.box("RimSouth", ((rx0 + rx1) / 2, h + 0.6, rz0), (rx1 - rx0, 1.2, 0.8), "Map_WallWhite")
    g.box("RimNorth", ((rx0 + rx1) / 2, h + 0.6, rz1), (rx1 - rx0, 1.2, 0.8), "Map_WallWhite")
    g.box("RimEast", (rx1, h + 0.6, (rz0 + rz1) / 2), (0.8, 1.2, rz1 - rz0), "Map_WallWhite")
    g.box("RimWest", (rx0, h + 0.6, (rz0 + rz1) / 2), (0.8, 1.2, rz1 - rz0), "Map_WallWhite")
    for i in range(2):
        g.pole(f"RoofPost{i}", (rx1 - 0.6, h / 2, rz0 + 0.6 + i * 20), 0.8, h, "Map_WallWhite")
    for i in range(4):
        g.box(f"CeilingLight{i}", (-50 + i * 20, h - 0.1, 25), (6, 0.1, 1.2),
              "Map_CeilingLight", solid=False)
    # Inside: L-shaped sofa, a kitchen island, dining table and shelves.
    sofa(g, "SofaA", -40, 35, 22, 8, 2.85, 5.0, "Map_Grey")
    sofa(g, "SofaB", -54, 22, 16, 8, 2.85, 5.0, "Map_Grey", yaw=-90)
    table(g, "LowTable", -38, 20, 10, 8, 2.6, top="Map_Black", legs="Map_Black")
    g.box("KitchenIsland", (8, 2.85, 30), (20, 4.5, 7), "Map_Black")
    g.box("IslandTop", (8, 5.2, 30), (21, 0.3, 8), "Map_Marble")
    g.box("KitchenWall", (8, 5, 47), (30, 9, 4), "Map_WallGrey")
    table(g, "DiningTable", -5, 10, 16, 8, 4.35, top="Map_WoodLight", legs="Map_Black")
    for i in range(3):
        for side in (-1, 1):
            chair(g, f"DiningChair{i}{'N' if side > 0 else 'S'}", -10 + i * 5, 10 + side * 6,
                  2.85, 2.8, yaw=0 if side > 0 else 180, mat="Map_WallWhite")
    g.dome("Plant", (-56, 5, 45), 5, 6, "Map_Plant")
    # Terrace, pool and garden.
    g.slab("TerraceW", -60, -40, -30, -5, 0.5, 0.5, "Map_WoodLight")
    g.slab("TerraceE", 0, -40, 25, -5, 0.5, 0.5, "Map_WoodLight")
    g.slab("TerraceS", -30, -40, 0, -33, 0.5, 0.5, "Map_WoodLight")
    g.slab("TerraceN", -30, -12, 0, -5, 0.5, 0.5, "Map_WoodLight")
    g.slab("PoolBottom", -30, -33, 0, -12, -4, 1, "Map_TileWall")
    g.box("PoolWallS", (-15, -2, -33.2), (30, 4, 0.4), "Map_TileWall")
    g.box("PoolWallN", (-15, -2, -11.8), (30, 4, 0.4), "Map_TileWall")
    g.box("PoolWallW", (-30.2, -2, -22.5), (0.4, 4, 21), "Map_TileWall")
    g.box("PoolWallE", (0.2, -2, -22.5), (0.4, 4, 21), "Map_TileWall")
    g.slab("PoolWater", -30, -33, 0, -12, -0.3, 0.1, "Map_Water", solid=False)
    props.stairs(g, "PoolSteps", -28, -14.5, 3, 4, 5, yaw=180, floor=-4, mat="Map_TileWall")
    for i in range(3):
        g.box(f"Lounger{i}", (8 + i * 6, 1.3, -25), (3.5, 1.0, 9), "Map_WallWhite", pitch=-5)
    for i in range(10):
        x, z = rng.uniform(30, 60), rng.uniform(-50, 50)
        props.tree(g, f"Tree{i}", x, z, size=rng.uniform(1.2, 1.8))
    for i in range(6):
        props.bush(g, f"Hedge{i}", -62 + i * 14, -52, size=3)
    g.slab("Path", 25, 10, 60, 16, 0.05, 0.06, "Map_Concrete", solid=False)
    for x, z in [(-45, 5), (-20, 25), (-5, 35), (10, 18), (-50, 10), (20, 5), (10, -20),
                 (-45, -20), (-15, -37), (46, -3), (45, -40), (35, 40)]:
        lv.respawn(x, z, floor=0.6 if z > -5 else (0.5 if x < 30 else 0))
    for x, z in [(-38, 20), (8, 30), (-15, -22), (50, 20)]:
        lv.heart(x, z, floor={-38: 2.6, 8: 5.35, -15: -4}.get(x, 0))
    for x, z in [(-5, 10), (20, -35), (-55, -30), (55, -20)]:
        lv.ammo_box(x, z, floor={-5: 4.35, 20: 0.5, -55: 0.5}.get(x, 0))
    lv.overview((50, 52, -72), (-18, 0, 8), fov=60)
    lv.limits(objects=80, vehicles=6)
    return lv


def classroom():
    """A classroom: rows of desks, the teacher's desk, the blackboard, shelves and a globe."""
    lv = Level("Classroom", 84, 63, dict(SKIES["indoor"]), interior=True)
    rng = random.Random(1021)
    h = 21
    room = Room(lv, "Rooms", 84, 63, h, "Map_WallGreen", "Map_FloorTiles")
    for i, a in enumerate([-18, 0, 18]):
        room.window(f"Window{i}", "E", a, 12, 11, 6)
    g = lv.group("Furniture")
    g.box("Blackboard", (0, 9.5, 31.1), (36, 10, 0.4), "Map_Chalkboard")
    g.box("BoardFrame", (0, 4.3, 30.8), (37, 0.5, 1.2), "Map_Wood")
    for i in range(5):
        g.box(f"Chalk{i}", (-8 + i * 4, 11 + (i % 2), 30.85), (3, 0.2, 0.05), "Map_White",
              solid=False, roll=rng.uniform(-10, 10))
    table(g, "TeacherDesk", -16, 20, 11, 5.6, 5.25, top="Map_WoodDark")
    chair(g, "TeacherChair", -16, 25, 3.15, 3.5, mat="Map_WoodDark")
    g.sphere("Globe", (-12, 7.2, 20), 3.4, "Map_Blue")
    g.pole("GlobeStand", (-12, 5.6, 20), 0.4, 1.0, "Map_Gold", solid=False)
    # Four rows of pupils' desks with chairs and bags on the floor.
    for row in range(4):
        for col in range(3):
            x, z = -24 + col * 20, 6 - row * 11
            table(g, f"Desk{row}{col}", x, z, 9.8, 4.9, 5.25, top="Map_WoodLight",
                  legs="Map_MetalDark")
            for k, dx in enumerate((-2.5, 2.5)):
                chair(g, f"Chair{row}{col}{k}", x + dx, z - 4.2, 3.15, 3.2, yaw=180,
                      mat="Map_Orange" if (row + col + k) % 2 else "Map_Blue")
            g.box(f"Bag{row}{col}", (x + 5.5, 1.05, z - 2), (2.4, 2.1, 1.4),
                  rng.choice(["Map_Red", "Map_Purple", "Map_Green"]))
    for i in range(3):
        shelf(g, f"Shelf{i}", -40, -18 + i * 11, 10, 3.5, 14, yaw=-90, rng=rng)
    g.box("Cupboard", (30, 6, 28), (12, 12, 5), "Map_WoodLight")
    g.add(props.Node("Clock", pos=(10, 17, 31.3), rot=(90, 0, 0), scale=(4, 0.15, 4),
                     components=[{"type": "MeshRenderer", "mesh": "Cylinder",
                                  "materials": ["Map_White"]}]))
    g.box("ClockHand", (10, 17.8, 31.0), (0.2, 1.6, 0.05), "Map_Black", solid=False)
    g.dome("Plant", (36, 7.5, -24), 6, 7, "Map_Plant")
    g.cylinder("PlantPot", (36, 2, -24), 4, 4, "Map_Pot", sides=10)
    g.box("Bin", (36, 2, 20), (3, 4, 3), "Map_Grey")
    for x, z in [(-34, -32 + 4), (-14, -27), (6, -27), (26, -27), (-34, 0), (36, 0), (36, -12),
                 (-4, 14), (16, 14), (-30, 24), (30, 14), (-14, -7)]:
        lv.respawn(x, z)
    lv.respawn(-24, 6, floor=5.25)
    for x, z in [(-4, -5), (-24, 6 - 11), (16, -27), (30, 24)]:
        lv.heart(x, z, floor=5.25 if x == -24 else 0)
    for x, z in [(36, 8), (-34, -12), (6, 16), (16, -38 + 10)]:
        lv.ammo_box(x, z)
    lv.overview((12, 19.5, -30), (-4, 0, 10), fov=72)
    lv.limits(objects=60, vehicles=4)
    return lv


def office():
    """An open-plan office floor: cubicles, a glass meeting room, reception and a kitchen."""
    lv = Level("Office", 120, 80, dict(SKIES["indoor"]), interior=True)
    h = 12
    room = Room(lv, "Floor", 120, 80, h, "Map_WallGrey", "Map_Carpet")
    for i in range(5):
        room.window(f"WindowS{i}", "S", -48 + i * 24, 18, 7, 2.5)
        room.window(f"WindowN{i}", "N", -48 + i * 24, 18, 7, 2.5)
    for i in range(4):
        room.window(f"WindowE{i}", "E", -27 + i * 18, 14, 7, 2.5)
    g = lv.group("Fittings")
    for i in range(6):
        for k in range(3):
            g.box(f"Light{i}{k}", (-50 + i * 20, h - 0.05, -25 + k * 25), (8, 0.1, 2),
                  "Map_CeilingLight", solid=False)
    for i, (x, z) in enumerate([(-30, -20), (0, -20), (30, -20), (-30, 20), (0, 20), (30, 20)]):
        g.box(f"Column{i}", (x, h / 2, z), (2, h, 2), "Map_WallWhite")
    # Cubicle blocks: desks with partitions, monitors and chairs.
    n = 0
    for bx in (-40, -10, 20):
        for bz in (-28, -8):
            for ix in range(2):
                for iz in range(2):
                    x, z = bx + ix * 8, bz + iz * 8
                    c = g.group(f"Cubicle{n:02d}", pos=(x, 0, z))
                    c.box("Desk", (0, 2.9, 0), (7, 0.25, 3.5), "Map_WoodLight")
                    c.box("Pedestal", (2.5, 1.4, 0), (1.8, 2.8, 3.2), "Map_Grey")
                    c.box("LegL", (-3.3, 1.4, 0), (0.3, 2.8, 3.2), "Map_Grey")
                    c.box("PanelBack", (0, 2.4, 1.9 if iz else -1.9), (7.8, 4.8, 0.3),
                          "Map_FabricBlue")
                    c.box("PanelSide", (3.9 if ix else -3.9, 2.4, 0), (0.3, 4.8, 4),
                          "Map_FabricBlue")
                    c.box("Monitor", (0, 4.1, 0.8 if iz else -0.8), (2.4, 1.6, 0.2), "Map_Monitor",
                          solid=False)
                    c.box("Screen", (0, 4.1, 0.68 if iz else -0.68), (2.2, 1.4, 0.02), "Map_Neon",
                          solid=False)
                    c.box("Keyboard", (0, 3.05, 0), (1.8, 0.08, 0.6), "Map_Black", solid=False)
                    cz = -2.8 if iz else 2.8
                    c.cylinder("ChairSeat", (-0.8, 1.9, cz), 2.0, 0.4, "Map_Black", sides=10)
                    c.box("ChairBack", (-0.8, 3.0, cz + (-0.9 if iz else 0.9)), (2.0, 2.0, 0.3),
                          "Map_Black", solid=False)
                    c.pole("ChairPost", (-0.8, 0.85, cz), 0.3, 1.7, "Map_MetalDark")
                    n += 1
    # Glass meeting room in the north-west with its long table.
    m = g.group("MeetingRoom", pos=(-38, 0, 25))
    m.box("GlassS", (0, h / 2, -10), (30, h, 0.3), "Map_Glass")
    m.box("GlassE", (15, h / 2, 3), (0.3, h, 16), "Map_Glass")
    m.box("DoorFrame", (15, 4, -7.5), (0.4, 0.4, 5), "Map_MetalDark", solid=False)
    table(m, "Table", 0, 3, 20, 7, 3.0, top="Map_WoodDark", legs="Map_MetalDark")
    for i in range(4):
        for side in (-1, 1):
            m.cylinder(f"Seat{i}{side}", (-7.5 + i * 5, 1.9, 3 + side * 5), 2, 0.4, "Map_Red",
                       sides=10)
    m.box("Screen", (0, 6, 14.6), (12, 6, 0.2), "Map_Monitor", solid=False)
    # Reception desk and lobby with the lifts.
    r = g.group("Reception", pos=(45, 0, 25))
    r.box("Desk", (0, 2, 0), (16, 4, 3), "Map_WallWhite")
    r.box("DeskTop", (0, 4.1, 0), (16.4, 0.2, 3.4), "Map_WoodDark")
    r.box("Logo", (0, 8, 14.45), (14, 3, 0.1), "Map_Blue", solid=False)
    for i in range(2):
        r.box(f"LiftDoor{i}", (-20 + i * 8, 4, 14.45), (5, 8, 0.1), "Map_Metal", solid=False)
    sofa(r, "LobbySofa", 5, -12, 12, 4.5, 2.2, 4.2, "Map_FabricGreen", yaw=90)
    # Kitchen corner and printers.
    k = g.group("Kitchen", pos=(45, 0, -28))
    k.box("Counter", (0, 2.2, -10), (20, 4.4, 3.5), "Map_WallWhite")
    k.box("CounterTop", (0, 4.5, -10), (20.4, 0.2, 3.9), "Map_Counter")
    k.box("Fridge", (12, 4, -10), (3.5, 8, 3.5), "Map_Metal")
    k.box("WaterCooler", (-12, 2.5, -10.5), (2, 5, 2), "Map_WallBlue")
    table(k, "Table", 0, 3, 8, 8, 3.0, top="Map_WallWhite", legs="Map_MetalDark")
    g.box("Printer", (10, 1.8, 30), (4, 3.6, 3), "Map_Grey")
    for i, (x, z) in enumerate([(-57, -36), (57, 36), (-57, 6), (10, -36)]):
        g.dome(f"Plant{i}", (x, 4, z), 4, 5, "Map_Plant")
        g.cylinder(f"Pot{i}", (x, 1.2, z), 3, 2.4, "Map_Pot", sides=10)
    for x, z in [(-50, -36), (-20, -34), (10, -2), (40, -5), (-50, 5), (55, 5), (-15, 5),
                 (25, 35), (40, 10), (-55, -15), (5, 33), (-30, 33)]:
        lv.respawn(x, z)
    for x, z in [(-38, 28, ), (45, -25), (0, 0), (-5, -36)]:
        lv.heart(x, z, floor=3.0 if x in (-38, 45) else 0)
    for x, z in [(45, 25), (-25, -2), (25, 5), (52, -20)]:
        lv.ammo_box(x, z, floor=4.2 if x == 45 else 0)
    lv.overview((-58, 11.2, -38), (5, 0, 5), fov=72)
    lv.limits(objects=80, vehicles=4)
    return lv


MAPS = {"Office": office, "House": house, "House004": house_004, "Classroom": classroom,
        "ModernHome": modern_home}
