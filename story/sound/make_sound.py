#!/usr/bin/env python3
"""Makes one sound file of the demo story as MP3 with sox, espeak-ng and lame.

    make_sound.py --list          print every sound path (relative to resource/)
                                  and, after a tab, the source file it comes from
    make_sound.py PATH OUT.mp3    render that sound

Music is rendered voice by voice from the scores in music.py, played twice
through the reverb and cut to the second pass, so that the reverb's tail of
the last bar sounds under the first one and the loop has no seam. Effects
are sox recipes below; spoken lines come from lines.tsv.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from music import CHORDS, STYLES, TRACKS  # noqa: E402

RATE = 44100
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(note):
    """'C#5' or 'Bb3' to hertz."""
    semis = NAMES[note[0]]
    rest = note[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def run(args):
    r = subprocess.run(args, capture_output=True, text=True)
    if r.returncode != 0:
        sys.stderr.write(" ".join(args)[:400] + "\n" + r.stderr)
        sys.exit(1)


# ---------------------------------------------------------------- music


def segment(inst, note, n):
    """sox effect-chain arguments for one note of n samples (note None: rest)."""
    d = f"{n}s"
    if note is None:
        return ["synth", d, "sine", "100", "vol", "0"]
    f = f"{freq(note):.2f}"
    tail = f"{max(1, int(n * 0.9))}s"
    if inst == "pluck":
        return ["synth", d, "pluck", f, "fade", "t", "0", d, f"{min(n, 1500)}s"]
    if inst == "pluck_low":
        return ["synth", d, "pluck", f, "lowpass", "900", "fade", "t", "0", d, f"{min(n, 1500)}s"]
    if inst == "bell":
        return ["synth", d, "sine", f, "sine", f"{freq(note) * 2:.2f}", "remix", "-",
                "fade", "l", "0.004", d, tail]
    if inst == "pad":
        return ["synth", d, "triangle", f, "lowpass", "1400", "fade", "h", f"{n // 3}s", d, f"{n // 3}s"]
    if inst == "bass":
        return ["synth", d, "triangle", f, "fade", "l", "0.01", d, f"{int(n * 0.7)}s"]
    if inst == "lead":
        return ["synth", d, "sine", f, "tremolo", "5", "25", "fade", "h", "0.04", d, f"{min(n, 4000)}s"]
    if inst == "hat":
        return ["synth", d, "whitenoise", "highpass", "7000", "fade", "l", "0", d, f"{int(n * 0.95)}s"]
    if inst == "tick":
        return ["synth", d, "whitenoise", "bandpass", "2500", "300", "fade", "l", "0", d, f"{int(n * 0.97)}s"]
    if inst == "kick":
        return ["synth", d, "sine", "110:40", "fade", "l", "0", d, f"{int(n * 0.8)}s"]
    raise ValueError(inst)


def chord_notes(name, octave):
    """The chord's tones rising from its root at the given octave."""
    out = []
    prev = -1
    for i, n in enumerate(CHORDS[name]):
        o = octave
        while True:
            f = freq(f"{n}{o}")
            if f > prev:
                break
            o += 1
        out.append(f"{n}{o}")
        prev = f
    return out


