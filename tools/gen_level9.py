#!/usr/bin/env python3
"""Writes the content of story level 9, "Storm by the river":
content/templates/Level9.json.

Rain comes and goes over the level (RainSYstem: the sun greys, thunder, the
rain falls over the bridge, the river road and the hunting ground). The jeep
drives over the bridge to the parking on the river road just east of it
(Level2Parking); on foot with the dart gun the player darts the bear at the
water's edge north of the road, keeping out of the river; its capture swaps
the hunter for the crane yard, and the cage truck takes it to the zoo.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_level2 as l2  # noqa: E402
import gen_world as world  # noqa: E402
import levels_common as common  # noqa: E402

ROOT = "Level9"
ROAD_Z = world.EAST_ROAD_Z
PARK = (352.0, ROAD_Z - 3)
HUNTER = (350.0, 0.0, ROAD_Z + 6)
BEAR = (world.RIVER_X1 + 7.0, 0.0, ROAD_Z + 12)
FIRING_POINT = (341.0, 0, ROAD_Z + 9)
JEEP_ROUTE = [(-50, ROAD_Z - 3), (120, ROAD_Z - 3), (262, ROAD_Z - 3), (PARK[0] - 8, ROAD_Z - 3),
              (PARK[0] + 2, ROAD_Z - 3)]
# Where the rain falls: over the bridge, the parking and the bear's bank, from
# a grid of clouds whose drops fall nearly straight down, so that from afar the
# shower reads as a curtain over that ground, not as one fountain.
RAIN_AT = [(280.0 + 10 * i, ROAD_Z - 12 + 10 * j) for i in range(9) for j in range(4)]
RAIN_DROPS = 720  # drops alive at once, shared by the clouds

BRIEFING = ("A storm is coming over the river. Drive over the bridge, dart the bear at the "
            "water's edge and keep out of the river.")
MESSAGE = "Tap Reload, aim at the bear by the river and tap Fire. Keep out of the water."


def weather():
    """The rain cycle on the level's sun, and the rain: emitters high up that
    drop fast, short-lived drops, drawn as thin streaks along their fall."""
    emitters = [{"name": f"Cloud{i}", "position": [x, 22, z], "rotation": [90, 0, 0],
                 "components": [{"type": "ParticleEmitter", "startSpeed": 24,
                                 "startColor": [0.85, 0.88, 0.96, 0.9],
                                 "rateOverTime": RAIN_DROPS / len(RAIN_AT),
                                 "startLifetime": 0.95, "startSize": 0.3,
                                 "maxParticles": RAIN_DROPS // len(RAIN_AT), "spreadAngle": 12,
                                 "gravityModifier": 1, "streak": 0.03}]}
                for i, (x, z) in enumerate(RAIN_AT)]
    # The level's own sun, along the world's and a touch brighter, so it is the
    # one that lights the scene while the level runs; the rain greys it.
    return [
        {"name": "StormSun", "rotation": [50, -30, 0], "components": [
            {"type": "Light", "lightType": "Directional", "color": [1, 1, 1, 1],
             "intensity": 1.02}]},
        {"name": "Rain", "active": False, "children": emitters},
        {"name": "Weather", "components": [{"type": "RainSYstem",
                                            "dirlight": f"{ROOT}/StormSun",
                                            "Rain": f"{ROOT}/Rain"}]},
    ]


def bear():
    x, _, z = BEAR
    path = [[x, 0, z], [x, 0, z + 12], [x + 1, 0, z + 30], [x + 2, 0, z + 60]]
    return [{"name": "BearPath", "components": [{"type": "WaypointPath", "loop": False,
                                                 "points": path}]}] + common.animal(
        ROOT, "Bear", "Bear", BEAR, 0, path="BearPath",
        cam=((x + 9, 2.4, z - 6), (x, 0.6, z + 4)), yaw=200, run=4)


def main():
    content = Path(sys.argv[1] if len(sys.argv) > 1 else
                   Path(__file__).resolve().parent.parent / "content")
    doc = common.hunt_level(ROOT, BRIEFING, MESSAGE, JEEP_ROUTE, PARK, HUNTER, f"{ROOT}/Bear",
                            FIRING_POINT, bear() + weather(),
                            common.crane_yard(ROOT, "Bear", 0.8),
                            instruction="Drive to the river road")
    l2.write(content / "templates/Level9.json", doc)


if __name__ == "__main__":
    main()
