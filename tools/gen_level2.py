#!/usr/bin/env python3
"""Writes the content of story level 2, "Into the jungle":
content/templates/Level2.json, and the dart the tranquilliser gun leaves
stuck where it hits, content/templates/Dart.json.

The jeep waits on the east road; the player drives it over the bridge and up
the jungle road to the clearing (Level2Parking), goes on on foot with the
dart gun (the hunter: the on-foot player with the gun under its camera, and
the fire and reload buttons, dart counts and crosshair), darts the deer that
idles north of the parking, watches its collapse, then the crane yard takes
over (Level6NextTask swaps the hunter for it): the crane lifts the cage onto
the scripted truck and hands the drivable truck over, which the player
drives back over the bridge to the zoo's loading bay (Level3Parking, the
level completes on parking). Positions are world positions (the level root
sits at the origin) and follow the layout of gen_world.py.
"""
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_player  # noqa: E402
import gen_world as world  # noqa: E402

ROOT = "Level2"
ROAD_Z = world.EAST_ROAD_Z
JX = world.JUNGLE_ROAD_X
JEEP_START = (-66.0, 0.6, ROAD_Z - 3)
PARK = (JX, 224.0)
HUNTER = (JX - 6.0, 0.0, 226.0)
DEER = (JX + 3.0, 0.0, 246.0)
CRANE = (548.0, 0.0, 152.0)
CRANE_SCALE = 10.0
CRANE_ROOT_YAW = 94.0  # the boom ends the drop pointing west, over the yard's exit
LOADING_BAY = (254.0, 305.0)

JEEP_ROUTE = [(-50, ROAD_Z - 3), (120, ROAD_Z - 3), (262, ROAD_Z - 3), (340, ROAD_Z - 3),
              (436, ROAD_Z - 3), (JX - 1, ROAD_Z + 14), (JX - 1, 150), (JX - 1, 200),
              (PARK[0], PARK[1] + 2)]
TRUCK_ROUTE = [(500, 150), (462, 150), (JX + 2, 138), (JX + 2, 100), (JX + 2, 76),
               (436, ROAD_Z + 3), (340, ROAD_Z + 3), (262, ROAD_Z + 3), (275, ROAD_Z + 16),
               (275, 150), (275, 270), (268, 296), (LOADING_BAY[0] + 4, LOADING_BAY[1])]

DART_GUN = {"NoOfBulletsbullets": 6, "BulletsinMag": 0, "perMagzineBullets": 2,
            "ShootRange": 120}


def p(path):
    return f"{ROOT}/{path}"


def mesh(name, kind, pos, scale, colour, rot=None, shadow=False):
    o = {"name": name, "position": [round(v, 4) for v in pos],
         "scale": [round(v, 4) for v in scale],
         "components": [{"type": "MeshRenderer", "mesh": kind, "color": colour,
                         "blobShadow": shadow}]}
    if rot:
        o["rotation"] = rot
    return o


