"""Maps off the Earth: the moon base, the orbital station and the hangar."""

import math
import random

import props
from level import Level
from materials import SKIES
from scene import Node


def starfield(lv, rng, count=160, distance=900):
    s = lv.group("Stars")
    for i in range(count):
        # Evenly over the upper half of the sky and a little below the horizon.
        y = rng.uniform(-0.15, 1.0)
        a = rng.uniform(0, 2 * math.pi)
        r = math.sqrt(1 - y * y)
        s.add(Node(f"Star{i:03d}", pos=(distance * r * math.cos(a), distance * y,
                                        distance * r * math.sin(a)),
                   scale=(rng.uniform(1.5, 4),) * 3,
                   components=[{"type": "MeshRenderer", "mesh": "Sphere",
                                "materials": ["Map_Stars"], "castShadows": False}]))
    return s


def dome_module(parent, name, x, z, d, floor=0.0, mat="Map_SpaceHull"):
    m = parent.group(name, pos=(x, floor, z))
    m.cylinder("Ring", (0, 1.5, 0), d, 3, mat, sides=14)
    m.dome("Dome", (0, 3, 0), d, d * 0.7, "Map_Glass", solid=False)
    m.dome("DomeSolid", (0, 3, 0), d, d * 0.7, "Map_Glass")
    m.box("Door", (0, 1.3, -d / 2), (2.2, 2.6, 0.3), "Map_SpaceDark", solid=False)
    return m


RAIL_HEIGHT = 1.2
# Glass over the rail, higher than a jump reaches: only the jetpack takes a player over.
PANE_HEIGHT = 2.0


def rail(parent, name, x0, z0, x1, z1, mat="Map_Metal"):
    """A waist-high rail with a glass pane on it along a deck edge, from one point to another."""
    dx, dz = x1 - x0, z1 - z0
    length, yaw = math.hypot(dx, dz), math.degrees(math.atan2(dx, dz))
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    parent.box(name, (cx, RAIL_HEIGHT / 2, cz), (0.3, RAIL_HEIGHT, length), mat, yaw=yaw)
    parent.box(name + "Pane", (cx, RAIL_HEIGHT + PANE_HEIGHT / 2, cz),
               (0.1, PANE_HEIGHT, length), "Map_Glass", yaw=yaw)


def walkway_rails(parent, name, start, end, width, leaves_at, reaches_at):
    """Rails along both sides of a straight walkway over the void: each side runs from where it
    leaves one deck (`leaves_at(x, z)` turns negative) to where it reaches the next
    (`reaches_at(x, z)` turns positive); both are linear in the world position."""
    (sx, sz), (ex, ez) = start, end
    length = math.hypot(ex - sx, ez - sz)
    ux, uz = (ex - sx) / length, (ez - sz) / length
    for side, sign in (("L", -1), ("R", 1)):
        ox, oz = -uz * sign * width / 2, ux * sign * width / 2
        a = (sx + ox, sz + oz)
        b = (ex + ox, ez + oz)

        def crossing(f):
            fa, fb = f(*a), f(*b)
            t = fa / (fa - fb)
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)

        p0, p1 = crossing(leaves_at), crossing(reaches_at)
        rail(parent, f"{name}{side}", p0[0], p0[1], p1[0], p1[1])


