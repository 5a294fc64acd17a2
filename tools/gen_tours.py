#!/usr/bin/env python3
"""Writes the zoo tours: content/templates/Tour0.json .. Tour4.json and the
live zoo, content/templates/ZooLive.json.

A tour root holds its navigation mesh (built from the world's zoo when the
tour comes on), the teacher (the on-foot player) with six to eight children
who follow her, the guidance arrows along the footpath, the cage point in
front of the animal's enclosure, the teacher's explanation at the cage, the
start (the bus arrival of tour 0, the direct start of the others) and the
route hint the autopilot walks. The live zoo puts animals in the five
enclosures, walking their paths through zones that make them walk, run,
rest or eat. Positions are world positions and follow gen_world.py.
"""
import copy
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_world as world  # noqa: E402
import gen_figures as figures  # noqa: E402
from gen_figures import figure  # noqa: E402

X0, Z0, X1, Z1 = world.ZOO
GATE_X = world.ZOO_GATE_X
RING_Z = 330.0      # the middle of the footpath past the enclosures
CAGE_Z = 334.0      # the cage points, in front of the enclosures' fences
START = (GATE_X, 248.0)  # just inside the gate, heading north
ENCLOSURE_W = (X1 - X0 - 40) / 5
FLOOR_Z0, FLOOR_Z1 = 342.0, Z1 - 8


def enclosure_x(i):
    ex0 = X0 + 20 + i * ENCLOSURE_W + 4
    return ex0, ex0 + ENCLOSURE_W - 8


ANIMALS = ["Deer", "Lion", "Elephant", "Giraffe", "Zebra"]

FACTS = {
    "Deer": ["Only male deer grow antlers, and they lose them every year.",
             "A baby deer is called a fawn. Its white spots help it hide.",
             "Deer eat grass, leaves, twigs and acorns.",
             "Deer run fast and are good swimmers.",
             "A deer's eyes are on the sides of its head, to see danger coming."],
    "Lion": ["Lions live in family groups called prides.",
             "A lion's roar can be heard 8 kilometres away.",
             "The lionesses do most of the hunting for the pride.",
             "Only male lions grow a mane.",
             "Lions rest or sleep for up to 20 hours a day."],
    "Elephant": ["Elephants are the largest animals living on land.",
                 "An elephant's trunk is its nose and upper lip together.",
                 "Elephants flap their big ears to cool down.",
                 "A baby elephant is called a calf.",
                 "An elephant eats more than 100 kilograms of plants a day."],
    "Giraffe": ["Giraffes are the tallest animals in the world.",
                "A giraffe's long neck has seven bones, just like ours.",
                "Giraffes eat leaves from tall trees such as acacias.",
                "A giraffe's tongue is about 45 centimetres long.",
                "No two giraffes have the same pattern of patches."],
    "Zebra": ["No two zebras have exactly the same stripes.",
              "Zebras live in family groups and look after each other.",
              "Zebras eat mostly grass.",
              "A zebra can run at about 60 kilometres an hour.",
              "Under its stripes, a zebra's skin is black."],
}

CHILDREN = [8, 6, 7, 8, 6]  # per tour
SHIRTS = ["#e74c3c", "#3498db", "#f1c40f", "#2ecc71", "#9b59b6", "#e67e22", "#1abc9c",
          "#ff7fa0"]
TROUSERS = ["#2c3e50", "#34495e", "#5d4037", "#263238"]
HAIR = ["#2a1a0a", "#6a3a1a", "#c8a050", "#111111"]


def mesh(name, kind, pos, scale, colour, rot=None, shadow=True):
    o = {"name": name, "position": [round(v, 3) for v in pos],
         "scale": [round(v, 3) for v in scale],
         "components": [{"type": "MeshRenderer", "mesh": kind, "color": colour,
                         "blobShadow": shadow}]}
    if rot:
        o["rotation"] = rot
    return o


def look_rotation(pos, target):
    dx, dy, dz = (target[i] - pos[i] for i in range(3))
    return [round(math.degrees(math.atan2(-dy, math.hypot(dx, dz))), 2),
            round(math.degrees(math.atan2(dx, dz)), 2), 0]


def camera(name, pos, target, active=True, fov=50):
    o = {"name": name, "position": [round(v, 3) for v in pos],
         "rotation": look_rotation(pos, target),
         "components": [{"type": "Camera", "fieldOfView": fov, "depth": 1,
                         "farClipPlane": 1200}]}
    if not active:
        o["active"] = False
    return o


