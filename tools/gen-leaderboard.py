#!/usr/bin/env python3
# Writes the leaderboard screen of both themes (the Global and Friend tabs, the player's own row, the list of
# rows the recycling row view reuses as it scrolls, the invite button under the last row, the login offer)
# with its row and tab pictures, and the theme-neutral medals of ranks 1 to 3 ("tu_huizhang_1".."_3").
# Run: tools/gen-leaderboard.py resources (or tools/gen-resources.py for every generator)
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import THEMES  # noqa: E402
from templatelib import at, image, node, pill_button_picture, stretch, svg, write  # noqa: E402
from templatelib import text_component as text  # noqa: E402

MADE_BY = "tools/gen-leaderboard.py"

ROW_W, ROW_H, ROW_GAP = 660, 112, 10
LIST_H = 880
CONTENT_H = 1140
SELF_H = 136
INVITE_H = 96


def one_line(name, x, y, w, h, size, color, text_id=None, value="", align="MiddleCenter", bold=False,
             anchor=(0.5, 0.5), pivot=None):
    return node(name, at(x, y, w, h, anchor, pivot),
                [text(size, color, text_id, value, align, bold, wrap=False, fit=round(size * 0.6))])


def button_component():
    return {"type": "UIButton", "sound": "btn"}


def pill(name, x, y, w, h, sprite, text_id, color, size=32):
    return node(name, at(x, y, w, h), [image(sprite), button_component()], [
        node("Text", stretch(), [text(size, color, text_id, bold=True, wrap=False, fit=round(size * 0.6))])])


def head(name, x, y, size):
    # A round head picture in a ring; the picture itself is the child, so a square photo is cut to the disc.
    return node(name, at(x, y, size, size), [image("lb_head_ring", raycast=False)], [
        node("Pic", at(0, 0, size - 8, size - 8), [image("defaultHead", raycast=False)]),
    ])


def row(s):
    # One entry of the list: rank (a medal for the first three), head, flag, name and score.
    return node("Item", at(0, 0, ROW_W, ROW_H, anchor=(0, 1), pivot=(0, 1)), [image("lb_row_other", raycast=False)], [
        one_line("Rank", -282, 0, 76, 56, 34, s["soft_ink"], bold=True),
        node("Badge", at(-282, 0, 66, 66), [image("tu_huizhang_1", raycast=False)], active=False),
        head("Head", -200, 0, 84),
        node("Flag", at(-172, -30, 36, 24), [image(None, raycast=False)], active=False),
        one_line("Name", -146, 0, 300, 50, 30, s["ink"], align="MiddleLeft", pivot=(0, 0.5)),
        one_line("Score", 300, 0, 170, 50, 30, s["primary_dark"], align="MiddleRight", bold=True, pivot=(1, 0.5)),
    ])


def self_row(s):
    return node("Self", at(0, CONTENT_H / 2 - 170, ROW_W, SELF_H), [image("lb_row_self", raycast=False)], [
        head("Head", -250, 4, 96),
        node("Flag", at(-218, -34, 40, 27), [image(None, raycast=False)], active=False),
        one_line("Name", -186, 26, 300, 46, 32, s["ink"], align="MiddleLeft", bold=True, pivot=(0, 0.5)),
        one_line("Score", -186, -10, 260, 34, 24, s["soft_ink"], align="MiddleLeft", pivot=(0, 0.5)),
        node("Bar", at(-186, -40, 260, 14, pivot=(0, 0.5)), [image("lb_bar_bg", raycast=False)], [
            node("Fill", {"anchorMin": [0, 0], "anchorMax": [0.3, 1], "pivot": [0, 0.5], "size": [0, 0]},
                 [image(None, s["primary"], raycast=False)]),
        ]),
        one_line("Rank", 290, 26, 170, 50, 40, s["primary_dark"], align="MiddleRight", bold=True, pivot=(1, 0.5)),
        one_line("Percent", 290, -10, 200, 34, 24, s["soft_ink"], align="MiddleRight", pivot=(1, 0.5)),
        one_line("Tier", 290, -40, 200, 30, 22, s["warm"], align="MiddleRight", bold=True, pivot=(1, 0.5)),
    ])


