#!/usr/bin/env python3
# Writes the dialog, statistics, rating and scroll-stick placement templates of both themes and the pictures
# they use (panels, buttons and radio marks drawn at the size they are shown at, digits, stars). One layout per
# screen, coloured by each theme of tools/palette.py.
# Run: tools/gen-dialogs.py resources (or tools/gen-resources.py for every generator)
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import THEMES  # noqa: E402
from templatelib import at, image, node, sized_pictures, stretch, svg, write  # noqa: E402
from templatelib import text_component as text  # noqa: E402

MADE_BY = "tools/gen-dialogs.py"


PANELS = set()
BUTTONS = set()


# ---------------------------------------------------------------- template helpers


def label(name, x, y, w, h, size, color, text_id=None, value="", align="MiddleCenter", bold=False, wrap=True,
          fit=None):
    return node(name, at(x, y, w, h), [text(size, color, text_id, value, align, bold, wrap, fit)])


def one_line(name, x, y, w, h, size, color, text_id=None, value="", align="MiddleCenter", bold=False):
    # Captions, titles and numbers stay on one line and shrink to their box when a language runs long.
    return label(name, x, y, w, h, size, color, text_id, value, align, bold, wrap=False, fit=round(size * 0.6))


def body(size, color, text_id=None, value=""):
    # Paragraphs wrap in a fixed box and shrink a little when a language needs more lines than it holds.
    return text(size, color, text_id, value, fit=round(size * 0.75))


def panel(w, h, x=0, y=0, children=()):
    PANELS.add((w, h))
    return node("BG", at(x, y, w, h), [image(f"dlg_panel_{w}x{h}")], list(children))


def sheet(w, h, x=0, y=0):
    PANELS.add((w, h))
    return node("Sheet", at(x, y, w, h), [image(f"dlg_panel_{w}x{h}", raycast=False)])


def button(name, x, y, w, h, kind, s, text_id=None, size=34):
    BUTTONS.add((w, h))
    color = {"light": s["ink"], "second": s["on_second"]}.get(kind, s["on_primary"])
    kids = [node("Text", stretch(), [text(size, color, text_id, bold=True, wrap=False, fit=round(size * 0.6))])] \
        if text_id else []
    return node(name, at(x, y, w, h), [image(f"dlg_btn_{kind}_{w}x{h}"), {"type": "UIButton", "sound": "btn"}],
                kids)


# A title beside the close button (x = 268, 76 wide, in a 620 panel) stays clear of it on both sides.
CLOSE_TITLE_W = 440


def close_button(x, y):
    return node("Close", at(x, y, 76, 76), [image("icon_close"), {"type": "UIButton", "sound": "btn"}])


def mask(s):
    return node("Mask", stretch(), [image(None, s["mask"])])


def title(y, text_id, s, w=540):
    return one_line("Title", 0, y, w, 80, 50, s["ink"], text_id)


# ---------------------------------------------------------------- screens
def fading_mask(s):
    # The veil of a win's results fades in while the panel pops up, so the won board's sparkles show through
    # it for a moment; it stops taps on the board from the first frame all the same.
    return node("Mask", stretch(), [image(None, s["mask"]), {"type": "CanvasGroup"}])


def game_win(s):
    return node("GameWinUI", stretch(), children=[fading_mask(s), panel(620, 700, children=[
        node("Badge", at(0, 190, 132, 132), [image("dlg_star", raycast=False)]),
        title(290, 6201, s, CLOSE_TITLE_W),
        one_line("TimeLabel", -140, 80, 240, 40, 28, s["soft_ink"], 6205),
        one_line("Time", -140, 30, 240, 64, 46, s["ink"], bold=True),
        one_line("ScoreLabel", 140, 80, 240, 40, 28, s["soft_ink"], 6204),
        one_line("Score", 140, 30, 240, 64, 46, s["ink"], bold=True),
        button("Restart", 0, -120, 400, 96, "primary", s, 6006),
        button("Back", 0, -240, 400, 96, "light", s, 6005),
        close_button(268, 308),
    ])])


