#!/usr/bin/env python3
"""One-off edit of content/scenes/GamePlay.json: puts in the shared world,
the content of the levels that have it, the screen fader overlay and the
mission instruction panel. Safe to run again: it replaces what it added."""
import json
from pathlib import Path

SCENE = Path(__file__).resolve().parent.parent / "content/scenes/GamePlay.json"
LEVEL_TEMPLATES = {"Level1": "Level1", "Level7": "Level7"}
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
    return {"name": "Instruction", "position": [0, 255, 0], "components": [
        rect((0.5, 1), (0.5, 1), (820, 86), pivot=(0.5, 1)),
        {"type": "Image", "color": "#1b2b1fd8"},
        {"type": "AudioSource", "clip": "letter", "playOnAwake": False, "volume": 0.5},
        {"type": "RuntimeInstruction", "messagetext": "Canvas/Instruction/Line",
         "sound": "letter", "letterPause": 0.2}],
        "children": [{"name": "Line", "components": [
            rect((0, 0), (1, 1), (-40, -16)),
            {"type": "Text", "text": "", "fontSize": 30, "bold": True, "color": "#fff4c0",
             "alignment": "MiddleCenter"}]}]}


def main():
    doc = json.loads(SCENE.read_text())
    objs = [o for o in doc["objects"]
            if o["name"] not in ("World", "Overlay", *SHARED_TEMPLATES)]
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
            o["children"] = [c for c in o["children"] if c["name"] != "Instruction"]
            o["children"].append(instruction_panel())
    objs.append(overlay())
    doc["objects"] = objs
    SCENE.write_text(json.dumps(doc, indent=1) + "\n")
    print(f"wrote {SCENE}")


if __name__ == "__main__":
    main()