def look_rotation(pos, target):
    dx, dy, dz = (target[i] - pos[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def camera(name, pos, look_at, active=False, fov=50, depth=1):
    return {"name": name, "position": list(pos), "rotation": look_rotation(pos, look_at),
            "active": active, "components": [{"type": "Camera", "fieldOfView": fov,
                                              "depth": depth, "farClipPlane": 1200}]}


def ui(name, pos, size, components, children=None, active=True, anchor=(0.5, 0.5),
       pivot=(0.5, 0.5)):
    o = {"name": name, "position": [pos[0], pos[1], 0],
         "components": [{"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor),
                         "pivot": list(pivot), "sizeDelta": list(size)}] + components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(text, size, colour="#ffffff", bold=True):
    return {"type": "Text", "text": text, "fontSize": size, "color": colour, "bold": bold,
            "alignment": "MiddleCenter", "wrap": False}


def dart():
    """A small syringe dart, tip along +z at the object's origin, with a red tuft."""
    return {"objects": [{"name": "Dart", "children": [
        mesh("Barrel", "cylinder", (0, 0, -0.09), (0.035, 0.08, 0.035), "#d8dde0",
             rot=[90, 0, 0]),
        mesh("Needle", "cylinder", (0, 0, -0.01), (0.008, 0.03, 0.008), "#a0a0a0",
             rot=[90, 0, 0]),
        mesh("Tuft", "cone", (0, 0, -0.19), (0.07, 0.06, 0.07), "#e03030", rot=[-90, 0, 0]),
    ]}]}


# --- Guidance ------------------------------------------------------------------

def along(route, spacing):
    """Points every `spacing` metres along a route, with the heading there."""
    out = []
    carry = spacing * 0.5
    for (ax, az), (bx, bz) in zip(route, route[1:]):
        seg = math.hypot(bx - ax, bz - az)
        yaw = math.degrees(math.atan2(bx - ax, bz - az))
        d = carry
        while d < seg:
            t = d / seg
            out.append((ax + (bx - ax) * t, az + (bz - az) * t, yaw))
            d += spacing
        carry = d - seg
    return out


def chevron(z):
    """A flat yellow V on the road, its tip at (0, z) pointing along +z. Flat, so
    the chase camera sees it ahead and passes over it (no collider)."""
    arm = math.hypot(1.7, 2.4)
    yaw = math.degrees(math.atan2(1.7, 2.4))
    return [mesh(f"{side}{-z:g}", "box", (sx * 0.85, 0, z - 1.2), (0.7, 0.04, arm), "#f2d24b",
                 rot=[0, -sx * yaw, 0]) for side, sx in (("Left", -1), ("Right", 1))]


def arrows(name, route, spacing=68, active=True):
    """Double chevrons on the road, pointing the way on, every `spacing` metres,
    and one at each sharp turn, set back so it shows before the turn."""
    spots = along(route, spacing)
    for i in range(1, len(route) - 1):
        (ax, az), (bx, bz), (cx, cz) = route[i - 1], route[i], route[i + 1]
        h0 = math.atan2(bx - ax, bz - az)
        h1 = math.atan2(cx - bx, cz - bz)
        turn = abs((math.degrees(h1 - h0) + 180) % 360 - 180)
        if turn > 30:
            seg = math.hypot(bx - ax, bz - az)
            back = min(12.0, seg * 0.5) / seg
            spots.append((bx - (bx - ax) * back, bz - (bz - az) * back, math.degrees(h1)))
    out = []
    for n, (x, z, yaw) in enumerate(spots):
        out.append({"name": f"Arrow{n}", "position": [round(x, 2), 0.09, round(z, 2)],
                    "rotation": [0, round(yaw, 2), 0], "children": chevron(0) + chevron(-2.6)})
    o = {"name": name, "children": out}
    if not active:
        o["active"] = False
    return o


def route_hint(name, vehicle, route, cruise=14, corner=6):
    return {"name": name, "components": [
        {"type": "AutopilotRoute", "vehicle": vehicle, "cruiseSpeed": cruise,
         "cornerSpeed": corner, "arriveRadius": 7,
         "points": [[x, 0, z] for x, z in route]}]}


def parking(name, pos, size, component):
    x, z = pos
    sx, sy, sz = size
    return {"name": name, "position": [x, 2, z], "scale": [sx, sy, sz], "components": [
        {"type": "MeshRenderer", "mesh": "box", "color": "#30d04040", "blobShadow": False},
        {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]}, component],
        "children": [{"name": "Marker", "position": [0, 0.4, 0],
                      "scale": [1 / sx, 1 / sy, 1 / sz], "children": [
                          mesh("Pin", "cone", (0, 2.5, 0), (1.4, 2.0, 1.4), "#40e060",
                               rot=[180, 0, 0]),
                          mesh("Ring", "cylinder", (0, -0.85, 0), (7, 0.05, 7), "#40e060")]}]}


# --- The hunt --------------------------------------------------------------------

def retarget(node, old, new):
    """Rewrites object paths that start with `old` to start with `new`."""
    if isinstance(node, dict):
        return {k: retarget(v, old, new) for k, v in node.items()}
    if isinstance(node, list):
        return [retarget(v, old, new) for v in node]
    if isinstance(node, str) and node.startswith(old):
        return new + node[len(old):]
    return node


def gun():
    """The dart gun under the hunter's camera: its forward axis is the aim,
    through the crosshair at the centre of the screen. The model sits by the
    hunter's right shoulder; the muzzle flash at the barrel's end."""
    hud = p("Shooter/HUD")
    model = {"name": "Model", "children": [
        mesh("Barrel", "cylinder", (0, 0, 0.25), (0.06, 0.35, 0.06), "#30363c", rot=[90, 0, 0]),
        mesh("Stock", "box", (0, -0.04, -0.12), (0.08, 0.12, 0.32), "#6a4a2a"),
        mesh("Grip", "box", (0, -0.12, 0.0), (0.05, 0.14, 0.06), "#30363c"),
        mesh("Scope", "cylinder", (0, 0.07, 0.08), (0.045, 0.12, 0.045), "#1a1e22",
             rot=[90, 0, 0]),
        mesh("Canister", "cylinder", (0, -0.05, 0.2), (0.05, 0.1, 0.05), "#c03030",
             rot=[90, 0, 0])]}
    muzzle = mesh("Muzzle", "sphere", (0, 0, 0.62), (0.16, 0.16, 0.22), "#fff2a0")
    muzzle["active"] = False
    comp = dict(DART_GUN)
    comp.update({"type": "GunController", "Muzzle": p("Shooter/Hunter/CameraRig/Pivot/Camera/Gun/Muzzle"),
                 "Fireclip": "dart", "Reloadclip": "reload",
                 "FireBtn": f"{hud}/FireBtn", "ReloadBtn": f"{hud}/ReloadBtn",
                 "NoOfBulletsbulletstext": f"{hud}/Counts/Total",
                 "RemainingBullettext": f"{hud}/Counts/Remaining",
                 "anim": p("Shooter/Hunter/CameraRig/Pivot/Camera/Gun"),
                 "MyAudio": p("Shooter/Hunter/CameraRig/Pivot/Camera/Gun"),
                 "Injection": "Dart", "ShootingHud": hud})
    return {"name": "Gun", "position": [-0.03, -0.3, 2.95], "components": [
        {"type": "Animator", "controller": "weapon"},
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.8}, comp],
        "children": [model, muzzle]}


def hunter():
    """The on-foot player of the hunt, the gun under its camera."""
    rig = gen_player.camera_rig()
    rig["children"][0]["children"][0].setdefault("children", []).append(gun())
    doc = {"name": "Hunter", "position": list(HUNTER), "children": [gen_player.character(), rig]}
    return retarget(doc, "Player/", p("Shooter/Hunter/"))


def hud():
    """The shooter's screen: the crosshair in the centre, the fire button (or,
    with an empty magazine, the reload button in its place) and the dart
    counts. Above the driving and walking controls, below the fader."""
    white = [1, 1, 1, 0.95]
    cross = ui("Crosshair", (0, 0), (64, 64), [], children=[
        ui("Dot", (0, 0), (6, 6), [{"type": "Image", "color": "#ff4040"}]),
        ui("Up", (0, 18), (3, 16), [{"type": "Image", "color": white}]),
        ui("Down", (0, -18), (3, 16), [{"type": "Image", "color": white}]),
        ui("Left", (-18, 0), (16, 3), [{"type": "Image", "color": white}]),
        ui("Right", (18, 0), (16, 3), [{"type": "Image", "color": white}])])

    def button(name, text, colour, input_name, active=True):
        return ui(name, (-60, 70), (170, 170), [
            {"type": "Image", "color": colour, "picture": "circle", "raycastTarget": True},
            {"type": "OnScreenButton", "buttonName": input_name}],
            children=[ui("Label", (0, 0), (160, 50), [label(text, 30)])],
            active=active, anchor=(1, 0), pivot=(1, 0))

    counts = ui("Counts", (30, -120), (260, 90), [{"type": "Image", "color": "#1b2b1fb0"}],
                children=[
                    ui("Caption", (-60, 18), (120, 34), [label("Darts", 22, "#fff4c0")]),
                    ui("Total", (60, 18), (100, 34), [label("", 26)]),
                    ui("LeftCaption", (-60, -20), (120, 34), [label("Left", 22, "#fff4c0")]),
                    ui("Remaining", (60, -20), (100, 34), [label("", 26)])],
                anchor=(0, 1), pivot=(0, 1))
    return {"name": "HUD", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
         "sortingOrder": 5}],
        "children": [cross, button("FireBtn", "FIRE", "#c0392bdd", "Fire"),
                     button("ReloadBtn", "RELOAD", "#2a6ab0dd", "Reload", active=False),
                     counts]}


