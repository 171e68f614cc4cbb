"""Maps for driving: race tracks, a circuit, a stunt park and the physics playground."""

import math
import random

import props
from level import Level
from materials import SKIES

CAR_COLOURS = ["Map_Red", "Map_Blue", "Map_Yellow", "Map_Green", "Map_Orange", "Map_Purple"]


def start_line(parent, name, x, z, width, yaw=0):
    """A chequered strip across the road and a gantry over it."""
    s = parent.group(name, pos=(x, 0, z), rot=(0, yaw, 0))
    cells = int(width / 1.5)
    for i in range(cells):
        for j in range(2):
            s.box(f"Cell{i:02d}{j}", (-width / 2 + 0.75 + i * 1.5, 0.07, -0.75 + j * 1.5),
                  (1.5, 0.02, 1.5), "Map_Black" if (i + j) % 2 else "Map_White", solid=False)
    s.box("PostL", (-width / 2 - 1.5, 3.5, 0), (0.8, 7, 0.8), "Map_MetalDark")
    s.box("PostR", (width / 2 + 1.5, 3.5, 0), (0.8, 7, 0.8), "Map_MetalDark")
    s.box("Gantry", (0, 7.2, 0), (width + 4, 1.2, 1.0), "Map_Red", solid=False)
    for i in range(5):
        s.sphere(f"StartLight{i}", (-3 + i * 1.5, 6.3, -0.45), 0.6, "Map_SignalRed",
                 solid=False)
    return s


def tyre_wall(parent, name, points, colour="Map_Tyre"):
    g = parent.group(name)
    for i, (x, z) in enumerate(points):
        g.cylinder(f"Tyres{i:03d}", (x, 0.5, z), 1.2, 1.0, colour, sides=8)
    return g


def offset_curve(points, distance):
    """The closed curve `distance` to the right of `points`."""
    out = []
    n = len(points)
    for i in range(n):
        x0, z0 = points[i - 1]
        x1, z1 = points[(i + 1) % n]
        dx, dz = x1 - x0, z1 - z0
        length = math.hypot(dx, dz)
        out.append((points[i][0] + dz / length * distance, points[i][1] - dx / length * distance))
    return out


