#!/usr/bin/env python3
# Writes the game screen's resources for both themes: the board objects of the theme scenes (included by
# Scenes/Theme01.json and Theme02.json), the GameUI and FlyPropUI screen templates, the rank icon templates
# and the SVG pictures they use (digits, buttons, badges, rank medals, board effects, the scroll stick).
# Run: tools/gen-gamescreen.py resources (or tools/gen-resources.py for every generator)
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import THEMES  # noqa: E402
from templatelib import at, image, node, stretch, svg, text_component, write  # noqa: E402

MADE_BY = "tools/gen-gamescreen.py"


ROW_H = 60
CELL_W = 76
BOARD_W = 9 * CELL_W  # 684
BOARD_TOP = 210       # space above the board for the top bar
BOARD_BOTTOM = 210    # space below the board for the buttons
STAR_MARGIN = 8       # room left and right of the cells for the stars on the board's edge
# How far the board's frame reaches past the cells: the view's clip lies wholly on the frame's plain sheet,
# clear of its rounded corners, so the view's own backdrop of the sheet's colour meets the frame unseen.
FRAME_X = STAR_MARGIN + 6
FRAME_Y = 6
FRAME_RADIUS = 12


def text(value, size, color, align="MiddleCenter", bold=False, text_id=None, wrap=False):
    # The game screen's texts stay on one line unless asked.
    return text_component(size, color, text_id, value, align, bold, wrap)


def group(alpha=1.0):
    return {"type": "CanvasGroup", "alpha": alpha}


def guide_animator():
    # "TipBtns": the button bounces to call the player; "TipBtns_idle": back at rest.
    return {"type": "Animator", "states": {
        "TipBtns": {"duration": 0.9, "loop": True, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.2, 1.14], [0.4, 0.96], [0.55, 1.06], [0.7, 1], [0.9, 1]]}]},
        "TipBtns_idle": {"duration": 0.1, "tracks": [{"path": "", "property": "scale", "keys": [[0, 1], [0.1, 1]]}]},
    }}


def round_button(name, x, icon, s, size=112, extra=(), active=None, label_id=None):
    kids = [node("Icon", at(0, 6 if label_id else 0, size * 0.5, size * 0.5), [image(icon, raycast=False)])]
    if label_id:
        kids.append(node("Label", at(0, -size * 0.3, size, 26), [text("", 19, s["soft_ink"], text_id=label_id)]))
    kids += list(extra)
    return node(name, at(x, 0, size, size), [image("btn_round"), {"type": "UIButton", "sound": "btn"}, guide_animator()],
                kids, active=active)


def count_badge(name, x, y, s):
    # The count sits on a small disc at the button's upper right.
    return node(name, at(x, y, 48, 40), [text("", 24, "#FFFFFF", bold=False)])