def tab(name, x, text_id, s):
    return node(name, at(x, 0, 316, 80),
                [image("lb_tab_off"), {"type": "Toggle", "graphic": "On"}], [
        node("On", stretch(), [image("lb_tab_on", raycast=False)], active=False),
        node("Label", stretch(), [text(32, s["ink"], text_id, bold=True, wrap=False, fit=20)]),
    ])


def leaderboard(s):
    list_y = CONTENT_H / 2 - 250 - LIST_H / 2
    return node("LeaderBoardUI", stretch(), children=[
        node("BG", stretch(), [image("bg_menu")]),
        node("Top", at(0, -70, 720, 110, anchor=(0.5, 1)), children=[
            node("Back", at(-290, 0, 84, 84), [image("dlg_icon_back"), button_component()]),
            one_line("Title", 0, 0, 440, 90, 52, s["ink"], 6112),
            node("Share", at(290, 0, 84, 84), [image("lb_icon_share"), button_component()]),
        ]),
        node("Content", at(0, -60, 720, CONTENT_H), children=[
            node("Tabs", at(0, CONTENT_H / 2 - 50, 660, 84), children=[
                tab("Global", -166, 6600, s), tab("Friend", 166, 6601, s)]),
            self_row(s),
            node("List", at(0, list_y, ROW_W, LIST_H),
                 [{"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport", "movementType": "Elastic",
                   "scrollSensitivity": 120},
                  {"type": "UIDynamic", "maxPerLine": 1, "cellWidth": ROW_W, "cellHeight": ROW_H, "heightSpace": ROW_GAP,
                   "viewCount": LIST_H // (ROW_H + ROW_GAP) + 3, "scrollRect": ".", "content": "Viewport/Content",
                   "template": "Templates/Item", "appendSize": [0, INVITE_H + 2 * ROW_GAP]}], [
                # An opaque sheet under the rows: a scrolled list over a still backdrop of one colour has its
                # pixels moved instead of drawn again.
                node("Viewport", stretch(), [image(None, s["light"]), {"type": "RectMask"}], [
                    node("Content", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [ROW_W, 0]}, children=[
                        # Placed under the last row whenever a list arrives.
                        node("Invite", at(ROW_W / 2, -INVITE_H / 2 - ROW_GAP, 420, INVITE_H, anchor=(0, 1)),
                             [image("lb_btn_invite"), button_component()], [
                            node("Text", stretch(), [text(32, s["on_primary"], 6602, bold=True, wrap=False, fit=19)])]),
                    ]),
                ]),
                node("Templates", stretch(), children=[row(s)], active=False),
            ]),
            node("Loading", at(0, list_y, 160, 40), [image("loading_dots", raycast=False)], active=False),
            # Shown instead of the list where the player must log in first (the friend list as a guest).
            node("NotLogin", at(0, list_y + 120, 620, 580), [image("lb_sheet", raycast=False)], [
                node("Pic", at(0, 180, 150, 150), [image("defaultHead", raycast=False)]),
                node("Text", at(0, 56, 540, 96), [text(30, s["ink"], 6605, fit=20)]),
                pill("Login", 0, -44, 400, 96, "lb_btn_login", 6604, s["on_primary"]),
                pill("NativeLogin", 0, -152, 400, 96, "lb_btn_login", 6608, s["on_primary"]) | {"active": False},
                node("Reward", at(0, -236, 540, 56), [text(26, s["warm"], 6606, bold=True, wrap=False, fit=16)]),
            ], active=False),
        ]),
    ])


