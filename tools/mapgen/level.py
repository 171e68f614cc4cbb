"""One map scene: its surroundings, camera, arena, pickups and geometry groups."""

import math

from scene import (ARENA, HIDDEN_POINT, PICKUP_LAYER, RESPAWN_CONTAINER, ZOMBIE_CONTAINER, Node,
                   num, renderer, vec)

# Weapons lying about, by shop id, handed out in turn over every other ammunition box (floating
# above it, where a character running over the box takes both).
GUN_PICKUPS = ["shotgun", "chainsaw", "machine_gun", "mini_rpg", "revolver", "sniper_rifle",
               "flamethrower", "grenade_gun", "scifi_blaster", "bottle_gun", "pistol"]
GUN_ABOVE_AMMO = 1.1
# Boxes float this far above their floor.
AMMO_LIFT = 0.35
# Fuel barrels and gas bottles stand this far to the side of every other ammunition box, with
# view identifiers from here up (the match controller's is 1; players' start at 1000).
EXPLODABLE_BESIDE_AMMO = 2.4
EXPLODABLE_FIRST_VIEW_ID = 200
VEHICLE_FIRST_VIEW_ID = 400
PROPS_LAYER = "Props"

# Where characters wait while a match is over: a closed room well below and beside the map.
HIDDEN_ROOM_DEPTH = -50
# One place in the hidden room for each of up to twelve waiting players, two units apart, so that
# nobody is put into another (the room is 8 x 8 inside).
HIDDEN_PLACES_X = (-3, -1, 1, 3)
HIDDEN_PLACES_Z = (-2, 0, 2)
RESPAWN_LIFT = 0.6  # points float a little above the floor; characters drop onto it


