#!/usr/bin/python3
"""The web build's speed and size in headless Chromium (SwiftShader), as whole-browser figures.

    bench/web_bench.py [PAGE] [--cores N ...] [--runs N] [--scale S] [--only drag]

- download: the page's files as a web server sends them (gzip), and raw;
- first frame: navigation to the first frame the game draws, to the splash and (started there)
  to the title;
- drag: the play scene while the game's own script drags round the slime for 6 s, with the
  browser held to N cores (taskset), medians over the runs of:
  - frames a second, and the frame's interval;
  - the frame split as the page measures it: the game's step (input, updates, the slime
    body, the draw list, the outline strips: the processor work of the frame) and the drawing
    calls (handed to WebGL: state, uploads, draws), and the time the page's main thread waits
    for the browser between frames (the interval less both);
  - the browser's own processor time a frame, from /proc: the page's main thread, the rest of
    the page's process (its other threads: compositor, workers) and the GPU process (where
    SwiftShader draws and the frames are composited).
"""
import argparse
import json
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "scripts"))
import web_run  # noqa: E402


def sizes(page):
    raw = packed = 0
    for f in sorted(page.iterdir()):
        if f.suffix in (".js", ".wasm", ".data", ".html"):
            gz = f.with_name(f.name + ".gz")
            raw += f.stat().st_size
            packed += gz.stat().st_size if gz.exists() else f.stat().st_size
            print(f"  {f.name:22} {f.stat().st_size / 1024:8.0f} KiB  {gz.stat().st_size / 1024 if gz.exists() else 0:8.0f} KiB gzip")
    print(f"  {'all':22} {raw / 1024:8.0f} KiB  {packed / 1024:8.0f} KiB gzip")


def start(profile, cores, width, height):
    chromium = web_run.find_chromium()
    original = web_run.find_chromium
    if cores:
        wrapper = pathlib.Path(profile) / "chromium-on-cores"
        wrapper.write_text(f"#!/bin/sh\nexec taskset -c 0-{cores - 1} {chromium} \"$@\"\n")
        wrapper.chmod(0o755)
        web_run.find_chromium = lambda: str(wrapper)
    try:
        return web_run.start_browser(profile, width, height)
    finally:
        web_run.find_chromium = original


def run(page, cores, args, steps, measure, outside="touch", scale=1.0):
    server, address = web_run.start_server(page)
    profile = tempfile.mkdtemp(prefix="gloopery-bench-")
    browser, url = start(profile, cores, 390, 844)
    try:
        tab = web_run.DevTools(url)
        tab.browser = browser
        tab.call("Page.enable")
        tab.call("Runtime.enable")
        tab.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=scale, mobile=True)
        tab.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        launch = {"args": args + ["--script", "/gloopery/steps.txt"], "files": {"/gloopery/steps.txt": {"text": steps}},
                  "keepLastFrame": True, "outsideInput": outside}
        tab.call("Page.addScriptToEvaluateOnNewDocument", source=f"window.glooperyLaunch = {json.dumps(launch)};")
        tab.call("Page.navigate", url=address)
        driver = web_run.InputDriver(tab, True)
        return measure(tab, driver)
    finally:
        browser.terminate()
        server.terminate()
        browser.wait(10)
        shutil.rmtree(profile, ignore_errors=True)


def first_frame(tab, driver):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        t = tab.evaluate("window.Module && Module.glooperyFrames >= 1 ? performance.now() : null")
        if t is not None:
            return t
        time.sleep(0.005)
    return None


TICK_MS = 1000.0 / os.sysconf("SC_CLK_TCK")
# Frames a second the play scene must reach while dragging, by the cores the browser has.
GOALS = {2: 30, 4: 60}


def browser_cpu(session):
    """Processor time (ms) of the browser's processes so far: the page's main thread, the rest
    of the page's processes, the GPU process, and everything else of the browser."""
    spent = {"main": 0.0, "page": 0.0, "gpu": 0.0, "other": 0.0}
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
            if int(stat[stat.rindex(")") + 2:].split()[3]) != session:
                continue
            # (Chromium rewrites its children's command lines as one line with spaces.)
            kind = re.search(rb"--type=([a-z-]+)", (entry / "cmdline").read_bytes())
            kind = kind.group(1).decode() if kind else "browser"
            for task in (entry / "task").iterdir():
                line = (task / "stat").read_text()
                fields = line[line.rindex(")") + 2:].split()
                ms = (int(fields[11]) + int(fields[12])) * TICK_MS
                if kind == "renderer":
                    spent["main" if task.name == entry.name else "page"] += ms
                elif kind == "gpu-process":
                    spent["gpu"] += ms
                else:
                    spent["other"] += ms
        except (OSError, ValueError, IndexError):
            continue  # a process or thread that ended meanwhile
    return spent


