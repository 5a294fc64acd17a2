"""Content pieces the hunting levels share: the briefing panel, the hunter
with its dart gun and screen under a level's own root, and loop paths for
animals that walk on the spot."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_level2 as l2  # noqa: E402


def briefing(text, seconds=7):
    """The task in one or two sentences, on screen for the first seconds."""
    return {"name": "Briefing", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
         "sortingOrder": 4},
        {"type": "destroyAfter", "destroyTime": seconds}],
        "children": [l2.ui("Panel", (0, -330), (760, 120), [{"type": "Image",
                                                             "color": "#1b2b1fd8"}], children=[
            l2.ui("Line", (0, 0), (720, 100), [{
                "type": "Text", "fontSize": 26, "color": "#ffffff", "alignment": "MiddleCenter",
                "text": text}])], anchor=(0.5, 1), pivot=(0.5, 1))]}


def shooter(root, hunter_at):
    """The hunter (on foot, gun under its camera) and its screen, inactive
    until the parking hands over, under `root`."""
    doc = l2.retarget(l2.shooter(), f"{l2.ROOT}/", f"{root}/")
    doc["children"][0]["position"] = list(hunter_at)
    return doc


def hunt_hint(root, animal, firing_point):
    return {"name": "Hunt", "components": [
        {"type": "AutopilotHunt", "hunter": f"{root}/Shooter/Hunter/Character",
         "gun": f"{root}/Shooter/Hunter/CameraRig/Pivot/Camera/Gun", "animal": animal,
         "firingPoint": list(firing_point)}]}


def loop_path(name, centre, radius, points=8):
    cx, cz = centre
    pts = [[round(cx + radius * math.sin(2 * math.pi * i / points), 3), 0,
            round(cz + radius * math.cos(2 * math.pi * i / points), 3)] for i in range(points)]
    return {"name": name, "components": [{"type": "WaypointPath", "loop": True, "points": pts}]}


def jeep(root, start, yaw=90, instruction=None):
    """The jeep, its chase camera and the start of the drive; `instruction`
    names the goal when it is not the jungle."""
    x, y, z = start
    begin = {"type": "Level2StartMechanism", "Jeep": f"{root}/Jeep"}
    if instruction:
        begin["Instruction"] = instruction
    return [
        {"name": "Start", "components": [begin]},
        {"name": "Jeep", "template": "Jeep", "tag": "Player", "position": list(start),
         "rotation": [0, yaw, 0]},
        {"name": "JeepCam", "position": [x - 8, 3.5, z],
         "components": [{"type": "Camera", "fieldOfView": 60, "depth": 1, "farClipPlane": 1200},
                        {"type": "ChaseCamera", "target": f"{root}/Jeep"}]},
    ]


# Metres between the boom's tip and where the trailer rig's camera starts.
TRAILER_CAM_CLEARANCE = 3.0


def crane_yard(root, caged_template, caged_scale=0.85, trailer=False):
    """The crane yard of level 2 under `root`, the cage holding a sleeping
    `caged_template`; with `trailer` the drivable truck is the truck with
    its trailer, the minimap following the truck."""
    yard = retarget_yard(root)
    cage = next(c for c in yard["children"] if c["name"] == "Cage")
    truck = next(c for c in yard["children"] if c["name"] == "TransportTruck")
    # The same animal sleeps in the cage the crane lifts and on the bed of
    # the cage truck that takes it to the zoo.
    for c in cage["children"] + truck.get("children", []):
        if c["name"] == "SleepingDeer":
            c.update({"name": "SleepingAnimal", "template": caged_template,
                      "scale": [caged_scale] * 3})
    if trailer:
        crane = next(c for c in yard["children"] if c["name"] == "Crane")
        anim = crane["components"][0]
        anim["isTrailer"] = True
        anim["TrailerTruck"] = f"{root}/CraneYard/TransportTruck/Truck"
        truck["template"] = "TruckTrailer"
        truck.pop("tag", None)  # the truck inside carries the player tag
        # The cage truck shows its sleeping animal on its bed; the trailer is a
        # closed box. Under the rig's root (no body of its own) the animal would
        # stand still as a fixed collider in the trailer's nose and hold the
        # rig where the crane left it.
        truck["children"] = [c for c in truck.get("children", [])
                             if c["name"] != "SleepingAnimal"]
        body = f"{root}/CraneYard/TransportTruck/Truck"
        # Higher and further back, as in level 7: over the tall trailer the
        # driver sees the road ahead. Where the scripted truck stood, that
        # camera would start behind the crane (its column 12 m behind the
        # cab, its boom over the cab) and show nothing but the crane: the rig
        # waits down the yard's exit instead, far enough west that the camera
        # starts ahead of the boom's tip.
        distance, height = 18, 9
        _, carried = l2.cage_and_truck()
        assert truck["rotation"] == [0, -90, 0], "the rig faces west, down the yard's exit"
        _, y, z = truck["position"]
        truck["position"] = [round(carried[0] - TRAILER_CAM_CLEARANCE - distance, 3), y, z]
        for c in yard["children"]:
            if c["name"] == "TruckCam":
                c["position"] = [truck["position"][0] + distance, height, z]
                c["components"][1].update({"target": body, "distance": distance,
                                           "height": height, "lookHeight": 4})
            if c["name"] == "TruckRoute":
                c["components"][0]["vehicle"] = body
    return yard


def retarget_yard(root):
    l2.hang_magnet()
    return l2.retarget(l2.crane_yard(), f"{l2.ROOT}/", f"{root}/")


def hunt_level(root, briefing_text, message, route, park, hunter_at, target, firing_point,
               others=(), yard=None, instruction=None):
    """The children of a hunting level root: the jeep and its route, the
    parking that hands over to the hunter, the target animal (already made,
    named by path in `target`), other content, the next task that swaps the
    hunter for the crane yard, and the briefing."""
    children = jeep(root, l2.JEEP_START, instruction=instruction) + [
        l2.arrows("Arrows", route),
        l2.route_hint("AutopilotRoute", f"{root}/Jeep", route),
        l2.parking("HuntParking", park, (10, 4, 10), {
            "type": "Level2Parking", "VehicleCam": f"{root}/JeepCam",
            "ShootingObj": f"{root}/Shooter", "Message": message}),
        shooter(root, hunter_at),
        hunt_hint(root, target, firing_point),
    ] + list(others)
    if yard is not None:
        children += [{"name": "NextTask", "active": False, "components": [
            {"type": "Level6NextTask", "Task1": f"{root}/Shooter",
             "Task2": f"{root}/CraneYard"}]}, yard]
    children.append(briefing(briefing_text))
    return {"objects": [{"name": root, "children": children}]}


def herd(root, name, template, circles, walk):
    """Innocent animals of `template`, one on each circle (centre, radius) of
    `circles`, walking round it: they must not be hit."""
    out = []
    for i, (centre, r) in enumerate(circles):
        out.append(loop_path(f"{name}Round{i}", centre, r, points=6))
        out += animal(root, f"{name}{i}", template, (centre[0], 0, centre[1] + r), 2,
                      path=f"{name}Round{i}", yaw=90, walk=walk)
    return out


def animal(root, name, template, pos, behaviour, path=None, cam=None, yaw=0, extra=None,
           walk=0.8, run=4):
    """An animal of `template` at `pos`; huntable ones (behaviour 0 idle, 1
    walking) get a close-up camera `cam` (from, look-at) and the next task,
    innocent ones (2) walk their path and must not be hit."""
    comps = []
    if path:
        comps.append({"type": "WaypointMover", "enabled": behaviour != 0,
                      "path": f"{root}/{path}", "speed": walk if behaviour else run,
                      "face_direction": True})
    ai = {"type": "AnimalAI", "AnimalBehaviour": behaviour, "Walkspeed": walk, "Runspeed": run}
    out = []
    if behaviour != 2:
        ai.update({"MyCam": f"{root}/{name}Cam", "NextTaskGenerator": f"{root}/NextTask"})
        out.append(l2.camera(f"{name}Cam", cam[0], cam[1], fov=48, depth=3))
    ai.update(extra or {})
    comps.append(ai)
    out.insert(0, {"name": name, "template": template, "tag": "Animal",
                   "position": list(pos), "rotation": [0, yaw, 0], "components": comps})
    return out