def route(animal):
    cx = sum(enclosure_x(ANIMALS.index(animal))) / 2
    pts = [START, (GATE_X, RING_Z)]
    if abs(cx - GATE_X) > 1:
        pts.append((cx, RING_Z))
    pts.append((cx, CAGE_Z))
    return pts


def child_figure(name, k, pos, yaw, components=None):
    doc = figure(name, "child", SHIRTS[k % len(SHIRTS)], TROUSERS[k % len(TROUSERS)],
                 hair=HAIR[k % len(HAIR)], height=0.62 + 0.03 * (k % 3), components=components)
    o = doc["objects"][0]
    o["position"] = [round(pos[0], 3), 0, round(pos[1], 3)]
    o["rotation"] = [0, yaw, 0]
    return o


def group_spots(count, centre, yaw_deg, rows_back=1.4):
    """Places behind `centre` (facing `yaw_deg`), in rows of four."""
    yaw = math.radians(yaw_deg)
    fx, fz = math.sin(yaw), math.cos(yaw)
    rx, rz = fz, -fx
    out = []
    for k in range(count):
        row, col = divmod(k, 4)
        side = (col - 1.5) * 1.2
        back = 2.0 + row * rows_back
        out.append((centre[0] - fx * back + rx * side, centre[1] - fz * back + rz * side))
    return out


def teacher_pack(tour, count, active):
    root = f"Tour{tour}/TeacherPack"
    teacher = {"name": "Teacher", "template": "Player", "position": [START[0], 0, START[1]]}
    kids = []
    for k, (x, z) in enumerate(group_spots(count, START, 0)):
        name = f"Child{k}"
        comps = [{"type": "NavMeshAgent", "speed": 4.6, "acceleration": 12,
                  "stoppingDistance": round(2.2 + 0.35 * k, 2), "radius": 0.3, "height": 1.2},
                 {"type": "ChildrenAI", "myAgent": f"{root}/{name}",
                  "Teacher": f"{root}/Teacher/Character", "canMove": True,
                  "anim": f"{root}/{name}"}]
        kids.append(child_figure(name, k + tour, (x, z), 0, comps))
    o = {"name": "TeacherPack", "children": [teacher] + kids}
    if not active:
        o["active"] = False
    return o


def arrows(animal):
    """Flat chevrons on the footpath every 14 m, pointing the way on."""
    pts = route(animal)
    out = []
    n = 0
    for (ax, az), (bx, bz) in zip(pts, pts[1:]):
        length = math.hypot(bx - ax, bz - az)
        yaw = math.degrees(math.atan2(bx - ax, bz - az))
        steps = max(1, int(length // 14))
        for s in range(steps):
            t = (s + 0.5) / steps
            if length < 6:
                continue
            out.append({"name": f"Arrow{n}", "position": [round(ax + (bx - ax) * t, 2), 0.08,
                                                           round(az + (bz - az) * t, 2)],
                        "rotation": [0, round(yaw, 2), 0], "children": [
                            mesh("Head", "cone", (0, 0, 0.7), (2.2, 1.2, 0.12), "#f2d24b",
                                 rot=[90, 0, 0], shadow=False),
                            mesh("Shaft", "box", (0, 0, -0.5), (0.8, 0.06, 1.6), "#f2d24b",
                                 shadow=False)]})
            n += 1
    return out


def cage_point(tour, animal):
    """A green pad on the path in front of the cage; its trigger reaches 3 m up."""
    cx = sum(enclosure_x(ANIMALS.index(animal))) / 2
    sx, sy, sz = 7.0, 0.1, 5.0
    return {"name": "CagePoint", "position": [cx, 0.05, CAGE_Z], "scale": [sx, sy, sz],
            "components": [
                {"type": "MeshRenderer", "mesh": "box", "color": "#40d060a0",
                 "blobShadow": False},
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 15, 0],
                 "size": [1, 30, 1]},
                {"type": "CagePoint", "TeacherPack": f"Tour{tour}/TeacherPack",
                 "Cutscene": f"Tour{tour}/Cutscene"}],
            "children": [{"name": "Marker", "scale": [1 / sx, 1 / sy, 1 / sz], "children": [
                mesh("Pin", "cone", (0, 2.6, 0), (1.2, 1.6, 1.2), "#40e060", rot=[180, 0, 0],
                     shadow=False)]}]}


