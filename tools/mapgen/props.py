"""Reusable pieces of scenery built from primitive shapes."""

import math

from scene import Node


def ground(level, mat, margin=30, top=0.0, thickness=2.0, surroundings=True):
    """The walkable floor of the whole map, reaching a little past its edges; the same land
    goes on to the horizon."""
    g = level.group("Ground")
    if surroundings:
        level.surroundings = (mat, top - 0.05)
    hw, hd = level.width / 2 + margin, level.depth / 2 + margin
    g.slab("Ground", -hw, -hd, hw, hd, top, thickness, mat)
    return g


def boundary(level, height=4.0, mat=None, inset=0.0, thickness=1.0, name="Boundary", floor=0.0):
    """Walls around the map so nobody walks off it; without a material they are unseen. They
    rise from `floor`, the lowest ground a player can walk on (a sea bed), to `height`."""
    b = level.group(name)
    hw, hd = level.width / 2 - inset, level.depth / 2 - inset
    y, tall = (floor + height) / 2, height - floor
    for n, c, s in [("North", (0, y, hd), (2 * hw + thickness, tall, thickness)),
                    ("South", (0, y, -hd), (2 * hw + thickness, tall, thickness)),
                    ("East", (hw, y, 0), (thickness, tall, 2 * hd)),
                    ("West", (-hw, y, 0), (thickness, tall, 2 * hd))]:
        if mat:
            b.box(n, c, s, mat)
        else:
            b.add(Node(n, pos=c, scale=s, components=[{"type": "BoxCollider"}]))
    return b


def tree(parent, name, x, z, size=1.0, floor=0.0, leaves="Map_Leaves"):
    t = parent.group(name, pos=(x, floor, z))
    t.pole("Trunk", (0, 1.2 * size, 0), 0.45 * size, 2.4 * size, "Map_Trunk")
    t.sphere("Crown", (0, 3.2 * size, 0), 2.8 * size, leaves)
    t.sphere("Crown2", (0.5 * size, 4.1 * size, 0.3 * size), 1.8 * size, leaves, solid=False)
    return t


def pine(parent, name, x, z, size=1.0, floor=0.0, leaves="Map_LeavesDark"):
    t = parent.group(name, pos=(x, floor, z))
    t.pole("Trunk", (0, 0.8 * size, 0), 0.4 * size, 1.6 * size, "Map_Trunk")
    t.cone("Low", (0, 2.4 * size, 0), 3.0 * size, 2.6 * size, leaves)
    t.cone("High", (0, 3.9 * size, 0), 2.0 * size, 2.2 * size, leaves, solid=False)
    return t


def palm(parent, name, x, z, size=1.0, floor=0.0):
    t = parent.group(name, pos=(x, floor, z))
    for i in range(4):
        t.pole(f"Trunk{i}", (0.12 * i * size, (0.8 + 1.6 * i) * size, 0), 0.4 * size, 1.7 * size,
               "Map_Trunk", solid=(i == 0))
    top = (0.5 * size, 6.4 * size, 0)
    for i in range(5):
        a = 72 * i
        t.box(f"Leaf{i}", (top[0] + 1.2 * size * math.sin(math.radians(a)), top[1] - 0.3 * size,
                           1.2 * size * math.cos(math.radians(a))),
              (0.7 * size, 0.12 * size, 2.8 * size), "Map_LeavesLight", yaw=a, pitch=18,
              solid=False)
    return t


def bush(parent, name, x, z, size=1.0, floor=0.0):
    return parent.sphere(name, (x, floor + 0.45 * size, z), 1.0, "Map_LeavesDark",
                         scale=(1.6 * size, 1.0 * size, 1.4 * size))


def rock(parent, name, x, z, size=1.0, floor=0.0, mat="Map_Rock", yaw=0):
    return parent.add(Node(name, pos=(x, floor + 0.3 * size, z), rot=(0, yaw, 0),
                           scale=(2.2 * size, 1.4 * size, 1.7 * size),
                           components=[{"type": "MeshRenderer", "mesh": "Sphere",
                                        "materials": [mat]}, {"type": "SphereCollider"}]))


def crate(parent, name, x, z, size=1.2, floor=0.0, yaw=0, mat="Map_WoodLight"):
    return parent.box(name, (x, floor + size / 2, z), (size, size, size), mat, yaw=yaw)


def barrel(parent, name, x, z, floor=0.0, mat="Map_Red"):
    return parent.cylinder(name, (x, floor + 0.6, z), 0.8, 1.2, mat, sides=10)


