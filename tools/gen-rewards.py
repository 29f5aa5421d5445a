#!/usr/bin/env python3
# Writes the reward screens of both themes (the reward dialog, the daily reward, the wheel and the gift box),
# the icon templates their offers name, and the pictures they use: the prop pictures named after the props,
# the board gift, the wheel's sectors, rim, hub and pointer, and their panels and buttons drawn at the size
# they are shown at. One layout per screen, coloured by each theme of tools/palette.py.
# Run: tools/gen-rewards.py resources (or tools/gen-resources.py for every generator)
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from palette import THEMES  # noqa: E402
from templatelib import at, image, node, panel_picture, pill_button_picture, sized_pictures, stretch, svg, write  # noqa: E402
from templatelib import text_component as text  # noqa: E402

MADE_BY = "tools/gen-rewards.py"

# The prop glyphs are the game screen's: drawn once, in tools/draw-art.py.
_loader = importlib.util.spec_from_file_location("draw_art", os.path.join(HERE, "draw-art.py"))
draw_art = importlib.util.module_from_spec(_loader)
_loader.loader.exec_module(draw_art)

PANELS = set()
BUTTONS = set()
# The wheel is drawn for every sector count it can show (a cycle of up to this many prizes).
MAX_SECTORS = 12
WHEEL = 560


def one_line(name, x, y, w, h, size, color, text_id=None, value="", bold=False):
    return node(name, at(x, y, w, h), [text(size, color, text_id, value, bold=bold, wrap=False, fit=round(size * 0.6))])


def paragraph(name, x, y, w, h, size, color, text_id=None, active=None):
    return node(name, at(x, y, w, h), [text(size, color, text_id, fit=round(size * 0.75))], active=active)


def panel(w, h, children, y=0):
    PANELS.add((w, h))
    return node("BG", at(0, y, w, h), [image(f"rwd_panel_{w}x{h}")], children)


def button(name, x, y, kind, s, text_id=None, w=400, h=96, size=34, icon=None):
    BUTTONS.add((w, h))
    color = s["ink"] if kind == "light" else s["on_primary"]
    kids = []
    if icon:
        kids.append(node("Icon", at(-w / 2 + 52, 2, 52, 52), [image(icon, raycast=False)]))
    if text_id is not None:
        pad = 60 if icon else 0
        kids.append(node("Text", at(pad / 2, 2, w - 40 - pad, h - 16),
                         [text(size, color, text_id, bold=True, wrap=False, fit=round(size * 0.6))]))
    return node(name, at(x, y, w, h), [image(f"rwd_btn_{kind}_{w}x{h}"), {"type": "UIButton", "sound": "btn"}], kids)


def close_button(x, y):
    return node("Close", at(x, y, 76, 76), [image("icon_close"), {"type": "UIButton", "sound": "btn"}])


def mask(s):
    return node("Mask", stretch(), [image(None, s["mask"])])


def cells(name, y, s, plus=False, width=560):
    # Four prop cells; the screen shows as many as the reward has, centred.
    step = width / 4
    kids = []
    for i in range(4):
        kids.append(node(f"Item{i}", at((i - 1.5) * step, 0, 120, 130), [image("rwd_cell", raycast=False)], [
            node("Icon", at(0, 14, 76, 76), [image("Tip", raycast=False)]),
            node("Num", at(0, -42, 116, 38), [text(30, s["ink"], value="+1" if plus else "1", bold=True, wrap=False, fit=18)]),
        ]))
    return node(name, at(0, y, width, 130), children=kids)


# ---------------------------------------------------------------- screens
def reward(s):
    return node("RewardUI", stretch(), children=[mask(s), panel(620, 660, [
        one_line("Title", 0, 270, 440, 80, 48, s["ink"], 7701),
        node("Icon", at(0, 160, 120, 120)),
        cells("Items", 20, s),
        paragraph("DefaultText", 0, -100, 540, 70, 28, s["soft_ink"], 7702),
        paragraph("Text", 0, -100, 540, 70, 28, s["soft_ink"], active=False),
        paragraph("ADTip", 0, -160, 540, 44, 24, s["warm"]),
        button("Sure", 0, -250, "primary", s, 2016),
        close_button(268, 288),
    ])])


