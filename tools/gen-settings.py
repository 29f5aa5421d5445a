#!/usr/bin/env python3
# Writes the settings screen and the theme chooser of both themes and the pictures they use: the rows, the
# on/off switches, the theme buttons (each drawn in its own theme's colours, so a player sees what a theme
# looks like before choosing it), the language list and the theme cards of the chooser.
# Run: tools/gen-settings.py resources (or tools/gen-resources.py for every generator)
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import THEMES  # noqa: E402
from templatelib import at, image, node, panel_picture, stretch, svg, write  # noqa: E402
from templatelib import text_component as text  # noqa: E402

MADE_BY = "tools/gen-settings.py"

ROW_W, ROW_H, ROW_STEP = 620, 80, 88
BUTTON = {"type": "UIButton", "sound": "btn"}


def one_line(name, rect, size, color, text_id=None, value="", align="MiddleCenter", bold=False):
    # Labels stay on one line and shrink to their box when a language runs long.
    return node(name, rect, [text(size, color, text_id, value, align, bold, wrap=False, fit=round(size * 0.6))])


def row_at(i):
    return at(0, -ROW_H / 2 - i * ROW_STEP, ROW_W, ROW_H, anchor=(0.5, 1))


def row_label(text_id, s, w=330):
    return one_line("Label", at(32, 0, w, 60, anchor=(0, 0.5), pivot=(0, 0.5)), 32, s["ink"], text_id,
                    align="MiddleLeft")


def switch_row(i, name, text_id, on_name, off_name, s):
    # Two buttons in one place; the screen shows the one that matches the switch.
    return node(name, row_at(i), [image("set_row", raycast=False)], [
        row_label(text_id, s),
        node("bg", at(-24, 0, 120, 64, anchor=(1, 0.5), pivot=(1, 0.5)), children=[
            node(on_name, stretch(), [image("set_switch_on"), BUTTON]),
            node(off_name, stretch(), [image("set_switch_off"), BUTTON], active=False),
        ]),
    ])


def theme_row(i, s):
    def theme_button(name, theme, text_id):
        return node(name, stretch(), [image(f"set_theme_{theme}"), BUTTON], [
            one_line("Text", at(24, 0, 170, 50), 28, s["ink"], text_id)], active=None if theme == 1 else False)
    return node("Theme", row_at(i), [image("set_row", raycast=False)], [
        row_label(6403, s, 300),
        node("bg", at(-24, 0, 250, 64, anchor=(1, 0.5), pivot=(1, 0.5)), children=[
            theme_button("Theme01", 1, 6420),
            theme_button("Theme02", 2, 6421),
        ]),
    ])


def language_row(i, s):
    return node("Language", row_at(i), [image("set_row", raycast=False)], [
        row_label(6410, s, 300),
        node("bg", at(-24, 0, 250, 64, anchor=(1, 0.5), pivot=(1, 0.5)), children=[
            node("BtnLanguage", stretch(), [image("set_pick"), BUTTON], [
                one_line("Text", at(-18, 0, 190, 50), 28, s["ink"], 6433)]),
        ]),
    ])


def action_row(i, name, button, text_id, s, active=None):
    # The whole row is the button; the chevron says it leads somewhere.
    return node(name, row_at(i), active=active, children=[
        node(button, stretch(), [image("set_row"), BUTTON], [
            row_label(text_id, s, 500),
            node("Chevron", at(-34, 0, 40, 40, anchor=(1, 0.5), pivot=(1, 0.5)), [image("set_chevron", raycast=False)]),
        ]),
    ])


def language_list(s):
    options = []
    for k, (name, text_id) in enumerate([("System", 6433), ("English", 6430), ("Chinese", 6431), ("Japanese", 6432)]):
        options.append(node(name, at(0, 90 - k * 96, 480, 84), [image("set_option"), BUTTON], [
            node("Ring", at(-196, 0, 44, 44), [image("set_ring", raycast=False)]),
            node("Check", at(-196, 0, 44, 44), [image("set_dot", raycast=False)], active=False),
            one_line("Label", at(30, 0, 360, 60), 32, s["ink"], text_id, align="MiddleLeft"),
        ]))
    return node("LanguageList", stretch(), active=False, children=[
        node("Veil", stretch(), [image(None, s["mask"]), {"type": "UIButton", "sound": "btn"}]),
        node("Panel", at(0, 0, 560, 560), [image("set_panel_560x560")], [
            one_line("Title", at(0, 210, 480, 70), 44, s["ink"], 6410, bold=True),
        ] + options),
    ])


def setting(s):
    rows = [
        theme_row(0, s),
        switch_row(1, "Sound", 6400, "SoundOn", "SoundOff", s),
        switch_row(2, "Music", 6401, "MusicOn", "MusicOff", s),
        switch_row(3, "Vibration", 6402, "VibrateOn", "VibrateOff", s),
        language_row(4, s),
        switch_row(5, "Reminders", 6412, "RemindOn", "RemindOff", s),
        action_row(6, "BtnSlide", "BtnSlide", 6406, s),
        action_row(7, "Tutorial", "BtnTutorial", 6411, s),
        action_row(8, "Logout", "BtnLogout", 6017, s),
        action_row(9, "TermsOfUse", "BtnTermsOfUse", 6407, s),
        action_row(10, "PrivacyPolicy", "BtnPrivacyPolicy", 6408, s),
        # Hidden by the screen; kept last so it leaves no gap.
        action_row(11, "DeleteAccount", "DeleteAccount", 6409, s),
    ]
    return node("SettingUI", stretch(), children=[
        node("BG", stretch(), [image("bg_menu")], [
            one_line("Title", at(0, -70, 440, 90, anchor=(0.5, 1)), 52, s["ink"], 6113, bold=True),
            node("Close", at(-70, -70, 84, 84, anchor=(1, 1)), [image("icon_close"), BUTTON]),
        ]),
        node("Content", at(0, -140, ROW_W, 12 * ROW_STEP, anchor=(0.5, 1), pivot=(0.5, 1)), children=rows),
        language_list(s),
    ])


