#!/usr/bin/env python3
"""Replays a committed log in the game folder and checks its trace.

  check_log.py REPLAY GAME_DIR LOG TRACE

The log says what it must reach in comment lines of its own,

  # expect: LoadImage resource/img/bg/GameBG.png ok

each a piece of a trace line; they must be found in that order, each after the
one before. No picture, sound or script on the way may fail to load. Pictures
the log takes (`shot`) are written into the game folder, as when it is played
by hand.
"""
import subprocess
import sys

EXPECT = "# expect: "
LOADS = (" LoadImage ", " LoadImageDivided ", " LoadSound ")


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    replay, game_dir, log, trace = sys.argv[1:]
    with open(log, encoding="utf-8") as f:
        expected = [l[len(EXPECT):].rstrip("\n") for l in f if l.startswith(EXPECT)]
    if not expected:
        print("%s: no '%s' lines: nothing to check" % (log, EXPECT.strip()), file=sys.stderr)
        return 1
    done = subprocess.run([replay, "--trace", trace, log], cwd=game_dir)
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