def space():
    """A moon base among craters, with a rocket on its pad and the Earth in the sky."""
    lv = Level("Space", 240, 240, dict(SKIES["space"]))
    rng = random.Random(1023)
    lv.sun = (35, -60)
    lv.sun_color = "#FFFFFF"
    lv.sun_intensity = 1.15
    props.ground(lv, "Map_MoonGround")
    props.boundary(lv, height=40, inset=1, name="Limit")
    starfield(lv, rng)
    sky = lv.group("Sky")
    sky.add(Node("Earth", pos=(260, 220, 700), scale=(120, 120, 120),
                 components=[{"type": "MeshRenderer", "mesh": "Sphere",
                              "materials": ["Map_Planet"], "castShadows": False}]))
    g = lv.group("Moon")
    # Crater rims: rings of low boulders around dark floors.
    for i, (cx, cz, r) in enumerate([(-60, -50, 22), (70, 60, 28), (60, -70, 16),
                                     (-80, 70, 18), (10, 95, 12)]):
        g.cylinder(f"CraterFloor{i}", (cx, 0.03, cz), 2 * r, 0.05, "Map_RockDark", solid=False,
                   sides=18)
        n = int(r * 1.2)
        for k in range(n):
            a = 2 * math.pi * k / n
            g.dome(f"Rim{i}{k:02d}", (cx + r * math.cos(a), -0.6, cz + r * math.sin(a)),
                   rng.uniform(5, 8), rng.uniform(3, 5), "Map_Rock")
    for i in range(20):
        props.rock(g, f"Boulder{i:02d}", rng.uniform(-110, 110), rng.uniform(-110, 110),
                   size=rng.uniform(0.6, 2.0), mat="Map_Rock")
    base = g.group("Base")
    dome_module(base, "Habitat", 0, 20, 18)
    dome_module(base, "Lab", 26, 14, 12)
    dome_module(base, "Greenhouse", -24, 16, 12)
    base.box("TunnelE", (13, 1.5, 17), (8, 2.6, 3), "Map_SpaceHull")
    base.box("TunnelW", (-13, 1.5, 18), (8, 2.6, 3), "Map_SpaceHull")
    base.dome("Plants", (-24, 3.6, 16), 8, 3, "Map_Plant", solid=False)
    base.cylinder("Pad", (0, 0.2, -35), 30, 0.4, "Map_Concrete", sides=16)
    rocket = base.group("Rocket", pos=(0, 0.4, -35))
    rocket.cylinder("Body", (0, 12, 0), 5, 20, "Map_White", sides=14)
    rocket.cylinder("Band", (0, 16, 0), 5.1, 2, "Map_Red", sides=14, solid=False)
    rocket.cone("Nose", (0, 25, 0), 5, 6, "Map_Red", solid=False)
    for k in range(4):
        a = k * math.pi / 2
        rocket.box(f"Fin{k}", (3 * math.cos(a), 3, 3 * math.sin(a)), (0.4, 6, 3), "Map_Red",
                   yaw=-math.degrees(a))
    tower = base.group("LaunchTower", pos=(9, 0.4, -35))
    tower.box("Frame", (0, 13, 0), (3, 26, 3), "Map_MetalDark")
    tower.box("Arm", (-3.5, 20, 0), (5, 0.6, 1.2), "Map_MetalDark", solid=False)
    dish = base.group("Antenna", pos=(45, 0, 40))
    dish.pole("Mast", (0, 4, 0), 0.8, 8, "Map_Metal")
    dish.add(Node("Dish", pos=(0, 9, 0), rot=(-40, 30, 0), scale=(10, 1.5, 10),
                  components=[{"type": "MeshRenderer", "mesh": "Sphere",
                               "materials": ["Map_WallWhite"]}]))
    for i in range(6):
        p = base.group(f"Solar{i}", pos=(-55 + (i % 3) * 10, 0, -10 + (i // 3) * 10))
        p.pole("Post", (0, 1, 0), 0.3, 2, "Map_Metal")
        p.box("Panel", (0, 2.2, 0), (7, 0.2, 4), "Map_SolarPanel", pitch=-25, solid=False)
    rover = base.group("Rover", pos=(30, 0, -10), rot=(0, 30, 0))
    rover.box("Body", (0, 1.4, 0), (3.2, 1.2, 5), "Map_WallWhite")
    for k, (wx, wz) in enumerate([(-1.8, 1.6), (1.8, 1.6), (-1.8, -1.6), (1.8, -1.6)]):
        rover.add(Node(f"Wheel{k}", pos=(wx, 0.6, wz), scale=(1.2, 1.2, 1.2),
                       components=[{"type": "MeshRenderer", "mesh": "Wheel",
                                    "materials": ["Map_Tyre"]}]))
    base.pole("Flag", (-8, 3, -8), 0.15, 6, "Map_Metal", solid=False)
    base.box("FlagCloth", (-7, 5.2, -8), (2, 1.2, 0.05), "Map_Blue", solid=False)
    for x, z in [(0, 0), (-30, -10), (30, 0), (-60, -50), (70, 60), (60, -70), (-80, 70),
                 (-20, -70), (90, 0), (-95, 10), (20, 60), (40, -40)]:
        lv.respawn(x, z)
    for x, z in [(0, 8), (-60, -50 + 8), (70, 52), (-90, -90), (95, -95)]:
        lv.heart(x, z)
    for x, z in [(10, -10), (-40, 40), (50, 20), (-10, 90), (80, -30)]:
        lv.ammo_box(x, z)
    lv.limits(objects=100, vehicles=10)
    return lv


def space_station():
    """Decks of an orbital station in the open: a hub, ring segments, docking arms and solar
    wings, joined by bridges over the void."""
    lv = Level("SpaceStation", 180, 180, dict(SKIES["space"]))
    rng = random.Random(1024)
    lv.sun = (40, 120)
    lv.sun_color = "#FFFFFF"
    lv.sun_intensity = 1.15
    props.boundary(lv, height=80, inset=1, name="Limit")
    starfield(lv, rng)
    sky = lv.group("Sky")
    sky.add(Node("Planet", pos=(0, -420, 380), scale=(520, 520, 520),
                 components=[{"type": "MeshRenderer", "mesh": "Sphere",
                              "materials": ["Map_Planet"], "castShadows": False}]))
    g = lv.group("Station")
    g.cylinder("HubDeck", (0, -0.5, 0), 44, 1, "Map_DeckPlates", sides=20)
    g.cylinder("Hub", (0, 6, 0), 16, 12, "Map_SpaceHull", sides=16)
    g.dome("HubDome", (0, 12, 0), 16, 8, "Map_Glass")
    g.cylinder("HubGlow", (0, 1.2, 0), 16.4, 0.6, "Map_Neon", solid=False, sides=16)
    # Every deck edge over the void has a rail, open only where a walkway joins: a player who
    # steers wide must not drop off the station at the first corner.
    hub_rail, spoke_gap, arcs = 21.2, 5.8, 4
    for i in range(8):
        for k in range(arcs):
            span = 45 - 2 * spoke_gap
            b0 = math.radians(45 * i + spoke_gap + span * k / arcs)
            b1 = math.radians(45 * i + spoke_gap + span * (k + 1) / arcs)
            rail(g, f"HubRail{i}_{k}", hub_rail * math.cos(b0), hub_rail * math.sin(b0),
                 hub_rail * math.cos(b1), hub_rail * math.sin(b1))
    # Eight ring decks around the hub, linked to it and to each other.
    r = 62
    half_x, half_z, walk = 14, 10, 4
    # Where a bridge to the next deck crosses the deck's side, in the deck's own frame.
    bridge_z0, bridge_z1 = -5.0, -0.45
    dock_deck = 6
    for i in range(8):
        a = 2 * math.pi * i / 8
        x, z = r * math.cos(a), r * math.sin(a)
        deck = g.group(f"RingDeck{i}", pos=(x, 0, z), rot=(0, 90 - math.degrees(a), 0))
        deck.slab("Deck", -14, -10, 14, 10, 0, 1, "Map_DeckPlates")
        if i == dock_deck:
            # The docking arm leaves the outer edge here.
            rail(deck, "RailOutA", -half_x, half_z, -6.2, half_z)
            rail(deck, "RailOutB", 6.2, half_z, half_x, half_z)
        else:
            rail(deck, "RailOut", -half_x, half_z, half_x, half_z)
        gap = walk / 2 + 0.15
        rail(deck, "RailInA", -half_x, -half_z, -gap, -half_z)
        rail(deck, "RailInB", gap, -half_z, half_x, -half_z)
        for side in (-1, 1):
            tag = "A" if side < 0 else "B"
            rail(deck, f"RailSide{tag}0", side * half_x, -half_z, side * half_x, bridge_z0)
            rail(deck, f"RailSide{tag}1", side * half_x, bridge_z1, side * half_x, half_z)
        deck.box("Module", (8, 3, 4), (10, 6, 8), "Map_SpaceHull" if i % 2 else "Map_WallWhite")
        deck.box("ModuleLight", (8, 5.5, -0.05), (8, 0.3, 0.1), "Map_Neon", solid=False)
        for k in range(3):
            deck.box(f"Crate{k}", (-8 + k * 2.2, 1.0, 6), (2, 2, 2), "Map_SpaceDark")
        # Bridge to the hub.
        g.box(f"Spoke{i}", ((r / 2 + 5) * math.cos(a), -0.5, (r / 2 + 5) * math.sin(a)),
              (4, 1, r - 28), "Map_Metal", yaw=90 - math.degrees(a))
        ca, sa = math.cos(a), math.sin(a)
        walkway_rails(g, f"SpokeRail{i}", (19 * ca, 19 * sa), (53 * ca, 53 * sa), walk,
                      lambda px, pz: math.hypot(px, pz) - hub_rail,
                      lambda px, pz: px * ca + pz * sa - (r - half_z))
        # Bridge to the next deck.
        a2 = 2 * math.pi * (i + 1) / 8
        mx, mz = r * math.cos((a + a2) / 2) * 0.97, r * math.sin((a + a2) / 2) * 0.97
        length = 2 * r * math.sin(math.pi / 8) - 24
        g.box(f"RingBridge{i}", (mx, -0.5, mz), (4, 1, length),
              "Map_Metal", yaw=-math.degrees((a + a2) / 2))
        m = (a + a2) / 2
        dx, dz = -math.sin(m) * length / 2, math.cos(m) * length / 2
        c2, s2 = math.cos(a2), math.sin(a2)
        # A deck's side lies half_x along its own tangent (sin a, -cos a) from its centre.
        walkway_rails(g, f"RingBridgeRail{i}", (mx - dx, mz - dz), (mx + dx, mz + dz), walk,
                      lambda px, pz: half_x + ((px - x) * sa - (pz - z) * ca),
                      lambda px, pz: (px - r * c2) * s2 - (pz - r * s2) * c2 - half_x)
    # Solar wings and docking arms reaching out beyond the ring.
    for i in range(4):
        a = 2 * math.pi * i / 4 + math.pi / 8
        x, z = 86 * math.cos(a), 86 * math.sin(a)
        wing = g.group(f"SolarWing{i}", pos=(x, -2, z), rot=(0, 90 - math.degrees(a), 0))
        wing.box("Panel", (0, 0, 0), (24, 0.4, 12), "Map_SolarPanel")
        wing.box("Spar", (0, 0.3, 0), (26, 0.3, 0.6), "Map_Metal", solid=False)
        g.box(f"WingBoom{i}", (71 * math.cos(a), -1.6, 71 * math.sin(a)), (1.2, 1.2, 20),
              "Map_Metal", yaw=90 - math.degrees(a), solid=False)
    dock = g.group("DockingArm", pos=(0, 0, -80))
    dock.slab("Deck", -6, -10, 6, 10, 0, 1, "Map_DeckPlates")
    # From the ring deck's outer edge (z 8 here) out to the shuttle's port.
    for side, tag in ((-1, "A"), (1, "B")):
        rail(dock, f"Rail{tag}", side * 6, 8, side * 6, -10)
        rail(dock, f"RailEnd{tag}", side * 6, -10, side * 4, -10)
    dock.box("Port", (0, 3, -9), (8, 6, 2), "Map_SpaceHull")
    dock.cylinder("Shuttle", (0, 3, -19), 6, 12, "Map_WallWhite", sides=12)
    for i in range(8):
        a = 2 * math.pi * (i + 0.5) / 8
        g.sphere(f"BeaconLight{i}", (74 * math.cos(a), 1.5, 74 * math.sin(a)), 0.8,
                 "Map_SignalRed" if i % 2 else "Map_SignalGreen", solid=False)
    for i in range(8):
        a = 2 * math.pi * i / 8
        lv.respawn(r * math.cos(a) - 4 * math.sin(a), r * math.sin(a) + 4 * math.cos(a),
                   floor=0)
    for i in range(4):
        a = 2 * math.pi * i / 4 + 0.3
        lv.respawn(14 * math.cos(a), 14 * math.sin(a), floor=0)
    for i in range(5):
        a = 2 * math.pi * i / 5
        lv.heart(60 * math.cos(a + 0.3), 60 * math.sin(a + 0.3))
    for i in range(5):
        a = 2 * math.pi * i / 5 + 0.6
        lv.ammo_box(18 * math.cos(a), 18 * math.sin(a))
    lv.overview((-40, 95, -130), (0, 0, 0), fov=60)
    lv.limits(objects=80, vehicles=6)
    return lv


def space_hangar():
    """A hangar for spacecraft: ships on their pads, gantries and catwalks, cargo, and the
    great door open to space behind a force field."""
    lv = Level("SpaceHangar", 120, 90, dict(SKIES["space"]), interior=True)
    rng = random.Random(1025)
    lv.sun_color = "#E8F0FF"
    starfield(lv, rng, count=80)
    sky = lv.group("Sky")
    sky.add(Node("Planet", pos=(150, 60, 700), scale=(260, 260, 260),
                 components=[{"type": "MeshRenderer", "mesh": "Sphere",
                              "materials": ["Map_PlanetRed"], "castShadows": False}]))
    g = lv.group("Hangar")
    w, d, h = 120, 90, 30
    g.slab("Floor", -w / 2 - 1, -d / 2 - 1, w / 2 + 1, d / 2 + 1, 0, 1, "Map_DeckPlates")
    g.box("WallSouth", (0, h / 2, -d / 2 - 0.5), (w + 2, h, 1), "Map_SpaceDark")
    g.box("WallEast", (w / 2 + 0.5, h / 2, 0), (1, h, d), "Map_SpaceDark")
    g.box("WallWest", (-w / 2 - 0.5, h / 2, 0), (1, h, d), "Map_SpaceDark")
    # The north side is the open door: frame, force field and the stars beyond.
    g.box("DoorTop", (0, h - 3, d / 2 + 0.5), (w + 2, 6, 1), "Map_SpaceDark")
    g.box("DoorJambW", (-w / 2 + 5, h / 2, d / 2 + 0.5), (10, h, 1), "Map_SpaceDark")
    g.box("DoorJambE", (w / 2 - 5, h / 2, d / 2 + 0.5), (10, h, 1), "Map_SpaceDark")
    g.box("ForceField", (0, (h - 6) / 2, d / 2 + 0.5), (w - 20, h - 6, 0.3), "Map_ForceField")
    g.box("DoorStripes", (0, 0.05, d / 2 - 2), (w - 20, 0.05, 3), "Map_Hazard", solid=False)
    g.quad_down("Ceiling", (0, h, 0), (w, d), "Map_SpaceDark")
    g.add(Node("CeilingSolid", pos=(0, h + 0.5, 0), scale=(w + 2, 1, d + 2),
               components=[{"type": "BoxCollider"}]))
    for i in range(5):
        g.box(f"LightStrip{i}", (-48 + i * 24, h - 0.1, 0), (2, 0.1, d - 10), "Map_CeilingLight",
              solid=False)
    for i in range(6):
        g.box(f"WallLight{i}", (-50 + i * 20, 8, -d / 2 + 0.05), (6, 0.6, 0.1), "Map_Neon",
              solid=False)

    def ship(name, x, z, yaw, hull, size):
        s = g.group(name, pos=(x, 0, z), rot=(0, yaw, 0))
        s.cylinder("Pad", (0, 0.2, 0), 22 * size, 0.4, "Map_Hazard", sides=16)
        s.add(Node("Body", pos=(0, 4 * size, 0), rot=(90, 0, 0),
                   scale=(5 * size, 8 * size, 3.5 * size),
                   components=[{"type": "MeshRenderer", "mesh": "Cylinder",
                                "materials": [hull]},
                               {"type": "CapsuleCollider", "radius": 0.5, "height": 2}]))
        s.sphere("Cockpit", (0, 5.2 * size, 6 * size), 3.2 * size, "Map_Glass", solid=False)
        s.ramp("WingL", (-5 * size, 3.5 * size, -1 * size), (6 * size, 0.6 * size, 8 * size),
               hull, yaw=90)
        s.ramp("WingR", (5 * size, 3.5 * size, -1 * size), (6 * size, 0.6 * size, 8 * size),
               hull, yaw=270)
        s.cylinder("EngineL", (-2 * size, 4 * size, -8.5 * size), 1.6 * size, 1.4 * size,
                   "Map_Neon", solid=False)
        s.cylinder("EngineR", (2 * size, 4 * size, -8.5 * size), 1.6 * size, 1.4 * size,
                   "Map_Neon", solid=False)
        s.box("Fin", (0, 7 * size, -6 * size), (0.4 * size, 4 * size, 3 * size), hull,
              solid=False)
        for k, (lx, lz) in enumerate([(-2, 4), (2, 4), (0, -5)]):
            s.pole(f"Strut{k}", (lx * size, 1.2 * size, lz * size), 0.5 * size, 2.4 * size,
                   "Map_MetalDark")
        return s

    ship("ShipA", -30, 5, 20, "Map_WallWhite", 1.2)
    ship("ShipB", 28, 12, -15, "Map_Orange", 1.0)
    ship("ShipC", 0, -25, 90, "Map_WallBlue", 0.8)
    # Catwalk along the south wall, reached by stairs.
    g.slab("Catwalk", -55, -44, 55, -38, 10, 0.5, "Map_Metal")
    g.box("CatwalkRail", (0, 11, -38), (110, 1, 0.2), "Map_Hazard")
    props.stairs(g, "CatwalkStairs", 50, -36, 4, 10, 14, yaw=180, mat="Map_Metal", step=0.3)
    for i in range(4):
        gantry = g.group(f"Gantry{i}", pos=(-45 + i * 30, 0, 30))
        gantry.box("LegL", (-6, 9, 0), (1, 18, 1), "Map_Crane")
        gantry.box("LegR", (6, 9, 0), (1, 18, 1), "Map_Crane")
        gantry.box("Beam", (0, 18.5, 0), (13, 1, 1.2), "Map_Crane")
    for i in range(14):
        x, z = rng.uniform(-55, 55), rng.uniform(-40, -30)
        props.crate(g, f"Cargo{i:02d}", x, z, size=rng.choice([2, 2.5, 3]),
                    mat=rng.choice(["Map_SpaceDark", "Map_Hazard", "Map_Metal"]))
    for i in range(5):
        g.cylinder(f"FuelTank{i}", (56, 3, -20 + i * 8), 4, 6, "Map_Metal", sides=12)
    for x, z in [(-50, 0), (-10, 10), (10, 0), (45, -5), (-40, 30 - 10), (20, 35), (-20, 38),
                 (0, -40 + 6), (-50, -25), (45, 30), (15, -10), (-15, -10)]:
        lv.respawn(x, z)
    lv.respawn(0, -41, floor=10)
    for x, z in [(-30, -15), (30, -5), (0, 30), (-40, -41)]:
        lv.heart(x, z, floor=10 if z == -41 else 0)
    for x, z in [(40, 20), (-45, 10), (10, -15), (30, -41)]:
        lv.ammo_box(x, z, floor=10 if z == -41 else 0)
    lv.overview((0, 27, -43), (0, 0, 18), fov=72)
    lv.limits(objects=80, vehicles=6)
    return lv


MAPS = {"Space": space, "SpaceStation": space_station, "SpaceHangar": space_hangar}
