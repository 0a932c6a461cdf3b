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
import math
import os
import random

from course_dressing import backdrop, city_blocks, mat, prop, road_lamps, road_surface

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def r(v):
    return round(float(v), 3)


def M(v):
    """A look's material: a colour, or (colour, surface) for a colour under a course surface."""
    return mat(*v) if isinstance(v, tuple) else v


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
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": M(colour or self.look["ground"])},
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
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": M(self.look["ramp"])},
                           {"type": "BoxCollider"}],
        })

    def bar(self, x0, x1, z, bottom, top=3.0):
        """An overhead beam: only a sliding character passes under it."""
        self.geometry.append({
            "name": self.uid("SlideBar"),
            "position": [r((x0 + x1) / 2), r((bottom + top) / 2), r(z)],
            "scale": [r(x1 - x0), r(top - bottom), 1.0],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": M(self.look["accent"])},
                           {"type": "BoxCollider"}],
        })

    def obstacle(self, x, z, width=2.0, height=1.0, base=0.0):
        """A hurdle that trips a character running into it."""
        self.obstacles.append({
            "name": self.uid("Obstacle"),
            "tag": "Obstacle",
            "position": [r(x), r(base + height / 2), r(z)],
            "scale": [r(width), r(height), 0.4],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": M(self.look["obstacle"])},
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

    def post(self, x, z, colour=None):
        self.scenery.append({"name": self.uid("Post"), "position": [r(x), 1.0, r(z)], "scale": [0.3, 1.0, 0.3],
                             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": M(colour or self.look["accent"])}]})

    # --- hazards

    def road(self, z, spawner, cars, temps, speed, category=None, ambulance_pause=20.0):
        """A two-way road across the course at `z`, from shore to shore: cars leave the far ends
        (the west end drives east on the near carriageway, the east end west on the far one) and
        are removed by the limit at the other end. The ends are far enough apart that a car is
        past its spawn protection before it reaches a limit. `spawner` is "_SpwanA" (released
        2 s after the level starts, and by the race in a race) or "SpawnA" with its `category`."""
        assert 2 * (ROAD_END - 2) > speed * 5.5, "a car would reach its limit while still protected"
        n = len(self.markers["TrafficLanes"])
        name = "Road%d" % n
        here = "HazardSpots/TrafficLanes/" + name
        # The deck can be walked on as far as the lake reaches, so a runner who wanders off its
        # end falls in the water (and loses a life) rather than through the world.
        kids = road_surface(ROAD_END + 6, ROAD_WIDTH) + [
            {"name": "Deck", "position": [0, -0.23, 0], "scale": [r(2 * (LAKE_X - 4)), 0.5, ROAD_WIDTH],
             "components": [{"type": "BoxCollider"}]},
            {"name": "SpawnWest", "position": [-ROAD_END, 0, -ROAD_WIDTH / 4], "rotation": [0, 90, 0]},
            {"name": "SpawnEast", "position": [ROAD_END, 0, ROAD_WIDTH / 4], "rotation": [0, -90, 0]},
        ]
        for side, x in (("West", -ROAD_END - 4), ("East", ROAD_END + 4)):
            kids.append({"name": "Limit" + side, "tag": "limite", "position": [x, 1.0, 0],
                         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 3, ROAD_WIDTH]}]})
        fields = {"type": spawner, "spwan1a": [here + "/SpawnWest", here + "/SpawnEast"], "Cars1": cars,
                  "temps": temps, "vitesse": speed}
        if spawner == "_SpwanA":
            fields["tempsSpawnAmbulance"] = ambulance_pause
        else:
            fields["Categories"] = category
        # Switched on by the course's PlanesSpawnner, not by the scene load.
        kids.append({"name": "Spawner", "active": False, "components": [fields]})
        self.markers["TrafficLanes"].append({"name": name, "position": [0, 0, r(z)], "children": kids})
        # Warning posts at both kerbs.
        for side in (-1, 1):
            self.post(-HALF + 0.4, z + side * (ROAD_WIDTH / 2 + 0.6), colour="#E74C3C")
            self.post(HALF - 0.4, z + side * (ROAD_WIDTH / 2 + 0.6), colour="#E74C3C")
        return z - ROAD_WIDTH / 2, z + ROAD_WIDTH / 2

    def traffic(self):
        """The course's PlanesSpawnner: the race-capable spawner at once, the others 2 s later."""
        lanes = self.markers["TrafficLanes"]
        if not lanes:
            return
        race, others = None, []
        for lane in lanes:
            spawner = lane["children"][-1]
            path = "HazardSpots/TrafficLanes/%s/Spawner" % lane["name"]
            if spawner["components"][0]["type"] == "_SpwanA" and race is None:
                race = path
            else:
                others.append(path)
        fields = {"type": "PlanesSpawnner", "Spwanner": others}
        if race:
            fields["SpwannerCars"] = race
        lanes.insert(0, {"name": "Traffic", "components": [fields]})

    def pans(self, x, z0, z1, temps, bridge=False, landing=None):
        """Giant pans carrying a walkway at `x` over the water between solid edges at z0 and z1,
        with short stones between them; the pans overlap the edges a little so a runner walks
        straight on. Returns the number of pans."""
        over = 0.3
        span = z1 - z0 + 2 * over
        gaps = max(0, math.ceil((span - PAN) / (PAN + 5.0)))
        n = gaps + 1
        if n == 1:
            stretch = max(1.0, span / PAN)
            centres = [(z0 + z1) / 2]
        else:
            stretch = 1.0
            step = (span - PAN) / gaps
            centres = [z0 - over + PAN / 2 + i * step for i in range(n)]
        turn = 90 if x > 0 else -90   # handle out to the side, away from the course
        for i, cz in enumerate(centres):
            self.markers["Pans"].append({
                "name": self.uid("Pan"), "template": "GiantPanBridge" if bridge else "GiantPan",
                "position": [r(x), 0, r(cz)], "rotation": [0, turn, 0], "scale": [r(stretch), 1, 1],
                "components": [{"type": "PoileGeante", "Temps": temps}]})
            if i + 1 < n:
                a, b = cz + PAN / 2 - 0.2, centres[i + 1] - PAN / 2 + 0.2
                self.slab(x - 2, x + 2, a, b, colour=self.look["rock"], name="PanStone")
        return n

    def log(self, z, x=0.0, base=0.0, speed=1.0):
        """A log swinging across the way on a gantry; it sweeps the path low twice a swing."""
        self.markers["Destructibles"].append({
            "name": self.uid("Log"), "template": "SwingingLog", "position": [r(x), r(base + LOG_PIVOT), r(z)],
            "components": [{"type": "Animation", "speed": speed}]})
        for side in (-1, 1):
            self.scenery.append({"name": self.uid("GantryPost"), "position": [r(x + side * 5.6), r(base + LOG_PIVOT / 2), r(z)],
                                 "scale": [0.35, r(LOG_PIVOT / 2), 0.35],
                                 "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": M(self.look["accent"])}]})
        self.scenery.append({"name": self.uid("GantryBeam"), "position": [r(x), r(base + LOG_PIVOT + 0.2), r(z)],
                             "scale": [11.6, 0.35, 0.35],
                             "components": [{"type": "MeshRenderer", "mesh": "Box", "material": M(self.look["accent"])}]})

    def blade(self, x, z, base=0.0, speed=1.0):
        """A blade spinning at knee height beside the way."""
        self.markers["Destructibles"].append({
            "name": self.uid("Blade"), "template": "SpinningBlade", "position": [r(x), r(base), r(z)],
            "components": [{"type": "Animation", "speed": speed}]})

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
                atmosphere(self.letter),
            ],
        }