def game_ui(s):
    xs = {"Boom": -282, "Tip": -141, "Add": 0, "Swap": 141, "Undo": 282}
    badge_dx, badge_dy = 40, 40
    normal = [
        round_button("Tip", xs["Tip"], "icon_hint", s, extra=[node("Badge", at(badge_dx, badge_dy, 44, 44), [image("badge", raycast=False)])]),
        round_button("Boom", xs["Boom"], "icon_bomb", s, extra=[node("Badge", at(badge_dx, badge_dy, 44, 44), [image("badge", raycast=False)])]),
        round_button("Swap", xs["Swap"], "icon_swap", s, extra=[node("Badge", at(badge_dx, badge_dy, 44, 44), [image("badge", raycast=False)])]),
        round_button("Undo", xs["Undo"], "icon_undo", s, extra=[node("Badge", at(badge_dx, badge_dy, 44, 44), [image("badge", raycast=False)])]),
        node("Add", at(xs["Add"], 8, 136, 136), [image("btn_add"), {"type": "UIButton", "sound": "btn"}, guide_animator()], [
            node("Icon", at(0, 0, 72, 72), [image("icon_add", raycast=False)])]),
        node("Refresh", at(xs["Add"], 8, 136, 136), [image("btn_add"), {"type": "UIButton", "sound": "btn"}, guide_animator()], [
            node("Icon", at(0, 0, 72, 72), [image("icon_refresh", raycast=False)])], active=False),
        node("AddCount", at(xs["Add"] + 48, 56, 48, 48), [image("badge", raycast=False)], [
            node("AddCount", stretch(), [text("4", 26, "#FFFFFF")])]),
        node("TipGroup", stretch(), [group()], [
            count_badge("TipCount", xs["Tip"] + badge_dx, badge_dy, s),
            count_badge("BoomCount", xs["Boom"] + badge_dx, badge_dy, s),
            count_badge("SwapCount", xs["Swap"] + badge_dx, badge_dy, s),
            count_badge("UndoCount", xs["Undo"] + badge_dx, badge_dy, s),
        ]),
    ]
    bar_button = lambda name, x, sprite, tid, color, w=250: node(name, at(x, 0, w, 88), [image(sprite), {"type": "UIButton", "sound": "btn"}], [
        node("Text", stretch(), [text("", 32, color, text_id=tid)])])
    fly_score = node("FlyScoreControl", stretch(), children=[
        node("Item", at(0, 0, 200, 70), [group(), {"type": "Animator", "states": {"FlyScore": {"duration": 0.9, "tracks": [
            {"path": "", "property": "posY", "keys": []},
            {"path": "Score", "property": "posY", "keys": [[0, 0], [0.9, 90]]},
            {"path": "Score", "property": "scale", "keys": [[0, 0.6], [0.15, 1.25], [0.3, 1.0]]},
            {"path": "", "property": "alpha", "keys": [[0, 1], [0.55, 1], [0.9, 0]]}]}}}], [
            node("Score", at(0, 0, 200, 70), [text("+0", 44, s["board_accent"], bold=True)])])])
    # Empty key lists are not allowed: drop the placeholder track.
    fly_score["children"][0]["components"][1]["states"]["FlyScore"]["tracks"].pop(0)
    return node("GameUI", stretch(), children=[
        node("TopBar", at(0, -BOARD_TOP / 2 + 6, 720, BOARD_TOP - 12, anchor=(0.5, 1)), [image("topbar", raycast=False)]),
        node("Pause", at(66, -66, 84, 84, anchor=(0, 1)), [image("btn_round"), {"type": "UIButton", "sound": "btn"}], [
            node("Icon", at(0, 0, 40, 40), [image("icon_pause", raycast=False)])]),
        node("TimerIcon", at(-90, -52, 30, 30, anchor=(0.5, 1)), [image("icon_clock", raycast=False)]),
        node("Timer", at(10, -52, 160, 44, anchor=(0.5, 1)), [text("0:00:00", 32, s["soft_ink"], align="MiddleLeft")]),
        node("ScoreBG", at(0, -132, 300, 70, anchor=(0.5, 1)), [image("score_bg", raycast=False)]),
        node("Score", at(0, -132, 300, 70, anchor=(0.5, 1)), [text("0", 46, s["ink"], bold=True)]),
        # Dynamic's score multiple ("x3") beside the score it multiplies; shown in Dynamic only.
        node("Multiple", at(202, -132, 92, 50, anchor=(0.5, 1)), [image("multiple_bg", raycast=False)], [
            node("Text", stretch(), [text_component(30, s["warm_ink"], None, "<b>x1</b>", wrap=False, fit=16)])], active=False),
        node("RankItem", at(-126, -66, 200, 76, anchor=(1, 1)), [image(None, "#00000000"), {"type": "UIButton", "sound": "btn"}], [
            node("Icon", at(-70, 0, 60, 60)),
            node("Bar", at(28, -2, 120, 16), [image("bar_bg", raycast=False)], [
                node("Fill", {"anchorMin": [0, 0], "anchorMax": [0.3, 1], "pos": [0, 0], "size": [0, 0], "pivot": [0, 0.5]},
                     [image("bar_fill", raycast=False, slice=8)])]),
            node("Num", at(28, -30, 160, 30), [group(0)], [node("Text", stretch(), [text("0/0", 20, s["soft_ink"])])]),
        ]),
        node("Box", at(-52, -142, 52, 52, anchor=(1, 1)), [image("icon_box", raycast=False)]),
        node("BoxTip", at(-52, -150, 72, 84, anchor=(1, 1)), [image(None, "#00000000"), {"type": "UIButton", "sound": "btn"}]),
        # The gift box's progress: today's videos towards the box, as a bar and "2/5" (or that it can be
        # opened, or comes again tomorrow). The fill grows from the bar's left end.
        node("BoxBar", at(-52, -176, 64, 10, anchor=(1, 1)), [image("bar_bg", raycast=False, slice=5)]),
        node("BoxProgressfg", at(-84, -176, 64, 10, anchor=(1, 1), pivot=(0, 0.5)), [image("bar_fill", raycast=False, slice=5)]),
        node("BoxProgress", at(-52, -193, 96, 22, anchor=(1, 1)), [text_component(16, s["soft_ink"], None, "", wrap=False, fit=10)]),
        # The reward wheel's tile: the wheel offer's icon (an icon template placed under "Icon") and its name,
        # left of the Classic level panel.
        node("Roulette", at(34, -148, 56, 56, anchor=(0, 1)), [image(None, "#00000000"), {"type": "UIButton", "sound": "btn"}], [
            node("Icon", at(0, 0, 46, 46)),
            # Wider than the tile and kept off the window's left edge, so the longest name stays whole.
            node("Name", at(14, -38, 96, 20), [text_component(14, s["soft_ink"], None, "", wrap=False, fit=9)])]),
        node("BottomBar", at(0, BOARD_BOTTOM / 2 - 8, 720, BOARD_BOTTOM - 16, anchor=(0.5, 0)), [image("bottombar", raycast=False)]),
        node("NormalBtn", at(0, 100, 720, 160, anchor=(0.5, 0)), [group()], normal),
        node("BoomBtn", at(0, 100, 720, 160, anchor=(0.5, 0)), [group(0)], [
            node("Hint", at(0, 70, 640, 36), [text("", 24, s["soft_ink"], text_id=6220)]),
            bar_button("Cancel", -150, "btn_light_wide", 6002, s["ink"]),
            bar_button("Submit", 150, "btn_primary_wide", 6021, "#FFFFFF")]),
        node("SwapBtn", at(0, 100, 720, 160, anchor=(0.5, 0)), [group(0)], [
            node("Hint", at(0, 70, 640, 36), [text("", 24, s["soft_ink"], text_id=6221)]),
            bar_button("SwapCancel", 0, "btn_light_wide", 6002, s["ink"])]),
        fly_score,
    ])