def game_lose(s):
    return node("GameLoseUI", stretch(), children=[mask(s), panel(620, 860, children=[
        title(360, 6202, s, CLOSE_TITLE_W),
        one_line("TimeLabel", -140, 270, 240, 40, 28, s["soft_ink"], 6205),
        one_line("Time", -140, 220, 240, 64, 46, s["ink"], bold=True),
        one_line("ScoreLabel", 140, 270, 240, 40, 28, s["soft_ink"], 6204),
        one_line("Score", 140, 220, 240, 64, 46, s["ink"], bold=True),
        node("ReviveTip", at(0, 100, 540, 100), [image(None, s["light"], raycast=False)], [
            node("Text", at(0, 0, 500, 90), [body(28, s["soft_ink"], 6215)])]),
        button("Revive", 0, -40, 400, 96, "primary", s, 6214),
        button("Restart", 0, -160, 400, 96, "second", s, 6006),
        button("Home", 0, -280, 400, 96, "light", s, 6005),
        close_button(268, 388),
    ])])


def above_board_hud():
    # The full-screen results share the bottom canvas with the game screen, but the Classic board's level and
    # score panel is a layer of its own (sort order 11) above it: a layer of their own puts them over it.
    return {"type": "Canvas", "sortOrder": 12}


def new_classic_lose(s):
    cells = []
    for i in range(54):
        r, c = divmod(i, 9)
        cells.append(node(f"Num{i}", at(-280 + c * 70, 175 - r * 70, 60, 60), [image("digit_1", s["ink"], False)]))
    return node("NewClassicLoseUI", stretch(), components=[above_board_hud()], children=[
        node("BG", stretch(), [image("bg_menu")]),
        node("Content", stretch(), [{"type": "CanvasGroup"}], [
            node("NormalTitle", at(0, -150, 640, 100, anchor=(0.5, 1)), [text(64, s["ink"], 6202, bold=True, wrap=False, fit=38)]),
            node("NewRecordTitle", at(0, -150, 640, 100, anchor=(0.5, 1)), [text(64, s["warm_ink"], 6203, wrap=False, fit=38)]),
            one_line("ScoreLabel", 0, 430, 400, 40, 30, s["soft_ink"], 6204),
            node("Score", at(0, 360, 400, 110), [text(100, s["ink"], value="0", bold=True, wrap=False, fit=60)], [
                node("NewRecordIcon", at(230, 10, 84, 84), [image("dlg_star", raycast=False)])]),
            one_line("NumbersLabel", 0, 250, 620, 44, 28, s["soft_ink"], 6222),
            node("Board", at(0, 0, 660, 450), [image(f"dlg_panel_660x450", raycast=False)]),
            node("Numbers", at(0, 0, 640, 430), children=cells),
            button("NewGame", 0, -340, 400, 96, "primary", s, 6020),
            button("Home", 0, -460, 400, 96, "light", s, 6005),
        ]),
    ])


def level_win(s):
    PANELS.add((620, 420))
    return node("LevelWinUI", stretch(), components=[above_board_hud(), {
        "type": "Animator",
        "states": {"show": {"duration": 0.9, "tracks": [
            {"path": "Banner", "property": "scale", "keys": [[0, 0], [0.3, 1.12], [0.45, 1]]},
            {"path": "Banner", "property": "alpha", "keys": [[0, 0], [0.2, 1]]},
            # The shade fades in under the banner: the won board's sparkles show through it for a moment.
            {"path": "Shade", "property": "alpha", "keys": [[0, 0], [0.35, 1]]},
        ]}}}], children=[
        node("Shade", stretch(), [image(None, s["mask"]), {"type": "CanvasGroup"}]),
        node("Banner", at(0, 80, 620, 420), [image("dlg_panel_620x420"), {"type": "CanvasGroup"}], [
            node("Badge", at(0, 120, 132, 132), [image("dlg_star", raycast=False)]),
            one_line("Title", 0, -10, 560, 80, 52, s["ink"], 6219),
        ]),
        one_line("Level", 0, -50, 560, 60, 38, s["soft_ink"]),
        node("AwardPoint", at(0, -200, 10, 10)),
    ])