def shooter():
    return {"name": "Shooter", "active": False, "children": [hunter(), hud()]}


def deer():
    x, y, z = DEER
    path = [[x, 0, z], [x + 5, 0, z + 6], [x + 9, 0, z + 18], [x + 16, 0, z + 40]]
    return [
        {"name": "DeerPath", "components": [{"type": "WaypointPath", "loop": False,
                                             "points": path}]},
        {"name": "Deer", "template": "Deer", "tag": "Animal", "position": [x, y, z],
         "scale": [1.3, 1.3, 1.3],
         "rotation": [0, 200, 0], "components": [
             {"type": "WaypointMover", "enabled": False, "path": p("DeerPath"), "speed": 5,
              "face_direction": True},
             {"type": "AnimalAI", "AnimalBehaviour": 0, "MyCam": p("DeerCam"),
              "NextTaskGenerator": p("NextTask")}]},
        camera("DeerCam", (x - 6, 2.2, z + 12), (x + 5, 0.5, z + 6), fov=45, depth=3),
    ]


# --- The crane yard ----------------------------------------------------------------

def rot_matrix(e):
    """The engine's Euler order: yaw (y) * pitch (x) * roll (z), degrees."""
    x, y, z = (math.radians(a) for a in e)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), \
        math.sin(z)
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return mat_mul(mat_mul(ry, rx), rz)


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def transpose(m):
    return [[m[j][i] for j in range(3)] for i in range(3)]


