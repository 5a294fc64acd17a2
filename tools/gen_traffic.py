#!/usr/bin/env python3
"""Writes content/templates/CityLife.json: the life of the city in the gameplay
scene, laid over the road layout of gen_world.py.

- Traffic on the two-lane streets, driving on the right: one loop round each
  block in the lane next to it (clockwise, right turns only) and one loop
  round the whole grid in the outer lanes (counter-clockwise). Neighbouring
  loops use the two lanes of a street in opposite directions, so no two
  loops cross. Each loop is a traffic group (TrafficManager) of cars of a
  few body shapes and colours; a car is a kinematic body that its waypoint
  mover drives, with a "PublicVehicle" body, a look-ahead sensor and wheels.
- Pedestrians walking round each block on the pavement.
- Zones that switch each district's groups on when the player first comes
  there (the ring round the grid drives from the start), and zones at the grid's corners that straighten passing cars.
- Water triggers on the river (either side of the bridge) and the lake, and
  the barrier pole at the zoo gate.

The output is the same for the same code (fixed seed).
"""
import json
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_figures as figures  # noqa: E402
import gen_world as world  # noqa: E402

rng = random.Random(20261224)
ROOT = "CityLife"

LANE = 3.0           # lane centre from the street's centre line
WALK_OFFSET = 9.0    # pavement walk from the street's centre line
WAYPOINT_STEP = 5.0  # metres between the waypoints of a traffic path
BLOCK_CARS = 3
RING_CARS = 16
BLOCK_SPEED = 8.0
RING_SPEED = 10.0
WALKERS_PER_BLOCK = 5
WALK_SPEED = 1.6
SENSOR_REACH = 4.0   # metres the sensor looks past the front bumper

# Places where a player's vehicle waits at the start of a level: no traffic car
# may start there (the level scripts' own vehicles appear on these lanes).
KEEP_CLEAR = [(-77.0, -252.0), (-150.0, -303.0)]

# Body shapes: length, body height, cabin (length, height, offset back), wheel radius.
BODIES = {
    "Saloon": (4.4, 0.7, (2.3, 0.55, 0.2), 0.34),
    "Hatch": (3.8, 0.75, (2.2, 0.6, 0.4), 0.32),
    "Van": (5.0, 1.6, (1.2, 0.5, -1.7), 0.38),
    "Pickup": (5.0, 0.8, (1.8, 0.65, -0.6), 0.4),
}
PAINT = ["#c03a30", "#2f5fa8", "#e0c030", "#e8e8e8", "#3a3a3a", "#4a8a4a", "#d07a2a", "#8a4a9a",
         "#6a8ab0", "#b0b0b0"]
SHIRTS = ["#c04a4a", "#4a6ac0", "#e0b040", "#5a9a5a", "#9a5ab0", "#e07a30", "#f0f0f0", "#30a0a0"]
TROUSERS = ["#2a2a3a", "#4a3a2a", "#3a4a6a", "#5a5a5a", "#2a3a2a"]


def r3(v):
    return [round(float(x), 3) for x in v]


def mesh(name, kind, pos, scale, colour, rot=None, shadow=False):
    o = {"name": name, "position": r3(pos), "scale": r3(scale),
         "components": [{"type": "MeshRenderer", "mesh": kind, "color": colour,
                         "blobShadow": shadow}]}
    if rot:
        o["rotation"] = rot
    return o


# ---- paths -----------------------------------------------------------------

def rounded(corners, radius):
    """A closed polyline through `corners` with each corner replaced by an arc."""
    out = []
    n = len(corners)
    for i in range(n):
        p0, p1, p2 = corners[i - 1], corners[i], corners[(i + 1) % n]
        a = (p1[0] - p0[0], p1[1] - p0[1])
        b = (p2[0] - p1[0], p2[1] - p1[1])
        la, lb = math.hypot(*a), math.hypot(*b)
        a, b = (a[0] / la, a[1] / la), (b[0] / lb, b[1] / lb)
        start = (p1[0] - a[0] * radius, p1[1] - a[1] * radius)
        end = (p1[0] + b[0] * radius, p1[1] + b[1] * radius)
        for k in range(5):  # a quadratic curve through the corner, close to an arc
            t = k / 4
            x = (1 - t) ** 2 * start[0] + 2 * (1 - t) * t * p1[0] + t * t * end[0]
            z = (1 - t) ** 2 * start[1] + 2 * (1 - t) * t * p1[1] + t * t * end[1]
            out.append((x, z))
    return out