# Each floor's air: the sky and fog colour (the world's edge fades into it), the sun and the light
# the sky and ground give back. Looks only: lights and fog carry no collider and no name the game
# looks up.
ATMOSPHERE = {
    #     sky/fog    fog start, end  sun colour  sun  ambient    amb  sun pitch, yaw
    "A": ("#A8D8F0", 70.0, 210.0, "#FFF1D6", 0.95, "#8FB0C8", 0.55, 48.0, 28.0),   # meadow noon
    "B": ("#F2D7A2", 55.0, 180.0, "#FFE2AC", 1.05, "#B89A70", 0.50, 58.0, 35.0),   # desert glare
    "C": ("#BAC6D2", 50.0, 170.0, "#F4F1EA", 0.90, "#8E9AAA", 0.55, 42.0, 22.0),   # city haze
    "D": ("#A3C9AE", 40.0, 150.0, "#FFF0C6", 0.85, "#668F74", 0.60, 52.0, 40.0),   # jungle damp
    "E": ("#6A3526", 35.0, 140.0, "#FFB26E", 0.90, "#8A4C38", 0.50, 35.0, 18.0),   # volcano smoke
    "F": ("#DCE7F2", 45.0, 165.0, "#FFFFFF", 0.90, "#AFC0D4", 0.62, 30.0, 25.0),   # snow light
}


