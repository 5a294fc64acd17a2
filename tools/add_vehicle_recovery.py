#!/usr/bin/env python3
"""Edit of the vehicle templates (content/templates/Car.json, Jeep.json,
CageTruck.json, TruckTrailer.json): puts a Recovery on each vehicle's body, so
a vehicle that falls out of the world is put back where it drove a moment
before, and one left on its roof or side is set back on its wheels. The truck
takes its trailer along. Safe to run again: it replaces what it added."""
import json
import sys
from pathlib import Path

TEMPLATES = Path(sys.argv[1] if len(sys.argv) > 1 else
                 Path(__file__).resolve().parent.parent / "content/templates")

# Template name -> (the path of the body under the template root, its followers).
VEHICLES = {
    "Car": ((), []),
    "Jeep": ((), []),
    "CageTruck": ((), []),
    "TruckTrailer": (("Truck",), ["TruckTrailer/Trailer"]),
}

RECOVERY = {"type": "Recovery", "fallHeight": -5, "uprightDelay": 3, "stillSpeed": 1,
            "liftHeight": 0.6}


def find(obj, path):
    for name in path:
        obj = next(c for c in obj["children"] if c["name"] == name)
    return obj


def main():
    for name, (path, followers) in VEHICLES.items():
        file = TEMPLATES / f"{name}.json"
        doc = json.loads(file.read_text())
        body = find(doc["objects"][0], path)
        comps = [c for c in body["components"] if c["type"] != "Recovery"]
        comps.append(dict(RECOVERY, followers=followers))
        body["components"] = comps
        file.write_text(json.dumps(doc, indent=1) + "\n")
        print(f"wrote {file}")


if __name__ == "__main__":
    main()
