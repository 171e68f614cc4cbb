"""Maps of streets, buildings, runways and quays."""

import math
import random

import props
from level import Level
from materials import SKIES

WALLS = ["Map_WallWhite", "Map_WallBlue", "Map_WallGreen", "Map_WallPink", "Map_WallYellow",
         "Map_WallTeal", "Map_WallGrey", "Map_WallOrange", "Map_Brick", "Map_Plaster"]
CAR_COLOURS = ["Map_Red", "Map_Blue", "Map_Yellow", "Map_Green", "Map_White", "Map_Black",
               "Map_Orange", "Map_Purple"]


def traffic_light(parent, name, x, z, yaw, floor=0.0):
    t = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    t.pole("Pole", (0, 2, 0), 0.2, 4, "Map_MetalDark")
    t.box("Head", (0, 4.4, 0), (0.5, 1.4, 0.4), "Map_Black", solid=False)
    t.sphere("Red", (0, 4.85, -0.22), 0.3, "Map_SignalRed", solid=False)
    t.sphere("Green", (0, 3.95, -0.22), 0.3, "Map_SignalGreen", solid=False)
    return t


def city():
    lv = Level("City", 220, 220, dict(SKIES["day"]))
    rng = random.Random(1001)
    props.ground(lv, "Map_AsphaltGround", margin=8)
    lv.surroundings = ("Map_GrassGround", -0.05)  # parks and fields around the town
    props.boundary(lv, height=60, inset=2, name="Limit")
    lv.overview((-105, 105, -150), (0, 0, 12))
    roads = [-75, -25, 25, 75]
    half_road = 6
    edges = [-110, -81, -69, -31, -19, 19, 31, 69, 81, 110]
    cells = [(edges[i], edges[i + 1]) for i in range(0, len(edges), 2)]

    streets = lv.group("Streets")
    for i, r in enumerate(roads):
        props.road(streets, f"AvenueX{i}", r, -110, r, 110, 2 * half_road, top=0.02)
        props.road(streets, f"AvenueZ{i}", -110, r, 110, r, 2 * half_road, top=0.025)
        for j, c in enumerate(roads):
            # Zebra crossings on the four sides of every crossroads.
            for k in range(5):
                off = -4 + k * 2
                streets.box(f"Zebra{i}{j}N{k}", (r + off, 0.04, c + 8.5), (1.0, 0.02, 3),
                            "Map_RoadLine", solid=False)
                streets.box(f"Zebra{i}{j}E{k}", (r + 8.5, 0.04, c + off), (3, 0.02, 1.0),
                            "Map_RoadLine", solid=False)
            for k, (dx, dz, yaw) in enumerate([(-7, -7, 0), (7, 7, 180)]):
                traffic_light(streets, f"Lights{i}{j}{k}", r + dx, c + dz, yaw, floor=0.2)

    blocks = lv.group("Blocks")
    for bi, (x0, x1) in enumerate(cells):
        for bj, (z0, z1) in enumerate(cells):
            name = f"Block{bi}{bj}"
            blocks.slab(name + "Pavement", x0, z0, x1, z1, 0.2, 0.4, "Map_Sidewalk")
            if bi == 2 and bj == 2:
                continue  # the park
            outer = bi in (0, 4) or bj in (0, 4)
            lots = _lots(x0 + 3, z0 + 3, x1 - 3, z1 - 3, 1 if outer else 2)
            for li, (lx0, lz0, lx1, lz1) in enumerate(lots):
                h = rng.uniform(12, 24) if outer else rng.uniform(12, 46)
                props.block_building(blocks, f"{name}Building{li}", (lx0 + lx1) / 2,
                                     (lz0 + lz1) / 2, lx1 - lx0 - 1, lz1 - lz0 - 1, h,
                                     rng.choice(WALLS), floor=0.2)
            # Street lamps along the pavement edges that face a road.
            for k, (lx, lz) in enumerate([(x0 + 1, (z0 + z1) / 2), (x1 - 1, (z0 + z1) / 2),
                                          ((x0 + x1) / 2, z0 + 1), ((x0 + x1) / 2, z1 - 1)]):
                if abs(lx) < 109 and abs(lz) < 109:
                    # The lamp's arm reaches out over the road.
                    yaw = [270, 90, 180, 0][k]
                    props.lamp_post(blocks, f"{name}Lamp{k}", lx, lz, floor=0.2, yaw=yaw)

    park = lv.group("Park")
    park.slab("Lawn", -17, -17, 17, 17, 0.3, 0.2, "Map_Grass")
    park.slab("PathX", -17, -1.5, 17, 1.5, 0.32, 0.05, "Map_Sand", solid=False)
    park.slab("PathZ", -1.5, -17, 1.5, 17, 0.32, 0.05, "Map_Sand", solid=False)
    park.cylinder("FountainBasin", (0, 0.6, 0), 8, 0.6, "Map_Concrete", sides=16)
    park.cylinder("FountainWater", (0, 0.92, 0), 7.2, 0.05, "Map_Water", solid=False)
    park.pole("FountainColumn", (0, 1.8, 0), 0.8, 2.4, "Map_Marble")
    park.sphere("FountainTop", (0, 3.2, 0), 1.2, "Map_Marble")
    for i, (x, z) in enumerate([(-10, -10), (10, -10), (-10, 10), (10, 10), (-13, 0), (13, 5),
                                (5, 13), (-6, -13)]):
        props.tree(park, f"Tree{i}", x, z, size=1.1, floor=0.3)
    for i, (x, z, yaw) in enumerate([(-5, -4, 0), (5, 4, 180), (-4, 5, 90), (4, -5, 270)]):
        b = park.group(f"Bench{i}", pos=(x, 0.3, z), rot=(0, yaw, 0))
        b.box("Seat", (0, 0.45, 0), (2.2, 0.12, 0.6), "Map_Wood")
        b.box("Back", (0, 0.8, 0.28), (2.2, 0.5, 0.08), "Map_Wood", solid=False)
        b.box("Legs", (0, 0.2, 0), (2.0, 0.4, 0.5), "Map_MetalDark")

    cars = lv.group("ParkedCars")
    n = 0
    for r in roads:
        for s in range(-100, 101, 9):
            if any(abs(s - c) < 12 for c in roads) or rng.random() < 0.45:
                continue
            side = rng.choice([-1, 1])
            col = rng.choice(CAR_COLOURS)
            if rng.random() < 0.5:
                props.car(cars, f"Car{n:02d}", r + side * 4.2, s, yaw=0 if side > 0 else 180,
                          color=col)
            else:
                props.car(cars, f"Car{n:02d}", s, r + side * 4.2, yaw=90 if side > 0 else 270,
                          color=col)
            n += 1
    bus = lv.group("Bus")
    props.truck(bus, "CityBus", 25 + 3.8, -50, yaw=0, color="Map_Yellow", cargo="Map_Yellow")

    for x, z in [(0, -25), (0, 25), (-25, 0), (25, 0), (-50, -75), (50, 75), (-75, 50),
                 (75, -50), (-50, 25), (50, -25), (0, -75), (0, 75), (0, -10)]:
        lv.respawn(x, z)
    for x, z in [(-25, -50), (25, 50), (75, 75), (-75, -75), (8, 8)]:
        lv.heart(x, z, floor=0.3 if abs(x) < 17 and abs(z) < 17 else 0)
    for x, z in [(-25, 50), (25, -50 - 12), (75, 0), (-75, 0), (0, 50), (0, -50)]:
        lv.ammo_box(x, z)
    lv.limits(objects=100, vehicles=10)
    return lv


