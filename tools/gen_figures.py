#!/usr/bin/env python3
"""Writes the figure templates of content/templates: people built from
primitives, with the part names the humanoid clips animate (Hips, Spine,
Head, LeftArm, LeftForeArm, LeftHand, RightArm, ..., LeftLeg, RightLeg),
and four-legged animals with the part names of the quadruped clips (Body,
Head, Tail, FrontLeftLeg, FrontRightLeg, BackLeftLeg, BackRightLeg).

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


def quadruped(name, coat, length, height, width, leg, neck=0.5, neck_pitch=-40, head=0.3,
              belly=None, legs=None, extras=None, head_extras=None, tail=0.4, size=1.0,
              controller="animal"):
    """An animal standing on four legs, facing +z, its feet on the ground.

    `length`, `height`, `width`: the trunk's box; `leg`: hip to hoof; `neck`
    and `neck_pitch` (degrees, negative raises it): the neck from the
    shoulders; `head`: the head's length. Everything that falls with the
    animal hangs under "Body", so the die clip lays the whole figure down;
    the neck and head nod with "Head", the tail swings with "Tail".
    `extras` are more shapes on the body (stripes, a mane, a hump),
    `head_extras` on the head (horns, ears, a trunk), in the head's axes
    with the head's centre at the origin. The root carries the animator and
    a box collider around the trunk for the darts.
    """
    legs = legs or coat
    body_y = leg + height * 0.4
    leg_parts = []
    for side, x in (("Left", -1), ("Right", 1)):
        for end, z in (("Front", 1), ("Back", -1)):
            leg_parts.append(part(f"{end}{side}Leg", [x * width * 0.32, -height * 0.4,
                                                      z * length * 0.36], [
                shape("capsule", [0, -leg / 2, 0], [width * 0.22, leg, width * 0.22], legs),
                {"name": "Hoof", "position": [0, -leg + 0.04, 0.02],
                 "scale": [width * 0.24, 0.08, width * 0.28],
                 "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#2a2420",
                                 "blobShadow": False}]}]))
    neck_shape = {"name": "Neck", "rotation": [neck_pitch, 0, 0], "children": [
        shape("capsule", [0, 0, neck / 2], [width * 0.38, width * 0.38, neck + width * 0.3],
              coat)]}
    import math
    r = math.radians(neck_pitch)
    tip = [0, -math.sin(r) * neck, math.cos(r) * neck]
    head_children = [shape("box", [0, 0, head * 0.35], [width * 0.42, width * 0.42, head], coat)]
    head_children += [dict(x) for x in (head_extras or [])]
    head_obj = {"name": "Skull", "position": tip, "children": head_children}
    head_part = part("Head", [0, height * 0.25, length * 0.45], [neck_shape, head_obj])
    tail_part = part("Tail", [0, height * 0.3, -length * 0.5], [
        {"name": "Shape", "position": [0, -tail / 2, -0.05], "rotation": [20, 0, 0],
         "scale": [0.07, tail, 0.07],
         "components": [{"type": "MeshRenderer", "mesh": "capsule", "color": legs,
                         "blobShadow": False}]}])
    trunk = [shape("box", [0, 0, 0], [width, height, length], coat, shadow=True)]
    if belly:
        trunk.append({"name": "Belly", "position": [0, -height * 0.42, 0],
                      "scale": [width * 0.8, 0.05, length * 0.8],
                      "components": [{"type": "MeshRenderer", "mesh": "box", "color": belly,
                                      "blobShadow": False}]})
    trunk += [dict(x) for x in (extras or [])]
    body = part("Body", [0, body_y, 0], trunk + [head_part, tail_part] + leg_parts)
    root = {"name": name, "scale": [size, size, size],
            "components": [{"type": "Animator", "controller": controller},
                           {"type": "BoxCollider", "center": [0, body_y, length * 0.1],
                            "size": [width, height + 0.1, length * 1.2]}],
            "children": [body]}
    return {"objects": [root]}


def bit(name, kind, pos, scale, colour, rot=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": kind, "color": colour,
                         "blobShadow": False}]}
    if rot:
        o["rotation"] = rot
    return o


def stripes(length, height, width, colour, count=5):
    out = []
    for i in range(count):
        z = -length * 0.4 + i * length * 0.8 / (count - 1)
        out.append(bit(f"Stripe{i}", "box", [0, height * 0.05, z],
                       [width * 1.02, height * 0.9, length * 0.06], colour))
    return out


def spots(length, height, width, colour):
    out = []
    for i, (x, y, z) in enumerate([(1, 0.2, 0.3), (1, -0.1, -0.1), (1, 0.15, -0.35),
                                   (-1, 0.1, 0.2), (-1, -0.15, -0.25), (-1, 0.2, -0.05)]):
        out.append(bit(f"Spot{i}", "sphere", [x * width * 0.5, y * height, z * length],
                       [0.04, height * 0.3, length * 0.16], colour))
    return out


def antlers(colour):
    out = []
    for side in (-1, 1):
        out.append(bit(f"Antler{side:+d}", "capsule", [side * 0.07, 0.2, -0.02],
                       [0.035, 0.3, 0.035], colour, rot=[-15, 0, side * 25]))
        out.append(bit(f"Tine{side:+d}", "capsule", [side * 0.13, 0.3, 0.06],
                       [0.03, 0.16, 0.03], colour, rot=[50, 0, side * 20]))
    return out


def ears(colour, size=0.1, x=0.09, y=0.1):
    return [bit(f"Ear{side:+d}", "sphere", [side * x, y, -0.02], [size * 0.5, size, size * 0.3],
                colour) for side in (-1, 1)]


def zebra(name, controller="animal"):
    return quadruped(name, "#f2f2ee", length=1.4, height=0.6, width=0.45, leg=0.75,
                     neck=0.5, neck_pitch=-45, head=0.45, legs="#e8e8e4",
                     extras=stripes(1.4, 0.6, 0.45, "#202020", 6)
                     + [bit("Mane", "box", [0, 0.32, 0.62], [0.06, 0.12, 0.3], "#202020")],
                     head_extras=ears("#f2f2ee"), tail=0.5, controller=controller)


# The animals of the hunts and the zoo. Sizes in metres at scale 1. Animals
# that only ever walk their paths (the lioness, the village goats, the zebras
# of a herd) use "herd_animal": the same states as "animal", walking from the
# start, since nothing of the game tells them to.
ANIMALS = {
    "Deer": quadruped("Deer", "#a0683a", length=1.1, height=0.45, width=0.36, leg=0.75,
                      neck=0.45, neck_pitch=-55, head=0.3, belly="#e8d8c0",
                      extras=spots(1.1, 0.45, 0.36, "#f0e6d2"),
                      head_extras=antlers("#d8c8a0") + ears("#a0683a"), tail=0.18),
    "Rhino": quadruped("Rhino", "#8a8a88", length=2.6, height=1.1, width=1.1, leg=0.6,
                       neck=0.3, neck_pitch=10, head=0.7,
                       head_extras=[bit("Horn", "cone", [0, 0.28, 0.62], [0.14, 0.4, 0.14],
                                        "#d8d0c0", rot=[-20, 0, 0]),
                                    bit("Horn2", "cone", [0, 0.26, 0.32], [0.1, 0.22, 0.1],
                                        "#d8d0c0")] + ears("#8a8a88", 0.16, 0.2, 0.25),
                       tail=0.35),
    "Lion": quadruped("Lion", "#c8963c", length=1.5, height=0.6, width=0.5, leg=0.6,
                      neck=0.3, neck_pitch=-30, head=0.38,
                      head_extras=[bit("Mane", "sphere", [0, 0, 0.05], [0.62, 0.62, 0.4],
                                       "#7a4a1e")] + ears("#c8963c", 0.12, 0.14, 0.2),
                      tail=0.7),
    "Lioness": quadruped("Lioness", "#d0a050", length=1.4, height=0.5, width=0.44, leg=0.55,
                         neck=0.3, neck_pitch=-30, head=0.34,
                         head_extras=ears("#d0a050", 0.1, 0.12, 0.16), tail=0.65,
                         controller="herd_animal"),
    "ElephantCalf": quadruped("ElephantCalf", "#8d8d96", length=1.6, height=1.0, width=1.0,
                              leg=0.65, neck=0.2, neck_pitch=0, head=0.6,
                              head_extras=[bit("Trunk", "capsule", [0, -0.3, 0.55],
                                               [0.14, 0.7, 0.14], "#8d8d96", rot=[15, 0, 0])]
                              + [bit(f"Ear{s:+d}", "sphere", [s * 0.34, 0.05, 0.05],
                                     [0.08, 0.5, 0.42], "#7c7c86") for s in (-1, 1)],
                              tail=0.4),
    "Giraffe": quadruped("Giraffe", "#e0b040", length=1.6, height=0.8, width=0.6, leg=1.6,
                         neck=1.9, neck_pitch=-62, head=0.5,
                         extras=spots(1.6, 0.8, 0.6, "#7a4a1a"),
                         head_extras=[bit(f"Ossicone{s:+d}", "capsule", [s * 0.08, 0.22, 0],
                                          [0.05, 0.2, 0.05], "#7a4a1a") for s in (-1, 1)]
                         + ears("#e0b040"), tail=0.6),
    "Zebra": zebra("Zebra"),
    "HerdZebra": zebra("HerdZebra", controller="herd_animal"),
    "Bear": quadruped("Bear", "#5a3a22", length=1.6, height=0.8, width=0.75, leg=0.55,
                      neck=0.3, neck_pitch=-10, head=0.4,
                      extras=[bit("Hump", "sphere", [0, 0.35, 0.45], [0.6, 0.35, 0.5],
                                  "#5a3a22")],
                      head_extras=ears("#5a3a22", 0.12, 0.14, 0.18)
                      + [bit("Snout", "box", [0, -0.05, 0.45], [0.16, 0.14, 0.14], "#3a2414")],
                      tail=0.12),
    "Goat": quadruped("Goat", "#e8e0d0", length=0.9, height=0.4, width=0.32, leg=0.5,
                      neck=0.3, neck_pitch=-45, head=0.26,
                      head_extras=[bit(f"Horn{s:+d}", "cone", [s * 0.06, 0.16, -0.05],
                                       [0.05, 0.18, 0.05], "#8a7a60", rot=[-30, 0, 0])
                                   for s in (-1, 1)]
                      + [bit("Beard", "cone", [0, -0.14, 0.2], [0.06, 0.12, 0.06], "#c8c0b0",
                             rot=[180, 0, 0])] + ears("#e8e0d0"), tail=0.12,
                      controller="herd_animal"),
}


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
    for name, doc in list(FIGURES.items()) + list(ANIMALS.items()):
        path = out_dir / f"{name}.json"
        path.write_text(json.dumps(doc, indent=1) + "\n")
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
