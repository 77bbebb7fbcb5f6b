"""Character portraits: a body (with a calm face) and expression overlays.

A portrait is 260x560 and stands with its top-left at (20 + 250 * slot, 40).
An overlay has the same size and holds only the face: skin, features and
the hair or cap that falls over the face, drawn with the very geometry of
the body, so that it covers the calm face exactly.

Mio is drawn lower in her picture than the two men (she is a head shorter):
her cap then stays below the story gauges at the top left (they end at
y 112 on screen), whichever slot she stands in.
"""
from svgkit import *

W, H = 260, 560
CX = 130
# How far each person is drawn below the top of the picture.
DROP = {"mio": 70, "karasu": 0, "gen": 0}

FACE = ("M84,118 C84,168 106,196 130,199 C154,196 176,168 176,118 "
        "C176,82 157,66 130,66 C103,66 84,82 84,118 Z")

# Per character: colours and the pieces that differ.
PEOPLE = {
    "mio": dict(hair="#3a2420", hair_hi="#5a3a30", iris="#7a3b2e", brow="#3a2420",
                lash="#2a1814", blush=0.55),
    "karasu": dict(hair="#c9ccd8", hair_hi="#eef0f6", iris="#6a5a8a", brow="#9ea2b4",
                   lash="#1a1822", blush=0.0),
    "gen": dict(hair="#e8e8ee", hair_hi="#ffffff", iris="#4a3a2a", brow="#f4f4f8",
                lash="#3a2a22", blush=0.25),
}


def _eye(x, y, p, open_=1.0, look=0.0, happy=False, mirror=1):
    if happy:  # closed, curved up
        return (f'<path d="M{x - 11},{y + 2} Q{x},{y - 9} {x + 11},{y + 2}" stroke="{p["lash"]}" '
                f'stroke-width="3.2" fill="none" stroke-linecap="round"/>')
    ry = 12 * open_
    out = [f'<ellipse cx="{x}" cy="{y}" rx="10.5" ry="{ry:.1f}" fill="#ffffff"/>',
           f'<ellipse cx="{x + look}" cy="{y + 1}" rx="7.5" ry="{min(10, ry):.1f}" fill="{p["iris"]}"/>',
           f'<ellipse cx="{x + look}" cy="{y + 2}" rx="3.6" ry="{min(5, ry * 0.5):.1f}" fill="#1a1016"/>',
           f'<circle cx="{x + look + 3}" cy="{y - 3 * open_}" r="2.6" fill="#ffffff"/>']
    top = y - ry
    out.append(f'<path d="M{x - 13},{top + 5} Q{x},{top - 4} {x + 13},{top + 4}" stroke="{p["lash"]}" '
               f'stroke-width="3.4" fill="none" stroke-linecap="round"/>')
    out.append(f'<path d="M{x + 11 * mirror},{top + 4} l{4 * mirror},-3" stroke="{p["lash"]}" stroke-width="2.4"/>')
    return "".join(out)


def _narrow_eye(x, y, p, mirror=1):
    """Half-closed eyes: the dealer's and the old man's resting look."""
    return (f'<path d="M{x - 11},{y} Q{x},{y - 6} {x + 11},{y}" stroke="{p["lash"]}" stroke-width="3.2" '
            f'fill="none" stroke-linecap="round"/>'
            f'<path d="M{x - 9},{y} Q{x},{y + 5} {x + 9},{y}" fill="{p["iris"]}"/>'
            f'<circle cx="{x + 2}" cy="{y + 1}" r="1.6" fill="#ffffff"/>')


def _brows(p, tilt, lift=0):
    """tilt > 0 raises the inner ends (worry), < 0 lowers them (anger)."""
    y = 120 - lift
    return (f'<path d="M98,{y + tilt * 0.2} Q110,{y - 5} {122},{y - tilt}" stroke="{p["brow"]}" '
            f'stroke-width="3.5" fill="none" stroke-linecap="round"/>'
            f'<path d="M138,{y - tilt} Q150,{y - 5} {162},{y + tilt * 0.2}" stroke="{p["brow"]}" '
            f'stroke-width="3.5" fill="none" stroke-linecap="round"/>')