def lamp_post(parent, name, x, z, floor=0.0, yaw=0, height=5.0):
    p = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    p.pole("Post", (0, height / 2, 0), 0.18, height, "Map_MetalDark")
    p.box("Arm", (0, height - 0.1, 0.5), (0.12, 0.12, 1.0), "Map_MetalDark", solid=False)
    p.box("Lamp", (0, height - 0.25, 0.95), (0.4, 0.15, 0.5), "Map_Lamp", solid=False)
    return p


def car(parent, name, x, z, yaw=0, color="Map_Red", floor=0.0):
    """A parked car: scenery only (the drivable ones come from the sandbox)."""
    c = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    c.box("Body", (0, 0.65, 0), (1.8, 0.7, 4.2), color)
    c.box("Cabin", (0, 1.3, -0.2), (1.6, 0.6, 2.2), "Map_Window", solid=False)
    c.box("Roof", (0, 1.63, -0.2), (1.62, 0.08, 2.1), color, solid=False)
    for i, (wx, wz) in enumerate([(-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3)]):
        c.add(Node(f"Wheel{i}", pos=(wx, 0.35, wz), scale=(0.7, 0.7, 0.7),
                   components=[{"type": "MeshRenderer", "mesh": "Wheel",
                                "materials": ["Map_Tyre"]}]))
    return c


def truck(parent, name, x, z, yaw=0, color="Map_Blue", cargo="Map_WallWhite", floor=0.0):
    t = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    t.box("Cab", (0, 1.3, 3.2), (2.3, 2.0, 1.8), color)
    t.box("Glass", (0, 1.8, 4.12), (2.0, 0.7, 0.05), "Map_Window", solid=False)
    t.box("Cargo", (0, 1.8, -0.8), (2.4, 2.8, 6.0), cargo)
    for i, (wx, wz) in enumerate([(-1.1, 3.2), (1.1, 3.2), (-1.1, -2.0), (1.1, -2.0),
                                  (-1.1, -3.0), (1.1, -3.0)]):
        t.add(Node(f"Wheel{i}", pos=(wx, 0.45, wz), scale=(0.9, 0.9, 0.9),
                   components=[{"type": "MeshRenderer", "mesh": "Wheel",
                                "materials": ["Map_Tyre"]}]))
    return t


def fence_line(parent, name, x0, z0, x1, z1, height=1.2, mat="Map_WoodLight", post=2.5):
    """Posts and two rails between two points; the rails carry the collider."""
    f = parent.group(name)
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    f.box("RailLow", (cx, height * 0.35, cz), (0.12, 0.18, length), mat, yaw=yaw)
    f.box("RailHigh", (cx, height * 0.8, cz), (0.12, 0.18, length), mat, yaw=yaw)
    n = max(1, int(length / post))
    for i in range(n + 1):
        t = i / n
        f.box(f"Post{i}", (x0 + dx * t, height / 2, z0 + dz * t), (0.22, height, 0.22), mat,
              yaw=yaw, solid=False)
    return f


def wall_line(parent, name, x0, z0, x1, z1, height, thickness, mat, floor=0.0):
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    return parent.box(name, ((x0 + x1) / 2, floor + height / 2, (z0 + z1) / 2),
                      (thickness, height, length + thickness), mat, yaw=yaw)


def gable_house(parent, name, x, z, w, d, h, wall="Map_Plaster", roof="Map_RoofRed", yaw=0,
                floor=0.0, door="Map_WoodDark"):
    """A closed house with a pitched roof (ridge along x), a door and windows."""
    g = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    g.box("Walls", (0, h / 2, 0), (w, h, d), wall)
    rh = min(w, d) * 0.35
    g.ramp("RoofSouth", (0, h + rh / 2, -d / 4 - 0.15), (w + 0.6, rh, d / 2 + 0.3), roof)
    g.ramp("RoofNorth", (0, h + rh / 2, d / 4 + 0.15), (w + 0.6, rh, d / 2 + 0.3), roof, yaw=180)
    g.box("Door", (0, 1.05, -d / 2 - 0.03), (1.2, 2.1, 0.08), door, solid=False)
    for i, wx in enumerate([-w / 3, w / 3]):
        g.box(f"WindowS{i}", (wx, h * 0.6, -d / 2 - 0.03), (1.2, 1.0, 0.06), "Map_Window",
              solid=False)
        g.box(f"WindowN{i}", (wx, h * 0.6, d / 2 + 0.03), (1.2, 1.0, 0.06), "Map_Window",
              solid=False)
    return g