class Pose:
    """A world pose: position, rotation matrix, uniform scale."""
    def __init__(self, pos, rot, scale=1.0):
        self.pos, self.rot, self.scale = pos, rot, scale

    def child(self, local_pos, local_euler, local_scale=1.0):
        wp = mat_vec(self.rot, [c * self.scale for c in local_pos])
        return Pose([self.pos[i] + wp[i] for i in range(3)],
                    mat_mul(self.rot, rot_matrix(local_euler)), self.scale * local_scale)

    def to_local(self, world_pos):
        d = [(world_pos[i] - self.pos[i]) / self.scale for i in range(3)]
        return mat_vec(transpose(self.rot), d)

    def to_world(self, local_pos):
        return self.child(local_pos, (0, 0, 0)).pos


# Rest poses of the crane's jointed parts (local, in crane units of 10 m), and the
# poses the loading brings them to.
REST = {"BaseRotor": ((0, 0.62, 0), (0, 120, 0)), "LowHand": ((0, 0.3, 0.1), (0, 0, 0)),
        "UperRotor": ((0, 0.12, 0), (0, 0, 0)), "UperHand": ((0, -0.1, 0.5), (0, 0, 0)),
        "MagnetPully": ((0, 0, 0), (0, 0, 0)), "Magnet": ((0, -0.55, 0), (0, 0, 0))}
PICKED = {"BaseRotor": (None, (0, 153, 0)), "LowHand": ((0.026, 0.364, 0.163), None),
          "UperHand": ((0, -0.163, 0.814), None), "MagnetPully": (None, (14.5, 0, 0)),
          "UperRotor": (None, (-13.3, 0, 0))}
DROPPED = {"UperRotor": (None, (-26.19, 0, 0)), "BaseRotor": (None, (0, 176, 0)),
           "Magnet": (None, (0, -17.2, 0)), "MagnetPully": (None, (24.1, 0, 0)),
           "UperHand": ((-0.01, -0.24, 0.97), None)}
CHAIN = ["BaseRotor", "LowHand", "UperRotor", "UperHand", "MagnetPully", "Magnet"]
CAGE_SIZE = (2.0, 1.8, 2.4)
MAGNET_HALF = 0.35  # metres: the magnet's plate hangs this far below its node