def atmosphere(letter):
    sky, start, end, sun, sun_i, amb, amb_i, pitch, yaw = ATMOSPHERE[letter]
    return {"name": "Atmosphere", "children": [
        {"name": "SkyFog", "components": [{"type": "Fog", "color": sky, "start": start, "end": end}]},
        {"name": "Sun", "rotation": [pitch, yaw, 0],
         "components": [{"type": "Light", "lightType": "Directional", "color": sun, "intensity": sun_i}]},
        {"name": "SkyLight", "components": [{"type": "Light", "lightType": "Ambient", "color": amb, "intensity": amb_i}]},
    ]}


HALF = 12.0      # course half width (plazas)
SHORE_X = 24.0   # where the shores begin, either side (the lake reaches SHORE_X * 2)
ROAD_END = 46.0  # cars leave the road's ends, on the shores
LAKE_X = SHORE_X * 2   # the lake's half width
ROAD_WIDTH = 7.0
PAN = 7.0        # a giant pan's square top
LOG_PIVOT = 6.6  # a swinging log's pivot above the way: it clears a runner except low in its swing


def plazas(c, finish_z):
    """The second plaza and the flag plaza, with the flag's lane (the start plaza is the scene's)."""
    c.slab(-HALF, HALF, 68, 112)
    c.slab(-HALF, HALF, finish_z - 8, finish_z + 8)
    for z in range(-6, int(finish_z) + 8, 14):
        c.post(-HALF + 0.4, z)
        c.post(HALF - 0.4, z)


def border_scenery(c, finish_z, step=9):
    """Shores on both sides, out of reach across the lake, with the floor's props on them: two
    rows of trees or rocks, lamps at the roads, floor C's flats and cranes, and land past the
    lake out into the fog. They are pictures only: a runner thrown that far by a pad lands in the
    lake, never on a way round."""
    rnd = random.Random(ord(c.letter))
    length = finish_z + 40
    for side in (-1, 1):
        c.scenery.append({"name": c.uid("Shore"), "position": [side * SHORE_X * 1.5, -0.4, r(finish_z / 2)],
                          "scale": [SHORE_X, 0.4, r(length)],
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "material": M(c.look["shore"])}]})
    roads = [lane["position"][2] for lane in c.markers["TrafficLanes"] if "position" in lane]
    z = -8.0
    while z < finish_z + 10:
        for side in (-1, 1):
            for row, (near, far) in enumerate(((1.5, 8.5), (10.0, 20.0))):
                x = side * (SHORE_X + near + rnd.random() * (far - near))
                zz = z + rnd.random() * 4 + row * 4
                on_road = any(abs(zz - rz) < ROAD_WIDTH / 2 + 2.5 for rz in roads)
                h = 2.5 + rnd.random() * 2 + row
                thin = row == 1 and rnd.random() < 0.5   # the far row is sparser: it costs frames, not looks
                if not on_road and not thin:
                    prop(c, rnd, x, zz, h, False)
        z += step
    for rz in roads:
        road_lamps(c, rz, ROAD_WIDTH, SHORE_X)
    if c.look["prop"] == "City":
        city_blocks(c, rnd, finish_z, [(rz - ROAD_WIDTH / 2, rz + ROAD_WIDTH / 2) for rz in roads], SHORE_X)
    shore = c.look["shore"]
    backdrop(c, shore[0] if isinstance(shore, tuple) else shore, finish_z / 2)


