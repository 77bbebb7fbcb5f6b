// Runs before the game's main() in the browser (both pages: the game and the
// replay program). The game folder is /game, filled from the data package;
// the folders the game writes its saves and thumbnails into live in the
// browser's IndexedDB and are read back before main() starts.
//
// Saves keep their on-disk guarantee: the game writes a temporary file and
// renames it over the old one, and every rename or delete schedules a copy of
// the folders to IndexedDB. Each copy is one IndexedDB transaction per folder,
// taken from the files as they stand between two frames, so the stored folder
// holds the old file or the new one, never a part of either.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var gameFolder = '/game';
  var saveFolders = ['/game/savedata', '/game/resource/img/save'];
  FS.mkdirTree(gameFolder);
  saveFolders.forEach(function (f) { FS.mkdirTree(f); });
  FS.chdir(gameFolder);
  if (Module.persistSaves === false || typeof IDBFS === 'undefined') return;

  saveFolders.forEach(function (f) { FS.mount(IDBFS, {}, f); });
  addRunDependency('saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saves could not be read from the browser storage:', err);
    removeRunDependency('saves');
  });

  var busy = false, again = false, scheduled = false, waiters = [];
  function copyOut() {
    scheduled = false;
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('saves could not be stored in the browser storage:', err);
      if (again) { again = false; copyOut(); return; }
      Module.savesStored = (Module.savesStored || 0) + 1;
      var w = waiters; waiters = [];
      w.forEach(function (resolve) { resolve(); });
    });
  }
  function schedule() {
    if (scheduled) return;
    scheduled = true;
    setTimeout(copyOut, 0);
  }
  // Resolves once every change made so far is in IndexedDB.
  Module.savesSettled = function () {
    if (!busy && !scheduled) return Promise.resolve();
    return new Promise(function (resolve) { waiters.push(resolve); });
  };
  ['rename', 'unlink', 'rmdir'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      schedule();
      return result;
    };
  });
});
