#!/usr/bin/env python3
"""Builds the two runners' bodies (the "Body" child of Personnage0/1) from a few measurements.

Each runner is a small rig of pivots the Character graph moves (Body, Head, ArmL/R, ForearmL/R,
LegL/R, ShinL/R) with plain primitive meshes hung under them. Everything here is looks only: no
collider, no tag, no name the game's code looks up. Run it after changing a build or a colour:
    tools/models/gen_runners.py            # rewrites assets/templates/Personnage0.json and 1.json
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Personnage0: the red jumper, stocky with short legs and a headband.
# Personnage1: the green sprinter, lean and taller, in a cap with long trousers.
RUNNERS = {
    "Personnage0": dict(
        shirt="#E8413C", accent="#FFFFFF", shorts="#2F4A8A", skin="#F2C7A0", hair="#4A2A16",
        sock="#FFFFFF", shoe="#1E1E28", sole="#F2F2F2", band="#FFD23F",
        shoulders=0.72, chest=0.42, torso=0.60, thigh=0.40, shin=0.40, arm=0.32, fore=0.30,
        limb=1.12, long_legs=False, headwear="band"),
    "Personnage1": dict(
        shirt="#3CB371", accent="#1E6B43", shorts="#5A3E8A", skin="#8D5A3B", hair="#141010",
        sock="#5A3E8A", shoe="#F2F2F2", sole="#E8413C", band="#FF8C1A",
        shoulders=0.62, chest=0.36, torso=0.62, thigh=0.43, shin=0.43, arm=0.34, fore=0.32,
        limb=0.95, long_legs=True, headwear="cap"),
}


def mesh(name, kind, pos, scale, color, rot=None):
    o = {"name": name, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in scale],
         "components": [{"type": "MeshRenderer", "mesh": kind, "material": color}]}
    if rot:
        o["rotation"] = rot
    return o


def pivot(name, pos, children):
    return {"name": name, "position": [round(v, 3) for v in pos], "children": children}


def arm(side, r, shoulder_y):
    s = -1 if side == "L" else 1
    w = 0.17 * r["limb"]
    fore = [
        mesh(f"Forearm{side}Skin", "Capsule", (0, -r["fore"] / 2, 0), (w * 0.9, r["fore"] / 2, w * 0.9), r["skin"]),
        mesh(f"Hand{side}", "Sphere", (0, -r["fore"] - 0.04, 0.01), (w * 1.05, w * 1.15, w * 1.05), r["skin"]),
    ]
    upper = [
        mesh(f"Sleeve{side}", "Capsule", (0, -r["arm"] / 2 + 0.02, 0), (w * 1.15, r["arm"] / 2 + 0.02, w * 1.15), r["shirt"]),
        mesh(f"Cuff{side}", "Cylinder", (0, -r["arm"] + 0.08, 0), (w * 1.2, 0.025, w * 1.2), r["accent"]),
        pivot(f"Forearm{side}", (0, -r["arm"], 0), fore),
    ]
    return pivot(f"Arm{side}", (s * (r["shoulders"] / 2 + w * 0.45), shoulder_y, 0), upper)


def leg(side, r, hip_y):
    s = -1 if side == "L" else 1
    w = 0.2 * r["limb"]
    lower_colour = r["shorts"] if r["long_legs"] else r["skin"]
    shin = [
        mesh(f"Calf{side}", "Capsule", (0, -r["shin"] / 2 + 0.02, 0), (w * 0.9, r["shin"] / 2, w * 0.95), lower_colour),
        mesh(f"Sock{side}", "Cylinder", (0, -r["shin"] + 0.07, 0), (w * 0.95, 0.05, w * 0.95), r["sock"]),
        mesh(f"Shoe{side}", "Box", (0, -r["shin"] - 0.02, 0.07), (w * 1.1, 0.13, w * 1.9), r["shoe"]),
        mesh(f"Sole{side}", "Box", (0, -r["shin"] - 0.08, 0.07), (w * 1.15, 0.035, w * 1.95), r["sole"]),
        mesh(f"Toe{side}", "Sphere", (0, -r["shin"] - 0.03, 0.07 + w * 0.9), (w * 1.1, 0.12, w * 0.6), r["shoe"]),
    ]
    thigh_colour = r["shorts"] if r["long_legs"] else r["skin"]
    upper = [
        mesh(f"Thigh{side}", "Capsule", (0, -r["thigh"] / 2, 0), (w * 1.1, r["thigh"] / 2 + 0.02, w * 1.15), thigh_colour),
        mesh(f"ShortLeg{side}", "Cylinder", (0, -0.1, 0), (w * 1.3, 0.12, w * 1.3), r["shorts"]),
        pivot(f"Shin{side}", (0, -r["thigh"], 0), shin),
    ]
    return pivot(f"Leg{side}", (s * 0.15 * r["limb"] * (r["shoulders"] / 0.62), hip_y, 0), upper)


def head(r):
    parts = [
        mesh("HeadMesh", "Sphere", (0, 0.24, 0), (0.44, 0.46, 0.42), r["skin"]),
        mesh("Nose", "Sphere", (0, 0.2, 0.21), (0.07, 0.08, 0.07), r["skin"]),
        mesh("EarL", "Sphere", (-0.215, 0.23, 0), (0.07, 0.11, 0.06), r["skin"]),
        mesh("EarR", "Sphere", (0.215, 0.23, 0), (0.07, 0.11, 0.06), r["skin"]),
        mesh("Mouth", "Box", (0, 0.1, 0.19), (0.1, 0.02, 0.02), "#7A2A2A"),
    ]
    for side, x in (("L", -0.09), ("R", 0.09)):
        parts.append(mesh(f"Eye{side}", "Sphere", (x, 0.28, 0.175), (0.1, 0.12, 0.06), "#FFFFFF"))
        parts.append(mesh(f"Pupil{side}", "Sphere", (x, 0.28, 0.205), (0.055, 0.07, 0.03), "#1A1A24"))
        parts.append(mesh(f"Brow{side}", "Box", (x, 0.36, 0.19), (0.1, 0.025, 0.03), r["hair"]))
    if r["headwear"] == "band":
        parts += [
            mesh("Hair", "Sphere", (0, 0.33, -0.025), (0.47, 0.34, 0.45), r["hair"]),
            mesh("HairTuft", "Cone", (0.05, 0.5, -0.02), (0.16, 0.14, 0.16), r["hair"], rot=[0, 0, -25]),
            mesh("Headband", "Cylinder", (0, 0.34, 0), (0.465, 0.04, 0.445), r["band"]),
        ]
    else:
        parts += [
            mesh("Hair", "Sphere", (0, 0.28, -0.04), (0.46, 0.4, 0.43), r["hair"]),
            mesh("Cap", "Sphere", (0, 0.38, -0.01), (0.47, 0.26, 0.46), r["band"]),
            mesh("CapPeak", "Box", (0, 0.37, 0.23), (0.34, 0.03, 0.2), r["band"], rot=[-8, 0, 0]),
            mesh("Ponytail", "Capsule", (0, 0.2, -0.24), (0.1, 0.1, 0.1), r["hair"], rot=[-30, 0, 0]),
        ]
    return parts


def body(r):
    hip_y = r["thigh"] + r["shin"] + 0.1
    torso_y = hip_y + 0.08 + r["torso"] / 2
    shoulder_y = hip_y + 0.08 + r["torso"] - 0.06
    neck_y = hip_y + 0.08 + r["torso"]
    return {"name": "Body", "children": [
        mesh("Torso", "Box", (0, torso_y, 0), (r["shoulders"] * 0.92, r["torso"], r["chest"]), r["shirt"]),
        mesh("Chest", "Capsule", (0, torso_y + 0.06, 0), (r["torso"] * 0.5, r["shoulders"] / 2, r["chest"] * 1.05), r["shirt"],
             rot=[0, 0, 90]),
        mesh("ShirtStripe", "Box", (0, torso_y + 0.04, r["chest"] / 2 + 0.015), (0.14, r["torso"] * 0.8, 0.02), r["accent"]),
        mesh("Belt", "Box", (0, hip_y + 0.06, 0), (r["shoulders"] * 0.86, 0.07, r["chest"] * 0.98), "#2A2A2A"),
        mesh("Shorts", "Box", (0, hip_y - 0.02, 0), (r["shoulders"] * 0.82, 0.2, r["chest"] * 0.95), r["shorts"]),
        mesh("Neck", "Cylinder", (0, neck_y + 0.02, 0), (0.17, 0.06, 0.17), r["skin"]),
        {"name": "Head", "position": [0, round(neck_y + 0.06, 3), 0], "children": head(r)},
        arm("L", r, shoulder_y), arm("R", r, shoulder_y),
        leg("L", r, hip_y), leg("R", r, hip_y),
    ]}


def main():
    for name, r in RUNNERS.items():
        path = ROOT / "assets" / "templates" / f"{name}.json"
        doc = json.loads(path.read_text())
        doc["children"] = [body(r) if c.get("name") == "Body" else c for c in doc["children"]]
        path.write_text(json.dumps(doc, indent=1) + "\n")


if __name__ == "__main__":
    main()
