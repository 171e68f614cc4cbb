"""The shared look of the maps: flat toy colours, a few textured grounds, and the skies."""

MATERIALS = {}


def _mat(name, color, texture=None, tiling=None, **extra):
    m = {"color": color}
    if texture:
        m["texture"] = texture
    if tiling:
        m["tiling"] = [tiling, tiling]
    m.update(extra)
    MATERIALS["Map_" + name] = m


# Big grounds: a built-in pattern tiled so one cell is a few units across.
_mat("GrassGround", "#62A83A", "Noise", 48)
_mat("DryGrassGround", "#9C9A58", "Noise", 48)
_mat("SandGround", "#E0C68A", "Noise", 40)
_mat("DirtGround", "#9A7650", "Noise", 40)
_mat("AsphaltGround", "#4A4D52", "Noise", 60)
_mat("ConcreteGround", "#93938C", "Grid", 30)
_mat("PlainGround", "#B4B8B4", "Grid", 43)  # the Empty map: 400 units, cells as far out
_mat("MoonGround", "#8E8C94", "Noise", 36)
_mat("SnowGround", "#E9EFF4", "Noise", 40)
_mat("SeaBed", "#C9B27A", "Noise", 30)
_mat("Carpet", "#6D7F99", "Grid", 24)
_mat("Parquet", "#C0905C", "Bricks", 16)
_mat("FloorTiles", "#958E82", "Checker", 10)
# Large pale stone slabs: a shade darker than white, so the sunlit floor does not glare and the
# screen's white controls stay visible over it.
_mat("MarbleFloor", "#9C958A", "Grid", 14)
_mat("DeckPlates", "#7C8590", "Grid", 20)
_mat("FieldCrops", "#C7B23E", "Stripes", 6)
_mat("Ploughed", "#7A5535", "Stripes", 8)

# The same grounds drawn out to the horizon (level.py's 2400-unit plane): tiled so that their
# cells keep the size they have on a map's own ground.
FAR_TILING = 2400 / 280
for _name in [n for n, m in MATERIALS.items() if n.endswith("Ground")]:
    _far = dict(MATERIALS[_name])
    _far["tiling"] = [round(_far["tiling"][0] * FAR_TILING)] * 2
    MATERIALS[_name + "Far"] = _far

# Flat colours.
for name, color in [
        ("Grass", "#5FA838"), ("Hill", "#4C8A2A"), ("SandHill", "#D2B172"), ("Dirt", "#8F6B46"), ("Sand", "#E4CB8F"), ("Rock", "#8A8580"),
        ("RockDark", "#6A6560"), ("Asphalt", "#45484D"), ("RoadLine", "#F2F2EE"),
        ("YellowLine", "#F2C530"), ("Sidewalk", "#BDB8AE"), ("Kerb", "#9C978E"),
        ("Concrete", "#A7A59F"), ("ConcreteDark", "#7D7B76"), ("Brick", "#A7553A"),
        ("Plaster", "#E9DDC2"), ("WallWhite", "#F1EFEA"), ("WallBlue", "#6E9CCB"),
        ("WallGreen", "#8CBF7A"), ("WallPink", "#E39AA7"), ("WallYellow", "#EBCB6A"),
        ("WallTeal", "#5FB5AE"), ("WallGrey", "#8F949A"), ("WallOrange", "#E2894B"),
        ("RoofRed", "#B8432F"), ("RoofGrey", "#5C6166"), ("RoofGreen", "#4F7D4B"),
        ("Wood", "#A8743F"), ("WoodDark", "#6B4526"), ("WoodLight", "#D2A86C"),
        ("Metal", "#A9B0B6"), ("MetalDark", "#5E656C"), ("Rust", "#9A5530"),
        ("Olive", "#6B7340"), ("OliveDark", "#4E5530"), ("Khaki", "#B8A678"),
        ("Sandbag", "#C4AE7C"), ("Leaves", "#3F8F3A"), ("LeavesDark", "#2F6E33"),
        ("LeavesLight", "#77B847"), ("Trunk", "#6E4A2C"), ("Red", "#D23B33"),
        ("Orange", "#EE8A2E"), ("Yellow", "#F3CF3A"), ("Blue", "#3C78D0"),
        ("NavyBlue", "#27406E"), ("Green", "#3FA14A"), ("Purple", "#8A55B8"),
        ("White", "#F4F4F2"), ("Black", "#2A2B2E"), ("Grey", "#8C8F93"), ("Pink", "#F08FB6"),
        ("Fabric", "#C0564C"), ("FabricBlue", "#4D6FA8"), ("FabricGreen", "#5E9A6B"),
        ("Hay", "#E0BF5C"), ("BarnRed", "#A8322B"), ("Chalkboard", "#2F4A3A"),
        ("Paper", "#F7F4EA"), ("Monitor", "#1E2430"), ("SpaceHull", "#C9CDD3"),
        ("SpaceDark", "#3A3F4A"), ("SolarPanel", "#233B7A"), ("Tyre", "#26262A"),
        ("Hull", "#7A4B2A"), ("Sail", "#EFE6CF"), ("Gold", "#E8B83A"), ("Lead", "#5A5F66"),
        ("Terminal", "#D8DDE2"), ("Cargo1", "#C2452F"), ("Cargo2", "#2F6FB3"),
        ("Cargo3", "#3F9A55"), ("Cargo4", "#E0A32E"), ("Crane", "#F0B429"),
        ("Hazard", "#F2C318"), ("Bookshelf", "#8B5A34"), ("Marble", "#E6E3DC"),
        ("Counter", "#3E4650"), ("Plant", "#4C9A48"), ("Pot", "#B8663E"),
]:
    _mat(name, color)

