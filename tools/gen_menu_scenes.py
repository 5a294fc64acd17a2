#!/usr/bin/env python3
"""Writes the scenes of the main menu and level selection
(content/scenes/MainMenu.json and content/scenes/LevelSelection.json) on the
1280 x 720 canvas. The pictures they use come from tools/gen_menu_pictures.py.

    tools/gen_menu_scenes.py [content/scenes]
"""
import json
import sys
from pathlib import Path

import gen_controls_screen

STORY_LEVELS = 10
# Tour index -> (animal, story level that opens it).
TOURS = [("DEER", 3), ("LION", 5), ("ELEPHANT", 6), ("GIRAFFE", 8), ("ZEBRA", 10)]
TOUR_INFO = [
    "Deer tour: walk the class to the deer meadow and watch the herd graze.",
    "Lion tour: bring the children to the lion enclosure to meet the king of the savannah.",
    "Elephant tour: show the class the elephant calf you rescued and learn how elephants live.",
    "Giraffe tour: lead the group to the giraffes, the tallest animals on Earth.",
    "Zebra tour: visit the zebra herd and find out why no two zebras have the same stripes.",
]
# Shown after the information while a tour is locked.
TOUR_LOCK_INFO = [f"Opens after story level {level}." for _, level in TOURS]
TOUR_HINT = "Pick a tour to read about it."

YELLOW = "#ffd34d"
CREAM = "#fbf6e9"
INK = "#27342b"
ORANGE = "#f59a23"
GREEN = "#4fae5a"
BLUE = "#3f8fbf"
PURPLE = "#7a5fc0"
TEAL = "#2f9e8f"
RED = "#d9534f"
GREY = "#8d949b"


# ---- building blocks ------------------------------------------------------------

def obj(name, components=(), children=(), position=None, active=True, scale=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [position[0], position[1], 0]
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(w, h, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    r = {"type": "UiRect"}
    if tuple(anchor) != (0.5, 0.5):
        r["anchorMin"] = r["anchorMax"] = list(anchor)
    if tuple(pivot) != (0.5, 0.5):
        r["pivot"] = list(pivot)
    r["sizeDelta"] = [w, h]
    return r


def stretch(pad=0):
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [pad, pad]}


def image(picture="", colour="#ffffff", raycast=True):
    c = {"type": "Image", "color": colour}
    if picture:
        c["picture"] = picture
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size, colour=INK, bold=False, align="MiddleCenter", wrap=False):
    t = {"type": "Text", "text": value, "fontSize": size, "color": colour}
    if bold:
        t["bold"] = True
    t["alignment"] = align
    t["wrap"] = wrap
    return t


def label(name, value, size, w, h, position=(0, 0), colour=INK, bold=False, align="MiddleCenter",
          wrap=False):
    return obj(name, [rect(w, h), text(value, size, colour, bold, align, wrap)], position=position)


def shadowed_title(name, value, size, w, h, position):
    """A title with a soft drop shadow, so it reads on the bright sky as well."""
    x, y = position
    return [label(name + "Shadow", value, size, w, h, (x + 4, y - 5), "#0b1d14b0", True),
            label(name, value, size, w, h, (x, y), YELLOW, True)]


def call(target, component, operation, argument=None):
    c = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = str(argument)
    return c


def button(calls):
    return {"type": "Button", "onClick": calls}


def icon(picture, size, position=(0, 0), colour="#ffffff"):
    return obj("Icon", [rect(size, size), image(picture, colour, raycast=False)], position=position)


def wide_button(name, caption, colour, calls, w=320, h=88, position=(0, 0), icon_picture=None,
                size=36):
    children = []
    if icon_picture:
        children.append(icon(icon_picture, h * 0.5, (-w / 2 + h * 0.55, 3)))
        children.append(label("Label", caption, size, w - h, h, (h * 0.3, 3), "#ffffff", True))
    else:
        children.append(label("Label", caption, size, w - 20, h, (0, 3), "#ffffff", True))
    return obj(name, [rect(w, h), image("menu_button", colour), button(calls)], children,
               position=position)


def round_button(name, picture, colour, calls, position, caption=None, size=112, anchor=(0.5, 0.5),
                 caption_width=220):
    children = [icon(picture, size * 0.55, (0, 3))]
    if caption:
        children.append(obj("Caption", [rect(caption_width, 34, (0.5, 0), (0.5, 1)),
                                        text(caption, 24, CREAM, True)], position=(0, -8)))
    return obj(name, [rect(size, size, anchor), image("round_button", colour), button(calls)],
               children, position=position)


