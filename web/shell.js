// The page's side of the browser build: the data folder in IndexedDB, restored before the game
// starts and copied back after every change the game makes to it.
(function () {
  var DATA_DIR = '/bonefield';
  var syncing = false;
  var pending = false;
  Module.bfPersistCount = 0;  // finished copies to storage, for the page's tests

  function persist() {
    if (syncing) { pending = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('bonefield: the game could not be stored in the browser:', err);
      else Module.bfPersistCount++;
      if (pending) { pending = false; persist(); }
    });
  }
  Module.bfFilesChanged = persist;

  Module.bfMain = function () {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    FS.syncfs(true, function (err) {
      if (err) console.error('bonefield: the stored game could not be read:', err);
      var seed = Number(new URLSearchParams(location.search).get('seed') || 0) >>> 0;
      Module.ccall('bf_start_game', 'number', ['number'], [seed]);
    });
  };
  Module.bfFirstFrame = function () {
    var status = document.getElementById('status');
    if (status) status.remove();
    if (Module.canvas) Module.canvas.focus();
  };

  // A tab that goes to the background or closes copies what it has once more.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);
})();
