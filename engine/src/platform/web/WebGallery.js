// The page's side of the browser's gallery (WebGallery.cpp; linked with --js-library): one
// hidden <input type=file accept="image/*"> kept in the page, clicked for each pick. The chosen
// file is copied into the game's files in the page's memory and the game is told its path; a
// file over the game's size cap is not read at all (its size says enough), and a closed chooser
// is a cancel, and so is a touch on the page while the chooser was said to be open: it is gone
// then, though some browsers (before the input's cancel event) close it without a word. Answers:
// 0 chosen, 1 cancelled, 2 too large, 3 unreadable.

mergeInto(LibraryManager.library, {
  $glooperyGallery: {
    input: null,   // the page's file input, made at the first pick
    pick: 0,       // the pick the game waits for (0: none)
    shown: false,  // the chooser was opened for it and has not answered
    maxBytes: 0,
    folder: "",
    armed: null,   // the listener that opens the chooser at the next touch or key, while set

    answer: function (pick, kind, path, bytes, why) {
      var g = glooperyGallery;
      if (pick === 0 || pick !== g.pick) return;  // the game stopped waiting for this one
      g.pick = 0;
      g.shown = false;
      var pathText = allocateUTF8(path || "");
      var whyText = allocateUTF8(why || "");
      _gloopery_web_gallery_answer(pick, kind, pathText, bytes || 0, whyText);
      _free(pathText);
      _free(whyText);
    },

    // A file's name as one name in the game's folder.
    safeName: function (name) {
      name = String(name || "").replace(/[\/\\\0]/g, "_");
      if (name === "" || name === "." || name === "..") name = "picture";
      return name;
    },

    // The picked file in the page's memory, the one before it removed (a pick at a time).
    keep: function (name, bytes) {
      var g = glooperyGallery;
      FS.mkdirTree(g.folder);
      FS.readdir(g.folder).forEach(function (old) {
        if (old !== "." && old !== "..") FS.unlink(g.folder + "/" + old);
      });
      var path = g.folder + "/" + glooperyGallery.safeName(name);
      FS.writeFile(path, bytes);
      return path;
    },

    chosen: function () {
      var g = glooperyGallery, pick = g.pick;
      var file = g.input.files && g.input.files[0];
      g.shown = false;  // the file is read now: a touch meanwhile changes nothing
      if (!pick) return;
      if (!file) {
        g.answer(pick, 1);
        return;
      }
      if (file.size > g.maxBytes) {
        g.answer(pick, 2, glooperyGallery.safeName(file.name), file.size);
        return;
      }
      file.arrayBuffer().then(function (buffer) {
        if (g.pick !== pick) return;
        var path;
        try {
          path = g.keep(file.name, new Uint8Array(buffer));
        } catch (e) {
          g.answer(pick, 3, glooperyGallery.safeName(file.name), file.size, "the page could not keep it: " + e);
          return;
        }
        g.answer(pick, 0, path, file.size);
      }, function (e) {
        g.answer(pick, 3, glooperyGallery.safeName(file.name), file.size, (e && e.name) || String(e));
      });
    },

    show: function () {
      var g = glooperyGallery;
      g.shown = true;
      g.input.click();
    },

    disarm: function () {
      var g = glooperyGallery;
      if (!g.armed) return;
      window.removeEventListener("pointerup", g.armed, true);
      window.removeEventListener("keydown", g.armed, true);
      g.armed = null;
    },
  },

  gloopery_web_gallery_open__deps: ["$glooperyGallery"],
  gloopery_web_gallery_open: function (pick, maxBytes, folder) {
    if (typeof document === "undefined" || !document.body) return 0;
    var g = glooperyGallery;
    if (!g.input) {
      var input = document.createElement("input");
      input.type = "file";
      input.accept = "image/*";
      input.id = "gloopery-gallery";
      input.style.display = "none";
      input.addEventListener("change", g.chosen);
      // The chooser closed without a file.
      input.addEventListener("cancel", function () {
        g.answer(g.pick, 1);
      });
      // A touch or click reaching the page: no chooser is in front of it any more.
      window.addEventListener("pointerdown", function () {
        if (g.pick && g.shown) g.answer(g.pick, 1);
      }, true);
      document.body.appendChild(input);
      g.input = input;
    }
    g.disarm();
    g.pick = pick;
    g.shown = false;
    g.maxBytes = maxBytes;
    g.folder = UTF8ToString(folder);
    g.input.value = "";  // the same file chosen again is a new choice
    // A browser shows a file chooser only while it counts a touch, click or key as just made.
    if (navigator.userActivation && !navigator.userActivation.isActive) {
      g.armed = function (event) {
        if (event.type === "keydown" && event.key === "Escape") return;  // the back key cancels instead
        g.disarm();
        if (g.pick === pick) g.show();
      };
      window.addEventListener("pointerup", g.armed, true);
      window.addEventListener("keydown", g.armed, true);
      return 2;
    }
    g.show();
    return 1;
  },

  gloopery_web_gallery_forget__deps: ["$glooperyGallery"],
  gloopery_web_gallery_forget: function () {
    glooperyGallery.disarm();
    glooperyGallery.pick = 0;
    glooperyGallery.shown = false;
  },
});