def drag(tab, driver):
    """The drag between the script's marks: frames a second, the page's split of the frame and
    the browser's processor time a frame."""
    deadline = time.monotonic() + 180
    seen = {}
    while time.monotonic() < deadline and "end" not in seen:
        marks = tab.evaluate("window.glooperyMarks ? Object.keys(window.glooperyMarks) : []")
        for name in ("begin", "end"):
            if f"drag {name}" in marks and name not in seen:
                seen[name] = (browser_cpu(tab.browser.pid), tab.evaluate("Module.glooperyFrames"))
        time.sleep(0.02)
    if "end" not in seen:
        raise RuntimeError("the drag did not end in time")
    marks = tab.evaluate("window.glooperyMarks")
    first, last = marks["drag begin"]["frame"], marks["drag end"]["frame"]
    frames = [f for f in tab.evaluate("Module.glooperyFrameSplit") if first <= f[0] <= last]
    starts = {f[0]: f[1] for f in frames}
    fps = (last - first) * 1000.0 / (starts[last] - starts[first])
    intervals = [starts[f + 1] - starts[f] for f in range(first, last) if f + 1 in starts]
    split = [f for f in frames if f[0] < last and f[0] + 1 in starts]
    wait = [starts[f[0] + 1] - f[1] - f[2] - f[3] for f in split]
    (cpu0, frames0), (cpu1, frames1) = seen["begin"], seen["end"]
    counted = max(1, frames1 - frames0)
    result = {"fps": fps, "interval": statistics.median(intervals),
              "step": statistics.median(f[2] for f in split), "draw": statistics.median(f[3] for f in split),
              "wait": statistics.median(wait)}
    for kind in cpu0:
        result["cpu " + kind] = (cpu1[kind] - cpu0[kind]) / counted
    return result


def print_drag(cores, scale, runs):
    m = {key: statistics.median(r[key] for r in runs) for key in runs[0]}
    density = f", device pixel ratio {scale:g}" if scale != 1 else ""
    print(f"drag in the play scene, Chromium on {cores} cores{density}: {m['fps']:.1f} frames a second "
          f"(median of {len(runs)} runs: {', '.join(format(r['fps'], '.1f') for r in runs)})")
    print(f"  in the page, ms a frame (medians): interval {m['interval']:.1f} = game step {m['step']:.1f}"
          f" + drawing calls {m['draw']:.1f} + waiting for the browser {m['wait']:.1f}")
    print(f"  the browser's processor time, ms a frame: page main thread {m['cpu main']:.1f}, page's other threads"
          f" {m['cpu page']:.1f}, GPU process (SwiftShader, compositing) {m['cpu gpu']:.1f}, rest {m['cpu other']:.1f};"
          f" {cores} cores give {cores * m['interval']:.1f}")
    goal = GOALS.get(cores)
    if goal:
        budget = 1000.0 / goal
        print(f"  goal {goal} frames a second ({budget:.1f} ms a frame, {cores * budget:.1f} ms of processor time on"
              f" {cores} cores): {'met' if m['fps'] >= goal * 0.995 else 'missed'}; the game's step and drawing calls"
              f" take {m['step'] + m['draw']:.1f} ms of it, the GPU process alone {m['cpu gpu']:.1f} ms")


def build_body_bench(preset):
    """The body's frame timer of a web-body build (with or without WebAssembly's vectors)."""
    folder = ROOT / "build" / preset
    subprocess.run(["bash", "-c", f"source scripts/web/env.sh && cmake --preset {preset} >/dev/null && "
                                  f"cmake --build --preset {preset} --target slime_body_frame_bench >/dev/null"],
                   cwd=ROOT, check=True)
    return folder


def body_frames(folder):
    """The body frame timer's lines, run in headless Chromium."""
    profile = tempfile.mkdtemp(prefix="gloopery-bench-")
    served = pathlib.Path(profile) / "page"
    served.mkdir()
    for built in folder.glob("slime_body_frame_bench.*"):
        (served / built.name).symlink_to(built)
    try:
        _, lines = web_run.run_console_program(served, "slime_body_frame_bench.js", profile)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return [line for line in lines if line.startswith("body frame: ")]


def deformer():
    print("the slime body's frame in the browser (two pushes, the spring step, the normals), median a frame:")
    for preset, what in (("web-body", "with WebAssembly's vectors"), ("web-body-scalar", "without")):
        for line in body_frames(build_body_bench(preset)):
            print(f"  {what:27} {line[len('body frame: '):]}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page", nargs="?", default=str(ROOT / "build/web/page"))
    parser.add_argument("--cores", type=int, nargs="*", default=[2, 4])
    parser.add_argument("--runs", type=int, default=3, help="drag runs on each number of cores (medians)")
    parser.add_argument("--scale", type=float, default=1.0, help="device pixel ratio of the drag (a phone's is 2 or 3)")
    parser.add_argument("--only", choices=["drag", "deformer"], help="only the drag, or only the slime body's frame")
    args = parser.parse_args()
    page = pathlib.Path(args.page)
    if args.only is None:
        print("download:")
        sizes(page)
        quick = "wait 0.1\nmark done\nwait 600\n"
        print(f"first frame: splash {run(page, 0, [], quick, first_frame):.0f} ms after navigation, "
              f"title (started there) {run(page, 0, ['--scene', 'MainMenu'], quick, first_frame):.0f} ms")
    # The game's own drag across the slime and back for 6 s of real time (the input inside the
    # game: what is timed is the game's step and the browser's drawing, not a driver's).
    steps = ("wait 1\nmark drag begin\ndrag 120 480 280 560 3\ndrag 280 560 120 480 3\nmark drag end\n"
             "wait 600\n")
    if args.only in (None, "drag"):
        for cores in args.cores:
            runs = [run(page, cores, ["--scene", "Scene"], steps, drag, outside="", scale=args.scale)
                    for _ in range(args.runs)]
            print_drag(cores, args.scale, runs)
    if args.only in (None, "deformer"):
        deformer()


if __name__ == "__main__":
    main()