def fly_prop_ui(s):
    icons = [("Icon_Tip", "icon_hint"), ("Icon_Bomb", "icon_bomb"), ("Icon_Undo", "icon_undo"), ("Icon_Swap", "icon_swap")]
    return node("FlyPropUI", stretch(), children=[
        node(name, at(0, 0, 84, 84), [image(sprite, raycast=False)], active=False) for name, sprite in icons])


def grid_lines(s):
    # The grid lines over the whole view, behind the cells: the first child of the content, moving with the rows.
    return node("Grid", stretch(), [{"type": "NumGrid", "view": "../..", "color": s["board_line"], "lineWidth": 2, "columns": 9}])


def board_classic(s):
    cell = node("NumItem", at(0, 0, CELL_W, ROW_H, anchor=(0, 1), pivot=(0, 1)), [
        {"type": "InteractableImage"},
        {"type": "NumItem", "bg": "BG", "num": "Num", "index": "Index", "selectColor": s["select"], "tipColor": s["tip"]}], [
        node("BG", at(0, 0, CELL_W - 8, ROW_H - 6), [image("cell_select", raycast=False)], active=False),
        node("Num", at(0, 0, 46, 46), [image(None, raycast=False)]),
        node("Index", at(0, -20, CELL_W, 16), [text("", 12, s["soft_ink"])], active=False),
    ])
    board_h = 1280 - BOARD_TOP - BOARD_BOTTOM
    return node("Map_Classic", stretch(), [{"type": "Canvas", "sortOrder": 5}, group(0), {"type": "MapHolder", "boards": "endless"}], [
        node("BoardBG", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, (BOARD_BOTTOM - BOARD_TOP) / 2],
                         "size": [-(720 - BOARD_W) + 2 * FRAME_X, -(BOARD_TOP + BOARD_BOTTOM) + 2 * FRAME_Y]},
             [image("board_bg", raycast=False, slice=30)]),
        node("Scroll View", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, (BOARD_BOTTOM - BOARD_TOP) / 2],
                             "size": [-(720 - BOARD_W), -(BOARD_TOP + BOARD_BOTTOM)]},
             [{"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport", "movementType": "Elastic",
               "scrollSensitivity": 120},
              {"type": "UIDynamic", "maxPerLine": 9, "cellWidth": CELL_W, "cellHeight": ROW_H, "viewCount": 19,
               "itemFadeIn": True, "scrollRect": ".", "content": "Viewport/Content", "template": "Templates/NumItem",
               "appendSize": [0, 12]},
              {"type": "BoardRowView"}], [
                 # The clip reaches past the cells, so the stars on the outer crossings show whole. Its opaque
                 # backdrop in the sheet's colour lets a scroll move the board's pixels instead of drawing them.
                 node("Viewport", {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [2 * STAR_MARGIN, 0]},
                      [image(None, s["panel"]), {"type": "RectMask"}], [
                     node("Content", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "pos": [STAR_MARGIN, 0], "size": [BOARD_W, board_h]},
                          children=[grid_lines(s)])]),
                 node("Templates", stretch(), children=[cell], active=False),
             ]),
        # The board's own rectangle: the board mask takes its place and size at every game start.
        node("MapGrid", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, (BOARD_BOTTOM - BOARD_TOP) / 2],
                         "size": [-(720 - BOARD_W), -(BOARD_TOP + BOARD_BOTTOM)]}),
    ])


def board_new_classic(s):
    return node("Map_NewClassic", stretch(), [{"type": "Canvas", "sortOrder": 11}, group(0), {"type": "MapHolder", "boards": "newClassic"}], [
        node("Panel", at(0, -132, 720, 70, anchor=(0.5, 1)), children=[
            node("Level", at(-200, 0, 200, 56), [image("score_bg", raycast=False)], [
                node("Text", stretch(), [text("", 30, s["ink"], bold=False)])]),
            node("Score", at(0, 0, 200, 60), [text("0", 46, s["ink"], bold=True)]),
            node("Best", at(200, 0, 200, 56), children=[
                node("Label", at(-40, 0, 100, 40), [text("", 22, s["soft_ink"], text_id=6206)]),
                node("Value", at(40, 0, 100, 40), [text("0", 28, s["soft_ink"], align="MiddleLeft")])]),
            # At the record, the trophy takes the best's place and carries the record itself.
            node("Cup", at(120, 0, 48, 48), [image("icon_cup", raycast=False)], [
                node("Value", at(82, 0, 110, 40), [text_component(28, s["warm_ink"], None, "0", align="MiddleLeft", wrap=False, fit=16)])],
                 active=False),
        ]),
    ])


