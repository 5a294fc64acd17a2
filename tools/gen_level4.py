#!/usr/bin/env python3
"""Writes the content of story level 4, "The runaway rhino":
content/templates/Level4.json.

The jeep to the jungle clearing (Level2Parking), on foot with the dart gun
to the rhino that walks its round north of the clearing, where the village
goats graze west of it and must not be hit; its capture swaps the hunter for
the crane yard, and the truck with its trailer takes the cage to the zoo's
loading bay (Level3Parking, the level completes on parking).
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_level2 as l2  # noqa: E402
import levels_common as common  # noqa: E402

ROOT = "Level4"
JX = l2.JX
RHINO_ROUND = (JX + 3.0, 258.0)
GOATS = [((JX - 18.0, 262.0), 3.0), ((JX - 24.0, 254.0), 2.5), ((JX - 14.0, 272.0), 3.0)]
FIRING_POINT = (JX - 1.0, 0, 238.0)

BRIEFING = ("The rhino that ran from the village is loose in the jungle. Put it to sleep, "
            "but spare the village goats, and bring it to the zoo.")
MESSAGE = "Tap Reload, aim at the rhino, not the goats, and tap Fire."


def animals():
    out = [common.loop_path("RhinoRound", RHINO_ROUND, 5)]
    x, z = RHINO_ROUND
    out += common.animal(ROOT, "Rhino", "Rhino", (x, 0, z + 5), 1, path="RhinoRound",
                         cam=((x - 8, 2.6, z - 9), (x, 0.8, z)), yaw=90, run=4)
    return out + common.herd(ROOT, "Goat", "Goat", GOATS, walk=0.6)


def main():
    content = Path(sys.argv[1] if len(sys.argv) > 1 else
                   Path(__file__).resolve().parent.parent / "content")
    doc = common.hunt_level(ROOT, BRIEFING, MESSAGE, l2.JEEP_ROUTE, l2.PARK, l2.HUNTER,
                            f"{ROOT}/Rhino", FIRING_POINT, animals(),
                            common.crane_yard(ROOT, "Rhino", 0.6, trailer=True))
    l2.write(content / "templates/Level4.json", doc)


if __name__ == "__main__":
    main()
