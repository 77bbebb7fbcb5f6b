#!/usr/bin/env python3
"""Makes the story template that `hollowmere-script new` copies: its own pictures and
sounds, made with the demo story's tools (svgkit drawings rendered by rsvg-convert; sox,
espeak-ng and lame for sound).

    make_template.py --list          print every file of the template (relative to
                                     resource/) and, after a tab, "art" or "sound"
    make_template.py PATH OUT        write that file: an SVG for a picture (to be
                                     rendered by rsvg-convert), an MP3 for a sound
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art"))
sys.path.insert(0, os.path.join(HERE, "..", "sound"))

from svgkit import (AMBER, DEEP, FROST, GOLD, ICE, NIGHT, SCARF, SERIF, SKIN,  # noqa: E402
                    SKIN_SHADE, SLATE, SNOW, document, linear, radial, rect, ridge, snowfall,
                    stars, text)
import make_sound  # noqa: E402

# Backgrounds are drawn from (-10, -20) and cover the 800x600 screen at 820x640; the
# screen shows x 10..810 and y 20..620 of them.
W, H = 820, 640
CW, CH = 260, 560


# ---------------------------------------------------------------- pictures

def _lantern(x, y, glow, r=70):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#{glow})"/>'
            f'<rect x="{x - 9}" y="{y - 14}" width="18" height="26" rx="4" fill="{AMBER}" '
            f'stroke="#3a2a1a" stroke-width="3"/>'
            f'<path d="M{x - 6},{y - 14} Q{x},{y - 26} {x + 6},{y - 14}" stroke="#3a2a1a" '
            f'stroke-width="3" fill="none"/>')


def path_at_night():
    defs = (linear("sky", [(0, "#0a0f24"), (1, "#34426e")])
            + linear("ground", [(0, "#c6d4ea"), (1, "#7f93b6")])
            + radial("glow", [(0, AMBER, 0.7), (1, AMBER, 0)]))
    b = [rect(0, 0, W, H, "url(#sky)"), stars(7, W, 340, 70),
         ridge(4, W, 400, 60, 40, "#26345c"), rect(0, 440, W, H - 440, "url(#ground)"),
         f'<path d="M310,{H} L510,{H} L430,440 L400,440 Z" fill="#aebed8"/>',
         rect(570, 270, 10, 200, "#2a2e44"), _lantern(575, 260, "glow"),
         snowfall(5, W, H, 170)]
    return W, H, document(W, H, "".join(b), defs)


def dawn():
    defs = (linear("sky", [(0, "#3c4f86"), (0.55, "#e8a98a"), (1, "#f7dcb0")])
            + linear("ground", [(0, "#f1f4fa"), (1, "#c8d2e6")]))
    b = [rect(0, 0, W, H, "url(#sky)"), ridge(9, W, 410, 50, 40, "#6f7fae"),
         rect(0, 440, W, H - 440, "url(#ground)"),
         f'<path d="M310,{H} L510,{H} L430,440 L400,440 Z" fill="#e2e8f2"/>',
         f'<circle cx="650" cy="420" r="46" fill="{SNOW}" opacity="0.8"/>']
    return W, H, document(W, H, "".join(b), defs)


def guide():
    """A cloaked guide holding a lantern; 260x560, standing at the bottom of the picture."""
    defs = (linear("cloak", [(0, "#41507e"), (1, "#1c2448")])
            + radial("glow", [(0, AMBER, 0.6), (1, AMBER, 0)]))
    b = [f'<path d="M130,150 C70,170 40,260 30,560 L230,560 C220,260 190,170 130,150 Z" '
         f'fill="url(#cloak)" stroke="{DEEP}" stroke-width="3"/>',
         f'<path d="M88,150 Q130,210 172,150 L160,190 Q130,215 100,190 Z" fill="{SCARF}"/>',
         f'<ellipse cx="130" cy="112" rx="44" ry="50" fill="{SKIN}" stroke="{SKIN_SHADE}" '
         f'stroke-width="2"/>',
         f'<path d="M82,110 Q84,52 130,50 Q178,52 178,110 Q160,78 130,76 Q100,78 82,110 Z" '
         f'fill="{SLATE}"/>',
         f'<ellipse cx="112" cy="118" rx="5" ry="7" fill="{NIGHT}"/>',
         f'<ellipse cx="148" cy="118" rx="5" ry="7" fill="{NIGHT}"/>',
         f'<path d="M116,140 Q130,150 144,140" stroke="#8a4a3a" stroke-width="3" fill="none" '
         f'stroke-linecap="round"/>',
         f'<path d="M186,250 L200,330" stroke="{FROST}" stroke-width="4"/>',
         _lantern(200, 350, "glow", 56)]
    return CW, CH, document(CW, CH, "".join(b), defs)


def title_screen():
    """The title screen's picture, 800x600: the lantern path at night with room at the top left
    for the story's own title, which the author draws in (the demo's title picture carries the
    demo's name). The bottom edge is left free: the game draws its row of entries there."""
    defs = (linear("sky", [(0, "#060a1c"), (0.6, "#1d2a55"), (1, "#3b4d82")])
            + linear("ground", [(0, "#c6d4ea"), (1, "#7f93b6")])
            + radial("glow", [(0, AMBER, 0.7), (1, AMBER, 0)]))
    b = [rect(0, 0, 800, 600, "url(#sky)"), stars(41, 800, 360, 120),
         ridge(6, 800, 380, 80, 40, "#1b2750"), ridge(12, 800, 410, 40, 30, "#27366a"),
         rect(0, 430, 800, 170, "url(#ground)"),
         '<path d="M120,600 L330,600 L230,430 L205,430 Z" fill="#aebed8"/>',
         rect(265, 280, 8, 170, "#2a2e44"), _lantern(269, 270, "glow", 80),
         snowfall(42, 800, 600, 160)]
    return 800, 600, document(800, 600, "".join(b), defs)