def voice_events(kind, chords, metre, melody):
    """A list of (note or None, beats) for one voice over the whole loop."""
    ev = []
    if kind == "melody":
        for tok in melody.split():
            n, b = tok.split(":")
            ev.append((None if n == "r" else n, float(b)))
        return ev
    for c in chords:
        root3 = chord_notes(c, 3)
        tones4 = chord_notes(c, 4)
        root2 = chord_notes(c, 2)[0]
        if kind == "bass":
            ev.append((root2, float(metre)))
        elif kind == "pad":
            ev.append(("CHORD:" + c, float(metre)))
        elif kind == "waltz":
            ev += [(None, 1.0), (tones4[1], 1.0), (tones4[2], 1.0)]
        elif kind == "arp8":
            pat = [tones4[0], tones4[2], tones4[1], tones4[2]] * metre
            ev += [(n, 0.5) for n in pat[: metre * 2]]
        elif kind == "arp4":
            pat = [root3[0], tones4[1], tones4[2], tones4[1]]
            ev += [(pat[i % 4], 1.0) for i in range(metre)]
        elif kind == "pulse":
            ev += [(root2, 0.5)] * (metre * 2)
        elif kind == "ticks":
            ev += [("C4", 0.25), (None, 0.75)] * metre
        elif kind == "hats":
            ev += [(None, 0.66), ("C4", 0.34)] * metre
        elif kind == "kick":
            ev += [("C4", 1.0), (None, 1.0)] * (metre // 2)
        elif kind == "stabs":
            ev += [(None, 1.0), (tones4[1], 0.5), (None, 1.5), (tones4[2], 0.5), (None, 0.5)][: 5]
        elif kind == "walk":
            walk = [root2, chord_notes(c, 2)[1], chord_notes(c, 2)[2], chord_notes(c, 2)[1]]
            ev += [(walk[i % 4], 1.0) for i in range(metre)]
    return ev


def render_voice(events, inst, tempo, repeats, out, tmp):
    spb = RATE * 60.0 / tempo
    if events and isinstance(events[0][0], str) and events[0][0].startswith("CHORD:"):
        # a pad plays its chord as three voices mixed together
        parts = []
        for k in range(3):
            ev = [(chord_notes(n.split(":")[1], 3)[k] if n else None, b) for n, b in events]
            p = os.path.join(tmp, f"{os.path.basename(out)}.{k}.wav")
            render_voice(ev, inst, tempo, repeats, p, tmp)
            parts.append(p)
        run(["sox", "-m"] + parts + [out])
        return
    args = ["sox", "-r", str(RATE), "-n", "-r", str(RATE), "-c", "1", out]
    t = 0.0
    done = 0
    first = True
    for _ in range(repeats):
        for note, beats in events:
            t += beats * spb
            n = int(round(t)) - done
            done += n
            if n <= 0:
                continue
            if not first:
                args.append(":")
            first = False
            args += segment(inst, note, n)
    run(args)
    return done


def make_music(path, out, tmp):
    tr = TRACKS[path]
    chords = tr["chords"].split()
    beats = len(chords) * tr["metre"]
    loop = int(round(beats * RATE * 60.0 / tr["tempo"]))
    mix = []
    for i, (kind, inst, vol) in enumerate(STYLES[tr["style"]]):
        ev = voice_events(kind, chords, tr["metre"], tr["melody"])
        total = sum(b for _, b in ev)
        if abs(total - beats) > 1e-6:
            sys.stderr.write(f"{path}: voice {kind} has {total} beats, the loop {beats}\n")
            sys.exit(1)
        p = os.path.join(tmp, f"v{i}.wav")
        render_voice(ev, inst, tr["tempo"], 2, p, tmp)
        mix += ["-v", str(vol), p]
    wav = os.path.join(tmp, "mix.wav")
    run(["sox", "-m"] + mix + [wav, "lowpass", "9000", "reverb", "45", "50", "80", "gain", "-n", "-3",
                               "trim", f"{loop}s", f"{loop}s"])
    encode(wav, out, 112)


# ---------------------------------------------------------------- effects

EFFECTS = {
    # the choice window's select sound: two bright plucks
    "se/system.mp3": [["synth", "0.09", "pluck", "E6", ":", "synth", "0.22", "pluck", "B6",
                       "fade", "t", "0", "0.22", "0.15"], ["reverb", "30"]],
    # alert: a soft two-partial bell
    "se/alert.mp3": [["synth", "0.7", "sine", "880", "sine", "1760", "remix", "-",
                      "fade", "l", "0.005", "0.7", "0.68"], ["reverb", "40"]],
    # wind over the ice
    "se/SE01.mp3": [["synth", "3.5", "brownnoise", "synth", "3.5", "sine", "amod", "0.4", "60",
                     "bandpass", "500", "400", "fade", "h", "1", "3.5", "1.5"], ["gain", "-n", "-6"]],
    # the inn's door bell
    "se/SE02.mp3": [["synth", "1.4", "sine", "1318", "sine", "1975", "sine", "2637", "remix", "-",
                     "tremolo", "9", "40", "fade", "l", "0.003", "1.4", "1.35"], ["reverb", "50"]],
    # ice cracking under the feet
    "se/SE03.mp3": [["synth", "0.08", "whitenoise", "highpass", "1500", "fade", "l", "0", "0.08", "0.07",
                     ":", "synth", "0.6", "sine", "90:40", "fade", "l", "0", "0.6", "0.55"],
                    ["echo", "0.8", "0.7", "60", "0.4", "reverb", "60"]],
    # footsteps in deep snow
    "se/SE04.mp3": [sum([["synth", "0.16", "brownnoise", "lowpass", "1200", "fade", "l", "0.02", "0.16",
                          "0.12", ":", "synth", "0.3", "sine", "100", "vol", "0", ":"] for _ in range(4)],
                        [])[:-1], ["gain", "-n", "-4"]],
    # cards riffled and bridged
    "se/SE05.mp3": [sum([["synth", "0.03", "whitenoise", "bandpass", "3500", "1500", "fade", "l", "0",
                          "0.03", "0.028", ":", "synth", "0.012", "sine", "100", "vol", "0", ":"]
                         for _ in range(26)], [])[:-1], ["gain", "-n", "-5"]],
    # a crow calls twice over the lake
    "se/SE06.mp3": [["synth", "0.32", "sawtooth", "720:480", "bandpass", "1100", "500", "overdrive", "8",
                     "fade", "h", "0.02", "0.32", "0.12", ":", "synth", "0.18", "sine", "100", "vol", "0",
                     ":", "synth", "0.36", "sawtooth", "700:440", "bandpass", "1100", "500", "overdrive", "8",
                     "fade", "h", "0.02", "0.36", "0.14"], ["reverb", "50", "gain", "-n", "-4"]],
    # a heavy heartbeat, for the shakes
    "se/SE07.mp3": [["synth", "0.22", "sine", "70:45", "fade", "l", "0", "0.22", "0.2", ":",
                     "synth", "0.12", "sine", "100", "vol", "0", ":",
                     "synth", "0.3", "sine", "65:40", "fade", "l", "0", "0.3", "0.28"], ["gain", "-n", "-2"]],
    # a shimmer of memory
    "se/SE08.mp3": [["synth", "0.12", "pluck", "C6", ":", "synth", "0.12", "pluck", "E6", ":",
                     "synth", "0.12", "pluck", "G6", ":", "synth", "0.9", "pluck", "C7",
                     "fade", "t", "0", "0.9", "0.8"], ["reverb", "80", "gain", "-n", "-4"]],
}


def make_effect(path, out, tmp):
    chain, post = EFFECTS[path]
    wav = os.path.join(tmp, "fx.wav")
    raw = os.path.join(tmp, "raw.wav")
    run(["sox", "-r", str(RATE), "-n", "-r", str(RATE), "-c", "1", raw] + chain)
    run(["sox", raw, wav] + post + ["gain", "-n", "-3"])
    encode(wav, out, 96)


# ---------------------------------------------------------------- voices

VOICES = {
    # speaker: espeak-ng voice, pitch, speed
    "mio": ("ja+f3", "72", "150"),
    "karasu": ("ja", "22", "138"),
    "gen": ("ja+m3", "12", "118"),
}


def load_lines():
    lines = {}
    with open(os.path.join(HERE, "lines.tsv"), encoding="utf-8") as f:
        for row in f:
            row = row.rstrip("\n")
            if not row or row.startswith("#"):
                continue
            path, speaker, words, *subtitles = row.split("\t")
            lines[path] = (speaker, words, (subtitles + ["", ""])[:2])
    return lines


def subtitle_path(path, language=""):
    own = path[: -len(".mp3")] + ".txt"
    return "lang/%s/%s" % (language, own) if language else own


def make_subtitle(path, out, tmp):
    """The words shown while a line is spoken: one line, CR LF; the story's own
    in Shift-JIS, the English translation's in UTF-8."""
    for voice, (_, _, (subtitle, english)) in load_lines().items():
        if subtitle_path(voice) == path:
            text = subtitle.encode("cp932")
        elif subtitle_path(voice, "en") == path:
            text = english.encode("utf-8")
        else:
            continue
        with open(out, "wb") as f:
            f.write(text + b"\r\n")
        return
    raise KeyError(path)


def make_voice(path, out, tmp):
    speaker, words, _ = load_lines()[path]
    v, pitch, speed = VOICES[speaker]
    raw = os.path.join(tmp, "raw.wav")
    wav = os.path.join(tmp, "vo.wav")
    run(["espeak-ng", "-v", v, "-p", pitch, "-s", speed, "-w", raw, words])
    post = ["rate", str(RATE), "gain", "-n", "-2"]
    if speaker == "karasu":
        post[2:2] = ["reverb", "25"]
    run(["sox", raw, "-c", "1", wav] + post)
    encode(wav, out, 64)


def encode(wav, out, kbps):
    run(["lame", "--quiet", "-m", "m", "-b", str(kbps), wav, out])


def catalogue():
    cat = {}
    for p in TRACKS:
        cat[p] = (make_music, "music.py")
    for p in EFFECTS:
        cat[p] = (make_effect, "make_sound.py")
    for p, (_, _, (subtitle, english)) in load_lines().items():
        cat[p] = (make_voice, "lines.tsv")
        if subtitle:
            cat[subtitle_path(p)] = (make_subtitle, "lines.tsv")
        if english:
            cat[subtitle_path(p, "en")] = (make_subtitle, "lines.tsv")
    return cat


def main(argv):
    cat = catalogue()
    if len(argv) == 2 and argv[1] == "--list":
        for p in sorted(cat):
            print(f"{p}\t{cat[p][1]}")
        return 0
    if len(argv) != 3 or argv[1] not in cat:
        sys.stderr.write("usage: make_sound.py --list | make_sound.py PATH OUT.mp3\n")
        return 2
    with tempfile.TemporaryDirectory() as tmp:
        cat[argv[1]][0](argv[1], argv[2], tmp)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