def teacher_panel():
    def rect(pos, size, anchor=(0.5, 0.5)):
        return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor),
                "sizeDelta": list(size)}
    panel = {"name": "TeacherCanva", "active": False, "position": [0, 140, 0], "components": [
        rect((0, 140), (900, 170), anchor=(0.5, 0)), {"type": "Image", "color": "#3a2a5acc"}],
        "children": [
            {"name": "Speaker", "position": [0, 58, 0], "components": [
                rect((0, 58), (840, 34)),
                {"type": "Text", "text": "Mrs Brown, the teacher", "fontSize": 24, "bold": True,
                 "color": "#fff4c0", "alignment": "MiddleLeft", "wrap": False}]},
            {"name": "Line", "position": [0, -18, 0], "components": [
                rect((0, -18), (840, 100)),
                {"type": "Text", "text": "", "fontSize": 30, "color": "#ffffff",
                 "alignment": "UpperLeft"}]}]}
    return {"name": "TeacherCanvas", "components": [{"type": "Canvas", "sortingOrder": 5}],
            "children": [panel]}


def cutscene(tour, animal, count):
    cx = sum(enclosure_x(ANIMALS.index(animal))) / 2
    teacher_at = (cx - 2.5, CAGE_Z + 1.5)
    teacher = figure("Teacher", "talker", "#c0392b", "#2c3e50", hair="#2a1a0a")["objects"][0]
    teacher["position"] = [teacher_at[0], 0, teacher_at[1]]
    teacher["rotation"] = [0, 160, 0]
    kids = []
    for k in range(count):
        col, row = k % 4, k // 4
        x, z = cx - 3 + col * 1.5, CAGE_Z - 2.5 - row * 1.4
        yaw = math.degrees(math.atan2(teacher_at[0] - x, teacher_at[1] - z))
        kids.append(child_figure(f"Child{k}", k + tour, (x, z), round(yaw, 1)))
    cam = camera("CutsceneCam", (cx + 5.5, 3.2, CAGE_Z - 9), (cx - 1.5, 1.6, CAGE_Z + 4), fov=55)
    facts = FACTS[animal]
    return {"name": "Cutscene", "active": False, "components": [
        {"type": "EducationCutscene", "TeacherCanva": f"Tour{tour}/Cutscene/TeacherCanvas/TeacherCanva",
         "teacherText": f"Tour{tour}/Cutscene/TeacherCanvas/TeacherCanva/Line",
         "Messages": facts, "messaedelay": [5] * len(facts)}],
        "children": [teacher, cam, teacher_panel()] + kids}


def nav_mesh():
    return {"name": "NavMesh", "components": [
        {"type": "NavMeshSurface", "sources": ["/World/Zoo"], "bakedMesh": "nav/zoo.navmesh",
         "boundsMin": [X0 - 1, -1, Z0 - 4], "boundsMax": [X1 + 1, 4, Z1 + 1],
         "floorTop": 0.3, "fastPartition": True, "cellSize": 0.5, "cellHeight": 0.1, "agentRadius": 0.3,
         "agentHeight": 1.8, "agentMaxClimb": 0.4}]}


def autopilot_walk(tour, animal):
    return {"name": "AutopilotWalk", "components": [
        {"type": "AutopilotWalk", "walker": f"Tour{tour}/TeacherPack/Teacher/Character",
         "camera": f"Tour{tour}/TeacherPack/Teacher/CameraRig/Pivot/Camera",
         "arriveRadius": 1.5, "points": [[x, 0, z] for x, z in route(animal)]}]}


# The bus of tour 0: it comes up the zoo road and stops by the gate with its
# door on its right, towards the car park.
BUS_STOP = (GATE_X + 2.0, 226.0)
BUS_FROM = (GATE_X + 2.0, 192.0)
CUT_LOCAL = (120.0, 7.0, -978.0)   # where the scene's camera cuts to, in its parent
CUT_EULER = (20.0, -128.0)


