#!/usr/bin/env python3
"""Edit of the vehicle templates (content/templates/Car.json, Jeep.json,
CageTruck.json, TruckTrailer.json): gives each vehicle body a "COM" marker
child where its centre of mass stands and a COMScript that puts the centre
of mass there at start-up, so the balance of a vehicle is set by moving the
marker. Safe to run again: it replaces what it added."""
import json
import sys
from pathlib import Path

TEMPLATES = Path(sys.argv[1] if len(sys.argv) > 1 else
                 Path(__file__).resolve().parent.parent / "content/templates")

# Template name -> the paths of its bodies under the template root.
VEHICLES = {
    "Car": [()],
    "Jeep": [()],
    "CageTruck": [()],
    "TruckTrailer": [("Truck",), ("Trailer",)],
}


def find(obj, path):
    for name in path:
        obj = next(c for c in obj["children"] if c["name"] == name)
    return obj


def main():
    for name, paths in VEHICLES.items():
        file = TEMPLATES / f"{name}.json"
        doc = json.loads(file.read_text())
        root = doc["objects"][0]
        for path in paths:
            body = find(root, path)
            rb = next(c for c in body["components"] if c["type"] == "RigidBody")
            com = rb.get("centerOfMass", [0, 0, 0])
            body_path = "/".join((root["name"],) + path)
            comps = [c for c in body["components"] if c["type"] != "COMScript"]
            comps.append({"type": "COMScript", "COM": f"{body_path}/COM"})
            body["components"] = comps
            children = [c for c in body.get("children", []) if c["name"] != "COM"]
            children.append({"name": "COM", "position": com})
            body["children"] = children
        file.write_text(json.dumps(doc, indent=1) + "\n")
        print(f"wrote {file}")


if __name__ == "__main__":
    main()
