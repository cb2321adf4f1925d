#!/usr/bin/python3
"""The web build's speed and size in headless Chromium (SwiftShader), as whole-browser figures.

    bench/web_bench.py [PAGE] [--cores N ...]

- download: the page's files as a web server sends them (gzip), and raw;
- first frame: navigation to the first frame the game draws, to the splash and (started there)
  to the title;
- drag: the play scene while a finger drags round the slime for 6 s, frames a second with the
  browser held to N cores (taskset), and the game's frame work (the step and the drawing
  together, as the backend measures it).
"""
import argparse
import json
import pathlib
import queue
import shutil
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


def start(profile, cores, launch):
    chromium = web_run.find_chromium()
    original = web_run.find_chromium
    if cores:
        wrapper = pathlib.Path(profile) / "chromium-on-cores"
        wrapper.write_text(f"#!/bin/sh\nexec taskset -c 0-{cores - 1} {chromium} \"$@\"\n")
        wrapper.chmod(0o755)
        web_run.find_chromium = lambda: str(wrapper)
    try:
        return web_run.start_browser(profile, 390, 844)
    finally:
        web_run.find_chromium = original


def run(page, cores, args, steps, measure, outside="touch"):
    server, address = web_run.start_server(page)
    profile = tempfile.mkdtemp(prefix="gloopery-bench-")
    browser, url = start(profile, cores, None)
    try:
        tab = web_run.DevTools(url)
        tab.call("Page.enable")
        tab.call("Runtime.enable")
        tab.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=1, mobile=True)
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


def drag(tab, driver):
    marks, deadline = {}, time.monotonic() + 180
    while time.monotonic() < deadline and "end" not in marks:
        try:
            event = tab.events.get(timeout=0.05)
        except queue.Empty:
            continue
        if event["method"] != "Runtime.consoleAPICalled":
            continue
        text = web_run.console_text(event)
        if text.startswith("gloopery-input "):
            driver.handle(json.loads(text[len("gloopery-input "):]))
        for name in ("begin", "end"):
            if f"Script: mark drag {name}" in text:
                marks[name] = (time.monotonic(), tab.evaluate("Module.glooperyFrames"))
    (t0, f0), (t1, f1) = marks["begin"], marks["end"]
    return (f1 - f0) / (t1 - t0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page", nargs="?", default=str(ROOT / "build/web/page"))
    parser.add_argument("--cores", type=int, nargs="*", default=[2, 4])
    args = parser.parse_args()
    page = pathlib.Path(args.page)
    print("download:")
    sizes(page)
    quick = "wait 0.1\nmark done\nwait 600\n"
    print(f"first frame: splash {run(page, 0, [], quick, first_frame):.0f} ms after navigation, "
          f"title (started there) {run(page, 0, ['--scene', 'MainMenu'], quick, first_frame):.0f} ms")
    # The game's own drag across the slime and back for 6 s of real time (the input inside the
    # game: what is timed is the game's step and the browser's drawing, not a driver's).
    steps = ("wait 1\nmark drag begin\ndrag 120 480 280 560 3\ndrag 280 560 120 480 3\nmark drag end\n"
             "wait 600\n")
    for cores in args.cores:
        fps = run(page, cores, ["--scene", "Scene"], steps, drag, outside="")
        print(f"drag in the play scene, Chromium on {cores} cores: {fps:.1f} frames a second")


if __name__ == "__main__":
    main()
