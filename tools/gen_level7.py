#!/usr/bin/env python3
"""Writes content/templates/Level7.json: the content of story level 7,
"Supplies for the zoo".

The truck with its trailer waits at the city depot on the southern street.
The player drives it east, north up the eastern street with the city's
traffic, east to the zoo road, through the zoo gate (its barrier pole lifts
for the truck) and across the zoo to the loading bay, where `Level7Parking`
completes the level. The level brings its start (driving controls, the
instruction, the countdown, the minimap), a briefing panel, the truck's chase
camera, guidance arrows every 60-80 m with turn arrows before each junction,
the loading bay's trigger and marker, and the autopilot's route hint.
Positions are world positions and follow the layout of gen_world.py.
"""
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_level1 as level1  # noqa: E402
import gen_world as world  # noqa: E402

ROOT = "Level7"
EAST_X = world.STREETS_X[-1]          # the eastern street
SOUTH_Z = world.STREETS_Z[0]          # the southern street, where the depot is
NORTH_Z = world.STREETS_Z[-1]
GATE_X, GATE_Z = world.ZOO_GATE_X, world.ZOO[1]
TRUCK_START = (-150.0, 0.6, SOUTH_Z - 3)  # on the depot's side of the street, heading east
BAY = (218.0, 305.0)                      # the loading bay inside the zoo's east fence

# The drive, lane by lane (right-hand traffic, lanes 3 m from the centre line).
ROUTE = [(-130, SOUTH_Z - 3), (-98, SOUTH_Z - 3), (-86, SOUTH_Z - 1), (-79, SOUTH_Z + 6),
         (EAST_X + 3, SOUTH_Z + 20), (EAST_X + 3, NORTH_Z - 20), (EAST_X + 5, NORTH_Z - 9),
         (EAST_X + 14, NORTH_Z - 3), (GATE_X - 20, NORTH_Z - 3), (GATE_X - 6, NORTH_Z),
         (GATE_X + 2, NORTH_Z + 12), (GATE_X + 3, GATE_Z - 20), (GATE_X + 3, GATE_Z + 10),
         (GATE_X + 14, GATE_Z + 35), (GATE_X + 50, BAY[1] - 3), (BAY[0] - 20, BAY[1]),
         BAY]

MESSAGE = "Drive the truck to the zoo loading bay."
BRIEFING = ("The zoo needs food and straw for its new animals. Take the truck from the city "
            "depot through the traffic and the zoo gate to the loading bay.")


def r3(v):
    return [round(float(x), 2) for x in v]


def depot():
    """The depot yard south of the street, its sheds and sign (scenery of the level)."""
    x, z = TRUCK_START[0], SOUTH_Z - 6
    return {"name": "Depot", "children": [
        level1.mesh("Yard", "box", (x + 5, 0.03, z - 12), (60, 0.06, 22), "#6a6a60",
                    shadow=False),
        level1.mesh("ShedA", "box", (x - 12, 3, z - 18), (18, 6, 10), "#b08a50"),
        level1.mesh("ShedB", "box", (x + 16, 2.5, z - 18), (14, 5, 9), "#9a7a4a"),
        level1.mesh("Sign", "box", (x + 2, 3.5, z - 2), (6, 1.6, 0.3), "#f2d24b")]}


def arrow(name, x, z, yaw, turn=False):
    """A chevron lying flat on the road, pointing the way: the truck's high chase
    camera sees it from far off and never drives into it."""
    colour = "#f28a2b" if turn else "#f2d24b"
    size = 3.2 if turn else 2.4
    return {"name": name, "position": r3((x, 0.12, z)), "rotation": [0, round(yaw, 1), 0],
            "scale": [size, 0.1, size], "children": [
                level1.mesh("Head", "cone", (0, 0, 0.9), (1.6, 1.2, 1.6), colour,
                            rot=[90, 0, 0], shadow=False),
                level1.mesh("Shaft", "box", (0, 0, -0.4), (0.6, 0.35, 1.8), colour,
                            shadow=False)]}


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def arrows():
    """An arrow every 70 m along the route, pointing the way on, and a larger turn
    arrow 45 m before each turn, pointing into the turn."""
    out = []
    pts = [(TRUCK_START[0], TRUCK_START[2])] + ROUTE
    # Turns: where the heading changes by more than 30 degrees over the next leg.
    turns = []
    for i in range(1, len(pts) - 2):
        h0, h1 = heading(pts[i - 1], pts[i]), heading(pts[i], pts[i + 2])
        if abs((h1 - h0 + 180) % 360 - 180) > 30:
            turns.append(i)
    along, next_at = 0.0, 30.0
    n = 0
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        d = math.hypot(b[0] - a[0], b[1] - a[1])
        while next_at <= along + d:
            t = (next_at - along) / d
            x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            out.append(arrow(f"Arrow{n}", x, z, heading(a, b)))
            n += 1
            next_at += 70.0
        along += d
    for k, i in enumerate(turns):
        # Back along the leg that reaches the turn, 45 m (or the leg's length).
        a, b = pts[i - 1], pts[i]
        d = math.hypot(b[0] - a[0], b[1] - a[1])
        back = min(45.0, d * 0.8)
        x, z = b[0] - (b[0] - a[0]) * back / d, b[1] - (b[1] - a[1]) * back / d
        out.append(arrow(f"Turn{k}", x, z, heading(b, pts[i + 2]), turn=True))
    return {"name": "Arrows", "children": out}


