#!/usr/bin/env python3
"""Writes the six floor courses (assets/templates/CourseA.json ... CourseF.json).

Each floor scene keeps its own bonus points, respawns, lake and flag; the course template adds
the walkable geometry, the obstacles and pads, the scenery, the hazard markers and the waypoint
graph a bot walks. Run from the repository root:  python3 tools/maps/gen_courses.py

Layout shared by every floor (so the floor's bonus points stay valid): flat plazas at y = 0 over
z -10..52 (start, first star field, respawns 0 and 50) and z 68..112 (second star field, respawn
100), a challenge section between them and another after the second plaza, then the flag plaza.
The scene's own "Ground" covers the start plaza; the lake lies under the whole course.

Jump figures used to size the course (character template): run 9 u/s, take-off 12 u/s, gravity
-30 u/s^2: a jump stays 0.8 s in the air (7.2 u on the flat, apex 2.4 u), a double jump from the
apex reaches 4.8 u and covers about 12 u. Gaps are kept well inside those: at most 4.5 u for a
jump, 8 u for a double jump; ledges at most 1.5 u up for a jump, 3 u for a double jump.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def r(v):
    return round(float(v), 3)


class Course:
    def __init__(self, letter, look):
        self.letter = letter
        self.look = look
        self.geometry = []
        self.obstacles = []
        self.pads = []
        self.scenery = []
        self.markers = {"TrafficLanes": [], "Pans": [], "Destructibles": []}
        self.points = []      # (name, position)
        self.edges = []       # (from, to, kind)
        self.count = {}

    def uid(self, prefix):
        n = self.count.get(prefix, 0)
        self.count[prefix] = n + 1
        return "%s%d" % (prefix, n)

    # --- walkable pieces

    def slab(self, x0, x1, z0, z1, top=0.0, depth=1.0, colour=None, name="Slab"):
        """A walkable block whose top is at `top`."""
        self.geometry.append({
            "name": self.uid(name),
            "position": [r((x0 + x1) / 2), r(top - depth / 2), r((z0 + z1) / 2)],
            "scale": [r(x1 - x0), r(depth), r(z1 - z0)],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": colour or self.look["ground"]},
                           {"type": "BoxCollider"}],
        })

    def ramp(self, x0, x1, z0, z1, y0, y1):
        """A slope from height y0 at z0 to y1 at z1 (a tilted box)."""
        import math
        run = z1 - z0
        rise = y1 - y0
        length = math.hypot(run, rise)
        angle = math.degrees(math.atan2(rise, run))
        depth = 0.5
        # The box's top face passes through the two edges: move its centre down along the normal.
        nx, ny = -math.sin(math.radians(angle)), math.cos(math.radians(angle))
        cz = (z0 + z1) / 2 - nx * depth / 2
        cy = (y0 + y1) / 2 - ny * depth / 2
        self.geometry.append({
            "name": self.uid("Ramp"),
            "position": [r((x0 + x1) / 2), r(cy), r(cz)],
            "rotation": [r(-angle), 0, 0],
            "scale": [r(x1 - x0), depth, r(length)],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": self.look["ramp"]},
                           {"type": "BoxCollider"}],
        })

    def bar(self, x0, x1, z, bottom, top=3.0):
        """An overhead beam: only a sliding character passes under it."""
        self.geometry.append({
            "name": self.uid("SlideBar"),
            "position": [r((x0 + x1) / 2), r((bottom + top) / 2), r(z)],
            "scale": [r(x1 - x0), r(top - bottom), 1.0],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": self.look["accent"]},
                           {"type": "BoxCollider"}],
        })

    def obstacle(self, x, z, width=2.0, height=1.0, base=0.0):
        """A hurdle that trips a character running into it."""
        self.obstacles.append({
            "name": self.uid("Obstacle"),
            "tag": "Obstacle",
            "position": [r(x), r(base + height / 2), r(z)],
            "scale": [r(width), r(height), 0.4],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": self.look["obstacle"]},
                           {"type": "BoxCollider", "isTrigger": True}],
        })

    def pad(self, x, z, top=0.0):
        """An impulsion pad: throws the character high up."""
        self.pads.append({
            "name": self.uid("Pad"),
            "tag": "Impulsion",
            "position": [r(x), r(top + 0.05), r(z)],
            "scale": [2.0, 0.1, 2.0],
            "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "#FFD23F"},
                           {"type": "BoxCollider", "isTrigger": True, "size": [1, 6, 1], "center": [0, 2.5, 0]}],
        })

    # --- scenery (no colliders outside the course edge, so nothing blocks a run)

    def tree(self, x, z, h=3.0):
        kids = [
            {"name": "Trunk", "position": [0, r(h / 2), 0], "scale": [0.5, r(h / 2), 0.5],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": self.look["trunk"]}]},
            {"name": "Crown", "position": [0, r(h + 0.8), 0], "scale": [2.2, 2.2, 2.2],
             "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": self.look["leaves"]}]},
        ]
        self.scenery.append({"name": self.uid(self.look["prop"]), "position": [r(x), 0, r(z)], "children": kids})

    def rock(self, x, z, s=1.5):
        self.scenery.append({"name": self.uid("Rock"), "position": [r(x), r(s * 0.3), r(z)], "scale": [r(s), r(s * 0.7), r(s)],
                             "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": self.look["rock"]}]})

    def post(self, x, z):
        self.scenery.append({"name": self.uid("Post"), "position": [r(x), 1.0, r(z)], "scale": [0.3, 1.0, 0.3],
                             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": self.look["accent"]}]})

    # --- markers for the hazards' templates

    def lane(self, z, from_x=-16.0, to_x=16.0):
        name = self.uid("Lane")
        self.markers["TrafficLanes"].append({
            "name": name, "position": [0, 0, r(z)],
            "children": [{"name": "Spawner", "position": [r(from_x), 0, 0], "rotation": [0, 90 if to_x > from_x else -90, 0]},
                         {"name": "Limit", "position": [r(to_x), 0, 0]},
                         {"name": "Road", "position": [0, 0.01, 0], "scale": [r(abs(to_x - from_x)), 0.02, 4.0],
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "#3A3A40"}]}]})

    def marker(self, group, x, z, y=0.0):
        single = {"Pans": "Pan", "Destructibles": "Destructible"}[group]
        self.markers[group].append({"name": self.uid(single), "position": [r(x), r(y), r(z)]})

    # --- waypoint graph

    def wp(self, x, y, z):
        name = self.uid("WP")
        self.points.append((name, [r(x), r(y), r(z)]))
        return name

    def link(self, a, b, kind="walk"):
        self.edges.append((a, b, kind))

    def chain(self, pts, kind="walk"):
        """Waypoints through `pts` joined by `kind` edges; returns their names."""
        names = [self.wp(*p) for p in pts]
        for a, b in zip(names, names[1:]):
            self.link(a, b, kind)
        return names

    def hop(self, prev, pillars, colour, name, depth=3.0):
        """Square pillars (x, z, half size, top) jumped across in order, starting from waypoint
        `prev`. Each gets a landing point on the side it is reached from and a take-off point on
        the side of the next one; returns the last take-off point."""
        def inside(p, x, z, half):
            m = half - 0.4
            return (min(max(p[0], x - m), x + m), min(max(p[1], z - m), z + m))
        at = dict(self.points)[prev]
        for i, (x, z, half, top) in enumerate(pillars):
            self.slab(x - half, x + half, z - half, z + half, top=top, depth=depth + top, colour=colour, name=name)
            ex, ez = inside((at[0], at[2]), x, z, half)
            land = self.wp(ex, top, ez)
            self.link(prev, land, "jump")
            if i + 1 < len(pillars):
                nx, nz = pillars[i + 1][0], pillars[i + 1][1]
            else:
                nx, nz = x, z + 10
            ox, oz = inside((nx, nz), x, z, half)
            off = self.wp(ox, top, oz)
            self.link(land, off)
            prev, at = off, [ox, top, oz]
        return prev

    def build(self):
        waypoints = []
        out_edges = {}
        for a, b, kind in self.edges:
            out_edges.setdefault(a, []).append("%s>%s" % (kind, b))
        for name, pos in self.points:
            # Each outgoing edge is a child named "<kind>><target>": walk, jump, double-jump or slide.
            waypoints.append({"name": name, "position": pos,
                              "children": [{"name": e} for e in out_edges.get(name, [])]})
        markers = [{"name": k, "children": v} for k, v in self.markers.items()]
        return {
            "name": "Course" + self.letter,
            "children": [
                {"name": "Geometry", "children": self.geometry},
                {"name": "Obstacles", "children": self.obstacles},
                {"name": "Pads", "children": self.pads},
                {"name": "Scenery", "children": self.scenery},
                {"name": "HazardSpots", "children": markers},
                {"name": "Waypoints", "children": waypoints},
            ],
        }


HALF = 12.0      # course half width (plazas)
SHORE_X = 24.0   # where the shores begin, either side (the lake reaches SHORE_X * 2)


def plazas(c, finish_z):
    """The second plaza and the flag plaza, with the flag's lane (the start plaza is the scene's)."""
    c.slab(-HALF, HALF, 68, 112)
    c.slab(-HALF, HALF, finish_z - 8, finish_z + 8)
    for z in range(-6, int(finish_z) + 8, 14):
        c.post(-HALF + 0.4, z)
        c.post(HALF - 0.4, z)


def border_scenery(c, finish_z, step=9):
    """Shores on both sides, out of reach across the lake, with the floor's props on them. They
    are pictures only: a runner thrown that far by a pad lands in the lake, never on a way round."""
    import random
    rnd = random.Random(ord(c.letter))
    length = finish_z + 40
    for side in (-1, 1):
        c.scenery.append({"name": c.uid("Shore"), "position": [side * SHORE_X * 1.5, -0.4, r(finish_z / 2)],
                          "scale": [SHORE_X, 0.4, r(length)],
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "material": c.look["shore"]}]})
    z = -8.0
    while z < finish_z + 10:
        for side in (-1, 1):
            x = side * (SHORE_X + 1.5 + rnd.random() * 7)
            if rnd.random() < 0.6:
                c.tree(x, z + rnd.random() * 4, 2.5 + rnd.random() * 2)
            else:
                c.rock(x, z + rnd.random() * 4, 1 + rnd.random() * 1.5)
        z += step


def first_straight(c):
    """Start plaza: the same for all floors apart from the props — the first straight is safe."""
    return c.chain([(0, 0, 0), (0, 0, 25), (0, 0, 51)])


def side_pads_and_markers(c):
    c.pad(-9.5, 14)          # launches along the left edge of the start plaza
    c.pad(9.5, 74)
    c.lane(30)
    c.lane(92, 16, -16)
    c.marker("Pans", 5, 40)
    c.marker("Pans", -5, 104)
    c.marker("Destructibles", -6, 86)
    c.marker("Destructibles", 6, 100)


def floor_a():
    # Meadow by a pond: every challenge has a plain walking way; jumps are shortcuts.
    c = Course("A", {"shore": "#5DAA3C", "ground": "#6FBF4A", "ramp": "#8FD16A", "accent": "#FFFFFF", "obstacle": "#E67E22",
                     "trunk": "#7A5230", "leaves": "#2E8B3A", "rock": "#9A9A9A", "prop": "Tree"})
    s = first_straight(c)
    # A wide bridge over the pond, stepping stones beside it.
    c.slab(-3, 3, 52, 68, colour="#C8A165", name="Bridge")
    b = c.chain([(0, 0, 60), (0, 0, 70)])
    c.link(s[-1], b[0])
    edge = c.wp(7.5, 0, 51.6)
    c.link(s[1], edge)
    last = c.hop(edge, [(7.5, 54.5, 1.25, 0), (7.5, 59.5, 1.25, 0), (7.5, 64.5, 1.25, 0)], "#B0B0B0", "Stone")
    shore = c.wp(7.5, 0, 68.4)
    c.link(last, shore, "jump")
    # A hill on the left edge of the second plaza, clear of the animals' spots.
    c.ramp(-12, -9.6, 90, 96, 0, 1.2)
    c.slab(-12, -9.6, 96, 100, top=1.2, depth=1.2, colour="#8FD16A", name="Hill")
    c.ramp(-12, -9.6, 100, 106, 1.2, 0)
    p2 = c.chain([(0, 0, 80), (0, 0, 100), (0, 0, 111)])
    c.link(b[-1], p2[0])
    c.link(shore, p2[0])
    hill = c.chain([(-10.8, 0, 89), (-10.8, 1.2, 98), (-10.8, 0, 107)])
    c.link(p2[0], hill[0])
    c.link(hill[-1], p2[1])
    # Second pond: a bridge with hurdles to step around.
    c.slab(-3, 3, 112, 137, colour="#C8A165", name="Bridge")
    c.obstacle(-2, 120, width=2)
    c.obstacle(2, 128, width=2)
    f = c.chain([(0, 0, 116), (0, 0, 124), (0, 0, 132), (0, 0, 139), (0, 0, 145)])
    c.link(p2[-1], f[0])
    plazas(c, 145)
    side_pads_and_markers(c)
    border_scenery(c, 145)
    return c, 145


def floor_b():
    # Desert oasis: jumps over water channels.
    c = Course("B", {"shore": "#E8C98A", "ground": "#D9B26F", "ramp": "#E5C585", "accent": "#8B5A2B", "obstacle": "#C0392B",
                     "trunk": "#8B5A2B", "leaves": "#4F9A3A", "rock": "#C49A6C", "prop": "Palm"})
    s = first_straight(c)
    # Two channels of 3.5 u with a 7 u island between.
    c.slab(-HALF, HALF, 55.5, 64.5, name="Island")
    a = c.chain([(0, 0, 55.8), (0, 0, 60), (0, 0, 64.2)])
    c.link(s[-1], a[0], "jump")
    p2 = c.chain([(0, 0, 68.5), (0, 0, 90), (0, 0, 111.5)])
    c.link(a[-1], p2[0], "jump")
    c.obstacle(-5, 85, 3)
    c.obstacle(5, 85, 3)
    # Three sand bars, 3 u apart, each with a hurdle on one side.
    prev = p2[-1]
    for i, z in enumerate((115, 123, 131)):
        c.slab(-6, 6, z, z + 5, name="SandBar")
        c.obstacle(4 if i % 2 else -4, z + 2.5, 3)
        w = c.chain([(0, 0, z + 0.3), (0, 0, z + 4.7)])
        c.link(prev, w[0], "jump")
        prev = w[-1]
    f = c.chain([(0, 0, 137.5), (0, 0, 145)])
    c.link(prev, f[0], "jump")
    plazas(c, 145)
    side_pads_and_markers(c)
    border_scenery(c, 145)
    return c, 145


def floor_c():
    # Quarry: raised blocks to jump up on, narrow beams.
    c = Course("C", {"shore": "#76869A", "ground": "#8AA0B8", "ramp": "#A3B5C9", "accent": "#F1C40F", "obstacle": "#E74C3C",
                     "trunk": "#5D6D7E", "leaves": "#7F8C8D", "rock": "#6C7A89", "prop": "Crane"})
    s = first_straight(c)
    c.slab(-9, 9, 54.5, 60.5, top=1.2, depth=2, name="Block")
    c.slab(-9, 9, 63.5, 68, top=0.0, name="Block")
    # Three lanes over the blocks, so a runner off the middle has a way up close by.
    b = c.chain([(0, 0, 64), (0, 0, 70)])
    for x in (-6, 0, 6):
        edge = s[-1] if x == 0 else c.wp(x, 0, 51.4)
        if x != 0:
            c.link(s[1], edge)
        a = c.chain([(x, 1.2, 55), (x, 1.2, 60)])
        c.link(edge, a[0], "jump")
        if x == 0:
            c.link(a[-1], b[0], "jump")
        else:
            down = c.wp(x, 0, 64)
            c.link(a[-1], down, "jump")
            c.link(down, b[-1])
    c.obstacle(0, 96, 4)
    p2 = c.chain([(0, 0, 80), (-5, 0, 96), (0, 0, 111.5)])
    c.link(b[-1], p2[0])
    # Beams 3 u wide over the pit, 4 u gaps, the last one raised.
    prev = p2[-1]
    spans = [(115.5, 121.5, 0.0, 0), (125.5, 130.5, 0.0, 3), (134, 138, 1.0, 0)]
    for z0, z1, top, x in spans:
        c.slab(x - 1.5, x + 1.5, z0, z1, top=top, depth=1 + top, colour="#5D6D7E", name="Beam")
        w = c.chain([(x, top, z0 + 0.4), (x, top, z1 - 0.4)])
        c.link(prev, w[0], "jump")
        prev = w[-1]
    f = c.chain([(0, 0, 138.5), (0, 0, 145)])
    c.link(prev, f[0], "jump")   # down off the raised beam
    plazas(c, 145)
    side_pads_and_markers(c)
    border_scenery(c, 145)
    return c, 145


def floor_d():
    # Jungle river: stepping stones, a long leap, a longer course.
    c = Course("D", {"shore": "#2F6E4A", "ground": "#4A8F6F", "ramp": "#5FA882", "accent": "#D35400", "obstacle": "#8E44AD",
                     "trunk": "#6E4B2A", "leaves": "#1E6B3A", "rock": "#566573", "prop": "Tree"})
    s = first_straight(c)
    c.slab(-2, 2, 56, 60, name="Stone")
    c.slab(1, 5, 63.5, 66.5, name="Stone")
    a = c.chain([(0, 0, 56.3), (0, 0, 59.7)])
    c.link(s[-1], a[0], "jump")
    b = c.wp(3, 0, 64)
    c.link(a[-1], b, "jump")
    p2 = c.chain([(3, 0, 69), (0, 0, 90), (0, 0, 111.5)])
    c.link(b, p2[0], "jump")
    c.obstacle(-4, 88, 4)
    c.obstacle(4, 100, 4)
    # Stones 3x3, 3 to 4 u apart, zigzag, the middle one raised 1.4.
    prev = p2[-1]
    stones = [(-1.5, 115, 0.0), (1.5, 121, 1.4), (-1.5, 128, 0.0)]
    for x, z, top in stones:
        c.slab(x - 1.5, x + 1.5, z, z + 3, top=top, depth=1 + top, colour="#7F8C8D", name="Stone")
        w = c.chain([(x, top, z + 0.4), (x, top, z + 2.6)])
        c.link(prev, w[0], "jump")
        prev = w[-1]
    # The landing ledge, then a 7 u river crossed with a double jump.
    c.slab(-4, 4, 135, 142, name="Ledge")
    w = c.chain([(0, 0, 135.4), (0, 0, 141.6)])
    c.link(prev, w[0], "jump")
    c.slab(-HALF, HALF, 149, 160, name="Bank")
    v = c.chain([(0, 0, 149.4), (0, 0, 159.6)])
    c.link(w[-1], v[0], "double-jump")
    f = c.chain([(0, 0, 163), (0, 0, 170)])
    c.link(v[-1], f[0], "jump")
    plazas(c, 170)
    side_pads_and_markers(c)
    border_scenery(c, 170)
    return c, 170


def floor_e():
    # Volcano: pillars over lava, a low beam to slide under, a double jump up a cliff.
    c = Course("E", {"shore": "#2B2320", "ground": "#5E4B43", "ramp": "#6E5A50", "accent": "#2C2C2C", "obstacle": "#F39C12",
                     "trunk": "#3B2A20", "leaves": "#5B5B5B", "rock": "#4A3C36", "prop": "Chimney"})
    s = first_straight(c)
    prev = c.hop(s[-1], [(0, 56, 1.25, 0), (-3, 62.5, 1.25, 0)], "#3B2A20", "Pillar")
    p2 = c.chain([(-3, 0, 68.4), (0, 0, 80), (0, 0, 100)])
    c.link(prev, p2[0], "jump")
    # A low beam across the plaza: slide under it.
    c.bar(-HALF, HALF, 105, 1.3)
    sl = c.wp(0, 0, 108)
    c.link(p2[-1], sl, "slide")
    pre = c.wp(0, 0, 111.5)
    c.link(sl, pre)
    # Pillars 4 u apart, then a cliff 2.5 u up over lava.
    prev = c.hop(pre, [(2, 116, 1.25, 0), (-1, 122.5, 1.25, 0), (2, 129, 1.25, 0)], "#3B2A20", "Pillar")
    c.slab(-4, 4, 133, 140, name="Ledge")
    w = c.chain([(0, 0, 133.4), (0, 0, 139.6)])
    c.link(prev, w[0], "jump")
    c.slab(-HALF, HALF, 145, 160, top=2.5, depth=3.5, name="Cliff")
    v = c.chain([(0, 2.5, 145.4), (0, 2.5, 159.6)])
    c.link(w[-1], v[0], "double-jump")
    c.ramp(-3, 3, 160, 167, 2.5, 0)
    f = c.chain([(0, 0, 167), (0, 0, 175)])
    c.link(v[-1], f[0])
    plazas(c, 175)
    side_pads_and_markers(c)
    border_scenery(c, 175)
    return c, 175


def floor_f():
    # Frozen harbour: narrow beams, staggered floes, long leaps, hurdles on the beams.
    c = Course("F", {"shore": "#EEF3F8", "ground": "#B0B7C3", "ramp": "#D6EAF8", "accent": "#2E86C1", "obstacle": "#C0392B",
                     "trunk": "#566573", "leaves": "#EBF5FB", "rock": "#AEB6BF", "prop": "IceTree"})
    s = first_straight(c)
    c.slab(-1, 1, 56.5, 66, colour="#85929E", name="Beam")
    a = c.chain([(0, 0, 57), (0, 0, 65.6)])
    c.link(s[-1], a[0], "jump")
    p2 = c.chain([(0, 0, 68.4), (0, 0, 90), (0, 0, 111.5)])
    c.link(a[-1], p2[0], "jump")
    c.obstacle(-4, 84, 5)
    c.obstacle(4, 96, 5)
    # Floes staggered in x.
    prev = c.hop(p2[-1], [(-3, 116, 1.25, 0), (2, 122.5, 1.25, 0), (-2, 129, 1.25, 0)], "#D6EAF8", "Floe", depth=1.0)
    c.slab(-4, 4, 133, 139, name="Quay")
    w = c.chain([(0, 0, 133.4), (0, 0, 138.6)])
    c.link(prev, w[0], "jump")
    # 7.5 u of open water up to a ledge 1.5 u higher.
    c.slab(-HALF, HALF, 146, 156, top=1.5, depth=2.5, name="Pier")
    v = c.chain([(0, 1.5, 146.4), (0, 1.5, 155.6)])
    c.link(w[-1], v[0], "double-jump")
    c.slab(-1, 1, 159.5, 170, top=1.5, depth=2.5, colour="#85929E", name="Beam")
    c.obstacle(0, 165, 2, 0.5, base=1.5)
    u = c.chain([(0, 1.5, 160), (0, 1.5, 163.8)])
    c.link(v[-1], u[0], "jump")
    u2 = c.wp(0, 1.5, 168.5)
    c.link(u[-1], u2, "jump")   # over the hurdle
    c.ramp(-3, 3, 170, 177, 1.5, 0)
    f = c.chain([(0, 0, 178), (0, 0, 185)])
    c.link(u2, f[0])
    plazas(c, 185)
    side_pads_and_markers(c)
    border_scenery(c, 185)
    return c, 185


FLOORS = [floor_a, floor_b, floor_c, floor_d, floor_e, floor_f]


def main():
    for make in FLOORS:
        c, finish_z = make()
        path = os.path.join(ROOT, "assets", "templates", "Course%s.json" % c.letter)
        with open(path, "w") as f:
            json.dump(c.build(), f, indent=1)
            f.write("\n")
        print(path, "flag at z", finish_z, len(c.points), "waypoints")


if __name__ == "__main__":
    main()
