#!/usr/bin/env python3
"""Writes content/templates/World.json: the shared scenery of the gameplay scene.

The map is about 1.2 km by 0.8 km, +x east and +z north, built from primitives:
the city in the west (a grid of streets and blocks), the city zoo north-east of
it, the river with its one bridge, the jungle over the bridge and the savannah
in the south-east. Level content (vehicles, triggers, animals) lives in the
level roots of the gameplay scene, not here. Run it again after changing the
layout; the output is the same for the same code (fixed seed).
"""
import json
import math
import random
import sys
from pathlib import Path

rng = random.Random(20261223)

# The layout, shared with the level content that must fit it.
STREETS_Z = [-300, -180, -60, 60, 180]     # east-west streets of the city
STREETS_X = [-560, -440, -320, -200, -80]  # north-south streets of the city
ROAD_W = 12.0
EAST_ROAD_Z = 60            # the road from the city over the bridge
RIVER_X0, RIVER_X1 = 280, 320
ZOO = (-60, 240, 240, 390)  # x0, z0, x1, z1
ZOO_GATE_X = 90
JUNGLE_ROAD_X = 450
CLEARING = (450, 230)
CRANE_YARD = (530, 150)
VILLAGE = (385, 330)
WATER_HOLE = (500, -280)
BRIDGE_H = 0.7              # top of the bridge deck
RAMP_LEN = 12.0             # the ramps at its ends: about 3 degrees
WORLD = (-620, 620, -420, 420)  # x0, x1, z0, z1: the ground's extent, walled round

COLOURS = {
    "grass": "#6f9e4f", "asphalt": "#3b3d40", "pavement": "#a7a39a", "line": "#e8e2c8",
    "water": "#2f6fb0", "bank": "#8a7a55", "dirt": "#8b6a43", "jungle": "#3f6b2f",
    "savannah": "#c9b46a", "trunk": "#6b4a2b", "crown": "#2e5a22", "acacia": "#6d8a3a",
    "fence": "#7a5a36", "zoo_lawn": "#7fb35a", "path": "#d2c29a", "bridge": "#8c8c8c",
    "rail": "#d0d0d0", "edge": "#6b6358", "roof": "#8a3b2e", "sign": "#f2d24b",
}
BUILDING_COLOURS = ["#c8b8a0", "#9fb3c8", "#d9c27e", "#b07c6a", "#8fa38a", "#c9c9c9",
                    "#a48fb8", "#d49b6c", "#7f9aa6", "#bfa68a"]


def shape(name, mesh, pos, scale, colour, collider=True, shadow=True, rot=None):
    o = {"name": name, "position": [round(v, 3) for v in pos],
         "scale": [round(v, 3) for v in scale],
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": colour,
                         "blobShadow": shadow}]}
    if rot:
        o["rotation"] = rot
    if collider:
        o["components"].append({"type": "BoxCollider", "size": [1, 1, 1]})
    return o


def flat(name, x0, z0, x1, z1, y, colour, thickness=0.1, collider=False):
    """A surface on the ground. It casts no shadow: that would lie under itself, and
    drawing it into the shadow map would fill the whole map."""
    o = shape(name, "box", ((x0 + x1) / 2, y - thickness / 2, (z0 + z1) / 2),
              (abs(x1 - x0), thickness, abs(z1 - z0)), colour, collider, shadow=False)
    o["components"][0]["castShadows"] = False
    return o


def group(name, children, pos=(0, 0, 0)):
    return {"name": name, "position": list(pos), "children": children}


def ground_tiles():
    """The ground in tiles of about 180 m: ray tests (wheels) are exact on boxes
    of this size, less so far from the centre of one huge box."""
    out = []
    xs = [-620 + i * 177.15 for i in range(8)]
    zs = [-420 + i * 168.0 for i in range(6)]
    for i in range(7):
        for j in range(5):
            out.append(flat(f"Ground{i}{j}", xs[i], zs[j], xs[i + 1], zs[j + 1], 0.0,
                            COLOURS["grass"], 1.0, collider=True))
    return group("Ground", out)


def ground():
    return [ground_tiles(),
            flat("CityGround", -600, -330, -50, 215, 0.02, COLOURS["pavement"]),
            flat("JungleGround", RIVER_X1 + 4, 0, 620, 420, 0.02, COLOURS["jungle"]),
            flat("SavannahGround", RIVER_X1 + 4, -420, 620, 0, 0.02, COLOURS["savannah"])]


