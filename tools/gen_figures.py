#!/usr/bin/env python3
"""Writes the figure templates of content/templates: people built from
primitives, with the part names the humanoid clips animate (Hips, Spine,
Head, LeftArm, LeftForeArm, LeftHand, RightArm, ..., LeftLeg, RightLeg).

Each part's object sits at its joint, so a clip's rotation turns the limb
about the joint; the visible shape is a child ("Shape") hanging from it.
"""
import json
import sys
from pathlib import Path


def shape(mesh, pos, scale, colour, shadow=False):
    return {"name": "Shape", "position": pos, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": mesh, "color": colour,
                            "blobShadow": shadow}]}


def part(name, pos, children):
    return {"name": name, "position": pos, "children": children}


def arm(side, x, sleeve, skin):
    hand = part(f"{side}Hand", [0, -0.27, 0], [shape("sphere", [0, -0.04, 0], [0.09, 0.1, 0.09], skin)])
    fore = part(f"{side}ForeArm", [0, -0.28, 0],
                [shape("capsule", [0, -0.13, 0], [0.085, 0.27, 0.085], skin), hand])
    return part(f"{side}Arm", [x, 0.46, 0],
                [shape("capsule", [0, -0.14, 0], [0.1, 0.3, 0.1], sleeve), fore])


def leg(side, x, trousers, shoes):
    foot = {"name": "Foot", "position": [0, -0.86, 0.05],
            "components": [{"type": "MeshRenderer", "mesh": "box", "color": shoes,
                            "blobShadow": False}], "scale": [0.12, 0.07, 0.24]}
    return part(f"{side}Leg", [x, 0, 0],
                [shape("capsule", [0, -0.43, 0], [0.14, 0.86, 0.14], trousers), foot])


def figure(name, controller, shirt, trousers, skin="#e0b090", hair="#3a2a1a", shoes="#202020",
           height=1.0, components=None, extra_children=None):
    head = part("Head", [0, 0.62, 0], [
        shape("sphere", [0, 0.11, 0], [0.22, 0.25, 0.22], skin),
        {"name": "Hair", "position": [0, 0.2, -0.02], "scale": [0.23, 0.12, 0.23],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": hair,
                         "blobShadow": False}]}])
    spine = part("Spine", [0, 0.05, 0], [
        shape("box", [0, 0.3, 0], [0.4, 0.55, 0.22], shirt),
        head, arm("Left", -0.26, shirt, skin), arm("Right", 0.26, shirt, skin)])
    hips = part("Hips", [0, 0.95, 0], [
        shape("box", [0, 0, 0], [0.36, 0.16, 0.2], trousers),
        spine, leg("Left", -0.1, trousers, shoes), leg("Right", 0.1, trousers, shoes)])
    comps = [{"type": "Animator", "controller": controller}] + (components or [])
    root = {"name": name, "scale": [height, height, height], "components": comps,
            "children": [hips] + (extra_children or [])}
    return {"objects": [root]}


FIGURES = {
    # The zoo principal and the officer of the opening and arrival conversations.
    "Principal": figure("Principal", "talker", "#3a5a8a", "#2a2a33", hair="#8a8a8a"),
    "Officer": figure("Officer", "talker", "#4a6a3a", "#3a3a2a", hair="#6a3a1a"),
    # A villager and a pedestrian of the city.
    "Villager": figure("Villager", "hit_person", "#b05a2a", "#5a4a2a"),
}


def main():
    out_dir = Path(sys.argv[1] if len(sys.argv) > 1 else
                   Path(__file__).resolve().parent.parent / "content/templates")
    for name, doc in FIGURES.items():
        path = out_dir / f"{name}.json"
        path.write_text(json.dumps(doc, indent=1) + "\n")
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
