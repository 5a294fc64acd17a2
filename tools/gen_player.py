#!/usr/bin/env python3
"""Writes the on-foot player: content/templates/Player.json, and the walking
test ground content/scenes/WalkTest.json.

The template's root is a plain holder that nothing turns, with two children:
"Character" (the capsule controller, the motor, the animator and the figure
of primitives, tagged "Player") and the third-person rig "CameraRig/Pivot/
Camera" (the rig follows the character and yaws, the pivot tilts, the camera
keeps clear of walls). Keeping the rig beside the character, not under it,
keeps the character's turns out of the rig's yaw.

Run it again after changing the layout; the output is the same each time.
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from gen_figures import figure  # noqa: E402

PLAYER_LAYER = 8  # the camera's probe ignores the player's own capsule

CAPSULE = {"type": "CharacterController", "center": [0, 0.95, 0], "radius": 0.3, "height": 1.9,
           "stepOffset": 0.3, "slopeLimit": 45}


def character():
    doc = figure("Character", "player", "#c0392b", "#2c3e50", hair="#2a1a0a",
                 components=[CAPSULE,
                             {"type": "Character", "camera": "Player/CameraRig/Pivot/Camera"},
                             {"type": "CharacterAnimator"},
                             # Put back on the ground after a fall out of the world.
                             {"type": "Recovery", "fallHeight": -5, "liftHeight": 0.3}])
    root = doc["objects"][0]
    root["tag"] = "Player"
    root["layer"] = PLAYER_LAYER
    # The figure's own scale would scale the capsule too; this one is full size.
    root.pop("scale", None)
    return root


def camera_rig():
    camera = {"name": "Camera", "position": [0.45, 0.1, -2.5],
              "components": [
                  {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3,
                   "farClipPlane": 1500},
                  {"type": "CameraController", "target": "Player/Character",
                   "catchSpeedDamp": 0.05, "rotationSmoothing": 15},
                  {"type": "CameraOcclusionProtector", "distanceToTarget": 2.5,
                   "ignoreLayerMask": 1 << PLAYER_LAYER}]}
    pivot = {"name": "Pivot", "position": [0, 1.6, 0], "children": [camera]}
    return {"name": "CameraRig", "children": [pivot]}


def player():
    return {"objects": [{"name": "Player", "children": [character(), camera_rig()]}]}


def box(name, pos, size, colour, rot=None):
    o = {"name": name, "position": pos, "scale": size,
         "components": [{"type": "MeshRenderer", "mesh": "box", "color": colour},
                        {"type": "BoxCollider", "size": [1, 1, 1]}]}
    if rot:
        o["rotation"] = rot
    return o


def walk_test():
    """A yard to try the gaits, jumps, ledges, stairs, a ramp and the camera's wall probe."""
    objs = [
        box("Ground", [0, -0.5, 0], [200, 1, 200], "#6f9e4f"),
        {"name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "lightType": "Directional", "color": "#fff4e0",
                         "intensity": 1.0}]},
        {"name": "Player", "template": "Player", "position": [0, 0, 0]},
    ]
    # A running track: a lap to jog and sprint round.
    for i, (x, z, sx, sz) in enumerate([(0, 30, 40, 2), (0, -30, 40, 2), (21, 0, 2, 62),
                                        (-21, 0, 2, 62)]):
        objs.append({"name": f"Track{i}", "position": [x, 0.01, z], "scale": [sx, 0.02, sz],
                     "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#b5653a",
                                     "blobShadow": False}]})
    # Stairs up to a platform with a ledge to walk off and jump from.
    for i in range(6):
        h = 0.25 * (i + 1)
        objs.append(box(f"Step{i}", [8, h / 2, 5 + 0.8 * i], [3, h, 0.8], "#b8b0a0"))
    objs.append(box("Platform", [8, 0.75, 12.9], [6, 1.5, 7], "#a89f8e"))
    # A ramp and crates to jump on.
    objs.append(box("Ramp", [-8, 0.6, 8], [4, 0.3, 8], "#9a8a70", rot=[-12, 0, 0]))
    for i, (x, z, h) in enumerate([(-4, -6, 0.6), (-2, -8, 1.0), (0, -10, 1.4)]):
        objs.append(box(f"Crate{i}", [x, h / 2, z], [1.2, h, 1.2], "#c9a26b"))
    # Walls and a pillar to back the camera into.
    objs.append(box("Wall", [10, 1.5, -6], [0.4, 3, 8], "#8f8f9a"))
    objs.append(box("Pillar", [4, 2, -2], [0.8, 4, 0.8], "#7a7a86"))
    objs.append(box("Arch", [-10, 2.6, -4], [4, 0.4, 2], "#8f8f9a"))
    objs.append(box("ArchLeft", [-11.8, 1.2, -4], [0.4, 2.4, 2], "#8f8f9a"))
    objs.append(box("ArchRight", [-8.2, 1.2, -4], [0.4, 2.4, 2], "#8f8f9a"))
    objs.append(controls())
    return {"objects": objs}


def controls():
    """On a phone: the stick walks, dragging on the right of the screen looks around."""
    look = {"name": "Look", "components": [
        {"type": "UiRect", "anchorMin": [0.4, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "TouchDragArea", "horizontalAxisName": "Mouse X", "verticalAxisName": "Mouse Y",
         "sensitivity": 0.25}]}
    stick = {"name": "Stick", "position": [50, 50, 0], "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "sizeDelta": [240, 240]},
        {"type": "OnScreenStick", "horizontalAxisName": "teachHor",
         "verticalAxisName": "teachVert"}]}
    help_text = {"name": "Help", "position": [0, -16, 0], "components": [
        {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "sizeDelta": [-40, 40]},
        {"type": "Text", "fontSize": 20, "color": [1, 1, 1, 0.9], "alignment": "UpperCenter",
         "text": "WASD or the stick: walk   Shift: sprint   Space: jump   "
                 "mouse or drag on the right: look"}]}
    return {"name": "Controls", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
        "children": [look, stick, help_text]}


def write(path, doc):
    path.write_text(json.dumps(doc, indent=1) + "\n")
    print(f"wrote {path}")


def main():
    content = Path(sys.argv[1] if len(sys.argv) > 1 else
                   Path(__file__).resolve().parent.parent / "content")
    write(content / "templates/Player.json", player())
    write(content / "scenes/WalkTest.json", walk_test())


if __name__ == "__main__":
    main()