def _mouth(kind):
    if kind == "smile":
        return ('<path d="M118,172 Q130,188 142,172 Z" fill="#b0444a"/>'
                '<path d="M121,173 Q130,179 139,173" fill="#ffffff"/>')
    if kind == "grin":  # thin knowing smile
        return '<path d="M116,172 Q132,180 146,168" stroke="#8a4a48" stroke-width="2.6" fill="none" stroke-linecap="round"/>'
    if kind == "o":
        return '<ellipse cx="130" cy="176" rx="6" ry="8" fill="#8a3038"/>'
    if kind == "down":
        return '<path d="M120,178 Q130,171 140,178" stroke="#8a4a48" stroke-width="2.6" fill="none" stroke-linecap="round"/>'
    if kind == "flat":
        return '<path d="M121,175 L139,175" stroke="#8a4a48" stroke-width="2.6" stroke-linecap="round"/>'
    return '<path d="M121,173 Q130,179 139,173" stroke="#8a4a48" stroke-width="2.6" fill="none" stroke-linecap="round"/>'


def _face(who, expr):
    p = PEOPLE[who]
    out = [f'<path d="{FACE}" fill="{SKIN}"/>',
           f'<path d="M84,118 C84,150 92,170 104,184 C98,160 96,140 100,118 Z" fill="{SKIN_SHADE}" opacity="0.5"/>']
    if p["blush"]:
        out.append(f'<ellipse cx="104" cy="162" rx="10" ry="5" fill="#f08a8a" opacity="{p["blush"] * (1.5 if expr in ("smile", "shy") else 1):.2f}"/>')
        out.append(f'<ellipse cx="156" cy="162" rx="10" ry="5" fill="#f08a8a" opacity="{p["blush"] * (1.5 if expr in ("smile", "shy") else 1):.2f}"/>')
    calm_narrow = who in ("karasu", "gen")
    if expr == "calm":
        out.append(_brows(p, 0))
        if calm_narrow:
            out += [_narrow_eye(110, 144, p, -1), _narrow_eye(150, 144, p, 1)]
        else:
            out += [_eye(110, 144, p, 1.0, 0, mirror=-1), _eye(150, 144, p, 1.0, 0)]
        out.append(_mouth("grin" if who == "karasu" else "calm"))
    elif expr == "smile":
        out.append(_brows(p, 2, 2))
        out += [_eye(110, 146, p, happy=True), _eye(150, 146, p, happy=True)]
        out.append(_mouth("grin" if who == "karasu" else "smile"))
    elif expr == "sad":
        out.append(_brows(p, 6))
        out += [_eye(110, 146, p, 0.7, -1, mirror=-1), _eye(150, 146, p, 0.7, -1)]
        out.append(_mouth("down"))
    elif expr == "surprise":
        out.append(_brows(p, 1, 7))
        out += [_eye(110, 143, p, 1.15, 0, mirror=-1), _eye(150, 143, p, 1.15, 0)]
        out.append(_mouth("o"))
    elif expr == "cold":
        out.append(_brows(p, -5))
        out += [_eye(110, 146, p, 0.55, 2, mirror=-1), _eye(150, 146, p, 0.55, 2)]
        out.append(_mouth("flat"))
    out.append(_front_hair(who))
    return "".join(out)