def race_track_1():
    """An oval speedway with stands and an infield."""
    lv = Level("RaceTrack1", 260, 180, dict(SKIES["day"]))
    props.ground(lv, "Map_GrassGround")
    props.boundary(lv, height=40, inset=1, name="Limit")
    g = lv.group("Speedway")
    pts = props.stadium_points(130, 55, count_straight=12, count_bend=18)
    props.track_loop(g, "Track", pts, 16, walls="Map_WallWhite", wall_offset=3)
    inner = props.stadium_points(130, 38, count_straight=10, count_bend=14)
    props.track_loop(g, "PitLane", inner, 6, kerbs=False, top=0.04)
    start_line(g, "StartFinish", 0, -55, 16)
    for i in range(3):
        props.grandstand(g, f"GrandstandSouth{i}", -45 + i * 45, -76, 38, rows=8, yaw=180)
    props.grandstand(g, "GrandstandNorth", 0, 76, 60, rows=6, seat="Map_Red")
    pits = g.group("Pits")
    for i in range(8):
        props.open_shed(pits, f"Garage{i}", -42 + i * 12, -24, 10, 8, 4, yaw=180,
                        wall="Map_WallGrey", roof="Map_Red")
    props.block_building(pits, "ControlBuilding", 60, -22, 16, 10, 9, "Map_WallWhite")
    for i, colour in enumerate(CAR_COLOURS):
        props.car(g, f"RaceCar{i}", -6 + (i % 2) * 6, -60 + 6 + (i // 2) * 7 - 10, yaw=90,
                  color=colour)
    for i in range(10):
        props.tree(g, f"InfieldTree{i}", -50 + i * 11, 8 * (1 if i % 2 else -1), size=1.2)
    g.slab("InfieldLake", -20, -6, 20, 6, 0.04, 0.04, "Map_Water", solid=False)
    for x, z in [(-40, -55), (40, -55), (-80, -40), (80, 40), (0, 55), (-40, 55), (40, 55),
                 (100, 0), (-100, 0), (-30, -38), (30, -38), (0, -30)]:
        lv.respawn(x, z)
    for x, z in [(-60, 0), (60, 0), (0, 20), (100, -30), (-100, 30)]:
        lv.heart(x, z)
    for x, z in [(-30, 14), (30, -14), (70, -36), (-70, 36), (0, 40)]:
        lv.ammo_box(x, z)
    lv.limits(objects=80, vehicles=16)
    return lv


def race_track_2():
    """A winding country road course through hills and woods."""
    lv = Level("RaceTrack2", 240, 240, dict(SKIES["day"]))
    rng = random.Random(1008)
    props.ground(lv, "Map_GrassGround")
    props.boundary(lv, height=40, inset=1, name="Limit")
    g = lv.group("Course")

    def radius(a):
        return 80 + 18 * math.sin(3 * a) + 10 * math.cos(5 * a + 0.6)

    pts = props.polar_points(radius, 72, sx=1.15, sz=1.0)
    props.track_loop(g, "Track", pts, 13, kerb_a="Map_Red", kerb_b="Map_White")
    start_line(g, "StartFinish", pts[0][0], pts[0][1], 13, yaw=0)
    tyre_wall(g, "TyreWallOut", offset_curve(pts, 11)[::2])
    # Hills inside and outside the loop, forests between them.
    for i, (x, z, d, h) in enumerate([(0, 0, 70, 14), (-35, 25, 30, 8), (30, -25, 34, 9),
                                      (-108, 100, 40, 16), (105, -105, 46, 18)]):
        g.dome(f"Hill{i}", (x, -h * 0.3, z), d, h * 1.3, "Map_Hill")
    for i in range(40):
        a = rng.uniform(0, 2 * math.pi)
        r = radius(a)
        k = rng.choice([0.55, 1.35])
        x, z = 1.15 * r * k * math.cos(a), r * k * math.sin(a)
        if abs(x) > 112 or abs(z) > 112:
            continue
        if k < 1 and math.hypot(x, z) < 38:
            continue
        props.pine(g, f"Pine{i:02d}", x, z, size=rng.uniform(1.0, 1.6))
    for i in range(3):
        x, z = pts[18 + i * 18]
        props.lamp_post(g, f"Marshal{i}", x * 1.12, z * 1.12, height=4)
    props.grandstand(g, "Grandstand", pts[0][0] + 16, pts[0][1], 30, rows=6, yaw=90)
    for i, colour in enumerate(CAR_COLOURS[:4]):
        props.car(g, f"Racer{i}", pts[0][0] + (i % 2) * 5 - 2.5, pts[0][1] - 8 - (i // 2) * 7,
                  yaw=0, color=colour)
    for k in range(0, 72, 6):
        x, z = pts[k]
        lv.respawn(x, z)
    for k in (9, 27, 45, 63, 36):
        x, z = pts[k]
        lv.heart(x, z)
    for k in (3, 21, 39, 57, 15):
        x, z = pts[k]
        lv.ammo_box(x, z)
    lv.limits(objects=80, vehicles=16)
    return lv


def circuit_02():
    """A grand-prix circuit: long straight, hairpins, chicanes, pit building and stands."""
    lv = Level("Circuit02", 260, 200, dict(SKIES["hot"]))
    rng = random.Random(1009)
    props.ground(lv, "Map_GrassGround")
    props.boundary(lv, height=40, inset=1, name="Limit")
    g = lv.group("Circuit")
    # Corners of the layout, rounded by inserting points along each leg.
    corners = [(-110, -70), (90, -70), (112, -50), (110, -10), (70, 0), (55, 30), (90, 55),
               (80, 78), (20, 80), (0, 50), (-30, 40), (-60, 78), (-100, 75), (-115, 40),
               (-90, 0), (-118, -40)]
    pts = []
    for i in range(len(corners)):
        x0, z0 = corners[i]
        x1, z1 = corners[(i + 1) % len(corners)]
        n = max(2, int(math.hypot(x1 - x0, z1 - z0) / 10))
        for k in range(n):
            t = k / n
            pts.append((x0 + (x1 - x0) * t, z0 + (z1 - z0) * t))
    pts = _smooth(_smooth(pts))
    props.track_loop(g, "Track", pts, 14)
    start_line(g, "StartFinish", -20, -70, 14, yaw=90)
    pit = g.group("PitBuilding")
    pit.slab("PitLane", -90, -58, 60, -50, 0.04, 0.04, "Map_Asphalt", solid=False)
    props.block_building(pit, "Pits", -15, -42, 110, 10, 8, "Map_WallWhite", storey=4)
    for i in range(10):
        pit.box(f"GarageDoor{i}", (-65 + i * 11, 2, -47.05), (8, 4, 0.1), "Map_MetalDark",
                solid=False)
    props.grandstand(g, "MainStand", -15, -88, 100, rows=10, yaw=180)
    props.grandstand(g, "HairpinStand", 120, -28, 30, rows=6, yaw=90, seat="Map_Yellow")
    props.grandstand(g, "NorthStand", -40, 92, 50, rows=6, seat="Map_Green")
    tower = g.group("Tower", pos=(-30, 0, 10))
    tower.cylinder("Shaft", (0, 9, 0), 4, 18, "Map_WallWhite", sides=12)
    tower.box("Board", (0, 20, 0), (14, 5, 1), "Map_Black")
    tower.box("BoardFace", (0, 20, -0.55), (13, 4, 0.05), "Map_Neon", solid=False)
    for i in range(30):
        x, z = rng.uniform(-100, 100), rng.uniform(-20, 60)
        if any(math.hypot(x - px, z - pz) < 16 for px, pz in pts):
            continue
        props.tree(g, f"Tree{i:02d}", x, z, size=rng.uniform(0.9, 1.3))
    for i, colour in enumerate(CAR_COLOURS):
        props.car(g, f"GridCar{i}", -30 - (i // 2) * 8, -73 + (i % 2) * 5, yaw=90, color=colour)
    for k in range(0, len(pts), max(1, len(pts) // 12)):
        x, z = pts[k]
        lv.respawn(x, z)
    for k in range(5, len(pts), len(pts) // 5):
        x, z = pts[k]
        lv.heart(x, z)
    for k in range(9, len(pts), len(pts) // 5):
        x, z = pts[k]
        lv.ammo_box(x, z)
    lv.limits(objects=80, vehicles=16)
    return lv


def _smooth(pts):
    """One pass of corner cutting on a closed polyline."""
    out = []
    n = len(pts)
    for i in range(n):
        x0, z0 = pts[i]
        x1, z1 = pts[(i + 1) % n]
        out.append((0.75 * x0 + 0.25 * x1, 0.75 * z0 + 0.25 * z1))
        out.append((0.25 * x0 + 0.75 * x1, 0.25 * z0 + 0.75 * z1))
    return out


def stunts():
    """A stunt park: kickers, a loop, a half-pipe, jumps over containers, a big launch ramp."""
    lv = Level("Stunts", 220, 220, dict(SKIES["day"]))
    rng = random.Random(1010)
    props.ground(lv, "Map_ConcreteGround")
    props.boundary(lv, height=1.2, mat="Map_Hazard", inset=3, thickness=0.8)
    props.boundary(lv, height=60, inset=1, name="Limit")
    g = lv.group("Park")

    # The mega ramp: a tower with a long drop-in and a kicker at the bottom.
    mr = g.group("MegaRamp", pos=(-70, 0, -40))
    mr.box("Tower", (0, 9, 30), (12, 18, 8), "Map_WallBlue")
    mr.ramp("DropIn", (0, 9, 8), (12, 18, 36), "Map_Orange", yaw=0)
    mr.ramp("Kicker", (0, 2, -22), (12, 4, 10), "Map_Yellow", yaw=180)
    props.stairs(mr, "TowerStairs", 8, 10, 3, 18, 22, mat="Map_MetalDark", step=0.3)
    # Landing ramps and a gap jump over containers.
    gap = g.group("ContainerJump", pos=(20, 0, -60))
    gap.ramp("TakeOff", (-22, 2.5, 0), (10, 5, 14), "Map_Yellow", yaw=90)
    for i in range(4):
        props.container(gap, f"Container{i}", -8 + i * 3.2, 0, yaw=0,
                        mat=["Map_Cargo1", "Map_Cargo2", "Map_Cargo3", "Map_Cargo4"][i])
    gap.ramp("Landing", (18, 2.5, 0), (10, 5, 18), "Map_Yellow", yaw=270)

    # A vertical loop made of short tilted planks around a circle.
    loop = g.group("Loop", pos=(60, 0, 20))
    r = 12
    n = 28
    for i in range(n):
        a = 2 * math.pi * (i + 0.5) / n
        y = r - r * math.cos(a)
        zc = r * math.sin(a)
        loop.box(f"Plank{i:02d}", (0.2 * i, y, zc), (8, 0.4, 2 * math.pi * r / n + 0.3),
                 "Map_Red" if i % 2 else "Map_White", pitch=-math.degrees(a))
    loop.box("EntryLane", (0, 0.1, -22), (8, 0.2, 20), "Map_Asphalt", solid=False)

    # Half-pipe.
    hp = g.group("HalfPipe", pos=(10, 0, 55))
    for side in (-1, 1):
        for k in range(6):
            a = math.radians(15 * k + 7.5)
            y = 6 - 6 * math.cos(a)
            x = side * (4 + 6 * math.sin(a))
            hp.box(f"Wall{'L' if side < 0 else 'R'}{k}", (x, y, 0), (1.6, 0.4, 30),
                   "Map_WoodLight", roll=side * math.degrees(a))
    hp.slab("Flat", -4, -15, 4, 15, 0.2, 0.2, "Map_WoodLight")
    hp.box("DeckL", (-11, 5.9, 0), (2.4, 0.4, 30), "Map_Wood")
    hp.box("DeckR", (11, 5.9, 0), (2.4, 0.4, 30), "Map_Wood")

    # Small kickers and bumps scattered for freestyle.
    for i in range(14):
        x, z = rng.uniform(-90, 90), rng.uniform(-90, 90)
        if abs(x + 70) < 20 and abs(z + 30) < 45 or abs(x - 60) < 16 and abs(z - 20) < 34:
            continue
        if abs(x - 10) < 18 and abs(z - 55) < 20 or abs(x - 20) < 36 and abs(z + 60) < 14:
            continue
        size = rng.choice([(6, 1.5, 6), (8, 2.5, 8), (10, 3.5, 10)])
        g.ramp(f"Kicker{i:02d}", (x, size[1] / 2, z), size,
               rng.choice(["Map_Orange", "Map_Yellow", "Map_Blue"]), yaw=rng.choice(range(0, 360,
                                                                                          45)))
    for i in range(8):
        g.dome(f"Bump{i}", (-20 + i * 9, -1.2, 85), 8, 3.4, "Map_Dirt")
    for i in range(20):
        g.cone(f"Cone{i:02d}", (-90 + i * 4, 0.4, -92), 0.6, 0.8, "Map_Orange")
    props.grandstand(g, "Stand", 80, -85, 40, rows=5, yaw=180, seat="Map_Purple")
    for i in range(6):
        props.lamp_post(g, f"Flood{i}", -90 + i * 36, 95, height=10, yaw=180)

    for x, z in [(0, 0), (-30, 10), (30, -20), (-40, 60), (40, 80), (90, -40), (-90, 70),
                 (-30, -85), (60, -20), (-100, -80), (90, 60), (0, -30)]:
        lv.respawn(x, z)
    for x, z in [(-70, 12), (20, -40), (10, 30), (85, 85), (-85, -85)]:
        lv.heart(x, z)
    for x, z in [(-50, 0), (50, 50), (0, -80), (-60, 80), (95, 0)]:
        lv.ammo_box(x, z)
    lv.limits(objects=120, vehicles=16)
    return lv


def fun_physics_base():
    """The physics playground: slides, seesaws, towers to knock down, bowling and dominoes."""
    lv = Level("FunPhysicsBase", 200, 200, dict(SKIES["day"]))
    rng = random.Random(1011)
    props.ground(lv, "Map_GrassGround")
    props.boundary(lv, height=2, mat="Map_WallYellow", inset=3, thickness=1)
    props.boundary(lv, height=60, inset=1, name="Limit")
    g = lv.group("Playground")
    g.slab("Court", -40, -40, 40, 40, 0.04, 0.06, "Map_ConcreteGround", solid=False)

    # A giant slide into a ball pit.
    s = g.group("GiantSlide", pos=(-60, 0, 50))
    s.box("Tower", (0, 6, 10), (8, 12, 8), "Map_Red")
    s.ramp("Slide", (0, 6, -8), (5, 12, 28), "Map_Yellow", yaw=0)
    props.stairs(s, "Ladder", 6, 6, 3, 12, 12, mat="Map_Blue", step=0.3)
    pit = g.group("BallPit", pos=(-60, 0, 20))
    pit.box("RimN", (0, 0.6, 8), (16, 1.2, 0.6), "Map_Blue")
    pit.box("RimS", (0, 0.6, -8), (16, 1.2, 0.6), "Map_Blue")
    pit.box("RimE", (8, 0.6, 0), (0.6, 1.2, 16), "Map_Blue")
    pit.box("RimW", (-8, 0.6, 0), (0.6, 1.2, 16), "Map_Blue")
    cols = ["Map_Red", "Map_Yellow", "Map_Blue", "Map_Green", "Map_Pink"]
    for i in range(40):
        pit.sphere(f"Ball{i:02d}", (rng.uniform(-7, 7), 0.5, rng.uniform(-7, 7)), 1.0,
                   cols[i % 5], solid=False)

    # Seesaws.
    for i in range(3):
        ss = g.group(f"Seesaw{i}", pos=(-20 + i * 20, 0, -60))
        ss.cylinder("Pivot", (0, 0.6, 0), 1.2, 1.2, "Map_MetalDark", sides=8)
        ss.box("Plank", (0, 1.4, 0), (2, 0.3, 14), cols[i], pitch=12)

    # Towers of crates to knock over, a pyramid of barrels and bowling pins.
    for t in range(4):
        for level in range(6):
            for k in range(2):
                props.crate(g, f"Tower{t}L{level}K{k}", 40 + t * 12 + k * 2.1, -20,
                            size=2.0, floor=level * 2.0, mat="Map_WoodLight")
    for level in range(5):
        for k in range(5 - level):
            props.barrel(g, f"Barrel{level}{k}", 60 + k * 1.0 - level * -0.5 + level * 0.5,
                         30, floor=level * 1.2, mat=cols[(level + k) % 5])
    lane = g.group("Bowling", pos=(0, 0, 75))
    lane.slab("Lane", -3, -30, 3, 10, 0.1, 0.1, "Map_WoodLight")
    for row in range(4):
        for k in range(row + 1):
            lane.cylinder(f"Pin{row}{k}", (-row * 0.9 + k * 1.8, 1.3, 4 + row * 1.6), 0.8, 2.4,
                          "Map_White", sides=8)
    lane.sphere("BowlingBall", (0, 1.3, -24), 2.4, "Map_Purple")
    dom = g.group("Dominoes")
    for i in range(30):
        a = i * 0.2
        dom.box(f"Domino{i:02d}", (-25 + (4 + i * 0.25) * math.cos(a), 1.5,
                                   -5 + (4 + i * 0.25) * math.sin(a)), (1.6, 3, 0.4), cols[i % 5],
                yaw=-math.degrees(a))
    # Ramps and a jump pool.
    for i in range(4):
        g.ramp(f"Ramp{i}", (70, 1.5 + i, -70 + i * 8), (8, 3 + 2 * i, 8), "Map_Orange", yaw=0)
    g.slab("Pool", 50, 55, 90, 90, 0.03, 0.04, "Map_Water", solid=False)
    for i in range(8):
        props.tree(g, f"Tree{i}", -90 + i * 25, -90, size=1.1)

    for x, z in [(0, 0), (-20, 20), (20, -30), (-30, -30), (30, 30), (-80, -10), (80, 10),
                 (0, -85), (-85, 85), (85, 85), (-40, 0), (20, 40)]:
        lv.respawn(x, z)
    for x, z in [(-10, 10), (50, 0), (-70, -60), (70, 70), (-30, 80)]:
        lv.heart(x, z)
    for x, z in [(10, -10), (-50, -20), (35, -50), (-85, 40), (85, -40)]:
        lv.ammo_box(x, z)
    lv.limits(objects=500, vehicles=20)
    return lv


MAPS = {"Circuit02": circuit_02, "RaceTrack1": race_track_1, "RaceTrack2": race_track_2,
        "FunPhysicsBase": fun_physics_base, "Stunts": stunts}