def resample(points, step):
    """Points every `step` metres along the closed polyline (evenly spaced cars)."""
    segs = []
    total = 0.0
    n = len(points)
    for i in range(n):
        a, b = points[i], points[(i + 1) % n]
        d = math.hypot(b[0] - a[0], b[1] - a[1])
        if d > 1e-6:
            segs.append((a, b, d))
            total += d
    count = max(2, int(round(total / step)))
    step = total / count
    out = []
    si, along = 0, 0.0
    for k in range(count):
        target = k * step
        while along + segs[si][2] < target - 1e-9:
            along += segs[si][2]
            si += 1
        a, b, d = segs[si]
        t = (target - along) / d
        out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def rotate_start(points, first):
    return points[first:] + points[:first]


def block_loop(bi, bj, offset):
    """Clockwise round block (bi, bj) at `offset` from the street centres."""
    x0, x1 = world.STREETS_X[bi] + offset, world.STREETS_X[bi + 1] - offset
    z0, z1 = world.STREETS_Z[bj] + offset, world.STREETS_Z[bj + 1] - offset
    # Seen from above with +z north: north up the west side, east along the north side.
    return [(x0, z0), (x0, z1), (x1, z1), (x1, z0)]


def ring_loop():
    """Counter-clockwise round the whole grid in the outer lanes."""
    x0, x1 = world.STREETS_X[0] - LANE, world.STREETS_X[-1] + LANE
    z0, z1 = world.STREETS_Z[0] - LANE, world.STREETS_Z[-1] + LANE
    return [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]


def path_object(points):
    return {"name": "Path", "components": [
        {"type": "WaypointPath", "loop": True, "points": [[round(x, 3), 0, round(z, 3)]
                                                            for x, z in points]}]}


def clear_start(points, spacing, cars):
    """The first waypoint that keeps every car's start away from KEEP_CLEAR."""
    best, best_gap = 0, -1.0
    for first in range(spacing):
        gap = 1e9
        for c in range(cars):
            x, z = points[(first + c * spacing) % len(points)]
            for kx, kz in KEEP_CLEAR:
                gap = min(gap, math.hypot(x - kx, z - kz))
        if gap > best_gap:
            best, best_gap = first, gap
    return best


# ---- cars ------------------------------------------------------------------

def car(group_path, name, body_kind, colour, speed):
    length, height, (cab_len, cab_h, cab_back), wheel_r = BODIES[body_kind]
    me = f"{group_path}/{name}"
    body_y = wheel_r + height / 2
    body = {"name": "Body", "tag": "PublicVehicle", "position": [0, round(body_y, 3), 0],
            "components": [{"type": "BoxCollider", "size": r3((1.9, height, length))}],
            "children": [mesh("Shell", "box", (0, 0, 0), (1.9, height, length), colour,
                              shadow=True)]}
    children = [body,
                mesh("Cabin", "box", (0, body_y + height / 2 + cab_h / 2, -cab_back),
                     (1.7, cab_h, cab_len), "#2b3540"),
                mesh("LampL", "box", (-0.6, body_y, length / 2), (0.4, 0.15, 0.05), "#fff4c0"),
                mesh("LampR", "box", (0.6, body_y, length / 2), (0.4, 0.15, 0.05), "#fff4c0"),
                {"name": "Sensor", "position": [0, 0.9, round(length / 2 + SENSOR_REACH / 2 + 0.3, 3)],
                 "components": [{"type": "BoxCollider", "isTrigger": True,
                                 "size": [1.8, 1.0, SENSOR_REACH]},
                                {"type": "VehicleSensor"}]}]
    # One spinning object per axle, its two tyres below it: half the wheels to turn.
    wheels = []
    axle = length / 2 - 0.8
    for i, wz in enumerate((axle, -axle)):
        wname = f"Axle{i}"
        wheels.append(f"{me}/{wname}")
        children.append({"name": wname, "position": r3((0, wheel_r, wz)), "components": [
            {"type": "HeliRotorController", "RotateAxis": 0}], "children": [
            mesh(f"Tyre{side}", "cylinder", (wx, 0, 0), (wheel_r * 2, 0.25, wheel_r * 2),
                 "#1c1c1c", rot=[0, 0, 90]) for side, wx in (("L", -0.95), ("R", 0.95))]})
    spin = round(speed / wheel_r * 180 / math.pi, 1)
    return {"name": name, "components": [
        {"type": "WaypointMover", "path": f"{group_path}/Path"},
        {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 1200},
        {"type": "WheelRotationManager", "Wheels": wheels, "speed": spin}],
        "children": children}


