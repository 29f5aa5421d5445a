# The two colour themes, shared by every resource generator: where each theme's files go and its colours by
# role. Theme 1 is greens and olives, theme 2 pinks; a colour is added here, never in a generator.

THEMES = [
    dict(
        # Folders under resources/: screen templates, pictures, rank icon templates, board scene objects and
        # the theme scene that includes them.
        ui="UI", img="Image", icon="Icon", board="Board01", scene="Theme01",
        # Interface colours.
        ink="#2E3A1F",           # titles and labels
        soft_ink="#5C6B45",      # secondary texts
        on_primary="#FFFFFF",    # texts on primary buttons
        on_second="#2E3A1F",     # texts on second buttons (white on them reads at 2:1)
        primary="#6F8F3A",       # primary buttons, icons
        primary_dark="#4C6A24",  # the lip under primary buttons and icons
        second="#C9B95A",        # second buttons, the second logo tile
        second_dark="#A8923A",   # the lip under second dialog buttons
        warm="#D98C4A",          # highlights: the logo's second tile, crossed-out demo digits
        warm_ink="#B0622A",      # highlight texts (new record, multiple): warm, dark enough to read
        gold="#E8B43C",          # the dialogs' star
        light="#EEF3E2",         # light buttons, dialog rows, the theme scene's background
        soft="#A9C27F",          # edges, decoration, leaders and board stars
        panel="#FBFCF6",         # panels, cells and the board's frame
        shadow="#3D4F22",        # the shadow under panels
        bg_top="#F7F9EF",        # the menu background's gradient
        bg_bottom="#DCE8C6",
        mask="#1E2A12AA",        # the veil behind dialogs
        mask_light="#1E2A1299",  # the lighter veil behind the message box
        # Game screen colours.
        board_edge="#C9D8AE",    # edges of the board, cells and bar buttons
        board_line="#DCE6C8",    # row lines, grid lines, the empty part of the rank bar
        board_accent="#6E9A3E",  # the add button, frames, effects, the filled part of the rank bar
        board_light="#F3F7EA",   # top and bottom bars, round buttons
        select="#FFE08A",        # a selected cell
        tip="#A8E0F0",           # a hinted cell
        badge="#E2574C",         # count badges on the prop buttons
        survival_bg="#E4ECD3",   # the band behind the Survival grid
        focus="#1F3B0B",         # the keyboard focus ring: dark enough to stand out from buttons and backgrounds
    ),
    dict(
        ui="UI_pink", img="Image_pink", icon="Icon_pink", board="Board02", scene="Theme02",
        ink="#4A2333",
        soft_ink="#7E4A5E",
        on_primary="#FFFFFF",
        on_second="#4A2333",
        primary="#E0688F",
        primary_dark="#B04468",
        second="#F2A65A",
        second_dark="#D07E3A",
        warm="#E58A5C",
        warm_ink="#BE5236",
        gold="#F2B544",
        light="#FCEAF0",
        soft="#F1A9C1",
        panel="#FFFBFC",
        shadow="#7A2E49",
        bg_top="#FFF6F9",
        bg_bottom="#F8D3E0",
        mask="#3A1022AA",
        mask_light="#3A102299",
        board_edge="#F2C4D4",
        board_line="#F6DCE6",
        board_accent="#D9658C",
        board_light="#FDEEF3",
        select="#FFE3A3",
        tip="#BFE4F7",
        badge="#7A4FD0",
        survival_bg="#FBE3EC",
        focus="#6E1F40",
    ),
]

assert all(t.keys() == THEMES[0].keys() for t in THEMES), "every theme names the same colours"