def pause(s):
    return node("PauseUI", stretch(), children=[mask(s), panel(620, 780, children=[
        title(320, 6200, s, CLOSE_TITLE_W),
        node("Content", at(0, 150, 540, 220), [body(30, s["soft_ink"])]),
        button("Info", 0, -40, 400, 96, "primary", s, 6003),
        button("Restart", 0, -160, 400, 96, "second", s, 6006),
        button("Home", 0, -280, 400, 96, "light", s, 6005),
        close_button(268, 348),
    ])])


def no_move(s):
    return node("NoMoveTipUI", stretch(), children=[mask(s), panel(620, 560, children=[
        title(200, 6210, s),
        node("Message", at(0, 50, 540, 180), [body(30, s["soft_ink"], 6211)]),
        button("Return", -140, -170, 260, 88, "light", s, 6212, 30),
        button("Restart", 140, -170, 260, 88, "primary", s, 6020, 30),
    ])])


def dynamic_refresh(s):
    return node("DynamicRefreshUI", stretch(), children=[mask(s), panel(620, 660, children=[
        title(260, 6223, s, CLOSE_TITLE_W),
        one_line("MultipleLabel", 0, 175, 300, 40, 28, s["soft_ink"], 6213),
        one_line("Multiple", 0, 100, 400, 110, 96, s["warm_ink"], bold=True),
        node("Content", at(0, -40, 540, 150), [body(30, s["soft_ink"])]),
        button("SeeAD", 0, -200, 400, 96, "primary", s, 6009),
        close_button(268, 288),
    ])])


def demo_row(name, digits, lit, s, y):
    kids = []
    n = len(digits)
    for i, d in enumerate(digits):
        color = s["ink"] if i in lit else s["soft"]
        kids.append(node(f"N{i}", at((i - (n - 1) / 2) * 72, 0, 64, 64), [image(f"cell_{d}", "#FFFFFF", False)],
                         [node("Cross", at(0, 0, 50, 6), [image(None, s["warm"], False)], active=i in lit)]))
    return node(name, at(0, y, 400, 80), children=kids)


def mode_tip(s):
    PANELS.add((620, 860))
    return node("ModeTipUI", stretch(), children=[mask(s), node("Panel", at(0, 0, 620, 860), children=[
        node("BG", stretch(), [image("dlg_panel_620x860")], [
            node("ClassicRole", at(0, 300, 120, 120), [image("mode_classic", raycast=False)]),
            node("DynamicRole", at(0, 300, 120, 120), [image("mode_dynamic", raycast=False)]),
            node("SurvivalRole", at(0, 300, 120, 120), [image("mode_survival", raycast=False)]),
            node("EasyRole", at(0, 300, 120, 120), [image("mode_easy", raycast=False)]),
            one_line("Title", 0, 190, 560, 80, 48, s["ink"]),
            node("ModeTip", at(0, 30, 540, 230), [body(30, s["soft_ink"])]),
            button("Close", 0, -330, 400, 96, "primary", s, 2017),
        ]),
        demo_row("xiaochu", [3, 7, 5, 5, 2], {0, 1}, s, -170),
        node("New_xiaohcu", at(0, -170, 400, 90), children=[
            node("Badge", at(0, 0, 200, 84), [image(None, s["light"], False)], [
                node("Text", stretch(), [text(54, s["warm_ink"], value="x3", bold=True, wrap=False, fit=32)])])]),
        # 2 and 8 stand side by side and add up to ten: the pair the Survival tip crosses out.
        demo_row("SurvivalObj", [5, 2, 8, 1, 9], {1, 2}, s, -170),
        easy_demo(s, -170),
    ])])