def bus():
    bx, bz = BUS_STOP
    path = {"name": "BusPath", "components": [
        {"type": "WaypointPath", "loop": False,
         "points": [[BUS_FROM[0], 0, BUS_FROM[1]], [bx, 0, bz]]}]}
    parts = [mesh("Body", "box", (0, 1.8, 0), (2.6, 2.6, 10), "#f2b632"),
             mesh("Roof", "box", (0, 3.15, 0), (2.5, 0.12, 9.8), "#e0e0e0"),
             mesh("Windows", "box", (0, 2.45, 0.3), (2.64, 0.8, 8.6), "#30445a"),
             mesh("Sign", "box", (0, 2.8, 5.02), (1.8, 0.35, 0.05), "#ffffff"),
             mesh("Stripe", "box", (0, 1.3, 0), (2.64, 0.18, 10.02), "#202020")]
    for n, (wx, wz) in enumerate([(-1.2, 3.3), (1.2, 3.3), (-1.2, -3.3), (1.2, -3.3)]):
        parts.append(mesh(f"Wheel{n}", "cylinder", (wx, 0.5, wz), (1.0, 0.3, 1.0), "#202020",
                          rot=[0, 0, 90], shadow=False))
    # The door turns about its front edge, on the bus's right side.
    parts.append({"name": "Door", "position": [1.32, 0, 4.3], "children": [
        mesh("Panel", "box", (0, 1.45, -0.6), (0.06, 2.3, 1.2), "#d9a020")]})
    return {"name": "Bus", "position": [BUS_FROM[0], 0, BUS_FROM[1]], "components": [
        {"type": "WaypointMover", "path": "Tour0/BusScene/BusPath", "speed": 3.0,
         "face_direction": True}], "children": parts}, path


def bus_scene(count):
    bx, bz = BUS_STOP
    door = (bx + 1.32, 1.2, bz + 4.3 - 0.6)
    yaw, pitch = math.radians(CUT_EULER[1]), math.radians(CUT_EULER[0])
    fwd = (math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch))
    cut = tuple(door[i] - fwd[i] * 9.0 for i in range(3))
    rig = tuple(cut[i] - CUT_LOCAL[i] for i in range(3))
    watch = (GATE_X + 14.0, 6.0, 238.0)
    cam = {"name": "Cam", "position": [round(watch[i] - rig[i], 3) for i in range(3)],
           "rotation": look_rotation(watch, (BUS_FROM[0], 1.5, BUS_FROM[1])),
           "components": [{"type": "Camera", "fieldOfView": 50, "depth": 1,
                           "farClipPlane": 1200},
                          {"type": "LookAt", "Target": "Tour0/BusScene/Bus", "m_Speed": 4}]}
    bus_obj, path = bus()
    drop = []
    for k in range(count):
        x, z = bx + 2.6 + (k % 2) * 1.0, bz + 3.8 - k * 0.9
        drop.append(dict(child_figure(f"Child{k}", k, (x, z), 90), active=False))
    return {"name": "BusScene", "components": [
        {"type": "ZooStartCutscene", "BusDoor": "Tour0/BusScene/Bus/Door",
         "Cam": "Tour0/BusScene/CamRig/Cam", "DropongChildParent": "Tour0/BusScene/Drop",
         "TeacherPack": "Tour0/TeacherPack", "Arrows": "Tour0/Arrows",
         "Child": [f"Tour0/BusScene/Drop/Child{k}" for k in range(count)]}],
        "children": [path, bus_obj,
                     {"name": "CamRig", "position": [round(v, 3) for v in rig],
                      "children": [cam]},
                     {"name": "Drop", "children": drop}]}


def tour(t):
    animal = ANIMALS[t]
    count = CHILDREN[t]
    children = [nav_mesh(), teacher_pack(t, count, active=t != 0),
                {"name": "Arrows", "active": t != 0, "children": arrows(animal)},
                cage_point(t, animal), cutscene(t, animal, count), autopilot_walk(t, animal)]
    if t == 0:
        children.append(bus_scene(count))
    else:
        children.append({"name": "Start", "components": [
            {"type": "ZooVisitStart", "startMessage": f"Walk toward {animal.lower()}'s cage.",
             "waitTime": 5}]})
    return {"objects": [{"name": f"Tour{t}", "children": children}]}


# ---- the live zoo --------------------------------------------------------

# The zoo's animals are the figure kit's (gen_figures.ANIMALS) on the zoo's
# animator controller; the elephants are the calf grown up.
KIT = {"Deer": ("Deer", 1.0), "Lion": ("Lion", 1.0), "Elephant": ("ElephantCalf", 1.8),
       "Giraffe": ("Giraffe", 1.0), "Zebra": ("Zebra", 1.0)}


def animal_figure(name, species, path, speed, start_pos):
    kit_name, size = KIT[species]
    o = copy.deepcopy(figures.ANIMALS[kit_name]["objects"][0])
    o["name"] = name
    o["tag"] = "Animal"
    o["position"] = [round(v, 3) for v in start_pos]
    o["scale"] = [size, size, size]
    for c in o["components"]:
        if c["type"] == "Animator":
            c["controller"] = "zoo_animal"
    o["components"].append({"type": "WaypointMover", "path": path, "speed": speed,
                            "face_direction": True})
    return o