def block_building(parent, name, x, z, w, d, h, wall, yaw=0, floor=0.0, storey=3.2,
                   window="Map_Window", roof="Map_RoofGrey"):
    """A flat-roofed building with rows of windows on its four faces."""
    b = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    b.box("Body", (0, h / 2, 0), (w, h, d), wall)
    b.box("RoofEdge", (0, h + 0.2, 0), (w + 0.3, 0.4, d + 0.3), roof)
    rows = max(1, int((h - 1.0) / storey))
    for r in range(rows):
        y = 1.8 + r * storey
        if y > h - 0.8:
            break
        b.box(f"WinS{r}", (0, y, -d / 2 - 0.04), (w * 0.84, 1.1, 0.08), window, solid=False)
        b.box(f"WinN{r}", (0, y, d / 2 + 0.04), (w * 0.84, 1.1, 0.08), window, solid=False)
        b.box(f"WinE{r}", (w / 2 + 0.04, y, 0), (0.08, 1.1, d * 0.84), window, solid=False)
        b.box(f"WinW{r}", (-w / 2 - 0.04, y, 0), (0.08, 1.1, d * 0.84), window, solid=False)
    return b


def stairs(parent, name, x, z, width, rise, run, yaw=0, floor=0.0, mat="Map_Concrete",
           step=0.25):
    """Steps climbing `rise` over `run` towards local +z, from (x, z) at floor level."""
    s = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    n = max(1, int(math.ceil(rise / step)))
    depth = run / n
    for i in range(n):
        top = rise * (i + 1) / n
        s.box(f"Step{i:02d}", (0, top / 2, depth * (i + 0.5)), (width, top, depth), mat)
    return s


def watch_tower(parent, name, x, z, height=7.0, floor=0.0, mat="Map_Wood", yaw=0):
    t = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    for i, (lx, lz) in enumerate([(-1.6, -1.6), (1.6, -1.6), (-1.6, 1.6), (1.6, 1.6)]):
        t.box(f"Leg{i}", (lx, height / 2, lz), (0.35, height, 0.35), mat)
    t.box("Platform", (0, height + 0.15, 0), (4.2, 0.3, 4.2), mat)
    for i, (c, s) in enumerate([((0, height + 0.8, 2.0), (4.2, 1.0, 0.15)),
                                ((0, height + 0.8, -2.0), (4.2, 1.0, 0.15)),
                                ((2.0, height + 0.8, 0), (0.15, 1.0, 4.2)),
                                ((-2.0, height + 0.8, 0.9), (0.15, 1.0, 2.4))]):
        t.box(f"Rail{i}", c, s, mat)
    for i, (lx, lz) in enumerate([(-2, -2), (2, -2), (-2, 2), (2, 2)]):
        t.box(f"RoofPost{i}", (lx, height + 1.5, lz), (0.15, 2.4, 0.15), mat, solid=False)
    t.ramp("RoofA", (0, height + 3.1, -1.2), (5, 0.8, 2.6), "Map_RoofGreen")
    t.ramp("RoofB", (0, height + 3.1, 1.2), (5, 0.8, 2.6), "Map_RoofGreen", yaw=180)
    # A ladder-like climb: steep narrow steps up the open west side.
    stairs(t, "Stairs", -2.9, -2.2, 1.2, height, height * 1.1, floor=0, mat=mat, step=0.3)
    return t


def container(parent, name, x, z, yaw=0, floor=0.0, mat="Map_Cargo1", long=True):
    length = 12.0 if long else 6.0
    c = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    c.box("Box", (0, 1.3, 0), (2.5, 2.6, length), mat)
    for i in range(int(length / 1.5)):
        c.box(f"Rib{i}", (0, 1.3, -length / 2 + 0.75 + i * 1.5), (2.56, 2.5, 0.12), mat,
              solid=False)
    return c


def road(parent, name, x0, z0, x1, z1, width, lanes=True, mat="Map_Asphalt", top=0.02):
    """A strip of road with a dashed centre line."""
    r = parent.group(name)
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    r.box("Surface", (cx, top - 0.05, cz), (width, 0.1, length), mat, yaw=yaw, solid=False)
    if lanes:
        n = int(length / 6)
        for i in range(n):
            t = (i + 0.5) / n
            r.box(f"Dash{i:02d}", (x0 + dx * t, top + 0.005, z0 + dz * t), (0.25, 0.02, 2.5),
                  "Map_RoadLine", yaw=yaw, solid=False)
    return r


