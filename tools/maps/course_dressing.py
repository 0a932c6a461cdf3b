"""Set dressing for the floor courses: trees, rocks, buildings, cranes and lamp posts, each floor
its own. Everything here is a picture only: MeshRenderers with no collider, no tag and no name the
game looks up, so laying more or less of it changes nothing a runner meets.

Every piece is built in its own frame (y = 0 on the ground it stands on) and placed by the caller.
Used by gen_courses.py.
"""

import math


def r(v):
    return round(float(v), 3)


def mat(colour, surface=None, emissive=False, tiling=None):
    """A material: a plain colour, or a colour with a course surface laid over it (`tiling`: how
    often a surface laid on the mesh's own faces repeats along and across)."""
    if surface is None and not emissive:
        return colour
    m = {"color": colour}
    if surface:
        m["surface"] = surface
    if emissive:
        m["emissive"] = True
    if tiling:
        m["tiling"] = [r(v) for v in tiling]
    return m


def part(name, mesh, material, position, scale, rotation=None):
    p = {"name": name, "position": [r(v) for v in position], "scale": [r(v) for v in scale],
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material}]}
    if rotation:
        p["rotation"] = [r(v) for v in rotation]
    return p


# --- trees, one kind a floor

def broadleaf(rnd, h, trunk, leaves):
    """A meadow tree: a trunk that forks into two limbs and a crown of three or four clumps."""
    kids = [part("Trunk", "Cylinder", mat(trunk, "bark"), (0, h * 0.3, 0), (0.45, h * 0.3, 0.45))]
    for i, side in enumerate((-1, 1)):
        kids.append(part("Limb%d" % i, "Cylinder", mat(trunk, "bark"), (side * 0.35, h * 0.68, 0), (0.25, h * 0.15, 0.25),
                         rotation=(0, 0, -side * 28)))
    for i in range(3):
        a = i * 2 * math.pi / 3 + rnd.random()
        s = 1.8 + rnd.random() * 0.9
        kids.append(part("Leaves%d" % i, "Sphere", mat(leaves, "leaves"),
                         (math.cos(a) * 0.75, h * 0.85 + rnd.random() * 0.6 + i * 0.35, math.sin(a) * 0.75), (s, s * 0.85, s)))
    return kids


def jungle_tree(rnd, h, trunk, leaves):
    """A tall rain-forest tree: a straight bole, buttress roots, a wide flat canopy in two tiers
    and a hanging vine."""
    h *= 1.9
    kids = [part("Trunk", "Cylinder", mat(trunk, "bark"), (0, h / 2, 0), (0.6, h / 2, 0.6))]
    for i in range(3):
        a = i * 120 + rnd.random() * 40
        kids.append(part("Root%d" % i, "Box", mat(trunk, "bark"), (math.cos(math.radians(a)) * 0.4, 0.5, math.sin(math.radians(a)) * 0.4),
                         (0.15, 1.0, 0.9), rotation=(0, -a, 0)))
    w = 4.5 + rnd.random() * 1.5
    kids.append(part("Canopy", "Sphere", mat(leaves, "leaves"), (0, h, 0), (w, 1.6, w)))
    kids.append(part("Crown", "Sphere", mat(leaves, "leaves"), (rnd.random() - 0.5, h + 1.0, rnd.random() - 0.5), (w * 0.6, 1.3, w * 0.6)))
    kids.append(part("Vine", "Cylinder", mat(leaves, "leaves"), (w * 0.3, h - 1.8, 0), (0.08, 1.4, 0.08)))
    return kids


def fern(rnd, leaves):
    """Low fronds fanning out of the forest floor."""
    kids = []
    for i in range(5):
        a = i * 72 + rnd.random() * 30
        kids.append(part("Frond%d" % i, "Box", mat(leaves, "leaves"),
                         (math.cos(math.radians(a)) * 0.6, 0.45, math.sin(math.radians(a)) * 0.6), (0.35, 0.06, 1.5),
                         rotation=(-35, 90 - a, 0)))
    return kids


