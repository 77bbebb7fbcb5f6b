"""The blackjack table: felt, card faces, card back and the result letters."""
from svgkit import *

CW, CH = 130, 175
RED, BLACK = "#c0303a", "#1a1a22"
SUITS = [("♠", BLACK), ("♥", RED), ("♦", RED), ("♣", BLACK)]  # sheet rows 0..3
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
L, M, R = 42, 65, 88
PIPS = {
    2: [(M, 40), (M, 135)],
    3: [(M, 40), (M, 87), (M, 135)],
    4: [(L, 40), (R, 40), (L, 135), (R, 135)],
    5: [(L, 40), (R, 40), (M, 87), (L, 135), (R, 135)],
    6: [(L, 40), (R, 40), (L, 87), (R, 87), (L, 135), (R, 135)],
    7: [(L, 40), (R, 40), (M, 63), (L, 87), (R, 87), (L, 135), (R, 135)],
    8: [(L, 40), (R, 40), (M, 63), (L, 87), (R, 87), (M, 111), (L, 135), (R, 135)],
    9: [(L, 40), (R, 40), (L, 72), (R, 72), (M, 87), (L, 103), (R, 103), (L, 135), (R, 135)],
    10: [(L, 40), (R, 40), (M, 56), (L, 72), (R, 72), (L, 103), (R, 103), (M, 119), (L, 135), (R, 135)],
}
FACE_MARK = {"J": "crow", "Q": "flake", "K": "crown"}


def _corner(rank, suit, colour):
    size = 20 if rank != "10" else 17
    return (text(17, 24, rank, size, colour, SANS, anchor="middle", weight="bold")
            + text(17, 44, suit, 17, colour, SANS, anchor="middle"))


def _face_card(rank, suit, colour):
    out = [f'<rect x="31" y="24" width="68" height="127" rx="4" fill="#f4ecd8" stroke="{colour}" stroke-width="2"/>']
    mark = FACE_MARK[rank]
    if mark == "crown":
        out.append(f'<path d="M44,78 L50,52 L58,68 L65,46 L72,68 L80,52 L86,78 Z" fill="{GOLD}" stroke="{colour}" stroke-width="1.5"/>')
    elif mark == "flake":
        out.append(snowflake(65, 62, 18, colour, 2.4))
    else:
        out.append(f'<path d="M46,70 C56,50 76,48 86,58 L96,54 L88,64 C84,76 70,82 56,78 L46,86 Z" fill="{CROW}"/>')
        out.append(f'<circle cx="80" cy="60" r="2" fill="{SNOW}"/>')
    out.append(text(65, 126, rank, 40, colour, SERIF, anchor="middle", weight="bold"))
    out.append(text(65, 144, suit, 14, colour, SANS, anchor="middle"))
    return "".join(out)


# The table draws cards opaque, whole rectangles: a card is therefore cut
# square to the edge of its picture (a rounded corner would show whatever
# colour lay outside it, green over the purse panels), with the rounding
# drawn as an inner line.
def _card_face():
    return (rect(0, 0, CW, CH, "#fdfdfb")
            + f'<rect x="1" y="1" width="128" height="173" fill="none" stroke="#8b93a6" stroke-width="2"/>'
            + f'<rect x="5" y="5" width="120" height="165" rx="8" fill="none" stroke="#d5d9e2" stroke-width="1.2"/>')


def _card(col, row):
    rank = RANKS[col]
    suit, colour = SUITS[row]
    out = [_card_face(),
           _corner(rank, suit, colour),
           f'<g transform="rotate(180 65 87.5)">{_corner(rank, suit, colour)}</g>']
    if rank == "A":
        out.append(text(M, 112, suit, 70, colour, SANS, anchor="middle"))
    elif rank in FACE_MARK:
        out.append(_face_card(rank, suit, colour))
    else:
        for x, y in PIPS[int(rank)]:
            flip = f' transform="rotate(180 {x} {y})"' if y > 90 else ""
            out.append(f'<g{flip}>' + text(x, y + 9, suit, 26, colour, SANS, anchor="middle") + "</g>")
    return f'<g transform="translate({col * CW},{row * CH})">{"".join(out)}</g>'


def sheet():
    w, h = CW * 13, CH * 4
    body = "".join(_card(c, r) for r in range(4) for c in range(13))
    return w, h, document(w, h, body)


def back():
    defs = linear("b", [(0, "#24346a"), (1, "#121a3a")])
    out = [_card_face(),
           f'<rect x="9" y="9" width="112" height="157" rx="6" fill="url(#b)"/>']
    for i in range(-8, 16):
        out.append(f'<path d="M{9 + i * 14},9 L{9 + i * 14 + 157},166" stroke="{ICE}" stroke-width="1" opacity="0.25"/>')
        out.append(f'<path d="M{9 + i * 14},166 L{9 + i * 14 + 157},9" stroke="{ICE}" stroke-width="1" opacity="0.25"/>')
    out.append(f'<rect x="9" y="9" width="112" height="157" rx="6" fill="none" stroke="{GOLD}" stroke-width="2"/>')
    out.append(f'<circle cx="65" cy="87" r="30" fill="#121a3a" stroke="{GOLD}" stroke-width="2"/>')
    out.append(snowflake(65, 87, 22, SNOW, 2.4))
    return CW, CH, document(CW, CH, "".join(out), defs)


