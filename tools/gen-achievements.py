#!/usr/bin/env python3
# Writes the achievement screens of both themes (the list, the detail dialog, the reward box and the sliding
# banner) and the achievement medals: one picture per icon name of Config/AchievementData.json and its grey
# form ("<icon>_2"), drawn by family (pairs, points, victories, first wins, play time, streaks, collector)
# with the level shown by the medal's rim. Theme-neutral medals go to Image/; the screens' own pictures to
# each theme's folder.
# Run: tools/gen-achievements.py resources (or tools/gen-resources.py for every generator)
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import THEMES  # noqa: E402
from templatelib import at, image, node, panel_picture, pill_button_picture, stretch, svg, write  # noqa: E402
from templatelib import text_component as text  # noqa: E402

MADE_BY = "tools/gen-achievements.py"
HERE = os.path.dirname(os.path.abspath(__file__))

ITEM_W, ITEM_H = 640, 132
LIST_W, LIST_H = 660, 1030


def one_line(name, x, y, w, h, size, color, text_id=None, value="", align="MiddleCenter", bold=False,
             anchor=(0.5, 0.5), pivot=None):
    return node(name, at(x, y, w, h, anchor, pivot),
                [text(size, color, text_id, value, align, bold, wrap=False, fit=round(size * 0.6))])


def paragraph(name, x, y, w, h, size, color, align="MiddleCenter"):
    return node(name, at(x, y, w, h), [text(size, color, None, "", align, fit=round(size * 0.75))])


def button_component():
    return {"type": "UIButton", "sound": "btn"}


# ---------------------------------------------------------------- screens
def list_item(s):
    # One achievement: medal, name, progress bar with its figures; the whole row opens the detail dialog.
    return node("Item", at(0, 0, ITEM_W, ITEM_H, anchor=(0.5, 1), pivot=(0.5, 1)),
                [image("ach_row"), button_component()], [
        node("Icon", at(78, 0, 104, 104, anchor=(0, 0.5)), [image(None, raycast=False)]),
        one_line("Title", 150, 26, 440, 48, 32, s["ink"], align="MiddleLeft", bold=True, anchor=(0, 0.5),
                 pivot=(0, 0.5)),
        node("Progress", at(150, -26, 330, 26, anchor=(0, 0.5), pivot=(0, 0.5)), [image("ach_bar_bg", raycast=False)], [
            # A plain bar inside the rounded track: it stretches to any share without distorting.
            node("Fill", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5], "size": [-12, -10]},
                 [image(None, s["primary"], raycast=False)]),
        ]),
        one_line("ProgressText", -28, -26, 150, 40, 26, s["soft_ink"], align="MiddleRight", anchor=(1, 0.5),
                 pivot=(1, 0.5)),
        node("Done", at(-28, -26, 150, 40, anchor=(1, 0.5), pivot=(1, 0.5)),
             [text(26, s["primary_dark"], 6500, align="MiddleRight", bold=True, wrap=False, fit=16)]),
    ], active=False)


def achievement_list(s):
    return node("AchievementUI", stretch(), children=[
        node("BG", stretch(), [image("bg_menu")]),
        node("Top", at(0, -70, 720, 110, anchor=(0.5, 1)), children=[
            node("Back", at(-290, 0, 84, 84), [image("dlg_icon_back"), button_component()]),
            one_line("Title", 0, 0, 440, 90, 52, s["ink"], 6111),
        ]),
        node("List", at(0, -60, LIST_W, LIST_H),
             [{"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport", "movementType": "Elastic"}], [
            node("Viewport", stretch(), [image(None, "#FFFFFF00"), {"type": "RectMask"}], [
                node("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 0]},
                     children=[list_item(s)]),
            ]),
        ]),
    ])


def award_cell(name, x, sprite, s):
    return node(name, at(x, 0, 120, 150), [image("ach_award_cell", raycast=False)], [
        node("Icon", at(0, 18, 76, 76), [image(sprite, raycast=False)]),
        one_line("Num", 0, -44, 110, 44, 30, s["ink"], bold=True),
        node("Got", at(34, 40, 48, 48), [image("ach_got", raycast=False)], active=False),
    ])


def achievement_des(s):
    return node("AchievementDesUI", stretch(), children=[
        node("Mask", stretch(), [image(None, s["mask"])]),
        node("BG", at(0, 0, 620, 700), [image("dlg_panel_620x700")], [
            node("Icon", at(0, 200, 160, 160), [image(None, raycast=False)]),
            one_line("Name", 0, 88, 520, 64, 44, s["ink"], bold=True),
            paragraph("Des", 0, 0, 520, 100, 30, s["soft_ink"]),
            node("Awards", at(0, -150, 540, 150), children=[
                award_cell("Tip", -201, "icon_hint", s), award_cell("Bomb", -67, "icon_bomb", s),
                award_cell("Undo", 67, "icon_undo", s), award_cell("Swap", 201, "icon_swap", s),
            ]),
            node("Close", at(268, 308, 76, 76), [image("icon_close"), button_component()]),
        ]),
    ])


