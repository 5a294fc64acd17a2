#!/usr/bin/env python3
"""Writes the content of story level 2, "Into the jungle":
content/templates/Level2.json and the dart the tranquilliser gun leaves
stuck where it hits, content/templates/Dart.json.
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))


def mesh(name, kind, pos, scale, colour, rot=None, shadow=False):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": kind, "color": colour,
                         "blobShadow": shadow}]}
    if rot:
        o["rotation"] = rot
    return o


def dart():
    """A small syringe dart, tip along +z at the object's origin, with a red tuft."""
    return {"objects": [{"name": "Dart", "children": [
        mesh("Barrel", "cylinder", (0, 0, -0.09), (0.035, 0.08, 0.035), "#d8dde0",
             rot=[90, 0, 0]),
        mesh("Needle", "cylinder", (0, 0, -0.01), (0.008, 0.03, 0.008), "#a0a0a0",
             rot=[90, 0, 0]),
        mesh("Tuft", "cone", (0, 0, -0.19), (0.07, 0.06, 0.07), "#e03030", rot=[-90, 0, 0]),
    ]}]}


def write(path, doc):
    path.write_text(json.dumps(doc, indent=1) + "\n")
    print(f"wrote {path}")


def main():
    content = Path(sys.argv[1] if len(sys.argv) > 1 else
                   Path(__file__).resolve().parent.parent / "content")
    write(content / "templates/Dart.json", dart())


if __name__ == "__main__":
    main()