LETTERS = "WINLOSEDRA!"  # WIN! = 0,1,2,10  LOSE = 3,4,5,6  DRAW = 7,8,9,0


def moji():
    w, h = 96 * 11, 128
    defs = linear("g", [(0, "#fff3c4"), (0.5, GOLD), (1, "#a5772a")])
    out = []
    for i, ch in enumerate(LETTERS):
        x = 48 + 96 * i
        out.append(text(x, 108, ch, 112, CROW, SERIF, anchor="middle", weight="bold",
                        extra='stroke="#0b0d1a" stroke-width="12" stroke-linejoin="round"'))
        out.append(text(x, 108, ch, 112, "url(#g)", SERIF, anchor="middle", weight="bold"))
    return w, h, document(w, h, "".join(out), defs)


HELP = {
    "ja": [("W / S", "賭け金"), ("Enter", "勝負"), ("Q", "すり替え"), ("A", "ヒット"), ("D", "スタンド")],
    "en": [("W / S", "Stake"), ("Enter", "Deal"), ("Q", "Switch"), ("A", "Hit"), ("D", "Stand")],
}


def game_bg(lang="ja"):
    defs = (radial("felt", [(0, "#2b8a6c"), (0.7, FELT), (1, FELT_DARK)], 0.5, 0.45, 0.75)
            + linear("wood", [(0, "#7a4c2c"), (1, WOOD_DARK)]))
    b = [rect(0, 0, 800, 600, "url(#felt)")]
    # printed arcs and the house rule
    b.append(f'<path d="M140,300 Q400,420 660,300" fill="none" stroke="{GOLD}" stroke-width="2" opacity="0.55"/>')
    b.append(f'<path id="arc" d="M170,330 Q400,445 630,330" fill="none"/>')
    b.append(f'<text font-family="{SERIF}" font-size="17" fill="{GOLD}" opacity="0.75" letter-spacing="3">'
             f'<textPath href="#arc" startOffset="50%" text-anchor="middle">DEALER STANDS ON 17 · ACE COUNTS 1 OR 10</textPath></text>')
    if lang == "en":
        b.append(text(400, 300, "ICELIGHT HALL", 22, GOLD, SERIF, anchor="middle",
                      extra='opacity="0.35" letter-spacing="3"'))
    else:
        b.append(text(400, 300, "氷灯館", 26, GOLD, anchor="middle", extra='opacity="0.35"'))
    # the two hands' places: one soft band each, wide enough for a spread
    # hand, so no outline runs along the edges of the cards laid on it
    for y in (52, 332):
        b.append(f'<rect x="250" y="{y}" width="360" height="191" rx="16" fill="#0b3a2d" opacity="0.28"/>')
    # the shoe
    b.append(f'<rect x="30" y="190" width="150" height="195" rx="12" fill="none" stroke="{GOLD}" stroke-width="2" opacity="0.8"/>')
    b.append(text(105, 405, "SHOE", 13, GOLD, SANS, anchor="middle", extra='opacity="0.7"'))
    # name plates behind the purse and total lines
    b.append(f'<rect x="50" y="56" width="190" height="66" rx="8" fill="#06201a" opacity="0.65"/>')
    b.append(text(56, 50, "DEALER · KARASU", 14, GOLD, SANS) if lang == "en"
             else text(56, 50, "DEALER ・ カラス", 14, GOLD))
    b.append(f'<rect x="75" y="462" width="200" height="84" rx="8" fill="#06201a" opacity="0.65"/>')
    b.append(text(80, 458, "YOU", 14, GOLD, SANS))
    # key help along the right edge
    help_ = HELP[lang]
    b.append(f'<rect x="636" y="420" width="150" height="150" rx="8" fill="#06201a" opacity="0.55"/>')
    for i, (key, what) in enumerate(help_):
        if lang == "en":
            # the keys in one column, what they do in a second
            b.append(text(650, 448 + i * 27, key, 15, FROST, SANS, weight="bold"))
            b.append(text(708, 448 + i * 27, what, 15, FROST, SANS))
        else:
            b.append(text(650, 448 + i * 27, f"{key}　{what}", 15, FROST))
    # wooden rail at the top edge
    b.append(rect(0, 0, 800, 14, "url(#wood)"))
    return 800, 600, document(800, 600, "".join(b), defs)


PICTURES = {
    "img/system/card.png": sheet,
    "img/system/card2.png": back,
    "img/system/moji.png": moji,
    "img/bg/GameBG.png": game_bg,
}

# The pictures that carry words, drawn again in English.
PICTURES_EN = {
    "img/bg/GameBG.png": lambda: game_bg("en"),
}