# ---------------------------------------------------------------- pictures
def theme_pictures(s):
    r = f'<rect x="3" y="7" width="{ROW_W - 6}" height="{ROW_H - 12}" rx="26" fill="{s["shadow"]}" opacity="0.16"/>'
    return {
        "lb_row_other": svg(ROW_W, ROW_H, r + f'<rect x="3" y="3" width="{ROW_W - 6}" height="{ROW_H - 12}" rx="26" '
                                              f'fill="{s["panel"]}" stroke="{s["soft"]}" stroke-width="3"/>'),
        "lb_row_me": svg(ROW_W, ROW_H, r + f'<rect x="3" y="3" width="{ROW_W - 6}" height="{ROW_H - 12}" rx="26" '
                                           f'fill="{s["light"]}" stroke="{s["primary"]}" stroke-width="4"/>'),
        "lb_row_self": svg(ROW_W, SELF_H, f'<rect x="3" y="7" width="{ROW_W - 6}" height="{SELF_H - 12}" rx="30" fill="{s["shadow"]}" opacity="0.2"/>'
                                          f'<rect x="3" y="3" width="{ROW_W - 6}" height="{SELF_H - 12}" rx="30" '
                                          f'fill="{s["light"]}" stroke="{s["primary"]}" stroke-width="4"/>'),
        "lb_tab_off": svg(316, 80, f'<rect x="3" y="3" width="310" height="74" rx="37" fill="{s["panel"]}" stroke="{s["soft"]}" stroke-width="3"/>'),
        "lb_tab_on": svg(316, 80, f'<rect x="3" y="3" width="310" height="74" rx="37" fill="{s["light"]}" stroke="{s["primary"]}" stroke-width="5"/>'
                                  f'<rect x="118" y="64" width="80" height="7" rx="3.5" fill="{s["primary"]}"/>'),
        "lb_bar_bg": svg(260, 14, f'<rect x="0" y="0" width="260" height="14" rx="7" fill="{s["board_line"]}"/>'),
        "lb_head_ring": svg(100, 100, f'<circle cx="50" cy="50" r="48" fill="{s["panel"]}" stroke="{s["soft"]}" stroke-width="4"/>'),
        "lb_sheet": svg(620, 580, f'<rect x="4" y="12" width="612" height="564" rx="40" fill="{s["shadow"]}" opacity="0.18"/>'
                                  f'<rect x="4" y="4" width="612" height="564" rx="40" fill="{s["panel"]}" stroke="{s["soft"]}" stroke-width="4"/>'),
        "lb_btn_invite": pill_button_picture(s["second"], s["second_dark"], 420, INVITE_H),
        "lb_btn_login": pill_button_picture(s["primary"], s["primary_dark"], 400, 96),
        # Three joined dots: share.
        "lb_icon_share": svg(84, 84, f'<circle cx="42" cy="44" r="38" fill="{s["primary_dark"]}"/><circle cx="42" cy="40" r="38" fill="{s["primary"]}"/>'
                                     '<path d="M30 40 L52 28 M30 40 L52 54" stroke="#FFFFFF" stroke-width="5"/>'
                                     '<circle cx="29" cy="40" r="8" fill="#FFFFFF"/><circle cx="53" cy="27" r="8" fill="#FFFFFF"/>'
                                     '<circle cx="53" cy="54" r="8" fill="#FFFFFF"/>'),
    }


def medal(place):
    # Gold, silver and bronze: a disc with a ribbon and the place number.
    rim, fill, ribbon = [("#C8951E", "#F5C842", "#D9534F"), ("#8E99A6", "#D7DEE6", "#4A8FC9"),
                         ("#9A5B2A", "#D9934F", "#3F9C8C")][place - 1]
    return svg(72, 72, f'<path d="M22 2 L34 30 L26 34 L14 6 Z M50 2 L38 30 L46 34 L58 6 Z" fill="{ribbon}"/>'
                       f'<circle cx="36" cy="44" r="25" fill="{rim}"/><circle cx="36" cy="44" r="20" fill="{fill}"/>'
                       f'<text x="36" y="53" font-family="DejaVu Sans" font-weight="bold" font-size="25" fill="{rim}" '
                       f'text-anchor="middle">{place}</text>')


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for s in THEMES:
        write(os.path.join(root, s["ui"], "LeaderBoardUI.json"), leaderboard(s), MADE_BY)
        for name, body in theme_pictures(s).items():
            write(os.path.join(root, s["img"], name + ".svg"), body, MADE_BY)
    for place in (1, 2, 3):
        write(os.path.join(root, "Image", f"tu_huizhang_{place}.svg"), medal(place), MADE_BY)


if __name__ == "__main__":
    main()
