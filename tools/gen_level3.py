#!/usr/bin/env python3
"""Writes the content of story level 3, "Trouble at the village":
content/templates/Level3.json.

The jeep waits on the east road where it waits in level 2; the player drives
it over the bridge, up the jungle road and west along the village road, then
north up the lane to the village parking (Level3Parking with its scene): the
jeep rolls on into the square, knocks a villager down, a rhino breaks out
between the huts and runs off east into the jungle while the camera turns
after it, and the scene completes the level. Positions are world positions
(the level root sits at the origin) and follow the layout of gen_world.py.
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_level2 as l2  # noqa: E402
import gen_world as world  # noqa: E402
import levels_common as common  # noqa: E402

ROOT = "Level3"
ROAD_Z = world.EAST_ROAD_Z
JX = world.JUNGLE_ROAD_X
VX, VZ = world.VILLAGE
VILLAGE_ROAD_Z = world.CLEARING[1] + 15
JEEP_START = l2.JEEP_START
PARK = (VX, VZ - 26)
VILLAGER = (VX + 1.0, 0.0, VZ - 10)
RHINO = (VX - 8.0, 0.0, VZ - 4)

JEEP_ROUTE = [(-50, ROAD_Z - 3), (120, ROAD_Z - 3), (262, ROAD_Z - 3), (340, ROAD_Z - 3),
              (436, ROAD_Z - 3), (JX - 1, ROAD_Z + 14), (JX - 1, 150), (JX - 1, VILLAGE_ROAD_Z - 8),
              (JX - 12, VILLAGE_ROAD_Z), (VX + 10, VILLAGE_ROAD_Z), (VX, VILLAGE_ROAD_Z + 10),
              (VX, PARK[1] + 2)]

BRIEFING = ("Villagers at the jungle's edge call for help. Drive the jeep to the village "
            "and see what the trouble is.")


def p(path):
    return f"{ROOT}/{path}"


def anim_jeep():
    """The jeep of the scene: a shape-only copy that rolls from the parking
    into the square, where the villager stands."""
    x, z = PARK
    path = [[x, 0.0, z], [x, 0.0, z + 8], [x + 0.5, 0.0, VILLAGER[2] - 2.5]]
    body = [l2.mesh("Body", "box", (0, 0.9, 0), (1.8, 0.9, 4.0), "#5a6b3a", shadow=True),
            l2.mesh("Cabin", "box", (0, 1.65, -0.4), (1.7, 0.6, 2.0), "#4a5a30"),
            l2.mesh("Windscreen", "box", (0, 1.65, 0.62), (1.6, 0.5, 0.05), "#9ec8e8")]
    body += [l2.mesh(f"Wheel{i}", "cylinder", (wx, 0.4, wz), (0.8, 0.3, 0.8), "#1a1a1a",
                     rot=[0, 0, 90])
             for i, (wx, wz) in enumerate([(-0.9, 1.3), (0.9, 1.3), (-0.9, -1.3), (0.9, -1.3)])]
    return [
        {"name": "AnimJeepPath", "components": [{"type": "WaypointPath", "loop": False,
                                                 "points": path}]},
        {"name": "AnimJeep", "active": False, "position": path[0], "components": [
            {"type": "WaypointMover", "path": p("AnimJeepPath"), "speed": 5,
             "face_direction": True}], "children": body},
    ]


def rhino():
    x, _, z = RHINO
    path = [[x, 0, z], [x + 10, 0, z - 6], [x + 30, 0, z - 14], [x + 60, 0, z - 20],
            [x + 110, 0, z - 24]]
    return [
        {"name": "RhinoPath", "components": [{"type": "WaypointPath", "loop": False,
                                              "points": path}]},
        {"name": "Rhino", "template": "Rhino", "tag": "Animal", "position": [x, 0, z],
         "rotation": [0, 120, 0], "components": [
             {"type": "WaypointMover", "enabled": False, "path": p("RhinoPath"), "speed": 9,
              "face_direction": True}]},
    ]


def scene_cameras():
    # The scene camera looks up the lane at the villager, then glides to look
    # east after the rhino.
    at = (PARK[0] - 9, 4.5, PARK[1] + 2)
    glide_to = (VX - 6, 7.0, VZ - 16)
    look_after = (VX + 40, 0.5, VZ - 18)
    cam = l2.camera("AnimCam", at, (VILLAGER[0], 1.0, VILLAGER[2]), fov=55, depth=2)
    return cam, list(glide_to), l2.look_rotation(glide_to, look_after)


def level():
    cam, new_pos, new_rot = scene_cameras()
    children = common.jeep(ROOT, JEEP_START, instruction="Drive to the village") + [
        l2.arrows("Arrows", JEEP_ROUTE),
        l2.route_hint("AutopilotRoute", p("Jeep"), JEEP_ROUTE),
        l2.parking("VillageParking", PARK, (10, 4, 10), {
            "type": "Level3Parking", "CurVehicle": p("Jeep"), "VehicleCam": p("JeepCam"),
            "AnimVehicle": p("AnimJeep"), "AnimCam": p("AnimCam"),
            "HitPerson": p("Villager"), "Animal": p("Rhino"), "newPos": new_pos,
            "newRot": new_rot, "LevelCOmpleteOnParking": False}),
        {"name": "Villager", "template": "Villager", "position": list(VILLAGER),
         "rotation": [0, 180, 0]},
        cam,
    ] + anim_jeep() + rhino() + [common.briefing(BRIEFING)]
    return {"objects": [{"name": ROOT, "children": children}]}


def main():
    content = Path(sys.argv[1] if len(sys.argv) > 1 else
                   Path(__file__).resolve().parent.parent / "content")
    l2.write(content / "templates/Level3.json", level())


if __name__ == "__main__":
    main()
