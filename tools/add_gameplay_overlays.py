#!/usr/bin/env python3
"""One-off edit of content/scenes/GamePlay.json: puts in the shared world,
the content of the levels that have it, the screen fader overlay, the
mission instruction panel, the on-screen driving controls and the line of the
level-failed panel that says why. Safe to run again: it replaces what it
added."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from gen_menu_scenes import focus_frame, player_settings  # noqa: E402

SCENE = Path(__file__).resolve().parent.parent / "content/scenes/GamePlay.json"
LEVEL_TEMPLATES = {f"Level{n}": f"Level{n}" for n in range(1, 11)}
# Tour roots under "Tours" that hold their content (tools/gen_tours.py).
TOUR_TEMPLATES = {f"Tour{t}": f"Tour{t}" for t in range(5)}
# Shared content laid over the world, right after it (tools/gen_traffic.py: the
# city's traffic and pedestrians, water, the zoo gate's pole).
SHARED_TEMPLATES = ["CityLife"]


def rect(amin, amax, size, pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "sizeDelta": list(size)}


def overlay():
    black = "#000000"
    return {"name": "Overlay", "components": [
        {"type": "Canvas", "sortingOrder": 50},
        {"type": "Fader", "LeftGate": "Overlay/LeftGate", "RightGate": "Overlay/RightGate",
         "RadialImg": "Overlay/RadialImg", "FadeImg": "Overlay/FadeImg"}],
        "children": [
            {"name": "FadeImg", "active": False, "components": [
                rect((0, 0), (1, 1), (0, 0)), {"type": "Image", "color": [0, 0, 0, 0]}]},
            {"name": "RadialImg", "active": False, "components": [
                rect((0, 0), (1, 1), (0, 0)),
                {"type": "Image", "color": black, "imageType": "Filled",
                 "fillMethod": "Radial360", "fillAmount": 0}]},
            {"name": "LeftGate", "active": False, "position": [-1040, 0, 0], "components": [
                rect((0, 0), (0.5, 1), (0, 0)), {"type": "Image", "color": "#2b2f33"}],
             "children": [{"name": "Edge", "components": [
                 rect((1, 0), (1, 1), (12, 0), pivot=(1, 0.5)),
                 {"type": "Image", "color": "#f2d24b"}]}]},
            {"name": "RightGate", "active": False, "position": [1040, 0, 0], "components": [
                rect((0.5, 0), (1, 1), (0, 0)), {"type": "Image", "color": "#2b2f33"}],
             "children": [{"name": "Edge", "components": [
                 rect((0, 0), (0, 1), (12, 0), pivot=(0, 0.5)),
                 {"type": "Image", "color": "#f2d24b"}]}]},
        ]}


def instruction_panel():
    """The instruction line, held below the countdown: the line slides between
    its holder's top (shown) and out of view above the screen (hidden)."""
    line = {"name": "Instruction", "position": [0, 255, 0], "components": [
        rect((0.5, 1), (0.5, 1), (760, 86), pivot=(0.5, 1)),
        {"type": "Image", "color": "#1b2b1fd8"},
        {"type": "AudioSource", "clip": "letter", "playOnAwake": False, "volume": 0.5},
        {"type": "RuntimeInstruction", "messagetext": "Canvas/InstructionHolder/Instruction/Line",
         # A brisk typewriter: the callers take a line away 4-5 s after it
         # arrives, and a player must read all of it before then.
         "sound": "letter", "letterPause": 0.03}],
        "children": [{"name": "Line", "components": [
            rect((0, 0), (1, 1), (-40, -16)),
            {"type": "Text", "text": "", "fontSize": 30, "bold": True, "color": "#fff4c0",
             "alignment": "MiddleCenter"}]}]}
    return {"name": "InstructionHolder", "position": [0, -92, 0], "components": [
        rect((0.5, 1), (0.5, 1), (760, 0), pivot=(0.5, 1))], "children": [line]}


def teacher_controls(group):
    """The teacher's stick and a look area on the right, in the slid-out group."""
    group["children"] = [
        {"name": "Stick", "position": [60, 40, 0], "components": [
            rect((0, 0), (0, 0), (240, 240), pivot=(0, 0)),
            {"type": "OnScreenStick", "horizontalAxisName": "teachHor",
             "verticalAxisName": "teachVert"}]},
        {"name": "Look", "components": [
            rect((0.45, 0), (1, 1), (0, 0)),
            {"type": "TouchDragArea", "horizontalAxisName": "Mouse X",
             "verticalAxisName": "Mouse Y", "sensitivity": 0.25}]}]


