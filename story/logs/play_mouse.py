#!/usr/bin/env python3
"""Makes mouse_only.log: the whole demo played with the mouse alone.

  cd build/game && ../../story/logs/play_mouse.py ../hollowmere-replay ../../story/logs/mouse_only.log

Every 8 frames four clicks press the table's stake-up button twice, the deal and
stand buttons; in the story each reads on (they lie in the text window, where no
answer of a choice lies). Each
choice is answered with its first option: the log is replayed, the first choice
not yet answered is found in the trace (its window's top edge) and a click on
its first option is added two frames after it opened; until none is left.
"""
import os
import subprocess
import sys
import tempfile

HEAD = """# The whole demo played with the mouse alone, headless by hollowmere-replay from the
# game folder (made by story/logs/play_mouse.py): a click on the start button, then
# every 8 frames clicks on the table's buttons stake up (twice), deal and stand, which
# read on while the story runs; each choice is answered by a click on its first
# option; the name entry is left empty (as a click leaves it) and takes the default.
#   title (click: the prologue) -> text0 -> lake -> tutorial table -> text1 (name
#   旅人) -> second table -> an ending -> staff roll -> title
# What it must reach, in order (checked by check_log.py):
# expect: LoadImage resource/img/bg/bgstation.png ok
# expect: LoadImage resource/img/bg/GameBG.png ok
# expect: ReadTextInput 80 524 8 -1 ""
# expect: LoadImage resource/img/bg/GameBG.png ok
# expect: LoadImage resource/img/system/roll1.png ok
# expect: LoadImage resource/img/system/titlebg.png ok
seed 1
40 move 500 300
60 click 500 300
"""
LAST = 20000
WINDOW = "DrawImageQuad resource/img/system/selectwindow0.png "


def log_text(answers, last):
    # Clicks on even frames only (each is down there, up on the next frame);
    # an answer takes the place of the click due on its frame.
    answered = dict(answers)
    lines = []
    for k in range(80, last, 8):
        for frame, x, y in ((k, 676, 438), (k + 2, 676, 438), (k + 4, 711, 466), (k + 6, 711, 550)):
            if frame in answered:
                lines.append("%d click 400 %d" % (frame, answered[frame]))
            else:
                lines.append("%d click %d %d" % (frame, x, y))
    return HEAD + "\n".join(lines) + "\n"


def replay(program, text):
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "m.log")
        trace = os.path.join(tmp, "m.trace")
        with open(log, "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run([program, "--trace", trace, log], check=True,
                       stdout=subprocess.DEVNULL)
        with open(trace, encoding="utf-8") as f:
            return f.read().splitlines()


def main():
    program, out = sys.argv[1], sys.argv[2]
    answers = []
    for _ in range(40):  # choices in the demo; bounded
        answered = answers[-1][0] if answers else 0
        # Far enough past the last answer to meet the next choice.
        trace = replay(program, log_text(answers, min(LAST, answered + 9000)))
        opened = None
        for line in trace:
            frame = int(line.split(" ", 1)[0])
            if frame > answered and WINDOW in line:
                opened = (frame, int(line[len(str(frame)) + 1 + len(WINDOW):].split()[1]))
                break
        if opened is None:
            break
        answers.append((opened[0] + 2 + opened[0] % 2, opened[1] + 34 + 6))
    trace = replay(program, log_text(answers, LAST))
    ends = [int(l.split(" ", 1)[0]) for l in trace if "LoadImage resource/img/system/roll1.png" in l]
    last = (ends[0] + 2000) if ends else LAST
    with open(out, "w", encoding="utf-8") as f:
        f.write(log_text(answers, last))
    print("%d choices answered; staff roll at %s" % (len(answers), ends[:1]))


if __name__ == "__main__":
    main()
