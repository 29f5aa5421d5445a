#!/usr/bin/env python3
# Writes the tutorial's resources for both themes: the tutorial boards (Templates/Guide/Map_Tutorial.json and
# Map_Tutorial_pink.json) with the tutorial script and the pointing finger's animations, the GuideUI overlay
# template and the pictures they use. The board's cells and rows are laid out as on the game's endless board
# (tools/gen-gamescreen.py), so the finger's animations point at the cells the script names.
# Run: tools/gen-guide.py resources (or tools/gen-resources.py for every generator)
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from palette import THEMES  # noqa: E402
from templatelib import at, image, node, pill_button_picture, stretch, svg, text_component, write  # noqa: E402

_spec = importlib.util.spec_from_file_location("gamescreen", os.path.join(HERE, "gen-gamescreen.py"))
gamescreen = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(gamescreen)

MADE_BY = "tools/gen-guide.py"

CELL_W, ROW_H, BOARD_W = gamescreen.CELL_W, gamescreen.ROW_H, gamescreen.BOARD_W
BOARD_Y = -20        # the board's centre, a little below the screen's, between the tip texts and the buttons
BOARD_ROWS = 4       # rows in sight; every board of the script fits
BOARD_H = BOARD_ROWS * ROW_H
TEMPLATE_NAMES = {"UI": "Map_Tutorial", "UI_pink": "Map_Tutorial_pink"}

# ---------------------------------------------------------------- the script
# Boards are 9 numbers a row; a negative number is a crossed-out cell. Merges are pairs of cell indices
# (9 x row + column), made in order; a tip shows before the merge at its index. Texts: 7000-7025.
STEPS = [
    # Equal numbers.
    dict(nums=[4, 5, 5, 2, 1, 3, 8, 6, 1], merges=[(1, 2)], tips=[(0, 7000, 7001)]),
    # Two numbers that add up to ten.
    dict(nums=[6, 2, 3, 7, 1, 4, 9, 5, 8], merges=[(2, 3)], tips=[(0, 7002, 7003)]),
    # Neighbours below and on the diagonal.
    dict(nums=[1, 6, 3, 9, 4, 7, 2, 5, 8,
               9, 5, 1, 7, 6, 3, 8, 1, 4], merges=[(4, 13), (2, 12)], tips=[(0, 7004, 7005)]),
    # Crossed-out cells are skipped.
    dict(nums=[8, -3, -6, -1, 2, 5, 4, 7, 1], merges=[(0, 4)], tips=[(0, 7006, 7007)]),
    # The end of a row joins the start of the next.
    dict(nums=[2, 9, 3, 6, 1, 5, 8, 4, 7,
               3, 1, 5, 2, 9, 6, 1, 5, 4], merges=[(8, 9)], tips=[(0, 7008, 7009)]),
    # A cleared row goes.
    dict(nums=[-4, -7, 6, -2, -8, 4, -1, -9, -3,
               5, 2, 9, 1, 3, 8, 6, 2, 7], merges=[(2, 5)], tips=[(0, 7010, 7011)]),
]
# Only threes and sevens: any two neighbours pair, so the free board can always be cleared whatever the
# player takes first (the tutorial offers no add).
WIN_STEP = dict(nums=[3, 7, 7, 3, 3, 7, 3, 7, 7,
                      7, 3, 3, 7, 7, 3, 7, 3, 3], title=7022, content=7023)
# Prop lessons and closing tips, kept with the script; the tutorial as played does not run them.
PROP_NUMS = [2, 8, 5, 1, 6, 3, 9, 4, 7]
PROP_STEPS = [dict(Button=1, TipTitleID=7014, TipContentID=7015, MergeList=[[0, 1]], UseProp=True),
              dict(Button=2, TipTitleID=7016, TipContentID=7017, MergeList=[], UseProp=True),
              dict(Button=0, TipTitleID=7012, TipContentID=7013, MergeList=[], UseProp=False)]
CONTENT_TIPS = [(0, 7018, 7019), (1, 7020, 7021), (2, 7024, 7025)]


def finger_state(a, b):
    return f"Tap_{a}_{b}"


def tips(rows):
    return [{"MergeIndex": i, "TitleID": t, "ContentID": c} for i, t, c in rows]