def _front_hair(who):
    p = PEOPLE[who]
    if who == "mio":
        return (f'<path d="M78,128 C70,70 100,46 132,46 C168,46 192,72 182,130 C176,108 170,96 162,88 '
                f'C160,104 150,112 140,112 C144,100 142,92 138,86 C128,104 112,112 96,116 C100,104 104,96 104,90 '
                f'C94,100 86,112 78,128 Z" fill="{p["hair"]}"/>'
                f'<path d="M104,60 C120,52 146,52 160,62" stroke="{p["hair_hi"]}" stroke-width="5" fill="none" opacity="0.8"/>'
                # knitted cap with a pompom
                f'<path d="M74,96 C74,40 186,40 186,96 C160,84 100,84 74,96 Z" fill="{SCARF}"/>'
                f'<path d="M74,96 C100,84 160,84 186,96 L186,106 C160,94 100,94 74,106 Z" fill="#f1e6d8"/>'
                f'<circle cx="130" cy="34" r="15" fill="#f1e6d8"/>')
    if who == "karasu":
        return (f'<path d="M80,132 C70,70 100,44 134,44 C170,44 194,72 182,132 L176,108 C172,96 166,90 160,86 '
                f'L164,112 C156,98 148,92 140,90 L142,106 C132,94 120,90 110,92 L104,112 C102,100 98,94 92,92 '
                f'C86,104 84,116 80,132 Z" fill="{p["hair"]}"/>'
                f'<path d="M108,58 C130,50 158,54 172,72" stroke="{p["hair_hi"]}" stroke-width="5" fill="none"/>')
    # gen: wool cap pulled low, white sideburns
    return (f'<path d="M80,132 C78,150 84,160 88,166 L92,120 Z" fill="{p["hair"]}"/>'
            f'<path d="M180,132 C182,150 176,160 172,166 L168,120 Z" fill="{p["hair"]}"/>'
            f'<path d="M78,106 C76,44 184,44 182,106 C160,94 100,94 78,106 Z" fill="#6b4a2e"/>'
            f'<path d="M78,106 C100,94 160,94 182,106 L182,118 C160,106 100,106 78,118 Z" fill="#8a6440"/>'
            f'<path d="M96,66 L96,100 M112,58 L112,96 M130,56 L130,94 M148,58 L148,96 M164,66 L164,100" '
            f'stroke="#57391f" stroke-width="3"/>'
            # beard and moustache over the chin
            f'<path d="M100,178 C104,214 120,228 130,230 C140,228 156,214 160,178 C150,190 140,186 130,186 '
            f'C120,186 110,190 100,178 Z" fill="{p["hair"]}"/>'
            f'<path d="M112,170 C120,164 126,166 130,170 C134,166 140,164 148,170 C142,176 134,176 130,172 '
            f'C126,176 118,176 112,170 Z" fill="{p["hair"]}"/>')


