# Head pictures for the leaderboard's rivals, the default head and a flag for every country of the rival
# table, drawn as SVG text. Theme-neutral: tools/draw-art.py writes them into Image/ only.
import math

HEAD_COUNT = 24  # rival ids map onto these in turn (src/meta/DownloadUtil.cpp)

BACKGROUNDS = ["#8FC1E3", "#F4B183", "#A9D18E", "#C9A7E8", "#F7D774", "#F29CA3", "#7FD1C0", "#B4C7E7"]
SKIN = ["#F6D3B3", "#E8B48A", "#C68A5E", "#8D5A3B"]
HAIR = ["#2B2B2B", "#6B4226", "#C98E3B", "#A63D2A", "#E7D7A8", "#4A4A6A"]


def _hair(style, colour):
    if style == 0:  # short crop
        return f'<path d="M26 44 C26 22 74 22 74 44 C70 34 30 34 26 44 Z" fill="{colour}"/>'
    if style == 1:  # long, falling to the shoulders
        return (f'<path d="M22 70 C18 30 34 20 50 20 C66 20 82 30 78 70 L70 70 C72 44 64 34 50 34 '
                f'C36 34 28 44 30 70 Z" fill="{colour}"/>')
    if style == 2:  # a bun on top
        return (f'<circle cx="50" cy="18" r="9" fill="{colour}"/>'
                f'<path d="M27 44 C27 24 73 24 73 44 C66 32 34 32 27 44 Z" fill="{colour}"/>')
    if style == 3:  # a side parting
        return f'<path d="M26 46 C24 22 70 16 76 42 C64 30 46 30 26 46 Z" fill="{colour}"/>'
    if style == 4:  # curls
        return "".join(f'<circle cx="{x}" cy="{y}" r="8" fill="{colour}"/>'
                       for x, y in [(30, 34), (40, 26), (50, 23), (60, 26), (70, 34), (26, 44), (74, 44)])
    return f'<path d="M28 40 C30 26 70 26 72 40 L72 34 C66 20 34 20 28 34 Z" fill="{colour}"/>'  # cap-like


