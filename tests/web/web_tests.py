#!/usr/bin/python3
"""The web build in headless Chromium, played as a person would on a phone (390 x 844, by touch).

    web_tests.py [PAGE]          (PAGE: build/web/page, from scripts/web.sh build)

- a first visit by touch, the desktop's whole-run test (splash, health notice, title, main
  scene, the workshop's slime made and named, a round of the play scene until the time is up,
  the catalogue and its bowl, pause and resume, the picture scene with a stand-in camera),
  its log checked as the desktop's is, every screenshot not blank; the tab is closed there, as
  a player closes it, without the game quitting;
- a reload of the page keeps the slime made and the coins earned (in the store and on screen);
- a quit from the title's exit, at full speed just after a change, ends the game and keeps it;
- driven by the mouse, a rub in the workshop fills its step as by touch;
- a share offers the game's chooser and its Open Picture downloads the kept picture;
- two fingers reach the game as they touched (its own recording of the input), the first the pointer;
- Escape is the back key: in a round it opens the pause pop-up and closes it;
- every scene of the build list starts (as --scene starts it), runs and draws, without an error;
- sound, held back as a phone's browser does, starts at the first touch, click or key;
- a second tab on the same storage says the game is open elsewhere and leaves the first alone;
- a web address the game opens comes up in a new tab that cannot reach back into the game;
- the canvas follows the window (portrait, landscape, portrait) at a phone's pixel ratio of 3;
- the gallery by touch through the browser's file chooser: a closed chooser, a file that is no
  picture and one too large are refused as on the desktop, a picture goes on the slime;
- the play scene dragged by touch shows its still bowl and table under the slime (drawn in
  software, as SwiftShader draws);
- the slime body's fingerprint in the browser equals the desktop's (build/web-body, the
  body's own tests built for the browser, as the arm64 build runs them under qemu), with the
  loops' copy that uses WebAssembly's vectors and with the plain one.
Ends with "N passed, N failed".
"""
import base64
import json
import pathlib
import queue
import re
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.request
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts"))
import web_run  # noqa: E402

WIDTH, HEIGHT = 390, 844
STEP = 0.05


def to_page(x, y):
    """A point of the game's 540 x 960 layout on the 390 x 844 canvas (fitted, centred)."""
    scale = min(WIDTH / 540, HEIGHT / 960)
    return round((WIDTH - 540 * scale) / 2 + x * scale), round((HEIGHT - 960 * scale) / 2 + y * scale)