def easy_demo(s, y):
    # The Easy add-merge: 3 beside 4 sum to less than ten, the 3 is crossed out and the 4 becomes 7.
    row = demo_row("EasyObj", [3, 4], {0}, s, 0)
    for i, k in enumerate(row["children"]):
        k["rect"]["pos"][0] = -150 + i * 72
    row["children"] += [
        node("Arrow", at(24, 0, 60, 64), [text(44, s["soft_ink"], value="→", bold=True, wrap=False)]),
        node("Sum", at(110, 0, 64, 64), [image("cell_7", "#FFFFFF", False)]),
    ]
    row["rect"]["pos"][1] = y
    return row


def choose_lv_init(s):
    return node("ChooseLvInitUI", stretch(), children=[mask(s), panel(620, 520, children=[
        title(170, 6216, s, CLOSE_TITLE_W),
        button("OneTo19", 0, 30, 400, 96, "primary", s, 6217),
        button("Random", 0, -90, 400, 96, "second", s, 6218),
        close_button(268, 218),
    ])])


def statistics(s):
    tabs = []
    for i, (name, tid) in enumerate([("Classic", 6100), ("Dynamic", 6101), ("Survival", 6102), ("Easy", 6103)]):
        tabs.append(node(name, at(-252 + i * 168, 0, 156, 150), [image("dlg_tab_off"), {"type": "UIButton", "sound": "btn"}], [
            node("Selected", stretch(), [image("dlg_tab_on", raycast=False)]),
            node("Name", at(0, 44, 150, 40), [text(26, s["ink"], tid, wrap=False, fit=16)]),
            # The number is the mode's best score: said so under the mode's name.
            node("BestLabel", at(0, 12, 150, 24), [text(19, s["soft_ink"], 6206, wrap=False, fit=14)]),
            node("Best", at(0, -30, 150, 56), [text(38, s["ink"], value="0", bold=True, wrap=False, fit=22)]),
        ]))
    lines = []
    for i in range(8):
        lines.append(node(f"Line{i}", at(0, 294 - i * 84, 560, 72), [image(None, s["light"], False)], [
            node("Title", at(40, 0, 400, 50, anchor=(0, 0.5), pivot=(0, 0.5)),
                 [text(27, s["ink"], 6300 + i, align="MiddleLeft", wrap=False, fit=16)]),
            # The leader fills the room between title and value; its drawn line keeps a little air on both sides.
            node("Leader", at(40, -12, 100, 2, anchor=(0, 0.5), pivot=(0, 0.5)), children=[
                node("Line", {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, 0]}, [image(None, s["soft"], False)])]),
            node("Value", at(-40, 0, 220, 50, anchor=(1, 0.5), pivot=(1, 0.5)),
                 [text(30, s["ink"], value="0", align="MiddleRight", bold=True, wrap=False, fit=18)]),
        ]))
    return node("StatisticsUI", stretch(), children=[
        node("BG", stretch(), [image("bg_menu")]),
        node("Top", at(0, -70, 720, 110, anchor=(0.5, 1)), children=[
            node("Back", at(-290, 0, 84, 84), [image("dlg_icon_back"), {"type": "UIButton", "sound": "btn"}]),
            one_line("Title", 0, 0, 440, 90, 52, s["ink"], 6110),
        ]),
        node("Tabs", at(0, -250, 680, 160, anchor=(0.5, 1)), children=tabs),
        # The figures sit on a sheet of their own, clear of the background's decoration.
        sheet(620, 740, y=-74),
        node("Lines", at(0, -70, 560, 680), children=lines),
    ])


