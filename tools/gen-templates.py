#!/usr/bin/env python3
# Writes the screen templates of both themes and the start and theme scenes from one layout per screen and
# the text colours of each theme of tools/palette.py (pictures come from each theme's own picture folder by
# name). Run: tools/gen-templates.py resources (or tools/gen-resources.py for every generator)
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import THEMES  # noqa: E402
from templatelib import at, image, node, stretch, text_component, write  # noqa: E402

MADE_BY = "tools/gen-templates.py"


def text(value, size, color, align="MiddleCenter", bold=False, text_id=None, wrap=True, fit=None):
    return text_component(size, color, text_id, value, align, bold, wrap, fit)


def button(name, rect, sprite, label, label_color, size=34, children=()):
    kids = list(children)
    if label is not None:
        # Button labels stay on one line and shrink to the button when a language runs long.
        kids.append(node("Text", stretch(), [text(label, size, label_color, bold=True, wrap=False, fit=round(size * 0.6))]))
    return node(name, rect, [image(sprite), {"type": "UIButton", "sound": "btn"}], kids)


def loading(s):
    return node("LoadingUI", stretch(), children=[
        node("BG", stretch(), [image("bg_menu", raycast=True)]),
        node("Panel", at(0, 40, 600, 520), children=[
            node("Logo", at(0, 110, 360, 200), [image("title_logo", raycast=False)]),
            node("Title", at(0, -40, 560, 90), [text("Tenfold", 64, s["ink"], bold=True)]),
            node("Dots", at(0, -150, 160, 40), [image("loading_dots", raycast=False)]),
            node("Tip", at(0, -220, 560, 60), [text("", 30, s["soft_ink"], text_id=6018)]),
        ]),
    ])


def message_box(s):
    return node("MessageBoxUI", stretch(), children=[
        node("Mask", stretch(), [image(None, s["mask_light"])]),
        node("BG", at(0, 0, 600, 480), [image("panel")], children=[
            node("Content", at(0, 60, 520, 220), [text("", 34, s["ink"], fit=26)]),
            button("Yes", at(-135, -150, 240, 84), "btn_primary", "", s["on_primary"]),
            button("No", at(135, -150, 240, 84), "btn_light", "", s["ink"]),
            button("Close", at(262, 202, 72, 72), "icon_close", None, s["ink"]),
        ]),
    ])


def hint(s):
    # Content holds the toasts; HintItem is the inactive pattern they are copied from (its background size
    # is the smallest toast, its colours the ones a toast fades in to).
    item = node("HintItem", at(0, 0, 420, 64), active=False, children=[
        node("BG", at(0, 0, 420, 64), [image("toast", raycast=False)]),
        node("Text", at(0, 0, 400, 64), [text("", 28, "#FFFFFF")]),
    ])
    # A toast stands 300 units above the bottom of the portrait: clear of the menu's icon row and the game
    # screen's buttons, even when a long text makes it three lines tall.
    return node("HintUI", stretch(), children=[node("Content", at(0, -270, 640, 64), children=[item])])


def menu(s):
    modes = [("Classic", "mode_classic", 6100), ("Dynamic", "mode_dynamic", 6101), ("Easy", "mode_easy", 6103),
             ("Survival", "mode_survival", 6102)]
    mode_buttons = []
    for i, (label, icon, tid) in enumerate(modes):
        mode_buttons.append(node(label, at(0, 180 - i * 124, 480, 104), [image("btn_mode"), {"type": "UIButton", "sound": "btn"}], [
            node("Icon", at(-180, 3, 72, 72), [image(icon, raycast=False)]),
            node("Text", at(10, 3, 300, 80), [text(label, 38, s["on_primary"], text_id=tid, wrap=False, fit=24)]),
            node("Tip", at(192, 4, 64, 64), [image("dlg_icon_info"), {"type": "UIButton", "sound": "btn"}]),
        ]))
    side = [("Rank", "icon_statistics", 6110), ("Setting", "icon_settings", 6113),
            ("LeaderBoard", "icon_leaderboard", 6112), ("Achieve", "icon_achievement", 6111)]
    side_buttons = []
    for i, (name, icon, caption) in enumerate(side):
        side_buttons.append(node(name, at(-240 + i * 160, 20, 96, 96), [image(icon), {"type": "UIButton", "sound": "btn"}], [
            node("Caption", at(0, -74, 168, 36), [text("", 21, s["soft_ink"], text_id=caption, wrap=False, fit=14)]),
        ]))
    return node("MenuUI", stretch(), children=[
        node("BG", stretch(), [image("bg_menu")]),
        node("Title", at(0, -230, 600, 320, anchor=(0.5, 1)), children=[
            node("Logo", at(0, 50, 360, 200), [image("title_logo", raycast=False)]),
            node("Name", at(0, -100, 600, 90), [text("Tenfold", 66, s["ink"], bold=True)]),
        ]),
        node("Modes", at(0, -60, 560, 520), children=mode_buttons),
        node("Best", at(0, -372, 520, 56), children=[
            node("Label", at(-80, 0, 300, 56), [text("", 30, s["soft_ink"], align="MiddleRight", text_id=6115)]),
            node("Score", at(184, 0, 200, 56), [text("0", 36, s["ink"], align="MiddleLeft", bold=True)]),
        ]),
        node("Bottom", at(0, 170, 680, 200, anchor=(0.5, 0)), children=side_buttons),
    ])


def main_scene():
    canvases = [node(n, stretch(), [{"type": "Canvas", "sortOrder": o}]) for n, o in
                [("BottomCanvas", 10), ("MiddleCanvas", 20), ("TopCanvas", 30)]]
    return {"roots": [node("Main"), node("UIRoot", stretch(), children=[node("UICamera")] + canvases)]}


def theme_scene(s):
    # The board objects come from the game screen's templates (tools/gen-gamescreen.py) in Scenes/<board>/.
    boards = [{"template": f"{s['board']}/{name}.json"} for name in
              ("Map_Classic", "Map_NewClassic", "Map_Survival", "Map_Bottom", "Map_Top", "BoardStar", "LevelConfig")]
    return {"roots": [
        node("ThemeBG", stretch(), [{"type": "Canvas", "sortOrder": 0}], [node("BG", stretch(), [image(None, s["light"], raycast=False)])]),
    ] + boards + [node("LvCamera")]}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for s in THEMES:
        for name, build in [("LoadingUI", loading), ("MessageBoxUI", message_box), ("HintUI", hint), ("MenuUI", menu)]:
            write(os.path.join(root, s["ui"], name + ".json"), build(s), MADE_BY)
        write(os.path.join(root, "Scenes", s["scene"] + ".json"), theme_scene(s), MADE_BY)
    write(os.path.join(root, "Scenes", "Main.json"), main_scene(), MADE_BY)


if __name__ == "__main__":
    main()