class Level:
    def __init__(self, name, width, depth, sky, interior=False):
        """`width` x `depth` is the playable area around the origin (x and z)."""
        self.name = name
        self.width = width
        self.depth = depth
        self.interior = interior
        self.sky = sky
        self.roots = []
        self.respawns = []
        self.zombie_points = []
        self.hearts = []
        self.ammo = []
        self.vehicles = []
        self.arena_fields = {"maxInvObjectsCount": 100, "maxVehiclesCount": 10,
                             "isNavMeshArena": False}
        self.camera = None
        self.sun = (50, -35)
        self.sun_color = None
        self.sun_intensity = 1
        self.geometry = Node("Level")
        # What lies beyond the map up to the horizon (drawn only): a material and its height.
        self.surroundings = None

    # ---- content --------------------------------------------------------------------------

    def group(self, name):
        return self.geometry.group(name)

    def respawn(self, x, z, floor=0.0, yaw=0):
        self.respawns.append(((x, floor + RESPAWN_LIFT, z), yaw))

    def zombie_spawn(self, x, z, floor=0.0):
        self.zombie_points.append((x, floor + RESPAWN_LIFT, z))

    def heart(self, x, z, floor=0.0):
        self.hearts.append((x, floor + 1.0, z))

    def ammo_box(self, x, z, floor=0.0):
        self.ammo.append((x, floor + AMMO_LIFT, z))

    def vehicle(self, template, x, z, yaw=0, floor=0.0):
        """A drivable vehicle of the map: a copy of its template with a view of the map's own."""
        self.vehicles.append((template, (x, floor, z), yaw))

    def limits(self, objects=100, vehicles=10, navmesh=False):
        self.arena_fields = {"maxInvObjectsCount": objects, "maxVehiclesCount": vehicles,
                             "isNavMeshArena": navmesh}

    def overview(self, pos, look_at, fov=60):
        self.camera = (pos, look_at, fov)

    # ---- output ---------------------------------------------------------------------------

    def to_json(self):
        objs = [self._environment(), self._sun(), self._camera(), self._arena(),
                self._game_controller(), TemplateNode("WeaponsPool"), TemplateNode("GameWindow"), self._pickups(),
                self._explodables(), self._vehicles(), self._vehicle_controls(), self.geometry,
                self._hidden_room()]
        if self.zombie_points:
            # Brings the zombies of a survival match to the spawn points.
            objs.append(Node("ZombieManager", components=[{"type": "ZombieManager"}]))
        if self.surroundings:
            mat, y = self.surroundings
            if mat.endswith("Ground"):
                mat += "Far"
            objs.append(Node("Surroundings", pos=(0, y, 0), scale=(240, 1, 240),
                             components=[renderer("Plane", mat, shadows=False)]))
        return {"objects": [o.to_json() for o in objs]}

    def _environment(self):
        fields = {"type": "RenderSettings"}
        fields.update(self.sky)
        return Node("Environment", components=[fields])

    def _sun(self):
        pitch, yaw = self.sun
        light = {"type": "Light"}
        if self.sun_color:
            light["color"] = self.sun_color
        if self.sun_intensity != 1:
            light["intensity"] = self.sun_intensity
        return Node("Sun", rot=(pitch, yaw, 0), components=[light])

    def _camera(self):
        if self.camera:
            pos, look, fov = self.camera
        else:
            # From the south-west corner, high enough to see the whole map.
            span = max(self.width, self.depth)
            pos = (-self.width * 0.42, span * 0.3, -self.depth * 0.72)
            look = (0, 0, self.depth * 0.18)
            fov = 55
        pitch, yaw = look_angles(pos, look)
        # The overview until the local player is there; then the player cameras take it over,
        # third person first, and the switch beside them chooses between them. Shots stop at
        # characters, vehicles, props and the map itself; all but characters push the
        # third-person camera in.
        shot_layers = ["Default", "Player", "Vehicles", "Props"]
        obstacle_layers = ["Default", "Vehicles", "Props"]
        return Node("MainCamera", tag="MainCamera", pos=pos, rot=(pitch, yaw, 0),
                    components=[{"type": "Camera", "fieldOfView": fov, "farClipPlane": 1500},
                                {"type": "AudioListener"},
                                {"type": "TPSCamera",
                                 "bulletsTargetLayerMask": shot_layers,
                                 "obstaclesLayerCast": obstacle_layers},
                                {"type": "FPSCamera", "enabled": False,
                                 "bulletsTargetLayerMask": shot_layers},
                                {"type": "CarCamera", "enabled": False},
                                {"type": "HeliCamera", "enabled": False},
                                {"type": "HorseCamera", "enabled": False},
                                {"type": "PlaneCamera", "enabled": False},
                                {"type": "CarOrPlayerSwitcher"}])

    def _vehicles(self):
        group = Node("Vehicles")
        for i, (template, pos, yaw) in enumerate(self.vehicles):
            # Named after the template, as the summaries report it.
            group.add(PlacedTemplate(template, template, pos, yaw,
                                     VEHICLE_FIRST_VIEW_ID + i))
        return group

    def _vehicle_controls(self):
        # The driving, flying and riding controls that the vehicle switch turns on; the keyboard
        # drives through them.
        return Node("VehicleControls", components=[
            {"type": "CarInputController"},
            {"type": "HeliInputController", "enabled": False},
            {"type": "PlaneInputController", "enabled": False},
            {"type": "HorseInputController", "enabled": False}])

    def _game_controller(self):
        # The match controller talks to the other clients through the map's view 1.
        return Node("GameController", components=[{"type": "NetworkView", "viewId": 1},
                                                  {"type": "GameController"}])

    def _arena(self):
        arena = Node(ARENA)
        fields = {"type": "ArenaScript",
                  "RespawnPointsContainer": f"{ARENA}/{RESPAWN_CONTAINER}",
                  "HiddenPoint": f"{ARENA}/{HIDDEN_POINT}"}
        points = arena.group(RESPAWN_CONTAINER)
        for i, (p, yaw) in enumerate(self.respawns):
            points.add(Node(f"Respawn{i + 1:02d}", pos=p, rot=(0, yaw, 0)))
        if self.zombie_points:
            fields["ZombieRespawnPointsContainer"] = f"{ARENA}/{ZOMBIE_CONTAINER}"
            zombies = arena.group(ZOMBIE_CONTAINER)
            for i, p in enumerate(self.zombie_points):
                zombies.add(Node(f"ZombieSpawn{i + 1:02d}", pos=p))
        fields.update(self.arena_fields)
        arena.components = [fields]
        hidden = arena.add(Node(HIDDEN_POINT, pos=self.hidden_room_origin(y=RESPAWN_LIFT)))
        places = [(x, z) for z in HIDDEN_PLACES_Z for x in HIDDEN_PLACES_X]
        for i, (x, z) in enumerate(places):
            hidden.add(Node(f"Place{i + 1:02d}", pos=(x, 0, z)))
        return arena

    def hidden_room_origin(self, y=0.0):
        return (-(self.width / 2 + 120), HIDDEN_ROOM_DEPTH + y, 0)

    def _hidden_room(self):
        x, y, z = self.hidden_room_origin()
        room = Node("HiddenRoom", pos=(x, y, z))
        m = "Map_Concrete"
        room.slab("Floor", -4, -4, 4, 4, 0, 1, m)
        room.slab("Roof", -4, -4, 4, 4, 4.5, 0.5, m)
        room.box("WallN", (0, 2, 4.25), (9, 4, 0.5), m)
        room.box("WallS", (0, 2, -4.25), (9, 4, 0.5), m)
        room.box("WallE", (4.25, 2, 0), (0.5, 4, 8), m)
        room.box("WallW", (-4.25, 2, 0), (0.5, 4, 8), m)
        return room

    def _explodables(self):
        """Fuel barrels and gas bottles beside every other ammunition box: networked scene
        objects that blow up when shot, with fixed view identifiers of their own."""
        props = Node("Explodables")
        for i, p in enumerate(self.ammo[1::2]):
            pos = (p[0] + EXPLODABLE_BESIDE_AMMO, p[1] - AMMO_LIFT, p[2])
            make = fuel_barrel_node if i % 2 == 0 else gas_bottle_node
            props.add(make(f"Explodable{i + 1:02d}", pos, EXPLODABLE_FIRST_VIEW_ID + i))
        return props

    def _pickups(self):
        pickups = Node("Pickups")
        for i, p in enumerate(self.hearts):
            pickups.add(heart_node(f"Heart{i + 1:02d}", p))
        for i, p in enumerate(self.ammo):
            pickups.add(ammo_node(f"Ammo{i + 1:02d}", p))
        for i, p in enumerate(self.ammo[::2]):
            gun = GUN_PICKUPS[i % len(GUN_PICKUPS)]
            pickups.add(gun_node(f"Gun{i + 1:02d}", (p[0], p[1] + GUN_ABOVE_AMMO, p[2]), gun))
        return pickups


