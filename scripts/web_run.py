#!/usr/bin/python3
"""Runs the built web game in headless Chromium and plays an input script in it.

    web_run.py --script FILE --log OUT [--scene NAME] [--screenshot PNG] [--profile DIR]
               [--data-out DIR] [--width W --height H] [--scale S] [--touch] [--file PAGE_PATH=FILE]
               [--pick-file FILE|cancel|leave ...] [-- GAME FLAGS...]

The script is in the README's step language, the same steps as the desktop's --script. With
--touch every press, move, release and tap of the script reaches the game as a browser touch
event at its place on the page, as a finger would (the Chrome DevTools protocol's input
events); without it, as the mouse. The game's log goes to OUT; --screenshot writes the page
as it shows at the end; --data-out copies the game's data folder (slime file, store) out of the
browser's storage; --profile keeps the browser's storage in DIR between runs (else a new empty
one); --file puts a file into the page's files (a stand-in camera's picture, say); every file
chooser the page opens is answered, in turn, with the next --pick-file as a player would choose
(`cancel` closes it unchosen, and so is every chooser past the last one; `leave` closes it
without a word to the page, as browsers without the input's cancel event do). Flags
after -- go to the game as on the desktop (for example --fixed-dt 0.0166667).
Exits 1 when the game logs an error or an exception, the page throws, or the game does not
end in time; 2 on a bad command line.

Runs with Debian's python3 (package python3-websocket) and Debian's chromium; the page is
build/web/page (scripts/web.sh build).
"""
import argparse
import base64
import json
import os
import pathlib
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

ROOT = pathlib.Path(__file__).resolve().parent.parent
HOME = "/home/web_user"
DATA = HOME + "/.local/share/gloopery"
SCRIPT_PATH = "/gloopery/steps.txt"
SHOT_PATH = "/gloopery/last-frame.png"
ERROR_LEVELS = ("[Error]", "[Exception]", "[Assertion]")


