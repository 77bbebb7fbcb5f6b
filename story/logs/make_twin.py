#!/usr/bin/env python3
"""Writes the English twin of a committed story log: the same input, played with
the story shown in English, its "# expect:" lines taken from the English trace.

  cd build/game
  ../../story/logs/make_twin.py ../hollowmere-replay ../../story/logs/end3.log ../../story/logs/en/end3.log

The twin is the log's events as they stand, after a `language en` line, with the
name the player types in English and the pictures it takes named NAME-en.png.
Both logs are replayed (in copies of the game folder) and their traces lined up:
the two must run the same route frame by frame, or there is no twin to write. Each
waypoint of the log becomes the English one at the same place of the English
trace: the English text drawn there, the English name typed, the English drawing
of a picture that has one. The comment at the head of the twin says what it
plays; the log's own comment is not carried over, since it quotes the Japanese.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_log  # noqa: E402  (the route and the language folders, as the suite sees them)

EXPECT = "# expect: "
NAMES = {"ソラ": "Sora", "バス停にて": "At the bus stop"}  # what the logs type, in English
SHOT = re.compile(r"^(\d+ shot )(.+)\.png$")


def twin_events(lines):
    """The log's events in English: names typed in English, pictures renamed."""
    out = []
    for line in lines:
        if line.startswith("#") or not line.strip():
            continue
        words = line.split(" ", 2)
        if len(words) == 3 and words[1] == "type" and words[2] in NAMES:
            line = "%s type %s" % (words[0], NAMES[words[2]])
        shot = SHOT.match(line)
        if shot:
            line = "%s%s-en.png" % (shot.group(1), shot.group(2))
        out.append(line)
    return out


def replay(program, game_dir, log_lines):
    """The trace of the log played in a copy of the game folder."""
    with tempfile.TemporaryDirectory() as work:
        game = os.path.join(work, "game")
        check_log.fresh_copy(game_dir, game)
        log = os.path.join(work, "run.log")
        trace = os.path.join(work, "run.trace")
        with open(log, "w", encoding="utf-8") as f:
            f.write("\n".join(log_lines) + "\n")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run([program, "--trace", trace, log], cwd=game, env=env, check=True,
                       stdout=subprocess.DEVNULL)
        with open(trace, encoding="utf-8") as f:
            return f.read().splitlines()


def frame_lines(trace, frame):
    """The indices of the trace's lines of that frame."""
    return [i for i, l in enumerate(trace) if l.startswith(frame + " ")]


def same_place(ja, at, en):
    """The English trace's line at the place of the Japanese trace's line `at`: the
    same line of the same frame, when the frame makes as many calls in both."""
    frame = ja[at].split(" ", 1)[0]
    ja_frame, en_frame = frame_lines(ja, frame), frame_lines(en, frame)
    if len(ja_frame) != len(en_frame):
        raise SystemExit("frame %s makes %d calls in English, %d in Japanese: write the "
                         "waypoint %r by hand" % (frame, len(en_frame), len(ja_frame), ja[at]))
    return en[en_frame[ja_frame.index(at)]]


def english_waypoint(want, ja_line, en_line):
    """The waypoint `want`, found in the Japanese trace line, as the English line has it."""
    if '"' in want or " ReadTextInput " in en_line:
        # A text: the same fields before it, then the English text as drawn or typed.
        before = want.split('"', 1)[0]
        return before.rstrip() + " " + en_line[en_line.index('"'):] if before else \
            en_line[en_line.index('"'):]
    # A load or a draw: the same fields of the English line (a picture may have
    # its English drawing there).
    ja_words, en_words = ja_line.split(" "), en_line.split(" ")
    count = len(want.split(" "))
    for start in range(len(ja_words) - count + 1):
        if " ".join(ja_words[start:start + count]) == want:
            return " ".join(en_words[start:start + count])
    raise SystemExit("waypoint %r is not a run of whole fields of %r" % (want, ja_line))


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    program, ja_log, en_log = sys.argv[1:]
    program = os.path.abspath(program)
    with open(ja_log, encoding="utf-8") as f:
        ja_lines = f.read().splitlines()
    events = twin_events(ja_lines)
    ja_events = [l for l in ja_lines if l.strip() and not l.startswith("#")]
    ja = replay(program, ".", ja_events)
    en = replay(program, ".", ["language en"] + events)
    left = check_log.same_route(en, ja)
    if left:
        raise SystemExit("the English run leaves the Japanese one's route: " + left)
    wanted = [l[len(EXPECT):] for l in ja_lines if l.startswith(EXPECT)]
    found, at = [], 0
    for want in wanted:
        while at < len(ja) and want not in ja[at]:
            at += 1
        if at == len(ja):
            raise SystemExit("%s does not reach its own waypoint %r" % (ja_log, want))
        found.append(english_waypoint(want, ja[at], same_place(ja, at, en)))
        at += 1
    name = os.path.basename(ja_log)
    head = [
        "# The English twin of ../%s (made from it by story/logs/make_twin.py): the same"
        % name,
        "# input, with the story shown in English (the system's language is English), what",
        "# is typed in English and the pictures it takes named NAME-en.png. It runs the",
        "# route of the Japanese log frame by frame",
    ]
    if found:
        head[-1] += " (check_log.py compares the two"
        head.append("# traces) and reaches, in order, the English of that log's waypoints:")
    else:
        head[-1] += "."
    with open(en_log, "w", encoding="utf-8") as f:
        f.write("\n".join(head + [EXPECT + w for w in found] + ["language en"] + events) + "\n")
    print("%s: %d waypoints" % (en_log, len(found)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