def _lots(x0, z0, x1, z1, split):
    if split == 1:
        return [(x0, z0, x1, z1)]
    mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
    return [(x0, z0, mx, mz), (mx, z0, x1, mz), (x0, mz, mx, z1), (mx, mz, x1, z1)]


def airport():
    lv = Level("Airport", 260, 200, dict(SKIES["day"]))
    rng = random.Random(1002)
    props.ground(lv, "Map_GrassGround")
    props.boundary(lv, height=2.0, mat="Map_MetalDark", inset=4, thickness=0.3)
    props.boundary(lv, height=60, inset=1, name="Limit")
    a = lv.group("Airfield")

    # The runway along x with its markings and edge lights.
    a.slab("Runway", -122, -70, 122, -44, 0.03, 0.05, "Map_Asphalt", solid=False)
    for i in range(20):
        x = -100 + i * 10.5
        a.box(f"CentreLine{i:02d}", (x, 0.06, -57), (6, 0.02, 0.6), "Map_RoadLine", solid=False)
    for end, x in (("West", -114), ("East", 114)):
        for k in range(8):
            a.box(f"Threshold{end}{k}", (x, 0.06, -67 + k * 3.7 + 0.8), (8, 0.02, 1.4),
                  "Map_RoadLine", solid=False)
    for i in range(25):
        x = -120 + i * 10
        for side, z in (("N", -43.5), ("S", -70.5)):
            a.box(f"EdgeLight{side}{i:02d}", (x, 0.15, z), (0.3, 0.3, 0.3), "Map_Lamp",
                  solid=False)

    # Taxiway, apron and the links between them.
    a.slab("Taxiway", -110, -30, 110, -20, 0.03, 0.05, "Map_Asphalt", solid=False)
    for i in range(22):
        a.box(f"TaxiLine{i:02d}", (-105 + i * 10, 0.06, -25), (5, 0.02, 0.35),
              "Map_YellowLine", solid=False)
    for i, x in enumerate([-80, 0, 80]):
        a.slab(f"Link{i}", x - 5, -44, x + 5, -30, 0.03, 0.05, "Map_Asphalt", solid=False)
    a.slab("Apron", -50, -20, 100, 55, 0.03, 0.05, "Map_ConcreteGround", solid=False)
    for i in range(4):
        x = -30 + i * 32
        a.box(f"StandLine{i}", (x, 0.06, 25), (0.4, 0.02, 36), "Map_YellowLine", solid=False)

    # Terminal with a glass front and boarding bridges.
    t = a.group("Terminal", pos=(25, 0, 72))
    t.box("Hall", (0, 6, 0), (120, 12, 22), "Map_Terminal")
    t.box("GlassFront", (0, 6, -11.1), (112, 9, 0.3), "Map_Window", solid=False)
    t.box("Roof", (0, 12.4, -1), (124, 0.8, 26), "Map_Metal")
    t.box("Sign", (0, 10.4, -11.4), (30, 1.6, 0.2), "Map_Blue", solid=False)
    for i in range(4):
        x = -55 + i * 32
        t.box(f"Bridge{i}", (x, 4.5, -20), (3, 3, 16), "Map_Metal")
        t.pole(f"BridgeLeg{i}", (x, 1.5, -26), 0.8, 3, "Map_MetalDark")

    # Control tower.
    ct = a.group("ControlTower", pos=(-72, 0, 40))
    ct.cylinder("Shaft", (0, 11, 0), 5, 22, "Map_Terminal", sides=14)
    ct.cylinder("Cab", (0, 24, 0), 10, 4, "Map_Window", sides=14)
    ct.cylinder("CabRoof", (0, 26.4, 0), 11, 0.8, "Map_MetalDark", sides=14)
    ct.pole("Antenna", (0, 29, 0), 0.25, 4.4, "Map_Red", solid=False)
    ct.box("Base", (0, 2, 0), (12, 4, 12), "Map_Terminal")

    # Three hangars facing the taxiway.
    for i in range(3):
        props.open_shed(a, f"Hangar{i}", -108 + i * 34, 8, 30, 24, 11,
                        wall="Map_WallGrey", roof="Map_WallBlue")

    # Aircraft: two airliners at the stands, a small plane near the hangars.
    props.plane_model(a, "Airliner0", 2, 20, yaw=0, trim="Map_Blue", size=1.25)
    props.plane_model(a, "Airliner1", 66, 20, yaw=0, trim="Map_Red", size=1.25)
    props.plane_model(a, "SmallPlane", -94, -8, yaw=180, size=0.45, trim="Map_Orange")

    # Service vehicles and luggage carts on the apron.
    props.truck(a, "FuelTruck", 18, -5, yaw=90, color="Map_Yellow", cargo="Map_Metal")
    for i in range(5):
        a.box(f"LuggageCart{i}", (70 + i * 3.5, 0.6, -8), (2.4, 1.2, 1.6), "Map_MetalDark")
    for i in range(6):
        props.crate(a, f"Freight{i}", 85 + (i % 3) * 2.4, 40 + (i // 3) * 2.4, size=2.0,
                    mat=rng.choice(["Map_Cargo1", "Map_Cargo2", "Map_Cargo4"]))
    ws = a.group("Windsock", pos=(-30, 0, -78))
    ws.pole("Mast", (0, 3, 0), 0.2, 6, "Map_Metal")
    ws.cone("Sock", (0, 5.8, 1.3), 0.9, 2.4, "Map_Orange", solid=False)
    for i in range(12):
        props.tree(a, f"Tree{i:02d}", -120 + i * 21, 92 + rng.uniform(-2, 2), size=1.2)

    for x, z in [(-60, -57), (-20, -57), (20, -57), (60, -57), (-40, -25), (40, -25),
                 (-14, 40), (50, 42), (90, 10), (-94, 26), (-57, -10), (0, 0)]:
        lv.respawn(x, z)
    for x, z in [(-100, -25), (100, -25), (30, 0), (-76, 14), (-40, 48)]:
        lv.heart(x, z)
    for x, z in [(-30, 0), (78, -15), (10, 50), (-112, 14), (110, -57), (-110, -57)]:
        lv.ammo_box(x, z)
    lv.limits(objects=100, vehicles=12)
    return lv


def port():
    lv = Level("Port", 220, 220, dict(SKIES["sea"]))
    rng = random.Random(1003)
    quay_edge = 20  # land south of this line, water north of it
    g = lv.group("Ground")
    g.slab("Quay", -135, -135, 135, quay_edge, 0, 4, "Map_ConcreteGround")
    sea_bed = -6
    g.slab("SeaBed", -135, quay_edge, 135, 135, sea_bed, 2, "Map_SeaBed")
    g.slab("Sea", -135, quay_edge, 135, 135, -1.2, 0.1, "Map_Water", solid=False)
    g.box("QuayWall", (0, -3, quay_edge + 0.5), (270, 6, 1), "Map_ConcreteDark")
    lv.surroundings = ("Map_DeepSea", -1.25)
    # Down to the sea bed: one walking on the bottom of the harbour meets the limit too.
    props.boundary(lv, height=60, inset=1, name="Limit", floor=sea_bed)
    p = lv.group("Port")

    # A pier reaching out to a lighthouse.
    p.slab("Pier", -70, quay_edge, -60, 95, 0, 1, "Map_Wood")
    for i in range(12):
        p.pole(f"PierPile{i:02d}", (-69.5 + 9 * (i % 2), -3, quay_edge + 4 + (i // 2) * 12),
               0.8, 6, "Map_WoodDark")
    lh = p.group("Lighthouse", pos=(-65, 0, 100))
    lh.cylinder("Rock", (0, -1.5, 0), 16, 5, "Map_Rock", sides=14)
    lh.slab("Landing", -8, -8, 8, 8, 1.0, 0.1, "Map_Rock", solid=False)
    for i in range(5):
        lh.cylinder(f"Band{i}", (0, 2 + i * 3, 0), 4.4 - i * 0.3, 3,
                    "Map_Red" if i % 2 else "Map_White", sides=14)
    lh.cylinder("Lantern", (0, 17, 0), 3.2, 2, "Map_Lamp", sides=14)
    lh.cone("Cap", (0, 18.8, 0), 3.8, 1.6, "Map_Red", solid=False)

    # Gantry cranes along the quay edge, booms over the water.
    for i in range(4):
        x = -30 + i * 30
        c = p.group(f"Crane{i}", pos=(x, 0, quay_edge - 8))
        for j, (lx, lz) in enumerate([(-5, -6), (5, -6), (-5, 6), (5, 6)]):
            c.box(f"Leg{j}", (lx, 11, lz), (1, 22, 1), "Map_Crane")
        c.box("Beam", (0, 22.5, 0), (12, 1.5, 13), "Map_Crane")
        c.box("Boom", (0, 23.5, 16), (2, 1.2, 34), "Map_Crane", solid=False)
        c.box("Cabin", (0, 20.5, 8), (3, 2.5, 3), "Map_WallWhite", solid=False)
        c.box("Hoist", (0, 15, 22), (0.2, 16, 0.2), "Map_Black", solid=False)
        c.box("Spreader", (0, 7, 22), (3, 0.5, 12), "Map_Hazard", solid=False)

    # Container stacks.
    cols = ["Map_Cargo1", "Map_Cargo2", "Map_Cargo3", "Map_Cargo4"]
    for row in range(4):
        for col in range(5):
            x, z = -40 + col * 18, -20 - row * 14
            height = rng.choice([1, 1, 2, 3])
            for level in range(height):
                props.container(p, f"Container{row}{col}{level}", x, z, yaw=90,
                                floor=level * 2.6, mat=rng.choice(cols))

    # Warehouses and the harbour office.
    for i in range(3):
        props.open_shed(p, f"Warehouse{i}", 40 + i * 28, -85, 24, 30, 10, yaw=180,
                        wall=rng.choice(["Map_WallBlue", "Map_WallGrey", "Map_Brick"]),
                        roof="Map_RoofGrey")
    props.block_building(p, "HarbourOffice", -85, -60, 20, 14, 10, "Map_WallWhite")

    # Ships at berth.
    for i, (x, length, colour) in enumerate([(-5, 60, "Map_Red"), (70, 46, "Map_NavyBlue")]):
        s = p.group(f"Ship{i}", pos=(x, 0, quay_edge + 14))
        s.box("Hull", (0, -1, 0), (length, 6, 14), colour)
        s.box("Deck", (0, 2.05, 0), (length - 1, 0.1, 13), "Map_WoodDark", solid=False)
        s.box("Bridge", (-length / 2 + 7, 6, 0), (9, 8, 11), "Map_WallWhite")
        s.box("BridgeWindows", (-length / 2 + 11.6, 8.5, 0), (0.1, 1.2, 10), "Map_Window",
              solid=False)
        s.pole("Funnel", (-length / 2 + 5, 12, 0), 2.4, 4, "Map_Black", solid=False)
        for k in range(int(length / 14)):
            props.container(s, f"Deck{k}", -length / 2 + 18 + k * 13, 0, yaw=90, floor=2.1,
                            mat=cols[(k + i) % 4])
    for i in range(10):
        p.cylinder(f"Bollard{i}", (-100 + i * 22, 0.4, quay_edge - 1.2), 0.8, 0.8,
                   "Map_MetalDark", sides=8)

    for x, z in [(-15, 10), (15, 10), (45, 10), (-45, 5), (-80, -10), (-95, -95), (0, -100),
                 (-65, 60), (-65, 30), (95, -40), (-20, -55), (60, -60)]:
        lv.respawn(x, z)
    for x, z in [(-65, 80), (30, -40), (-100, 0), (100, 0), (60, -100)]:
        lv.heart(x, z)
    for x, z in [(-50, -35), (14, -48), (40, -85), (68, -85), (-85, -40), (100, 10)]:
        lv.ammo_box(x, z)
    lv.limits(objects=100, vehicles=10)
    return lv


def big_parking():
    lv = Level("BigParking", 200, 200, dict(SKIES["day"]))
    rng = random.Random(1004)
    props.ground(lv, "Map_AsphaltGround", margin=6)
    lv.surroundings = ("Map_GrassGround", -0.05)  # fields around the lot
    props.boundary(lv, height=1.0, mat="Map_Kerb", inset=3, thickness=0.6)
    props.boundary(lv, height=40, inset=1, name="Limit")
    p = lv.group("Parking")

    # Rows of bays in the south half, with cars in most of them.
    n = 0
    for row in range(4):
        z = -80 + row * 22
        for side in (-1, 1):
            zz = z + side * 3.2
            for bay in range(50):
                x = -84 + bay * 3.4
                p.box(f"Bay{row}{side}{bay:02d}", (x - 1.7, 0.03, zz), (0.15, 0.02, 5.5),
                      "Map_RoadLine", solid=False)
                if rng.random() < 0.4:
                    props.car(p, f"Car{n:03d}", x, zz, yaw=0 if side > 0 else 180,
                              color=rng.choice(CAR_COLOURS))
                    n += 1
        if row < 3:
            for k in range(12):
                p.box(f"Arrow{row}{k}", (-80 + k * 14, 0.03, z + 11), (3, 0.02, 0.4),
                      "Map_RoadLine", solid=False)
        for k in range(5):
            props.lamp_post(p, f"Lamp{row}{k}", -80 + k * 40, z, height=7)

    # A two-deck car park with ramps in the north-west.
    cp = p.group("CarParkDeck", pos=(-50, 0, 50))
    for level in range(1, 3):
        top = level * 4.0
        cp.slab(f"Deck{level}", -25, -20, 25, 20, top, 0.5, "Map_Concrete")
        cp.box(f"ParapetN{level}", (0, top + 0.5, 19.8), (50, 1, 0.4), "Map_ConcreteDark")
        cp.box(f"ParapetE{level}", (24.8, top + 0.5, 0), (0.4, 1, 40), "Map_ConcreteDark")
        cp.box(f"ParapetW{level}", (-24.8, top + 0.5, 3), (0.4, 1, 34), "Map_ConcreteDark")
    for i, (x, z) in enumerate([(-20, -15), (0, -15), (20, -15), (-20, 15), (0, 15), (20, 15),
                                (-20, 0), (20, 0)]):
        cp.box(f"Pillar{i}", (x, 2, z), (1, 4, 1), "Map_ConcreteDark")
    # Ramps up the open south side: ground to deck 1, deck 1 to deck 2.
    cp.ramp("RampUp1", (-18, 2, -29), (8, 4, 18), "Map_Concrete", yaw=180)
    cp.ramp("RampUp2", (18, 6, -29), (8, 4, 18), "Map_Concrete", yaw=180)
    cp.box("RampPier2", (18, 2, -29), (8, 4, 18), "Map_ConcreteDark")
    for i in range(6):
        props.car(cp, f"DeckCar{i}", -15 + i * 6, 8, yaw=0, color=rng.choice(CAR_COLOURS),
                  floor=4.0 if i < 3 else 8.0)

    # A shopping mall along the north-east and a ticket booth with barriers.
    props.block_building(p, "Mall", 50, 70, 80, 30, 12, "Map_WallYellow", storey=6)
    p.box("MallSign", (50, 10, 54.8), (30, 3, 0.3), "Map_Red", solid=False)
    p.box("MallDoors", (50, 2, 54.9), (16, 4, 0.2), "Map_Glass", solid=False)
    b = p.group("Entrance", pos=(0, 0, -95))
    b.box("Booth", (0, 1.5, 0), (3, 3, 3), "Map_WallWhite")
    b.box("BoothRoof", (0, 3.2, 0), (3.6, 0.4, 3.6), "Map_Red")
    b.box("BarrierIn", (-5, 1.1, 0), (6, 0.18, 0.18), "Map_Hazard", solid=False)
    b.box("BarrierOut", (5, 1.1, 0), (6, 0.18, 0.18), "Map_Hazard", solid=False)
    for i in range(10):
        props.tree(p, f"Tree{i}", -90 + i * 20, 92, size=1.0)
    for i in range(12):
        p.cone(f"Cone{i}", (30 + (i % 6) * 2, 0.4, 20 + (i // 6) * 4), 0.6, 0.8, "Map_Orange")

    for x, z in [(-60, -69), (-20, -69), (20, -69), (60, -69), (-40, -47), (40, -47),
                 (0, -25), (-60, -25), (60, -25), (30, 40), (-50, 55), (-50, 45.5 - 20 + 4)]:
        lv.respawn(x, z, floor=4.0 if (x, z) == (-50, 55) else 0.0)
    for x, z in [(0, -69), (-80, -47), (80, -47), (-40, 58), (70, 30)]:
        lv.heart(x, z, floor=4.0 if (x, z) == (-40, 58) else 0.0)
    for x, z in [(-30, -25), (30, -25), (85, -80), (-85, -80), (10, 40), (-60, 60)]:
        lv.ammo_box(x, z, floor=8.0 if (x, z) == (-60, 60) else 0.0)
    lv.limits(objects=100, vehicles=16)
    return lv


def farm():
    lv = Level("Farm", 200, 200, dict(SKIES["day"]))
    rng = random.Random(1005)
    props.ground(lv, "Map_GrassGround")
    props.boundary(lv, height=40, inset=1, name="Limit")
    f = lv.group("Farm")

    # Fields with crops and furrows.
    for i, (x0, z0, x1, z1, mat) in enumerate([(-95, -95, -25, -40, "Map_FieldCrops"),
                                                (-95, -35, -25, 20, "Map_Ploughed"),
                                                (30, -95, 95, -40, "Map_Ploughed"),
                                                (30, -35, 95, 10, "Map_FieldCrops")]):
        f.slab(f"Field{i}", x0, z0, x1, z1, 0.08, 0.1, mat, solid=False)
    props.fence_line(f, "FenceWest", -97, -97, -97, 97)
    props.fence_line(f, "FenceEast", 97, -97, 97, 97)
    props.fence_line(f, "FenceSouth", -97, -97, 97, -97)
    props.fence_line(f, "FenceNorth", -97, 97, 97, 97)
    props.fence_line(f, "Paddock1", 20, 30, 60, 30)
    props.fence_line(f, "Paddock2", 60, 30, 60, 70)
    props.fence_line(f, "Paddock3", 60, 70, 20, 70)
    f.slab("Track", -5, -97, 5, 97, 0.05, 0.08, "Map_Dirt", solid=False)
    f.slab("Yard", -25, 25, 15, 75, 0.05, 0.08, "Map_Dirt", solid=False)

    # The red barn with its big door, the farmhouse and silos.
    barn = f.group("Barn", pos=(-10, 0, 62))
    barn.box("Walls", (0, 4, 0), (18, 8, 14), "Map_BarnRed")
    barn.ramp("RoofS", (0, 10, -3.7), (19, 4, 7.6), "Map_RoofGrey")
    barn.ramp("RoofN", (0, 10, 3.7), (19, 4, 7.6), "Map_RoofGrey", yaw=180)
    barn.box("Door", (0, 3, -7.05), (7, 6, 0.1), "Map_White", solid=False)
    barn.box("DoorCrossA", (0, 3, -7.12), (8.8, 0.4, 0.05), "Map_BarnRed", solid=False, roll=40)
    barn.box("DoorCrossB", (0, 3, -7.12), (8.8, 0.4, 0.05), "Map_BarnRed", solid=False,
             roll=-40)
    barn.box("Loft", (0, 9.5, -7.05), (2.5, 2.5, 0.1), "Map_WoodDark", solid=False)
    for i in range(2):
        s = f.group(f"Silo{i}", pos=(8 + i * 7, 0, 66))
        s.cylinder("Tower", (0, 7, 0), 5.5, 14, "Map_Metal", sides=14)
        s.sphere("Dome", (0, 14, 0), 5.5, "Map_MetalDark", solid=False)
    props.gable_house(f, "Farmhouse", -45, 60, 14, 10, 5, wall="Map_WallWhite",
                      roof="Map_RoofRed")
    f.box("Porch", (-45, 0.25, 53.5), (8, 0.5, 3), "Map_Wood")

    # Windmill.
    wm = f.group("Windmill", pos=(70, 0, 85))
    wm.cylinder("Tower", (0, 8, 0), 4, 16, "Map_WallWhite", sides=10)
    wm.cone("Cap", (0, 17.2, 0), 4.6, 2.4, "Map_RoofRed", solid=False)
    for i in range(4):
        wm.box(f"Blade{i}", (0, 15, -2.6), (1.2, 9, 0.15), "Map_WoodLight", roll=45 + 90 * i,
               solid=False)

    # Hay bales, a tractor shed, a pond and trees.
    for i in range(12):
        f.add(props.Node(f"HayBale{i:02d}", pos=(-80 + (i % 6) * 9, 0.9, -65 + (i // 6) * 18),
                         rot=(0, 0, 90), scale=(1.8, 0.8, 1.8),
                         components=[{"type": "MeshRenderer", "mesh": "Cylinder",
                                      "materials": ["Map_Hay"]},
                                     {"type": "BoxCollider", "size": [0.8, 2, 0.8]}]))
    props.open_shed(f, "TractorShed", -60, 30, 16, 10, 5, wall="Map_Wood",
                    roof="Map_RoofGrey")
    f.cylinder("PondBed", (45, 0.02, 50), 22, 0.04, "Map_Sand", solid=False, sides=16)
    f.cylinder("Pond", (45, 0.06, 50), 20, 0.04, "Map_Water", solid=False, sides=16)
    for i in range(16):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(80, 92)
        props.tree(f, f"Tree{i:02d}", r * math.cos(a) * 0.95, r * math.sin(a) * 0.95,
                   size=rng.uniform(0.9, 1.4))
    coop = f.group("ChickenCoop", pos=(40, 0, 10 + 10))
    coop.box("House", (0, 1, 0), (4, 2, 3), "Map_WoodLight")
    coop.ramp("Roof", (0, 2.4, 0), (4.4, 0.8, 3.4), "Map_RoofRed")

    for x, z in [(0, -80), (0, -40), (0, 0), (0, 40), (-30, 40), (-60, -5), (-60, -65),
                 (60, -65), (60, -10), (40, 45), (80, 60), (-80, 80)]:
        lv.respawn(x, z)
    for x, z in [(-20, 30), (25, -20), (-40, -70), (70, 40), (-85, 50)]:
        lv.heart(x, z)
    for x, z in [(10, 35), (-60, 32), (55, -80), (-85, -20), (85, -30), (30, 85)]:
        lv.ammo_box(x, z)
    lv.limits(objects=100, vehicles=10)
    return lv


MAPS = {"City": city, "Airport": airport, "BigParking": big_parking, "Farm": farm,
        "Port": port}