class DevTools:
    """One page's DevTools connection: commands answered in order, events kept in a queue."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=300, suppress_origin=True)
        self.next_id = 0
        self.answers = {}
        self.events = queue.Queue()
        self.lock = threading.Condition()
        self.closed = False
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        try:
            while True:
                message = json.loads(self.socket.recv())
                if "id" in message:
                    with self.lock:
                        self.answers[message["id"]] = message
                        self.lock.notify_all()
                else:
                    self.events.put(message)
        except Exception:  # the browser went away
            with self.lock:
                self.closed = True
                self.lock.notify_all()

    def call(self, method, timeout=120, **params):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        with self.lock:
            while ident not in self.answers:
                if self.closed:
                    raise RuntimeError(f"the browser closed during {method}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise RuntimeError(f"no answer to {method} in {timeout} s")
                self.lock.wait(left)
            answer = self.answers.pop(ident)
        if "error" in answer:
            raise RuntimeError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def evaluate(self, expression, timeout=120):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"in the page: {result['exceptionDetails'].get('text')} "
                               f"{result['exceptionDetails'].get('exception', {}).get('description', '')}")
        return result.get("result", {}).get("value")


def start_server(page, port=0):
    server = subprocess.Popen([sys.executable if os.path.exists(sys.executable) else "python3",
                               str(ROOT / "scripts/web/serve.py"), str(page), "--port", str(port)],
                              stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline().strip()
    if not line.startswith("Gloopery: http"):
        server.kill()
        raise RuntimeError("the page server did not start")
    return server, line.split(" ", 1)[1]


def find_chromium():
    for name in (os.environ.get("GLOOPERY_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError("no chromium found (install Debian's chromium, or set GLOOPERY_CHROMIUM)")


def start_browser(profile, width, height, sound_needs_gesture=False):
    """Chromium headless over the profile: (its process, its first tab's DevTools address).
    Sound plays without a gesture of the player's unless sound_needs_gesture (a phone's rule)."""
    flags = [find_chromium(), "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--remote-debugging-port=0", f"--user-data-dir={profile}", f"--window-size={width},{height}",
             "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--disable-quic", "--mute-audio",
             "--disable-features=Translate,MediaRouter",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             "--disable-backgrounding-occluded-windows", "about:blank"]
    if not sound_needs_gesture:
        flags.insert(-1, "--autoplay-policy=no-user-gesture-required")
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.insert(1, "--no-sandbox")  # Chromium will not start as root with its sandbox
    port_file = pathlib.Path(profile) / "DevToolsActivePort"
    if port_file.exists():
        port_file.unlink()
    browser = subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if port_file.exists() and port_file.read_text().count("\n") >= 1:
            port = port_file.read_text().split("\n")[0]
            for _ in range(100):
                try:
                    with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as r:
                        pages = [t for t in json.load(r) if t.get("type") == "page"]
                    if pages:
                        return browser, pages[0]["webSocketDebuggerUrl"]
                except OSError:
                    pass
                time.sleep(0.1)
        if browser.poll() is not None:
            break
        time.sleep(0.05)
    browser.kill()
    raise RuntimeError("chromium did not start")


def run_console_program(folder, script, profile, timeout=300):
    """Runs an emscripten program that prints and exits (the slime body's tests or its frame
    timer), built into `folder` as `script`, in headless Chromium over `profile`: (its exit
    code, or None when it did not end in time, and the lines it printed)."""
    (pathlib.Path(folder) / "index.html").write_text(
        '<!doctype html><meta charset="utf-8"><script>var Module = {print: t => console.log(t), printErr: t => '
        f'console.log(t), onExit: c => {{ window.programExit = c; }}}};</script><script src="{script}"></script>')
    server, address = start_server(folder)
    browser, url = start_browser(profile, 400, 300)
    lines = []
    try:
        tab = DevTools(url)
        tab.call("Runtime.enable")
        tab.call("Page.navigate", url=address)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                event = tab.events.get(timeout=0.5)
            except queue.Empty:
                if tab.evaluate("window.programExit") is not None:
                    break
                continue
            if event["method"] == "Runtime.consoleAPICalled":
                lines.append(console_text(event))
        exit_code = tab.evaluate("window.programExit")
    finally:
        for process in (browser, server):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
    return exit_code, lines


def console_text(event):
    return " ".join(str(a.get("value", a.get("description", ""))) for a in event["params"].get("args", []))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--script", required=True, help="input script (the README's steps)")
    parser.add_argument("--log", required=True, help="where the game's log goes")
    parser.add_argument("--scene", help="start in this scene")
    parser.add_argument("--screenshot", help="PNG of the page at the end")
    parser.add_argument("--profile", help="browser profile folder kept between runs (storage)")
    parser.add_argument("--data-out", help="copy the game's data folder here at the end")
    parser.add_argument("--width", type=int, default=390)
    parser.add_argument("--height", type=int, default=844)
    parser.add_argument("--scale", type=float, default=1.0, help="device pixel ratio (a phone's is 2 or 3)")
    parser.add_argument("--touch", action="store_true", help="pointer steps as touch events")
    parser.add_argument("--page", default=str(ROOT / "build/web/page"), help="the built page")
    parser.add_argument("--until-mark", metavar="TEXT",
                        help="the run is over when the script logs `mark TEXT`: the tab is closed there, as a "
                             "player closes it, without the game quitting")
    parser.add_argument("--file", action="append", default=[], metavar="PAGE_PATH=FILE",
                        help="put FILE into the page's files at PAGE_PATH before the game starts (repeatable)")
    parser.add_argument("--pick-file", action="append", default=[], metavar="FILE",
                        help="answer the page's next file chooser with FILE, close it with `cancel`, or close "
                             "it without telling the page with `leave` (repeatable: one a chooser, in order; any "
                             "further chooser is closed)")
    parser.add_argument("--timeout", type=float, default=300, help="seconds the run may take")
    parser.add_argument("game_flags", nargs="*", help="flags for the game, after --")
    args = parser.parse_args()

    try:
        steps = pathlib.Path(args.script).read_text(encoding="utf-8")
    except OSError as e:
        print(f"web_run: --script: {e}", file=sys.stderr)
        return 2
    if not (pathlib.Path(args.page) / "gloopery.js").exists():
        print(f"web_run: {args.page} holds no built game: run scripts/web.sh build", file=sys.stderr)
        return 2

    game_args = ["--script", SCRIPT_PATH] + (["--scene", args.scene] if args.scene else []) + args.game_flags
    if args.screenshot and not args.until_mark:
        game_args += ["--screenshot", SHOT_PATH]  # the game's last frame, as the canvas shows it
    files = {SCRIPT_PATH: {"text": steps}}
    for given in args.file:
        target, _, source = given.partition("=")
        if not target.startswith("/") or not source:
            print(f"web_run: --file {given}: give PAGE_PATH=FILE, PAGE_PATH from /", file=sys.stderr)
            return 2
        try:
            files[target] = {"base64": base64.b64encode(pathlib.Path(source).read_bytes()).decode()}
        except OSError as e:
            print(f"web_run: --file {given}: {e}", file=sys.stderr)
            return 2
    picks = []
    for given in args.pick_file:
        if given not in ("cancel", "leave") and not pathlib.Path(given).is_file():
            print(f"web_run: --pick-file {given}: no such file", file=sys.stderr)
            return 2
        picks.append(given if given in ("cancel", "leave") else str(pathlib.Path(given).resolve()))
    launch = {"args": game_args, "files": files, "outsideInput": "touch" if args.touch else "mouse",
              "keepLastFrame": True}

    temp_profile = None
    profile = args.profile
    if not profile:
        temp_profile = tempfile.mkdtemp(prefix="gloopery-web-profile-")
        profile = temp_profile
    os.makedirs(profile, exist_ok=True)
    server = browser = None
    problems = []
    log_lines = []
    seen = []
    try:
        # The browser keeps storage by origin: a kept profile is served on the same port each run.
        port_file = pathlib.Path(profile) / "gloopery-port"
        port = int(port_file.read_text()) if args.profile and port_file.exists() else 0
        server, address = start_server(args.page, port)
        port_file.write_text(address.rsplit(":", 1)[1].strip("/"))
        browser, url = start_browser(profile, args.width, args.height)
        page = DevTools(url)
        page.call("Page.enable")
        page.call("Runtime.enable")
        # No file chooser is ever shown: each one is answered here (--pick-file).
        page.call("Page.setInterceptFileChooserDialog", enabled=True)
        page.call("Emulation.setDeviceMetricsOverride", width=args.width, height=args.height,
                  deviceScaleFactor=args.scale, mobile=args.touch)
        if args.touch:
            page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  source=f"window.glooperyLaunch = {json.dumps(launch)};")
        started = time.monotonic()
        page.call("Page.navigate", url=address)
        driver = InputDriver(page, args.touch)
        finished = False
        while time.monotonic() - started < args.timeout:
            try:
                event = page.events.get(timeout=0.05)
            except queue.Empty:
                event = None
            if event:
                method = event["method"]
                if method == "Runtime.exceptionThrown":
                    details = event["params"]["exceptionDetails"]
                    problems.append("the page threw: " + details.get("exception", {}).get("description", details.get("text", "")))
                elif method == "Page.fileChooserOpened":
                    answer_file_chooser(page, event["params"], picks.pop(0) if picks else "cancel")
                elif method == "Runtime.consoleAPICalled":
                    text = console_text(event)
                    if text.startswith("gloopery-input "):
                        driver.handle(json.loads(text[len("gloopery-input "):]))
                    else:
                        seen.append(text)  # kept in case the page stops answering
                        if args.until_mark and f"Script: mark {args.until_mark}" in text:
                            finished = True
                            break
            state = page.evaluate("({stopped: window.glooperyStopped, aborted: window.glooperyAborted, "
                                  "error: window.glooperyPageError, frames: window.Module && Module.glooperyFrames})",
                                  timeout=30) if event is None else None
            if state:
                if state.get("aborted"):
                    problems.append("the game aborted: " + state["aborted"])
                    break
                if state.get("error"):
                    problems.append("the page: " + state["error"])
                    break
                if state.get("stopped") is not None:
                    finished = True
                    break
        print(f"web_run: {driver.batches} input batches delivered as the browser's "
              f"{'touch' if args.touch else 'mouse'} and key events", flush=True)
        if not finished and not problems:
            problems.append(f"the game did not end within {args.timeout:g} s "
                            f"({(state or {}).get('frames')} frames run)")
        log_lines = page.evaluate("window.glooperyLog || []") or []
        if args.screenshot and args.until_mark:
            shot = page.call("Page.captureScreenshot", format="png")
            pathlib.Path(args.screenshot).write_bytes(base64.b64decode(shot["data"]))
        elif args.screenshot:
            shot = read_file(page, SHOT_PATH)
            if shot is None:
                problems.append("the game wrote no screenshot")
            else:
                pathlib.Path(args.screenshot).write_bytes(shot)
        # Everything the game wrote reaches the browser's storage before the browser closes.
        page.evaluate("new Promise(r => window.Module && Module.glooperySync ? Module.glooperySync(r) : r(false))")
        if args.data_out:
            copy_data_out(page, args.data_out)
        page.call("Browser.close", timeout=10)
    except RuntimeError as e:
        problems.append(str(e))
        if "no answer to Runtime.evaluate" in str(e):
            problems.append("the page's main thread was in:\n" + main_thread_stack(page))
        if not log_lines:
            log_lines = [line for text in seen for line in text.split("\n")]
    finally:
        if browser:
            try:
                browser.wait(20)  # a browser asked to close writes its storage out first
            except subprocess.TimeoutExpired:
                pass
        for process in (browser, server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        if temp_profile:
            shutil.rmtree(temp_profile, ignore_errors=True)

    pathlib.Path(args.log).write_text("".join(line + "\n" for line in log_lines), encoding="utf-8")
    problems += [f"the game logged: {line}" for line in log_lines if line.startswith(ERROR_LEVELS)]
    for p in problems:
        print(f"web_run: {p}", file=sys.stderr)
    return 1 if problems else 0


class InputDriver:
    """Delivers the script's pointer, finger and key steps as the browser's own input events.

    The game hands each step's events out in a batch (engine/src/script/web/ScriptInput.cpp),
    with every point in the page's CSS pixels; each becomes a DevTools input event, and the
    batch's number goes back so the script takes its next step. With touch, the pointer is the
    first finger (it touches only while pressed) and a script's `touch` fingers are the others.
    """

    KEYS = {"Escape": ("Escape", "Escape", 27), "Delete": ("Delete", "Delete", 46),
            "Backspace": ("Backspace", "Backspace", 8), "Return": ("Enter", "Enter", 13),
            "Space": (" ", "Space", 32), "Tab": ("Tab", "Tab", 9), "Left": ("ArrowLeft", "ArrowLeft", 37),
            "Up": ("ArrowUp", "ArrowUp", 38), "Right": ("ArrowRight", "ArrowRight", 39),
            "Down": ("ArrowDown", "ArrowDown", 40)}
    KEYS.update({chr(c): (chr(c).lower(), "Key" + chr(c), c) for c in range(ord("A"), ord("Z") + 1)})
    KEYS.update({f"Num{d}": (str(d), f"Digit{d}", 48 + d) for d in range(10)})
    KEYS.update({f"F{n}": (f"F{n}", f"F{n}", 111 + n) for n in range(1, 13)})

    def __init__(self, page, touch):
        self.page = page
        self.touch = touch
        self.points = {}        # touching fingers: id -> (x, y)
        self.pressed = False    # the mouse button, without touch
        self.mouse_at = None    # where the mouse is, without touch
        self.batches = 0

    def _touch(self, kind, points=None):
        # The browser takes each point by its id: a start or a move lists the touching fingers,
        # an end the fingers that lift (the others go on touching).
        points = self.points if points is None else points
        self.page.call("Input.dispatchTouchEvent", type=kind, touchPoints=[
            {"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for i, (x, y) in points.items()])

    def _finger(self, ident, phase, x, y):
        if phase == "down":
            self.points[ident] = (x, y)
            self._touch("touchStart")
        elif phase == "move":
            if ident not in self.points:
                return  # a finger that does not touch cannot move on the screen
            self.points[ident] = (x, y)
            self._touch("touchMove")
        elif ident in self.points:
            del self.points[ident]
            self._touch("touchEnd", {ident: (x, y)})

    def _mouse(self, phase, x, y):
        # A real mouse is over the place it presses or releases: the page hears it move there
        # first (the game's window takes a button's place from the last motion it heard).
        if phase != "move" and self.mouse_at != (x, y):
            self._mouse("move", x, y)
        self.mouse_at = (x, y)
        kind = {"down": "mousePressed", "move": "mouseMoved", "up": "mouseReleased"}[phase]
        if phase == "down":
            self.pressed = True
        elif phase == "up":
            self.pressed = False
        self.page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left" if phase != "move" or self.pressed else "none",
                       buttons=1 if self.pressed else 0, clickCount=1 if phase != "move" else 0)

    def _key(self, phase, name):
        key, code, number = self.KEYS.get(name, (name, name, 0))
        self.page.call("Input.dispatchKeyEvent", type="keyDown" if phase == "keydown" else "keyUp", key=key, code=code,
                       windowsVirtualKeyCode=number, nativeVirtualKeyCode=number)

    def handle(self, batch):
        for e in batch["events"]:
            kind, x, y = e["kind"], e["cssX"], e["cssY"]
            if kind in ("down", "move", "up"):
                if self.touch:
                    self._finger(0, kind, x, y)
                else:
                    self._mouse(kind, x, y)
            elif kind.startswith("finger"):
                self._finger(int(e["finger"]) + 1, kind[len("finger"):], x, y)
            elif kind in ("keydown", "keyup"):
                self._key(kind, e["key"])
        self.batches += 1
        self.page.evaluate(f"Module.glooperyInputDone = {int(batch['id'])}")


def answer_file_chooser(page, chooser, path):
    """Answers a file chooser the page opened: `path` chosen, "cancel" or "leave" (closed unchosen,
    with or without the input's cancel event)."""
    node = chooser.get("backendNodeId")
    if path == "leave":
        pass
    elif path != "cancel":
        page.call("DOM.setFileInputFiles", files=[path], backendNodeId=node)
    else:
        # A chooser the player closes fires the input's cancel event.
        target = page.call("DOM.resolveNode", backendNodeId=node)["object"]["objectId"]
        page.call("Runtime.callFunctionOn", objectId=target,
                  functionDeclaration="function () { this.dispatchEvent(new Event('cancel', {bubbles: true})); }")
    print(f"web_run: a file chooser answered with {path}", flush=True)


def main_thread_stack(page):
    """Where a page that stopped answering is stuck: its main thread's frames."""
    try:
        page.call("Debugger.enable", timeout=10)
        page.socket.send(json.dumps({"id": 10 ** 9, "method": "Debugger.pause", "params": {}}))
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            try:
                event = page.events.get(timeout=1)
            except queue.Empty:
                continue
            if event["method"] == "Debugger.paused":
                return "\n".join("  " + f["functionName"] for f in event["params"]["callFrames"][:30])
    except RuntimeError as e:
        return f"  (unknown: {e})"
    return "  (unknown: the page did not pause)"


def read_file(page, path):
    data = page.evaluate(f"""(() => {{
        try {{ var bytes = FS.readFile({json.dumps(path)}); }} catch (e) {{ return null; }}
        let text = "";
        for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        return btoa(text);
    }})()""")
    return None if data is None else base64.b64decode(data)


def copy_data_out(page, out):
    files = page.evaluate(f"""(() => {{
        const out = {{}};
        function walk(dir) {{
            let names;
            try {{ names = FS.readdir(dir); }} catch (e) {{ return; }}
            for (const name of names) {{
                if (name === "." || name === "..") continue;
                const path = dir + "/" + name;
                const mode = FS.stat(path).mode;
                if (FS.isDir(mode)) walk(path);
                else if (FS.isFile(mode)) {{
                    const bytes = FS.readFile(path);
                    let text = "";
                    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
                    out[path.substring({len(DATA) + 1})] = btoa(text);
                }}
            }}
        }}
        walk({json.dumps(DATA)});
        return out;
    }})()""")
    for relative, data in (files or {}).items():
        target = pathlib.Path(out) / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(base64.b64decode(data))


if __name__ == "__main__":
    sys.exit(main())
