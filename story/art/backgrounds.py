"""Story backgrounds (820x640, drawn 10 left and 20 above the window) and
the full-screen pictures of the flash and hold effects."""
import math
import random

from svgkit import *

W, H = 820, 640


def _house(x, base, w, h, roof, wall, lit, seed):
    rnd = random.Random(seed)
    out = [rect(x, base - h, w, h, wall)]
    # snow-capped gable roof
    out.append(poly([(x - 8, base - h), (x + w / 2, base - h - roof), (x + w + 8, base - h)], "#2a2f48"))
    out.append(poly([(x - 10, base - h + 2), (x + w / 2, base - h - roof - 4), (x + w + 10, base - h + 2),
                     (x + w + 4, base - h + 8), (x + w / 2, base - h - roof + 6), (x - 4, base - h + 8)], SNOW))
    cols = max(1, int(w // 46))
    for c in range(cols):
        wx = x + 14 + c * (w - 28) / cols
        wy = base - h + 22
        on = lit and rnd.random() < 0.75
        out.append(rect(wx, wy, 22, 26, AMBER if on else "#2b3352", 'rx="2"'))
        if on:
            out.append(f'<circle cx="{wx + 11}" cy="{wy + 13}" r="26" fill="url(#glow)" opacity="0.55"/>')
        out.append(rect(wx + 10, wy, 2, 26, "#3a2a1a"))
    return "".join(out)


def _lamp(x, base, h):
    return (rect(x - 3, base - h, 6, h, "#20243a")
            + rect(x - 12, base - h - 18, 24, 18, "#20243a", 'rx="3"')
            + rect(x - 8, base - h - 14, 16, 11, AMBER)
            + f'<circle cx="{x}" cy="{base - h - 8}" r="90" fill="url(#glow)" opacity="0.65"/>'
            + poly([(x - 8, base - h - 3), (x + 8, base - h - 3), (x + 60, base), (x - 60, base)],
                   AMBER, 'opacity="0.08"'))


GLOW = radial("glow", [(0, AMBER, 0.9), (0.4, AMBER, 0.25), (1, AMBER, 0)])


def station(lang="ja"):
    defs = (linear("sky", [(0, "#0b1026"), (0.6, "#26355f"), (1, "#4a5a86")]) + GLOW
            + linear("ground", [(0, "#cfdcee"), (1, "#8fa3c4")]))
    b = [rect(0, 0, W, H, "url(#sky)"), stars(11, W, 300, 90),
         ridge(3, W, 360, 70, 40, "#2b3a63"), ridge(5, W, 410, 40, 30, "#34466f"),
         rect(0, 430, W, 210, "url(#ground)")]
    # road running away into the dark
    b.append(poly([(330, 640), (490, 640), (430, 432), (400, 432)], "#a8b8d2"))
    # fence posts half buried
    for i in range(12):
        x = 20 + i * 26
        b.append(rect(x, 440 + i * 2, 6, 34, "#3b3246"))
        b.append(rect(x - 2, 438 + i * 2, 10, 5, SNOW))
    b.append(rect(20, 452, 300, 4, "#3b3246"))
    # bus stop: sign, shelter roof
    b.append(rect(575, 300, 8, 190, "#2a2e44"))
    b.append(f'<circle cx="579" cy="292" r="30" fill="{SCARF}" stroke="{SNOW}" stroke-width="4"/>')
    if lang == "en":
        b.append(text(579, 299, "BUS", 19, SNOW, SANS, anchor="middle", weight="bold"))
    else:
        b.append(text(579, 300, "バス", 20, SNOW, anchor="middle", weight="bold"))
    b.append(rect(600, 360, 180, 14, "#2a2e44") + rect(596, 352, 188, 10, SNOW, 'rx="4"'))
    b.append(rect(612, 374, 8, 120, "#2a2e44") + rect(760, 374, 8, 120, "#2a2e44"))
    b.append(rect(630, 440, 120, 12, WOOD) + rect(630, 434, 120, 6, SNOW, 'rx="3"'))
    if lang == "en":
        b.append(text(690, 411, "HOLLOWMERE", 15, FROST, SANS, anchor="middle", extra='letter-spacing="2"'))
    else:
        b.append(text(690, 412, "ホロウミア", 18, FROST, anchor="middle"))
    b.append(_lamp(200, 500, 230))
    b.append(snowfall(21, W, H, 260))
    return W, H, document(W, H, "".join(b), defs)


def town():
    defs = (linear("sky", [(0, "#0d1330"), (1, "#3d4d7b")]) + GLOW
            + linear("road", [(0, "#9db0cf"), (1, "#e7eef8")]))
    b = [rect(0, 0, W, H, "url(#sky)"), stars(12, W, 250, 70),
         f'<circle cx="640" cy="110" r="38" fill="{FROST}"/>',
         f'<circle cx="652" cy="102" r="36" fill="#0f1636" opacity="0.25"/>',
         ridge(7, W, 330, 60, 35, "#27365e")]
    houses = [(-20, 470, 170, 150, 70), (150, 455, 140, 120, 60), (290, 445, 110, 95, 50),
              (520, 445, 110, 95, 50), (630, 455, 140, 120, 60), (770, 470, 170, 150, 70)]
    for i, (x, base, w, h, roof) in enumerate(houses):
        b.append(_house(x, base, w, h, roof, ["#3e3550", "#47405f", "#3a3b5c"][i % 3], True, 40 + i))
    b.append(poly([(0, 640), (820, 640), (470, 440), (350, 440)], "url(#road)"))
    b.append(rect(0, 470, W, 20, SNOW, 'opacity="0.9"'))
    b.append(_lamp(300, 560, 200) + _lamp(560, 560, 200))
    # footprints toward the lake
    rnd = random.Random(5)
    for i in range(14):
        t = i / 14
        x = 410 + 30 * math.sin(i * 1.3) * (1 - t) + (i % 2) * 14
        y = 630 - t * 180
        b.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{6 * (1 - t) + 2:.1f}" ry="{3 * (1 - t) + 1:.1f}" fill="#8093b5"/>')
    b.append(snowfall(22, W, H, 220))
    return W, H, document(W, H, "".join(b), defs)


def _casino_on_ice(x, base, scale):
    s = scale
    out = [rect(x, base - 70 * s, 160 * s, 70 * s, "#28243a"),
           poly([(x - 10 * s, base - 70 * s), (x + 80 * s, base - 120 * s), (x + 170 * s, base - 70 * s)], "#1c1a2a"),
           rect(x + 70 * s, base - 150 * s, 20 * s, 40 * s, "#1c1a2a")]
    for i in range(5):
        out.append(rect(x + (12 + i * 30) * s, base - 50 * s, 14 * s, 22 * s, AMBER))
    out.append(f'<circle cx="{x + 80 * s}" cy="{base - 160 * s}" r="{7 * s}" fill="{AMBER}"/>')
    out.append(f'<circle cx="{x + 80 * s}" cy="{base - 100 * s}" r="{150 * s}" fill="url(#glow)" opacity="0.5"/>')
    return "".join(out)


def lake():
    defs = (linear("sky", [(0, "#070b1e"), (0.55, "#1e2b55"), (1, "#43558a")]) + GLOW
            + linear("ice", [(0, "#5f76a6"), (0.3, "#8ea9cf"), (1, "#dfe9f6")])
            + radial("moon", [(0, "#ffffff", 0.9), (0.3, FROST, 0.35), (1, FROST, 0)]))
    b = [rect(0, 0, W, H, "url(#sky)"), stars(13, W, 330, 140),
         '<circle cx="170" cy="120" r="120" fill="url(#moon)"/>',
         f'<circle cx="170" cy="120" r="34" fill="{SNOW}"/>',
         ridge(2, W, 330, 110, 45, "#1d2a52"), ridge(9, W, 360, 50, 30, "#2a3966"),
         rect(0, 372, W, 268, "url(#ice)")]
    # moonlight path on the ice
    b.append(poly([(150, 372), (190, 372), (330, 640), (60, 640)], SNOW, 'opacity="0.18"'))
    # cracks in the ice
    rnd = random.Random(8)
    for _ in range(16):
        x, y = rnd.uniform(0, W), rnd.uniform(420, 640)
        pts = [(x, y)]
        for _ in range(4):
            x += rnd.uniform(-40, 40)
            y += rnd.uniform(-8, 12)
            pts.append((x, y))
        d = "M" + " L".join(f"{px:.0f},{py:.0f}" for px, py in pts)
        b.append(f'<path d="{d}" stroke="#f7fbff" stroke-width="1.2" fill="none" opacity="0.6"/>')
    b.append(_casino_on_ice(520, 392, 1.0))
    # reflection of the casino lights
    b.append(rect(560, 394, 80, 60, AMBER, 'opacity="0.12"'))
    # reeds on the near shore
    for i in range(40):
        x = rnd.uniform(0, 260) if i < 25 else rnd.uniform(640, 820)
        h = rnd.uniform(40, 110)
        b.append(f'<path d="M{x:.0f},640 Q{x + 6:.0f},{640 - h / 2:.0f} {x + rnd.uniform(-12, 16):.0f},{640 - h:.0f}" '
                 f'stroke="#1a2038" stroke-width="3" fill="none"/>')
    b.append(snowfall(23, W, H, 160))
    return W, H, document(W, H, "".join(b), defs)


def casino():
    defs = (linear("wall", [(0, "#2a1d2c"), (1, "#16101a")]) + GLOW
            + linear("floor", [(0, "#3b2419"), (1, "#1d110b")])
            + linear("win", [(0, "#0b1230"), (1, "#2c3d6c")])
            + linear("felt", [(0, "#237160"), (1, FELT_DARK)]))
    b = [rect(0, 0, W, H, "url(#wall)")]
    # arched windows showing the night over the lake
    for i, x in enumerate((70, 330, 590)):
        b.append(f'<path d="M{x},330 L{x},170 A80,80 0 0 1 {x + 160},170 L{x + 160},330 Z" fill="url(#win)" stroke="{GOLD}" stroke-width="5"/>')
        b.append(rect(x + 78, 95, 4, 235, GOLD, 'opacity="0.7"') + rect(x, 240, 160, 4, GOLD, 'opacity="0.7"'))
        b.append(snowfall(60 + i, 150, 230, 20).replace("<circle", f'<circle transform="translate({x + 5},100)"'))
    b.append(rect(0, 360, W, 20, GOLD, 'opacity="0.8"') + rect(0, 380, W, 90, "#3d2618"))
    for i in range(11):
        b.append(rect(10 + i * 76, 392, 60, 66, "#4a2f1e", f'stroke="{WOOD_DARK}" stroke-width="3"'))
    b.append(rect(0, 470, W, 170, "url(#floor)"))
    # chandelier
    b.append(f'<circle cx="410" cy="40" r="200" fill="url(#glow)" opacity="0.55"/>')
    b.append(rect(407, 0, 6, 40, GOLD))
    b.append(f'<ellipse cx="410" cy="60" rx="90" ry="16" fill="none" stroke="{GOLD}" stroke-width="4"/>')
    for i in range(7):
        x = 330 + i * 26.6
        b.append(rect(x - 3, 44, 6, 14, SNOW) + f'<circle cx="{x}" cy="40" r="5" fill="{AMBER}"/>')
    # a card table in the middle distance
    b.append('<ellipse cx="410" cy="560" rx="300" ry="70" fill="#2a160c"/>')
    b.append('<ellipse cx="410" cy="550" rx="285" ry="60" fill="url(#felt)"/>')
    b.append(f'<ellipse cx="410" cy="550" rx="230" ry="40" fill="none" stroke="{GOLD}" stroke-width="2" opacity="0.6"/>')
    for i, x in enumerate((330, 380, 430)):
        b.append(rect(x, 540 + (i % 2) * 4, 34, 22, SNOW, f'rx="3" transform="rotate({-12 + i * 10} {x} 550)"'))
    return W, H, document(W, H, "".join(b), defs)


def inn():
    defs = (linear("wall", [(0, "#7a5134"), (1, "#553622")]) + GLOW
            + linear("win", [(0, "#a9bcd6"), (0.7, "#d9e3ef"), (1, "#eef3f8")])
            + linear("floor", [(0, "#8a6a3e"), (1, "#5e4527")]))
    b = [rect(0, 0, W, H, "url(#wall)")]
    for i in range(9):
        b.append(rect(i * 95, 0, 8, 430, "#4a2e1c", 'opacity="0.6"'))
    # window on a grey winter morning: far hills, snow falling, no stars
    b.append(rect(420, 70, 300, 230, "url(#win)"))
    b.append('<clipPath id="pane"><rect x="420" y="70" width="300" height="230"/></clipPath>'
             '<g clip-path="url(#pane)"><g transform="translate(420,70)">'
             + ridge(33, 300, 170, 30, 24, "#8fa3c0", 'opacity="0.8"')
             + ridge(34, 300, 190, 18, 20, "#b7c6da") + "</g></g>")
    b.append(rect(420, 250, 300, 50, SNOW, 'opacity="0.95"'))
    b.append(snowfall(31, 300, 230, 70, 1.2, 3.4, 0.95).replace(
        "<circle", '<circle transform="translate(420,70)"').replace(f'fill="{SNOW}"', 'fill="#ffffff" stroke="#8a9bb5" stroke-width="0.4"'))
    b.append(f'<rect x="420" y="70" width="300" height="230" fill="none" stroke="{WOOD_DARK}" stroke-width="12"/>')
    b.append(rect(566, 70, 8, 230, WOOD_DARK) + rect(420, 180, 300, 8, WOOD_DARK))
    # shoji panel on the left
    b.append(rect(60, 60, 260, 330, "#efe4cf"))
    for i in range(1, 5):
        b.append(rect(60 + i * 52, 60, 4, 330, "#a98a62"))
    for i in range(1, 6):
        b.append(rect(60, 60 + i * 55, 260, 4, "#a98a62"))
    b.append(f'<circle cx="190" cy="230" r="180" fill="url(#glow)" opacity="0.35"/>')
    # tatami floor
    b.append(rect(0, 430, W, 210, "url(#floor)"))
    for i in range(5):
        b.append(rect(0, 430 + i * 45, W, 3, "#4b3620", 'opacity="0.5"'))
    # low table with tea
    b.append(rect(250, 500, 340, 30, "#5a3119") + rect(270, 530, 20, 70, "#4a2712") + rect(550, 530, 20, 70, "#4a2712"))
    b.append(rect(300, 478, 30, 24, "#dfe6ee", 'rx="5"') + rect(360, 482, 26, 20, "#dfe6ee", 'rx="5"'))
    # hanging lamp
    # (beside the window, so that it is never read as a sun or a moon in it)
    b.append(rect(768, 0, 4, 80, "#2b1a10")
             + f'<ellipse cx="770" cy="106" rx="22" ry="30" fill="{AMBER}" stroke="#7a4a1c" stroke-width="2"/>'
             + rect(756, 74, 28, 5, "#2b1a10") + rect(756, 133, 28, 5, "#2b1a10"))
    for dy in (-14, 0, 14):
        b.append(f'<path d="M750,{106 + dy} Q770,{110 + dy} 790,{106 + dy}" stroke="#c98a3a" stroke-width="1.2" fill="none"/>')
    b.append(f'<circle cx="770" cy="106" r="120" fill="url(#glow)" opacity="0.45"/>')
    return W, H, document(W, H, "".join(b), defs)


def dawn():
    defs = (linear("sky", [(0, "#3a4a86"), (0.45, "#d98aa0"), (0.8, "#f6c27c"), (1, "#fde3b0")]) + GLOW
            + linear("ice", [(0, "#f3c9a6"), (1, "#cfd9ee")])
            + radial("sun", [(0, "#fff6d8", 1), (0.35, "#ffd38a", 0.6), (1, "#ffb870", 0)]))
    b = [rect(0, 0, W, H, "url(#sky)"),
         '<circle cx="410" cy="380" r="220" fill="url(#sun)"/>',
         ridge(4, W, 350, 90, 45, "#6a5a86"), ridge(10, W, 375, 40, 30, "#85709a"),
         rect(0, 380, W, 260, "url(#ice)"),
         poly([(380, 380), (440, 380), (560, 640), (260, 640)], "#fff3d6", 'opacity="0.45"'),
         _casino_on_ice(80, 400, 0.6)]
    rnd = random.Random(3)
    for _ in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(390, 640)
        b.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rnd.uniform(0.8, 2):.1f}" fill="#ffffff" opacity="0.8"/>')
    return W, H, document(W, H, "".join(b), defs)


def spring():
    defs = (linear("sky", [(0, "#7fb4e6"), (1, "#e3f1fb")]) + GLOW
            + linear("water", [(0, "#4f8fc4"), (1, "#a7d3ee")])
            + linear("grass", [(0, "#8cc46a"), (1, "#4e8a43")]))
    b = [rect(0, 0, W, H, "url(#sky)"),
         f'<circle cx="660" cy="110" r="46" fill="#fffbe6"/>',
         ridge(4, W, 340, 100, 45, "#7f9ac4"), ridge(10, W, 370, 40, 30, "#6d9a72"),
         rect(0, 380, W, 260, "url(#water)")]
    rnd = random.Random(9)
    for _ in range(40):
        x, y = rnd.uniform(0, W), rnd.uniform(395, 560)
        b.append(rect(x, y, rnd.uniform(20, 70), 2, "#ffffff", 'opacity="0.55"'))
    b.append(f'<path d="M0,560 Q200,520 420,575 T820,545 L820,640 L0,640 Z" fill="url(#grass)"/>')
    # cherry tree on the left
    b.append(f'<path d="M90,640 C100,520 80,430 130,330 L150,336 C120,430 140,520 130,640 Z" fill="#5a3a2a"/>')
    b.append(f'<path d="M128,350 C170,300 220,290 260,260" stroke="#5a3a2a" stroke-width="12" fill="none"/>')
    for _ in range(90):
        x, y = rnd.gauss(150, 85), rnd.gauss(260, 60)
        b.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rnd.uniform(14, 30):.0f}" '
                 f'fill="{rnd.choice(["#f7c6d3", "#f3b2c4", "#fbdce4"])}" opacity="0.85"/>')
    for _ in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        b.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="4" ry="2.5" fill="#f7c6d3" '
                 f'transform="rotate({rnd.uniform(0, 180):.0f} {x:.0f} {y:.0f})"/>')
    return W, H, document(W, H, "".join(b), defs)