def dim_layer(name, children, active=False):
    """A full-screen shade that also keeps the pointer from what lies under it."""
    return obj(name, [stretch(), image("", "#000000a0")], children, active=active)


def backdrop(name="Backdrop", colour="#ffffff"):
    # Fills any window shape without stretching the picture (the sun stays round).
    return obj(name, [stretch(), image("menu_backdrop", colour) | {"aspectMode": "Cover"}])


def menu_canvas(children):
    """The menus are laid out on 1280 x 720; at other window shapes the canvas
    grows in the longer direction instead of shrinking in the shorter one, so
    every control stays on screen and clear of the banner at the top."""
    return obj("Canvas", [{"type": "Canvas", "screenMatchMode": "Expand"}], children)


def focus_frame():
    """The keyboard's focus: four bars around whatever button it is moved into."""
    def bar(name, anchor_min, anchor_max, pivot, size):
        return obj(name, [{"type": "UiRect", "anchorMin": anchor_min, "anchorMax": anchor_max,
                           "pivot": pivot, "sizeDelta": size}, image("", YELLOW, raycast=False)])
    return obj("FocusFrame", [stretch(24)], [
        bar("Top", [0, 1], [1, 1], [0.5, 1], [0, 7]),
        bar("Bottom", [0, 0], [1, 0], [0.5, 0], [0, 7]),
        bar("Left", [0, 0], [0, 1], [0, 0.5], [7, 0]),
        bar("Right", [1, 0], [1, 1], [1, 0.5], [7, 0]),
    ], active=False)


def keyboard(first):
    return obj("Keyboard", [{"type": "MenuKeyboard", "focusFrame": "Canvas/FocusFrame",
                             "firstSelected": first}])


def camera():
    return obj("Camera", [{"type": "Camera", "backgroundColor": "#16384a"}])


def scene(objects):
    return {"objects": objects}


# ---- the panel of the player's own settings (main menu and pause panel) -------------

SETTINGS = "Settings"
SLIDER_SETTINGS = [("MasterVolume", "Master volume", 0, 100),
                   ("MusicVolume", "Music volume", 0, 100),
                   ("EffectsVolume", "Effects volume", 0, 100),
                   ("LookSensitivity", "Look sensitivity", 10, 300)]
SWITCH_SETTINGS = [("Fullscreen", "Fullscreen", "ToggleFullscreen"),
                   ("VSync", "Vertical sync", "ToggleVSync"),
                   ("InvertY", "Invert look Y", "ToggleInvertY")]
SETTINGS_ROW_Y = [180, 120, 60, 0, -60, -120, -180]
# The panel's two columns: the sound, look and window settings on the left,
# the drawing and touch-screen settings on the right.
SETTINGS_COLUMN_X = [-265, 360]
DISPLAY_ROW_Y = [170, 50, -70]
# Settings whose button steps through a few choices, each shown by name.
CHOICE_SETTINGS = [("OnScreenControls", "On-screen controls", "CycleOnScreenControls", "AUTO"),
                   ("TouchSteering", "Touch steering", "ToggleTouchSteering", "BUTTONS")]
CAPTIONS = {"RenderQuality": "Render quality",
            **{key: caption for key, caption, *_ in CHOICE_SETTINGS}}


def settings_call(operation, argument=None):
    return [call(SETTINGS, "SettingsPanel", operation, argument)]