def zone(name, state, pos, size=(3, 3, 3)):
    return {"name": name, "position": [round(v, 3) for v in pos], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": list(size)},
        {"type": "LiveAnimalsStates", "MyState": state}]}


IDLE, WALK, RUN, EAT = 0, 1, 2, 3


def enclosure(i, species):
    ex0, ex1 = enclosure_x(i)
    cx = (ex0 + ex1) / 2
    zc = (FLOOR_Z0 + FLOOR_Z1) / 2
    name = species
    root = f"ZooLive/{name}"
    big = species == "Elephant"
    m = 7 if big else 5
    # Four paths that keep apart, so that each zone meets only its own animal:
    # a loop in the southern half, a grazer and a runner in the north, and a
    # rester in the east. No animal starts inside a zone (a zone only hears
    # animals that come in).
    loop = [(ex0 + m, FLOOR_Z0 + 4), (ex1 - m, FLOOR_Z0 + 4), (ex1 - m, zc - 4),
            (ex0 + m, zc - 4)]
    graze = [(ex0 + 6, zc + 4), (ex0 + 12, zc + 10), (ex0 + 14, FLOOR_Z1 - 5)]
    dash = [(cx - 2, zc + 4), (cx + 8, FLOOR_Z1 - 6), (ex1 - 6, FLOOR_Z1 - 5)]
    rest = [(ex1 - 9, zc + 2), (ex1 - 5, zc + 4)]
    speed = 1.0 if big else 1.3

    def mid(p, q):
        return ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2)

    def path(pname, pts, loop_it):
        return {"name": pname, "components": [{"type": "WaypointPath", "loop": loop_it,
                                               "points": [[x, 0, z] for x, z in pts]}]}
    paths = [path("Loop", loop, True), path("Graze", graze, False), path("Dash", dash, False),
             path("Rest", rest, False)]
    animals = [
        animal_figure("Walker", species, f"{root}/Loop", speed, (loop[0][0], 0, loop[0][1])),
        animal_figure("Grazer", species, f"{root}/Graze", speed, (graze[0][0], 0, graze[0][1])),
        animal_figure("Runner", species, f"{root}/Dash", speed * 0.8, (dash[0][0], 0, dash[0][1])),
        animal_figure("Rester", species, f"{root}/Rest", speed * 0.6, (rest[0][0], 0, rest[0][1])),
    ]
    zones = [
        zone("WalkZone", WALK, (*mid(loop[0], loop[1])[:1], 1, mid(loop[0], loop[1])[1])),
        zone("WalkZone2", WALK, (mid(loop[2], loop[3])[0], 1, mid(loop[2], loop[3])[1])),
        zone("GrazeWalk", WALK, (mid(graze[0], graze[1])[0], 1, mid(graze[0], graze[1])[1])),
        zone("EatZone", EAT, (graze[-1][0], 1, graze[-1][1])),
        zone("DashWalk", WALK, (mid(dash[0], dash[1])[0], 1, mid(dash[0], dash[1])[1])),
        zone("RunZone", RUN, (dash[1][0], 1, dash[1][1])),
        zone("RestZone", IDLE, (dash[-1][0], 1, dash[-1][1])),
        zone("IdleZone", IDLE, (rest[-1][0], 1, rest[-1][1])),
    ]
    # Food for the grazers, so that eating reads as eating.
    props = [mesh("Hay", "cylinder", (graze[-1][0], 0.25, graze[-1][1] + 2.2), (1.4, 0.5, 1.4),
                  "#c8b040"),
             mesh("Trough", "box", (ex0 + 4, 0.3, zc), (1.0, 0.6, 3.0), "#6a5030")]
    return {"name": name, "children": paths + zones + animals + props}


def zoo_live():
    return {"objects": [{"name": "ZooLive", "children": [enclosure(i, s)
                                                         for i, s in enumerate(ANIMALS)]}]}


def write(path, doc):
    path.write_text(json.dumps(doc, indent=1) + "\n")
    print(f"wrote {path}")


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else
               Path(__file__).resolve().parent.parent / "content/templates")
    for t in range(5):
        write(out / f"Tour{t}.json", tour(t))
    write(out / "ZooLive.json", zoo_live())


if __name__ == "__main__":
    main()