def board_survival(s):
    width = 9 * 72
    height = 12 * 72
    cell = node("NumPref", at(0, 0, 68, 68), [
        image("cell_tile", raycast=True),
        {"type": "NumItem_Survival", "bg": "BG", "num": "Num", "index": "Index", "selectColor": s["select"], "tipColor": s["tip"]},
        group()], [
        node("BG", at(0, 0, 68, 68), [image("cell_select", raycast=False)], active=False),
        node("Num", at(0, 0, 48, 48), [image(None, raycast=False)]),
        node("Index", at(0, -24, 68, 14), [text("", 11, s["soft_ink"])], active=False),
        node("Touch", stretch(), [{"type": "InteractableImage"}]),
    ])
    centre_y = (BOARD_BOTTOM - BOARD_TOP) / 2
    return node("Map_Survival", stretch(), [{"type": "Canvas", "sortOrder": 5}, group(0), {"type": "MapHolder", "boards": "survival"},
                                           {"type": "SurvivalBgFixed", "bg": "BG", "gridBg": "MapGrid/GridBG", "parent": "."}], [
        node("BG", {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pos": [0, centre_y], "size": [0, height + 27]},
             [image(None, s["survival_bg"], raycast=False)]),
        node("MapGrid", at(0, centre_y, width, height), [{"type": "SurvivalGridView", "nodeWidth": 72, "gridScale": 0.92}], [
            node("GridBG", at(0, 0, width + 16, height + 16), [image("grid_bg", raycast=False)], [
                node("Lines", stretch(), [image("survival_grid", raycast=False)])]),
            cell]),
    ])


def board_bottom(s):
    # The selection input and the bomb marker's parent, above the board; the swap frames wait here until used.
    # The keyboard cursor's frame sits under the board's mask so it is clipped with the rows it marks.
    frame = lambda name: node(name, at(0, 0, CELL_W, ROW_H), [image("swap_frame", raycast=False)], active=False)
    return node("Map_Bottom", stretch(), [{"type": "Canvas", "sortOrder": 7},
                                          {"type": "SelectHandler"}, {"type": "BoomSelectHandler"},
                                          {"type": "SwapSelectHandler", "frame1": "Frames/Frame1", "frame2": "Frames/Frame2"},
                                          {"type": "NoTouchHandler"}, {"type": "DesktopInput"},
                                          {"type": "BoardCursor", "frame": "MaskRect/KeyCursor"}], [
        node("MaskRect", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, (BOARD_BOTTOM - BOARD_TOP) / 2],
                          "size": [-(720 - BOARD_W), -(BOARD_TOP + BOARD_BOTTOM)]}, [{"type": "RectMask"}], [
            node("BoomTip", at(0, 0, 3 * CELL_W, 3 * ROW_H), [image("boom_area", raycast=False), group(0)]),
            node("KeyCursor", at(0, 0, CELL_W, ROW_H), [image("key_cursor", raycast=False)], active=False)]),
        node("Frames", stretch(), children=[frame("Frame1"), frame("Frame2")]),
        scroll_stick(),
    ])


def effect(name, size, sprite, show, children=()):
    # An effect template: hidden until the effect manager copies it; "Show" plays from the copy's start.
    look = [image(sprite, raycast=False)] if sprite else []
    return node(name, at(0, 0, size[0], size[1]), look + [group(), {"type": "Animator", "states": {"Show": show}}],
                list(children), active=False)


def blast_part(name, sprite, size):
    return node(name, at(0, 0, size[0], size[1]), [image(sprite, raycast=False)])


BLAST = (3 * CELL_W + 48, 3 * ROW_H + 48)  # the bomb's three by three cells and a soft margin
SPARKLE = 84


def effects():
    # The crossing-out ring reaches at most 40 units from its cell's centre (72 units at 1.1): a cell in the
    # first or last column or row shows it whole between the bars, 12 units above the board.
    cross = {"duration": 1.0, "tracks": [
        {"path": "", "property": "scale", "keys": [[0, 0.5], [0.25, 1.0], [0.55, 1.1]]},
        {"path": "", "property": "rotation", "keys": [[0, 0], [0.55, 40]]},
        {"path": "", "property": "alpha", "keys": [[0, 1], [0.25, 0.9], [0.55, 0]]}]}
    row = {"duration": 1.0, "tracks": [
        {"path": "", "property": "scale", "keys": [[0, 0.15, 1], [0.3, 1, 1], [0.7, 1.04, 0.3]]},
        {"path": "", "property": "alpha", "keys": [[0, 1], [0.35, 1], [0.7, 0]]}]}
    # The blast: a soft glow swells under a ring and a scatter of small cell-shaped chips thrown outwards.
    boom = {"duration": 1.0, "tracks": [
        {"path": "", "property": "alpha", "keys": [[0, 1], [0.3, 1], [0.6, 0]]},
        {"path": "Glow", "property": "scale", "keys": [[0, 0.35], [0.2, 0.95], [0.6, 1.05]]},
        {"path": "Ring", "property": "scale", "keys": [[0, 0.3], [0.3, 1.0], [0.6, 1.12]]},
        {"path": "Ring", "property": "alpha", "keys": [[0, 1], [0.3, 0.8], [0.55, 0]]},
        {"path": "Chips", "property": "scale", "keys": [[0, 0.45], [0.35, 1.0], [0.6, 1.1]]},
        {"path": "Chips", "property": "rotation", "keys": [[0, 0], [0.6, -18]]}]}
    # A sparkle of a won board: grows, turns a little and fades; the manager starts each one in a sweep.
    sparkle = {"duration": 0.6, "tracks": [
        {"path": "", "property": "scale", "keys": [[0, 0.2], [0.2, 1.1], [0.6, 0.5]]},
        {"path": "", "property": "rotation", "keys": [[0, 0], [0.6, 60]]},
        {"path": "", "property": "alpha", "keys": [[0, 0], [0.1, 1], [0.35, 0.9], [0.6, 0]]}]}
    fly = node("FlyNumber", at(0, 0, 46, 46), [image(None, raycast=False)], active=False)
    return node("Effects", stretch(), [{"type": "MapEffectManager", "baoZha": "BaoZha", "hengPai": "HengPai", "xiaoChu": "XiaoChu",
                                        "flyNumber": "FlyNumber", "sparkle": "Sparkle", "parent": ".", "board": "../../Mask",
                                        "numberSprite": "num_{0}"}], [
        effect("XiaoChu", (72, 72), "eff_xiaochu", cross),
        effect("HengPai", (BOARD_W, 84), "eff_hengpai", row),
        effect("BaoZha", BLAST, None, boom, [blast_part("Glow", "eff_blast_glow", BLAST), blast_part("Ring", "eff_blast_ring", BLAST),
                                             blast_part("Chips", "eff_blast_chips", BLAST)]),
        effect("Sparkle", (SPARKLE, SPARKLE), "eff_sparkle", sparkle),
        fly])