def script():
    return {
        "MergeTutorial": [{"Nums": s["nums"], "MergeList": [list(m) for m in s["merges"]],
                           "MergeFingerAnim": [finger_state(a, b) for a, b in s["merges"]],
                           "TipList": tips(s["tips"])} for s in STEPS],
        "PropTutorialNums": PROP_NUMS,
        "PropTutorial": PROP_STEPS,
        "ContentTutorial": {"TipList": tips(CONTENT_TIPS)},
        "WinStep": {"Nums": WIN_STEP["nums"], "TipTitleID": WIN_STEP["title"], "TipContentID": WIN_STEP["content"]},
    }


# ---------------------------------------------------------------- the finger
FINGER_W, FINGER_H = 84, 104
FINGER_TIP = (30, 6)  # the fingertip in the picture, from its top-left corner


def cell_point(index):
    # Where the fingertip rests on a cell: a little below and right of its centre, so the digit stays in view.
    # In the units of the row content, from its top-left corner (y up).
    row, col = divmod(index, 9)
    return col * CELL_W + CELL_W / 2 + 14, -(row * ROW_H + ROW_H / 2 + 14)


def tap_state(a, b):
    # Press the first cell, glide to the second, press it, rest, and again.
    (ax, ay), (bx, by) = cell_point(a), cell_point(b)
    pos = [[0, ax, ay - 30], [0.3, ax, ay], [0.7, ax, ay], [1.2, bx, by], [1.6, bx, by], [2.2, bx, by - 30], [2.4, ax, ay - 30]]
    scale = [[0, 1], [0.35, 1], [0.45, 0.82], [0.6, 1], [1.3, 1], [1.4, 0.82], [1.55, 1], [2.4, 1]]
    alpha = [[0, 0], [0.25, 1], [2.05, 1], [2.3, 0], [2.4, 0]]
    return {"duration": 2.4, "loop": True, "tracks": [
        {"path": "", "property": "pos", "keys": pos},
        {"path": "", "property": "scale", "keys": scale},
        {"path": "", "property": "alpha", "keys": alpha}]}


def finger():
    states = {}
    for s in STEPS:
        for a, b in s["merges"]:
            states[finger_state(a, b)] = tap_state(a, b)
    pivot = (FINGER_TIP[0] / FINGER_W, 1 - FINGER_TIP[1] / FINGER_H)
    hand = node("Hand", at(0, 0, FINGER_W, FINGER_H, anchor=(0, 1), pivot=pivot),
                [image("guide_finger", raycast=False), {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False},
                 {"type": "Animator", "states": states}], active=False)
    # Hung from the top-left corner of the rows, where the first cell starts.
    return node("Finger", at(0, 0, 0, 0, anchor=(0, 1), pivot=(0, 1)), children=[hand])


# ---------------------------------------------------------------- templates
def find(tree, name):
    if tree.get("name") == name:
        return tree
    for child in tree.get("children", []):
        hit = find(child, name)
        if hit:
            return hit
    return None


def tutorial_board(s):
    # The game's endless board, smaller and lower, with the script and the finger.
    cell = find(gamescreen.board_classic(s), "NumItem")
    board = lambda w, h: at(0, BOARD_Y, w, h)
    margin = gamescreen.STAR_MARGIN
    return node("Map_Tutorial", stretch(), [
        {"type": "Canvas", "sortOrder": 6},
        {"type": "TutorialBoard", "config": script(), "finger": "Scroll View/Finger/Hand"}], [
        node("BoardBG", board(BOARD_W + 12, BOARD_H + 12), [image("board_bg_guide", raycast=False)]),
        node("Scroll View", board(BOARD_W, BOARD_H), [
            {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport", "movementType": "Clamped",
             "scrollSensitivity": 120},
            {"type": "UIDynamic", "maxPerLine": 9, "cellWidth": CELL_W, "cellHeight": ROW_H, "viewCount": BOARD_ROWS + 4,
             "itemFadeIn": True, "scrollRect": ".", "content": "Viewport/Content", "template": "Templates/NumItem"},
            {"type": "BoardRowView"}], [
            node("Viewport", {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [2 * margin, 0]},
                 [image(None, "#FFFFFF00"), {"type": "RectMask"}], [
                node("Content", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "pos": [margin, 0],
                                 "size": [BOARD_W, BOARD_H]}, children=[gamescreen.grid_lines(s)])]),
            node("Templates", stretch(), children=[cell], active=False),
            finger(),
        ]),
    ])


def text(size, color, text_id=None, value="", align="MiddleCenter", bold=False, wrap=True, fit=None):
    return text_component(size, color, text_id, value, align, bold, wrap, fit)