def settings_rows(panel_path):
    rows = []
    for i, (key, caption, lo, hi) in enumerate(SLIDER_SETTINGS):
        path = f"{panel_path}/{key}/Slider"
        rows.append(obj(key, [rect(680, 56)], [
            label("Caption", caption, 28, 300, 50, (-180, 0), INK, True, "MiddleLeft"),
            obj("Slider", [rect(300, 22), image("", "#c9c0a8"),
                           {"type": "Slider", "minValue": lo, "maxValue": hi,
                            "wholeNumbers": True, "value": hi,
                            "fillRect": path + "/Fill", "handleRect": path + "/Handle",
                            "onValueChanged": settings_call("Set" + key)}], [
                obj("Fill", [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 1],
                              "pivot": [0, 0.5], "sizeDelta": [0, 0]},
                             image("", GREEN, raycast=False)]),
                obj("Handle", [rect(48, 48), image("round_button", ORANGE, raycast=False)]),
            ], position=(170, 0)),
        ], position=(SETTINGS_COLUMN_X[0], SETTINGS_ROW_Y[i])))
    for j, (key, caption, operation) in enumerate(SWITCH_SETTINGS):
        rows.append(obj(key, [rect(680, 56)], [
            label("Caption", caption, 28, 300, 50, (-180, 0), INK, True, "MiddleLeft"),
            wide_button("Switch", "OFF", BLUE, settings_call(operation), 180, 52, (110, 0),
                        size=28),
        ], position=(SETTINGS_COLUMN_X[0], SETTINGS_ROW_Y[len(SLIDER_SETTINGS) + j])))
    return rows + display_rows(panel_path)


def display_rows(panel_path):
    """The right column, a caption above each control: the render quality
    (AUTO leaves it to the game, or a level 0 to 5, its value shown beside
    the slider) and the choices of the touch screen's controls."""
    x = SETTINGS_COLUMN_X[1]

    def row(key, y, control):
        return obj(key, [rect(460, 110)], [
            label("Caption", CAPTIONS[key], 28, 460, 44, (0, 26), INK, True, "MiddleLeft"),
            *control], position=(x, y))

    path = f"{panel_path}/RenderQuality/Slider"
    rows = [row("RenderQuality", DISPLAY_ROW_Y[0], [
        obj("Slider", [rect(300, 22), image("", "#c9c0a8"),
                       {"type": "Slider", "minValue": -1, "maxValue": 5, "wholeNumbers": True,
                        "value": -1, "fillRect": path + "/Fill", "handleRect": path + "/Handle",
                        "onValueChanged": settings_call("SetRenderQuality")}], [
            obj("Fill", [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 1],
                          "pivot": [0, 0.5], "sizeDelta": [0, 0]},
                         image("", GREEN, raycast=False)]),
            obj("Handle", [rect(48, 48), image("round_button", ORANGE, raycast=False)]),
        ], position=(-60, -24)),
        label("Value", "AUTO", 28, 100, 44, (170, -24), INK, True)])]
    for j, (key, caption, operation, first) in enumerate(CHOICE_SETTINGS):
        rows.append(row(key, DISPLAY_ROW_Y[1 + j], [
            wide_button("Switch", first, BLUE, settings_call(operation), 240, 52, (-110, -24),
                        size=28)]))
    return rows


def player_settings(parent_path, return_to=None, own_keyboard=False):
    """The panel (a full-screen shade with the settings on it, hidden at the
    start) under `parent_path`, and the object that runs it. With
    `own_keyboard` the panel carries its own keyboard focus, which then only
    runs while the panel is open."""
    bg = f"{parent_path}/PlayerSettingsBg"
    panel_path = bg + "/PlayerSettingsPanel"
    children = [
        label("Header", "MORE SETTINGS", 44, 600, 64, (0, 250), INK, True),
        *settings_rows(panel_path),
        wide_button("Back", "BACK", ORANGE, settings_call("Close"), 240, 70, (0, -252)),
        wide_button("Controls", "CONTROLS", BLUE, gen_controls_screen.controls_call("Open"), 200,
                    70, (-255, -252), size=30),
    ]
    panel = obj("PlayerSettingsPanel", [rect(1240, 600), image("menu_panel", CREAM)], children,
                position=(0, -25))
    controls, controls_component = gen_controls_screen.controls_layer(bg, sys.modules[__name__])
    controls_component["returnTo"] = panel_path
    bg_children = [panel, controls]
    if own_keyboard:
        frame = focus_frame()
        bg_children.append(frame)
        bg_children.append(obj("Keyboard", [{"type": "MenuKeyboard",
                                             "focusFrame": bg + "/FocusFrame",
                                             "firstSelected": panel_path + "/MasterVolume/Slider"}]))
    controller = {"type": "SettingsPanel", "panel": bg}
    if return_to:
        controller["returnTo"] = return_to
    for key, *_ in SLIDER_SETTINGS:
        controller[key[0].lower() + key[1:]] = f"{panel_path}/{key}/Slider"
    for key, name in (("Fullscreen", "fullscreenState"), ("VSync", "vsyncState"),
                      ("InvertY", "invertYState")):
        controller[name] = f"{panel_path}/{key}/Switch/Label"
    controller["renderQuality"] = f"{panel_path}/RenderQuality/Slider"
    controller["renderQualityValue"] = f"{panel_path}/RenderQuality/Value"
    for key, *_ in CHOICE_SETTINGS:
        controller[key[0].lower() + key[1:] + "State"] = f"{panel_path}/{key}/Switch/Label"
    return dim_layer("PlayerSettingsBg", bg_children), obj(SETTINGS, [controller,
                                                                      controls_component])