def palm(rnd, h, trunk, leaves):
    """A palm: a trunk leaning in three rings, a fan of drooping fronds, coconuts."""
    kids = []
    lean = 6 + rnd.random() * 8
    x = y = 0.0
    seg = h * 0.4
    for i in range(3):
        tilt = lean * (i + 1)
        dx = math.sin(math.radians(tilt)) * seg
        dy = math.cos(math.radians(tilt)) * seg
        kids.append(part("Trunk%d" % i, "Cylinder", mat(trunk, "bark"), (x + dx / 2, y + dy / 2, 0), (0.32 - 0.04 * i, seg / 2 + 0.05, 0.32 - 0.04 * i),
                         rotation=(0, 0, -tilt)))
        x += dx
        y += dy
    for i in range(7):
        a = i * 360 / 7 + rnd.random() * 20
        kids.append(part("Frond%d" % i, "Box", mat(leaves, "leaves"),
                         (x + math.cos(math.radians(a)) * 1.2, y - 0.15, math.sin(math.radians(a)) * 1.2), (0.5, 0.06, 2.6),
                         rotation=(22, 90 - a, 0)))
    kids.append(part("Nuts", "Box", "#6B4A2A", (x, y - 0.35, 0), (0.45, 0.35, 0.45)))
    return kids


def cactus(rnd, h, colour):
    kids = [part("Stem", "Capsule", mat(colour, "leaves"), (0, h / 2, 0), (0.55, h / 2, 0.55))]
    for i, side in enumerate((-1, 1)):
        if rnd.random() < 0.8:
            y = h * (0.4 + rnd.random() * 0.25)
            kids.append(part("Arm%d" % i, "Capsule", mat(colour, "leaves"), (side * 0.55, y, 0), (0.35, 0.35, 0.35), rotation=(0, 0, 90)))
            kids.append(part("Tip%d" % i, "Capsule", mat(colour, "leaves"), (side * 0.8, y + 0.5, 0), (0.35, 0.5, 0.35)))
    return kids


def dead_tree(rnd, h, trunk):
    """A burnt tree: a black trunk and bare branches, no leaves left."""
    kids = [part("Trunk", "Cylinder", mat(trunk, "bark"), (0, h / 2, 0), (0.35, h / 2, 0.35))]
    for i in range(4):
        a = i * 90 + rnd.random() * 50
        y = h * (0.5 + 0.12 * i)
        tilt = 40 + rnd.random() * 20
        kids.append(part("Branch%d" % i, "Cylinder", mat(trunk, "bark"),
                         (math.cos(math.radians(a)) * 0.45, y + 0.3, math.sin(math.radians(a)) * 0.45), (0.12, 0.7, 0.12),
                         rotation=(tilt * math.sin(math.radians(a)), 0, -tilt * math.cos(math.radians(a)))))
    return kids


def conifer(rnd, h, trunk, leaves, snow="#F4F8FC"):
    """A fir under snow: three tiers of needles, each capped white."""
    kids = [part("Trunk", "Cylinder", mat(trunk, "bark"), (0, 0.6, 0), (0.35, 0.6, 0.35))]
    for i in range(3):
        w = 3.0 - i * 0.8
        y = 1.1 + i * h * 0.28
        kids.append(part("Tier%d" % i, "Cone", mat(leaves, "leaves"), (0, y + h * 0.2, 0), (w, h * 0.4, w)))
        kids.append(part("Snow%d" % i, "Cone", mat(snow, "snow"), (0, y + h * 0.33, 0), (w * 0.6, h * 0.16, w * 0.6)))
    return kids


def boulder(rnd, s, colour, surface="rock", cap=None):
    """Two or three stones leaning together, optionally capped (snow, moss)."""
    kids = [part("Stone0", "Sphere", mat(colour, surface), (0, s * 0.3, 0), (s, s * 0.7, s * 0.9), rotation=(0, rnd.random() * 90, 0))]
    for i in range(int(rnd.random() * 2)):
        a = rnd.random() * 2 * math.pi
        t = s * (0.45 + rnd.random() * 0.25)
        kids.append(part("Stone%d" % (i + 1), "Sphere", mat(colour, surface), (math.cos(a) * s * 0.5, t * 0.3, math.sin(a) * s * 0.5),
                         (t, t * 0.75, t), rotation=(rnd.random() * 20, rnd.random() * 90, 0)))
    if cap:
        kids.append(part("Cap", "Sphere", cap, (0, s * 0.55, 0), (s * 0.8, s * 0.25, s * 0.7)))
    return kids


# --- along the roads and the city

def lamp_post(colour="#3D434B", light="#FFE9B0"):
    """A street lamp: a pole, an arm over the road and a glowing lamp."""
    return [
        part("Pole", "Cylinder", mat(colour, "metal"), (0, 2.5, 0), (0.18, 2.5, 0.18)),
        part("Base", "Cylinder", mat(colour, "metal"), (0, 0.3, 0), (0.35, 0.3, 0.35)),
        part("Arm", "Box", mat(colour, "metal"), (0.6, 4.95, 0), (1.3, 0.12, 0.12)),
        part("Lamp", "Box", mat(light, emissive=True), (1.15, 4.8, 0), (0.5, 0.18, 0.3)),
    ]


