#!/usr/bin/env python3
"""Writes the content of story level 6, "The elephant calf":
content/templates/Level6.json.

The level-2 pattern with another animal: the jeep over the bridge and up the
jungle road to the clearing (Level2Parking), on foot with the dart gun to the
elephant calf that stands north of the parking; its capture activates the
next task (Level6NextTask), which swaps the hunting group for the loading
group: the crane lifts the caged calf onto the scripted truck and hands the
drivable truck over, which the player drives back to the zoo's loading bay
(Level3Parking, the level completes on parking).
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_level2 as l2  # noqa: E402
import levels_common as common  # noqa: E402

ROOT = "Level6"
CALF = l2.DEER
FIRING_POINT = (CALF[0] - 4, 0, CALF[2] - 16)

BRIEFING = ("A young elephant has lost its herd. Drive the jeep to the jungle, put the calf "
            "to sleep and bring it to the zoo.")
MESSAGE = "Tap Reload, put the crosshair on the elephant calf and tap Fire."


def p(path):
    return f"{ROOT}/{path}"


def calf():
    x, y, z = CALF
    path = [[x, 0, z], [x + 4, 0, z + 5], [x + 7, 0, z + 14], [x + 12, 0, z + 30]]
    return [
        {"name": "CalfPath", "components": [{"type": "WaypointPath", "loop": False,
                                             "points": path}]},
        {"name": "ElephantCalf", "template": "ElephantCalf", "tag": "Animal",
         "position": [x, y, z], "rotation": [0, 200, 0], "components": [
             {"type": "WaypointMover", "enabled": False, "path": p("CalfPath"), "speed": 3,
              "face_direction": True},
             {"type": "AnimalAI", "AnimalBehaviour": 0, "MyCam": p("CalfCam"),
              "NextTaskGenerator": p("NextTask")}]},
        l2.camera("CalfCam", (x - 7, 2.6, z + 13), (x + 4, 0.8, z + 5), fov=45, depth=3),
    ]


def level():
    l2.hang_magnet()
    children = common.jeep(ROOT, l2.JEEP_START) + [
        l2.arrows("Arrows", l2.JEEP_ROUTE),
        l2.route_hint("AutopilotRoute", p("Jeep"), l2.JEEP_ROUTE),
        l2.parking("ClearingParking", l2.PARK, (10, 4, 10), {
            "type": "Level2Parking", "VehicleCam": p("JeepCam"), "ShootingObj": p("Shooter"),
            "Message": MESSAGE}),
        common.shooter(ROOT, l2.HUNTER),
        common.hunt_hint(ROOT, p("ElephantCalf"), FIRING_POINT),
    ] + calf() + [
        {"name": "NextTask", "active": False, "components": [
            {"type": "Level6NextTask", "Task1": p("Shooter"), "Task2": p("CraneYard")}]},
        common.crane_yard(ROOT, "ElephantCalf", 0.6),
        common.briefing(BRIEFING),
    ]
    return {"objects": [{"name": ROOT, "children": children}]}


def main():
    content = Path(sys.argv[1] if len(sys.argv) > 1 else
                   Path(__file__).resolve().parent.parent / "content")
    l2.write(content / "templates/Level6.json", level())


if __name__ == "__main__":
    main()