# ---- main menu -------------------------------------------------------------------

MENU = "Menu"


def menu_call(operation, argument=None):
    return [call(MENU, "MainMenuUI", operation, argument)]


def settings_panel():
    slider = obj("QualitySlider", [
        rect(300, 22),
        image("", "#c9c0a8"),
        {"type": "Slider", "minValue": 0, "maxValue": 1, "wholeNumbers": True, "value": 0,
         "fillRect": "Canvas/SettingsBg/SettingsPanel/Graphics/QualitySlider/Fill",
         "handleRect": "Canvas/SettingsBg/SettingsPanel/Graphics/QualitySlider/Handle",
         "onValueChanged": menu_call("SetQuality")},
    ], [
        obj("Fill", [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 1],
                      "pivot": [0, 0.5], "sizeDelta": [0, 0]}, image("", GREEN, raycast=False)]),
        obj("Handle", [rect(64, 64), image("round_button", ORANGE, raycast=False)]),
    ], position=(60, 0))
    graphics = obj("Graphics", [rect(640, 90)], [
        label("Caption", "Graphics", 32, 200, 60, (-210, 0), INK, True, "MiddleLeft"),
        label("Low", "LOW", 22, 80, 30, (-90, -38), "#5b6660", True),
        label("High", "HIGH", 22, 80, 30, (210, -38), "#5b6660", True),
        slider,
    ], position=(0, 70))
    sound = obj("Sound", [rect(640, 90)], [
        label("Caption", "Sound", 32, 200, 60, (-210, 0), INK, True, "MiddleLeft"),
        wide_button("SoundOnBtn", "SOUND ON", GREEN, menu_call("Sound", 0), 300, 80, (60, 0),
                    "icon_sound_on", 30),
        wide_button("SoundOffBtn", "SOUND OFF", GREY, menu_call("Sound", 1), 300, 80, (60, 0),
                    "icon_sound_off", 30),
    ], position=(0, -50))
    panel = obj("SettingsPanel", [rect(720, 470), image("menu_panel", CREAM)], [
        label("Header", "SETTINGS", 48, 600, 70, (0, 172), INK, True),
        graphics,
        sound,
        wide_button("More", "MORE", BLUE, settings_call("Open"), 240, 84, (140, -170)),
        wide_button("Done", "DONE", ORANGE, menu_call("SettingsDisable"), 240, 84, (-140, -170)),
    ], scale=0)
    return dim_layer("SettingsBg", [panel])


def exit_panel():
    panel = obj("ExitPanel", [rect(640, 330), image("menu_panel_small", CREAM)], [
        label("Header", "Leave Wildhaul?", 46, 580, 70, (0, 95), INK, True),
        label("Note", "Your progress is saved.", 28, 580, 40, (0, 30), "#5b6660"),
        wide_button("Yes", "YES", RED, menu_call("Exit"), 220, 84, (-130, -85)),
        wide_button("No", "NO", GREEN, menu_call("ExitPan", 0), 220, 84, (130, -85)),
    ], scale=0)
    return dim_layer("ExitBg", [panel])