def building(rnd, w, d, h, wall, roof):
    """A block of flats: a facade of windows on every side, a roof slab and a water tank."""
    kids = [part("Block", "Box", mat(wall, "facade"), (0, h / 2, 0), (w, h, d)),
            part("Roof", "Box", mat(roof, "asphalt"), (0, h + 0.15, 0), (w + 0.4, 0.3, d + 0.4))]
    if rnd.random() < 0.6:
        kids.append(part("Tank", "Cylinder", mat("#8C8C8C", "metal"), (w * 0.2, h + 1.2, d * 0.15), (1.4, 0.9, 1.4)))
    return kids


def crane(rnd, h, colour):
    """A tower crane: a mast, a jib and its counterweight, a hook on a cable."""
    jib = 10 + rnd.random() * 4
    return [
        part("Mast", "Box", mat(colour, "metal"), (0, h / 2, 0), (0.9, h, 0.9)),
        part("Jib", "Box", mat(colour, "metal"), (jib / 2 - 3, h + 0.4, 0), (jib, 0.6, 0.6)),
        part("Weight", "Box", mat("#5A5F66", "metal"), (-3, h - 0.2, 0), (1.6, 1.2, 1.2)),
        part("Cab", "Box", mat("#D9DDE2", "metal"), (0.9, h - 0.6, 0), (1.2, 1.2, 1.2)),
        part("Cable", "Cylinder", "#222222", (jib - 4, h - 2.2, 0), (0.05, 2.5, 0.05)),
        part("Hook", "Box", mat("#333333", "metal"), (jib - 4, h - 4.8, 0), (0.4, 0.4, 0.4)),
    ]


def chimney(rnd, h, colour, glow):
    """A volcanic vent: a stack of rock with embers at its mouth."""
    return [
        part("Stack", "Cone", mat(colour, "rock"), (0, h / 2, 0), (3.0, h, 3.0)),
        part("Mouth", "Cylinder", mat(glow, "lava"), (0, h * 0.8, 0), (0.9, 0.1, 0.9)),
    ]


def place(c, kind, x, z, kids, y=0.0, turn=0.0):
    c.scenery.append({"name": c.uid(kind), "position": [r(x), r(y), r(z)], "rotation": [0, r(turn), 0], "children": kids})


# Each floor's trees and props, by the look's "prop".
def prop(c, rnd, x, z, h, near_road):
    look = c.look
    kind = look["prop"]
    trunk, leaves, rock = look["trunk"], look["leaves"], look["rock"]
    rock = rock[0] if isinstance(rock, tuple) else rock
    turn = rnd.random() * 360
    roll = rnd.random()
    if kind == "Tree":          # meadow: broadleaf trees, a few boulders
        if roll < 0.72:
            place(c, "Tree", x, z, broadleaf(rnd, h, trunk, leaves), turn=turn)
        else:
            place(c, "Boulder", x, z, boulder(rnd, 1 + rnd.random(), rock, cap=mat("#4F8F3A", "grass")), turn=turn)
    elif kind == "Jungle":      # jungle: tall trees over ferns
        if roll < 0.55:
            place(c, "Tree", x, z, jungle_tree(rnd, h, trunk, leaves), turn=turn)
        elif roll < 0.85:
            place(c, "Fern", x, z, fern(rnd, "#2F8A3E"), turn=turn)
        else:
            place(c, "Boulder", x, z, boulder(rnd, 1.2 + rnd.random(), rock, cap=mat("#3E7A3A", "leaves")), turn=turn)
    elif kind == "Palm":        # desert: palms by the water, cacti and sandstone
        if roll < 0.5:
            place(c, "Palm", x, z, palm(rnd, h * 1.3, trunk, leaves), turn=turn)
        elif roll < 0.75:
            place(c, "Cactus", x, z, cactus(rnd, h * 0.7, "#5E8C3A"), turn=turn)
        else:
            place(c, "Boulder", x, z, boulder(rnd, 1.2 + rnd.random(), rock, surface="sand"), turn=turn)
    elif kind == "City":        # city yard: flats and cranes, handled by city_blocks; some rubble in between
        if roll < 0.4:
            place(c, "Rubble", x, z, boulder(rnd, 0.8 + rnd.random() * 0.6, rock, surface="stone"), turn=turn)
    elif kind == "Volcano":     # volcano: burnt trees, basalt, vents
        if roll < 0.45:
            place(c, "DeadTree", x, z, dead_tree(rnd, h, trunk), turn=turn)
        elif roll < 0.65 and not near_road:
            place(c, "Vent", x, z, chimney(rnd, 3 + rnd.random() * 3, rock, "#FFFFFF"), turn=turn)
        else:
            place(c, "Basalt", x, z, boulder(rnd, 1.2 + rnd.random(), rock), turn=turn)
    elif kind == "Snow":        # frozen harbour: firs and snowy rocks
        if roll < 0.65:
            place(c, "Fir", x, z, conifer(rnd, h * 1.2, trunk, leaves), turn=turn)
        else:
            place(c, "Boulder", x, z, boulder(rnd, 1 + rnd.random(), rock, cap=mat("#F4F8FC", "snow")), turn=turn)


