#!/usr/bin/env python3
"""Writes the content of story level 10, "The zebra herd":
content/templates/Level10.json.

The jeep south to the savannah parking (Level2Parking), on foot with the
dart gun to the one zebra marked for the zoo (a red band on its back) in a
walking herd whose others must not be hit; its capture swaps the hunter for
the crane yard, and the truck with its trailer takes it to the zoo.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_level2 as l2  # noqa: E402
import gen_level5 as l5  # noqa: E402
import gen_level8 as l8  # noqa: E402
import levels_common as common  # noqa: E402

ROOT = "Level10"
JX = l2.JX
MARKED_ROUND = (JX - 14.0, -98.0)
HERD = [((JX - 24.0, -106.0), 3.0), ((JX - 26.0, -92.0), 3.0), ((JX - 18.0, -82.0), 3.0),
        ((JX - 4.0, -86.0), 2.5), ((JX - 32.0, -100.0), 2.5)]

BRIEFING = ("One zebra of the herd is marked for the zoo with a red band. Dart that one "
            "only and bring it to the zoo.")
MESSAGE = "Tap Reload, aim at the zebra with the red band and tap Fire."


def main():
    content = Path(sys.argv[1] if len(sys.argv) > 1 else
                   Path(__file__).resolve().parent.parent / "content")
    animals = l8.animals(ROOT, "MarkedZebra", "Zebra", MARKED_ROUND, HERD)
    marked = next(a for a in animals if a["name"] == "MarkedZebra")
    marked["children"] = [l2.mesh("Band", "box", (0, 1.3, 0), (0.52, 0.1, 0.4), "#e02020")]
    doc = common.hunt_level(ROOT, BRIEFING, MESSAGE, l5.JEEP_ROUTE, l5.PARK, l5.HUNTER,
                            f"{ROOT}/MarkedZebra", l5.FIRING_POINT, animals,
                            common.crane_yard(ROOT, "Zebra", 0.7, trailer=True),
                            instruction=l5.INSTRUCTION)
    l2.write(content / "templates/Level10.json", doc)


if __name__ == "__main__":
    main()
