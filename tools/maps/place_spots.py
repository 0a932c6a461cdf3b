#!/usr/bin/env python3
"""Keeps the floor scenes' animal spots and trap points off the roads of their courses.

The roads (tools/maps/gen_courses.py) cross the second plaza at z 70..77 (floors E, F),
82..89 (B to F) and 92..99 (C to F). An animal standing on a road would be run over again and
again as it comes back, and a trap there would drop its element under the cars, so the spots and
points those roads cover move to open ground; the other spots of that plaza move to its edges,
so a runner waiting at a kerb is not attacked there. Only the positions named below change; the rest of
each scene is written back as it was. Run from the repository root after changing the roads:
    python3 tools/maps/place_spots.py
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Paths below the floor's root object. The spots left on the second plaza stand at its edges,
# out of an animal's attack zone for a runner waiting at a kerb on the middle line.
SIDE = 10.5
MID = {"AnimalSpots/spotLionFemelle/spotLionFemelle0": [-SIDE, 0.0, 102], "AnimalSpots/spotTigre/spotTigre1": [8, 0.0, 24],
       "AnimalSpots/spotLion/spotLion1": [SIDE, 0.0, 80],
       "AnimalSpots/spotPetitJaguar1/spotPetitJaguar11": [SIDE, 0.0, 101],
       "AnimalSpots/spotLionFemelle/spotLionFemelle1": [SIDE, 0.0, 16],
       "AnimalSpots/spotPetitJaguar1/spotPetitJaguar10": [-SIDE, 0.0, 74],
       "AnimalSpots/spotPetitJaguar/spotPetitJaguar1": [SIDE, 0.0, 94]}
LATE = {"AnimalSpots/spotPetitJaguar/spotPetitJaguar1": [8, 0.0, 36], "TrapPoints/Trap2": [-3, 0.0, 79.5]}
EARLY = {"AnimalSpots/spotPetitJaguar1/spotPetitJaguar10": [-SIDE, 0.0, 8], "TrapPoints/Trap1": [4, 0.0, 109]}

MOVES = {
    "B": MID,
    "C": {**MID, **LATE},
    "D": {**MID, **LATE},
    "E": {**MID, **LATE, **EARLY},
    "F": {**MID, **LATE, **EARLY},
}

def walk(node, path, moves, done):
    if path in moves:
        node["position"] = moves[path]
        done.add(path)
    for child in node.get("children", []):
        walk(child, (path + "/" if path else "") + child.get("name", ""), moves, done)


def main():
    for letter, moves in MOVES.items():
        path = os.path.join(ROOT, "assets", "scenes", letter + ".json")
        with open(path) as f:
            scene = json.load(f)
        done = set()
        for obj in scene["objects"]:
            walk(obj, "", moves, done)
        missing = set(moves) - done
        if missing:
            raise SystemExit("%s: no object named %s" % (path, ", ".join(sorted(missing))))
        with open(path, "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        print(path, len(done), "points placed")


if __name__ == "__main__":
    main()
