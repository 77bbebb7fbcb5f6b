#!/usr/bin/env python3
"""Replays a committed log in the game folder and checks its trace.

  check_log.py REPLAY GAME_DIR LOG TRACE [SAME_ROUTE_TRACE]

The log says what it must reach in comment lines of its own,

  # expect: LoadImage resource/img/bg/GameBG.png ok

each a piece of a trace line; they must be found in that order, each after the
one before. No picture, sound or script on the way may fail to load.

The log is played in a copy of the game folder as it is installed, with no saves
(resource/ only, without the save pictures): the logs run side by side, and one's
autosave would otherwise show on another's load screen. The pictures the log takes
(`shot`) are copied back into the game folder, as if it had been played there by hand.

A twin of a log in another language (story/logs/en/) also names the trace of the
log it twins, SAME_ROUTE_TRACE: the two runs must take the same route, frame by
frame (the same pictures and sounds loaded, played and freed, the same variables
set, the same text entries answered the same way; only the texts, and pictures
drawn in the language, may differ). A log in English draws no Japanese letters.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

EXPECT = "# expect: "
LOADS = (" LoadImage ", " LoadImageDivided ", " LoadSound ")
ROUTE = re.compile(r"^\d+ (LoadImage|LoadImageDivided|DeleteHandle|LoadSound|PlaySound|StopSound|"
                   r"SetVariable|ReadTextInput) ")
IN_LANGUAGE = re.compile(r"resource/lang/[^/ ]+/")
ENTERED = re.compile(r'^(\d+ ReadTextInput \d+ \d+ \d+ -?\d+) ".*"$')
# Kana and the common kanji: a text drawn with them in an English run is untranslated.
JAPANESE = re.compile("[\u3040-\u30ff\u3400-\u4dbf\u4e00-\u9fff]")
SHOWN = (" DrawText ", " Speak ")


def route(lines):
    """What a run does beside its texts: the trace lines of loads, sounds, variables and
    text entries, pictures named as the game asked for them and entries without their text."""
    return [ENTERED.sub(r"\1", IN_LANGUAGE.sub("resource/", l)) for l in lines if ROUTE.match(l)]


def fresh_copy(game_dir, work):
    """The game folder as installed, in WORK: its resources without saves' pictures."""
    saves = os.path.join("resource", "img", "save")

    def skipped(folder, names):
        return names if os.path.relpath(folder, game_dir) == saves else []

    shutil.copytree(os.path.join(game_dir, "resource"), os.path.join(work, "resource"),
                    ignore=skipped)
    os.makedirs(os.path.join(work, saves), exist_ok=True)
    os.makedirs(os.path.join(work, "savedata"))


def log_language(log):
    with open(log, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if len(words) == 2 and words[0] == "language":
                return words[1]
    return ""


def same_route(lines, other_lines):
    """Where the run of the trace `lines` leaves the route of the other run, or None."""
    other = route(other_lines)
    mine = route(lines)
    for at in range(min(len(mine), len(other))):
        if mine[at] != other[at]:
            return "this run did\n  %s\nwhere the other did\n  %s" % (mine[at], other[at])
    if len(mine) != len(other):
        return "this run's route has %d steps, the other's %d" % (len(mine), len(other))
    return None


def main():
    if len(sys.argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    replay, game_dir, log, trace = sys.argv[1:5]
    with open(log, encoding="utf-8") as f:
        expected = [l[len(EXPECT):].rstrip("\n") for l in f if l.startswith(EXPECT)]
    if not expected:
        print("%s: no '%s' lines: nothing to check" % (log, EXPECT.strip()), file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as work:
        fresh_copy(game_dir, work)
        done = subprocess.run([os.path.abspath(replay), "--trace", os.path.abspath(trace),
                               os.path.abspath(log)], cwd=work)
        for name in os.listdir(work):
            if name.endswith(".png"):
                shutil.copyfile(os.path.join(work, name), os.path.join(game_dir, name))
    if done.returncode != 0:
        print("hollowmere-replay exited with %d" % done.returncode, file=sys.stderr)
        return 1
    with open(trace, encoding="utf-8") as f:
        lines = f.read().splitlines()
    failed = [l for l in lines if l.endswith(" fail") and any(k in l for k in LOADS)]
    if failed:
        print("files that failed to load on the way:\n  " + "\n  ".join(failed[:20]),
              file=sys.stderr)
        return 1
    if len(sys.argv) == 6:
        with open(sys.argv[5], encoding="utf-8") as f:
            left = same_route(lines, f.read().splitlines())
        if left:
            print("%s leaves the route of %s: %s" % (log, sys.argv[5], left), file=sys.stderr)
            return 1
    if log_language(log).split("-")[0] == "en":
        japanese = [l for l in lines if any(k in l for k in SHOWN) and JAPANESE.search(l)]
        if japanese:
            print("Japanese drawn or said in English:\n  " + "\n  ".join(japanese[:20]),
                  file=sys.stderr)
            return 1
    at = 0
    for want in expected:
        while at < len(lines) and want not in lines[at]:
            at += 1
        if at == len(lines):
            print("%s never reached, in order: %s" % (log, want), file=sys.stderr)
            return 1
        at += 1
    print("%s: %d waypoints reached in order, %d trace lines" % (log, len(expected), len(lines)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
