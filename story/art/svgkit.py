"""Shared palette and SVG helpers for every picture of the demo story.

Every picture is written as one SVG document and rendered by rsvg-convert.
Random scatter (snow, stars, wood grain) uses a seeded generator so that a
picture is the same on every build.
"""
import math
import random

# One palette for the whole game: night blues, snow, lantern amber, the
# heroine's crimson scarf and the dealer's black.
NIGHT = "#121830"
DEEP = "#1d2747"
SLATE = "#3a4a72"
DUSK = "#56648f"
ICE = "#9cc2e6"
FROST = "#d4e4f4"
SNOW = "#f3f7fc"
AMBER = "#f5b857"
EMBER = "#e07b39"
SCARF = "#b8324a"
CROW = "#17161e"
SILVER = "#c9cdd8"
FELT = "#1b5a47"
FELT_DARK = "#0f3a2e"
WOOD = "#5b3a25"
WOOD_DARK = "#3a2416"
GOLD = "#d9b35b"
SKIN = "#f6dccb"
SKIN_SHADE = "#e8bfa8"

JP_FONT = "VL Gothic, IPAGothic, sans-serif"
SERIF = "DejaVu Serif, serif"
SANS = "DejaVu Sans, sans-serif"


def document(width, height, body, defs=""):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}\n</svg>\n'
    )


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(
        f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>'
        for o, c, a in [(st + (1,))[:3] for st in stops]
    )
    return (f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f"{s}</linearGradient>")


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(
        f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>'
        for o, c, a in [(st + (1,))[:3] for st in stops]
    )
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def blur(id_, amount):
    return (f'<filter id="{id_}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{amount}"/></filter>')


def rect(x, y, w, h, fill, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" {extra}/>'


def text(x, y, s, size, fill, family=JP_FONT, anchor="start", weight="normal", extra=""):
    s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" '
            f'font-weight="{weight}" fill="{fill}" text-anchor="{anchor}" {extra}>{s}</text>')


def poly(points, fill, extra=""):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" {extra}/>'


def snowfall(seed, width, height, count, rmin=1.0, rmax=3.2, opacity=0.85):
    """Scattered soft flakes; larger ones are rarer."""
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        r = rmin + (rmax - rmin) * rnd.random() ** 2.5
        x = rnd.uniform(0, width)
        y = rnd.uniform(0, height)
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.2f}" fill="{SNOW}" '
                   f'opacity="{opacity * rnd.uniform(0.45, 1):.2f}"/>')
    return "".join(out)


def stars(seed, width, height, count):
    rnd = random.Random(seed)
    return "".join(
        f'<circle cx="{rnd.uniform(0, width):.1f}" cy="{rnd.uniform(0, height):.1f}" '
        f'r="{rnd.uniform(0.4, 1.3):.2f}" fill="#ffffff" opacity="{rnd.uniform(0.3, 0.9):.2f}"/>'
        for _ in range(count))


def ridge(seed, width, base, amp, step, fill, extra=""):
    """A mountain ridge from the left edge to the right edge, filled down to 2000."""
    rnd = random.Random(seed)
    pts = [(0, 2000)]
    x = 0.0
    y = base
    while x <= width + step:
        y = base - amp * (0.5 + 0.5 * math.sin(x / (step * 3.1) + seed)) - rnd.uniform(0, amp * 0.35)
        pts.append((x, y))
        x += step
    pts.append((width, 2000))
    return poly(pts, fill, extra)


def snowflake(cx, cy, r, stroke, width=2.0, opacity=1.0):
    """A six-armed snowflake mark used as an ornament and cursor."""
    parts = []
    for k in range(6):
        a = math.pi / 3 * k
        x2, y2 = cx + r * math.cos(a), cy + r * math.sin(a)
        parts.append(f'<line x1="{cx}" y1="{cy}" x2="{x2:.1f}" y2="{y2:.1f}"/>')
        for f in (0.55,):
            bx, by = cx + r * f * math.cos(a), cy + r * f * math.sin(a)
            for s in (-1, 1):
                b = a + s * math.pi / 4
                parts.append(f'<line x1="{bx:.1f}" y1="{by:.1f}" '
                             f'x2="{bx + r * 0.3 * math.cos(b):.1f}" y2="{by + r * 0.3 * math.sin(b):.1f}"/>')
    return (f'<g stroke="{stroke}" stroke-width="{width}" stroke-linecap="round" '
            f'opacity="{opacity}">{"".join(parts)}</g>')
