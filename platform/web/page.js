// The page's side of the game, run before the game's module starts (linked
// with --pre-js). It turns the address's query into the game's start options,
// holds the one-tab lock, mounts the data folder on the browser's storage and
// reads it back before the game starts, starts sound on the first touch, turns
// the back gesture into the back key, keeps the page from scrolling, zooming,
// selecting or showing menus, offers kept pictures, and answers
// window.gardenDrive (docs/automation.md).
(function() {
  'use strict';
  var query = new URLSearchParams(window.location.search);
  var args = [];
  var drive = query.has('drive');
  if (drive) args.push('--drive');
  ['seed', 'scene', 'clock', 'culture', 'probe-url'].forEach(function(name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });
  if (query.has('fps')) args.push('--fps');
  // Each data-dir names a store of its own in the browser's storage.
  var store = (query.get('data-dir') || 'default').replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '') || 'default';
  var dataDir = '/garden/' + store;
  args.push('--data-dir', dataDir);
  // The same array the runtime passes to main, so preRun may still add to it.
  Module['arguments'] = args;
  Module['canvas'] = document.getElementById('canvas');
  Module['gardenStorage'] = 'refused';

  function setScene(name) {
    var i = args.indexOf('--scene');
    if (i >= 0) args[i + 1] = name;
    else args.push('--scene', name);
  }

  // ---------------------------------------------------------------- one tab at a time

  // Only the tab holding the store's lock plays; another shows that the game
  // is open elsewhere, writes nothing, and starts over once the lock is free.
  var lockName = 'garden-store:' + store;
  function holdLock(then) {
    if (!navigator.locks || !navigator.locks.request) { then(true); return; }
    navigator.locks.request(lockName, {ifAvailable: true}, function(lock) {
      if (!lock) { then(false); return undefined; }
      then(true);
      return new Promise(function() {});  // held while the page lives
    }).catch(function() { then(true); });
  }
  function waitForLock() {
    navigator.locks.request(lockName, function() {
      window.location.reload();
      return new Promise(function() {});
    });
  }

  // ---------------------------------------------------------------- storage

  function mountStore(done) {
    try {
      FS.mkdirTree(dataDir);
      FS.mount(FS.filesystems.IDBFS, {}, dataDir);
    } catch (e) {
      console.warn('garden: no browser storage:', e);
      done('refused');
      return;
    }
    if (typeof indexedDB === 'undefined') { done('refused'); return; }
    FS.syncfs(true, function(error) {
      if (error) console.warn('garden: the browser storage cannot be read:', error);
      done(error ? 'refused' : 'kept');
    });
  }

  Module['preRun'] = (Module['preRun'] || []).concat([function() {
    addRunDependency('garden-store');
    holdLock(function(held) {
      if (!held) {
        Module['gardenStorage'] = 'elsewhere';
        setScene('GameOpenElsewhere');
        FS.mkdirTree(dataDir);
        waitForLock();
        removeRunDependency('garden-store');
        return;
      }
      mountStore(function(state) {
        Module['gardenStorage'] = state;
        // Kept data may otherwise be evicted when the device runs short of room.
        if (state === 'kept' && navigator.storage && navigator.storage.persist) {
          navigator.storage.persist().then(function(granted) { Module['gardenPersisted'] = granted; },
                                           function() { Module['gardenPersisted'] = false; });
        }
        removeRunDependency('garden-store');
      });
    });
  }]);

  window.addEventListener('pagehide', function() {
    if (Module['_garden_web_leaving']) Module['_garden_web_leaving']();
  });

  // ---------------------------------------------------------------- the game's start and end

  var readyResolve;
  var ready = new Promise(function(resolve) { readyResolve = resolve; });
  var ended = false;
  Module['gardenEvent'] = function(what) {
    // A game that could not start still answers (each line with the reason).
    if (what === 'ready' || what === 'ready-drive' || what === 'failed') readyResolve();
    if (what === 'failed') Module['gardenFailed'] = true;
    if (what === 'quit') ended = true;
  };

  // One protocol line in; a promise of its answer line (once the game runs).
  window.gardenDrive = function(line) {
    return ready.then(function() {
      return Module['ccall']('garden_drive', 'string', ['string'], [String(line)]);
    });
  };
  window.gardenPage = {
    ready: ready,
    drive: drive,
    store: store,
    storage: function() { return Module['gardenStorage']; },
    persisted: function() { return Module['gardenPersisted']; }
  };

  // ---------------------------------------------------------------- touch, sound and keys

  // Browsers let sound out only after a touch: the first one starts it.
  function startSound() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state !== 'running' && context.resume) context.resume();
  }
  function touched() {
    startSound();
    // A game that ended starts again at the next touch.
    if (ended) window.location.reload();
  }
  ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function(type) {
    window.addEventListener(type, touched, {capture: true, passive: true});
  });

  // No scrolling, pinching, selecting or menus: the whole page is the game.
  function refuse(e) { if (e.cancelable) e.preventDefault(); }
  document.addEventListener('touchmove', refuse, {passive: false});
  document.addEventListener('gesturestart', refuse, {passive: false});
  document.addEventListener('contextmenu', refuse);
  document.addEventListener('selectstart', refuse);
  document.addEventListener('dblclick', refuse);
  document.addEventListener('wheel', function(e) { if (e.ctrlKey) refuse(e); }, {passive: false});

  // The browser's back gesture is the game's back key: an entry of our own
  // stays on top of the history, and going back from it is answered in the game.
  function guardHistory() { window.history.pushState({garden: true}, ''); }
  guardHistory();
  window.addEventListener('popstate', function() {
    guardHistory();
    if (Module['_garden_web_back']) Module['_garden_web_back']();
  });

  // ---------------------------------------------------------------- the device

  var wakeLock = null, wantAwake = false;
  function askAwake() {
    if (!wantAwake || wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then(function(lock) {
      wakeLock = lock;
      lock.addEventListener('release', function() { wakeLock = null; });
    }, function() {});
  }
  Module['gardenKeepAwake'] = function(never) {
    wantAwake = never;
    if (never) askAwake();
    else if (wakeLock) wakeLock.release();
  };
  document.addEventListener('visibilitychange', askAwake);

  // A kept picture stays in the album in the page's storage and is offered to
  // the grown-up: the share sheet where there is one, else a download.
  Module['gardenOfferPicture'] = function(path) {
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { return; }
    var name = path.split('/').pop();
    var blob = new Blob([bytes], {type: 'image/png'});
    function download() {
      var a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
    }
    var file = typeof File !== 'undefined' ? new File([blob], name, {type: 'image/png'}) : null;
    if (file && navigator.canShare && navigator.canShare({files: [file]}) && navigator.share) {
      navigator.share({files: [file]}).catch(function(e) { if (!e || e.name !== 'AbortError') download(); });
    } else {
      download();
    }
  };
})();