def first_straight(c):
    """Start plaza: the same for all floors apart from the props — the first straight is safe."""
    return c.chain([(0, 0, 0), (0, 0, 25), (0, 0, 51)])


# Roads across the second plaza (z 68..112), clear of its respawn at z 100 and its baskets.
EARLY, MID, LATE = 73.5, 85.5, 95.5
CARS = ["CarBlue", "CarRed", "CarYellowTaxi", "Truck"]
AMBULANCE = "AmbulanceCar"


def side_pads(c, second=True):
    c.pad(-9.5, 14)          # launches along the left edge of the start plaza
    if second:
        c.pad(9.5, 74)


def roads(c, lanes):
    """Lays `lanes` [(z, spawner, cars, temps, speed, category)] and the course's switch;
    returns the roads' (z0, z1) spans."""
    spans = [c.road(z, kind, cars, temps, speed, category) for z, kind, cars, temps, speed, category in lanes]
    c.traffic()
    return sorted(spans)


def plaza_walk(c, prev, spans, stops):
    """Walks from waypoint `prev` through `stops` [(x, z)] in order, with a waiting point at the
    kerb on either side of every road crossed (one point when two roads are close). Returns the
    names of the points laid, the last one last."""
    laid = []

    def at(x, z):
        nonlocal prev
        w = c.wp(x, 0, z)
        c.link(prev, w)
        laid.append(w)
        prev = w

    for x, z in stops:
        for z0, z1 in spans:
            assert not (z0 - 0.8 < z < z1 + 0.8), "a waypoint on a road at z %s" % z
        pz = dict(c.points)[prev][2]
        for z0, z1 in spans:
            if not (pz < z0 and z1 < z):
                continue
            if z0 - pz > 2.5:
                at(x, z0 - 1.2)
            at(x, z1 + 1.2)
        if abs(z - dict(c.points)[prev][2]) > 0.5:
            at(x, z)
    return laid


def floor_a():
    # Meadow by a pond: every challenge has a plain walking way; jumps are shortcuts.
    c = Course("A", {"shore": ("#5DAA3C", "grass"), "ground": ("#6FBF4A", "grass"), "ramp": ("#8FD16A", "grass"),
                     "accent": "#FFFFFF", "obstacle": ("#E67E22", "wood"), "trunk": "#7A5230", "leaves": "#3E9B3A",
                     "rock": ("#9A9A9A", "stone"), "prop": "Tree"})
    s = first_straight(c)
    # A wide bridge over the pond, stepping stones beside it.
    c.slab(-3, 3, 52, 68, colour=("#C8A165", "wood"), name="Bridge")
    b = c.chain([(0, 0, 60), (0, 0, 70)])
    c.link(s[-1], b[0])
    edge = c.wp(7.5, 0, 51.6)
    c.link(s[1], edge)
    last = c.hop(edge, [(7.5, 54.5, 1.25, 0), (7.5, 59.5, 1.25, 0), (7.5, 64.5, 1.25, 0)], ("#B0B0B0", "stone"), "Stone")
    shore = c.wp(7.5, 0, 68.4)
    c.link(last, shore, "jump")
    # A hill on the left edge of the second plaza, clear of the animals' spots.
    c.ramp(-12, -9.6, 90, 96, 0, 1.2)
    c.slab(-12, -9.6, 96, 100, top=1.2, depth=1.2, colour=("#8FD16A", "grass"), name="Hill")
    c.ramp(-12, -9.6, 100, 106, 1.2, 0)
    p2 = c.chain([(0, 0, 80), (0, 0, 100), (0, 0, 111)])
    c.link(b[-1], p2[0])
    c.link(shore, p2[0])
    hill = c.chain([(-10.8, 0, 89), (-10.8, 1.2, 98), (-10.8, 0, 107)])
    c.link(p2[0], hill[0])
    c.link(hill[-1], p2[1])
    # Giant pans on the left carry a third way over the pond.
    c.pans(-7.5, 52, 68, temps=3.0)
    pan = c.chain([(-7.5, 0, 50.8), (-7.5, 0, 69.2)])
    c.link(s[1], pan[0])
    c.link(pan[-1], p2[0])
    c.blade(-6, 92)
    # Second pond: a bridge with hurdles to step around.
    c.slab(-3, 3, 112, 137, colour=("#C8A165", "wood"), name="Bridge")
    c.obstacle(-2, 120, width=2)
    c.obstacle(2, 128, width=2)
    f = c.chain([(0, 0, 116), (0, 0, 124), (0, 0, 132), (0, 0, 139), (0, 0, 145)])
    c.link(p2[-1], f[0])
    plazas(c, 145)
    side_pads(c)
    border_scenery(c, 145)
    return c, 145


