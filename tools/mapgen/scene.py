"""Building blocks of the map scenes: objects, primitive shapes with their colliders, and the
parts every map carries (sky, sun, overview camera, arena, pickups, hidden room)."""

import math

# Every map shares these names; the game code and the tests look for them.
ARENA = "Arena"
RESPAWN_CONTAINER = "RespawnPoints"
ZOMBIE_CONTAINER = "ZombieRespawnPoints"
HIDDEN_POINT = "HiddenPoint"

# Pickups stay out of aiming and shooting rays; the characters' trigger volumes still meet them.
PICKUP_LAYER = "Ignore Raycast"


def num(v):
    """A stable short spelling of a number for the JSON files."""
    r = round(float(v), 3)
    if r == 0:
        return 0
    if r == int(r):
        return int(r)
    return r


def vec(v):
    return [num(x) for x in v]


class Node:
    def __init__(self, name, pos=None, rot=None, scale=None, tag=None, layer=None,
                 components=None):
        self.name = name
        self.pos = pos
        self.rot = rot
        self.scale = scale
        self.tag = tag
        self.layer = layer
        self.components = components or []
        self.children = []

    def add(self, node):
        self.children.append(node)
        return node

    def group(self, name, pos=None, rot=None):
        return self.add(Node(name, pos=pos, rot=rot))

    def to_json(self):
        out = {"name": self.name}
        if self.tag:
            out["tag"] = self.tag
        if self.layer:
            out["layer"] = self.layer
        if self.pos is not None and any(num(x) != 0 for x in self.pos):
            out["position"] = vec(self.pos)
        if self.rot is not None and any(num(x) != 0 for x in self.rot):
            out["rotation"] = vec(self.rot)
        if self.scale is not None and any(num(x) != 1 for x in self.scale):
            out["scale"] = vec(self.scale)
        if self.components:
            out["components"] = self.components
        if self.children:
            out["children"] = [c.to_json() for c in self.children]
        return out

    # ---- shapes -------------------------------------------------------------------------------
    # Positions are the centre of the shape in the parent's space; `yaw` turns about y.

    def box(self, name, center, size, mat, yaw=0, pitch=0, roll=0, solid=True):
        comps = [renderer("Box", mat)]
        if solid:
            comps.append({"type": "BoxCollider"})
        return self.add(Node(name, pos=center, rot=(pitch, yaw, roll), scale=size,
                             components=comps))

    def slab(self, name, x0, z0, x1, z1, top, thickness, mat, solid=True):
        """A flat box between two corners whose top face is at `top`."""
        return self.box(name, ((x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2),
                        (abs(x1 - x0), thickness, abs(z1 - z0)), mat, solid=solid)

    def cylinder(self, name, center, diameter, height, mat, solid=True, sides=12):
        comps = [renderer("Cylinder", mat)]
        if solid:
            comps.append(prism_collider(sides))
        return self.add(Node(name, pos=center, scale=(diameter, height / 2, diameter),
                             components=comps))

    def pole(self, name, center, diameter, height, mat, solid=True):
        """A thin cylinder; its box collider is close enough and cheaper."""
        comps = [renderer("Cylinder", mat)]
        if solid:
            comps.append({"type": "BoxCollider", "size": [0.8, 2, 0.8]})
        return self.add(Node(name, pos=center, scale=(diameter, height / 2, diameter),
                             components=comps))

    def sphere(self, name, center, diameter, mat, solid=True, scale=None):
        comps = [renderer("Sphere", mat)]
        if solid:
            comps.append({"type": "SphereCollider"})
        return self.add(Node(name, pos=center, scale=scale or (diameter,) * 3, components=comps))

    def cone(self, name, center, diameter, height, mat, solid=True):
        comps = [renderer("Cone", mat)]
        if solid:
            comps.append(cone_collider())
        return self.add(Node(name, pos=center, scale=(diameter, height, diameter),
                             components=comps))

    def dome(self, name, center, diameter, height, mat, depth=None, solid=True):
        """A flattened sphere (hills, islands, dunes); `depth` stretches it along z."""
        comps = [renderer("Sphere", mat)]
        if solid:
            # Small domes need fewer faces for the same closeness to the drawn surface.
            big = max(diameter, depth or 0) >= 12
            comps.append(dome_collider(12, 8) if big else dome_collider(8, 5))
        return self.add(Node(name, pos=center, scale=(diameter, height, depth or diameter),
                             components=comps))

    def ramp(self, name, center, size, mat, yaw=0):
        """A wedge rising towards local +z (turned by `yaw`)."""
        return self.add(Node(name, pos=center, rot=(0, yaw, 0), scale=size,
                             components=[renderer("Ramp", mat), wedge_collider()]))

    def quad_down(self, name, center, size, mat):
        """A surface seen only from below (ceilings), so the overview from above looks in."""
        return self.add(Node(name, pos=center, rot=(-90, 0, 0), scale=(size[0], size[1], 1),
                             components=[renderer("Quad", mat, shadows=False)]))


def renderer(mesh, mat, shadows=True):
    r = {"type": "MeshRenderer", "mesh": mesh, "materials": [mat]}
    if not shadows:
        r["castShadows"] = False
    return r


def _sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def _cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def convex_collider(verts, faces):
    """A convex hull; its faces (polygons as vertex index lists) are also written as triangles,
    turned outwards, so the navigation mesh sees the solid's top."""
    centre = [sum(v[i] for v in verts) / len(verts) for i in range(3)]
    tris = []
    for face in faces:
        for k in range(1, len(face) - 1):
            a, b, c = face[0], face[k], face[k + 1]
            n = _cross(_sub(verts[b], verts[a]), _sub(verts[c], verts[a]))
            if _dot(n, _sub(verts[a], centre)) < 0:
                b, c = c, b
            tris += [a, b, c]
    return {"type": "MeshCollider", "convex": True, "vertices": [vec(v) for v in verts],
            "triangles": tris}


def prism_collider(sides):
    """A convex prism matching the unit cylinder mesh (diameter 1, height 2)."""
    verts = []
    for y in (-1, 1):
        for i in range(sides):
            a = 2 * math.pi * i / sides
            verts.append([0.5 * math.cos(a), y, 0.5 * math.sin(a)])
    faces = [list(range(sides)), list(range(sides, 2 * sides))]
    for i in range(sides):
        j = (i + 1) % sides
        faces.append([i, j, sides + j, sides + i])
    return convex_collider(verts, faces)


def cone_collider(sides=10):
    verts = [[0, 0.5, 0]]
    for i in range(sides):
        a = 2 * math.pi * i / sides
        verts.append([0.5 * math.cos(a), -0.5, 0.5 * math.sin(a)])
    faces = [list(range(1, sides + 1))]
    for i in range(sides):
        faces.append([0, 1 + i, 1 + (i + 1) % sides])
    return convex_collider(verts, faces)


def dome_collider(segments, rings):
    """A unit sphere as a convex hull, pushed out a little so that its flat faces lie about
    as far outside the drawn sphere as inside it."""
    r = 0.5 * (1 + 1 / math.cos(math.pi / segments)) / 2
    verts = [[0, -r, 0]]
    for j in range(1, rings):
        phi = math.pi * j / rings - math.pi / 2
        for i in range(segments):
            a = 2 * math.pi * i / segments
            verts.append([r * math.cos(phi) * math.cos(a), r * math.sin(phi),
                          r * math.cos(phi) * math.sin(a)])
    verts.append([0, r, 0])
    top = len(verts) - 1
    faces = []
    for i in range(segments):
        faces.append([0, 1 + i, 1 + (i + 1) % segments])
    for j in range(rings - 2):
        base = 1 + j * segments
        for i in range(segments):
            k = (i + 1) % segments
            faces.append([base + i, base + k, base + segments + k, base + segments + i])
    last = 1 + (rings - 2) * segments
    for i in range(segments):
        faces.append([top, last + i, last + (i + 1) % segments])
    return convex_collider(verts, faces)


def dome_top(center, diameter, height, x, z, depth=None):
    """Height of a dome's surface above the point (x, z); None outside it."""
    rx, ry, rz = diameter / 2, height / 2, (depth or diameter) / 2
    u = ((x - center[0]) / rx) ** 2 + ((z - center[2]) / rz) ** 2
    if u >= 1:
        return None
    return center[1] + ry * math.sqrt(1 - u)


def wedge_collider():
    h = 0.5
    verts = [[-h, -h, -h], [h, -h, -h], [-h, -h, h], [h, -h, h], [-h, h, h], [h, h, h]]
    faces = [[0, 1, 3, 2], [2, 3, 5, 4], [0, 1, 5, 4], [0, 2, 4], [1, 3, 5]]
    return convex_collider(verts, faces)