def crane_poses(*changes):
    poses = {k: list(v) for k, v in REST.items()}
    for change in changes:
        for k, (pos, rot) in change.items():
            if pos is not None:
                poses[k][0] = pos
            if rot is not None:
                poses[k][1] = rot
    root = Pose(list(CRANE), rot_matrix((0, CRANE_ROOT_YAW, 0)), CRANE_SCALE)
    out, pose = {}, root
    for k in CHAIN:
        pose = pose.child(poses[k][0], poses[k][1])
        out[k] = pose
    return out


def hang_magnet():
    """Lengthens the cable until the cage under the magnet rests on the ground
    at the end of the pick-up."""
    for _ in range(4):
        picked = crane_poses(PICKED)["Magnet"]
        cage_y = picked.to_world((0, -(MAGNET_HALF + CAGE_SIZE[1] / 2) / CRANE_SCALE, 0))[1]
        pos = list(REST["Magnet"][0])
        pos[1] = round(pos[1] - (cage_y - CAGE_SIZE[1] / 2 - 0.02) / CRANE_SCALE, 5)
        REST["Magnet"] = (tuple(pos), REST["Magnet"][1])


def cage_and_truck():
    """Where the cage waits (under the magnet at the end of the pick-up) and
    where the scripted truck stands (under the cage at the end of the drop)."""
    picked = crane_poses(PICKED)["Magnet"]
    cage = picked.to_world((0, -(MAGNET_HALF + CAGE_SIZE[1] / 2) / CRANE_SCALE, 0))
    dropped = crane_poses(PICKED, DROPPED)["Magnet"]
    carried = dropped.to_world(picked.to_local(cage))
    return cage, carried


def crane_parts():
    """The crane's visible shapes on its jointed nodes. The nodes carry the
    crane's scale of 10, so shape sizes are divided by it."""
    s = 1 / CRANE_SCALE
    cable = REST["Magnet"][0][1] * CRANE_SCALE
    yellow, dark, steel = "#e8b020", "#3a3a3a", "#8c9096"

    def sh(name, kind, pos, size, colour, rot=None):
        return mesh(name, kind, [c * s for c in pos], [c * s for c in size], colour, rot=rot)

    def node(name, extra_children):
        pos, rot = REST[name]
        return {"name": name, "position": list(pos), "rotation": list(rot),
                "children": extra_children}

    magnet = node("Magnet", [sh("Plate", "cylinder", (0, -0.15, 0), (1.6, 0.3, 1.6), dark),
                             sh("Eye", "sphere", (0, 0.1, 0), (0.4, 0.4, 0.4), steel)])
    pully = node("MagnetPully", [sh("Wheel", "cylinder", (0, 0, 0), (0.9, 0.3, 0.9), steel,
                                    rot=[0, 0, 90]),
                                 sh("Cable", "cylinder", (0, cable / 2, 0), (0.08, -cable, 0.08),
                                    dark),
                                 magnet])
    uper_hand = node("UperHand", [sh("Boom", "box", (0, 0, -3.5), (0.7, 0.7, 8.0), yellow),
                                  pully])
    uper_rotor = node("UperRotor", [sh("Hinge", "cylinder", (0, 0, 0), (1.2, 1.0, 1.2), dark,
                                       rot=[0, 0, 90]), uper_hand])
    low_hand = node("LowHand", [sh("Mast", "box", (0, -1.5, 0), (1.0, 3.0, 1.0), yellow),
                                uper_rotor])
    base = node("BaseRotor", [sh("Turntable", "cylinder", (0, 0, 0), (3.2, 0.6, 3.2), dark),
                              sh("Cabin", "box", (1.2, 1.0, -0.6), (1.6, 1.6, 2.0), yellow),
                              sh("Window", "box", (1.2, 1.2, 0.42), (1.4, 0.8, 0.05),
                                 "#9ec8e8"),
                              sh("Counterweight", "box", (0, 0.6, -2.2), (2.4, 1.2, 1.2), dark),
                              low_hand])
    tower = [sh("Pedestal", "box", (0, 1.5, 0), (3.0, 3.0, 3.0), steel),
             sh("Column", "cylinder", (0, 4.5, 0), (1.6, 3.4, 1.6), yellow)]
    return tower + [base]