# Special surfaces.
_mat("Water", [0.2, 0.5, 0.8, 0.72], blend="Transparent", smoothness=0.9)
_mat("Glass", [0.62, 0.82, 0.95, 0.35], blend="Transparent", smoothness=0.9, doubleSided=True)
_mat("Window", "#355A7E", smoothness=0.8)
_mat("WindowLit", "#F4D98A", emission=[0.45, 0.38, 0.16, 1])
_mat("Lamp", "#FFF3C4", emission=[0.9, 0.85, 0.6, 1])
_mat("Neon", "#53E0FF", emission=[0.2, 0.75, 0.9, 1])
_mat("NeonPink", "#FF5FC8", emission=[0.85, 0.25, 0.65, 1])
_mat("Radioactive", "#7CFF4A", emission=[0.35, 0.9, 0.2, 1])
_mat("SignalRed", "#FF3B30", emission=[0.8, 0.1, 0.05, 1])
_mat("SignalGreen", "#37E05A", emission=[0.1, 0.8, 0.2, 1])
_mat("Lava", "#FF6A1F", emission=[0.9, 0.35, 0.05, 1])
_mat("Heart", "#F0303F", emission=[0.45, 0.05, 0.08, 1], smoothness=0.6)
_mat("AmmoCase", "#5E6B35")
_mat("AmmoLid", "#3F4824")
_mat("AmmoBand", "#E8C23A")

# Skies: RenderSettings fields. Below the horizon the sky takes the colour of the haze, so
# the land seems to reach the horizon.
SKIES = {
    "day": {"skyColor": "#4F8FDB", "horizonColor": "#CDE3F5", "groundColor": "#CDE3F5",
            "ambientSkyColor": "#8A9AB2", "ambientGroundColor": "#5E574C",
            "fog": True, "fogColor": "#CDE3F5", "fogStart": 140, "fogEnd": 520},
    "hot": {"skyColor": "#5C9BDD", "horizonColor": "#EBDDBE", "groundColor": "#E6DCC4",
            "ambientSkyColor": "#9AA2AE", "ambientGroundColor": "#6E6048",
            "fog": True, "fogColor": "#E6DCC4", "fogStart": 150, "fogEnd": 560},
    "sea": {"skyColor": "#3D8BE0", "horizonColor": "#BFE6F7", "groundColor": "#BFE6F7",
            "ambientSkyColor": "#8AA6C4", "ambientGroundColor": "#4C6A72",
            "fog": True, "fogColor": "#BFE6F7", "fogStart": 160, "fogEnd": 600},
    "dusk": {"skyColor": "#3B3F73", "horizonColor": "#F0A36A", "groundColor": "#C98E6E",
             "ambientSkyColor": "#6F6A8C", "ambientGroundColor": "#4A3E3A",
             "fog": True, "fogColor": "#C98E6E", "fogStart": 90, "fogEnd": 420},
    "gloom": {"skyColor": "#4C5A4E", "horizonColor": "#9AA58C", "groundColor": "#8E9882",
              "ambientSkyColor": "#6A7466", "ambientGroundColor": "#3E3C32",
              "fog": True, "fogColor": "#8E9882", "fogStart": 70, "fogEnd": 330},
    "space": {"skyColor": "#05060E", "horizonColor": "#1C1F3A", "groundColor": "#0A0A12",
              "ambientSkyColor": "#4A5068", "ambientGroundColor": "#2A2C38", "fog": False},
    "indoor": {"skyColor": "#9FB8CF", "horizonColor": "#E8EEF2", "groundColor": "#8A8070",
               "ambientSkyColor": "#A8ACB4", "ambientGroundColor": "#7C756A", "fog": False},
}

_mat("WindowDay", "#BFE3FA", emission=[0.55, 0.65, 0.72, 1])
_mat("CeilingLight", "#FFFFFF", emission=[0.85, 0.85, 0.8, 1])
_mat("Ceiling", "#E4E1DA", unlit=True)  # lit from below by the room, not the sun
_mat("Rug", "#B34D5E", "Stripes", 4)
_mat("TileWall", "#E8EEF0", "Grid", 6)
_mat("DeepSea", "#2D6FA6")
_mat("Stars", "#FFFFFF", emission=[1, 1, 1, 1])
_mat("Planet", "#3F7FD0", emission=[0.1, 0.2, 0.35, 1])
_mat("PlanetRed", "#C8643C", emission=[0.3, 0.12, 0.06, 1])
_mat("ForceField", [0.35, 0.85, 1.0, 0.25], blend="Transparent", doubleSided=True,
     emission=[0.1, 0.35, 0.45, 1])