def main_menu():
    side = [
        round_button("Settings", "icon_gear", BLUE, menu_call("SettingsEnable"), (-270, -215),
                     "SETTINGS"),
        round_button("Rate", "icon_star", "#e0a722", menu_call("btn_rate_Now"), (-90, -215),
                     "RATE US"),
        round_button("MoreGames", "icon_more", PURPLE, menu_call("btn_More_Fun"), (90, -215),
                     "MORE GAMES"),
        round_button("Privacy", "icon_privacy", TEAL, menu_call("PrivacyPolicy"), (270, -215),
                     "PRIVACY"),
    ]
    player_panel, player_controller = player_settings("Canvas")
    canvas = menu_canvas([
        backdrop(),
        *shadowed_title("Title", "WILDHAUL", 124, 1000, 150, (0, 200)),
        label("Tagline", "Rescue wild animals. Build the city zoo.", 32, 1000, 50, (0, 112),
              CREAM, True),
        wide_button("Play", "PLAY", ORANGE, menu_call("btn_Play"), 420, 124, (0, -20),
                    "icon_play", 60),
        obj("SideButtons", [rect(800, 200)], side),
        # Below the top strip, where a banner may show.
        # Its caption stays inside the screen's edge.
        round_button("ExitButton", "icon_power", RED, menu_call("ExitPan", 1), (-70, -120), "EXIT",
                     96, (1, 1), caption_width=130),
        settings_panel(),
        player_panel,
        exit_panel(),
        obj("TemporaryLoading", [stretch(), image("", "#0b1d14e6")], [
            label("Label", "Loading...", 48, 600, 80, (0, 0), CREAM, True)], active=False),
        focus_frame(),
    ])
    base = "Canvas/"
    menu = obj(MENU, [
        {"type": "MainMenuUI",
         "TemporaryLoading": base + "TemporaryLoading",
         "SettingsBg": base + "SettingsBg",
         "SettingsPanel": base + "SettingsBg/SettingsPanel",
         "SoundOnBtn": base + "SettingsBg/SettingsPanel/Sound/SoundOnBtn",
         "SoundOffBtn": base + "SettingsBg/SettingsPanel/Sound/SoundOffBtn",
         "QualitySLid": base + "SettingsBg/SettingsPanel/Graphics/QualitySlider",
         "ExitPanel": base + "ExitBg/ExitPanel",
         "ExitBg": base + "ExitBg"},
        {"type": "ButtonsAnimator",
         "Buttons": [base + "SideButtons/" + b["name"] for b in side]},
    ])
    return scene([camera(), menu, player_controller, keyboard("Canvas/Play"), canvas])


# ---- level selection ----------------------------------------------------------------

SELECTION = "Selection"


def selection_call(operation, argument=None):
    return [call(SELECTION, "LevelSelection", operation, argument)]


def back_button(operation):
    # Below the top strip, where a banner may show.
    return round_button("Back", "icon_back", BLUE, selection_call(operation), (70, -120), None, 96,
                        (0, 1))


def panel_titles(title, subtitle):
    return [*shadowed_title("Title", title, 64, 900, 90, (0, 245)),
            label("Subtitle", subtitle, 28, 900, 40, (0, 185), CREAM, True)]


def level_tile(n):
    row, col = divmod(n - 1, 5)
    position = ((col - 2) * 180, 60 - row * 190)
    # One tap chooses the level and plays it.
    calls = selection_call("btnSelectLevel", n) + selection_call("Next")
    return obj(f"Level{n}", [rect(150, 150), image("level_tile", GREEN), button(calls)], [
        label("Number", str(n), 72, 140, 90, (0, 14), "#ffffff", True),
        label("Caption", "LEVEL", 22, 140, 30, (0, -42), "#ffffff", True),
        obj("selectImg", [rect(170, 170), image("select_tile", raycast=False)], active=False),
        obj("lock", [stretch(), image("lock_tile", raycast=False)]),
        unavailable_badge(140, -50),
    ], position=position)


def unavailable_badge(width, y):
    """Shown by the level selection on a level whose content is not there yet."""
    return obj("unavailable", [rect(width, 36), image("", "#27342be0", raycast=False)], [
        label("Label", "NOT YET AVAILABLE", 16, width, 34, (0, 0), "#ffffff", True)],
        position=(0, y), active=False)


def level_panel():
    tiles = [level_tile(n) for n in range(1, STORY_LEVELS + 1)]
    return obj("LevelPanel", [stretch()], [
        *panel_titles("STORY LEVELS", "Tap a level to play it"),
        back_button("LevelBack"),
        obj("Grid", [rect(900, 400)], tiles, position=(0, -60)),
    ], active=False)