def scroll_stick():
    # Hidden by its control until a game runs on a board taller than the view and the player switched it on.
    return node("ScrollStick", at(-110, 300, 132, 132, anchor=(1, 0)), [
        group(0), {"type": "ScrollSpeedControl", "speed": 10, "force": "Force",
                   "rightPos": [-110, 300], "rightAnchorMin": [1, 0], "rightAnchorMax": [1, 0],
                   "leftPos": [110, 300], "leftAnchorMin": [0, 0], "leftAnchorMax": [0, 0]}], [
        node("Base", at(0, 0, 132, 132), [image("stick_base", raycast=False)]),
        # The arrow hangs from the rest point; its length follows the pull.
        node("Force", at(0, 0, 26, 0, pivot=(0.5, 1)), [image("stick_force", raycast=False)]),
        node("Btn", at(0, 0, 76, 76), [image("stick_knob"), {"type": "ScrollSpeedBtn"}]),
    ])


def board_top(s):
    # The board mask: fitted to the board in use at every game start, the board's own rectangle. The effects
    # are clipped to the band between the top and bottom bars instead, so an effect of a cell on the board's
    # edge is drawn whole over the frame around the board and never over the bars.
    top_bar, bottom_bar = BOARD_TOP - 12, BOARD_BOTTOM - 16
    return node("Map_Top", stretch(), [{"type": "Canvas", "sortOrder": 8}], [
        node("Mask", at(0, (BOARD_BOTTOM - BOARD_TOP) / 2, BOARD_W, 1280 - BOARD_TOP - BOARD_BOTTOM),
             [{"type": "RectMask"}, {"type": "ParticleUIMask"}, {"type": "SetMaskByMap"}]),
        node("FxClip", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, (bottom_bar - top_bar) / 2], "size": [0, -(top_bar + bottom_bar)]},
             [{"type": "RectMask"}], [effects()])])


STAR_SPRITES = ["star_1", "star_2", "star_3", "star_4"]


def board_stars(s):
    # The star templates: one star image (centred on its crossing) and the container of one board's stars
    # (hung from the board's top-left corner).
    return node("BoardStar", stretch(), [
        {"type": "BoardStarManager", "item": "StarItem", "root": "StarRoot", "sprites": STAR_SPRITES,
         "endlessStep": [CELL_W, ROW_H], "survivalStep": [72, 72], "survivalDrawAfter": "GridBG"}], [
        node("StarRoot", at(0, 0, 0, 0, anchor=(0, 1), pivot=(0, 1)), active=False),
        node("StarItem", at(0, 0, 16, 16, anchor=(0, 1)), [image(None, raycast=False)], active=False),
    ])


def level_config():
    return node("LevelConfig", components=[{"type": "LevelConfig", "sprites": [f"num_{i}" for i in range(1, 10)]}])


# ---- pictures

def blast_pictures(s):
    # The bomb's blast in three layers the effect moves apart: a soft glow from the panel's white through the
    # selection's yellow to the theme's warm colour, a rounded ring in the board's accent, and small rounded
    # chips like cells thrown out in the theme's colours.
    bw, bh = BLAST
    cx, cy = bw / 2, bh / 2
    p = {}
    p["eff_blast_glow"] = svg(bw, bh, '<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5">'
                                      f'<stop offset="0" stop-color="{s["panel"]}" stop-opacity="0.95"/>'
                                      f'<stop offset="0.3" stop-color="{s["select"]}" stop-opacity="0.8"/>'
                                      f'<stop offset="0.65" stop-color="{s["warm"]}" stop-opacity="0.35"/>'
                                      f'<stop offset="1" stop-color="{s["warm"]}" stop-opacity="0"/></radialGradient></defs>'
                                      f'<ellipse cx="{cx}" cy="{cy}" rx="{cx}" ry="{cy}" fill="url(#g)"/>')
    p["eff_blast_ring"] = svg(bw, bh, f'<ellipse cx="{cx}" cy="{cy}" rx="{cx - 30:.1f}" ry="{cy - 26:.1f}" fill="none" stroke="{s["board_accent"]}" '
                                      f'stroke-width="7" stroke-opacity="0.8"/>'
                                      f'<ellipse cx="{cx}" cy="{cy}" rx="{cx - 40:.1f}" ry="{cy - 36:.1f}" fill="none" stroke="#FFFFFF" '
                                      f'stroke-width="3" stroke-opacity="0.7"/>')
    chips = []
    colours = [s["board_accent"], s["gold"], s["warm"], s["soft"]]
    for k in range(10):
        a = math.tau * (k + 0.3) / 10
        r = 0.78 if k % 2 == 0 else 0.6
        x, y = cx + (cx - 16) * r * math.cos(a), cy + (cy - 16) * r * math.sin(a)
        size = 15 if k % 2 == 0 else 11
        chips.append(f'<rect x="{x - size / 2:.1f}" y="{y - size / 2:.1f}" width="{size}" height="{size}" rx="{size * 0.3:.1f}" '
                     f'fill="{colours[k % len(colours)]}" stroke="{s["panel"]}" stroke-width="2" '
                     f'transform="rotate({k * 23} {x:.1f} {y:.1f})"/>')
    p["eff_blast_chips"] = svg(bw, bh, "".join(chips))
    return p