def floor_b():
    # Desert oasis: jumps over water channels.
    c = Course("B", {"shore": ("#E8C98A", "sand"), "ground": ("#D9B26F", "sand"), "ramp": ("#E5C585", "sand"),
                     "accent": ("#8B5A2B", "wood"), "obstacle": ("#C0392B", "wood"), "trunk": "#8B6A4A", "leaves": "#4F9A3A",
                     "rock": ("#C49A6C", "rock"), "prop": "Palm"})
    s = first_straight(c)
    # Two channels of 3.5 u with a 7 u island between.
    c.slab(-HALF, HALF, 55.5, 64.5, name="Island")
    a = c.chain([(0, 0, 55.8), (0, 0, 60), (0, 0, 64.2)])
    c.link(s[-1], a[0], "jump")
    # A pan bridge over each channel, for a runner who would rather walk.
    c.pans(-7, 52, 55.5, temps=3.0, bridge=True)
    c.pans(7, 64.5, 68, temps=3.0, bridge=True)
    w1 = c.chain([(-7, 0, 49.5), (-7, 0, 58.6), (7, 0, 61.4)])
    c.link(s[1], w1[0])
    c.link(a[1], w1[1])
    spans = roads(c, [(MID, "_SpwanA", ["CarBlue", "CarRed", AMBULANCE], 3.0, 7.0, None)])
    entry = c.wp(0, 0, 68.5)
    c.link(a[-1], entry, "jump")
    w2 = c.wp(7, 0, 71)
    c.link(w1[-1], w2)
    p2 = [entry] + plaza_walk(c, entry, spans, [(0, 111.5)])
    c.link(w2, p2[1])
    c.obstacle(-5, 97, 3)
    c.obstacle(5, 97, 3)
    c.blade(-7, 109)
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
    c.log(141.5, speed=0.8)
    plazas(c, 145)
    side_pads(c)
    border_scenery(c, 145)
    return c, 145


