#!/usr/bin/env python3
"""Writes content/templates/Level1.json: the content of story level 1,
"A zoo for the city".

The opening conversation in front of the principal's office, the car and its
chase camera, the guidance arrows, the zoo car park with its trigger and
marker, the parking and zoo cameras, the scripted parking car, the arrival
conversation at the zoo gate, and the route hint the autopilot drives.
Positions are world positions (the level root sits at the origin) and follow
the layout of gen_world.py.
"""
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_world as world  # noqa: E402

# Where things are.
OFFICE_FRONT = (-95.0, -240.0)    # pavement east of the principal's office
CAR_START = (-77.0, 0.6, -252.0)  # the car waits on the street, heading north
CAR_PARK = (world.ZOO_GATE_X + 41, 215.0)
ZOO_TALK = (world.ZOO_GATE_X, 252.0)  # just inside the gate
INSTRUCTION = "Drive to the zoo car park."

ROUTE = [(-77, -225), (-77, 150), (-75, 168), (-66, 176), (70, 177), (84, 181), (92, 190),
         (94, 200), (104, 208), (118, 213), (CAR_PARK[0], CAR_PARK[1])]


def mesh(name, kind, pos, scale, colour, rot=None, shadow=True):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": kind, "color": colour,
                         "blobShadow": shadow}]}
    if rot:
        o["rotation"] = rot
    return o