class PlacedTemplate:
    """A copy of a template at a pose, its network view numbered by the map."""

    def __init__(self, template, name, pos, yaw, view_id):
        self.template, self.name, self.pos, self.yaw, self.view_id = template, name, pos, yaw, view_id

    def to_json(self):
        out = {"template": self.template, "name": self.name, "position": vec(self.pos)}
        if num(self.yaw) != 0:
            out["rotation"] = vec((0, self.yaw, 0))
        out["components"] = [{"type": "NetworkView", "override": True, "viewId": self.view_id}]
        return out


class TemplateNode:
    """A copy of a whole template: the game window (controls, crosshair, health, panels) and the
    weapons pool (projectiles and their effects)."""

    def __init__(self, template):
        self.template = template

    def to_json(self):
        return {"template": self.template}


def look_angles(pos, target):
    dx, dy, dz = (target[0] - pos[0], target[1] - pos[1], target[2] - pos[2])
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return num(pitch), num(yaw % 360)


def heart_node(name, pos):
    """Two lobes over a point, red and a little glowing, in a trigger the characters touch."""
    heart = Node(name, pos=pos, scale=(0.9, 0.9, 0.9), tag="Life", layer=PICKUP_LAYER,
                 components=[{"type": "LifeHeart"},
                             {"type": "SphereCollider", "isTrigger": True, "radius": 0.7}])
    heart.add(Node("LobeL", pos=(-0.2, 0.12, 0), scale=(0.5, 0.5, 0.4),
                   components=[renderer("Sphere", "Map_Heart")]))
    heart.add(Node("LobeR", pos=(0.2, 0.12, 0), scale=(0.5, 0.5, 0.4),
                   components=[renderer("Sphere", "Map_Heart")]))
    heart.add(Node("Point", pos=(0, -0.08, 0), rot=(0, 0, 45), scale=(0.5, 0.5, 0.38),
                   components=[renderer("Box", "Map_Heart")]))
    return heart