def guide_ui(s):
    xs = {"Boom": -282, "Tip": -141, "Add": 0, "Undo": 282}
    rb = gamescreen.round_button
    normal = [
        rb("Boom", xs["Boom"], "icon_bomb", s),
        rb("Tip", xs["Tip"], "icon_hint", s),
        rb("Undo", xs["Undo"], "icon_undo", s),
        node("Add", at(xs["Add"], 8, 136, 136), [image("btn_add"), {"type": "UIButton", "sound": "btn"},
                                                   gamescreen.guide_animator()], [
            node("Icon", at(0, 0, 72, 72), [image("icon_add", raycast=False)])]),
    ]
    pill = lambda name, x, y, w, h, sprite, tid, color, anchor: node(
        name, at(x, y, w, h, anchor=anchor), [image(sprite), {"type": "UIButton", "sound": "btn"}], [
            node("Text", stretch(), [text(30, color, tid, bold=True, wrap=False, fit=18)])])
    top = (0.5, 1)
    return node("GuideUI", stretch(), children=[
        node("TextBG", at(0, -171, 680, 210, anchor=top), [image("guide_panel", raycast=False)]),
        # Parked off to the right until the first tip slides them in.
        node("Title", at(600, -104, 600, 60, anchor=top), [text(42, s["ink"], bold=True, wrap=False, fit=26)]),
        node("Content", at(600, -201, 620, 110, anchor=top), [text(28, s["soft_ink"], fit=20)]),
        node("Close", at(-84, -38, 140, 52, anchor=(1, 1)), [image("guide_skip"), {"type": "UIButton", "sound": "btn"}], [
            node("Text", stretch(), [text(26, s["ink"], 6011, bold=True, wrap=False, fit=16)])]),
        # The bar comes with the buttons, on the free board.
        node("NormalBtn", at(0, 100, 720, 160, anchor=(0.5, 0)), [{"type": "CanvasGroup", "alpha": 0}], [
            node("BottomBar", at(0, gamescreen.BOARD_BOTTOM / 2 - 8 - 100, 720, gamescreen.BOARD_BOTTOM - 16),
                 [image("bottombar", raycast=False)])] + normal),
        pill("Next", 0, 290, 320, 88, "guide_next", 6010, s["on_primary"], (0.5, 0)),
    ])


def pictures(s):
    p = {}
    bw, bh = BOARD_W + 12, BOARD_H + 12
    p["board_bg_guide"] = svg(bw, bh, f'<rect x="1" y="1" width="{bw - 2}" height="{bh - 2}" rx="22" fill="{s["panel"]}" '
                                      f'stroke="{s["board_edge"]}" stroke-width="2"/>')
    p["guide_panel"] = svg(680, 210, f'<rect x="2" y="6" width="676" height="202" rx="30" fill="{s["board_edge"]}"/>'
                                     f'<rect x="2" y="2" width="676" height="200" rx="30" fill="{s["board_light"]}"/>')
    p["guide_skip"] = pill_button_picture(s["light"], s["soft"], 140, 52)
    p["guide_next"] = pill_button_picture(s["primary"], s["primary_dark"], 320, 88)
    # A pointing hand: the index finger up, the fist below, white with the theme's ink as outline.
    p["guide_finger"] = svg(FINGER_W, FINGER_H,
                            f'<g fill="#FFFFFF" stroke="{s["ink"]}" stroke-width="4" stroke-linejoin="round">'
                            '<path d="M22 50V14a8 8 0 0 1 16 0v34"/>'
                            '<path d="M38 46a8 8 0 0 1 16 0v6a8 8 0 0 1 16 0v8a7 7 0 0 1 12 4v14c0 14-10 24-26 24h-8'
                            'c-12 0-20-6-26-16L6 70a8 8 0 0 1 13-9l3 5V50"/>'
                            '</g>'
                            f'<path d="M46 60v12M60 62v10M72 66v8" stroke="{s["soft_ink"]}" stroke-width="3" stroke-linecap="round"/>')
    return p


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for s in THEMES:
        write(os.path.join(root, "Templates", "Guide", TEMPLATE_NAMES[s["ui"]] + ".json"), tutorial_board(s), MADE_BY)
        write(os.path.join(root, s["ui"], "GuideUI.json"), guide_ui(s), MADE_BY)
        for name, body in pictures(s).items():
            write(os.path.join(root, s["img"], name + ".svg"), body, MADE_BY)


if __name__ == "__main__":
    main()
