#!/usr/bin/env python3
# Draws the interface pictures of both themes as SVG text: one set of shapes, coloured by each theme of
# tools/palette.py; and, theme-neutral in Image/, the leaderboard's head pictures and the flag of every
# country of the rival table (tools/faces.py). Run: tools/draw-art.py resources (or tools/gen-resources.py)
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import faces  # noqa: E402
from palette import THEMES  # noqa: E402
from templatelib import panel_picture, pill_button_picture, svg, write  # noqa: E402

MADE_BY = "tools/draw-art.py"


def grad(gid, top, bottom):
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>')


def toast(p):
    # Stretched to the toast's size (long texts make it wider and taller), so the corners stay small; nearly
    # opaque, so the text reads over any board.
    return svg(520, 96, f'<rect x="0" y="0" width="520" height="96" rx="24" fill="{p["ink"]}" opacity="0.96"/>'
               ).replace('viewBox="0 0 520 96"', 'viewBox="0 0 520 96" preserveAspectRatio="none"')


def background(p):
    # fill-opacity, not opacity: the same pixels for a lone shape, but an element's opacity makes the SVG
    # renderer compose it through a window-sized layer of its own, and this picture fills the window.
    dots = "".join(
        f'<circle cx="{x}" cy="{y}" r="{r}" fill="{p["soft"]}" fill-opacity="0.22"/>'
        for x, y, r in [(80, 140, 60), (640, 260, 90), (120, 980, 110), (600, 1160, 70), (360, 620, 40),
                        (650, 760, 30), (60, 540, 24)])
    # Covers a window of any shape: cropped at the sides of a tall one, never leaving bands.
    return svg(720, 1280, grad("bg", p["bg_top"], p["bg_bottom"]) +
               '<rect width="720" height="1280" fill="url(#bg)"/>' + dots
               ).replace('viewBox="0 0 720 1280"', 'viewBox="0 0 720 1280" preserveAspectRatio="xMidYMid slice"')


def circle_icon(p, glyph, fill=None):
    fill = fill or p["primary"]
    return svg(96, 96, f'<circle cx="48" cy="50" r="44" fill="{p["primary_dark"]}"/>'
                       f'<circle cx="48" cy="46" r="44" fill="{fill}"/>' + glyph)


WHITE = "#FFFFFF"

GLYPHS = {
    # A light bulb.
    "icon_hint": lambda p: (f'<path d="M48 20a18 18 0 0 0-11 32c3 3 4 6 4 9h14c0-3 1-6 4-9a18 18 0 0 0-11-32z" '
                           f'fill="{WHITE}"/><rect x="40" y="65" width="16" height="6" rx="3" fill="{WHITE}"/>'
                           f'<rect x="42" y="73" width="12" height="5" rx="2.5" fill="{WHITE}"/>'),
    # A round bomb with a fuse and spark.
    "icon_bomb": lambda p: (f'<circle cx="44" cy="52" r="20" fill="{WHITE}"/>'
                           f'<rect x="52" y="26" width="10" height="12" rx="3" transform="rotate(40 57 32)" fill="{WHITE}"/>'
                           f'<path d="M62 26q6-8 12-4" stroke="{WHITE}" stroke-width="4" fill="none" stroke-linecap="round"/>'
                           f'<circle cx="76" cy="20" r="5" fill="{p["second"]}"/>'),
    # A curved arrow going back.
    "icon_undo": lambda p: (f'<path d="M30 44h26a14 14 0 0 1 0 28H40" stroke="{WHITE}" stroke-width="9" fill="none" '
                           f'stroke-linecap="round" stroke-linejoin="round"/>'
                           f'<path d="M38 30L24 44l14 14" stroke="{WHITE}" stroke-width="9" fill="none" '
                           f'stroke-linecap="round" stroke-linejoin="round"/>'),
    # Two opposite arrows.
    "icon_swap": lambda p: (f'<path d="M26 38h40M56 28l10 10-10 10" stroke="{WHITE}" stroke-width="8" fill="none" '
                           f'stroke-linecap="round" stroke-linejoin="round"/>'
                           f'<path d="M70 58H30M40 48L30 58l10 10" stroke="{WHITE}" stroke-width="8" fill="none" '
                           f'stroke-linecap="round" stroke-linejoin="round"/>'),
    # A gear.
    "icon_settings": lambda p: ("".join(
        f'<rect x="43" y="16" width="10" height="16" rx="3" fill="{WHITE}" transform="rotate({a} 48 46)"/>'
        for a in range(0, 360, 45)) + f'<circle cx="48" cy="46" r="20" fill="{WHITE}"/>'
        f'<circle cx="48" cy="46" r="8" fill="{p["primary"]}"/>'),
    # Three bars of a podium.
    "icon_leaderboard": lambda p: (f'<rect x="22" y="48" width="16" height="24" rx="4" fill="{WHITE}"/>'
                                  f'<rect x="40" y="28" width="16" height="44" rx="4" fill="{WHITE}"/>'
                                  f'<rect x="58" y="40" width="16" height="32" rx="4" fill="{WHITE}"/>'),
    # A trophy cup.
    "icon_achievement": lambda p: (f'<path d="M32 24h32v14a16 16 0 0 1-32 0z" fill="{WHITE}"/>'
                                  f'<path d="M32 28h-8a8 8 0 0 0 8 14M64 28h8a8 8 0 0 1-8 14" stroke="{WHITE}" '
                                  f'stroke-width="5" fill="none"/>'
                                  f'<rect x="44" y="54" width="8" height="10" fill="{WHITE}"/>'
                                  f'<rect x="34" y="64" width="28" height="8" rx="3" fill="{WHITE}"/>'),
    # A small bar chart.
    "icon_statistics": lambda p: (f'<path d="M24 70h48" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>'
                                 f'<rect x="28" y="46" width="10" height="20" rx="3" fill="{WHITE}"/>'
                                 f'<rect x="43" y="30" width="10" height="36" rx="3" fill="{WHITE}"/>'
                                 f'<rect x="58" y="38" width="10" height="28" rx="3" fill="{WHITE}"/>'),
    # A cross.
    "icon_close": lambda p: (f'<path d="M34 32l28 28M62 32L34 60" stroke="{WHITE}" stroke-width="9" '
                            f'stroke-linecap="round"/>'),
}

