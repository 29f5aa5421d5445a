#!/usr/bin/env python3
# Writes the account screens of both themes (the first-login prompt, the invitation to link the account, the
# login code screen and the account deletion) and the pictures they use: their panels and buttons drawn at
# the size they are shown at, the cloud badge and the code box. One layout per screen, coloured by each theme
# of tools/palette.py.
# Run: tools/gen-accounts.py resources (or tools/gen-resources.py for every generator)
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import THEMES  # noqa: E402
from templatelib import at, image, node, panel_picture, pill_button_picture, sized_pictures, stretch, svg, write  # noqa: E402
from templatelib import text_component as text  # noqa: E402

MADE_BY = "tools/gen-accounts.py"

PANELS = set()
BUTTONS = set()


def one_line(name, x, y, w, h, size, color, text_id=None, value="", bold=False):
    # Titles, labels and codes stay on one line and shrink to their box when a language runs long.
    return node(name, at(x, y, w, h), [text(size, color, text_id, value, bold=bold, wrap=False, fit=round(size * 0.6))])


def paragraph(name, x, y, w, h, size, color, text_id=None):
    return node(name, at(x, y, w, h), [text(size, color, text_id, fit=round(size * 0.7))])


def panel(w, h, children, y=0):
    PANELS.add((w, h))
    return node("BG", at(0, y, w, h), [image(f"acc_panel_{w}x{h}")], children)


def button(name, x, y, w, h, kind, s, text_id, size=34):
    BUTTONS.add((w, h))
    color = s["ink"] if kind == "light" else s["on_primary"]
    return node(name, at(x, y, w, h), [image(f"acc_btn_{kind}_{w}x{h}"), {"type": "UIButton", "sound": "btn"}],
                [node("Text", stretch(), [text(size, color, text_id, bold=True, wrap=False, fit=round(size * 0.6))])])


def close_button(x, y):
    return node("Close", at(x, y, 76, 76), [image("icon_close"), {"type": "UIButton", "sound": "btn"}])


def mask(s):
    return node("Mask", stretch(), [image(None, s["mask"])])


# ---------------------------------------------------------------- screens
def first_login(s):
    # A whole page of its own on the first launch: the board waits behind it.
    return node("FirstLoginUI", stretch(), children=[
        node("Page", stretch(), [image(None, s["bg_bottom"])]),
        panel(640, 900, [
            node("Badge", at(0, 320, 200, 150), [image("acc_cloud", raycast=False)]),
            one_line("Title", 0, 205, 560, 80, 50, s["ink"], 6800, bold=True),
            paragraph("Content", 0, 95, 540, 140, 30, s["soft_ink"], 6801),
            node("Gift", at(0, -25, 440, 70), [image(None, s["light"])], [
                one_line("Text", 0, 0, 420, 56, 28, s["ink"], 6805)]),
            button("Login", 0, -140, 440, 100, "primary", s, 6802),
            button("Close", 0, -255, 440, 100, "light", s, 6803, 30),
            # Shown only before the native login is made (never on the desktop).
            button("NativeLogin", 0, -370, 440, 100, "light", s, 6804, 30),
        ]),
    ])


def fb_binding(s):
    return node("FBBindingUI", stretch(), children=[mask(s), panel(620, 760, [
        node("Badge", at(0, 240, 200, 150), [image("acc_cloud", raycast=False)]),
        one_line("Title", 0, 125, 440, 80, 46, s["ink"], 6810, bold=True),
        paragraph("Content", 0, 5, 540, 150, 30, s["soft_ink"], 6811),
        button("Login", 0, -150, 440, 100, "primary", s, 6802),
        button("Later", 0, -265, 440, 100, "light", s, 6812, 30),
        close_button(258, 338),
    ])])


def device_login(s):
    return node("DeviceLoginUI", stretch(), children=[mask(s), panel(620, 860, [
        one_line("Title", 0, 360, 440, 80, 46, s["ink"], 6830, bold=True),
        paragraph("Step", 0, 265, 540, 100, 28, s["soft_ink"], 6831),
        one_line("Url", 0, 185, 540, 50, 28, s["primary_dark"], bold=True),
        node("CodeBox", at(0, 80, 460, 130), [image("acc_code_box", raycast=False)], [
            one_line("Code", 0, 0, 420, 100, 64, s["ink"], bold=True)]),
        one_line("Countdown", 0, -15, 540, 50, 28, s["soft_ink"]),
        paragraph("Status", 0, -95, 540, 100, 28, s["warm"]),
        button("Open", 0, -215, 440, 100, "primary", s, 6833),
        button("Cancel", 0, -330, 440, 100, "light", s, 6834, 30),
    ])])


def del_account(s):
    return node("DelAccountUI", stretch(), children=[mask(s), panel(620, 700, [
        one_line("Title", 0, 250, 440, 80, 46, s["ink"], 6820, bold=True),
        paragraph("Content", 0, 95, 540, 200, 30, s["soft_ink"], 6821),
        button("Confirm", 0, -110, 440, 100, "primary", s, None),
        button("Cancel", 0, -225, 440, 100, "light", s, 1003, 30),
        close_button(258, 308),
    ])])


SCREENS = [("FirstLoginUI", first_login), ("FBBindingUI", fb_binding), ("DeviceLoginUI", device_login),
           ("DelAccountUI", del_account)]


# ---------------------------------------------------------------- pictures
def draw_cloud(s):
    # A cloud holding a star: the score kept safe in the cloud.
    return svg(200, 150, f'<path d="M52 128h104a36 36 0 0 0 4-72 52 52 0 0 0-100-8 40 40 0 0 0-8 80z" '
                         f'fill="{s["light"]}" stroke="{s["primary"]}" stroke-width="8" stroke-linejoin="round"/>'
                         f'<polygon points="100,58 110,82 136,82 115,97 123,122 100,107 77,122 85,97 64,82 90,82" '
                         f'fill="{s["gold"]}" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>')


def draw_code_box(s):
    return svg(460, 130, f'<rect x="4" y="4" width="452" height="122" rx="26" fill="{s["light"]}" '
                         f'stroke="{s["primary"]}" stroke-width="5" stroke-dasharray="18 10"/>')


def pictures(s):
    files = {"acc_cloud": draw_cloud(s), "acc_code_box": draw_code_box(s)}
    files.update(sized_pictures(s, "acc", PANELS, BUTTONS))
    return files


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for s in THEMES:
        for name, build in SCREENS:
            write(os.path.join(root, s["ui"], name + ".json"), build(s), MADE_BY)
    for s in THEMES:
        for name, body in pictures(s).items():
            write(os.path.join(root, s["img"], name + ".svg"), body, MADE_BY)


if __name__ == "__main__":
    main()
