"""Content pieces the hunting levels share: the briefing panel, the hunter
with its dart gun and screen under a level's own root, and loop paths for
animals that walk on the spot."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_level2 as l2  # noqa: E402


def briefing(text, seconds=7):
    """The task in one or two sentences, on screen for the first seconds."""
    return {"name": "Briefing", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
         "sortingOrder": 4},
        {"type": "destroyAfter", "destroyTime": seconds}],
        "children": [l2.ui("Panel", (0, -330), (760, 120), [{"type": "Image",
                                                             "color": "#1b2b1fd8"}], children=[
            l2.ui("Line", (0, 0), (720, 100), [{
                "type": "Text", "fontSize": 26, "color": "#ffffff", "alignment": "MiddleCenter",
                "text": text}])], anchor=(0.5, 1), pivot=(0.5, 1))]}


def shooter(root, hunter_at):
    """The hunter (on foot, gun under its camera) and its screen, inactive
    until the parking hands over, under `root`."""
    doc = l2.retarget(l2.shooter(), f"{l2.ROOT}/", f"{root}/")
    doc["children"][0]["position"] = list(hunter_at)
    return doc


def hunt_hint(root, animal, firing_point):
    return {"name": "Hunt", "components": [
        {"type": "AutopilotHunt", "hunter": f"{root}/Shooter/Hunter/Character",
         "gun": f"{root}/Shooter/Hunter/CameraRig/Pivot/Camera/Gun", "animal": animal,
         "firingPoint": list(firing_point)}]}


def loop_path(name, centre, radius, points=8):
    cx, cz = centre
    pts = [[round(cx + radius * math.sin(2 * math.pi * i / points), 3), 0,
            round(cz + radius * math.cos(2 * math.pi * i / points), 3)] for i in range(points)]
    return {"name": name, "components": [{"type": "WaypointPath", "loop": True, "points": pts}]}


def jeep(root, start, yaw=90):
    x, y, z = start
    return [
        {"name": "Start", "components": [{"type": "Level2StartMechanism", "Jeep": f"{root}/Jeep"}]},
        {"name": "Jeep", "template": "Jeep", "tag": "Player", "position": list(start),
         "rotation": [0, yaw, 0]},
        {"name": "JeepCam", "position": [x - 8, 3.5, z],
         "components": [{"type": "Camera", "fieldOfView": 60, "depth": 1, "farClipPlane": 1200},
                        {"type": "ChaseCamera", "target": f"{root}/Jeep"}]},
    ]