def traffic_group(parent_path, name, loop, cars, speed, radius):
    points = resample(rounded(loop, radius), WAYPOINT_STEP)
    spacing = len(points) // cars
    points = rotate_start(points, clear_start(points, spacing, cars))
    me = f"{parent_path}/{name}"
    members = []
    for c in range(cars):
        kind = rng.choice(list(BODIES))
        members.append(car(me, f"Car{c}", kind, rng.choice(PAINT), speed))
    return {"name": name, "components": [
        {"type": "TrafficManager", "Cars": [f"{me}/{m['name']}" for m in members],
         "TotalWP": len(points), "WPDiff": spacing, "StartSpeed": speed}],
        "children": [path_object(points)] + members}


# ---- pedestrians -----------------------------------------------------------

def pedestrian(group_path, name):
    fig = figures.figure(name, "pedestrian", rng.choice(SHIRTS), rng.choice(TROUSERS),
                         skin=rng.choice(["#e0b090", "#c08a60", "#8a5a3a", "#f0c8a0"]),
                         hair=rng.choice(["#3a2a1a", "#1a1a1a", "#8a6a3a", "#c0a060"]),
                         height=1.0)["objects"][0]  # unscaled: cheaper to move
    fig["tag"] = "Pedestrian"
    fig["components"] += [
        {"type": "WaypointMover", "path": f"{group_path}/Path"},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 0], "size": [0.8, 1.6, 0.8]},
        {"type": "Pedestrian"}]
    return fig


def walker_group(parent_path, name, loop):
    points = resample(rounded(loop, 2.0), 4.0)
    spacing = len(points) // WALKERS_PER_BLOCK
    me = f"{parent_path}/{name}"
    members = [pedestrian(me, f"Walker{i}") for i in range(WALKERS_PER_BLOCK)]
    return {"name": name, "components": [
        {"type": "TrafficManager", "Cars": [f"{me}/{m['name']}" for m in members],
         "TotalWP": len(points), "WPDiff": spacing,
         "StartSpeed": round(WALK_SPEED * rng.uniform(0.85, 1.15), 2)}],
        "children": [path_object(points)] + members}


# ---- districts and zones ---------------------------------------------------

DISTRICTS = {"SouthWest": (0, 0), "SouthEast": (2, 0), "NorthWest": (0, 2), "NorthEast": (2, 2)}
ZONE_MARGIN = 10.0  # past the district's outer streets; inner edges meet at a street's centre


def district(name, bi0, bj0):
    me = f"{ROOT}/Traffic/{name}"
    groups = []
    for bi in (bi0, bi0 + 1):
        for bj in (bj0, bj0 + 1):
            groups.append(traffic_group(me, f"Block{bi}{bj}", block_loop(bi, bj, LANE),
                                        BLOCK_CARS, BLOCK_SPEED, 4.0))
            groups.append(walker_group(me, f"Walk{bi}{bj}", block_loop(bi, bj, WALK_OFFSET)))
    return {"name": name, "active": False, "children": groups}


