"""The controls screen of the player's settings (main menu and pause panel):
a layer over the settings panel with a row per input (its caption, key,
other key and gamepad cells), a message line, RESET TO DEFAULTS and BACK.
Run by the ControlsScreen component on the settings object; the rows are
filled from the player's bindings, and rows beyond the inputs stay hidden.

Used by tools/gen_menu_scenes.py (player_settings)."""

ROWS = 20  # two columns of ten; the input map has 18 bindable actions
ROWS_PER_COLUMN = 10
COLUMN_X = (-300, 300)
FIRST_ROW_Y = 185
ROW_STEP = 40
CELLS = (("Key", -20), ("AltKey", 100), ("Pad", 220))
CELL_W, CELL_H = 114, 36
COMPONENT = "ControlsScreen"


def controls_call(operation, argument=None):
    c = {"target": "Settings", "component": COMPONENT, "operation": operation}
    if argument is not None:
        c["argument"] = str(argument)
    return [c]


def controls_layer(bg_path, m):
    """The layer (hidden at the start) under `bg_path`, and the component that runs it;
    `m` is the module of the menus' building blocks."""
    layer_path = f"{bg_path}/ControlsBg"
    panel_path = layer_path + "/ControlsPanel"
    children = [m.label("Header", "CONTROLS", 40, 600, 56, (0, 272), m.INK, True)]
    for c, x in enumerate(COLUMN_X):
        for caption, (name, dx) in zip(("KEY", "OTHER KEY", "GAMEPAD"), CELLS):
            children.append(m.label(f"Heading{c}{name}", caption, 18, CELL_W + 10, 30,
                                    (x + dx, 228), "#5b6660", True))
    rows = []
    for i in range(ROWS):
        column, line = divmod(i, ROWS_PER_COLUMN)
        cells = [m.label("Caption", "", 20, 205, 36, (-182, 0), m.INK, True, "MiddleLeft")]
        for j, (name, dx) in enumerate(CELLS):
            colour = m.GREEN if name == "Pad" else m.BLUE
            cells.append(m.wide_button(name, "-", colour, controls_call("Pick", i * 3 + j),
                                       CELL_W, CELL_H, (dx, 0), size=18))
        children.append(m.obj(f"Row{i}", [m.rect(580, 40)], cells,
                              position=(COLUMN_X[column], FIRST_ROW_Y - line * ROW_STEP)))
        rows.append(f"{panel_path}/Row{i}")
    children += [
        m.label("Message", "", 22, 1150, 36, (0, -218), "#5b6660", True),
        m.wide_button("Reset", "RESET TO DEFAULTS", m.RED, controls_call("ResetDefaults"), 380,
                      60, (-200, -270), size=26),
        m.wide_button("Back", "BACK", m.ORANGE, controls_call("Close"), 240, 60, (220, -270),
                      size=26),
    ]
    panel = m.obj("ControlsPanel", [m.rect(1220, 620), m.image("menu_panel", m.CREAM)],
                  children, position=(0, -30))
    layer = m.obj("ControlsBg", [m.stretch(), m.image("", "#000000a0")], [panel], active=False)
    component = {"type": COMPONENT, "screen": layer_path, "rows": rows,
                 "message": panel_path + "/Message"}
    return layer, component
