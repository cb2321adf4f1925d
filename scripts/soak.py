#!/usr/bin/env python3
"""A long headless run of scripted play: make a slime in the workshop, play it until the time
is up, browse the catalogue and open a slime, again and again, for an hour of game time at a
fixed step, as fast as it runs. Samples the process's resident memory, then checks the log
(no warning, error or exception), the slime file (one slime per round, readable) and the
preference store (integrity check), and prints the memory curve's figures.

Usage: scripts/soak.py [--binary build/gloopery] [--minutes 60] [--out DIR]
"""
import argparse
import json
import math
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

STEP = 0.05  # seconds of game time a frame
KINDS = ["Classic", "Blistered", "HighVoltage", "Organic", "LiquidMetal", "Lava", "Slime", "LiquidPlastic"]
COLORS = ["FF6F6FFF", "FF9F43FF", "FFD84AFF", "7ED957FF", "4ADEDEFF", "5E9BFFFF", "A97CFFFF", "FF7EC8FF"]


class Script:
    def __init__(self):
        self.lines = []
        self.seconds = 0.0

    def add(self, line, frames=0):
        self.lines.append(line)
        self.seconds += frames * STEP

    def wait(self, frames):
        self.add("wait %d frames" % frames, frames)

    def strokes(self, seconds, cx, cy, half):
        # Long drags back and forth: one line each, so an hour's script stays small.
        stroke, sign = 3.0, 1
        done = 0.0
        while done < seconds:
            self.add("drag %d %d %d %d %.1f" % (cx - sign * half, cy, cx + sign * half, cy, stroke),
                     int(stroke / STEP) + 2)
            self.wait(2)
            done += stroke
            sign = -sign

    def scene(self, name):
        # A scene change costs a few frames of game time; count them roughly.
        self.add("wait scene " + name, 4)
        self.wait(3)


def round_of_play(s, n):
    s.add("mark round %d" % n)
    s.add("tap Add Slime Button")
    s.scene("CreateSlime")
    s.add("tap Base " + KINDS[n % len(KINDS)])
    s.wait(3)
    s.strokes(4.5, 270, 300, 40)
    s.add("tap Color " + COLORS[n % len(COLORS)])
    s.wait(3)
    s.strokes(4.5, 270, 300, 40)
    s.add("tap Decoration %d" % (1 + n % 6))
    s.wait(3)
    s.strokes(4.5, 270, 300, 40)
    s.add("tap Name Field")
    s.wait(3)
    s.add("type Soak %d" % n)
    s.wait(2)
    s.add("tap OK Button")
    s.wait(3)
    s.add("tap Play Button")
    s.scene("Scene")
    # Play until the time is up (60 s), then home.
    s.strokes(63, 270, 450, 95)
    s.add("tap Home Button")
    s.scene("mainScene")
    # Browse: the list, a scroll, open the first bowl, back home.
    s.wait(40)
    s.add("tap Home Button")
    s.wait(10)
    s.add("drag 270 750 270 250 0.5", int(0.6 / STEP))  # down the list
    s.wait(10)
    s.add("drag 270 250 270 950 0.5", int(0.6 / STEP))  # and back to the top
    s.wait(20)
    s.add("tap Left Bowl")
    s.scene("Scene")
    s.wait(int(3 / STEP))
    s.add("tap Home Button")
    s.scene("mainScene")
    s.wait(40)
    # From the third start of the main scene on, every other start asks for a rating: this
    # is always the round's second return.
    s.add("tap Later Button")
    s.wait(10)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/gloopery")
    ap.add_argument("--minutes", type=float, default=60.0)
    ap.add_argument("--out", default=None)
    args = ap.parse_args()
    out = args.out or tempfile.mkdtemp(prefix="gloopery-soak-")
    data = os.path.join(out, "data")
    os.makedirs(data, exist_ok=True)

    s = Script()
    s.wait(40)  # the main scene's loading screen takes every tap until the list is built
    rounds = 0
    while s.seconds < args.minutes * 60.0:
        round_of_play(s, rounds)
        rounds += 1
    s.add("mark soak over")
    s.add("quit")
    with open(os.path.join(out, "soak.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(s.lines) + "\n")

    log = os.path.join(out, "soak.log")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    cmd = [args.binary, "--headless", "--scene", "mainScene", "--data-dir", data, "--fixed-dt", str(STEP),
           "--script", os.path.join(out, "soak.txt"), "--log", log]
    started = time.time()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    samples = []  # (wall seconds, resident kB, round reached)
    while proc.poll() is None:
        try:
            with open("/proc/%d/status" % proc.pid) as f:
                rss = next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))
            samples.append((time.time() - started, rss))
        except (OSError, StopIteration):
            pass
        time.sleep(0.05)
    wall = time.time() - started

    with open(log, encoding="utf-8", errors="replace") as f:
        text = f.read()
    problems = [l for l in text.splitlines() if l.startswith(("[Warning]", "[Error]", "[Exception]", "[Assertion]"))]
    marks = text.count("mark round ")
    with open(os.path.join(data, "CharacterData.txt"), encoding="utf-8") as f:
        slimes = json.load(f)["UserCreatedSlimes"]
    db = sqlite3.connect("file:%s?mode=ro" % os.path.join(data, "prefs.sqlite"), uri=True)
    integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
    db.close()

    rss = [r for _, r in samples]
    tenth = max(1, len(rss) // 10)
    print("soak: %d rounds in %.0f s of wall time (%.0f min of game time), exit code %d"
          % (marks, wall, s.seconds / 60.0, proc.returncode))
    if rss:
        print("soak: resident memory kB: first sample %d, after the first tenth %d, median %d, last %d, max %d"
              % (rss[0], rss[tenth], sorted(rss)[len(rss) // 2], rss[-1], max(rss)))
        print("soak: growth from the end of the first tenth to the end: %+d kB over %d rounds"
              % (rss[-1] - rss[tenth], marks))
    print("soak: %d slimes in the slime file, store integrity %s, %d warning/error lines"
          % (len(slimes), integrity, len(problems)))
    for p in problems[:10]:
        print("  " + p)
    with open(os.path.join(out, "memory.csv"), "w") as f:
        f.write("seconds,rss_kb\n")
        for t, r in samples:
            f.write("%.2f,%d\n" % (t, r))
    print("soak: files in " + out)
    ok = proc.returncode == 0 and not problems and len(slimes) == marks and integrity == "ok"
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