class Visit:
    def __init__(self, shots):
        self.lines, self.shots, self.turn = [], shots, 0

    def add(self, *lines):
        self.lines += lines
        return self

    def shot(self, name):
        return self.add(f"screenshot {self.shots}/{name}.png")

    def rub(self, frames, cx, cy, rx, ry):
        """The pointer round a small circle, a move a frame (the layout's points)."""
        import math
        x, y = to_page(cx, cy)
        self.add(f"press {x} {y}", "wait 1 frames")
        for _ in range(frames):
            a = 0.35 * self.turn
            self.turn += 1
            px, py = to_page(cx + rx * math.sin(a), cy + ry * math.cos(a))
            self.add(f"move {px} {py}", "wait 1 frames")
        return self.add("release", "wait 3 frames")

    def write(self, path):
        pathlib.Path(path).write_text("\n".join(self.lines) + "\n", encoding="utf-8")
        return path


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA or RGB PNG."""
    data = pathlib.Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), f"{path}: depth {depth} colour {colour}"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if channels == 4 else bytes(
            v for x in range(width) for v in (*line[x * 3:x * 3 + 3], 255)))
        prev = line
    return width, height, rows


def brightness_spread(picture):
    width, height, rows = picture
    values = [sum(rows[y][x * 4:x * 4 + 3]) / 3 for y in range(0, height, 4) for x in range(0, width, 4)]
    mean = sum(values) / len(values)
    return (sum((v - mean) ** 2 for v in values) / len(values)) ** 0.5


def average(picture, cx, cy, half):
    """The average colour around a point of the layout."""
    width, height, rows = picture
    x0, y0 = to_page(cx, cy)
    half = max(1, round(half * min(WIDTH / 540, HEIGHT / 960)))
    pixels = [rows[y][x * 4:x * 4 + 3] for y in range(y0 - half, y0 + half + 1) for x in range(x0 - half, x0 + half + 1)]
    return [sum(p[k] for p in pixels) / len(pixels) for k in range(3)]


def average_at(picture, x0, y0, half):
    """The average colour around a point of the canvas."""
    width, height, rows = picture
    pixels = [rows[y][x * 4:x * 4 + 3] for y in range(y0 - half, y0 + half + 1) for x in range(x0 - half, x0 + half + 1)]
    return [sum(p[k] for p in pixels) / len(pixels) for k in range(3)]


def camera_picture(path):
    """A 64 x 64 checker of yellow and green, as the desktop test's stand-in camera takes."""
    rows = b""
    for y in range(64):
        rows += b"\0" + b"".join(bytes((250, 220, 40, 255)) if (x // 8 + y // 8) % 2 else bytes((60, 190, 90, 255))
                                for x in range(64))
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    pathlib.Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 64, 64, 8, 6, 0, 0, 0))
                                   + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def plain_picture(path, width, height, colour):
    """A PNG of one colour with a faint checker of 8-pixel squares in it, so it is no flat fill."""
    light = bytes(colour) + b"\xff"
    dark = bytes(max(0, c - 12) for c in colour) + b"\xff"
    lines = [b"\0" + b"".join((a if (x // 8) % 2 == 0 else b) for x in range(width)) for a, b in ((light, dark), (dark, light))]
    rows = b"".join(lines[(y // 8) % 2] for y in range(height))
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    pathlib.Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                                   + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    return path


def prefs(data):
    with sqlite3.connect(f"file:{data}/prefs.sqlite?mode=ro", uri=True) as db:
        return {k: v for k, v in db.execute("SELECT key, value FROM prefs")}


SHOTS = "/home/web_user/.local/share/gloopery/shots"


def play(page, work, name, script, *game_flags, files=(), picks=(), close_tab=True, touch=True):
    """One web_run.py by touch at the phone's size over the kept profile: (exit code, log,
    output, the data folder copied out). With close_tab the tab is closed at the script's
    `mark visit over`, the game still running; else the script quits the game and the end's
    screenshot is the game's own last frame."""
    log = work / f"{name}.log"
    data = work / f"{name}-data"
    command = [sys.executable, str(ROOT / "scripts/web_run.py"), "--script", str(script), "--log", str(log),
               "--profile", str(work / "profile"), "--data-out", str(data), "--width", str(WIDTH),
               "--height", str(HEIGHT), *(["--touch"] if touch else []), "--page", str(page),
               "--screenshot", str(work / f"{name}-end.png"),
               f"--file={SHOTS}/.folder=/dev/null", *(["--until-mark", "visit over"] if close_tab else []),
               *[f"--file={f}" for f in files], *[f"--pick-file={f}" for f in picks], "--", *game_flags]
    run = subprocess.run(command, capture_output=True, text=True, timeout=900)
    text = log.read_text(encoding="utf-8") if log.exists() else ""
    return run.returncode, text, run.stdout + run.stderr, data


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def first_visit(shots):
    """The desktop's first visit (tests/e2e/FirstVisitTest.cpp), its points on the phone's canvas."""
    v = Visit(shots)
    v.add("wait 0.4").shot("01-splash").add("wait scene health", "wait 0.5")
    v.shot("02-health").add("wait scene MainMenu", "wait 1")
    v.shot("03-title").add("tap Language Button", "wait 0.3", "tap Play Button", "wait scene mainScene", "wait 2")
    v.shot("04-main").add("tap Add Slime Button", "wait scene CreateSlime", "wait 3 frames", "tap Base LiquidMetal",
                          "wait 3 frames")
    v.rub(80, 270, 300, 40, 20).add("tap Color 5E9BFFFF", "wait 3 frames")
    v.rub(80, 270, 300, 40, 20).add("tap Decoration 2", "wait 3 frames")
    v.rub(80, 270, 300, 40, 20).add("tap Name Field", "wait 3 frames", "type Gloopy 咕噜", "wait 2 frames")
    v.shot("05-workshop").add("tap OK Button", "wait 3 frames", "tap Play Button", "wait scene Scene",
                              "wait 3 frames", "mark round begins")
    v.rub(round(62 / STEP), 270, 450, 95, 45).add("mark round over")
    v.shot("06-time-up").add("tap Home Button", "wait scene mainScene", "wait 2", "tap Home Button", "wait 0.5")
    v.shot("07-catalogue").add("tap Left Bowl", "wait scene Scene", "wait 1", "tap Pause Button", "wait 0.5")
    v.shot("08-paused").add("tap Resume Button", "wait 0.5")
    # The third start of the main scene asks for a rating.
    v.shot("09-resumed").add("tap Home Button", "wait scene mainScene", "wait 2", "tap Later Button", "wait 0.3",
                             "tap Picture Slime Button", "wait scene Picture Slime", "wait 1.5")
    v.shot("10-picture").add("tap Main Menu Button", "wait scene mainScene", "wait 2")
    return v.shot("11-back")


VISIT_SHOTS = ("01-splash", "02-health", "03-title", "04-main", "05-workshop", "06-time-up", "07-catalogue",
               "08-paused", "09-resumed", "10-picture", "11-back")

# The coins' pill in the main scene's header bar, on the 390 x 844 canvas.
COIN_PILL = (84, 20, 206, 62)


def region_difference(a, b, box):
    """The mean difference of two pictures' bytes inside a box of the canvas."""
    x0, y0, x1, y1 = box
    total = sum(abs(p - q) for y in range(y0, y1) for p, q in zip(a[2][y][x0 * 4:x1 * 4], b[2][y][x0 * 4:x1 * 4]))
    return total / ((x1 - x0) * (y1 - y0) * 4)


def test_a_first_visit_by_touch_plays_through_and_a_reload_keeps_the_slime_and_the_coins(page, work):
    # The whole visit, then the tab is closed as a player closes it (the game does not quit:
    # what was written must already be in the browser's storage).
    v = first_visit(SHOTS).add("wait 3 frames", "mark visit over", "wait 60")
    camera_picture(work / "camera.png")
    code, log, output, data = play(page, work, "first", v.write(work / "first.txt"), "--fixed-dt", str(STEP),
                                   "--host", "channel=vivo,age=12", "--camera-picture", "/gloopery/camera.png",
                                   files=[f"/gloopery/camera.png={work / 'camera.png'}"])
    check(code == 0, f"the first visit failed:\n{output}\n{log[-3000:]}")
    for bad in ("[Error]", "[Exception]"):
        check(bad not in log, f"the first visit logged {bad}:\n{log}")
    # The road, scene by scene, and the host state codes along it, as on the desktop.
    scenes = re.findall(r'Scene "([^"]+)" loaded', log)
    check(scenes == ["Splash", "health", "MainMenu", "mainScene", "CreateSlime", "Scene", "mainScene", "Scene",
                     "mainScene", "Picture Slime", "mainScene"], f"the scenes went {scenes}")
    states = re.findall(r"changeState([0-9])", log)
    check(states == ["1", "5", "2", "4", "5", "2", "2", "3", "5", "5", "2", "5"], f"the host states went {states}")
    check("Slime 1" in log and "Select Slime is Gloopy 咕噜" in log, "the slime made is not the one played")
    # Every payment of the round is 5 coins, one after the other, none lost.
    round_log = log[log.index("mark round begins"):log.index("mark round over")]
    totals = [int(t) for t in re.findall(r"Coins \+5 for squishing, total ([0-9]+)", round_log)]
    check(len(totals) >= 20, f"a minute of squishing by touch paid {len(totals)} times")
    check(totals == [5 * (i + 1) for i in range(len(totals))], f"the round's payments went {totals}")
    coins = 5 * len(totals)

    shots = {}
    for name in VISIT_SHOTS:
        check((data / "shots" / f"{name}.png").exists(), f"no screenshot {name}")
        shots[name] = read_png(data / "shots" / f"{name}.png")
        check(shots[name][0] == WIDTH and shots[name][1] == HEIGHT, f"{name} is {shots[name][:2]}")
        spread = brightness_spread(shots[name])
        check(spread > 12, f"{name} looks blank (brightness spread {spread:.1f})")
    # The slime is the blue one made: in the play scene's bowl and in the catalogue's first bowl;
    # the picture scene's slime wears the camera's yellow and green.
    playing = average_at(shots["09-resumed"], 195, 420, 14)
    check(playing[2] > playing[0] + 40, f"the play scene does not show the blue slime: {playing}")
    listed = average_at(shots["07-catalogue"], 97, 200, 8)
    check(listed[2] > listed[0] + 30, f"the catalogue does not show the blue slime: {listed}")
    pictured = average_at(shots["10-picture"], 195, 400, 20)
    check(pictured[1] > pictured[2] + 30, f"the picture scene's slime does not wear the camera's picture: {pictured}")
    check('"slimeName":"Gloopy 咕噜"' in (data / "CharacterData.txt").read_text(encoding="utf-8"),
          "the slime file lacks the slime made")
    stored = prefs(data)
    check(stored.get("lang") == "en", f"the title's language button did not switch the language: {stored}")
    check(stored.get("coins") == coins, f"the store holds {stored.get('coins')} coins, the round paid {coins}")

    # The page again, on the same browser storage: the slime made is in the catalogue, and the
    # coins earned are in the store and in the header as the first visit left them. This time
    # the script quits the game, as the desktop's does.
    again = Visit(SHOTS).add("wait 1").shot("12-second-start").add("tap Home Button", "wait 0.5")
    again.shot("13-second-catalogue").add("quit")
    code, log2, output, data2 = play(page, work, "second", again.write(work / "second.txt"), "--scene", "mainScene",
                                     "--fixed-dt", str(STEP), "--host", "channel=vivo,age=12", close_tab=False)
    check(code == 0, f"the reload failed:\n{output}\n{log2[-3000:]}")
    check('"slimeName":"Gloopy 咕噜"' in (data2 / "CharacterData.txt").read_text(encoding="utf-8"),
          "the reload lost the slime")
    check(prefs(data2).get("coins") == coins, f"after the reload the store holds {prefs(data2).get('coins')} coins, "
                                              f"not the {coins} earned")
    start = read_png(data2 / "shots/12-second-start.png")
    shown = region_difference(start, shots["11-back"], COIN_PILL)
    check(shown < 4, f"the header's coins after the reload are not the {coins} the first visit showed "
                     f"(the pill differs by {shown:.1f})")
    kept = average_at(read_png(data2 / "shots/13-second-catalogue.png"), 97, 200, 8)
    check(kept[2] > kept[0] + 30, f"the catalogue after the reload does not show the blue slime: {kept}")
    # The script's quit is taken at a frame's start, as on the desktop: that frame is the run's
    # last picture.
    check(brightness_spread(read_png(work / "second-end.png")) > 12, "the game's last frame looks blank")


def test_a_rub_by_the_mouse_fills_the_workshops_step_as_a_rub_by_touch_does(page, work):
    # The mouse presses where the script presses, not where it last moved.
    v = Visit(SHOTS).add("wait 1", "tap Base LiquidMetal", "wait 3 frames")
    v.rub(80, 270, 300, 40, 20).add("tap Color 5E9BFFFF", "wait 3 frames", "mark visit over", "wait 60")
    code, log, output, _ = play(page, work, "mouse", v.write(work / "mouse.txt"), "--scene", "CreateSlime",
                                "--fixed-dt", str(STEP), "--host", "channel=vivo,age=12", touch=False)
    check(code == 0, f"the rub by the mouse did not lead to the colours:\n{output}\n{log[-2000:]}")


def test_the_titles_exit_ends_the_game_at_full_speed_and_keeps_what_it_wrote(page, work):
    # At full speed the store's own thread writes while the game runs on: the exit right after a
    # change joins it at the quit, and the page must come back with the game stopped.
    script = work / "exit.txt"
    script.write_text("wait scene MainMenu\nwait 0.5\ntap Language Button\nwait 0.2\ntap Exit Button\nwait 0.3\n"
                      "tap Exit Yes Button\nwait 60\n", encoding="utf-8")
    log, data = work / "exit.log", work / "exit-data"
    run = subprocess.run([sys.executable, str(ROOT / "scripts/web_run.py"), "--script", str(script), "--log", str(log),
                          "--data-out", str(data), "--width", str(WIDTH), "--height", str(HEIGHT), "--touch",
                          "--page", str(page), "--timeout", "120", "--", "--host", "channel=vivo,age=12"],
                         capture_output=True, text=True, timeout=300)
    text = log.read_text(encoding="utf-8") if log.exists() else ""
    check(run.returncode == 0, f"the exit did not end the game:\n{run.stdout}{run.stderr}\n{text[-3000:]}")
    check(re.search(r"Gloopery stopped after [0-9]+ frames", text), f"the game did not stop:\n{text[-3000:]}")
    check(prefs(data).get("lang") == "en", f"the change before the exit was lost: {prefs(data)}")


def run_body_tests(work):
    """The slime body's tests built for the browser, run in headless Chromium: their output."""
    folder = ROOT / "build/web-body"
    check((folder / "slime_body_tests.js").exists(), f"{folder} holds no body tests (scripts/test-web.sh builds them)")
    exit_code, lines = web_run.run_console_program(folder, "slime_body_tests.js",
                                                   tempfile.mkdtemp(prefix="gloopery-body-", dir=work))
    return exit_code, "\n".join(lines)


def test_a_share_in_the_browser_offers_the_chooser_and_open_downloads_the_picture(page, work):
    script = work / "share.txt"
    script.write_text("wait 1\ntap Share Button\nwait 0.5\ntap Open Picture\nwait 0.5\nmark visit over\n",
                      encoding="utf-8")
    code, log, output, _ = play(page, work, "share", script, "--scene", "Scene")
    check(code == 0, f"the share run ended with {code}:\n{output}\n{log}")
    check(re.search(r"Share: picture written to /home/web_user/Pictures/Gloopery/Screenshot_[0-9_]+\.png", log),
          f"no picture kept in the browser's storage:\n{log}")
    check("Share: 100 coins for sharing" in log, f"the share paid nothing:\n{log}")
    check("no program could open" not in log, f"Open Picture gave the player no download:\n{log}")


def test_the_gallery_by_touch_opens_the_browsers_file_chooser_and_a_chosen_picture_goes_on_the_slime(page, work):
    # Five taps on the gallery button, each answered in the browser's file chooser as a player
    # would: closed without a word to the page (as browsers without the input's cancel event
    # do), closed, a text file, a file over the size cap, then a picture. Each is heard as the
    # desktop's picker's answer is; a pick left waiting would make the next tap "already open"
    # and open no chooser. In real time, as a player plays: the picture is decoded on the
    # picture worker's thread, from the page's files.
    meadow = plain_picture(work / "草地 meadow.png", 1024, 768, (40, 200, 70))
    notes = work / "notes.txt"
    notes.write_text("no picture in here\n", encoding="utf-8")
    huge = work / "huge.png"
    with open(huge, "wb") as f:
        f.truncate(45 * 1024 * 1024)
    script = Visit(SHOTS).add("wait 1")
    for _ in range(5):
        script.add("tap Gallery Button", "wait 2")
    script.shot("gallery").add("mark visit over")
    code, log, output, data = play(page, work, "gallery", script.write(work / "gallery.txt"), "--scene", "Picture Slime",
                                   picks=("leave", "cancel", notes, huge, meadow))
    check(code == 0, f"the gallery run ended with {code}:\n{output}\n{log}")
    answered = re.findall(r"a file chooser answered with (.*)", output)
    check(answered == ["leave", "cancel", str(notes), str(huge), str(meadow)], f"the file choosers answered: {answered}\n{output}")
    check("opens at the next touch" not in log, f"the chooser did not open from the tap that asked for it:\n{log}")
    for line in ("Couldn't load texture from /tmp/gallery/notes.txt",
                 "[Warning] Picture: /tmp/gallery/notes.txt was refused: it is not a PNG or JPEG picture",
                 "Couldn't load texture from huge.png",
                 "[Warning] Picture: huge.png was refused: the file is too large (45 MiB; at most 40 MiB)",
                 "/tmp/gallery/草地 meadow.png was loaded from gallery with size 512x384"):
        check(line in log, f"the log lacks {line!r}:\n{log}")
    check(log.count("was loaded from gallery") == 1, f"more than the picture was loaded:\n{log}")
    picture = read_png(data / "shots/gallery.png")
    check(brightness_spread(picture) > 12, "the picture scene looks blank")
    top = average(picture, 270, 420, 12)  # the top of the slime, in the middle of the bowl
    check(top[1] > top[0] + 40 and top[1] > top[2] + 40, f"the slime does not show the green picture: {top}")


def test_the_play_scene_by_touch_shows_the_bowl_and_table_under_the_dragged_slime(page, work):
    """Headless Chromium draws in software (SwiftShader): the game draws as on a software
    rasterizer, without multisampling, its still bowl and table kept as a picture and copied
    under the moving slime each frame; what the page shows must still have them."""
    script = work / "drag.txt"
    script.write_text("wait 1\ndrag 120 480 280 560 1\nwait 0.2\nmark visit over\nwait 10\n", encoding="utf-8")
    code, log, output, _ = play(page, work, "drag", script, "--scene", "Scene")
    check(code == 0, f"the drag ended with {code}:\n{output}\n{log}")
    check(re.search(r"Window: .*SwiftShader.*software drawing", log), f"not drawn as in software:\n{log}")
    shot = read_png(work / "drag-end.png")
    for part, x, y in (("sky", 195, 200), ("bowl's rim", 30, 420), ("table", 195, 700)):
        colour = average_at(shot, x, y, 4)
        check(min(colour) > 150, f"the {part} at ({x}, {y}) is {colour}: the still picture is not shown")
    # The moving slime drawn over the picture.
    slime = average_at(shot, 195, 420, 6)
    check(slime[0] > slime[1] + 60, f"the slime at (195, 420) is {slime}: not drawn over the picture")


def test_the_slime_bodys_fingerprint_in_the_browser_equals_the_desktops(page, work):
    exit_code, output = run_body_tests(work)
    check(exit_code == 0, f"the body's tests in the browser ended with {exit_code}:\n{output}")
    check("[  PASSED  ]" in output and "FAILED" not in output, f"the body's tests in the browser:\n{output}")
    prints = re.findall(r"fingerprint \(([a-z]+), size ([^)]+)\): (0x[0-9a-f]+)", output)
    check(len(prints) >= 2, f"no fingerprints in:\n{output}")
    # The web build carries WebAssembly's vectors: their copy of the loops is the one picked,
    # and the plain one is held to the same bits beside it.
    paths = re.findall(r"kernel path: (.*)", output)
    check(paths[:1] == ["wasm (simd128 loops)"] and "wasm (baseline loops)" in paths,
          f"the browser's kernel is not built with its vectors: {paths}")
    print("  the browser's kernels:", ", ".join(paths))
    for kind, size, value in prints:
        print(f"  fingerprint ({kind}, size {size}): {value}")


class Browser:
    """A headless Chromium over one profile, serving the page: its tabs opened one by one, each
    a DevTools connection with the game started in it."""

    def __init__(self, page, work, width=WIDTH, height=HEIGHT, sound_needs_gesture=False):
        self.server, self.address = web_run.start_server(page)
        self.process, url = web_run.start_browser(str(work / "profile"), width, height, sound_needs_gesture)
        self.port = url.split(":")[2].split("/")[0]
        self.tabs, self.tab_ids = [web_run.DevTools(url)], [url.rsplit("/", 1)[1]]

    def open(self, launch, width=WIDTH, height=HEIGHT, scale=1.0, new_tab=False):
        """Starts the game in a tab (the first one, or a new one): its DevTools connection."""
        if new_tab:
            target = self.tabs[0].call("Target.createTarget", url="about:blank")["targetId"]
            with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=10) as r:
                url = next(t["webSocketDebuggerUrl"] for t in json.load(r) if t["id"] == target)
            self.tabs.append(web_run.DevTools(url))
            self.tab_ids.append(target)
        tab = self.tabs[-1]
        tab.call("Page.enable")
        tab.call("Runtime.enable")
        tab.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale, mobile=True)
        tab.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        tab.call("Page.addScriptToEvaluateOnNewDocument", source=f"window.glooperyLaunch = {json.dumps(launch)};")
        tab.call("Page.navigate", url=self.address)
        return tab

    def play(self, tab, seconds, until):
        """Hands the tab's script steps to the browser as touches until `until` holds for an
        event of the tab (a console line's text, or the event): that event."""
        driver = web_run.InputDriver(tab, True)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                event = tab.events.get(timeout=0.1)
            except queue.Empty:
                continue
            text = web_run.console_text(event) if event["method"] == "Runtime.consoleAPICalled" else None
            if text and text.startswith("gloopery-input "):
                driver.handle(json.loads(text[len("gloopery-input "):]))
            elif until(text, event):
                return event
        raise Failure(f"nothing awaited came within {seconds} s:\n" + "\n".join(tab.evaluate("window.glooperyLog") or []))

    def close(self):
        for process in (self.process, self.server):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()


def wait_for(tab, expression, seconds, what):
    """Waits until the page's expression is true: its last value."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = tab.evaluate(expression)
        except RuntimeError as e:  # the page is not there yet
            check(time.monotonic() <= deadline, f"{what} (after {seconds} s: {e})")
            value = None
        if value or time.monotonic() > deadline:
            check(value, f"{what} (after {seconds} s: {value!r})")
            return value
        time.sleep(0.2)


SCENES = ["Splash", "health", "MainMenu", "mainScene", "CreateSlime", "Scene", "Picture Slime", "Scene1", "lab"]


def test_two_fingers_reach_the_game_as_they_touched_the_first_being_the_pointer(page, work):
    # The game records the input it got (--record): played by two fingers in the browser, the
    # recording is the script played. The first finger is the pointer, the second a finger of
    # its own; each lifts on its own, the first before the second and the second before the first.
    played = ["press 200 400", "wait 2 frames", "move 220 420", "wait 2 frames", "touch down 1 100 600",
              "wait 2 frames", "touch move 1 120 640", "wait 2 frames", "move 240 440", "wait 2 frames",
              "touch up 1 120 640", "wait 2 frames", "move 250 450", "wait 2 frames", "touch down 1 90 700",
              "wait 2 frames", "release 250 450", "wait 2 frames", "touch move 1 110 720", "wait 2 frames",
              "touch up 1 110 720", "wait 3 frames"]
    script = work / "fingers.txt"
    script.write_text("\n".join(["wait 0.5"] + played + ["quit"]) + "\n", encoding="utf-8")
    data = work / "data"
    run = subprocess.run([sys.executable, str(ROOT / "scripts/web_run.py"), "--script", str(script), "--log",
                          str(work / "fingers.log"), "--scene", "lab", "--width", str(WIDTH), "--height", str(HEIGHT),
                          "--touch", "--page", str(page), "--data-out", str(data), "--",
                          "--record", "/home/web_user/.local/share/gloopery/fingers-got.txt"],
                         capture_output=True, text=True, timeout=600)
    check(run.returncode == 0, f"the run failed:\n{run.stdout}{run.stderr}")
    got = [line for line in (data / "fingers-got.txt").read_text(encoding="utf-8").splitlines()
           if line and not line.startswith("#")][1:]  # the first wait is the page's start

    def rounded(line):
        return " ".join(str(round(float(w))) if re.fullmatch(r"[0-9.]+", w) else w for w in line.split())
    check([rounded(line) for line in got] == played, "the game got:\n" + "\n".join(got))


def test_escape_is_the_back_key_in_the_browser(page, work):
    # In a round the back key opens the pause pop-up (its Resume button is there to tap only
    # then) and, pressed again, closes it; the round then pauses by its button as before.
    script = work / "back.txt"
    script.write_text(f"wait 1\nkey Escape\nwait 0.5\ntap Resume Button\nwait 0.5\nscreenshot {SHOTS}/resumed.png\n"
                      f"key Escape\nwait 0.5\nscreenshot {SHOTS}/paused.png\nkey Escape\nwait 0.5\n"
                      f"screenshot {SHOTS}/closed.png\nwait 3 frames\nmark visit over\n", encoding="utf-8")
    code, log, output, data = play(page, work, "back", script, "--scene", "Scene", "--fixed-dt", str(STEP))
    check(code == 0, f"the back key run ended with {code}:\n{output}\n{log}")
    # The pop-up's pale card over the sky left of the bowl, as on the desktop.
    for name, covered in (("resumed", False), ("paused", True), ("closed", False)):
        sky = average(read_png(data / "shots" / f"{name}.png"), 120, 250, 6)
        check((sky[0] > 235) == covered, f"{name}: the pop-up is {'not ' if covered else ''}there: {sky}")


def test_every_scene_starts_in_the_browser_and_draws(page, work):
    # Each scene of the build list started as --scene starts it, played two seconds: no error,
    # no exception, a picture that is not blank (Scene1 hands over to the title).
    browser = Browser(page, work)
    problems = []
    try:
        for scene in SCENES:
            tab = browser.open({"args": ["--scene", scene], "keepLastFrame": True})
            wait_for(tab, "(window.Module && Module.glooperyFrames) > 0", 120, f"{scene} never ran a frame")
            time.sleep(2)
            state = tab.evaluate("({frames: Module.glooperyFrames, aborted: window.glooperyAborted || null, "
                                 "error: window.glooperyPageError || null, log: window.glooperyLog})")
            bad = [line for line in state["log"] if line.startswith(web_run.ERROR_LEVELS)]
            if state["aborted"] or state["error"] or bad:
                problems.append(f"{scene}: {state['aborted'] or state['error'] or bad}")
                continue
            shot = work / f"{scene}.png"
            shot.write_bytes(base64.b64decode(tab.call("Page.captureScreenshot", format="png")["data"]))
            spread = brightness_spread(read_png(shot))
            if spread <= 12:
                problems.append(f"{scene} looks blank (brightness spread {spread:.1f})")
            before = state["frames"]
            time.sleep(0.5)
            if tab.evaluate("Module.glooperyFrames") <= before:
                problems.append(f"{scene} stopped running frames")
    finally:
        browser.close()
    check(not problems, "scenes in the browser:\n" + "\n".join(problems))


def test_sound_starts_at_the_players_first_touch_click_or_key(page, work):
    # As a phone's browser does, sound waits for a gesture of the player's; the first one
    # starts it, whichever it is.
    sound = "(Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state)"
    x, y = to_page(40, 480)  # the title's empty side: the tap presses no button
    gestures = {
        "touch": [("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]}),
                  ("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})],
        "click": [("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
                  for kind in ("mousePressed", "mouseReleased")],
        "key": [("Input.dispatchKeyEvent", {"type": kind, "key": "a", "code": "KeyA", "windowsVirtualKeyCode": 65})
                for kind in ("keyDown", "keyUp")],
    }
    for name, events in gestures.items():
        folder = work / name
        folder.mkdir()
        browser = Browser(page, folder, sound_needs_gesture=True)
        try:
            tab = browser.open({"args": ["--scene", "MainMenu"], "keepLastFrame": True})
            wait_for(tab, "(window.Module && Module.glooperyFrames) > 30", 120, "the title never ran")
            check(tab.evaluate(sound) == "suspended", f"sound before any gesture: {tab.evaluate(sound)}")
            for method, params in events:
                tab.call(method, **params)
            wait_for(tab, f"{sound} === 'running'", 10, f"the first {name} did not start the sound")
        finally:
            browser.close()


def test_a_second_tab_on_the_same_storage_says_the_game_is_open_elsewhere(page, work):
    browser = Browser(page, work)
    try:
        first = browser.open({"args": ["--scene", "mainScene"], "keepLastFrame": True})
        wait_for(first, "(window.Module && Module.glooperyFrames) > 30", 120, "the first tab's game never ran")
        second = browser.open({"args": ["--scene", "mainScene"], "keepLastFrame": True}, new_tab=True)
        notice = wait_for(second, "document.getElementById('notice').classList.contains('shown') && "
                                  "document.getElementById('notice').textContent", 60, "the second tab showed no notice")
        check("already open in another tab" in notice, f"the second tab's notice: {notice}")
        said = wait_for(second, "(window.glooperyLog || []).find(l => l.includes('already running'))", 60,
                        "the second tab's game did not say the storage is in use")
        check("another tab or window of this browser" in said, f"the second tab's game said: {said}")
        time.sleep(1)
        check(not second.evaluate("window.Module && Module.glooperyFrames"), "the second tab's game ran frames anyway")
        # The first tab plays on when the player goes back to it (a tab in the background gets
        # no frames from the browser).
        first.call("Page.bringToFront")
        before = first.evaluate("Module.glooperyFrames")
        time.sleep(1)
        check(first.evaluate("Module.glooperyFrames") > before, "the first tab's game stopped when the second opened")
        errors = [l for l in first.evaluate("window.glooperyLog") if l.startswith(web_run.ERROR_LEVELS)]
        check(not errors, f"the first tab logged: {errors}")
    finally:
        browser.close()


def test_a_web_address_opens_in_a_new_tab(page, work):
    address = "http://127.0.0.1:9/more-games"
    steps = "wait 1\ntap More Fun Button\nwait 0.5\ntap More Games Button\nwait 0.5\nmark visit over\n"
    settings = f'[links]\ndeveloper = "{address}"\n'
    browser = Browser(page, work)
    try:
        tab = browser.open({"args": ["--scene", "mainScene", "--script", "/gloopery/steps.txt"], "keepLastFrame": True,
                            "outsideInput": "touch",
                            "files": {"/gloopery/steps.txt": {"text": steps},
                                      "/home/web_user/.config/gloopery/settings.toml": {"text": settings}}})
        tab.call("Target.setDiscoverTargets", discover=True)  # every tab, the game's own first
        own = browser.tab_ids[-1]
        seen = browser.play(tab, 120, lambda text, event: (text and "Script: mark visit over" in text) or (
            event["method"] == "Target.targetCreated" and event["params"]["targetInfo"]["type"] == "page"
            and event["params"]["targetInfo"]["targetId"] != own))
        check(seen["method"] == "Target.targetCreated", "the script ended, and no new tab was opened:\n"
              + "\n".join(tab.evaluate("window.glooperyLog")))
        check(not seen["params"]["targetInfo"].get("canAccessOpener"), "the new tab can reach back into the game's page")
        # The new tab is in front now; back in the game's, the run goes on to its end.
        tab.call("Page.bringToFront")
        browser.play(tab, 60, lambda text, event: text and "Script: mark visit over" in text)
        log = tab.evaluate("window.glooperyLog")
        check(not [l for l in log if "could not open" in l or l.startswith(web_run.ERROR_LEVELS)],
              "the main scene's More games did not open the address:\n" + "\n".join(log))
        with urllib.request.urlopen(f"http://127.0.0.1:{browser.port}/json/list", timeout=10) as r:
            urls = [t["url"] for t in json.load(r) if t["type"] == "page"]
        check(any(address in u for u in urls), f"no tab for {address}: the tabs are {urls}")
    finally:
        browser.close()


def test_the_canvas_follows_the_window_and_the_pixel_ratio(page, work):
    # A phone at a device pixel ratio of 3, turned to landscape and back: the canvas always
    # has the window's device pixels, and the game draws into all of them.
    browser = Browser(page, work)
    try:
        tab = browser.open({"args": ["--scene", "mainScene"], "keepLastFrame": True}, scale=3)
        wait_for(tab, "(window.Module && Module.glooperyFrames) > 30", 120, "the game never ran")
        for width, height in ((WIDTH, HEIGHT), (HEIGHT, WIDTH), (WIDTH, HEIGHT)):
            tab.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=3, mobile=True)
            wait_for(tab, f"(c => c.width === {width * 3} && c.height === {height * 3} && "
                                 f"c.clientWidth === {width} && [c.width, c.height])(document.getElementById('canvas'))",
                            30, f"the canvas did not follow a {width} x {height} window at 3 device pixels a point")
            frames = tab.evaluate("Module.glooperyFrames")
            wait_for(tab, f"Module.glooperyFrames > {frames + 10}", 30, "the game stopped after the resize")
            shot = work / f"canvas-{width}x{height}.png"
            # Taken at a point a pixel (the decoder here is slow on a phone's 3x pixels).
            whole = {"x": 0, "y": 0, "width": width, "height": height, "scale": 1 / 3}
            shot.write_bytes(base64.b64decode(tab.call("Page.captureScreenshot", format="png", clip=whole)["data"]))
            picture = read_png(shot)
            check(picture[:2] == (width, height), f"the page's picture is {picture[:2]}")
            spread = brightness_spread(picture)
            check(spread > 12, f"the {width} x {height} page looks blank (brightness spread {spread:.1f})")
        errors = [l for l in tab.evaluate("window.glooperyLog") if l.startswith(web_run.ERROR_LEVELS)]
        check(not errors, f"the game logged: {errors}")
    finally:
        browser.close()


def main():
    page = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build/web/page"
    if not (page / "gloopery.js").exists():
        print(f"web_tests: {page} holds no built game: run scripts/web.sh build", file=sys.stderr)
        return 2
    tests = [test_a_first_visit_by_touch_plays_through_and_a_reload_keeps_the_slime_and_the_coins,
             test_the_titles_exit_ends_the_game_at_full_speed_and_keeps_what_it_wrote,
             test_a_rub_by_the_mouse_fills_the_workshops_step_as_a_rub_by_touch_does,
             test_a_share_in_the_browser_offers_the_chooser_and_open_downloads_the_picture,
             test_two_fingers_reach_the_game_as_they_touched_the_first_being_the_pointer,
             test_escape_is_the_back_key_in_the_browser,
             test_every_scene_starts_in_the_browser_and_draws,
             test_sound_starts_at_the_players_first_touch_click_or_key,
             test_a_second_tab_on_the_same_storage_says_the_game_is_open_elsewhere,
             test_a_web_address_opens_in_a_new_tab,
             test_the_canvas_follows_the_window_and_the_pixel_ratio,
             test_the_gallery_by_touch_opens_the_browsers_file_chooser_and_a_chosen_picture_goes_on_the_slime,
             test_the_play_scene_by_touch_shows_the_bowl_and_table_under_the_dragged_slime,
             test_the_slime_bodys_fingerprint_in_the_browser_equals_the_desktops]
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="gloopery-web-tests-", ignore_cleanup_errors=True) as temp:
        for test in tests:
            work = pathlib.Path(temp) / test.__name__
            work.mkdir()
            started = time.monotonic()
            try:
                test(page, work)
                passed += 1
                print(f"PASS {test.__name__} ({time.monotonic() - started:.0f} s)", flush=True)
            except Exception as e:  # a failed check or a broken run: the next test still runs
                failed += 1
                print(f"FAIL {test.__name__} ({time.monotonic() - started:.0f} s): {e}", flush=True)
                if not isinstance(e, Failure):
                    traceback.print_exc()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