def tour_card(i):
    animal, opened_by = TOURS[i]
    position = ((i - 2) * 228, 0)
    return obj(f"Tour{i + 1}", [rect(208, 250), image("tour_card", TEAL),
                                button(selection_call("btnSelectTourLevel", i))], [
        icon("icon_paw", 72, (0, 50)),
        label("Animal", animal, 32, 200, 44, (0, -20), "#ffffff", True),
        label("Caption", f"TOUR {i + 1}", 22, 200, 30, (0, -60), "#e6f4ef", True),
        label("Opens", f"after level {opened_by}", 18, 200, 26, (0, -88), "#e6f4ef"),
        obj("selectImg", [rect(228, 270), image("select_tour", raycast=False)], active=False),
        obj("lock", [stretch(), image("lock_tour", raycast=False)]),
        unavailable_badge(200, 102),
    ], position=position)


def tour_panel():
    cards = [tour_card(i) for i in range(len(TOURS))]
    return obj("TourPanel", [stretch()], [
        *panel_titles("ZOO TOURS", "Lead a school class through the zoo"),
        back_button("TourBack"),
        obj("Cards", [rect(1200, 280)], cards, position=(0, 20)),
        obj("InfoBox", [rect(960, 100), image("", "#0b1d14b8", raycast=False)], [
            obj("Info", [rect(920, 90), text(TOUR_HINT, 27, CREAM, False, "MiddleCenter", True)])
        ], position=(0, -175)),
        wide_button("Next", "START TOUR", ORANGE, selection_call("Next"), 400, 92, (0, -290),
                    "icon_play", 34) | {"active": False},
    ], active=False)


def mode_card(name, title, caption, picture, colour, mode, x):
    return obj(name, [rect(420, 300), image("mode_card", colour),
                      button(selection_call("ModeSelect", mode))], [
        icon(picture, 110, (0, 62)),
        label("Label", title, 54, 400, 70, (0, -38), "#ffffff", True),
        label("Caption", caption, 26, 400, 40, (0, -92), "#ffffff"),
    ], position=(x, -50))


def mode_panel():
    return obj("ModeSelectPanel", [stretch()], [
        backdrop(),
        *panel_titles("CHOOSE A MODE", "Rescue animals or show them to the children"),
        back_button("btn_back"),
        mode_card("Story", "STORY", f"{STORY_LEVELS} rescue missions", "icon_book", ORANGE, 0,
                  -240),
        mode_card("Tours", "ZOO TOURS", f"{len(TOURS)} guided visits", "icon_paw", TEAL, 1, 240),
    ])


def level_selection():
    base = "Canvas/"
    canvas = menu_canvas([
        backdrop("Backdrop", "#b7c4c9"),
        level_panel(),
        tour_panel(),
        # Over the level and tour panels, so that it slides back in over them.
        mode_panel(),
        focus_frame(),
    ])
    selection = obj(SELECTION, [{
        "type": "LevelSelection",
        "levels": [f"{base}LevelPanel/Grid/Level{n}" for n in range(1, STORY_LEVELS + 1)],
        "lockSprite": "lock_tile",
        "multipleLocks": False,
        "multipleLockSprite": [],
        "ModeSelectPanel": base + "ModeSelectPanel",
        "TourPanel": base + "TourPanel",
        "LevelPanel": base + "LevelPanel",
        "Buttons": [base + "ModeSelectPanel/Story", base + "ModeSelectPanel/Tours"],
        "TourLevel": [f"{base}TourPanel/Cards/Tour{i + 1}" for i in range(len(TOURS))],
        "tourInfo": TOUR_INFO,
        "tourLockInfo": TOUR_LOCK_INFO,
        "TourInfoText": base + "TourPanel/InfoBox/Info",
        "tourNextBtn": base + "TourPanel/Next",
    }])
    return scene([camera(), selection, keyboard("Canvas/ModeSelectPanel/Story"), canvas])


# ---- output ---------------------------------------------------------------------------

def compact(value, indent=0, lead=0, width=120):
    """JSON with every value that fits on its line kept on one line; `lead` is
    what the line already holds before the value."""
    one = json.dumps(value)
    if lead + len(one) <= width or not isinstance(value, (dict, list)) or not value:
        return one
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = []
        for k, v in value.items():
            head = f"{pad}{json.dumps(k)}: "
            items.append(head + compact(v, indent + 2, len(head), width))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + compact(v, indent + 2, len(pad), width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(path, doc):
    Path(path).write_text(compact(doc) + "\n")
    print(path)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content" / "scenes"
    write(out / "MainMenu.json", main_menu())
    write(out / "LevelSelection.json", level_selection())


if __name__ == "__main__":
    main()
