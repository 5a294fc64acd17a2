#!/usr/bin/env python3
"""Writes the content of story level 5, "King of the savannah":
content/templates/Level5.json.

The jeep waits on the east road; the player drives it over the bridge and
south down the savannah road to the parking (Level2Parking), goes on on foot
with the dart gun and darts the lion that walks his round west of the road
with his lioness beside him. When he falls she stops where she is
(EffectOnDie), and his capture completes the level (LevelCompleteOnDie).
Positions are world positions and follow the layout of gen_world.py.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_level2 as l2  # noqa: E402
import gen_world as world  # noqa: E402
import levels_common as common  # noqa: E402

ROOT = "Level5"
ROAD_Z = world.EAST_ROAD_Z
JX = world.JUNGLE_ROAD_X
JEEP_START = l2.JEEP_START
PARK = (JX, -120.0)
HUNTER = (JX - 6.0, 0.0, -122.0)
LION_ROUND = (JX - 14.0, -98.0)
LIONESS_ROUND = (JX - 22.0, -92.0)
FIRING_POINT = (JX - 9.0, 0, -114.0)

JEEP_ROUTE = [(-50, ROAD_Z - 3), (120, ROAD_Z - 3), (262, ROAD_Z - 3), (340, ROAD_Z - 3),
              (436, ROAD_Z - 3), (JX + 1, ROAD_Z - 16), (JX + 1, -40), (JX + 1, PARK[1] - 2)]

BRIEFING = ("A lion for the zoo. Drive the jeep south to the savannah and put the lion to "
            "sleep with a dart.")
INSTRUCTION = "Drive south to the savannah"
MESSAGE = "Tap Reload, put the crosshair on the lion and tap Fire."


def p(path):
    return f"{ROOT}/{path}"


def lions():
    lx, lz = LION_ROUND
    return [
        common.loop_path("LionRound", LION_ROUND, 5),
        common.loop_path("LionessRound", LIONESS_ROUND, 4),
        {"name": "Lion", "template": "Lion", "tag": "Animal", "position": [lx, 0, lz + 5],
         "rotation": [0, 90, 0], "components": [
             {"type": "WaypointMover", "path": p("LionRound"), "speed": 0.8,
              "face_direction": True},
             {"type": "AnimalAI", "AnimalBehaviour": 1, "Walkspeed": 0.8, "Runspeed": 4,
              "MyCam": p("LionCam"), "LevelCompleteOnDie": True, "EffectOnDie": True,
              "EffectedAnimal": p("Lioness")}]},
        {"name": "Lioness", "template": "Lioness", "tag": "Animal",
         "position": [LIONESS_ROUND[0], 0, LIONESS_ROUND[1] + 4], "rotation": [0, 90, 0],
         "components": [{"type": "WaypointMover", "path": p("LionessRound"), "speed": 0.8,
                         "face_direction": True}]},
        l2.camera("LionCam", (lx + 9, 2.4, lz - 10), (lx, 0.6, lz), fov=50, depth=3),
    ]


def level():
    children = common.jeep(ROOT, JEEP_START, instruction=INSTRUCTION) + [
        l2.arrows("Arrows", JEEP_ROUTE),
        l2.route_hint("AutopilotRoute", p("Jeep"), JEEP_ROUTE),
        l2.parking("SavannahParking", PARK, (10, 4, 10), {
            "type": "Level2Parking", "VehicleCam": p("JeepCam"), "ShootingObj": p("Shooter"),
            "Message": MESSAGE}),
        common.shooter(ROOT, HUNTER),
        common.hunt_hint(ROOT, p("Lion"), FIRING_POINT),
    ] + lions() + [common.briefing(BRIEFING)]
    return {"objects": [{"name": ROOT, "children": children}]}


def main():
    content = Path(sys.argv[1] if len(sys.argv) > 1 else
                   Path(__file__).resolve().parent.parent / "content")
    l2.write(content / "templates/Level5.json", level())


if __name__ == "__main__":
    main()
