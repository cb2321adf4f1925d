// Runs inside the game's module before its main (linked with --pre-js): the player's home in
// the browser's storage, the files a launch brings, the video driver.

// The player's home folder (/home/web_user: the data folder, the settings, the pictures) lives
// in the browser's storage (IndexedDB). Files are read back before the game starts; what the
// game writes reaches the storage when it is synced (Module.glooperySync).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var home = "/home/web_user";
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency("gloopery-storage");
  FS.syncfs(true, function (error) {
    if (error) err("[Warning] Storage: the browser's storage could not be read (" + error + "); the game starts empty");
    var files = Module.glooperyFiles || {};
    Object.keys(files).forEach(function (path) {
      FS.mkdirTree(path.substring(0, path.lastIndexOf("/")) || "/");
      const file = files[path];
      FS.writeFile(path, typeof file === "string" ? file
          : file.base64 !== undefined ? Uint8Array.from(atob(file.base64), function (c) { return c.charCodeAt(0); })
          : file.text);
    });
    removeRunDependency("gloopery-storage");
  });
  // The game draws into the page's canvas through SDL's browser driver.
  ENV.SDL_VIDEODRIVER = "emscripten";
});

// Writes what changed to the browser's storage. Syncs never overlap: one asked for while one
// runs follows it. `done`, if given, is called when the storage holds everything written so far.
(function () {
  if (typeof document === "undefined") return;  // a thread's worker: the page does this
  var running = false, again = false, waiting = [];
  function run() {
    running = true;
    var callbacks = waiting;
    waiting = [];
    FS.syncfs(false, function (error) {
      running = false;
      if (error) err("[Warning] Storage: the browser's storage could not be written (" + error + ")");
      Module.glooperySyncs = (Module.glooperySyncs || 0) + 1;
      callbacks.forEach(function (f) { f(!error); });
      if (again) {
        again = false;
        run();
      }
    });
  }
  Module.glooperySync = function (done) {
    if (done) waiting.push(done);
    if (running) {
      again = true;
      return;
    }
    run();
  };
  // A hidden or closing page may not come back: what was written goes to the storage now.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && typeof FS !== "undefined") Module.glooperySync();
  });
  window.addEventListener("pagehide", function () { Module.glooperySync(); });
})();

// Hands a file of the game's storage to the player as a download (the share's "open": a page's
// storage has no address a tab could open). False when there is no such file or no page.
Module.glooperyDownload = function (path) {
  if (typeof document === "undefined") return false;
  var bytes;
  try {
    bytes = FS.readFile(path);
  } catch (e) {
    return false;
  }
  var url = URL.createObjectURL(new Blob([bytes], { type: path.endsWith(".png") ? "image/png" : "application/octet-stream" }));
  var link = document.createElement("a");
  link.href = url;
  link.download = path.substring(path.lastIndexOf("/") + 1);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  Module.glooperyDownloads = (Module.glooperyDownloads || []).concat([link.download]);
  return true;
};

// Sound starts at the player's first touch, click or key: a browser starts a page's sound
// only from a gesture of the player's, and a touch's gesture is its end (a touch's start is
// none, so a resume asked for there is refused). Asked again at every gesture while the sound
// is held back, so sound the browser suspended later (a call on the phone) comes back too.
(function () {
  if (typeof document === "undefined") return;  // a thread's worker: the page does this
  function resume() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") audio.resume();
  }
  ["touchend", "pointerup", "mousedown", "keydown"].forEach(function (name) {
    document.addEventListener(name, resume, true);
  });
})();
