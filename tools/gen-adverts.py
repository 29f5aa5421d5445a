#!/usr/bin/env python3
# Writes the advert screens of both themes: the short notice shown before an interstitial (ShowADUI) and the
# offer of more props for a rewarded video (ShopPropAdUI), their pictures, and the icon templates of the
# four prop offers ("Shop_hint", "Shop_bomb", "Shop_undo", "Shop_swap") that the offer rows name.
# Run: tools/gen-adverts.py resources (or tools/gen-resources.py for every generator)
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import THEMES  # noqa: E402
from templatelib import at, image, node, panel_picture, pill_button_picture, stretch, svg, write  # noqa: E402
from templatelib import text_component as text  # noqa: E402

MADE_BY = "tools/gen-adverts.py"

# The offer rows' icon names and the prop pictures they show.
PROP_ICONS = {"Shop_hint": "icon_hint", "Shop_bomb": "icon_bomb", "Shop_undo": "icon_undo", "Shop_swap": "icon_swap"}


def one_line(name, x, y, w, h, size, color, text_id=None, bold=False):
    return node(name, at(x, y, w, h), [text(size, color, text_id, "", "MiddleCenter", bold, wrap=False,
                                            fit=round(size * 0.6))])


def paragraph(name, x, y, w, h, size, color, text_id=None):
    return node(name, at(x, y, w, h), [text(size, color, text_id, "", "MiddleCenter", fit=round(size * 0.75))])


def mask(s):
    return node("Mask", stretch(), [image(None, s["mask"])])


def show_ad(s):
    # No button: the notice closes itself.
    return node("ShowADUI", stretch(), children=[mask(s), node("BG", at(0, 0, 560, 300), [image("ad_panel_560x300")], [
        node("Icon", at(0, 60, 96, 96), [image("ad_icon_video", raycast=False)]),
        paragraph("Content", 0, -60, 480, 110, 32, s["ink"], 4140),
    ])])


def shop_prop_ad(s):
    return node("ShopPropAdUI", stretch(), children=[mask(s), node("BG", at(0, 0, 620, 720), [image("ad_panel_620x720")], [
        one_line("Title", 0, 290, 440, 80, 50, s["ink"], 4141),
        node("Icon", at(0, 130, 180, 180), [image("ad_icon_halo", raycast=False)]),
        one_line("Name", 0, -10, 540, 70, 44, s["warm_ink"], bold=True),
        paragraph("Des", 0, -110, 540, 120, 30, s["soft_ink"]),
        node("Watch", at(0, -260, 400, 96), [image("ad_btn_watch_400x96"), {"type": "UIButton", "sound": "btn"}], [
            node("Video", at(-140, 0, 56, 56), [image("ad_icon_play", raycast=False)]),
            node("Text", at(30, 0, 280, 80), [text(34, s["on_primary"], 6009, bold=True, wrap=False, fit=20)]),
        ]),
        node("Close", at(268, 318, 76, 76), [image("icon_close"), {"type": "UIButton", "sound": "btn"}]),
    ])])


SCREENS = [("ShowADUI", show_ad), ("ShopPropAdUI", shop_prop_ad)]


def draw_video(s):
    # A screen with a play mark: the advert's sign.
    return svg(96, 96, f'<rect x="6" y="14" width="84" height="62" rx="12" fill="{s["primary"]}"/>'
                       f'<rect x="30" y="80" width="36" height="8" rx="4" fill="{s["primary_dark"]}"/>'
                       '<path d="M40 30v30l26-15z" fill="#FFFFFF"/>')


def draw_play(s):
    return svg(56, 56, '<circle cx="28" cy="28" r="24" fill="#FFFFFF" fill-opacity="0.25"/>'
                       '<path d="M22 16v24l20-12z" fill="#FFFFFF"/>')


def draw_halo(s):
    return svg(180, 180, f'<circle cx="90" cy="90" r="84" fill="{s["light"]}" stroke="{s["soft"]}" stroke-width="4"/>')


def pictures(s):
    return {"ad_panel_560x300": panel_picture(s, 560, 300), "ad_panel_620x720": panel_picture(s, 620, 720),
            "ad_btn_watch_400x96": pill_button_picture(s["primary"], s["primary_dark"], 400, 96),
            "ad_icon_video": draw_video(s), "ad_icon_play": draw_play(s), "ad_icon_halo": draw_halo(s)}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for s in THEMES:
        for name, build in SCREENS:
            write(os.path.join(root, s["ui"], name + ".json"), build(s), MADE_BY)
        for name, body in pictures(s).items():
            write(os.path.join(root, s["img"], name + ".svg"), body, MADE_BY)
        for icon, sprite in PROP_ICONS.items():
            write(os.path.join(root, "Templates", s["icon"], icon + ".json"),
                  node(icon, at(0, 0, 120, 120), [image(sprite, raycast=False)]), MADE_BY)


if __name__ == "__main__":
    main()