def caged_deer():
    return {"name": "Cage", "children": [
        mesh("Floor", "box", (0, -CAGE_SIZE[1] / 2 + 0.05, 0), (CAGE_SIZE[0], 0.1, CAGE_SIZE[2]),
             "#5a4a30"),
        mesh("Roof", "box", (0, CAGE_SIZE[1] / 2 - 0.05, 0), (CAGE_SIZE[0], 0.1, CAGE_SIZE[2]),
             "#5a4a30"),
    ] + [mesh(f"Bar{i}", "cylinder", (x, 0, z), (0.07, CAGE_SIZE[1], 0.07), "#b0b0b0")
         for i, (x, z) in enumerate([(sx * CAGE_SIZE[0] / 2, sz * CAGE_SIZE[2] / 2 * f)
                                     for sx in (-1, 1) for sz in (-1, 1)
                                     for f in (1.0, 0.5, 0.0)])]
       + [{"name": "SleepingDeer", "template": "Deer", "position": [0, -CAGE_SIZE[1] / 2 + 0.1, 0],
           "rotation": [0, 0, 90], "scale": [0.85, 0.85, 0.85]}]}


def anim_truck(pos):
    """The scripted truck the crane loads: a cab and a flat bed, standing still."""
    x, y, z = pos
    bed_top = y - CAGE_SIZE[1] / 2
    return {"name": "AnimTruck", "position": [x, 0, z], "rotation": [0, -90, 0], "children": [
        mesh("Bed", "box", (0, bed_top - 0.1, 0), (2.4, 0.2, 5.0), "#6a5a3a", shadow=True),
        mesh("Chassis", "box", (0, (bed_top - 0.2) / 2, 0.4), (1.4, bed_top - 0.2, 6.4),
             "#2a2a2a"),
        mesh("Cab", "box", (0, bed_top + 0.4, 3.4), (2.4, 2.2, 1.8), "#b03030", shadow=True),
        mesh("Windscreen", "box", (0, bed_top + 0.9, 4.31), (2.1, 0.9, 0.05), "#9ec8e8")]
        + [mesh(f"Wheel{i}", "cylinder", (wx, 0.5, wz), (1.0, 0.35, 1.0), "#1a1a1a",
                rot=[0, 0, 90]) for i, (wx, wz) in enumerate([(-1.1, 3.2), (1.1, 3.2),
                                                              (-1.1, -1.6), (1.1, -1.6)])]}


def crane_yard():
    cage, carried = cage_and_truck()
    crane_path = p("CraneYard/Crane")
    b = f"{crane_path}/BaseRotor"
    chain = {"BaseRotor": b, "LowHand": f"{b}/LowHand", "UperRotor": f"{b}/LowHand/UperRotor",
             "UperHand": f"{b}/LowHand/UperRotor/UperHand",
             "MagnetPully": f"{b}/LowHand/UperRotor/UperHand/MagnetPully",
             "Magnet": f"{b}/LowHand/UperRotor/UperHand/MagnetPully/Magnet"}
    crane = {"name": "Crane", "position": list(CRANE), "rotation": [0, CRANE_ROOT_YAW, 0],
             "scale": [CRANE_SCALE] * 3, "components": [dict(
                 {"type": "CraneAnimation", "PickingDuration": 6, "DropingDuration": 6,
                  "Cage": p("CraneYard/Cage"), "AnimTruck": p("CraneYard/AnimTruck"),
                  "TransportTruck": p("CraneYard/TransportTruck"),
                  "AnimCam": p("CraneYard/AnimCam"), "TruckCam": p("CraneYard/TruckCam"),
                  "isTrailer": False}, **chain)],
             "children": crane_parts()}
    cage_obj = caged_deer()
    cage_obj["position"] = [round(c, 4) for c in cage]
    truck_at = (carried[0], 0.6, carried[2])
    mid = ((cage[0] + carried[0]) / 2, 3.0, (cage[2] + carried[2]) / 2)
    return {"name": "CraneYard", "active": False, "children": [
        crane, cage_obj, anim_truck(carried),
        camera("AnimCam", (mid[0] - 10, 11, mid[2] - 22), (mid[0] + 4, 4, mid[2]), active=True,
               fov=55, depth=2),
        {"name": "TransportTruck", "template": "CageTruck", "tag": "Player", "active": False,
         "position": [round(c, 3) for c in truck_at], "rotation": [0, -90, 0],
         "children": [{"name": "SleepingDeer", "template": "Deer", "position": [0, 0.62, -1.4],
                       "rotation": [0, 0, 90], "scale": [0.85, 0.85, 0.85]}]},
        {"name": "TruckCam", "active": False,
         "position": [truck_at[0] + 9, 4, truck_at[2]],
         "components": [{"type": "Camera", "fieldOfView": 60, "depth": 2, "farClipPlane": 1200},
                        {"type": "ChaseCamera", "target": p("CraneYard/TransportTruck")}]},
        arrows("TruckArrows", TRUCK_ROUTE),
        route_hint("TruckRoute", p("CraneYard/TransportTruck"), TRUCK_ROUTE, cruise=12,
                   corner=5),
        parking("ZooLoadingBay", LOADING_BAY, (12, 4, 12), {
            "type": "Level3Parking", "VehicleCam": p("CraneYard/TruckCam"),
            "LevelCOmpleteOnParking": True}),
    ]}