def ui(name, pos, size, components, children=None, active=True, anchor=(0.5, 0.5),
       pivot=(0.5, 0.5)):
    o = {"name": name, "position": list(pos) + [0] if len(pos) == 2 else list(pos),
         "components": [{"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor),
                         "pivot": list(pivot), "sizeDelta": list(size)}] + components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def speech_panel(name, x, speaker, colour):
    """A speech bubble at the bottom of the screen: the speaker's name and a line."""
    return ui(name, (x, 150), (560, 150), [{"type": "Image", "color": colour}], [
        ui("Speaker", (0, 52), (520, 34), [{"type": "Text", "text": speaker, "fontSize": 24,
                                            "bold": True, "color": "#fff4c0",
                                            "alignment": "MiddleLeft", "wrap": False}]),
        ui("Line", (0, -14), (520, 90), [{"type": "Text", "text": "", "fontSize": 24,
                                          "color": "#ffffff", "alignment": "UpperLeft"}]),
    ], active=False, anchor=(0.5, 0))


def skip_button(target, component):
    """Top right, beside the pause button: plays the conversation fast to its end."""
    return ui("Skip", (-140, -24), (150, 72), [
        {"type": "Image", "color": "#14181ec0", "raycastTarget": True},
        {"type": "Button", "onClick": [{"target": target, "component": component,
                                        "operation": "Skip"}]}], [
        ui("Label", (0, 0), (150, 72), [{"type": "Text", "text": "SKIP >>", "fontSize": 26,
                                         "bold": True, "color": "#ffffff",
                                         "alignment": "MiddleCenter", "wrap": False}])],
        active=False, anchor=(1, 1), pivot=(1, 1))


def screen_side(cam_pos, look_at, point):
    """-1 when `point` shows on the left half of the camera's view, 1 on the right."""
    fx, fz = look_at[0] - cam_pos[0], look_at[2] - cam_pos[2]
    rx, rz = fz, -fx  # the camera's right: +x when it looks along +z
    dx, dz = point[0] - cam_pos[0], point[2] - cam_pos[2]
    return 1 if dx * rx + dz * rz > 0 else -1


def talk_canvas(name, order, view, principal, officer, skip):
    """Each speech panel on the side of the screen where its speaker stands."""
    cam_pos, look_at = view
    return {"name": name, "components": [{"type": "Canvas", "sortingOrder": order}],
            "children": [speech_panel("PrincipalCanv", 300 * screen_side(cam_pos, look_at, principal),
                                      "Mr George, the principal", "#2a4a7acc"),
                         speech_panel("OfficerCanv", 300 * screen_side(cam_pos, look_at, officer),
                                      "Catherine, the officer", "#3a5a2acc"),
                         skip_button(*skip)]}


def look_rotation(pos, target):
    """Euler angles (x pitch down, y yaw) that point +z from `pos` at `target`."""
    dx, dy, dz = (target[i] - pos[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def camera(name, pos, look_at, active=False, fov=50):
    return {"name": name, "position": list(pos), "rotation": look_rotation(pos, look_at),
            "active": active, "components": [{"type": "Camera", "fieldOfView": fov, "depth": 1}]}


def figure(name, template, pos, yaw):
    return {"name": name, "template": template, "position": list(pos), "rotation": [0, yaw, 0]}


def cutscene_set():
    x, z = OFFICE_FRONT
    principal, officer = (x - 1.0, 0, z + 1.4), (x + 0.6, 0, z - 1.2)
    view = ((x + 7.5, 1.9, z + 0.5), (x - 0.2, 1.4, z + 0.1))
    return {"name": "Scene", "children": [
        figure("Principal", "Principal", principal, 120),
        figure("Officer", "Officer", officer, -60),
        camera("CutsceneCam", *view, active=True, fov=40),
        talk_canvas("TalkCanvas", 5, view, principal, officer, ("Level1/Scene", "StartCutscene")),
    ], "components": [{"type": "StartCutscene",
                       "Scene": "Level1/Scene",
                       "PrincipalAnim": "Level1/Scene/Principal",
                       "OfficerAnim": "Level1/Scene/Officer",
                       "PrincipalCanv": "Level1/Scene/TalkCanvas/PrincipalCanv",
                       "OfficerCanv": "Level1/Scene/TalkCanvas/OfficerCanv",
                       "PrincipalText": "Level1/Scene/TalkCanvas/PrincipalCanv/Line",
                       "OfficerText": "Level1/Scene/TalkCanvas/OfficerCanv/Line",
                       "Car": "Level1/Car", "CarCam": "Level1/CarCam",
                       "Arrows": "Level1/Arrows",
                       "SkipButton": "Level1/Scene/TalkCanvas/Skip",
                       "Instruction": INSTRUCTION}]}


ARROW_SPACING = 70      # metres along the route between two road chevrons
TURN_CLEARANCE = 25     # no road chevron this close to a turn: its signs say it
ADVANCE_SIGN = 60       # metres before a turn where its first sign stands
# The turns of the route: the junction, the heading before and after it (degrees, 0 = north,
# 90 = east), where its sign at the junction stands, and whether a sign stands ADVANCE_SIGN
# metres before it (not where the turn follows the one before within that distance).
TURNS = [
    ((-80.0, 180.0), 0, 90, (-80.0, 190.0), True),  # off the office street, east on the north street
    ((90.0, 180.0), 90, 0, (100.0, 180.0), True),   # north onto the zoo road
    ((92.0, 204.0), 0, 90, (82.5, 214.0), False),   # right into the car park, just after
]
YELLOW = "#ffd21f"


def route_length():
    return sum(math.hypot(bx - ax, bz - az) for (ax, az), (bx, bz) in zip(ROUTE, ROUTE[1:]))


def route_point(s):
    """The point `s` metres along the route and the heading there (degrees)."""
    for (ax, az), (bx, bz) in zip(ROUTE, ROUTE[1:]):
        d = math.hypot(bx - ax, bz - az)
        if s <= d:
            t = s / d
            return (ax + (bx - ax) * t, az + (bz - az) * t), math.degrees(math.atan2(bx - ax, bz - az))
        s -= d
    (ax, az), (bx, bz) = ROUTE[-2], ROUTE[-1]
    return (bx, bz), math.degrees(math.atan2(bx - ax, bz - az))


def chevron_arms(name, apex, spread, back, width, y, thickness, colour):
    """Two bars meeting at `apex` (local z) and opening backwards: a ">" pointing +z."""
    out = []
    for side, label in ((-1, "L"), (1, "R")):
        ex, ez = side * spread, apex - back
        cx, cz = ex / 2, (apex + ez) / 2
        yaw = math.degrees(math.atan2(-ex, apex - ez))
        out.append(mesh(f"{name}{label}", "box", (cx, y, cz),
                        (width, thickness, math.hypot(ex, apex - ez)), colour, rot=[0, yaw, 0],
                        shadow=False))
    return out


def road_chevron(name, pos, heading):
    """A double chevron flat on the road, pointing the way on: it reads from behind the car."""
    parts = chevron_arms("A", 2.6, 2.4, 2.0, 0.8, 0, 0.04, YELLOW)
    parts += chevron_arms("B", 0.2, 2.4, 2.0, 0.8, 0, 0.04, YELLOW)
    return {"name": name, "position": [round(pos[0], 2), 0.13, round(pos[1], 2)],
            "rotation": [0, round(heading, 1), 0], "children": parts}


def turn_sign(name, pos, facing, turn):
    """A tall sign that the driver coming along `facing` sees from far off: a
    board high on a post with a chevron pointing the turn (-1 left, 1 right)."""
    board_y = 5.2
    parts = [mesh("Post", "cylinder", (0, 2.3, 0.2), (0.35, 4.6, 0.35), "#5a5f66"),
             mesh("Board", "box", (0, board_y, 0), (5.5, 2.8, 0.25), "#1d3f8a")]
    # The chevron on the face toward the driver (local -z), pointing local +x or -x.
    for n, dx in enumerate((-0.9, 0.7)):
        for side in (-1, 1):
            cx = turn * (dx + 0.45)
            parts.append(mesh(f"Chevron{n}{'LR'[side > 0]}", "box", (cx, board_y + side * 0.5, -0.16),
                              (0.45, 1.3, 0.05), YELLOW, rot=[0, 0, turn * side * 40], shadow=False))
    return {"name": name, "position": [pos[0], 0, pos[1]], "rotation": [0, facing, 0],
            "children": parts}


def arrows():
    """Road chevrons every ARROW_SPACING metres along the route, and at each turn
    two tall signs: one ADVANCE_SIGN metres before it at the right-hand kerb and
    one at the junction itself, facing the driver."""
    out = []
    length = route_length()
    turn_at = []
    for (jx, jz), before, after, sign, advance in TURNS:
        turn = 1 if (after - before) % 360 == 90 else -1
        rad = math.radians(before)
        fx, fz = math.sin(rad), math.cos(rad)        # the approach direction
        rx, rz = fz, -fx                             # the driver's right
        kerb = world.ROAD_W / 2 + 1.5
        ax, az = jx - fx * ADVANCE_SIGN + rx * kerb, jz - fz * ADVANCE_SIGN + rz * kerb
        if advance:
            out.append(turn_sign(f"TurnSign{len(turn_at)}Ahead", (round(ax, 2), round(az, 2)),
                                 before, turn))
        out.append(turn_sign(f"TurnSign{len(turn_at)}", sign, before, turn))
        turn_at.append((jx, jz))
    s, n = 15.0, 0
    while s < length - 10:
        (px, pz), heading = route_point(s)
        if all(math.hypot(px - tx, pz - tz) > TURN_CLEARANCE for tx, tz in turn_at):
            out.append(road_chevron(f"Chevron{n}", (px, pz), heading))
            n += 1
        s += ARROW_SPACING
    return {"name": "Arrows", "active": False, "children": out}


def parking_trigger():
    x, z = CAR_PARK
    # The goal of the drive: the minimap marks the active object tagged "Goal".
    return {"name": "ZooParking", "tag": "Goal", "position": [x, 2, z], "components": [
        {"type": "MeshRenderer", "mesh": "box", "color": "#30d04040", "blobShadow": False},
        {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
        {"type": "Level1Parking",
         "Car": "Level1/Car", "CarCam": "Level1/CarCam", "ParkingCam": "Level1/ParkingCam",
         "ZooCam": "Level1/ZooCam", "ParkingCar": "Level1/ParkingCar",
         "PrincipalAnim": "Level1/Arrival/Principal", "OfficerAnim": "Level1/Arrival/Officer",
         "PrincipalCanv": "Level1/Arrival/TalkCanvas/PrincipalCanv",
         "OfficerCanv": "Level1/Arrival/TalkCanvas/OfficerCanv",
         "PrincipalText": "Level1/Arrival/TalkCanvas/PrincipalCanv/Line",
         "OfficerText": "Level1/Arrival/TalkCanvas/OfficerCanv/Line",
         "SkipButton": "Level1/Arrival/TalkCanvas/Skip"}],
            "scale": [12, 4, 9], "children": [
                {"name": "Marker", "position": [0, 0.4, 0], "scale": [1 / 12, 1 / 4, 1 / 9],
                 "children": [mesh("Pin", "cone", (0, 2.5, 0), (1.4, 2.0, 1.4), "#40e060",
                                   rot=[180, 0, 0], shadow=False),
                              mesh("Ring", "cylinder", (0, -0.85, 0), (7, 0.05, 7), "#40e060",
                                   shadow=False)]}]}


def parking_car():
    """The car that parks itself while the parking camera watches."""
    gx = world.ZOO_GATE_X
    path = {"name": "ParkPath", "components": [
        {"type": "WaypointPath", "loop": False,
         "points": [[gx + 4, 0, 190], [gx + 4, 0, 200], [gx + 14, 0, 207], [gx + 27, 0, 209],
                    [gx + 27, 0, 222]]}]}
    body = [mesh("Body", "box", (0, 0.55, 0), (1.9, 0.7, 4.2), "#c04040"),
            mesh("Cabin", "box", (0, 1.15, -0.2), (1.7, 0.55, 2.2), "#303840")]
    for n, (wx, wz) in enumerate([(-0.9, 1.3), (0.9, 1.3), (-0.9, -1.3), (0.9, -1.3)]):
        body.append(mesh(f"Wheel{n}", "cylinder", (wx, 0.35, wz), (0.7, 0.3, 0.7), "#202020",
                         rot=[0, 0, 90], shadow=False))
    return {"name": "ParkingCar", "active": False, "children": [
        path, {"name": "Car", "position": [gx + 4, 0, 190],
               "components": [{"type": "WaypointMover", "path": "Level1/ParkingCar/ParkPath",
                               "speed": 3.5, "face_direction": True}],
               "children": body}]}


def zoo_view():
    return (ZOO_TALK[0], 1.9, ZOO_TALK[1] - 6), (ZOO_TALK[0], 1.4, ZOO_TALK[1])


def arrival():
    x, z = ZOO_TALK
    principal, officer = (x - 1.2, 0, z), (x + 1.2, 0, z)
    return {"name": "Arrival", "children": [
        figure("Principal", "Principal", principal, 90),
        figure("Officer", "Officer", officer, -90),
        talk_canvas("TalkCanvas", 5, zoo_view(), principal, officer,
                    ("Level1/ZooParking", "Level1Parking"))]}


def route():
    return {"name": "AutopilotRoute", "components": [
        {"type": "AutopilotRoute", "vehicle": "Level1/Car", "cruiseSpeed": 15,
         "cornerSpeed": 6, "arriveRadius": 7,
         "points": [[px, 0, pz] for px, pz in ROUTE]}]}


def level():
    x, z = CAR_PARK
    children = [
        cutscene_set(),
        {"name": "Car", "template": "Car", "tag": "Player", "active": False,
         "position": list(CAR_START), "rotation": [0, 0, 0]},
        {"name": "CarCam", "active": False, "position": [CAR_START[0], 3.5, CAR_START[2] - 7],
         "components": [{"type": "Camera", "fieldOfView": 60, "depth": 1},
                        {"type": "ChaseCamera", "target": "Level1/Car"}]},
        arrows(),
        parking_trigger(),
        camera("ParkingCam", (x + 22, 9, z - 22), (x - 4, 0.5, z + 2)),
        camera("ZooCam", *zoo_view(), fov=45),
        parking_car(),
        arrival(),
        route(),
    ]
    return {"objects": [{"name": "Level1", "children": children}]}


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else
               Path(__file__).resolve().parent.parent / "content/templates/Level1.json")
    out.write_text(json.dumps(level(), indent=1) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