def head(index):
    # index 1..HEAD_COUNT: background, skin, hair style and colour step through their lists at different
    # rates, so neighbouring rivals look different.
    i = index - 1
    bg = BACKGROUNDS[i % len(BACKGROUNDS)]
    skin = SKIN[(i // 2) % len(SKIN)]
    style = (i * 5) % 6
    hair = HAIR[(i * 7 + 1) % len(HAIR)]
    smile = "M42 60 Q50 67 58 60" if i % 3 else "M43 61 Q50 65 57 61"
    return svg_box(100, 100,
                   '<clipPath id="h"><circle cx="50" cy="50" r="50"/></clipPath><g clip-path="url(#h)">'
                   f'<circle cx="50" cy="50" r="50" fill="{bg}"/>'
                   f'<path d="M18 100 C20 76 80 76 82 100 Z" fill="{HAIR[(i + 3) % len(HAIR)]}" opacity="0.85"/>'
                   f'<rect x="43" y="62" width="14" height="14" rx="5" fill="{skin}"/>'
                   f'<ellipse cx="50" cy="48" rx="22" ry="24" fill="{skin}"/>'
                   + _hair(style, hair) +
                   f'<circle cx="42" cy="48" r="2.8" fill="#2B2B2B"/><circle cx="58" cy="48" r="2.8" fill="#2B2B2B"/>'
                   f'<path d="{smile}" fill="none" stroke="#7A3B2E" stroke-width="2.6" stroke-linecap="round"/></g>')


def default_head():
    return svg_box(100, 100,
                   '<circle cx="50" cy="50" r="50" fill="#C9CED6"/>'
                   '<circle cx="50" cy="40" r="18" fill="#F4F6F8"/>'
                   '<path d="M18 92 C22 64 78 64 82 92 Z" fill="#F4F6F8"/>')


def svg_box(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n'


# ---------------------------------------------------------------- flags, 60 x 40
W, H = 60, 40


def hs(*colours, weights=None):
    weights = weights or [1] * len(colours)
    total, y, out = sum(weights), 0.0, []
    for c, wgt in zip(colours, weights):
        h = H * wgt / total
        out.append(f'<rect x="0" y="{y:.2f}" width="{W}" height="{h + 0.3:.2f}" fill="{c}"/>')
        y += h
    return "".join(out)


def vs(*colours, weights=None):
    weights = weights or [1] * len(colours)
    total, x, out = sum(weights), 0.0, []
    for c, wgt in zip(colours, weights):
        w = W * wgt / total
        out.append(f'<rect x="{x:.2f}" y="0" width="{w + 0.3:.2f}" height="{H}" fill="{c}"/>')
        x += w
    return "".join(out)


def field(c):
    return f'<rect width="{W}" height="{H}" fill="{c}"/>'


def disc(cx, cy, r, c):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{c}"/>'


def star(cx, cy, r, c, points=5):
    pts = []
    for k in range(points * 2):
        rr = r if k % 2 == 0 else r * 0.42
        a = -math.pi / 2 + k * math.pi / points
        pts.append(f"{cx + rr * math.cos(a):.2f},{cy + rr * math.sin(a):.2f}")
    return f'<polygon points="{" ".join(pts)}" fill="{c}"/>'


def nordic(bg, cross, inner=None):
    out = field(bg) + f'<rect x="16" y="0" width="10" height="{H}" fill="{cross}"/><rect x="0" y="15" width="{W}" height="10" fill="{cross}"/>'
    if inner:
        out += f'<rect x="18.5" y="0" width="5" height="{H}" fill="{inner}"/><rect x="0" y="17.5" width="{W}" height="5" fill="{inner}"/>'
    return out


def crescent(cx, cy, r, c, bg):
    return disc(cx, cy, r, c) + disc(cx + r * 0.3, cy, r * 0.8, bg)


def union_canton(w=30, h=20):
    return (f'<rect width="{w}" height="{h}" fill="#012169"/>'
            f'<path d="M0 0 L{w} {h} M{w} 0 L0 {h}" stroke="#FFFFFF" stroke-width="4"/>'
            f'<path d="M0 0 L{w} {h} M{w} 0 L0 {h}" stroke="#C8102E" stroke-width="1.5"/>'
            f'<path d="M{w / 2} 0 V{h} M0 {h / 2} H{w}" stroke="#FFFFFF" stroke-width="6"/>'
            f'<path d="M{w / 2} 0 V{h} M0 {h / 2} H{w}" stroke="#C8102E" stroke-width="3.5"/>')


def stripes(n, a, b):
    return "".join(f'<rect x="0" y="{i * H / n:.2f}" width="{W}" height="{H / n + 0.3:.2f}" fill="{a if i % 2 == 0 else b}"/>'
                   for i in range(n))


RED, WHITE, BLUE, GREEN, YELLOW, BLACK = "#D52B1E", "#FFFFFF", "#0039A6", "#009246", "#FCD116", "#000000"

FLAGS = {
    "ae": hs("#00732F", WHITE, BLACK) + f'<rect width="15" height="{H}" fill="#FF0000"/>',
    "ar": hs("#74ACDF", WHITE, "#74ACDF") + disc(30, 20, 4.5, "#F6B40E"),
    "at": hs("#ED2939", WHITE, "#ED2939"),
    "au": field("#012169") + union_canton() + star(15, 31, 5, WHITE, 7) + star(46, 12, 2.5, WHITE, 7)
          + star(52, 22, 2.5, WHITE, 7) + star(44, 30, 2.5, WHITE, 7),
    "be": vs(BLACK, "#FDDA24", "#EF3340"),
    "bg": hs(WHITE, "#00966E", "#D62612"),
    "br": field("#009C3B") + '<polygon points="30,5 55,20 30,35 5,20" fill="#FFDF00"/>' + disc(30, 20, 8, "#002776"),
    "ca": vs("#FF0000", WHITE, "#FF0000", weights=[1, 2, 1]) + star(30, 20, 8, "#FF0000", 11),
    "ch": field("#FF0000") + '<rect x="26" y="9" width="8" height="22" fill="#FFFFFF"/><rect x="19" y="16" width="22" height="8" fill="#FFFFFF"/>',
    "cl": hs(WHITE, "#D52B1E") + '<rect width="20" height="20" fill="#0039A6"/>' + star(10, 10, 5, WHITE),
    "cn": field("#EE1C25") + star(11, 11, 7, "#FFFF00") + star(22, 5, 2, "#FFFF00") + star(25, 10, 2, "#FFFF00")
          + star(25, 16, 2, "#FFFF00") + star(22, 21, 2, "#FFFF00"),
    "co": hs("#FCD116", "#003893", "#CE1126", weights=[2, 1, 1]),
    "cz": hs(WHITE, "#D7141A") + '<polygon points="0,0 30,20 0,40" fill="#11457E"/>',
    "de": hs(BLACK, "#DD0000", "#FFCE00"),
    "dk": nordic("#C8102E", WHITE),
    "ee": hs("#0072CE", BLACK, WHITE),
    "eg": hs("#CE1126", WHITE, BLACK) + disc(30, 20, 3.5, "#C09300"),
    "es": hs("#AA151B", "#F1BF00", "#AA151B", weights=[1, 2, 1]) + '<rect x="12" y="14" width="8" height="12" rx="2" fill="#AA151B"/>',
    "fi": nordic(WHITE, "#002F6C"),
    "fr": vs("#002395", WHITE, "#ED2939"),
    "gb": union_canton(W, H),
    "gh": hs("#CE1126", "#FCD116", "#006B3F") + star(30, 20, 6, BLACK),
    "gr": stripes(9, "#0D5EAF", WHITE) + '<rect width="22" height="22.2" fill="#0D5EAF"/>'
          '<rect x="8.8" y="0" width="4.4" height="22.2" fill="#FFFFFF"/><rect x="0" y="8.9" width="22" height="4.4" fill="#FFFFFF"/>',
    "hk": field("#DE2910") + "".join(
        f'<ellipse cx="30" cy="13" rx="3" ry="7" fill="#FFFFFF" transform="rotate({a} 30 20)"/>' for a in range(0, 360, 72)),
    "hr": hs("#FF0000", WHITE, "#171796") + '<rect x="24" y="11" width="12" height="14" fill="#FF0000"/>'
          + "".join(f'<rect x="{24 + (k % 3) * 4}" y="{11 + (k // 3) * 4.67:.2f}" width="4" height="4.67" fill="#FFFFFF"/>'
                    for k in range(9) if k % 2),
    "hu": hs("#CD2A3E", WHITE, "#436F4D"),
    "id": hs("#CE1126", WHITE),
    "ie": vs("#169B62", WHITE, "#FF883E"),
    "il": field(WHITE) + '<rect y="4" width="60" height="6" fill="#0038B8"/><rect y="30" width="60" height="6" fill="#0038B8"/>'
          '<polygon points="30,12 36,23 24,23" fill="none" stroke="#0038B8" stroke-width="1.6"/>'
          '<polygon points="30,27 36,16 24,16" fill="none" stroke="#0038B8" stroke-width="1.6"/>',
    "in": hs("#FF9933", WHITE, "#138808") + '<circle cx="30" cy="20" r="5" fill="none" stroke="#000080" stroke-width="1.4"/>',
    "ir": hs("#239F40", WHITE, "#DA0000") + disc(30, 20, 3.5, "#DA0000"),
    "is": nordic("#02529C", WHITE, "#DC1E35"),
    "it": vs("#009246", WHITE, "#CE2B37"),
    "jo": hs(BLACK, WHITE, "#007A3D") + '<polygon points="0,0 26,20 0,40" fill="#CE1126"/>' + star(9, 20, 3.5, WHITE, 7),
    "jp": field(WHITE) + disc(30, 20, 12, "#BC002D"),
    "ke": hs(BLACK, WHITE, "#BB0000", WHITE, "#006600", weights=[6, 1, 6, 1, 6])
          + '<ellipse cx="30" cy="20" rx="6" ry="12" fill="#BB0000" stroke="#000000" stroke-width="1.5"/>',
    "kr": field(WHITE) + '<path d="M20 20 A10 10 0 0 1 40 20 Z" fill="#CD2E3A"/><path d="M20 20 A10 10 0 0 0 40 20 Z" fill="#0047A0"/>'
          + "".join(f'<rect x="{x}" y="{y}" width="8" height="1.6" fill="#000000" transform="rotate({a} {x + 4} {y + 0.8})"/>'
                    for x, y, a in [(5, 7, -34), (5, 10, -34), (47, 7, 34), (47, 10, 34), (5, 30, 34), (5, 33, 34),
                                    (47, 30, -34), (47, 33, -34)]),
    "kz": field("#00AFCA") + disc(30, 18, 7, "#FEC50C"),
    "lt": hs("#FDB913", "#006A44", "#C1272D"),
    "lv": hs("#9E3039", WHITE, "#9E3039", weights=[2, 1, 2]),
    "ma": field("#C1272D") + '<polygon points="30,10 33.5,24 21.5,15 38.5,15 26.5,24" fill="none" stroke="#006233" stroke-width="1.8"/>',
    "mx": vs("#006847", WHITE, "#CE1126") + disc(30, 20, 4.5, "#8C5A2B"),
    "my": stripes(14, "#CC0001", WHITE) + '<rect width="30" height="20" fill="#010066"/>'
          + crescent(11, 10, 6.5, "#FFCC00", "#010066") + star(22, 10, 4.5, "#FFCC00", 14),
    "ng": vs("#008751", WHITE, "#008751"),
    "nl": hs("#AE1C28", WHITE, "#21468B"),
    "no": nordic("#BA0C2F", WHITE, "#00205B"),
    "nz": field("#012169") + union_canton() + star(46, 10, 3, "#C8102E") + star(52, 19, 3, "#C8102E")
          + star(42, 21, 3, "#C8102E") + star(46, 32, 3, "#C8102E"),
    "pe": vs("#D91023", WHITE, "#D91023"),
    "ph": hs("#0038A8", "#CE1126") + '<polygon points="0,0 30,20 0,40" fill="#FFFFFF"/>' + disc(10, 20, 4, "#FCD116"),
    "pk": vs(WHITE, "#01411C", weights=[1, 3]) + crescent(37, 20, 9, WHITE, "#01411C") + star(42, 15, 3.5, WHITE),
    "pl": hs(WHITE, "#DC143C"),
    "pt": vs("#006600", "#FF0000", weights=[2, 3]) + disc(24, 20, 6, "#FFCC00") + disc(24, 20, 3.5, "#FF0000"),
    "qa": field("#8A1538") + '<polygon points="0,0 18,0 22,2.2 18,4.4 22,6.7 18,8.9 22,11.1 18,13.3 22,15.6 18,17.8 22,20 '
          '18,22.2 22,24.4 18,26.7 22,28.9 18,31.1 22,33.3 18,35.6 22,37.8 18,40 0,40" fill="#FFFFFF"/>',
    "ro": vs("#002B7F", "#FCD116", "#CE1126"),
    "rs": hs("#C6363C", "#0C4076", WHITE) + '<rect x="14" y="9" width="9" height="12" rx="2" fill="#C6363C" stroke="#FFFFFF" stroke-width="1"/>',
    "ru": hs(WHITE, "#0039A6", "#D52B1E"),
    "sa": field("#006C35") + '<rect x="14" y="14" width="32" height="3" rx="1" fill="#FFFFFF"/>'
          '<rect x="14" y="26" width="30" height="2" rx="1" fill="#FFFFFF"/>',
    "se": nordic("#006AA7", "#FECC00"),
    "sg": hs("#EF3340", WHITE) + crescent(12, 10, 6, WHITE, "#EF3340")
          + "".join(star(17 + 4 * math.cos(a), 10 + 4 * math.sin(a), 1.5, WHITE) for a in [-1.57, -0.31, 0.94, 2.2, 3.46]),
    "sk": hs(WHITE, "#0B4EA2", "#EE1C25") + '<path d="M14 10 H28 V22 C28 28 21 31 21 31 C21 31 14 28 14 22 Z" fill="#EE1C25" stroke="#FFFFFF" stroke-width="1.2"/>',
    "sn": vs("#00853F", "#FDEF42", "#E31B23") + star(30, 20, 5, "#00853F"),
    "th": hs("#A51931", WHITE, "#2D2A4A", WHITE, "#A51931", weights=[1, 1, 2, 1, 1]),
    "tr": field("#E30A17") + crescent(23, 20, 10, WHITE, "#E30A17") + star(35, 20, 4.5, WHITE),
    "tw": field("#FE0000") + '<rect width="30" height="20" fill="#000095"/>' + star(15, 10, 6, WHITE, 12) + disc(15, 10, 3.5, "#000095")
          + disc(15, 10, 2.6, WHITE),
    "ua": hs("#0057B7", "#FFD700"),
    "us": stripes(13, "#B22234", WHITE) + '<rect width="24" height="21.5" fill="#3C3B6E"/>'
          + "".join(disc(3 + 4.2 * (k % 5) + (2 if (k // 5) % 2 else 0), 2.8 + 3.9 * (k // 5), 0.9, WHITE) for k in range(25)),
    "uy": stripes(9, WHITE, "#0038A8") + '<rect width="22" height="22.2" fill="#FFFFFF"/>' + disc(11, 11, 6, "#FCD116"),
    "uz": hs("#1EB53A" if False else "#0099B5", WHITE, "#1EB53A") + '<rect y="13" width="60" height="1" fill="#CE1126"/>'
          '<rect y="26" width="60" height="1" fill="#CE1126"/>' + crescent(9, 6.5, 4.5, WHITE, "#0099B5"),
    "ve": hs("#FFCC00", "#00247D", "#CF142B") + "".join(
        star(30 + 11 * math.cos(a), 24 + 11 * math.sin(a), 1.6, WHITE) for a in [math.pi + k * math.pi / 7 for k in range(8)]),
    "vn": field("#DA251D") + star(30, 20, 10, "#FFFF00"),
    "za": hs("#E03C31", "#002395") + '<path d="M0 0 L26 20 L0 40 Z" fill="#FFB81C"/><path d="M0 4 L22 20 L0 36 Z" fill="#000000"/>'
          '<path d="M-2 2 L26 20 L-2 38 M24 20 H60" fill="none" stroke="#FFFFFF" stroke-width="10"/>'
          '<path d="M-2 2 L26 20 L-2 38 M24 20 H60" fill="none" stroke="#007749" stroke-width="6"/>',
}


def flag(code):
    # A thin edge keeps white flags visible on light rows.
    return svg_box(W, H, f'<clipPath id="f"><rect width="{W}" height="{H}" rx="4"/></clipPath><g clip-path="url(#f)">'
                         + FLAGS[code] +
                         f'</g><rect x="0.5" y="0.5" width="{W - 1}" height="{H - 1}" rx="4" fill="none" stroke="#00000033"/>')


def pictures(countries):
    # Every picture: the heads, the default head and the flags of the given country codes (upper case).
    files = {f"head_{i:02d}": head(i) for i in range(1, HEAD_COUNT + 1)}
    files["defaultHead"] = default_head()
    for code in countries:
        files["flag_" + code.lower()] = flag(code.lower())
    return files