MODE_GLYPHS = {
    # Classic: a 2x2 grid of digits' cells.
    "mode_classic": lambda p: "".join(f'<rect x="{x}" y="{y}" width="22" height="22" rx="6" fill="{WHITE}"/>'
                                      for x, y in [(24, 22), (50, 22), (24, 48), (50, 48)]),
    # Dynamic: a lightning bolt.
    "mode_dynamic": lambda p: f'<path d="M54 16L28 52h16l-6 28 28-38H50z" fill="{WHITE}"/>',
    # Easy: a leaf.
    "mode_easy": lambda p: (f'<path d="M26 70C26 40 44 22 72 22c0 30-18 48-46 48z" fill="{WHITE}"/>'
                           f'<path d="M30 66L60 36" stroke="{p["primary"]}" stroke-width="4" stroke-linecap="round"/>'),
    # Survival: a heart.
    "mode_survival": lambda p: (f'<path d="M48 74L24 50a13 13 0 0 1 24-18a13 13 0 0 1 24 18z" fill="{WHITE}"/>'),
}


def logo(p):
    # Two rounded digit tiles that add up to ten, tilted towards each other.
    return svg(360, 200,
               f'<g transform="rotate(-8 110 100)"><rect x="40" y="30" width="140" height="140" rx="32" fill="{p["primary_dark"]}"/>'
               f'<rect x="40" y="22" width="140" height="140" rx="32" fill="{p["primary"]}"/>'
               f'<text x="110" y="124" font-family="DejaVu Sans" font-weight="bold" font-size="96" fill="#FFFFFF" '
               f'text-anchor="middle">3</text></g>'
               f'<g transform="rotate(8 250 100)"><rect x="180" y="30" width="140" height="140" rx="32" fill="{p["warm"]}" opacity="0.75"/>'
               f'<rect x="180" y="22" width="140" height="140" rx="32" fill="{p["second"]}"/>'
               f'<text x="250" y="124" font-family="DejaVu Sans" font-weight="bold" font-size="96" fill="#FFFFFF" '
               f'text-anchor="middle">7</text></g>')


def cell(p, digit):
    return svg(60, 60, f'<rect x="3" y="3" width="54" height="54" rx="14" fill="{p["panel"]}" stroke="{p["soft"]}" stroke-width="2"/>'
                       f'<text x="30" y="42" font-family="DejaVu Sans" font-weight="bold" font-size="34" '
                       f'fill="{p["ink"]}" text-anchor="middle">{digit}</text>')


def spinner(p):
    dots = "".join(
        f'<circle cx="{40 + 28 * x}" cy="20" r="10" fill="{p["primary"]}" opacity="{o}"/>'
        for x, o in [(0, 1.0), (1, 0.65), (2, 0.35)])
    return svg(160, 40, dots)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for p in THEMES:
        out = os.path.join(root, p["img"])
        files = {
            "btn_primary": pill_button_picture(p["primary"], p["primary_dark"], 240, 84),
            "btn_mode": pill_button_picture(p["primary"], p["primary_dark"], 480, 104),
            "btn_secondary": pill_button_picture(p["second"], p["warm"], 240, 84),
            "btn_light": pill_button_picture(p["light"], p["soft"], 240, 84),
            "panel": panel_picture(p, 600, 480),
            "toast": toast(p),
            "bg_menu": background(p),
            "title_logo": logo(p),
            "loading_dots": spinner(p),
        }
        for name, g in GLYPHS.items():
            files[name] = circle_icon(p, g(p))
        for name, g in MODE_GLYPHS.items():
            files[name] = circle_icon(p, g(p), p["primary_dark"])
        for d in range(1, 10):
            files[f"cell_{d}"] = cell(p, d)
        for name, text in files.items():
            write(os.path.join(out, name + ".svg"), text, MADE_BY)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(os.path.dirname(here), "resources", "Config", "AINameData.json"), encoding="utf-8") as f:
        countries = sorted({r["Country"] for r in json.load(f)["records"] if r.get("Country")})
    for name, text in faces.pictures(countries).items():
        write(os.path.join(root, "Image", name + ".svg"), text, MADE_BY)


if __name__ == "__main__":
    main()