def roads():
    out = []
    x_min, x_max = STREETS_X[0], STREETS_X[-1]
    z_min, z_max = STREETS_Z[0], STREETS_Z[-1]
    for i, z in enumerate(STREETS_Z):
        out.append(flat(f"StreetEW{i}", x_min - ROAD_W / 2, z - ROAD_W / 2, x_max + ROAD_W / 2,
                        z + ROAD_W / 2, 0.05, COLOURS["asphalt"]))
    for i, x in enumerate(STREETS_X):
        out.append(flat(f"StreetNS{i}", x - ROAD_W / 2, z_min - ROAD_W / 2, x + ROAD_W / 2,
                        z_max + ROAD_W / 2, 0.051, COLOURS["asphalt"]))
    # Centre lines, dashed, on the long streets.
    n = 0
    for z in STREETS_Z:
        for x in range(x_min + 10, x_max - 5, 14):
            out.append(flat(f"Dash{n}", x, z - 0.15, x + 6, z + 0.15, 0.06, COLOURS["line"]))
            n += 1
    # The east road: from the city over the bridge to the jungle road.
    out.append(flat("EastRoad", x_max, EAST_ROAD_Z - ROAD_W / 2, RIVER_X0 - 2,
                    EAST_ROAD_Z + ROAD_W / 2, 0.05, COLOURS["asphalt"]))
    out.append(flat("EastRoadFar", RIVER_X1 + 2, EAST_ROAD_Z - ROAD_W / 2, JUNGLE_ROAD_X + 5,
                    EAST_ROAD_Z + ROAD_W / 2, 0.05, COLOURS["dirt"]))
    # The zoo road: north from the northern street to the zoo gate.
    out.append(flat("ZooRoad", ZOO_GATE_X - ROAD_W / 2, z_max, ZOO_GATE_X + ROAD_W / 2, ZOO[1],
                    0.05, COLOURS["asphalt"]))
    out.append(flat("ZooLink", x_max, z_max - ROAD_W / 2, ZOO_GATE_X + ROAD_W / 2,
                    z_max + ROAD_W / 2, 0.052, COLOURS["asphalt"]))
    # Dirt roads of the wilds: north to the clearing and crane yard, south to the savannah.
    out.append(flat("JungleRoad", JUNGLE_ROAD_X - 5, EAST_ROAD_Z, JUNGLE_ROAD_X + 5,
                    CLEARING[1] + 20, 0.05, COLOURS["dirt"]))
    out.append(flat("VillageRoad", VILLAGE[0] - 4, CLEARING[1] + 10, JUNGLE_ROAD_X, CLEARING[1] + 20,
                    0.051, COLOURS["dirt"]))
    out.append(flat("VillageLane", VILLAGE[0] - 4, CLEARING[1] + 10, VILLAGE[0] + 4, VILLAGE[1] - 12,
                    0.052, COLOURS["dirt"]))
    out.append(flat("SavannahRoad", JUNGLE_ROAD_X - 5, WATER_HOLE[1] + 40, JUNGLE_ROAD_X + 5,
                    EAST_ROAD_Z, 0.05, COLOURS["dirt"]))
    return group("Roads", out)


def on_road(x, z, margin):
    for sz in STREETS_Z:
        if abs(z - sz) < ROAD_W / 2 + margin:
            return True
    for sx in STREETS_X:
        if abs(x - sx) < ROAD_W / 2 + margin:
            return True
    return False


def buildings():
    out = []
    n = 0
    special = {(1, 3): ("School", "#e0b050", 14), (3, 0): ("PrincipalOffice", "#b0c8e0", 10)}
    for bi in range(len(STREETS_X) - 1):
        for bj in range(len(STREETS_Z) - 1):
            x0 = STREETS_X[bi] + ROAD_W / 2 + 8
            x1 = STREETS_X[bi + 1] - ROAD_W / 2 - 8
            z0 = STREETS_Z[bj] + ROAD_W / 2 + 8
            z1 = STREETS_Z[bj + 1] - ROAD_W / 2 - 8
            if (bi, bj) in special:
                name, colour, height = special[(bi, bj)]
                w, d = (x1 - x0) * 0.6, (z1 - z0) * 0.5
                cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
                out.append(shape(name, "box", (cx, height / 2, cz), (w, height, d), colour))
                out.append(shape(name + "Roof", "box", (cx, height + 0.5, cz), (w + 1, 1, d + 1),
                                 COLOURS["roof"], collider=False))
                continue
            # Two by two plots per block, each with a building of its own height.
            for px in range(2):
                for pz in range(2):
                    cx = x0 + (x1 - x0) * (0.25 + 0.5 * px)
                    cz = z0 + (z1 - z0) * (0.25 + 0.5 * pz)
                    w = (x1 - x0) * rng.uniform(0.32, 0.44)
                    d = (z1 - z0) * rng.uniform(0.32, 0.44)
                    h = rng.choice([8, 12, 16, 20, 26, 34, 44])
                    out.append(shape(f"Building{n:03d}", "box", (cx, h / 2, cz), (w, h, d),
                                     rng.choice(BUILDING_COLOURS)))
                    n += 1
    return group("Buildings", out)