def rate(s):
    stars = [node(f"Star{i + 1}", at(-220 + i * 110, 0, 100, 100), [image("dlg_star"), {"type": "UIButton", "sound": "btn", "cdTimer": 0}])
             for i in range(5)]
    return node("RateUI", stretch(), children=[mask(s), panel(620, 680, children=[
        title(250, 6550, s, CLOSE_TITLE_W),
        one_line("Sub", 0, 175, 540, 50, 30, s["soft_ink"], 6551),
        node("Stars", at(0, 60, 560, 110), children=stars),
        button("Continue", 0, -100, 400, 96, "primary", s, 6003),
        button("Mail", 0, -220, 400, 96, "light", s, 6552, 30),
        close_button(268, 298),
    ])])


def choice(name, y, text_id, s):
    # A radio row: the ring is always drawn, the dot ("Check") only while the toggle is on.
    return node(name, at(0, y, 540, 84), [image(None, s["light"]), {"type": "Toggle", "graphic": "Check"}], [
        node("Ring", at(-228, 0, 48, 48), [image("dlg_radio_ring", raycast=False)]),
        node("Check", at(-228, 0, 48, 48), [image("dlg_radio_dot", raycast=False)], active=False),
        one_line("Label", 30, 0, 420, 60, 32, s["ink"], text_id, align="MiddleLeft"),
    ])


def btn_setting(s):
    # No veil: the board shows behind, so the player sees where the stick will sit over it.
    return node("BtnSettingUI", stretch(), children=[
        panel(620, 420, y=380),
        one_line("Title", 0, 530, 540, 70, 44, s["ink"], 6406, bold=True),
        node("Tip", at(0, 460, 540, 70), [body(26, s["soft_ink"], 6440)]),
        choice("Scroll", 370, 6441, s),
        choice("SlideBtn", 272, 6442, s),
        node("SlideBtnGroup", stretch(), children=[
            node("target", at(-110, 300, 132, 132, anchor=(1, 0)),
                 [image("stick_base"), {"type": "ScrollSpeedBtnInSetting"}], [
                node("Knob", at(0, 0, 76, 76), [image("stick_knob", raycast=False)])]),
            button("Reset", -150, -520, 260, 88, "light", s, 6013),
        ]),
        button("Save", 150, -520, 260, 88, "primary", s, 6012),
    ])


def guide_win(s):
    # The tutorial's end: the free board was cleared.
    return node("GuideWinUI", stretch(), children=[mask(s), panel(620, 560, children=[
        node("Badge", at(0, 160, 132, 132), [image("dlg_star", raycast=False)]),
        title(60, 7024, s),
        node("Text", at(0, -50, 540, 110), [body(30, s["soft_ink"], 7025)]),
        button("Close", 0, -190, 400, 96, "primary", s, 6003),
    ])])


def add_merge_demo(s, y):
    # Before and after an Easy merge: 3 and 4 are neighbours below ten, the 3 is crossed out and the 4 becomes 7.
    def cell(name, x, d, lit, crossed):
        # The two cells of the merge sit on a glow of the selection colour.
        return node(name, at(x, 0, 76, 76), children=[
            node("Glow", stretch(), [image(None, s["select"], False)], active=lit),
            node("Digit", at(0, 0, 64, 64), [image(f"cell_{d}", "#FFFFFF", False)]),
            node("Cross", at(0, 0, 50, 6), [image(None, s["warm"], False)], active=crossed)])
    before = node("Before", at(-140, 0, 240, 80), children=[
        cell("N0", -72, 2, False, False), cell("N1", 0, 3, True, False), cell("N2", 72, 4, True, False)])
    after = node("After", at(140, 0, 240, 80), children=[
        cell("N0", -72, 2, False, False), cell("N1", 0, 3, False, True), cell("N2", 72, 7, True, False)])
    arrow = node("Arrow", at(0, 0, 40, 40), [text(40, s["soft"], value="\u2192", wrap=False)])
    return node("Demo", at(0, y, 560, 100), children=[before, arrow, after])