def tours_and_zoo(objs):
    for o in objs:
        if o["name"] == "Tours":
            for i, t in enumerate(o["children"]):
                if t["name"] in TOUR_TEMPLATES:
                    o["children"][i] = {"name": t["name"], "template": TOUR_TEMPLATES[t["name"]],
                                        "active": False}
        if o["name"] == "Canvas":
            # The level's panels and controls keep the layout of 1280 x 720 at
            # any window shape (a tall window would otherwise crowd the top
            # row: the countdown, the instruction line and the pause button).
            for c in o["components"]:
                if c["type"] == "Canvas":
                    c["screenMatchMode"] = "Expand"
            for c in o["children"]:
                if c["name"] == "pnGamePlay":
                    for g in c["children"]:
                        if g["name"] == "TeacherControls":
                            teacher_controls(g)
    for i, o in enumerate(objs):
        if o["name"] == "ZooLive":
            objs[i] = {"name": "ZooLive", "template": "ZooLive"}


def shooting_controls(group):
    """The on-foot half of the shooting controls: a stick to walk (bottom left)
    and a drag area to look (the right of the screen, above the stick's row).
    The fire and reload buttons belong to each level's gun."""
    stick = {"name": "Stick", "position": [50, 40, 0], "components": [
        rect((0, 0), (0, 0), (240, 240), pivot=(0, 0)),
        {"type": "Image", "color": "#ffffff40", "picture": "circle", "raycastTarget": True},
        {"type": "OnScreenStick", "horizontalAxisName": "teachHor",
         "verticalAxisName": "teachVert"}]}
    look = {"name": "Look", "components": [
        rect((0.35, 0), (0.35, 0), (0, 0), pivot=(0, 0)),
        {"type": "TouchDragArea", "horizontalAxisName": "Mouse X", "verticalAxisName": "Mouse Y",
         "sensitivity": 0.25}]}
    # The area runs from the stick's column to the right edge, over the whole height.
    look["components"][0] = {"type": "UiRect", "anchorMin": [0.35, 0], "anchorMax": [1, 0],
                             "pivot": [0.5, 0], "sizeDelta": [0, 720]}
    group["children"] = [look, stick]


def pedal(name, label, pos, size, anchor, axis, value, colour="#ffffff48"):
    """An on-screen driving button: held, it drives the named axis to `value`."""
    return {"name": name, "position": list(pos) + [0], "components": [
        rect(anchor, anchor, size), {"type": "Image", "color": colour, "raycastTarget": True},
        {"type": "OnScreenButton", "axisName": axis, "axisValue": value}],
        "children": [{"name": "Label", "components": [
            rect((0, 0), (1, 1), (0, 0)),
            {"type": "Text", "text": label, "fontSize": 30, "bold": True, "color": "#ffffffe0",
             "alignment": "MiddleCenter"}]}]}


def car_controls():
    """The driving controls of a phone game: steering at the bottom left, the
    pedals and the hand brake at the bottom right, on the driving input's axes."""
    left, right = (0, 0), (1, 0)
    return [
        pedal("Left", "<", (100, 100), (150, 150), left, "Horizontal", -1),
        pedal("Right", ">", (270, 100), (150, 150), left, "Horizontal", 1),
        pedal("Accelerate", "GAS", (-100, 185), (150, 230), right, "Vertical", 1, "#60d06060"),
        pedal("Brake", "BRAKE", (-270, 100), (150, 150), right, "Vertical", -1, "#e0606060"),
        pedal("HandBrake", "HAND\nBRAKE", (-270, 260), (150, 120), right, "Jump", 1),
    ]


def steering_wheel():
    """The steering wheel a touch screen may have instead of the left and
    right buttons (the player's choice), over the same corner."""
    return {"name": "Wheel", "active": False, "position": [190, 170, 0], "components": [
        rect((0, 0), (0, 0), (300, 300)),
        {"type": "OnScreenWheel", "axisName": "Horizontal", "maxAngle": 120}]}


def fill_car_controls(canvas):
    base = "Canvas/pnGamePlay/CarControls"
    for panel in canvas["children"]:
        if panel["name"] != "pnGamePlay":
            continue
        for group in panel["children"]:
            if group["name"] == "CarControls":
                group["children"] = car_controls() + [steering_wheel()]
                group["components"] = [c for c in group["components"]
                                       if c["type"] != "TouchDriving"]
                group["components"].append(
                    {"type": "TouchDriving", "buttons": [base + "/Left", base + "/Right"],
                     "wheel": base + "/Wheel"})


