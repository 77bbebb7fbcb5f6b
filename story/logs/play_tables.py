#!/usr/bin/env python3
"""Writes a replay log that plays the demo story to ending 3 or ending 4, or
along the scarf route (scarf: the scarf lent to Mio, the second table's seven
rounds survived, the last table lost: ending 2 with the scarf lent).

The game is deterministic for a given seed and input log, so a log that beats
the dealer can be found by playing: this script grows the log a decision at a
time, each time replaying it headless with a trace and reading the table off
the trace (the purses, the player's card total, the sound that opens each
round's betting), and tries seeds one after another until the ending is
reached.

  cd build/game
  ../../story/logs/play_tables.py ../hollowmere-replay end3 ../../story/logs/end3.log [SEED]
  ../../story/logs/play_tables.py ../hollowmere-replay scarf ../../story/logs/scarf.log [SEED]

(SEED: the first seed tried, 1 by default.)

The game starts with Enter on the title (the morning), reads on with Enter
while left Ctrl skips, answers every choice with its first option and names
the player ソラ. At a table it stakes one unit less than the dealer holds (a
stake that covers the dealer's purse makes the dealer cheat), or one unit when
the dealer has one left, spends a trick whenever it has one, and hits below
17. For ending 4 it stakes one unit a round at the second table, to see its
seven rounds through, and plays to win at the last. For the scarf route it
answers the choice of what to take along with the scarf (Down, then Enter),
stakes one unit a round at the second table and the whole purse at the last.
"""
import os
import re
import subprocess
import sys
import tempfile

ROUND_SOUNDS = {"SE_%02d" % n for n in range(8, 18)}  # a round's betting opens
PLAYER_TOTAL = re.compile(r'^(\d+) DrawText 85 480 size=18 color=\S+ "カード合計：(\d+)"')
PURSE = re.compile(r'^(\d+) DrawText (60 100|85 500) size=18 color=\S+ "￥ (\d+)"')
SCARF_OPTION = '"ミオのマフラー"'
STEP = 800  # frames of reading on tried at once
LOOKAHEAD = 3000  # frames a table may take to open its next round (a reshuffle included)


class Trace:
    """What one replay shows: table openings, round openings, purses, totals."""

    def __init__(self, text):
        self.tables = []
        self.rounds = []
        self.totals = []  # (frame, the player's total)
        self.purses = {}  # frame -> [dealer, player] in units
        self.staff_roll = None
        self.titles = []  # frames the title's picture is loaded
        self.scarf_option = []  # frames the scarf is offered as an answer
        for line in text.splitlines():
            if SCARF_OPTION in line:
                self.scarf_option.append(int(line.split(" ", 1)[0]))
                continue
            # Most lines are drawing calls that say nothing of the table.
            if not (" Load" in line or " PlaySound " in line or "DrawText 85 480 " in line
                    or "DrawText 60 100 " in line or "DrawText 85 500 " in line):
                continue
            parts = line.split(" ")
            frame = int(parts[0])
            if parts[1] == "LoadImage" and parts[2].endswith("bg/GameBG.png"):
                self.tables.append(frame)
            elif parts[1] == "LoadImage" and parts[2].endswith("system/titlebg.png"):
                self.titles.append(frame)
            elif parts[1] == "LoadImage" and parts[2].endswith("system/roll1.png"):
                if self.staff_roll is None:
                    self.staff_roll = frame
            elif parts[1] == "PlaySound":
                if os.path.basename(parts[2]).split(".")[0] in ROUND_SOUNDS:
                    self.rounds.append(frame)
            elif parts[1] == "DrawText":
                m = PLAYER_TOTAL.match(line)
                if m:
                    self.totals.append((frame, int(m.group(2))))
                m = PURSE.match(line)
                if m:
                    entry = self.purses.setdefault(frame, [None, None])
                    entry[0 if m.group(2) == "60 100" else 1] = int(m.group(3)) // 500

    def purse_at(self, frame):
        known = [f for f, v in self.purses.items() if f <= frame and None not in v]
        return self.purses[max(known)] if known else [10, 10]

    def first_after(self, frames, frame):
        later = [f for f in frames if f > frame]
        return min(later) if later else None