def daily_reward(s):
    return node("DailyRewardUI", stretch(), children=[mask(s), panel(620, 900, [
        node("Badge", at(0, 350, 110, 110), [image("icon_daily", raycast=False)]),
        one_line("Title", 0, 260, 440, 80, 50, s["ink"], 7710),
        paragraph("Sub", 0, 200, 540, 56, 26, s["soft_ink"], 7711),
        one_line("NorLabel", 0, 140, 540, 44, 28, s["ink"], 7712, bold=True),
        cells("NorReward", 55, s, plus=True),
        one_line("AdvLabel", 0, -40, 540, 44, 28, s["ink"], 7713, bold=True),
        cells("AdvReward", -125, s, plus=True),
        button("Advert", 0, -260, "primary", s, 7714, icon="icon_video"),
        button("Normal", 0, -375, "light", s, 2016),
        close_button(268, 418),
    ])])


def sector_template(s):
    rewards = []
    for i in range(3):
        rewards.append(node(f"Txt{i + 1}", at(0, -34 - 24 * i, 110, 28),
                            [text(24, "#FFFFFF", value="X1", bold=True, wrap=False, fit=14)],
                            [node("Prop", at(-38, 0, 24, 24), [image("Tip", raycast=False)], active=False)]))
    return node("SectorTemplate", stretch(), children=[
        node("Circle", dict(stretch(), rotation=SECTOR_TURN), [image(f"wheel_sector_{MAX_SECTORS}", raycast=False)]),
        node("Group", at(0, 185, 120, 150), children=[node("Icon", at(0, 26, 60, 60), [image("Tip", raycast=False)])] + rewards),
    ], active=False)


def roulette(s):
    y = 50
    return node("RouletteUI", stretch(), children=[mask(s), panel(660, 1000, [
        one_line("Title", 0, 430, 460, 80, 50, s["ink"]),
        node("Rim", at(0, y, WHEEL + 44, WHEEL + 44), [image("wheel_rim", raycast=False)]),
        node("Wheel", at(0, y, WHEEL, WHEEL), children=[node("Sectors", stretch()), sector_template(s)]),
        node("Hub", at(0, y, 96, 96), [image("wheel_hub", raycast=False)]),
        node("Pointer", at(0, y + WHEEL / 2 + 4, 60, 72), [image("wheel_pointer", raycast=False)]),
        button("Spin", 0, -380, "primary", s, 2032),
        close_button(288, 458),
    ])])


def box_reward(s):
    return node("BoxRewardUI", stretch(), children=[mask(s), panel(620, 760, [
        node("Badge", at(0, 280, 110, 110), [image("icon_box", raycast=False)]),
        one_line("Title", 0, 190, 440, 80, 48, s["ink"]),
        paragraph("Des", 0, 110, 540, 80, 28, s["soft_ink"]),
        cells("Items", -20, s),
        one_line("ProgressLabel", 0, -120, 540, 40, 26, s["soft_ink"], 7720),
        one_line("Progress", 0, -170, 300, 56, 44, s["warm"], value="0/5", bold=True),
        button("Get", 0, -290, "primary", s, 2016),
        close_button(268, 318),
    ])])


SCREENS = [("RewardUI", reward), ("DailyRewardUI", daily_reward), ("RouletteUI", roulette), ("BoxRewardUI", box_reward)]

# Icon templates the offers and the daily reward name.
ICONS = {"Shop_wheel": "icon_wheel", "Shop_box": "icon_box", "UI_juese_1": "icon_daily", "UI_FB_reward": "wheel_gift"}


# ---------------------------------------------------------------- pictures
# The wedge pictures start this many degrees clockwise of the top, and the sector template turns them back by
# as much: a picture turned by an exact quarter turn is drawn unturned by the software renderer, and sectors
# start at quarter turns.
SECTOR_TURN = 1