def staff_roll():
    """The staff roll's credits, 680x600, scrolled up over the ending: only what is true of any
    story made with the template. The author adds their own names."""
    b = [text(340, 120, "Thank you for reading", 30, SNOW, SERIF, anchor="middle", weight="bold"),
         rect(240, 150, 200, 2, GOLD),
         text(340, 250, "Made with", 17, ICE, SERIF, anchor="middle"),
         text(340, 280, "Hollowmere", 23, SNOW, SERIF, anchor="middle"),
         text(340, 360, "Font", 17, ICE, SERIF, anchor="middle"),
         text(340, 390, "IPAex Gothic", 23, SNOW, SERIF, anchor="middle")]
    return 680, 600, document(680, 600, "".join(b))


def staff_roll_end():
    """The staff roll's last picture, 680x420, held at the end."""
    b = [text(340, 180, "The End", 34, SNOW, SERIF, anchor="middle", weight="bold"),
         _lantern(340, 270, "glow", 50)]
    return 680, 420, document(680, 420, "".join(b), radial("glow", [(0, AMBER, 0.6),
                                                                   (1, AMBER, 0)]))


PICTURES = {
    "img/system/titlebg.png": title_screen,
    "img/system/roll1.png": staff_roll,
    "img/system/roll2.png": staff_roll_end,
    "img/bg/bgpath.png": path_at_night,
    "img/bg/bgdawn.png": dawn,
    "img/chara/chguide.png": guide,
}

# ---------------------------------------------------------------- sounds

EFFECTS = {
    # a small hand bell
    "se/SEbell.mp3": [["synth", "1.2", "sine", "1568", "sine", "2349", "remix", "-",
                       "fade", "l", "0.003", "1.2", "1.15"], ["reverb", "45"]],
    # the theme: a slow pad on two chords, looped
    "bgm/BGMtheme.mp3": [["synth", "4", "triangle", "220", "triangle", "277", "triangle", "330",
                          "remix", "-", "lowpass", "1200", "fade", "h", "1", "4", "1", ":",
                          "synth", "4", "triangle", "196", "triangle", "247", "triangle", "294",
                          "remix", "-", "lowpass", "1200", "fade", "h", "1", "4", "1"],
                         ["reverb", "50", "gain", "-n", "-8"]],
}

# Voice lines: path, espeak-ng voice, pitch, speed and the words in kana.
LINES = {
    "vo/VOguide01.mp3": ("ja+f2", "45", "140", "こんばんは。いっしょに、あるきませんか。"),
}


def make_voice(path, out, tmp):
    voice, pitch, speed, words = LINES[path]
    raw = os.path.join(tmp, "raw.wav")
    wav = os.path.join(tmp, "vo.wav")
    make_sound.run(["espeak-ng", "-v", voice, "-p", pitch, "-s", speed, "-w", raw, words])
    make_sound.run(["sox", raw, "-c", "1", wav, "rate", str(make_sound.RATE), "gain", "-n", "-2"])
    make_sound.encode(wav, out, 64)


def catalogue():
    cat = {p: "art" for p in PICTURES}
    cat.update({p: "sound" for p in EFFECTS})
    cat.update({p: "sound" for p in LINES})
    return cat


def main(argv):
    cat = catalogue()
    if len(argv) == 2 and argv[1] == "--list":
        for p in sorted(cat):
            print(f"{p}\t{cat[p]}")
        return 0
    if len(argv) != 3 or argv[1] not in cat:
        sys.stderr.write("usage: make_template.py --list | make_template.py PATH OUT\n")
        return 2
    path, out = argv[1], argv[2]
    if path in PICTURES:
        with open(out, "w", encoding="utf-8") as f:
            f.write(PICTURES[path]()[2])
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        if path in LINES:
            make_voice(path, out, tmp)
        else:
            make_sound.EFFECTS[path] = EFFECTS[path]
            make_sound.make_effect(path, out, tmp)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