def achievement_reward(s):
    # A full-screen veil the player taps once the box has opened; the box, its title and the hints lie on it.
    return node("AchievementRewardUI", stretch(), children=[
        node("Mask", stretch(), [image(None, s["mask"]), button_component()], [
            node("Box", at(0, 60, 360, 360), [image("ach_box", raycast=False)], [
                node("Lid", at(0, 96, 380, 130), [image("ach_box_lid", raycast=False)]),
            ]),
            one_line("Title", 0, 330, 600, 80, 50, "#FFFFFF", 6503, bold=True),
            one_line("Name", 0, 260, 600, 60, 36, "#FFFFFF"),
            node("Multiple", at(0, -190, 600, 70), [text(32, s["gold"], 6501, fit=20)], active=False),
            one_line("TapHint", 0, -290, 600, 60, 30, "#FFFFFF", 6502),
        ]),
    ])


def achievement_tip(s):
    # The banner slides down from above the top edge to its shown height, and back.
    return node("AchievementTipUI", stretch(), children=[
        node("Banner", at(0, 200, 640, 140, anchor=(0.5, 1), pivot=(0.5, 1)), [image("ach_banner", raycast=False)], [
            node("Icon", at(80, 0, 100, 100, anchor=(0, 0.5)), [image(None, raycast=False)]),
            one_line("Title", 150, 26, 440, 50, 32, s["ink"], bold=True, align="MiddleLeft", anchor=(0, 0.5),
                     pivot=(0, 0.5)),
            node("Text", at(150, -24, 450, 56, anchor=(0, 0.5), pivot=(0, 0.5)),
                 [text(26, s["soft_ink"], None, "", "MiddleLeft", fit=18)]),
        ]),
    ])


SCREENS = [("AchievementUI", achievement_list), ("AchievementDesUI", achievement_des),
           ("AchievementRewardUI", achievement_reward), ("AchievementTipUI", achievement_tip)]


# ---------------------------------------------------------------- the screens' pictures
def theme_pictures(s):
    return {
        "ach_row": svg(ITEM_W, ITEM_H, f'<rect x="3" y="7" width="{ITEM_W - 6}" height="{ITEM_H - 12}" rx="26" fill="{s["shadow"]}" opacity="0.18"/>'
                                       f'<rect x="3" y="3" width="{ITEM_W - 6}" height="{ITEM_H - 12}" rx="26" fill="{s["panel"]}" stroke="{s["soft"]}" stroke-width="3"/>'),
        "ach_bar_bg": svg(330, 26, f'<rect x="1" y="1" width="328" height="24" rx="12" fill="{s["board_line"]}"/>'),
        "ach_award_cell": svg(120, 150, f'<rect x="3" y="3" width="114" height="144" rx="22" fill="{s["light"]}" stroke="{s["soft"]}" stroke-width="3"/>'),
        "ach_got": svg(48, 48, f'<circle cx="24" cy="24" r="21" fill="{s["primary"]}" stroke="#FFFFFF" stroke-width="3"/>'
                               '<path d="M13 25 L21 33 L35 16" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'),
        "ach_banner": svg(640, 140, f'<rect x="4" y="12" width="632" height="124" rx="34" fill="{s["shadow"]}" opacity="0.25"/>'
                                    f'<rect x="4" y="4" width="632" height="124" rx="34" fill="{s["panel"]}" stroke="{s["primary"]}" stroke-width="4"/>'),
        "ach_box": svg(360, 360, f'<rect x="40" y="120" width="280" height="220" rx="24" fill="{s["primary"]}"/>'
                                 f'<rect x="40" y="120" width="280" height="60" fill="{s["primary_dark"]}" opacity="0.5"/>'
                                 f'<rect x="158" y="120" width="44" height="220" fill="{s["gold"]}"/>'),
        "ach_box_lid": svg(380, 130, f'<rect x="10" y="40" width="360" height="80" rx="20" fill="{s["primary_dark"]}"/>'
                                     f'<rect x="168" y="40" width="44" height="80" fill="{s["gold"]}"/>'
                                     f'<path d="M190 40 C150 0 110 10 130 38 Z M190 40 C230 0 270 10 250 38 Z" fill="{s["gold"]}"/>'),
    }


# ---------------------------------------------------------------- medals
# Rim colours by level: bronze, silver, gold, then the rarer ones.
LEVELS = ["#C58B4E", "#B9C2CC", "#E8B43C", "#6FB7D9", "#9B7FD6", "#E2574C", "#3FAE8E", "#2E3A4F"]
FAMILIES = {
    "pairs": "#6F8F3A", "points": "#D98C4A", "victory": "#C94F6D", "firstwin": "#4A8FC9",
    "time": "#5A7BC0", "collector": "#8C6BB8", "no": "#3F9C8C",
}


