// The page around the game: the canvas, the command line from the address, the log, and one
// game per browser storage. The game's module (gloopery.js) is started from here; its own
// start-up inside the module (storage, files) is in pre.js.
"use strict";

(function () {
  const notice = document.getElementById("notice");
  function showNotice(text) {
    notice.textContent = text;
    notice.classList.add("shown");
  }

  // The command line: ?scene=NAME starts in a scene, as --scene does on the desktop. A
  // test driver may set window.glooperyLaunch = {args: [...], files: {path: text}} before the
  // page runs (scripts/web_run.py does).
  const launch = window.glooperyLaunch || {};
  const args = (launch.args || []).slice();
  const query = new URLSearchParams(location.search);
  if (query.has("scene")) args.push("--scene", query.get("scene"));

  // Every log line of the game, kept for whoever asks (window.glooperyLog) and on the console.
  const log = [];
  window.glooperyLog = log;
  // A script's marks as they came, with the frame and the time (performance.now()): a
  // benchmark times the frames between two.
  const marks = {};
  window.glooperyMarks = marks;
  function logLine(text) {
    log.push(text);
    const mark = /^\[Message\] Script: mark (.*)$/.exec(text);
    if (mark) marks[mark[1]] = { frame: window.Module.glooperyFrames, time: performance.now() };
    if (text.startsWith("[Error]") || text.startsWith("[Exception]") || text.startsWith("[Assertion]")) {
      console.error(text);
    } else if (text.startsWith("[Warning]")) {
      console.warn(text);
    } else {
      console.log(text);
    }
  }

  const canvas = document.getElementById("canvas");
  window.Module = {
    canvas: canvas,
    arguments: args,
    glooperyFiles: launch.files || {},
    glooperyHoldsStorage: false,
    // "touch" or "mouse": a driver from outside takes the script's input steps (scripts/web_run.py).
    glooperyOutsideInput: launch.outsideInput || "",
    print: logLine,
    printErr: logLine,
    onGameStopped: function (frames) {
      window.glooperyStopped = frames;
      // A test driver keeps the last frame in view for its screenshot.
      if (!launch.keepLastFrame) showNotice("The game has ended. Reload the page to play again.");
    },
    onAbort: function (what) {
      window.glooperyAborted = String(what);
      showNotice("The game stopped on an error. Reload the page to play again.");
    },
  };
  window.addEventListener("error", function (e) { window.glooperyPageError = String(e.message || e); });

  function start() {
    // The cameras the game may use: counted before it starts (a page learns their number
    // without asking; a photo asks the player).
    const devices = navigator.mediaDevices && navigator.mediaDevices.enumerateDevices
        ? navigator.mediaDevices.enumerateDevices().catch(function () { return []; })
        : Promise.resolve([]);
    devices.then(function (list) {
      Module.glooperyCameras = list.filter(function (d) { return d.kind === "videoinput"; }).length;
      loadGame();
    });
  }

  function loadGame() {
    const script = document.createElement("script");
    script.src = "gloopery.js";
    script.async = true;
    document.body.appendChild(script);
    canvas.focus();
  }

  if (!window.crossOriginIsolated) {
    showNotice("This page needs to be served with cross-origin isolation " +
               "(Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy headers): " +
               "start it with scripts/web.sh.");
    window.glooperyPageError = "not cross-origin isolated";
    return;
  }

  // One game per browser storage, as one per data folder on the desktop: the first tab holds
  // the lock for as long as it is open; a second one starts the game without it, and the game
  // says that it is open elsewhere.
  if (navigator.locks) {
    navigator.locks.request("gloopery-storage", { ifAvailable: true }, function (lock) {
      if (lock) {
        Module.glooperyHoldsStorage = true;
        start();
        return new Promise(function () {});  // held until the tab closes
      }
      showNotice("Gloopery is already open in another tab or window of this browser. " +
                 "Close it there, then reload this page.");
      start();
      return undefined;
    });
  } else {
    Module.glooperyHoldsStorage = true;
    start();
  }
})();