def minimap_markers(minimap):
    """The minimap follows whatever the player drives or walks (tagged "Player")
    and shows a marker for it, turned to its heading, and one for the goal."""
    base = "Minimap/MinimapCanvas/RootAlpha/MapView"
    for o in minimap["children"]:
        if o["name"] == "Map":
            for c in o["components"]:
                if c["type"] == "MinimapFollow":
                    c["follow_tag"] = "Player"
        if o["name"] == "MinimapCanvas":
            root = o["children"][0]
            view = root["children"][0]
            view["children"] = [
                {"name": "Goal", "components": [
                    rect((0.5, 0.5), (0.5, 0.5), (26, 26)),
                    {"type": "Image", "picture": "ring", "color": "#30e050", "raycastTarget": False}],
                 "children": [{"name": "Dot", "components": [
                     rect((0.5, 0.5), (0.5, 0.5), (10, 10)),
                     {"type": "Image", "picture": "circle", "color": "#30e050",
                      "raycastTarget": False}]}]},
                {"name": "Player", "components": [rect((0.5, 0.5), (0.5, 0.5), (16, 16))],
                 "children": [
                     {"name": "Body", "components": [
                         rect((0.5, 0.5), (0.5, 0.5), (16, 16)),
                         {"type": "Image", "picture": "circle", "color": "#ffd21f",
                          "raycastTarget": False}]},
                     {"name": "Nose", "position": [0, 12, 0], "components": [
                         rect((0.5, 0.5), (0.5, 0.5), (6, 12)),
                         {"type": "Image", "color": "#ffd21f", "raycastTarget": False}]}]},
            ]
    minimap["components"] = [{"type": "MinimapMarkers", "map": "Minimap/Map", "view": base,
                              "playerMarker": base + "/Player", "goalMarker": base + "/Goal"}]


def pause_settings(canvas):
    """A SETTINGS button on the pause panel, which opens the player's settings
    on a canvas of their own (laid out like the menus at any window shape)
    in place of the pause panel until they are closed."""
    for panel in canvas["children"]:
        if panel["name"] != "pnPause":
            continue
        panel["components"][0]["sizeDelta"] = [660, 520]
        kids = [c for c in panel["children"] if c["name"] != "btnSettings"]
        for c in kids:
            if c["name"] in ("btnReplay", "btnMainMenu"):
                c["position"][1] = -170
        settings = json.loads(json.dumps(next(c for c in kids if c["name"] == "btnResume")))
        settings["name"] = "btnSettings"
        settings["position"] = [0, -70, 0]
        settings["components"][0]["sizeDelta"] = [300, 64]
        settings["components"][1]["color"] = [0.22, 0.45, 0.75, 1]
        settings["components"][2]["onClick"] = [
            {"target": "Settings", "component": "SettingsPanel", "operation": "Open"}]
        settings["children"][0]["components"][1]["text"] = "Settings"
        kids.append(settings)
        panel["children"] = kids
    shade, controller = player_settings("SettingsCanvas", "Canvas/pnPause", own_keyboard=True)
    return [{"name": "SettingsCanvas", "components": [
        {"type": "Canvas", "screenMatchMode": "Expand", "sortingOrder": 40}],
        "children": [shade]}, controller]


# The panels of a level that a keyboard or gamepad works while they show, and
# the button each focuses first.
KEYED_PANELS = {"pnPause": "btnResume", "pnLevelComplete": "nextButton", "pnGameOver": "btnReplay"}


def panel_keyboards(canvas):
    """A focus frame and keyboard focus in each of the level's menu panels: they
    only run while their panel shows, so the arrows drive at other times."""
    for panel in canvas["children"]:
        first = KEYED_PANELS.get(panel["name"])
        if first is None:
            continue
        path = f"Canvas/{panel['name']}"
        kids = [c for c in panel["children"] if c["name"] not in ("FocusFrame", "Keyboard")]
        kids.append(focus_frame())
        kids.append({"name": "Keyboard", "components": [
            {"type": "MenuKeyboard", "focusFrame": path + "/FocusFrame",
             "firstSelected": f"{path}/{first}"}]})
        panel["children"] = kids


def main():
    doc = json.loads(SCENE.read_text())
    objs = [o for o in doc["objects"]
            if o["name"] not in ("World", "Overlay", "SettingsCanvas", "Settings",
                                 *SHARED_TEMPLATES)]
    objs.insert(0, {"name": "World", "template": "World"})
    for i, name in enumerate(SHARED_TEMPLATES):
        objs.insert(1 + i, {"name": name, "template": name})
    for o in objs:
        if o["name"] == "Levels":
            for i, lv in enumerate(o["children"]):
                if lv["name"] in LEVEL_TEMPLATES:
                    o["children"][i] = {"name": lv["name"], "template": LEVEL_TEMPLATES[lv["name"]],
                                        "active": False}
        if o["name"] == "Canvas":
            for c in o["children"]:
                for g in c.get("children", []):
                    if c["name"] == "pnGamePlay" and g["name"] == "ShootingControls":
                        shooting_controls(g)
            o["children"] = [c for c in o["children"]
                             if c["name"] not in ("Instruction", "InstructionHolder")]
            o["children"].append(instruction_panel())
            fill_car_controls(o)
            settings_objects = pause_settings(o)
            panel_keyboards(o)
        if o["name"] == "Minimap":
            minimap_markers(o)
        if o["name"] == "GameManager":
            for c in o["components"]:
                if c["type"] == "GameManager":
                    c["GameOverReason"] = "Canvas/pnGameOver/Hint"
    tours_and_zoo(objs)
    objs.extend(settings_objects)
    objs.append(overlay())
    doc["objects"] = objs
    SCENE.write_text(json.dumps(doc, indent=1) + "\n")
    print(f"wrote {SCENE}")


if __name__ == "__main__":
    main()