def black():
    return 800, 600, document(800, 600, rect(0, 0, 800, 600, "#000000"))


def flash_white():
    defs = radial("w", [(0, "#ffffff"), (0.6, "#eef5ff"), (1, "#c9dcf2")])
    return W, H, document(W, H, rect(0, 0, W, H, "url(#w)"), defs)


def memory():
    """A sepia remembrance: the lake lantern burning over the ice, years ago."""
    defs = (linear("sep", [(0, "#4a3522"), (0.6, "#9c7a52"), (1, "#d9c29a")]) + GLOW
            + radial("vig", [(0.55, "#000000", 0), (1, "#1b1006", 0.85)]))
    b = [rect(0, 0, W, H, "url(#sep)"), ridge(2, W, 330, 100, 45, "#5b4430"),
         rect(0, 380, W, 260, "#c9ad82"),
         rect(405, 170, 10, 215, "#3b2a1a"),
         f'<rect x="385" y="120" width="50" height="60" rx="8" fill="#f9e3b0" stroke="#3b2a1a" stroke-width="5"/>',
         f'<circle cx="410" cy="150" r="170" fill="url(#glow)" opacity="0.8"/>',
         # two small figures on the ice, a grandfather and a child
         f'<ellipse cx="330" cy="470" rx="16" ry="40" fill="#3b2a1a"/><circle cx="330" cy="420" r="13" fill="#3b2a1a"/>',
         f'<ellipse cx="362" cy="488" rx="10" ry="24" fill="#3b2a1a"/><circle cx="362" cy="458" r="9" fill="#3b2a1a"/>',
         rect(0, 0, W, H, "url(#vig)")]
    return W, H, document(W, H, "".join(b), defs)


PICTURES = {
    "img/bg/bgstation.png": station,
    "img/bg/bgtown.png": town,
    "img/bg/bglake.png": lake,
    "img/bg/bgcasino.png": casino,
    "img/bg/bginn.png": inn,
    "img/bg/bgdawn.png": dawn,
    "img/bg/bgspring.png": spring,
    "img/bg/bg_black.png": black,
    "img/bg/white.png": flash_white,
    "img/bg/memory.png": memory,
}

# The pictures that carry words, drawn again in English.
PICTURES_EN = {
    "img/bg/bgstation.png": lambda: station("en"),
}
