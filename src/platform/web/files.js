// Runs before the game's main() in the browser (both pages), after pre.js.
// The game folder's files come in three downloads:
//   - the program itself (hollowmere.wasm), compiled as it arrives;
//   - the first package (game.data, from game-data.js): the files the title
//     shows and plays;
//   - every other file on its own (game/resource/...), as the game comes to
//     it; those the story's start opens right after the title's. game-files.js
//     lists them (Module.webFileList: path, size); each
//     stands in the file system as an empty placeholder until its bytes have
//     arrived (the first package's files are not in the list). The game waits for a placeholder it opens (web_files.cpp) and
//     names the files of the story's next lines ahead, so that they arrive
//     before the frame that opens them.
// A file that cannot be downloaded is removed (the game goes on as it does
// without a missing file) and named on the page. Every download shows on
// the page's progress bar (progress.js) while it runs.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var kAheadAtOnce = 4;  // downloads of named files running together

  // This script has arrived: the page's own entry for it leaves the bar.
  if (Module.scriptTrack) { Module.scriptTrack.done(); Module.scriptTrack = null; }

  function progress() {
    return typeof window !== 'undefined' && window.hollowmereProgress;
  }

  // The program's own download, compiled while it streams in, on the bar.
  if (Module.wasmFile && !Module.instantiateWasm && typeof fetch === 'function' &&
      typeof WebAssembly.instantiateStreaming === 'function') {
    Module.instantiateWasm = function (imports, receive) {
      var bar = progress();
      var size = (Module.webProgramSizes || {})[Module.wasmFile] || 0;
      var track = bar ? bar.track(Module.wasmFile, size) : null;
      fetch(Module.wasmFile, { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok) throw new Error(Module.wasmFile + ': ' + response.status);
        var reader = response.body.getReader();
        var counted = new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (part) {
              if (part.done) { controller.close(); return; }
              if (track) track.advance(part.value.length);
              controller.enqueue(part.value);
            });
          },
        });
        return WebAssembly.instantiateStreaming(
          new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
      }).then(function (result) {
        if (track) track.done();
        receive(result.instance, result.module);
      }).catch(function (e) {
        if (track) track.done();
        if (bar) bar.missing(Module.wasmFile);
        console.error('the game could not be loaded:', e);
      });
      return {};
    };
  }

  // "resource/x", "./resource/x" or "/game/resource/x" as one absolute name.
  function absolute(path) {
    if (path.charAt(0) !== '/') path = FS.cwd() + '/' + path;
    var parts = [];
    path.split('/').forEach(function (p) {
      if (!p || p === '.') return;
      if (p === '..') parts.pop();
      else parts.push(p);
    });
    return '/' + parts.join('/');
  }

  var gameFolder = '/game';
  var pending = {};   // absolute name -> { url, size, promise }
  var queue = [];     // named ahead, not started
  var running = 0;    // downloads of named files under way

  function download(entry) {
    if (entry.promise) return entry.promise;
    var bar = progress();
    var track = bar ? bar.track(entry.name, entry.size) : null;
    entry.promise = fetch(entry.url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      var reader = response.body.getReader();
      var parts = [], length = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) return;
          parts.push(part.value);
          length += part.value.length;
          if (track) track.advance(part.value.length);
          return next();
        });
      }
      return next().then(function () {
        // A connection that broke off mid-file gives fewer bytes than listed.
        if (length !== entry.size) throw new Error(length + ' of ' + entry.size + ' bytes');
        var bytes = new Uint8Array(length), at = 0;
        parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
        return bytes;
      });
    }).then(function (bytes) {
      FS.writeFile(entry.path, bytes);
      return 1;
    }).catch(function (e) {
      console.warn(entry.name + ' could not be downloaded (' + e.message + '); the game goes on without it');
      try { FS.unlink(entry.path); } catch (ignored) { /* already gone */ }
      if (bar) bar.missing(entry.name);
      return 0;
    }).then(function (ok) {
      delete pending[entry.path];
      if (track) track.done();
      return ok;
    });
    return entry.promise;
  }

  function startQueued() {
    while (running < kAheadAtOnce && queue.length > 0) {
      var entry = queue.shift();
      if (entry.promise || !pending[entry.path]) continue;
      running++;
      download(entry).then(function () {
        running--;
        startQueued();
      });
    }
  }

  Module.webFiles = {
    // Whether the file is a placeholder still to be downloaded.
    pending: function (path) {
      return !!pending[absolute(path)];
    },
    // Resolves to 1 once the file is there, 0 when it could not be downloaded.
    wait: function (path) {
      var entry = pending[absolute(path)];
      return entry ? download(entry) : Promise.resolve(1);
    },
    // The files the game will open next, nearest first: replaces the list
    // of those not started yet.
    ahead: function (paths) {
      queue = [];
      paths.forEach(function (p) {
        var entry = pending[absolute(p)];
        if (entry && !entry.promise) queue.push(entry);
      });
      startQueued();
    },
    // The downloads under way or waiting (the tests read it).
    count: function () { return Object.keys(pending).length; },
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var list = Module.webFileList || [];
    var base = Module.webFileBase || 'game/';
    list.forEach(function (item) {
      var name = item[0], size = item[1];
      // Names are relative to the game folder, never leaving it.
      if (typeof name !== 'string' || !/^[A-Za-z0-9_.\-\/]+$/.test(name) ||
          name.split('/').indexOf('..') >= 0 || typeof size !== 'number') return;
      var path = gameFolder + '/' + name;
      if (FS.analyzePath(path).exists) return;  // in the first package
      var slash = path.lastIndexOf('/');
      FS.mkdirTree(path.substring(0, slash));
      FS.writeFile(path, new Uint8Array(0));
      var entry = { path: path, name: name, size: size, url: base + name, promise: null };
      pending[path] = entry;
      if (item[2] === 1) startFiles.push(entry);
    });
  });
  // Once the first package is in and the game starts, the story's start
  // downloads while the title shows (the story names its own files later).
  var startFiles = [];
  var initialised = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (initialised) initialised();
    setTimeout(function () {
      if (queue.length === 0) {
        queue = startFiles.slice();
        startQueued();
      }
    }, 0);
  };
})();