def briefing():
    """The task in two sentences, on screen for the first seconds of the level."""
    return {"name": "Briefing", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
         "sortingOrder": 4},
        {"type": "destroyAfter", "destroyTime": 7}],
        "children": [ui("Panel", (0, -330), (760, 120), [{"type": "Image",
                                                          "color": "#1b2b1fd8"}], children=[
            ui("Line", (0, 0), (720, 100), [{
                "type": "Text", "fontSize": 26, "color": "#ffffff", "alignment": "MiddleCenter",
                "text": "The zoo needs its first animal. Drive the jeep to the jungle "
                        "and bring back a deer."}])], anchor=(0.5, 1), pivot=(0.5, 1))]}


def level():
    hang_magnet()
    x, y, z = JEEP_START
    children = [
        {"name": "Start", "components": [{"type": "Level2StartMechanism",
                                          "Jeep": p("Jeep")}]},
        {"name": "Jeep", "template": "Jeep", "tag": "Player", "position": list(JEEP_START),
         "rotation": [0, 90, 0]},
        {"name": "JeepCam", "position": [x - 8, 3.5, z],
         "components": [{"type": "Camera", "fieldOfView": 60, "depth": 1,
                         "farClipPlane": 1200},
                        {"type": "ChaseCamera", "target": p("Jeep")}]},
        arrows("Arrows", JEEP_ROUTE),
        route_hint("AutopilotRoute", p("Jeep"), JEEP_ROUTE),
        parking("ClearingParking", PARK, (10, 4, 10), {
            "type": "Level2Parking", "VehicleCam": p("JeepCam"), "ShootingObj": p("Shooter"),
            "Message": "Reload, aim at the deer, fire."}),
        shooter(),
        {"name": "Hunt", "components": [
            {"type": "AutopilotHunt", "hunter": p("Shooter/Hunter/Character"),
             "gun": p("Shooter/Hunter/CameraRig/Pivot/Camera/Gun"), "animal": p("Deer"),
             "firingPoint": [DEER[0] - 3, 0, DEER[2] - 11]}]},
    ] + deer() + [
        {"name": "NextTask", "active": False, "components": [
            {"type": "Level6NextTask", "Task1": p("Shooter"), "Task2": p("CraneYard")}]},
        crane_yard(),
        briefing(),
    ]
    return {"objects": [{"name": ROOT, "children": children}]}


def write(path, doc):
    path.write_text(json.dumps(doc, indent=1) + "\n")
    print(f"wrote {path}")


def main():
    content = Path(sys.argv[1] if len(sys.argv) > 1 else
                   Path(__file__).resolve().parent.parent / "content")
    write(content / "templates/Dart.json", dart())
    write(content / "templates/Level2.json", level())


if __name__ == "__main__":
    main()