def floor_c():
    # Quarry: raised blocks to jump up on, narrow beams.
    c = Course("C", {"shore": ("#8A929C", "stone"), "ground": ("#8AA0B8", "stone"), "ramp": ("#A3B5C9", "metal"),
                     "accent": ("#F1C40F", "metal"), "obstacle": ("#E74C3C", "metal"), "trunk": "#5D6D7E", "leaves": "#7F8C8D",
                     "rock": ("#6C7A89", "stone"), "prop": "City"})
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
    spans = roads(c, [(MID, "_SpwanA", ["CarBlue", "CarRed", AMBULANCE], 3.0, 8.0, None),
                      (LATE, "SpawnA", ["CarYellowTaxi", "CarBlue"], 3.5, 8.0, "deux")])
    c.obstacle(0, 106, 4)
    p2 = plaza_walk(c, b[-1], spans, [(-5, 106), (0, 111.5)])
    # Beams 3 u wide over the pit, 4 u gaps, the last one raised.
    prev = p2[-1]
    spans = [(115.5, 121.5, 0.0, 0), (125.5, 130.5, 0.0, 3), (134, 138, 1.0, 0)]
    for z0, z1, top, x in spans:
        c.slab(x - 1.5, x + 1.5, z0, z1, top=top, depth=1 + top, colour=("#5D6D7E", "metal"), name="Beam")
        w = c.chain([(x, top, z0 + 0.4), (x, top, z1 - 0.4)])
        c.link(prev, w[0], "jump")
        prev = w[-1]
    f = c.chain([(0, 0, 138.5), (0, 0, 145)])
    c.link(prev, f[0], "jump")   # down off the raised beam
    # A walkway of pans on the left, beside the beams.
    c.pans(-7, 112, 137, temps=3.0)
    pan = c.chain([(-7, 0, 110.8), (-7, 0, 138.4)])
    c.link(p2[-2], pan[0])
    c.link(pan[-1], f[-1])
    c.log(141.5, speed=0.85)
    c.blade(-8.5, 142.5)
    c.blade(8.5, 142.5)
    plazas(c, 145)
    side_pads(c)
    border_scenery(c, 145)
    return c, 145


def floor_d():
    # Jungle river: stepping stones, a long leap, a longer course.
    c = Course("D", {"shore": ("#2F6E4A", "grass"), "ground": ("#4A8F6F", "grass"), "ramp": ("#5FA882", "grass"),
                     "accent": ("#D35400", "wood"), "obstacle": ("#8E44AD", "wood"), "trunk": "#6E4B2A", "leaves": "#1E7B3A",
                     "rock": ("#566573", "rock"), "prop": "Jungle"})
    s = first_straight(c)
    c.slab(-2, 2, 56, 60, name="Stone")
    c.slab(1, 5, 63.5, 66.5, name="Stone")
    a = c.chain([(0, 0, 56.3), (0, 0, 59.7)])
    c.link(s[-1], a[0], "jump")
    b = c.wp(3, 0, 64)
    c.link(a[-1], b, "jump")
    spans = roads(c, [(MID, "_SpwanA", ["CarRed", "CarYellowTaxi", "Truck", AMBULANCE], 2.5, 10.0, None),
                      (LATE, "SpawnA", ["Truck", "CarBlue"], 3.5, 10.0, "trois")])
    entry = c.wp(3, 0, 69)
    c.link(b, entry, "jump")
    p2 = [entry] + plaza_walk(c, entry, spans, [(0, 111.5)])
    c.obstacle(-5, 104, 4)
    c.obstacle(-3, 108, 4)
    # Stones 3x3, 3 to 4 u apart, zigzag, the middle one raised 1.4.
    prev = p2[-1]
    stones = [(-1.5, 115, 0.0), (1.5, 121, 1.4), (-1.5, 128, 0.0)]
    for x, z, top in stones:
        c.slab(x - 1.5, x + 1.5, z, z + 3, top=top, depth=1 + top, colour=("#7F8C8D", "rock"), name="Stone")
        w = c.chain([(x, top, z + 0.4), (x, top, z + 2.6)])
        c.link(prev, w[0], "jump")
        prev = w[-1]
    # The landing ledge, then a 7 u river crossed with a double jump.
    c.slab(-4, 4, 135, 142, name="Ledge")
    w = c.chain([(0, 0, 135.4), (0, 0, 141.6)])
    c.link(prev, w[0], "jump")
    # Pans on the right, beside the stones, onto a landing beside the ledge.
    c.pans(7.5, 112, 135, temps=2.5)
    c.slab(4, 11, 135, 142, name="Landing")
    pan = c.chain([(7.5, 0, 110.8), (7.5, 0, 137)])
    c.link(p2[-2], pan[0])
    c.link(pan[-1], w[-1])
    c.slab(-HALF, HALF, 149, 160, name="Bank")
    v = c.chain([(0, 0, 149.4), (0, 0, 159.6)])
    c.link(w[-1], v[0], "double-jump")
    # The river also has a pan bridge: quicker than the leap, if it is up.
    c.pans(0, 142, 149, temps=2.5, bridge=True)
    kerb = c.wp(0, 0, 140.4)    # clear of the bridge's volume, so waiting there starts nothing
    c.link(w[0], kerb)
    bank = c.wp(0, 0, 150.6)
    c.link(kerb, bank)
    c.link(bank, v[-1])
    c.log(155, speed=0.9)
    f = c.chain([(0, 0, 163), (0, 0, 170)])
    c.link(v[-1], f[0], "jump")
    c.log(166.5, speed=0.9)
    c.blade(-9, 167)
    c.blade(9, 167)
    plazas(c, 170)
    side_pads(c)
    border_scenery(c, 170)
    return c, 170