def easy_guide(s):
    PANELS.add((620, 780))
    return node("EasyGuideUI", stretch(), children=[mask(s), node("Content", at(0, 0, 620, 780), children=[
        node("BG", stretch(), [image("dlg_panel_620x780")], [
            node("Role", at(0, 270, 120, 120), [image("mode_easy", raycast=False)]),
            one_line("Title", 0, 165, 560, 80, 48, s["ink"], 4210),
            node("Text", at(0, 10, 540, 200), [body(30, s["soft_ink"], 4211)]),
            add_merge_demo(s, -150),
            button("Close", 0, -290, 400, 96, "primary", s, 6000),
        ])])])


SCREENS = [("GameWinUI", game_win), ("GameLoseUI", game_lose), ("NewClassicLoseUI", new_classic_lose),
           ("LevelWinUI", level_win), ("PauseUI", pause), ("NoMoveTipUI", no_move),
           ("DynamicRefreshUI", dynamic_refresh), ("ModeTipUI", mode_tip), ("ChooseLvInitUI", choose_lv_init),
           ("StatisticsUI", statistics), ("RateUI", rate), ("BtnSettingUI", btn_setting),
           ("GuideWinUI", guide_win), ("EasyGuideUI", easy_guide)]


# ---------------------------------------------------------------- pictures
def draw_star(s):
    pts = "50,6 62,38 96,38 69,58 79,92 50,72 21,92 31,58 4,38 38,38"
    return svg(100, 100, f'<polygon points="{pts}" fill="{s["gold"]}" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>')


DIGIT_OUTLINE = 'stroke="#555555" stroke-width="3" stroke-linejoin="round" paint-order="stroke"'


def draw_digit(d):
    # White, so the image colour gives the digit its board colour; the grey outline under it becomes a darker
    # shade of that colour, so light digits stay readable on a light panel.
    return svg(60, 60, f'<text x="30" y="44" font-family="DejaVu Sans" font-weight="bold" font-size="40" '
                       f'fill="#FFFFFF" {DIGIT_OUTLINE} text-anchor="middle">{d}</text>')


def draw_tab(fill, stroke):
    return svg(156, 150, f'<rect x="3" y="3" width="150" height="144" rx="26" fill="{fill}" stroke="{stroke}" stroke-width="4"/>')


def draw_back(s):
    return svg(84, 84, f'<circle cx="42" cy="44" r="38" fill="{s["primary_dark"]}"/><circle cx="42" cy="40" r="38" fill="{s["primary"]}"/>'
                       '<path d="M48 24L30 40l18 16" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')


def draw_radio_ring(s):
    return svg(48, 48, f'<circle cx="24" cy="24" r="20" fill="{s["panel"]}" stroke="{s["primary"]}" stroke-width="4"/>')


def draw_radio_dot(s):
    return svg(48, 48, f'<circle cx="24" cy="24" r="11" fill="{s["primary"]}"/>')


def draw_info(s):
    return svg(64, 64, f'<circle cx="32" cy="33" r="29" fill="{s["panel"]}" stroke="#FFFFFF" stroke-width="3"/>'
                       f'<text x="32" y="44" font-family="DejaVu Sans" font-weight="bold" font-size="32" '
                       f'fill="{s["primary_dark"]}" text-anchor="middle">?</text>')


def pictures(s):
    files = {"dlg_star": draw_star(s), "dlg_tab_off": draw_tab(s["panel"], s["soft"]), "dlg_icon_info": draw_info(s),
             "dlg_tab_on": draw_tab(s["light"], s["primary"]), "dlg_icon_back": draw_back(s),
             "dlg_radio_ring": draw_radio_ring(s), "dlg_radio_dot": draw_radio_dot(s)}
    PANELS.add((660, 450))
    files.update(sized_pictures(s, "dlg", PANELS, BUTTONS, kinds=("primary", "second", "light")))
    for d in range(1, 10):
        files[f"digit_{d}"] = draw_digit(d)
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