def replay(program, log, frames):
    with tempfile.TemporaryDirectory() as tmp:
        path, trace = os.path.join(tmp, "play.log"), os.path.join(tmp, "play.trace")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(log) + "\n")
        subprocess.run([program, "--trace", trace, "--frames", str(frames), path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(trace, encoding="utf-8") as f:
            return Trace(f.read())


def play_round(program, log, opens, stake):
    """Stakes, then hits below 17 and stands; returns the frame after the last press."""
    k = opens + 4
    log.append("%d press q" % k)
    for _ in range(stake):
        k += 4
        log.append("%d press w" % k)
    k += 4
    log.append("%d press enter" % k)
    confirm = k
    trace = replay(program, log, k + 400)
    shown = [(f, t) for f, t in trace.totals if f > confirm and t > 0]
    if not shown:
        return k + 4
    k = shown[0][0] + 30  # the turn-up is over
    total = shown[0][1]
    for _ in range(4):  # a hand holds five cards at most
        if total >= 17:
            break
        log.append("%d press a" % k)
        hit = k
        trace = replay(program, log, k + 300)
        after = [(f, t) for f, t in trace.totals if f > hit and t != total]
        if not after:
            break
        k, total = after[0][0] + 30, after[0][1]
        if total > 21:
            return k
    # Stand; pressed again a few times, as a press that comes before the
    # player's turn has begun is not seen (and D means nothing elsewhere).
    for extra in range(0, 240, 40):
        log.append("%d press d" % (k + extra))
    return k + 244


def play(program, ending, seed):
    """The log for this seed and whether it reached the ending."""
    # Down twice picks the morning on the title; Enter starts it.
    log = ["seed %d" % seed, "1 type ソラ", "36 press down", "38 press down", "40 press enter",
           "44 down lctrl"]
    at, tables = 50, 0
    scarf_chosen = ending != "scarf"
    for _ in range(200):  # rounds and stretches of story; bounded
        trace = replay(program, log, at + LOOKAHEAD)
        opens = trace.first_after(trace.rounds, at)
        table = trace.first_after(trace.tables, at)
        if opens is not None and (table is None or opens < table):
            dealer, player = trace.purse_at(opens + 1)
            if ending in ("end4", "scarf") and tables < 2:
                stake = 1  # the second table: see its seven rounds through
            elif ending == "scarf":
                stake = player  # the last table: lose it
            else:
                stake = 1 if dealer <= 1 else dealer - 1
            at = play_round(program, log, opens, max(1, min(stake, player)))
            print("  table %d, round at %d: dealer %d, player %d, stake %d" %
                  (tables, opens, dealer, player, max(1, min(stake, player))), file=sys.stderr)
            continue
        # The story: read on until a table opens or the staff roll starts.
        presses = ["%d press enter" % k for k in range(at, at + STEP, 8)]
        trace = replay(program, log + presses, at + STEP)
        offered = trace.first_after(trace.scarf_option, at)
        if not scarf_chosen and offered is not None:
            # The choice is open: Down picks the scarf, the next Enter takes it.
            log += [p for p in presses if int(p.split()[0]) < offered]
            log.append("%d press down" % (offered + 1))
            at, scarf_chosen = offered + 4, True
            continue
        table = trace.first_after(trace.tables, at)
        if table is not None:
            log += [p for p in presses if int(p.split()[0]) < table - 2]
            at, tables = table, tables + 1
            continue
        log += presses
        at += STEP
        if trace.staff_roll is not None:
            break
    final = replay(program, log, at + 200)
    dealer, player = final.purse_at(at)
    wanted_tables = 1 if ending == "end3" else 2
    emptied = player == 0 if ending == "scarf" else dealer == 0
    reached = final.staff_roll is not None and emptied and tables == wanted_tables
    return finish(program, log, at), reached


def finish(program, log, at):
    """Clicks through the staff roll's last page back to the title, then closes."""
    roll = replay(program, log, at).staff_roll or at
    clicks = ["%d press enter" % k for k in range(at, at + 3000, 30)]
    trace = replay(program, log + clicks, at + 3000)
    titles = [f for f in trace.titles if f > roll]
    if not titles:
        return log + ["%d close" % (at + 600)]
    return log + [c for c in clicks if int(c.split()[0]) < titles[0]] + [
        "%d close" % (titles[0] + 60)]


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[2] not in ("end3", "end4", "scarf"):
        print(__doc__, file=sys.stderr)
        return 2
    program, ending, out = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    first = int(sys.argv[4]) if len(sys.argv) == 5 else 1
    for seed in range(first, first + 40):
        log, reached = play(program, ending, seed)
        print("seed %d: %s" % (seed, "reached" if reached else "not reached"), file=sys.stderr)
        if reached:
            with open(out, "w", encoding="utf-8") as f:
                f.write("\n".join(log) + "\n")
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