def choose_theme(s):
    def card(name, theme, x, text_id):
        return node(name, at(x, -80, 250, 330), [image(f"set_card_{theme}"), BUTTON], [
            one_line("Text", at(0, -107, 200, 50), 32, s["ink"], text_id, bold=True)])
    return node("ChooseThemeUI", stretch(), children=[
        node("Mask", stretch(), [image(None, s["mask"])]),
        node("BG", at(0, 0, 620, 640), [image("set_panel_620x640")], [
            one_line("Title", at(0, 230, 440, 80), 44, s["ink"], 6422, bold=True),
            node("Sub", at(0, 150, 540, 70), [text(28, s["soft_ink"], 6423, fit=20)]),
            card("Theme01", 1, -140, 6420),
            card("Theme02", 2, 140, 6421),
            node("Close", at(268, 278, 76, 76), [image("icon_close"), BUTTON]),
        ]),
    ])


SCREENS = [("SettingUI", setting), ("ChooseThemeUI", choose_theme)]


# ---------------------------------------------------------------- pictures
def draw_row(s):
    return svg(ROW_W, ROW_H, f'<rect x="2" y="2" width="{ROW_W - 4}" height="{ROW_H - 4}" rx="24" fill="{s["panel"]}" '
                             f'stroke="{s["soft"]}" stroke-width="3"/>')


def draw_switch(s, on):
    track = s["primary"] if on else s["soft"]
    knob = 88 if on else 32
    return svg(120, 64, f'<rect x="4" y="6" width="112" height="52" rx="26" fill="{track}"/>'
                        f'<circle cx="{knob}" cy="32" r="21" fill="#FFFFFF"/>')


def draw_theme_button(s, t):
    # Drawn in the colours of the theme it stands for, on the current theme's row.
    return svg(250, 64, f'<rect x="3" y="3" width="244" height="58" rx="29" fill="{t["light"]}" stroke="{t["primary"]}" stroke-width="3"/>'
                        f'<circle cx="34" cy="32" r="18" fill="{t["primary"]}"/><circle cx="34" cy="32" r="8" fill="{t["second"]}"/>')


def draw_pick(s):
    return svg(250, 64, f'<rect x="3" y="3" width="244" height="58" rx="29" fill="{s["light"]}" stroke="{s["primary"]}" stroke-width="3"/>'
                        f'<path d="M214 26l10 12 10-12" fill="none" stroke="{s["primary"]}" stroke-width="5" '
                        'stroke-linecap="round" stroke-linejoin="round"/>')


def draw_chevron(s):
    return svg(40, 40, f'<path d="M15 8l12 12-12 12" fill="none" stroke="{s["primary"]}" stroke-width="5" '
                       'stroke-linecap="round" stroke-linejoin="round"/>')


def draw_option(s):
    return svg(480, 84, f'<rect x="2" y="2" width="476" height="80" rx="26" fill="{s["light"]}" stroke="{s["soft"]}" stroke-width="3"/>')


def draw_ring(s):
    return svg(44, 44, f'<circle cx="22" cy="22" r="18" fill="{s["panel"]}" stroke="{s["primary"]}" stroke-width="4"/>')


def draw_dot(s):
    return svg(44, 44, f'<circle cx="22" cy="22" r="10" fill="{s["primary"]}"/>')


def draw_card(t):
    # A small picture of the theme: its background, a board panel and a few cells in its colours.
    cells = []
    colors = [t["primary"], t["second"], t["warm"], t["soft"], t["primary_dark"], t["second_dark"]]
    for k in range(9):
        r, c = divmod(k, 3)
        cells.append(f'<rect x="{57 + c * 48}" y="{70 + r * 48}" width="40" height="40" rx="10" fill="{colors[(k * 5) % 6]}"/>')
    return svg(250, 330, f'<rect x="4" y="4" width="242" height="322" rx="30" fill="{t["bg_bottom"]}" stroke="{t["primary"]}" stroke-width="5"/>'
                         f'<rect x="20" y="20" width="210" height="34" rx="17" fill="{t["bg_top"]}"/>'
                         f'<rect x="45" y="60" width="160" height="160" rx="20" fill="{t["panel"]}"/>' + "".join(cells) +
                         f'<rect x="20" y="236" width="210" height="72" rx="24" fill="{t["panel"]}" opacity="0.85"/>')


def pictures(s):
    files = {
        "set_row": draw_row(s),
        "set_switch_on": draw_switch(s, True),
        "set_switch_off": draw_switch(s, False),
        "set_pick": draw_pick(s),
        "set_chevron": draw_chevron(s),
        "set_option": draw_option(s),
        "set_ring": draw_ring(s),
        "set_dot": draw_dot(s),
        "set_panel_560x560": panel_picture(s, 560, 560),
        "set_panel_620x640": panel_picture(s, 620, 640),
    }
    for n, t in enumerate(THEMES, start=1):
        files[f"set_theme_{n}"] = draw_theme_button(s, t)
        files[f"set_card_{n}"] = draw_card(t)
    return files


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for s in THEMES:
        for name, build in SCREENS:
            write(os.path.join(root, s["ui"], name + ".json"), build(s), MADE_BY)
        for name, body in pictures(s).items():
            write(os.path.join(root, s["img"], name + ".svg"), body, MADE_BY)


if __name__ == "__main__":
    main()