def glyph(family, name):
    w = "#FFFFFF"
    if family == "pairs":  # two linked tiles
        return (f'<rect x="30" y="38" width="30" height="30" rx="7" fill="{w}"/>'
                f'<rect x="52" y="58" width="30" height="30" rx="7" fill="{w}" opacity="0.85"/>')
    if family == "points":  # a star
        return f'<polygon points="56,26 64,48 88,48 69,62 76,85 56,71 36,85 43,62 24,48 48,48" fill="{w}"/>'
    if family == "victory":  # a cup
        return (f'<path d="M38 30 H74 V46 C74 60 66 68 56 68 C46 68 38 60 38 46 Z" fill="{w}"/>'
                f'<rect x="52" y="66" width="8" height="12" fill="{w}"/><rect x="42" y="78" width="28" height="8" rx="3" fill="{w}"/>'
                f'<path d="M38 36 H28 C28 48 34 52 40 52 M74 36 H84 C84 48 78 52 72 52" fill="none" stroke="{w}" stroke-width="5"/>')
    if family == "firstwin":  # a flag
        return (f'<rect x="36" y="26" width="6" height="60" rx="3" fill="{w}"/>'
                f'<path d="M42 28 C54 22 62 36 80 28 V54 C62 62 54 48 42 54 Z" fill="{w}"/>')
    if family == "time":  # a clock
        return (f'<circle cx="56" cy="56" r="26" fill="none" stroke="{w}" stroke-width="6"/>'
                f'<path d="M56 40 V57 L68 64" fill="none" stroke="{w}" stroke-width="6" stroke-linecap="round"/>')
    if family == "collector":  # a ribbon with a small medal
        return (f'<path d="M42 24 L56 50 L70 24 Z" fill="{w}" opacity="0.8"/>'
                f'<circle cx="56" cy="62" r="20" fill="{w}"/>')
    # a streak without a prop: a forward arrow through a crossed ring
    return (f'<circle cx="56" cy="56" r="24" fill="none" stroke="{w}" stroke-width="6"/>'
            f'<path d="M40 72 L72 40" stroke="{w}" stroke-width="6" stroke-linecap="round"/>'
            f'<text x="56" y="66" font-family="DejaVu Sans" font-weight="bold" font-size="24" fill="{w}" text-anchor="middle">'
            f'{ {"nohint": "?", "noundo": "↶", "nobomb": "✶", "noswap": "⇄"}[name]}</text>')


def family_and_level(icon):
    parts = icon.split("_")[1:]  # ach_<family>[_<level>|_<mode>]
    if parts[0] in ("nohint", "noundo", "nobomb", "noswap"):
        return "no", 2, parts[0]
    if parts[0] == "firstwin":
        return "firstwin", 0, parts[1]
    return parts[0], int(parts[1]) - 1, parts[0]


def grey(colour):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    v = round(0.3 * r + 0.59 * g + 0.11 * b)
    v = round(v * 0.55 + 0xC8 * 0.45)  # lighter, so a locked medal reads as not yet earned
    return f"#{v:02X}{v:02X}{v:02X}"


def medal(icon, locked):
    family, level, name = family_and_level(icon)
    fill, rim = FAMILIES[family], LEVELS[min(level, len(LEVELS) - 1)]
    if family == "firstwin":
        rim = {"classic": "#6F8F3A", "dynamic": "#D98C4A", "survival": "#C94F6D", "casual": "#4A8FC9"}[name]
        fill = "#3E6E9E"
    if locked:
        fill, rim = grey(fill), grey(rim)
    pips = "".join(f'<circle cx="{56 - (level * 7) + i * 14}" cy="101" r="4" fill="{rim}"/>'
                   for i in range(level + 1)) if family not in ("firstwin", "no") else ""
    body = (f'<circle cx="56" cy="58" r="46" fill="{rim}"/>'
            f'<circle cx="56" cy="56" r="38" fill="{fill}"/>'
            f'<path d="M22 44 A38 38 0 0 1 90 44" fill="none" stroke="#FFFFFF" stroke-width="4" opacity="0.25"/>'
            + glyph(family, name) + pips)
    return svg(112, 112, body)


def medal_icons():
    with open(os.path.join(os.path.dirname(HERE), "resources", "Config", "AchievementData.json"), encoding="utf-8") as f:
        icons = sorted({r["Icon"] for r in json.load(f)["records"]})
    files = {}
    for icon in icons:
        files[icon] = medal(icon, False)
        files[icon + "_2"] = medal(icon, True)
    return files


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for s in THEMES:
        for name, build in SCREENS:
            write(os.path.join(root, s["ui"], name + ".json"), build(s), MADE_BY)
        for name, body in theme_pictures(s).items():
            write(os.path.join(root, s["img"], name + ".svg"), body, MADE_BY)
    for name, body in medal_icons().items():
        write(os.path.join(root, "Image", name + ".svg"), body, MADE_BY)


if __name__ == "__main__":
    main()
