#!/usr/bin/env python3
"""Writes the templates the menu draws into pictures (see levels/MenuScenery.h):

  MenuBackdrop.json   floor A's course (its ground, lake, course pieces, flag, coins and light),
                      meshes only, with a runner standing at the start and the camera of the
                      still "view_menu"
  RunnerView0/1.json  each runner's modelled body on the character graph (it idles), with the
                      camera of "view_runner0" / "view_runner1"
  ResultView0/1.json  the runner on the result screen, confetti raining round it (shown after
                      a win), with the camera of "view_result" behind the whole screen

Everything is copied from the shipped scene and templates, so run it again after they change:
    python3 tools/menu/gen_menu_views.py
Nothing here collides, scripts or draws from the game's random numbers: the copies keep
transforms, MeshRenderers, lights and fog, and the runner's Animator, nothing else.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
TEMPLATES = ROOT / "assets" / "templates"
VISUAL = {"MeshRenderer", "Light", "Fog"}


def load(path):
    return json.loads(path.read_text())


def visual_copy(obj):
    """The object with only what draws; None when nothing in it draws."""
    if "template" in obj:
        return None
    out = {k: obj[k] for k in ("name", "position", "rotation", "scale") if k in obj}
    comps = [c for c in obj.get("components", []) if c["type"] in VISUAL]
    kids = [k for k in (visual_copy(c) for c in obj.get("children", [])) if k]
    if not comps and not kids:
        return None
    if comps:
        out["components"] = comps
    if kids:
        out["children"] = kids
    return out


def runner_body(index):
    doc = load(TEMPLATES / f"Personnage{index}.json")
    anim = [c for c in doc["components"] if c["type"] == "Animator"]
    body = [c for c in doc["children"] if c.get("name") == "Body"]
    return anim, body


def camera(picture, position, rotation, fov, background, live, size=None):
    cam = {"type": "Camera", "fieldOfView": fov, "backgroundColor": background, "nearClip": 0.2,
           "farClip": 400, "targetPicture": picture, "targetLive": live}
    if size:
        cam["targetSize"] = size
    return {"name": "Camera", "position": position, "rotation": rotation, "components": [cam]}


def backdrop():
    scene = load(ROOT / "assets" / "scenes" / "A.json")["objects"][0]
    course = load(TEMPLATES / "CourseA.json")
    coin = load(TEMPLATES / "Piece.json")
    parts = []
    for child in scene["children"]:
        if child.get("name") == "Course":
            continue
        if child.get("name") == "CoinPoints":
            face = coin["children"][0]["children"][0]
            coins = [{"name": p["name"], "position": p["position"], "rotation": [0, 30 * i, 0],
                      "children": [dict(face, name="Face")]} for i, p in enumerate(child["children"])]
            parts.append({"name": "Coins", "children": coins})
            continue
        copy = visual_copy(child)
        if copy:
            parts.append(copy)
    atmosphere = None
    for child in course["children"]:
        if child.get("name") == "Atmosphere":
            atmosphere = visual_copy(child)
            continue
        copy = visual_copy(child)
        if copy:
            parts.append(copy)
    anim, body = runner_body(0)
    parts.append({"name": "Runner", "position": [3.3, 0, 4.2], "rotation": [0, 205, 0],
                  "components": anim, "children": body})
    fog = atmosphere["children"][0]["components"][0]["color"] if atmosphere else "#A8D8F0"
    children = [{"name": "Set", "children": parts}]
    if atmosphere:
        children.append(atmosphere)
    children.append(camera("menu", [-2.2, 2.6, -3.5], [10, 12, 0], 55, fog, False))
    return {"name": "MenuBackdrop", "children": children}


def runner_view(index):
    anim, body = runner_body(index)
    return {"name": f"RunnerView{index}", "children": [
        {"name": "Runner", "rotation": [0, 20, 0], "components": anim, "children": body},
        {"name": "Sun", "rotation": [35, 150, 0],
         "components": [{"type": "Light", "lightType": "Directional", "color": "#FFF4E0", "intensity": 0.9}]},
        {"name": "SkyLight", "components": [{"type": "Light", "lightType": "Ambient", "color": "#9AB4D0", "intensity": 0.6}]},
        camera(f"runner{index}", [0, 1.1, 4.2], [0, 180, 0], 34, "#00000000", True, [250, 300]),
    ]}


def result_view(index):
    anim, body = runner_body(index)
    colours = ["#FF4D6D", "#FFD23F", "#3EC1D3", "#7BD389"]
    confetti = [{"name": f"Confetti{i}", "position": [(i - 2.5) * 1.8, 4.6, 0.5], "components": [
        {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1.0, "emissionRate": 7,
         "maxParticles": 40, "startLifetime": 4.0, "startSpeed": 0.5, "startSize": 0.14, "endSize": 0.12,
         "startColor": colours[i % 4], "endColor": colours[i % 4] + "60", "gravity": 0.06, "shape": "Sphere",
         "radius": 1.0, "picture": "roundrect"}]} for i in range(6)]
    return {"name": f"ResultView{index}", "children": [
        # In the strip right of the result's panel.
        {"name": "Runner", "position": [-3.9, -0.4, 0], "rotation": [0, 25, 0], "components": anim, "children": body},
        {"name": "Confetti", "children": confetti},
        {"name": "Sun", "rotation": [35, 150, 0],
         "components": [{"type": "Light", "lightType": "Directional", "color": "#FFF4E0", "intensity": 0.9}]},
        {"name": "SkyLight", "components": [{"type": "Light", "lightType": "Ambient", "color": "#9AB4D0", "intensity": 0.6}]},
        camera("result", [0, 1.6, 7.5], [4, 180, 0], 40, "#143D6B", True),
    ]}


def main():
    out = {"MenuBackdrop": backdrop(), "RunnerView0": runner_view(0), "RunnerView1": runner_view(1),
           "ResultView0": result_view(0), "ResultView1": result_view(1)}
    for name, doc in out.items():
        (TEMPLATES / f"{name}.json").write_text(json.dumps(doc, indent=1) + "\n")


if __name__ == "__main__":
    main()