def city_blocks(c, rnd, finish_z, road_spans, shore_x):
    """Floor C's skyline: blocks of flats on both shores, gaps left for the roads, and cranes."""
    for side in (-1, 1):
        z = -14.0
        while z < finish_z + 20:
            d = 7 + rnd.random() * 5
            if any(z0 - 2 < z + d and z < z1 + 2 for z0, z1 in road_spans):
                z += 3
                continue
            w = 7 + rnd.random() * 5
            h = 8 + rnd.random() * 16
            x = side * (shore_x + 7 + w / 2 + rnd.random() * 3)
            wall = rnd.choice(["#D8CFC4", "#C9B8A6", "#B9C4CF", "#E0D6C8"])
            place(c, "Flats", x, z + d / 2, building(rnd, w, d, h, wall, "#4A4E55"))
            z += d + 1.5 + rnd.random() * 2
    for i, z in enumerate((30, 95, 150)):
        side = -1 if i % 2 == 0 else 1
        place(c, "Crane", side * (shore_x + 3.5), z, crane(rnd, 16 + rnd.random() * 4, "#F1C40F"), turn=90 + side * 90)


# The painted tiles' lengths along a road (their width is the carriageway's), as SurfaceGenerator
# draws them: one centre dash and its gap, and three zebra stripes.
ROAD_TILE = 8.0
CROSSING_TILE = 4.0


def road_surface(end, width, crossing=8.0, kerb=0.2):
    """A road's looks from end to end (x -end..end, centred on z 0): the carriageway painted with
    its edge lines and centre dashes, a zebra where the course crosses, and kerbstones along both
    sides down to the lake, which stand in for the sides of a slab. The markings are in the
    asphalt's own tile, laid in road space: nothing is drawn over the road, and its ends meet the
    zebra with a whole gap, so both halves look the same. The walkable deck is the road's own
    collider; none of this can be touched."""
    half = crossing / 2
    side = end - half
    assert side % ROAD_TILE == 0 and crossing % CROSSING_TILE == 0, "a tile would be cut at the zebra"
    lanes = width - 2 * kerb
    top = 0.02   # the deck's top

    def painted(name, x, length, surface, tile):
        return part(name, "Plane", mat("#FFFFFF", surface, tiling=(length / tile, 1)), (x, top, 0), (length, 1, lanes))

    kids = [painted("Surface", -(half + side / 2), side, "road", ROAD_TILE),
            painted("Crossing", 0, crossing, "crossing", CROSSING_TILE),
            painted("SurfaceEast", half + side / 2, side, "road", ROAD_TILE)]
    for name, z in (("KerbN", width / 2 - kerb / 2), ("KerbS", -(width / 2 - kerb / 2))):
        kids.append(part(name, "Box", mat("#B4B1AA", "stone"), (0, -0.21, z), (2 * end, 0.54, kerb)))
    return kids


def road_lamps(c, road_z, width, shore_x):
    """Street lamps on both shores at both kerbs of a road, their arms over it."""
    for side in (-1, 1):
        for kerb in (-1, 1):
            place(c, "Lamp", side * (shore_x + 1.2), road_z + kerb * (width / 2 + 0.6), lamp_post(), turn=0 if side < 0 else 180)


def backdrop(c, colour, centre_z):
    """Land reaching out past the fog under the lake, so no camera sees the world's edge. Plain:
    what shows of it is far off and in the fog, where a surface would cost frames and show nothing."""
    c.scenery.append({"name": "Backdrop", "position": [0, -0.75, r(centre_z)], "scale": [1000, 1, 1000],
                      "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": colour}]})