def _body(who, scarf=True):
    p = PEOPLE[who]
    out = []
    if who == "mio":
        out.append(f'<path d="M80,110 C60,200 66,300 56,340 L204,340 C194,300 200,200 180,110 Z" fill="{p["hair"]}"/>')
        out.append(f'<path d="M116,190 L144,190 L146,222 L114,222 Z" fill="{SKIN_SHADE}"/>')
        # cream duffel coat
        out.append(f'<path d="M30,560 C34,380 44,262 86,226 C104,214 156,214 174,226 C216,262 226,380 230,560 Z" fill="#ece3d3"/>')
        out.append(f'<path d="M130,236 L130,560" stroke="#c9bca6" stroke-width="3"/>')
        for y in (300, 360, 420):
            out.append(rect(120, y, 20, 7, WOOD, 'rx="3"'))
        out.append(f'<path d="M40,560 C44,420 58,320 78,270" stroke="#d4c8b3" stroke-width="6" fill="none"/>')
        out.append(f'<path d="M220,560 C216,420 202,320 182,270" stroke="#d4c8b3" stroke-width="6" fill="none"/>')
        if not scarf:  # given away: the coat's collar shows
            out.append(f'<path d="M90,214 C110,236 150,236 170,214 L176,232 C150,250 110,250 84,232 Z" fill="#d8ccb6"/>')
            out.append(_face(who, "calm"))
            return "".join(out)
        # crimson scarf
        out.append(f'<path d="M88,206 C110,232 150,232 172,206 L178,236 C150,258 110,258 82,236 Z" fill="{SCARF}"/>')
        out.append(f'<path d="M150,236 L170,236 L178,330 L154,336 Z" fill="{SCARF}"/>')
        out.append(f'<path d="M156,330 L178,326 M158,340 L174,338" stroke="#8e1f35" stroke-width="3"/>')
        for y in (214, 226):
            out.append(f'<path d="M92,{y + 4} C116,{y + 26} 146,{y + 26} 170,{y + 2}" stroke="#8e1f35" stroke-width="2" fill="none"/>')
    elif who == "karasu":
        out.append(f'<path d="M118,190 L142,190 L144,222 L116,222 Z" fill="{SKIN_SHADE}"/>')
        # long black coat with a high collar over a waistcoat
        out.append(f'<path d="M26,560 C28,380 40,262 84,226 C104,214 156,214 176,226 C220,262 232,380 234,560 Z" fill="{CROW}"/>')
        out.append(f'<path d="M104,222 L130,300 L156,222 L150,560 L110,560 Z" fill="#3a3548"/>')
        out.append(f'<path d="M116,222 L130,262 L144,222 Z" fill="{SNOW}"/>')
        out.append(f'<path d="M120,232 L130,240 L140,232 L140,246 L130,240 L120,246 Z" fill="{SCARF}"/>')
        for y in (320, 370, 420):
            out.append(f'<circle cx="130" cy="{y}" r="4" fill="{GOLD}"/>')
        out.append(f'<path d="M84,226 L60,180 L100,214 Z M176,226 L200,180 L160,214 Z" fill="#23202c"/>')
        out.append(f'<path d="M104,222 L84,300 L70,560 M156,222 L176,300 L190,560" stroke="#2a2836" stroke-width="4" fill="none"/>')
        # a crow feather on the lapel
        out.append(f'<path d="M182,262 C196,280 198,310 186,336 C180,312 176,288 182,262 Z" fill="#3b3e5c"/>')
        out.append(f'<path d="M183,266 L186,334" stroke="{SILVER}" stroke-width="1.2"/>')
        # hair at the back of the head
        out.append(f'<path d="M80,110 C76,150 82,170 92,180 L168,180 C178,170 184,150 180,110 Z" fill="{p["hair"]}"/>')
    else:  # gen
        out.append(f'<path d="M116,190 L144,190 L146,222 L114,222 Z" fill="{SKIN_SHADE}"/>')
        # padded hanten jacket over a grey sweater, slightly stooped
        out.append(f'<path d="M24,560 C26,392 40,270 90,232 C108,220 152,220 170,232 C220,270 234,392 236,560 Z" fill="#5d3f5a"/>')
        out.append(f'<path d="M108,226 L130,290 L152,226 L150,560 L110,560 Z" fill="#8a8f9c"/>')
        out.append(f'<path d="M96,228 L124,320 L120,560 M164,228 L136,320 L140,560" stroke="#3e2a3c" stroke-width="10" fill="none"/>')
        for i in range(6):
            out.append(f'<path d="M{40 + i * 6},{300 + i * 44} l24,-6 M{196 - i * 6},{300 + i * 44} l24,-6" stroke="#7a5876" stroke-width="3"/>')
        out.append(f'<path d="M150,400 C200,380 230,430 224,470" stroke="#6b4a2e" stroke-width="8" fill="none"/>')
    out.append(_face(who, "calm"))
    return "".join(out)


def _placed(who, svg):
    return f'<g transform="translate(0,{DROP[who]})">{svg}</g>'


def body(who, scarf=True):
    return lambda: (W, H, document(W, H, _placed(who, _body(who, scarf))))


def overlay(who, expr):
    return lambda: (W, H, document(W, H, _placed(who, _face(who, expr))))


PICTURES = {}
for _who in PEOPLE:
    PICTURES[f"img/chara/ch{_who}.png"] = body(_who)
# Mio after lending her scarf to the player (the scarf answer at the inn).
PICTURES["img/chara/chmio_noscarf.png"] = body("mio", scarf=False)
EXPRESSIONS = {"mio": ("smile", "sad", "surprise", "calm"),
               "karasu": ("smile", "cold", "surprise", "calm"),
               "gen": ("smile", "sad", "surprise", "calm")}
for _who, _exprs in EXPRESSIONS.items():
    for _e in _exprs:
        PICTURES[f"img/chara2/ch{_who}_{_e}.png"] = overlay(_who, _e)