def floor_e():
    # Volcano: pillars over lava, a low beam to slide under, a double jump up a cliff.
    c = Course("E", {"shore": ("#3B3230", "rock"), "ground": ("#5E4B43", "rock"), "ramp": ("#6E5A50", "rock"),
                     "accent": ("#2C2C2C", "metal"), "obstacle": ("#F39C12", "metal"), "trunk": "#2A1E18", "leaves": "#5B5B5B",
                     "rock": ("#4A3C36", "rock"), "prop": "Volcano"})
    s = first_straight(c)
    prev = c.hop(s[-1], [(0, 56, 1.25, 0), (-3, 62.5, 1.25, 0)], ("#3B2A20", "rock"), "Pillar")
    spans = roads(c, [(EARLY, "SpawnA", ["CarBlue", "CarRed"], 3.0, 10.0, "deux"),
                      (MID, "_SpwanA", ["CarYellowTaxi", "Truck", "CarRed", AMBULANCE], 2.5, 11.0, None),
                      (LATE, "SpawnA", ["Truck", "CarBlue", "CarYellowTaxi"], 3.0, 11.0, "trois")])
    entry = c.wp(-3, 0, 68.4)
    c.link(prev, entry, "jump")
    p2 = [entry] + plaza_walk(c, entry, spans, [(0, 100)])
    # Pans on the right carry a way over the first lava.
    c.pans(7.5, 52, 68, temps=2.5)
    pan = c.chain([(7.5, 0, 50.8), (7.5, 0, 69.2)])
    c.link(s[1], pan[0])
    c.link(pan[-1], p2[1])
    # A low beam across the plaza: slide under it.
    c.bar(-HALF, HALF, 105, 1.3)
    sl = c.wp(0, 0, 108)
    c.link(p2[-1], sl, "slide")
    pre = c.wp(0, 0, 111.5)
    c.link(sl, pre)
    # Pillars 4 u apart, then a cliff 2.5 u up over lava.
    prev = c.hop(pre, [(2, 116, 1.25, 0), (-1, 122.5, 1.25, 0), (2, 129, 1.25, 0)], ("#3B2A20", "rock"), "Pillar")
    c.slab(-4, 4, 133, 140, name="Ledge")
    w = c.chain([(0, 0, 133.4), (0, 0, 139.6)])
    c.link(prev, w[0], "jump")
    # Pans on the left, beside the pillars, onto a landing beside the ledge.
    c.pans(-7.5, 112, 133, temps=2.5)
    c.slab(-11, -4, 133, 140, name="Landing")
    pan = c.chain([(-7.5, 0, 110.8), (-7.5, 0, 135)])
    c.link(pre, pan[0])
    c.link(pan[-1], w[-1])
    c.slab(-HALF, HALF, 145, 160, top=2.5, depth=3.5, name="Cliff")
    v = c.chain([(0, 2.5, 145.4), (0, 2.5, 159.6)])
    c.link(w[-1], v[0], "double-jump")
    c.log(153, base=2.5, speed=0.95)
    c.blade(7, 152, base=2.5, speed=1.2)
    c.ramp(-3, 3, 160, 167, 2.5, 0)
    f = c.chain([(0, 0, 167), (0, 0, 175)])
    c.link(v[-1], f[0])
    c.log(171.5, speed=0.95)
    c.blade(-9, 171, speed=1.2)
    c.blade(9, 171, speed=1.2)
    plazas(c, 175)
    side_pads(c, second=False)
    border_scenery(c, 175)
    return c, 175