def sector(n):
    # A white wedge of 1/n of the wheel, counter-clockwise (the screen tints it); a thin edge keeps
    # neighbouring sectors apart.
    c, r = WHEEL / 2, WHEEL / 2 - 2
    if n == 1:
        return svg(WHEEL, WHEEL, f'<circle cx="{c}" cy="{c}" r="{r}" fill="#FFFFFF"/>')
    a0 = -math.radians(SECTOR_TURN)
    a1 = a0 + 2 * math.pi / n
    x0, y0 = c - r * math.sin(a0), c - r * math.cos(a0)
    x1, y1 = c - r * math.sin(a1), c - r * math.cos(a1)
    large = 1 if a1 - a0 > math.pi else 0
    return svg(WHEEL, WHEEL, f'<path d="M{c} {c}L{x0:.2f} {y0:.2f}A{r} {r} 0 {large} 0 {x1:.2f} {y1:.2f}Z" fill="#FFFFFF" '
                             f'stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="3" stroke-linejoin="round"/>')


def rim(s):
    w = WHEEL + 44
    c = w / 2
    bulbs = "".join(f'<circle cx="{c + (c - 11) * math.sin(2 * math.pi * i / 24):.1f}" '
                    f'cy="{c - (c - 11) * math.cos(2 * math.pi * i / 24):.1f}" r="5" fill="#FFFFFF" opacity="0.9"/>'
                    for i in range(24))
    return svg(w, w, f'<circle cx="{c}" cy="{c + 4}" r="{c - 2}" fill="{s["shadow"]}" opacity="0.25"/>'
                     f'<circle cx="{c}" cy="{c}" r="{c - 2}" fill="{s["primary_dark"]}"/>'
                     f'<circle cx="{c}" cy="{c}" r="{c - 20}" fill="{s["panel"]}"/>' + bulbs)


def hub(s):
    return svg(96, 96, f'<circle cx="48" cy="50" r="44" fill="{s["primary_dark"]}"/>'
                       f'<circle cx="48" cy="46" r="44" fill="{s["gold"]}" stroke="#FFFFFF" stroke-width="5"/>'
                       f'<circle cx="48" cy="46" r="14" fill="#FFFFFF" opacity="0.8"/>')


def pointer(s):
    return svg(60, 72, f'<path d="M30 70L6 22a26 26 0 1 1 48 0z" fill="{s["badge"]}" stroke="#FFFFFF" stroke-width="4" '
                       'stroke-linejoin="round"/><circle cx="30" cy="24" r="8" fill="#FFFFFF"/>')


def gift_box(s, w, h, ribbon):
    # A present: a box with a lid and a ribbon (the shapes only, for a picture to place).
    return (f'<rect x="{w * 0.12}" y="{h * 0.42}" width="{w * 0.76}" height="{h * 0.52}" rx="{w * 0.06}" fill="{s["warm"]}"/>'
                     f'<rect x="{w * 0.06}" y="{h * 0.28}" width="{w * 0.88}" height="{h * 0.18}" rx="{w * 0.05}" fill="{s["gold"]}"/>'
                     f'<rect x="{w * 0.44}" y="{h * 0.28}" width="{w * 0.12}" height="{h * 0.66}" fill="{ribbon}"/>'
                     f'<path d="M{w * 0.5} {h * 0.28}C{w * 0.3} {h * 0.02} {w * 0.14} {h * 0.2} {w * 0.5} {h * 0.28}'
                     f'C{w * 0.86} {h * 0.2} {w * 0.7} {h * 0.02} {w * 0.5} {h * 0.28}z" fill="none" stroke="{ribbon}" '
                     f'stroke-width="{w * 0.07}"/>')