def street_lights():
    out = []
    n = 0
    for z in STREETS_Z:
        for x in range(STREETS_X[0] + 30, STREETS_X[-1], 60):
            zz = z + ROAD_W / 2 + 1.5
            out.append(shape(f"Pole{n}", "cylinder", (x, 3, zz), (0.25, 6, 0.25), "#505050",
                             collider=False))
            out.append(shape(f"Lamp{n}", "sphere", (x, 6.2, zz), (0.8, 0.5, 0.8), "#fff4c0",
                             collider=False, shadow=False))
            n += 1
    return group("StreetLights", out)


def fence_line(prefix, x0, z0, x1, z1, gap=None):
    """Fence posts and rails from (x0, z0) to (x1, z1); `gap` (a, b) leaves an opening."""
    out = []
    length = ((x1 - x0) ** 2 + (z1 - z0) ** 2) ** 0.5
    steps = max(1, int(length // 20))
    for i in range(steps):
        a, b = i / steps, (i + 1) / steps
        ax, az = x0 + (x1 - x0) * a, z0 + (z1 - z0) * a
        bx, bz = x0 + (x1 - x0) * b, z0 + (z1 - z0) * b
        mx, mz = (ax + bx) / 2, (az + bz) / 2
        if gap and gap[0] <= (mx if x0 != x1 else mz) <= gap[1]:
            continue
        horizontal = abs(bx - ax) > abs(bz - az)
        size = (abs(bx - ax) + 0.2, 2.2, 0.3) if horizontal else (0.3, 2.2, abs(bz - az) + 0.2)
        out.append(shape(f"{prefix}{i}", "box", (mx, 1.1, mz), size, COLOURS["fence"]))
    return out


ANIMALS = [("Deer", "#9a6a3a"), ("Lion", "#d08a2a"), ("Elephant", "#8a8a8a"),
           ("Giraffe", "#e0c040"), ("Zebra", "#f0f0f0")]


def zoo():
    x0, z0, x1, z1 = ZOO
    out = [flat("ZooLawn", x0, z0, x1, z1, 0.03, COLOURS["zoo_lawn"])]
    out += fence_line("FenceS", x0, z0, x1, z0, gap=(ZOO_GATE_X - 12, ZOO_GATE_X + 12))
    out += fence_line("FenceN", x0, z1, x1, z1)
    out += fence_line("FenceW", x0, z0, x0, z1)
    out += fence_line("FenceE", x1, z0, x1, z1, gap=(290, 320))  # the loading bay's gate
    out.append(shape("GatePostL", "box", (ZOO_GATE_X - 9, 3, z0), (1.2, 6, 1.2), "#a05030"))
    out.append(shape("GatePostR", "box", (ZOO_GATE_X + 9, 3, z0), (1.2, 6, 1.2), "#a05030"))
    out.append(shape("GateArch", "box", (ZOO_GATE_X, 6.5, z0), (19.5, 1.2, 1.2), "#a05030",
                     collider=False))
    out.append(shape("GateSign", "box", (ZOO_GATE_X, 8, z0), (10, 2, 0.4), COLOURS["sign"],
                     collider=False))
    # The visitors' car park, outside the gate to the east of the zoo road.
    out.append(flat("CarPark", ZOO_GATE_X + 12, z0 - 45, ZOO_GATE_X + 70, z0 - 6, 0.055,
                    "#505458"))
    for i in range(6):
        lx = ZOO_GATE_X + 18 + i * 9
        out.append(flat(f"Bay{i}", lx - 0.1, z0 - 40, lx + 0.1, z0 - 28, 0.06, COLOURS["line"]))
    # The loading bay for trucks, on the east side.
    out.append(flat("LoadingBay", x1 - 40, 285, x1 + 30, 325, 0.055, "#6a6a60"))
    out.append(flat("LoadingRoad", x1 + 30, EAST_ROAD_Z + ROAD_W / 2, x1 + 40, 325, 0.05,
                    COLOURS["asphalt"]))
    # Footpaths: from the gate north, and a ring past the enclosures.
    out.append(flat("PathMain", ZOO_GATE_X - 3, z0, ZOO_GATE_X + 3, 330, 0.04, COLOURS["path"]))
    out.append(flat("PathRing", x0 + 20, 327, x1 - 20, 333, 0.041, COLOURS["path"]))
    # Five enclosures along the north fence, each with its cage point in front.
    width = (x1 - x0 - 40) / 5
    for i, (animal, colour) in enumerate(ANIMALS):
        ex0 = x0 + 20 + i * width + 4
        ex1 = ex0 + width - 8
        out.append(flat(f"{animal}Floor", ex0, 340, ex1, z1 - 6, 0.045, "#b39a6a"))
        out += fence_line(f"{animal}Fence", ex0, 340, ex1, 340, gap=None)
        out.append(shape(f"{animal}Sign", "box", ((ex0 + ex1) / 2, 2.6, 338.5), (3, 1.2, 0.2),
                         colour, collider=False))
        out.append({"name": f"{animal}CagePoint", "position": [(ex0 + ex1) / 2, 0, 334]})
    out.append(shape("BusStop", "box", (ZOO_GATE_X - 16, 1.5, z0 - 8), (6, 3, 2), "#4a7ab0"))
    return group("Zoo", out)


def river():
    out = [flat("River", RIVER_X0, -420, RIVER_X1, 420, 0.06, COLOURS["water"]),
           flat("BankW", RIVER_X0 - 4, -420, RIVER_X0, 420, 0.05, COLOURS["bank"]),
           flat("BankE", RIVER_X1, -420, RIVER_X1 + 4, 420, 0.05, COLOURS["bank"]),
           flat("Lake", WATER_HOLE[0] - 25, WATER_HOLE[1] - 18, WATER_HOLE[0] + 25,
                WATER_HOLE[1] + 18, 0.065, COLOURS["water"])]
    bz = EAST_ROAD_Z
    deck_x0, deck_x1 = RIVER_X0 - 4, RIVER_X1 + 4
    out.append(shape("Bridge", "box", ((deck_x0 + deck_x1) / 2, BRIDGE_H / 2, bz),
                     (deck_x1 - deck_x0, BRIDGE_H, ROAD_W + 2), COLOURS["bridge"]))
    # Ramps up to the deck at both ends: the wheels meet a gentle slope, never the
    # deck's vertical end.
    out.append(ramp("RampW", deck_x0, -1, bz))
    out.append(ramp("RampE", deck_x1, 1, bz))
    for side, dz in (("N", ROAD_W / 2 + 1), ("S", -ROAD_W / 2 - 1)):
        out.append(shape(f"Rail{side}", "box", ((RIVER_X0 + RIVER_X1) / 2, 1.3, bz + dz),
                         (RIVER_X1 - RIVER_X0 + 8, 1.2, 0.3), COLOURS["rail"]))
    return group("River", out)


def ramp(name, deck_end_x, outward, z):
    """A slab from the ground up to the bridge deck's top edge at `deck_end_x`,
    running `outward` (+1 east, -1 west) away from the bridge."""
    angle = math.atan2(BRIDGE_H, RAMP_LEN)
    length = math.hypot(BRIDGE_H, RAMP_LEN)
    thick = 0.4
    # The middle of the top face, then half the slab's thickness down its normal.
    top_x, top_y = deck_end_x + outward * RAMP_LEN / 2, BRIDGE_H / 2
    nx, ny = outward * math.sin(angle), math.cos(angle)
    centre = (top_x - nx * thick / 2, top_y - ny * thick / 2, z)
    return shape(name, "box", centre, (length, thick, ROAD_W + 2), COLOURS["bridge"],
                 rot=[0, 0, round(-outward * math.degrees(angle), 4)])


def edges():
    """Walls round the map: nothing drives or walks off the world. Each wall is in
    pieces of about 200 m, like the ground, so contacts with it stay precise."""
    x0, x1, z0, z1 = WORLD
    h, t = 4.0, 2.0
    out = []

    def wall(name, a0, a1, fixed, along_x):
        n = math.ceil((a1 - a0) / 200)
        step = (a1 - a0) / n
        for i in range(n):
            mid, size = a0 + (i + 0.5) * step, step + (t if i in (0, n - 1) else 0)
            mid += (-t / 2 if i == 0 else 0) + (t / 2 if i == n - 1 else 0)
            pos = (mid, h / 2, fixed) if along_x else (fixed, h / 2, mid)
            scale = (size, h, t) if along_x else (t, h, size)
            out.append(shape(f"{name}{i}", "box", pos, scale, COLOURS["edge"]))

    wall("EdgeS", x0, x1, z0, True)
    wall("EdgeN", x0, x1, z1, True)
    wall("EdgeW", z0, z1, x0, False)
    wall("EdgeE", z0, z1, x1, False)
    return group("Edges", out)


def tree(name, x, z, trunk_h, crown, colour):
    return group(name, [
        shape("Trunk", "cylinder", (0, trunk_h / 2, 0), (0.6, trunk_h, 0.6), COLOURS["trunk"]),
        shape("Crown", "sphere", (0, trunk_h + crown[1] / 2 - 0.5, 0), crown, colour,
              collider=False, shadow=False)], pos=(x, 0, z))


def clear_of_paths(x, z):
    if abs(z - EAST_ROAD_Z) < 14 or abs(x - JUNGLE_ROAD_X) < 12:
        return False
    if (x - CLEARING[0]) ** 2 + (z - CLEARING[1]) ** 2 < 45 ** 2:
        return False
    if (x - CRANE_YARD[0]) ** 2 + (z - CRANE_YARD[1]) ** 2 < 40 ** 2:
        return False
    if (x - VILLAGE[0]) ** 2 + (z - VILLAGE[1]) ** 2 < 45 ** 2:
        return False
    if CLEARING[1] + 6 < z < CLEARING[1] + 24 and VILLAGE[0] - 8 < x < JUNGLE_ROAD_X:
        return False
    if abs(x - VILLAGE[0]) < 10 and CLEARING[1] < z < VILLAGE[1]:
        return False
    return True


def jungle():
    out = []
    n = 0
    tries = 0
    while n < 170 and tries < 5000:
        tries += 1
        x = rng.uniform(RIVER_X1 + 10, 600)
        z = rng.uniform(8, 405)
        if not clear_of_paths(x, z):
            continue
        h = rng.uniform(5, 9)
        r = rng.uniform(4, 7)
        out.append(tree(f"Tree{n:03d}", x, z, h, (r, r * 0.9, r), COLOURS["crown"]))
        n += 1
    # The clearing, the crane yard and the village.
    out.append(flat("Clearing", CLEARING[0] - 30, CLEARING[1] - 30, CLEARING[0] + 30,
                    CLEARING[1] + 30, 0.04, "#9a8a50"))
    cx, cz = CRANE_YARD
    out.append(flat("CraneYard", cx - 30, cz - 25, cx + 30, cz + 25, 0.045, "#8a8070"))
    out.append(flat("CraneLink", JUNGLE_ROAD_X + 5, cz - 6, cx - 30, cz + 6, 0.05,
                    COLOURS["dirt"]))
    vx, vz = VILLAGE
    out.append(flat("VillageSquare", vx - 35, vz - 30, vx + 35, vz + 30, 0.04, "#b09a6a"))
    for i, (dx, dz) in enumerate([(-20, -14), (18, -16), (-22, 14), (20, 16), (0, 22)]):
        out.append(shape(f"Hut{i}", "cylinder", (vx + dx, 2, vz + dz), (7, 4, 7), "#a07a4a"))
        out.append(shape(f"HutRoof{i}", "cone", (vx + dx, 5.5, vz + dz), (8.5, 3, 8.5),
                         "#c8a048", collider=False, shadow=False))
    return group("Jungle", out)


def savannah():
    out = []
    n = 0
    while n < 36:
        x = rng.uniform(RIVER_X1 + 15, 600)
        z = rng.uniform(-405, -12)
        if abs(x - JUNGLE_ROAD_X) < 14:
            continue
        if (x - WATER_HOLE[0]) ** 2 + (z - WATER_HOLE[1]) ** 2 < 40 ** 2:
            continue
        out.append(tree(f"Acacia{n:02d}", x, z, rng.uniform(3, 5), (8, 1.6, 8), COLOURS["acacia"]))
        n += 1
    for i in range(25):
        x, z = rng.uniform(RIVER_X1 + 15, 600), rng.uniform(-405, -12)
        out.append(shape(f"Bush{i:02d}", "sphere", (x, 0.6, z), (2.5, 1.4, 2.5), "#8a9a40",
                         collider=False, shadow=False))
    return group("Savannah", out)


def sun():
    return {"name": "Sun", "rotation": [50, -30, 0], "components": [
        {"type": "Light", "lightType": "Directional", "color": "#fff4e0", "intensity": 1.0}]}


def world():
    children = ground() + [roads(), buildings(), street_lights(), zoo(), river(), jungle(),
                           savannah(), edges(), sun()]
    return {"objects": [{"name": "World", "children": children}]}


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else
               Path(__file__).resolve().parent.parent / "content/templates/World.json")
    out.write_text(json.dumps(world(), separators=(",", ":")) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