def zone(name, x0, z0, x1, z1, component, height=20.0):
    return {"name": name, "position": r3(((x0 + x1) / 2, height / 2 - 1, (z0 + z1) / 2)),
            "components": [{"type": "BoxCollider", "isTrigger": True,
                            "size": r3((x1 - x0, height, z1 - z0))}, component]}


def zones():
    """One zone per district, the districts' quarters of the grid side by side:
    every trigger, car and pedestrian overlaps at most a couple of zones."""
    out = []
    xs, zs = world.STREETS_X, world.STREETS_Z
    m = ZONE_MARGIN
    for name, (bi, bj) in DISTRICTS.items():
        x0 = xs[bi] - m if bi == 0 else xs[bi]
        x1 = xs[bi + 2] + m if bi + 2 == len(xs) - 1 else xs[bi + 2]
        z0 = zs[bj] - m if bj == 0 else zs[bj]
        z1 = zs[bj + 2] + m if bj + 2 == len(zs) - 1 else zs[bj + 2]
        out.append(zone(f"{name}Zone", x0, z0, x1, z1,
                        {"type": "TrafficEnabler", "Traffic": f"{ROOT}/Traffic/{name}"}, height=6))
    return {"name": "TrafficZones", "children": out}


def roll_resets():
    out = []
    for i, (x, z) in enumerate(ring_loop()):
        out.append(zone(f"Straighten{i}", x - 8, z - 8, x + 8, z + 8,
                        {"type": "TrafficRotationReseter"}, height=6))
    return {"name": "RollResets", "children": out}


# ---- hazards ---------------------------------------------------------------

def water():
    x0, x1 = world.RIVER_X0, world.RIVER_X1
    bz, half = world.EAST_ROAD_Z, world.ROAD_W / 2 + 3  # the bridge's deck and rails
    wx, wz = world.WATER_HOLE
    out = [zone("RiverSouth", x0, -420, x1, bz - half, {"type": "WaterTrigger"}, height=1.4),
           zone("RiverNorth", x0, bz + half, x1, 420, {"type": "WaterTrigger"}, height=1.4),
           zone("Lake", wx - 25, wz - 18, wx + 25, wz + 18, {"type": "WaterTrigger"}, height=1.4)]
    return {"name": "Water", "children": out}


def zoo_gate():
    gx, gz = world.ZOO_GATE_X, world.ZOO[1]
    pivot = (gx - 8.2, 1.1, gz)
    gate = zone("GateZone", gx - 9, gz - 14, gx + 9, gz + 12,
                {"type": "PoleGate", "Pole": f"{ROOT}/ZooGate/Pole",
                 "UpPos": [0, 0, 80], "DownPos": [0, 0, 0]}, height=6)
    pole = {"name": "Pole", "position": r3(pivot), "children": [
        mesh("Bar", "box", (8.0, 0, 0), (16.0, 0.22, 0.22), "#e8e8e8", shadow=True),
        mesh("Stripe0", "box", (4.0, 0, 0), (1.6, 0.24, 0.24), "#d03030"),
        mesh("Stripe1", "box", (8.0, 0, 0), (1.6, 0.24, 0.24), "#d03030"),
        mesh("Stripe2", "box", (12.0, 0, 0), (1.6, 0.24, 0.24), "#d03030")]}
    post = mesh("PoleStand", "box", (pivot[0], 0.55, pivot[2]), (0.5, 1.1, 0.5), "#d03030",
                shadow=True)
    return {"name": "ZooGate", "children": [gate, pole, post]}


def city_life():
    # The ring passes every district and every level's start in the city: it drives from
    # the start.
    traffic = [traffic_group(f"{ROOT}/Traffic", "Ring", ring_loop(), RING_CARS, RING_SPEED, 2.0)]
    traffic += [district(name, bi, bj) for name, (bi, bj) in DISTRICTS.items()]
    children = [{"name": "Traffic", "children": traffic}, zones(), roll_resets(), water(),
                zoo_gate()]
    return {"objects": [{"name": ROOT, "children": children}]}


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else
               Path(__file__).resolve().parent.parent / "content/templates/CityLife.json")
    out.write_text(json.dumps(city_life(), separators=(",", ":")) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
