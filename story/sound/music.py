"""Score of every music track: tempo, metre, chords and a melody per track.

Tracks are rendered voice by voice with sox (see make_sound.py). Each score
is one loop; the last bar leads back into the first.
"""

CHORDS = {
    "Dm": ["D", "F", "A"], "Bb": ["Bb", "D", "F"], "F": ["F", "A", "C"],
    "A": ["A", "C#", "E"], "Gm": ["G", "Bb", "D"], "C": ["C", "E", "G"],
    "Am": ["A", "C", "E"], "G": ["G", "B", "D"], "Em": ["E", "G", "B"],
    "B": ["B", "D#", "F#"],
}

# name: tempo (beats a minute), beats a bar, chords (one a bar), melody
# ("NOTE:beats", r for a rest), style (which accompaniment plays).
TRACKS = {
    # title and menu: a music-box waltz
    "bgm/system.mp3": dict(
        tempo=84, metre=3, style="waltz",
        chords="Dm Bb F A Dm Bb Gm A F C Dm Bb Gm A Dm Dm",
        melody="A5:2 F5:1 D6:2 F5:1 C6:1 A5:1 F5:1 E5:3 A5:2 D6:1 F6:1 D6:1 Bb5:1 G5:1 Bb5:1 D6:1 "
               "C#6:3 C6:2 A5:1 G5:1 E5:1 G5:1 F5:2 A5:1 D6:1 C6:1 Bb5:1 Bb5:2 G5:1 A5:1 C#6:1 "
               "E6:1 D6:3 r:3"),
    # the snowbound town: calm plucked arpeggios
    "bgm/BGM01.mp3": dict(
        tempo=76, metre=4, style="calm",
        chords="Am F C G F G Em Am",
        melody="E5:2 C5:1 D5:1 E5:3 r:1 G5:2 E5:1 C5:1 D5:3 r:1 C5:1 D5:1 E5:1 F5:1 G5:2 B4:2 "
               "E5:1 D5:1 B4:2 A4:4"),
    # the ice casino: pulse and ticking
    "bgm/BGM02.mp3": dict(
        tempo=96, metre=4, style="tension",
        chords="Em Em C B Em Em Am B",
        melody="B4:3 r:1 G4:1 A4:1 B4:2 C5:3 B4:1 D#5:4 E5:2 B4:2 G4:2 F#4:2 A4:1 C5:1 E5:2 "
               "D#5:2 B4:2"),
    # the card table: walking bass and hats
    "bgm/BGM03.mp3": dict(
        tempo=126, metre=4, style="table",
        chords="Dm G C A Dm G C G",
        melody="F5:1 A5:1 C6:1 A5:1 B5:1 G5:1 F5:1 D5:1 E5:2 G5:1 E5:1 C#5:2 E5:1 G5:1 "
               "F5:1 D5:1 A5:2 G5:1 F5:1 D5:1 B4:1 C5:3 r:1 D5:1 F5:1 B5:1 G5:1"),
    # a lost game: slow and sparse
    "bgm/BGM04.mp3": dict(
        tempo=60, metre=4, style="sad",
        chords="Dm Bb Gm A Dm Gm A Dm",
        melody="A4:2 D5:2 F5:3 E5:1 D5:2 Bb4:2 C#5:4 F5:2 E5:1 D5:1 Bb4:2 D5:2 E5:2 C#5:2 D5:4"),
    # spring over the lake: warm and bright
    "bgm/BGM05.mp3": dict(
        tempo=92, metre=4, style="spring",
        chords="F C Dm Bb F Bb Gm C",
        melody="A5:2 C6:2 G5:2 E5:2 F5:1 E5:1 D5:1 F5:1 D5:4 C5:1 F5:1 A5:1 C6:1 D6:2 Bb5:2 "
               "A5:1 G5:1 F5:1 D5:1 E5:2 G5:2"),
}

# How each style accompanies: (voice kind, instrument, volume)
STYLES = {
    "waltz": [("bass", "bass", 0.55), ("waltz", "pluck", 0.35), ("melody", "bell", 0.55)],
    "calm": [("pad", "pad", 0.22), ("arp8", "pluck", 0.35), ("bass", "bass", 0.45),
             ("melody", "bell", 0.5)],
    "tension": [("pulse", "bass", 0.5), ("pad", "pad", 0.2), ("ticks", "tick", 0.25),
                ("melody", "lead", 0.4)],
    "table": [("walk", "pluck_low", 0.7), ("stabs", "bell", 0.22), ("hats", "hat", 0.22),
              ("kick", "kick", 0.5), ("melody", "pluck", 0.5)],
    "sad": [("pad", "pad", 0.2), ("arp4", "pluck", 0.38), ("melody", "bell", 0.5)],
    "spring": [("pad", "pad", 0.2), ("arp8", "pluck", 0.35), ("bass", "bass", 0.45),
               ("melody", "lead", 0.42)],
}