def pictures(s):
    p = {}
    for d in range(1, 10):
        # White glyphs: the cell tints them with the digit's colour. The grey outline under the glyph becomes a
        # darker shade of that colour, so the light cell colours stay readable on the light board.
        p[f"num_{d}"] = svg(64, 64, f'<text x="32" y="50" font-family="DejaVu Sans" font-weight="bold" font-size="50" '
                                    f'fill="#FFFFFF" stroke="#555555" stroke-width="3.5" stroke-linejoin="round" '
                                    f'paint-order="stroke" text-anchor="middle">{d}</text>')
    # Board stars: soft sparkles and small stars, quiet next to the digits.
    def sparkle(size, color, opacity):
        c = size / 2
        return svg(size, size, f'<path d="M{c},0 Q{c},{c} {size},{c} Q{c},{c} {c},{size} Q{c},{c} 0,{c} Q{c},{c} {c},0 Z" '
                               f'fill="{color}" fill-opacity="{opacity}"/>')

    def star5(size, color, opacity):
        c = size / 2
        pts = []
        for k in range(10):
            r = c if k % 2 == 0 else c * 0.45
            a = math.pi / 2 + k * math.pi / 5
            pts.append(f"{c + r * math.cos(a):.2f},{c - r * math.sin(a):.2f}")
        return svg(size, size, f'<polygon points="{" ".join(pts)}" fill="{color}" fill-opacity="{opacity}"/>')

    p["star_1"] = sparkle(20, s["board_accent"], 0.55)
    p["star_2"] = star5(16, s["soft"], 0.8)
    p["star_3"] = sparkle(14, s["soft"], 0.9)
    p["star_4"] = star5(11, s["board_accent"], 0.45)
    p["cell_select"] = svg(68, 54, '<rect x="2" y="2" width="64" height="50" rx="14" fill="#FFFFFF"/>')
    p["cell_tile"] = svg(68, 68, f'<rect x="2" y="2" width="64" height="64" rx="14" fill="{s["panel"]}" stroke="{s["board_edge"]}" stroke-width="2"/>')
    # Panels are drawn at the size they are shown, so corners stay round.
    bw, bh = BOARD_W + 2 * FRAME_X, 1280 - BOARD_TOP - BOARD_BOTTOM + 2 * FRAME_Y
    p["board_bg"] = svg(bw, bh, f'<rect x="1" y="1" width="{bw - 2}" height="{bh - 2}" rx="{FRAME_RADIUS}" fill="{s["panel"]}" stroke="{s["board_edge"]}" stroke-width="2"/>')
    gw, gh = 9 * 72 + 16, 12 * 72 + 16
    p["grid_bg"] = svg(gw, gh, f'<rect x="1" y="1" width="{gw - 2}" height="{gh - 2}" rx="22" fill="{s["panel"]}" stroke="{s["board_edge"]}" stroke-width="2"/>')
    lines = "".join(f'<line x1="{x*72+8}" y1="8" x2="{x*72+8}" y2="{12*72+8}" stroke="{s["board_line"]}" stroke-width="2"/>' for x in range(1, 9))
    lines += "".join(f'<line x1="8" y1="{y*72+8}" x2="{9*72+8}" y2="{y*72+8}" stroke="{s["board_line"]}" stroke-width="2"/>' for y in range(1, 12))
    p["survival_grid"] = svg(9 * 72 + 16, 12 * 72 + 16, lines)
    p["topbar"] = svg(720, 200, f'<rect x="0" y="-40" width="720" height="240" rx="40" fill="{s["board_light"]}"/>')
    p["bottombar"] = svg(720, 200, f'<rect x="0" y="0" width="720" height="240" rx="40" fill="{s["board_light"]}"/>')
    p["btn_round"] = svg(112, 112, f'<circle cx="56" cy="58" r="52" fill="{s["board_edge"]}"/><circle cx="56" cy="54" r="52" fill="#FFFFFF"/>'
                                   f'<circle cx="56" cy="54" r="47" fill="{s["board_light"]}"/>')
    p["btn_add"] = svg(136, 136, f'<circle cx="68" cy="71" r="64" fill="{s["ink"]}" opacity="0.25"/><circle cx="68" cy="66" r="64" fill="{s["board_accent"]}"/>'
                                 f'<circle cx="68" cy="66" r="56" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="3"/>')
    p["icon_add"] = svg(72, 72, '<rect x="30" y="8" width="12" height="56" rx="6" fill="#FFFFFF"/><rect x="8" y="30" width="56" height="12" rx="6" fill="#FFFFFF"/>')
    p["icon_refresh"] = svg(72, 72, '<path d="M58 36a22 22 0 1 1-7-16" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>'
                                    '<path d="M46 8l14 12-17 6z" fill="#FFFFFF"/>')
    p["icon_pause"] = svg(40, 40, f'<rect x="8" y="6" width="9" height="28" rx="4" fill="{s["ink"]}"/><rect x="23" y="6" width="9" height="28" rx="4" fill="{s["ink"]}"/>')
    p["icon_clock"] = svg(30, 30, f'<circle cx="15" cy="15" r="12" fill="none" stroke="{s["soft_ink"]}" stroke-width="3"/>'
                                  f'<path d="M15 8v8l5 3" fill="none" stroke="{s["soft_ink"]}" stroke-width="3" stroke-linecap="round"/>')
    p["icon_box"] = svg(56, 56, f'<rect x="6" y="22" width="44" height="28" rx="5" fill="{s["board_accent"]}"/><rect x="3" y="14" width="50" height="12" rx="4" fill="{s["soft"]}"/>'
                                f'<rect x="24" y="14" width="8" height="36" fill="#FFE08A"/>')
    p["icon_cup"] = svg(48, 48, '<path d="M12 6h24v10a12 12 0 0 1-24 0z" fill="#F2B92E"/><rect x="21" y="27" width="6" height="9" fill="#F2B92E"/>'
                                '<rect x="13" y="36" width="22" height="6" rx="3" fill="#D99A17"/>'
                                '<path d="M12 9H6a6 6 0 0 0 6 9M36 9h6a6 6 0 0 1-6 9" fill="none" stroke="#F2B92E" stroke-width="3"/>')
    p["badge"] = svg(44, 44, f'<circle cx="22" cy="22" r="20" fill="{s["badge"]}" stroke="#FFFFFF" stroke-width="3"/>')
    p["multiple_bg"] = svg(92, 50, f'<rect x="2" y="2" width="88" height="46" rx="23" fill="{s["light"]}" stroke="{s["board_edge"]}" stroke-width="2"/>')
    p["score_bg"] = svg(300, 70, f'<rect x="2" y="2" width="296" height="66" rx="33" fill="#FFFFFF" stroke="{s["board_edge"]}" stroke-width="2"/>')
    p["bar_bg"] = svg(120, 16, f'<rect x="0" y="0" width="120" height="16" rx="8" fill="{s["board_line"]}"/>')
    p["bar_fill"] = svg(120, 16, f'<rect x="0" y="0" width="120" height="16" rx="8" fill="{s["board_accent"]}"/>')
    p["btn_light_wide"] = svg(250, 88, f'<rect x="2" y="6" width="246" height="80" rx="40" fill="{s["board_edge"]}"/><rect x="2" y="2" width="246" height="80" rx="40" fill="#FFFFFF"/>')
    p["btn_primary_wide"] = svg(250, 88, f'<rect x="2" y="6" width="246" height="80" rx="40" fill="{s["ink"]}" opacity="0.3"/><rect x="2" y="2" width="246" height="80" rx="40" fill="{s["board_accent"]}"/>')
    p["boom_area"] = svg(3 * CELL_W, 3 * ROW_H, f'<rect x="3" y="3" width="{3 * CELL_W - 6}" height="{3 * ROW_H - 6}" rx="16" fill="#E2574C" fill-opacity="0.18" stroke="#E2574C" stroke-width="4" stroke-dasharray="12 8"/>')
    # The keyboard cursor: a bold ink frame with corner ticks, unlike the swap frames and the selection.
    p["key_cursor"] = svg(CELL_W, ROW_H, f'<rect x="2.5" y="2.5" width="{CELL_W - 5}" height="{ROW_H - 5}" rx="10" fill="none" stroke="{s["ink"]}" stroke-width="3"/>'
                                         f'<rect x="7" y="7" width="{CELL_W - 14}" height="{ROW_H - 14}" rx="7" fill="none" stroke="{s["board_accent"]}" stroke-width="2" stroke-dasharray="6 4"/>')
    p["swap_frame"] = svg(CELL_W, ROW_H, f'<rect x="3" y="3" width="{CELL_W - 6}" height="{ROW_H - 6}" rx="14" fill="none" stroke="{s["board_accent"]}" stroke-width="5"/>')
    # Effects: white centres so they read on both the light board and the tinted cells.
    # Crossing out: a ring in the board's accent around a soft select-coloured core, with eight small dots.
    p["eff_xiaochu"] = svg(72, 72, f'<circle cx="36" cy="36" r="25" fill="none" stroke="{s["board_accent"]}" stroke-width="5" stroke-opacity="0.85"/>'
                                   f'<circle cx="36" cy="36" r="16" fill="{s["select"]}" fill-opacity="0.55"/>'
                                   + "".join(f'<circle cx="{36 + 31 * c:.1f}" cy="{36 + 31 * d:.1f}" r="3.5" fill="{s["soft"]}"/>'
                                             for c, d in [(1, 0), (0.71, 0.71), (0, 1), (-0.71, 0.71), (-1, 0), (-0.71, -0.71), (0, -1), (0.71, -0.71)]))
    p["eff_hengpai"] = svg(BOARD_W, 84, '<defs><linearGradient id="g" x1="0" x2="1" y1="0" y2="0">'
                                        f'<stop offset="0" stop-color="{s["board_accent"]}" stop-opacity="0"/>'
                                        f'<stop offset="0.5" stop-color="{s["board_accent"]}" stop-opacity="0.75"/>'
                                        f'<stop offset="1" stop-color="{s["board_accent"]}" stop-opacity="0"/></linearGradient></defs>'
                                        f'<rect x="0" y="12" width="{BOARD_W}" height="60" rx="30" fill="url(#g)"/>'
                                        f'<rect x="40" y="38" width="{BOARD_W - 80}" height="8" rx="4" fill="#FFFFFF" fill-opacity="0.9"/>')
    p.update(blast_pictures(s))
    # The won board's sparkle: a soft four-pointed gold star with a light core and a faint halo; light enough to
    # read through the veil of the results coming in.
    c = SPARKLE / 2
    p["eff_sparkle"] = svg(SPARKLE, SPARKLE, f'<defs><radialGradient id="h"><stop offset="0" stop-color="{s["gold"]}" stop-opacity="0.45"/>'
                                             f'<stop offset="1" stop-color="{s["gold"]}" stop-opacity="0"/></radialGradient></defs>'
                                             f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#h)"/>'
                                             f'<path d="M{c},4 Q{c + 5},{c - 5} {SPARKLE - 4},{c} Q{c + 5},{c + 5} {c},{SPARKLE - 4} '
                                             f'Q{c - 5},{c + 5} 4,{c} Q{c - 5},{c - 5} {c},4 Z" fill="{s["gold"]}" stroke="{s["warm"]}" stroke-width="1.5"/>'
                                             f'<circle cx="{c}" cy="{c}" r="5" fill="{s["panel"]}"/>')
    # The scroll stick: a ring, a knob and the arrow of the pull.
    p["stick_base"] = svg(132, 132, f'<circle cx="66" cy="66" r="62" fill="{s["board_light"]}" fill-opacity="0.85" stroke="{s["board_edge"]}" stroke-width="4"/>'
                                    f'<path d="M66 14l10 12H56zM66 118l10-12H56z" fill="{s["soft"]}"/>')
    p["stick_knob"] = svg(76, 76, f'<circle cx="38" cy="41" r="34" fill="{s["ink"]}" fill-opacity="0.25"/><circle cx="38" cy="37" r="34" fill="{s["board_accent"]}"/>'
                                  f'<circle cx="38" cy="37" r="24" fill="none" stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="3"/>')
    p["stick_force"] = svg(26, 100, f'<rect x="8" y="0" width="10" height="100" rx="5" fill="{s["board_accent"]}" fill-opacity="0.6"/>')
    medal = ["#C8A27A", "#B8B8C0", "#E8C547", "#7FC4A8", "#6FA8DC", "#A98BDB", "#E58AAE", "#E36F5A", "#4FB3BF", "#F2B92E"]
    for i in range(1, 11):
        c = medal[i - 1]
        p[f"rank_{i}"] = svg(60, 60, f'<path d="M18 2h8l6 16h-8zM42 2h-8l-6 16h8z" fill="{s["soft"]}"/>'
                                     f'<circle cx="30" cy="36" r="21" fill="{c}" stroke="#FFFFFF" stroke-width="3"/>'
                                     f'<text x="30" y="44" font-family="DejaVu Sans" font-weight="bold" font-size="22" fill="#FFFFFF" text-anchor="middle">{i}</text>')
    return p


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for s in THEMES:
        write(os.path.join(root, s["ui"], "GameUI.json"), game_ui(s), MADE_BY)
        write(os.path.join(root, s["ui"], "FlyPropUI.json"), fly_prop_ui(s), MADE_BY)
        scene = os.path.join(root, "Scenes", s["board"])
        write(os.path.join(scene, "Map_Classic.json"), board_classic(s), MADE_BY)
        write(os.path.join(scene, "Map_NewClassic.json"), board_new_classic(s), MADE_BY)
        write(os.path.join(scene, "Map_Survival.json"), board_survival(s), MADE_BY)
        write(os.path.join(scene, "Map_Bottom.json"), board_bottom(s), MADE_BY)
        write(os.path.join(scene, "Map_Top.json"), board_top(s), MADE_BY)
        write(os.path.join(scene, "BoardStar.json"), board_stars(s), MADE_BY)
        write(os.path.join(scene, "LevelConfig.json"), level_config(), MADE_BY)
        for name, body in pictures(s).items():
            write(os.path.join(root, s["img"], name + ".svg"), body, MADE_BY)
        for i in range(1, 11):
            write(os.path.join(root, "Templates", s["icon"], f"rank_{i}.json"),
                  node(f"rank_{i}", stretch(), [image(f"rank_{i}", raycast=False)]), MADE_BY)


if __name__ == "__main__":
    main()