def floor_f():
    # Frozen harbour: narrow beams, staggered floes, long leaps, hurdles on the beams.
    c = Course("F", {"shore": ("#EEF3F8", "snow"), "ground": ("#C4CCD8", "snow"), "ramp": ("#D6EAF8", "ice"),
                     "accent": ("#2E86C1", "metal"), "obstacle": ("#C0392B", "wood"), "trunk": "#4A3A2C", "leaves": "#2F5D4A",
                     "rock": ("#AEB6BF", "rock"), "prop": "Snow"})
    s = first_straight(c)
    c.slab(-1, 1, 56.5, 66, colour=("#85929E", "metal"), name="Beam")
    a = c.chain([(0, 0, 57), (0, 0, 65.6)])
    c.link(s[-1], a[0], "jump")
    spans = roads(c, [(EARLY, "SpawnA", ["CarBlue", "CarRed", "CarYellowTaxi"], 3.0, 12.0, "trois"),
                      (MID, "_SpwanA", ["Truck", "CarYellowTaxi", "CarRed", AMBULANCE], 2.5, 12.0, None),
                      (LATE, "SpawnA", ["Truck", "CarBlue", "CarRed"], 3.0, 13.0, "quatre")])
    entry = c.wp(0, 0, 68.4)
    c.link(a[-1], entry, "jump")
    p2 = [entry] + plaza_walk(c, entry, spans, [(0, 111.5)])
    c.obstacle(-4, 104, 5)
    c.obstacle(-3.5, 108, 4)
    # Pans on the right carry a way over the first water, beside the beam.
    c.pans(6, 52, 68, temps=2.2)
    pan = c.chain([(6, 0, 50.8), (6, 0, 69.2)])
    c.link(s[1], pan[0])
    c.link(pan[-1], p2[1])
    # Floes staggered in x.
    prev = c.hop(p2[-1], [(-3, 116, 1.25, 0), (2, 122.5, 1.25, 0), (-2, 129, 1.25, 0)], ("#D6EAF8", "ice"), "Floe", depth=1.0)
    c.slab(-4, 4, 133, 139, name="Quay")
    w = c.chain([(0, 0, 133.4), (0, 0, 138.6)])
    c.link(prev, w[0], "jump")
    # Pans on the right, beside the floes, onto a landing beside the quay.
    c.pans(7.5, 112, 133, temps=2.2)
    c.slab(4, 11, 133, 139, name="Landing")
    pan = c.chain([(7.5, 0, 110.8), (7.5, 0, 135)])
    c.link(p2[-2], pan[0])
    c.link(pan[-1], w[-1])
    # 7.5 u of open water up to a ledge 1.5 u higher.
    c.slab(-HALF, HALF, 146, 156, top=1.5, depth=2.5, name="Pier")
    v = c.chain([(0, 1.5, 146.4), (0, 1.5, 155.6)])
    c.link(w[-1], v[0], "double-jump")
    c.slab(-1, 1, 159.5, 170, top=1.5, depth=2.5, colour=("#85929E", "metal"), name="Beam")
    c.obstacle(0, 165, 2, 0.5, base=1.5)
    u = c.chain([(0, 1.5, 160), (0, 1.5, 163.8)])
    c.link(v[-1], u[0], "jump")
    u2 = c.wp(0, 1.5, 168.5)
    c.link(u[-1], u2, "jump")   # over the hurdle
    c.ramp(-3, 3, 170, 177, 1.5, 0)
    f = c.chain([(0, 0, 178), (0, 0, 185)])
    c.link(u2, f[0])
    c.log(151, base=1.5, speed=1.0)
    c.blade(-7, 151, base=1.5, speed=1.25)
    c.log(181.5, speed=1.0)
    c.blade(-9, 181, speed=1.25)
    c.blade(9, 181, speed=1.25)
    plazas(c, 185)
    side_pads(c, second=False)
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
