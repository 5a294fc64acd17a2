#!/usr/bin/env python3
"""Writes the content of story level 8, "The tall one":
content/templates/Level8.json.

The jeep south to the savannah parking (Level2Parking), on foot with the
dart gun to the giraffe that walks its round among zebras that must not be
shot; its capture swaps the hunter for the crane yard, and the truck with
its trailer takes the cage to the zoo's loading bay (Level3Parking).
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_level2 as l2  # noqa: E402
import gen_level5 as l5  # noqa: E402
import levels_common as common  # noqa: E402

ROOT = "Level8"
JX = l2.JX
GIRAFFE_ROUND = (JX - 14.0, -98.0)
ZEBRAS = [((JX - 26.0, -104.0), 3.0), ((JX - 22.0, -84.0), 3.0), ((JX - 2.0, -86.0), 2.5)]

BRIEFING = ("The zoo wants a giraffe. Drive the jeep to the savannah and dart the giraffe, "
            "not the zebras around it.")
MESSAGE = "Tap Reload, aim at the giraffe, not the zebras, and tap Fire."


def animals(root, target_name, target_template, target_round, herd, marked=False):
    out = [common.loop_path(f"{target_name}Round", target_round, 5)]
    x, z = target_round
    out += common.animal(root, target_name, target_template, (x, 0, z + 5), 1,
                         path=f"{target_name}Round", cam=((x + 9, 3.5, z - 10), (x, 1.5, z)),
                         yaw=90)
    return out + common.herd(root, "Zebra", "HerdZebra", herd, walk=0.7)


def main():
    content = Path(sys.argv[1] if len(sys.argv) > 1 else
                   Path(__file__).resolve().parent.parent / "content")
    doc = common.hunt_level(ROOT, BRIEFING, MESSAGE, l5.JEEP_ROUTE, l5.PARK, l5.HUNTER,
                            f"{ROOT}/Giraffe", l5.FIRING_POINT,
                            animals(ROOT, "Giraffe", "Giraffe", GIRAFFE_ROUND, ZEBRAS),
                            common.crane_yard(ROOT, "Giraffe", 0.35, trailer=True),
                            instruction=l5.INSTRUCTION)
    l2.write(content / "templates/Level8.json", doc)


if __name__ == "__main__":
    main()
