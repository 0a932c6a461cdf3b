#!/usr/bin/env python3
"""Marks the catalogue's traffic levels: `Cars` on every level whose floor course has roads, off
elsewhere. Also checks that each level's animals and traps have spots on its floor. Only the
`Cars` field is written; every other field of assets/catalogue/levels.json stays as it is.
Run from the repository root after changing the roads:  python3 tools/maps/set_traffic_levels.py
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGUE = os.path.join(ROOT, "assets", "catalogue", "levels.json")
KINDS = {"Lion": "spotLion", "Tigre": "spotTigre", "PetitJaguar": "spotPetitJaguar",
         "PetitJaguar1": "spotPetitJaguar1", "LionFemelle": "spotLionFemelle"}


def has_roads(letter):
    path = os.path.join(ROOT, "assets", "templates", "Course%s.json" % letter)
    if not os.path.exists(path):
        return False
    with open(path) as f:
        course = json.load(f)
    for part in course.get("children", []):
        if part.get("name") == "HazardSpots":
            for group in part.get("children", []):
                if group.get("name") == "TrafficLanes":
                    return any(lane.get("name", "").startswith("Road") for lane in group.get("children", []))
    return False


def bonus_manager(letter):
    path = os.path.join(ROOT, "assets", "scenes", letter + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        scene = json.load(f)
    todo = list(scene["objects"])
    while todo:
        node = todo.pop()
        for c in node.get("components", []):
            if c.get("type") == "GestionneurBonus":
                return c
        todo.extend(node.get("children", []))
    return None


def main():
    with open(CATALOGUE) as f:
        catalogue = json.load(f)
    problems = []
    roads = {}
    for level in catalogue["levels"]:
        name = level["Level"]
        letter = name[0]
        if letter not in roads:
            roads[letter] = has_roads(letter)
        if level.get("isComingSoon"):
            continue
        if roads[letter]:
            level["Cars"] = True
        else:
            level.pop("Cars", None)
        bonus = bonus_manager(letter)
        if bonus is None:
            problems.append("%s: no floor scene with a bonus manager" % name)
            continue
        if level.get("Animal"):
            for kind, spots in KINDS.items():
                if level.get(kind) and not bonus.get(spots):
                    problems.append("%s: %s has no spots on floor %s" % (name, kind, letter))
        if level.get("SpawnLife") and not bonus.get("PositionSpawnPiege"):
            problems.append("%s: traps but no trap points on floor %s" % (name, letter))
    with open(CATALOGUE, "w") as f:
        json.dump(catalogue, f, indent=1)
    print("traffic floors:", "".join(sorted(k for k, v in roads.items() if v)))
    for p in problems:
        print("problem:", p)
    if problems:
        raise SystemExit(1)


if __name__ == "__main__":
    main()