def parking():
    x, z = BAY
    return {"name": "LoadingBay", "position": [x, 2, z], "scale": [12, 4, 14], "components": [
        {"type": "MeshRenderer", "mesh": "box", "color": "#30d04040", "blobShadow": False},
        {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
        {"type": "Level7Parking"}], "children": [
        {"name": "Marker", "position": [0, 0.4, 0], "scale": [1 / 12, 1 / 4, 1 / 14],
         "children": [level1.mesh("Pin", "cone", (0, 2.5, 0), (1.4, 2.0, 1.4), "#40e060",
                                  rot=[180, 0, 0], shadow=False),
                      level1.mesh("Ring", "cylinder", (0, -0.85, 0), (8, 0.05, 8), "#40e060",
                                  shadow=False)]}]}


def briefing():
    """The level's briefing, over the top of the view until the player closes it."""
    me = f"{ROOT}/Briefing"
    panel = level1.ui("Panel", (0, -40), (720, 230), [{"type": "Image", "color": "#1b2b1fe0"}], [
        level1.ui("Title", (0, 82), (660, 40), [{"type": "Text", "text": "Supplies for the zoo",
                                                  "fontSize": 30, "bold": True,
                                                  "color": "#fff4c0", "wrap": False,
                                                  "alignment": "MiddleCenter"}]),
        level1.ui("Text", (0, 8), (660, 100), [{"type": "Text", "text": "", "fontSize": 24,
                                                 "color": "#ffffff",
                                                 "alignment": "UpperLeft"}]),
        level1.ui("btnCloseBriefing", (0, -80), (200, 52), [
            {"type": "Image", "color": "#f2d24b"},
            {"type": "Button", "onClick": [{"target": me, "component": "MissionUI",
                                         "operation": "btnCloseBriefing"}]}], [
            level1.ui("Label", (0, 0), (200, 52), [{"type": "Text", "text": "OK", "fontSize": 28,
                                                    "bold": True, "color": "#1b2b1f",
                                                    "alignment": "MiddleCenter"}])]),
    ], anchor=(0.5, 0.5))
    missions = [""] * 6 + [BRIEFING]
    return {"name": "Briefing", "components": [
        {"type": "Canvas", "sortingOrder": 6},
        {"type": "MissionUI", "txtMission": f"{me}/Panel/Text", "panelMission": f"{me}/Panel",
         "missions": missions}], "children": [panel]}


def route():
    return {"name": "AutopilotRoute", "components": [
        {"type": "AutopilotRoute", "vehicle": f"{ROOT}/Truck/Truck", "cruiseSpeed": 13,
         "cornerSpeed": 5.5, "arriveRadius": 7,
         "points": [[x, 0, z] for x, z in ROUTE]}]}


def level():
    children = [
        {"name": "Start", "components": [
            {"type": "DriveLevelStart", "Vehicle": f"{ROOT}/Truck/Truck", "Message": MESSAGE,
             "MessageTime": 6}]},
        {"name": "Truck", "template": "TruckTrailer", "position": list(TRUCK_START),
         "rotation": [0, 90, 0]},
        {"name": "TruckCam", "position": [TRUCK_START[0] - 18, 9, TRUCK_START[2]],
         "components": [{"type": "Camera", "fieldOfView": 60, "depth": 1},
                        {"type": "ChaseCamera", "target": f"{ROOT}/Truck/Truck",
                         "distance": 18, "height": 9, "lookHeight": 4}]},
        depot(),
        arrows(),
        parking(),
        briefing(),
        route(),
    ]
    return {"objects": [{"name": ROOT, "children": children}]}


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else
               Path(__file__).resolve().parent.parent / f"content/templates/{ROOT}.json")
    out.write_text(json.dumps(level(), indent=1) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