def board_gift(s):
    # The undo gift on a board cell: a small present with the undo arrow on a light disc.
    disc = f'<circle cx="50" cy="50" r="48" fill="#FFFFFF" stroke="{s["warm"]}" stroke-width="4"/>'
    body = gift_box(s, 100, 100, "#FFFFFF")
    undo = ('<path d="M40 62h14a9 9 0 0 0 0-18H40M46 36l-9 8 9 8" stroke="#FFFFFF" stroke-width="6" fill="none" '
            'stroke-linecap="round" stroke-linejoin="round" transform="translate(2 12) scale(0.8)"/>')
    return svg(100, 100, disc + f'<g transform="translate(14 10) scale(0.72)">{body}</g>' + undo)


def daily_icon(s):
    # A calendar page with a star: the day's reward.
    return draw_art.circle_icon(s, '<rect x="26" y="28" width="44" height="42" rx="7" fill="#FFFFFF"/>'
                                   f'<rect x="26" y="28" width="44" height="12" rx="6" fill="{s["second"]}"/>'
                                   '<rect x="34" y="22" width="6" height="12" rx="3" fill="#FFFFFF"/>'
                                   '<rect x="56" y="22" width="6" height="12" rx="3" fill="#FFFFFF"/>'
                                   f'<polygon points="48,44 51,52 59,52 53,57 55,65 48,60 41,65 43,57 37,52 45,52" fill="{s["gold"]}"/>')


def wheel_icon(s):
    spokes = "".join(f'<path d="M48 46L{48 + 24 * math.sin(a):.1f} {46 - 24 * math.cos(a):.1f}" stroke="{s["primary"]}" stroke-width="4"/>'
                     for a in [i * math.pi / 4 for i in range(8)])
    return draw_art.circle_icon(s, '<circle cx="48" cy="46" r="26" fill="#FFFFFF"/>' + spokes +
                                f'<circle cx="48" cy="46" r="7" fill="{s["gold"]}"/>'
                                f'<path d="M48 26l-6-10h12z" fill="{s["badge"]}"/>')


def video_icon(s):
    return svg(52, 52, '<rect x="4" y="12" width="32" height="28" rx="6" fill="#FFFFFF"/>'
                       '<path d="M38 22l10-6v20l-10-6z" fill="#FFFFFF"/>'
                       f'<path d="M16 20l10 6-10 6z" fill="{s["primary"]}"/>')


def cell_picture(s):
    return svg(120, 130, f'<rect x="3" y="3" width="114" height="124" rx="22" fill="{s["light"]}" stroke="{s["soft"]}" stroke-width="3"/>')


def pictures(s):
    g = draw_art.GLYPHS
    files = {
        # The props by their names, as the reward screens and the wheel show them.
        "Tip": draw_art.circle_icon(s, g["icon_hint"](s)),
        "Boom": draw_art.circle_icon(s, g["icon_bomb"](s)),
        "Undo": draw_art.circle_icon(s, g["icon_undo"](s)),
        "Swap": draw_art.circle_icon(s, g["icon_swap"](s)),
        "gift_Undo": board_gift(s),
        "wheel_gift": svg(96, 96, gift_box(s, 96, 96, "#FFFFFF")),
        "wheel_rim": rim(s), "wheel_hub": hub(s), "wheel_pointer": pointer(s),
        "icon_daily": daily_icon(s), "icon_wheel": wheel_icon(s), "icon_video": video_icon(s),
        "rwd_cell": cell_picture(s),
    }
    for n in range(1, MAX_SECTORS + 1):
        files[f"wheel_sector_{n}"] = sector(n)
    files.update(sized_pictures(s, "rwd", PANELS, BUTTONS))
    return files


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for s in THEMES:
        for name, build in SCREENS:
            write(os.path.join(root, s["ui"], name + ".json"), build(s), MADE_BY)
        for name, sprite in ICONS.items():
            write(os.path.join(root, "Templates", s["icon"], name + ".json"),
                  node(name, stretch(), [image(sprite, raycast=False)]), MADE_BY)
    for s in THEMES:
        for name, body in pictures(s).items():
            write(os.path.join(root, s["img"], name + ".svg"), body, MADE_BY)


if __name__ == "__main__":
    main()