def gun_node(name, pos, gun_id):
    """A weapon to take: a dark gun shape over the box, in a trigger that names the weapon."""
    gun = Node(name, pos=pos, tag="PickupGun", layer=PICKUP_LAYER,
               components=[{"type": "ShopItem", "id": gun_id},
                           {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1.0, 1.2]}])
    gun.add(Node("Barrel", pos=(0, 0.08, 0.1), scale=(0.14, 0.16, 0.7),
                 components=[renderer("Box", "Map_Black")]))
    gun.add(Node("Grip", pos=(0, -0.12, -0.12), rot=(15, 0, 0), scale=(0.12, 0.3, 0.14),
                 components=[renderer("Box", "Map_Grey")]))
    return gun


def explodable_components(view_id, collider):
    return [{"type": "NetworkView", "viewId": view_id}, {"type": "ExplodableObject"},
            {"type": "DamageReciver2"}, collider]


def fuel_barrel_node(name, pos, view_id):
    """A red drum with dark hoops, standing on the ground."""
    barrel = Node(name, pos=pos, layer=PROPS_LAYER,
                  components=explodable_components(
                      view_id, {"type": "CapsuleCollider", "radius": 0.45, "height": 1.3,
                                "center": [0, 0.65, 0]}))
    barrel.add(Node("Drum", pos=(0, 0.65, 0), scale=(0.9, 0.65, 0.9),
                    components=[renderer("Cylinder", "Map_Red")]))
    for j, y in enumerate((0.25, 1.05)):
        barrel.add(Node(f"Hoop{j + 1}", pos=(0, y, 0), scale=(0.94, 0.04, 0.94),
                        components=[renderer("Cylinder", "Map_Black")]))
    barrel.add(Node("Cap", pos=(0.2, 1.31, 0), scale=(0.14, 0.03, 0.14),
                    components=[renderer("Cylinder", "Map_MetalDark")]))
    return barrel


def gas_bottle_node(name, pos, view_id):
    """A tall yellow bottle with a domed top and a valve."""
    bottle = Node(name, pos=pos, layer=PROPS_LAYER,
                  components=explodable_components(
                      view_id, {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5,
                                "center": [0, 0.75, 0]}))
    bottle.add(Node("Body", pos=(0, 0.6, 0), scale=(0.55, 0.6, 0.55),
                    components=[renderer("Cylinder", "Map_Yellow")]))
    bottle.add(Node("Dome", pos=(0, 1.2, 0), scale=(0.55, 0.4, 0.55),
                    components=[renderer("Sphere", "Map_Yellow")]))
    bottle.add(Node("Valve", pos=(0, 1.45, 0), scale=(0.12, 0.12, 0.12),
                    components=[renderer("Cylinder", "Map_MetalDark")]))
    return bottle


def ammo_node(name, pos):
    box = Node(name, pos=pos, tag="Ammo", layer=PICKUP_LAYER,
               components=[{"type": "BoxCollider", "isTrigger": True, "size": [1.4, 1.2, 1.2]}])
    box.add(Node("Case", scale=(0.9, 0.5, 0.55), components=[renderer("Box", "Map_AmmoCase")]))
    box.add(Node("Lid", pos=(0, 0.27, 0), scale=(0.92, 0.06, 0.57),
                 components=[renderer("Box", "Map_AmmoLid")]))
    box.add(Node("Band", pos=(0, 0, -0.28), scale=(0.3, 0.3, 0.02),
                 components=[renderer("Box", "Map_AmmoBand")]))
    return box