def flag_pole(parent, name, x, z, floor=0.0, flag="Map_Red", height=9.0):
    f = parent.group(name, pos=(x, floor, z))
    f.pole("Pole", (0, height / 2, 0), 0.15, height, "Map_Metal")
    f.box("Flag", (0, height - 0.8, 1.0), (0.05, 1.2, 2.0), flag, solid=False)
    return f


def sandbag_wall(parent, name, x, z, length, yaw=0, floor=0.0):
    s = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    for row in range(3):
        s.box(f"Row{row}", (0.2 * (row % 2), 0.2 + row * 0.38, 0), (length - row * 0.3, 0.4, 0.8),
              "Map_Sandbag", solid=False)
    s.add(Node("Block", pos=(0, 0.6, 0), scale=(length, 1.2, 0.8),
               components=[{"type": "BoxCollider"}]))
    return s


def ring(parent, name, cx, cz, radius, count, build):
    """Calls build(parent, name, x, z, yaw) at `count` points on a circle."""
    g = parent.group(name)
    for i in range(count):
        a = 2 * math.pi * i / count
        build(g, f"{name}{i:02d}", cx + radius * math.sin(a), cz + radius * math.cos(a),
              math.degrees(a))
    return g


def open_shed(parent, name, x, z, w, d, h, wall="Map_MetalDark", roof="Map_Metal", yaw=0,
              floor=0.0, door_width=None):
    """Three walls and a roof, open towards local -z (hangars, garages, barns)."""
    s = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    t = 0.5
    s.box("Back", (0, h / 2, d / 2 - t / 2), (w, h, t), wall)
    s.box("Left", (-w / 2 + t / 2, h / 2, 0), (t, h, d), wall)
    s.box("Right", (w / 2 - t / 2, h / 2, 0), (t, h, d), wall)
    dw = door_width or w * 0.8
    lintel = h * 0.15
    s.box("Lintel", (0, h - lintel / 2, -d / 2 + t / 2), (w, lintel, t), wall)
    side = (w - dw) / 2
    if side > 0.2:
        s.box("FrontL", (-w / 2 + side / 2, h / 2, -d / 2 + t / 2), (side, h, t), wall)
        s.box("FrontR", (w / 2 - side / 2, h / 2, -d / 2 + t / 2), (side, h, t), wall)
    rh = w * 0.18
    s.ramp("RoofL", (-w / 4 - 0.2, h + rh / 2, 0), (d + 0.6, rh, w / 2 + 0.4), roof, yaw=90)
    s.ramp("RoofR", (w / 4 + 0.2, h + rh / 2, 0), (d + 0.6, rh, w / 2 + 0.4), roof, yaw=270)
    return s


def plane_model(parent, name, x, z, yaw=0, floor=0.0, body="Map_WallWhite", trim="Map_Blue",
                size=1.0):
    """A parked airliner: fuselage, wings, tail and engines."""
    p = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    L, D = 30 * size, 3.6 * size
    y = 1.2 * size + D / 2
    p.add(Node("Fuselage", pos=(0, y, 0), rot=(90, 0, 0), scale=(D, L / 2, D),
               components=[{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [body]},
                           {"type": "CapsuleCollider", "radius": 0.5, "height": 2}]))
    p.sphere("Nose", (0, y, L / 2), D, body, solid=False, scale=(D, D, D * 1.4))
    p.add(Node("Stripe", pos=(0, y, 0), rot=(90, 0, 0), scale=(D * 1.01, L * 0.48, D * 0.3),
               components=[{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [trim]}]))
    p.box("Cockpit", (0, y + D * 0.25, L / 2 - 1.2 * size), (D * 0.7, D * 0.25, 1.4 * size),
          "Map_Window", solid=False)
    p.box("Wings", (0, y - D * 0.25, 1.0 * size), (34 * size, 0.5 * size, 5 * size), body)
    p.box("Stabiliser", (0, y + 0.2 * size, -L / 2 + 1.5 * size), (12 * size, 0.3 * size,
                                                                      3 * size), body)
    p.box("Fin", (0, y + D * 1.1, -L / 2 + 1.8 * size), (0.4 * size, 5 * size, 3.5 * size), trim)
    for i, ex in enumerate([-8 * size, 8 * size]):
        p.add(Node(f"Engine{i}", pos=(ex, y - D * 0.6, 2.5 * size), rot=(90, 0, 0),
                   scale=(1.8 * size, 1.6 * size, 1.8 * size),
                   components=[{"type": "MeshRenderer", "mesh": "Cylinder",
                                "materials": ["Map_Metal"]}]))
    for i, (gx, gz) in enumerate([(0, L / 2 - 3 * size), (-2.5 * size, 0), (2.5 * size, 0)]):
        p.pole(f"Gear{i}", (gx, 0.6 * size, gz), 0.3 * size, 1.2 * size, "Map_MetalDark",
               solid=False)
    return p


def track_loop(parent, name, points, width, mat="Map_Asphalt", kerbs=True, top=0.05,
               kerb_a="Map_Red", kerb_b="Map_White", walls=None, wall_offset=4.0):
    """A closed road through `points` (x, z): one surface box per segment, kerbs and optional
    barriers on both sides."""
    t = parent.group(name)
    n = len(points)
    for i in range(n):
        x0, z0 = points[i]
        x1, z1 = points[(i + 1) % n]
        dx, dz = x1 - x0, z1 - z0
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        # Each piece reaches a little into the next so the bends have no gaps.
        t.box(f"Road{i:03d}", (cx, top / 2, cz), (width, top, length + width * 0.35), mat,
              yaw=yaw, solid=False)
        nx, nz = dz / length, -dx / length  # to the right of the direction of travel
        if kerbs:
            for side in (-1, 1):
                off = side * (width / 2 + 0.6)
                t.box(f"Kerb{i:03d}{'L' if side < 0 else 'R'}",
                      (cx + nx * off, 0.08, cz + nz * off), (1.2, 0.16, length + 0.3),
                      kerb_a if i % 2 else kerb_b, yaw=yaw, solid=False)
        if walls:
            for side in (-1, 1):
                off = side * (width / 2 + wall_offset)
                t.box(f"Barrier{i:03d}{'L' if side < 0 else 'R'}",
                      (cx + nx * off, 0.5, cz + nz * off), (0.6, 1.0, length + 0.4), walls,
                      yaw=yaw)
    return t


def stadium_points(length, radius, count_straight=8, count_bend=12, cx=0.0, cz=0.0):
    """An oval of two straights (along x) joined by half circles."""
    pts = []
    half = length / 2
    for i in range(count_straight):
        pts.append((cx - half + length * i / count_straight, cz - radius))
    for i in range(count_bend):
        a = -math.pi / 2 + math.pi * i / count_bend
        pts.append((cx + half + radius * math.cos(a), cz + radius * math.sin(a)))
    for i in range(count_straight):
        pts.append((cx + half - length * i / count_straight, cz + radius))
    for i in range(count_bend):
        a = math.pi / 2 + math.pi * i / count_bend
        pts.append((cx - half + radius * math.cos(a), cz + radius * math.sin(a)))
    return pts


def polar_points(radius_at, count, cx=0.0, cz=0.0, sx=1.0, sz=1.0):
    """A closed curve r(angle), stretched by sx, sz."""
    pts = []
    for i in range(count):
        a = 2 * math.pi * i / count
        r = radius_at(a)
        pts.append((cx + sx * r * math.cos(a), cz + sz * r * math.sin(a)))
    return pts


def grandstand(parent, name, x, z, length, rows=6, yaw=0, floor=0.0, seat="Map_Blue"):
    """Stepped seating rising towards local +z, with a roof."""
    g = parent.group(name, pos=(x, floor, z), rot=(0, yaw, 0))
    for r in range(rows):
        top = 0.6 * (r + 1)
        g.box(f"Row{r}", (0, top / 2, r * 1.0 + 0.5), (length, top, 1.0),
              seat if r % 2 else "Map_Concrete")
    back = rows * 1.0
    g.box("Back", (0, 0.6 * rows + 1.5, back + 0.2), (length, 3.0 + 0.6 * rows, 0.4),
          "Map_Concrete")
    for i in range(5):
        g.pole(f"RoofPost{i}", (-length / 2 + length * i / 4, 0.6 * rows + 2.5, back),
               0.3, 5.0, "Map_Metal", solid=False)
    g.box("Roof", (0, 0.6 * rows + 5.0, back / 2), (length + 1, 0.3, back + 2), "Map_RoofGrey",
          pitch=-6)
    return g
