// Starts the game in the page: its command line from the query string, its files by their
// hashed names (SumcrossBuild, written by assemble.mjs) with a bar of the bytes loaded, its data
// directory on IndexedDB (loaded before the first frame, saved after every durable write and
// when the page is hidden), the canvas filling the window, the browser's back gesture as the
// game's back key, the game's words for a screen reader, the game's errors on the page, and,
// once the game shows, the service worker that keeps it working offline.
(function () {
  'use strict';
  const build = window.SumcrossBuild;
  const note = document.getElementById('note');
  const canvas = document.getElementById('canvas');
  const announcer = document.getElementById('announcer');
  const progress = document.getElementById('progress');
  const progressFill = document.getElementById('progress-fill');
  // XDG_DATA_HOME of the game: progress lives in /data/sumcross.
  const DATA_HOME = '/data';
  // A blocked IndexedDB may never answer: after this long the game plays from memory.
  const STORAGE_WAIT_MS = 4000;
  // How long a step back (or a window's close) may take before the page counts it refused.
  const LEAVE_WAIT_MS = 600;
  const UPDATE_NOTE_MS = 10000;

  const args = SumcrossOptions.argumentsFromQuery(location.search);
  const runsCommand = args.length > 0 && !args[0].startsWith('-');

  // What the page knows, for a person reading the console and for the browser tests.
  const state = {
    args,
    output: [], // lines the game printed
    errors: [], // lines the game printed to its error stream (its log included)
    exitCode: null, // set once a command (or a refused start) ends
    storage: 'pending', // 'indexeddb' once loaded, 'memory' when IndexedDB failed, 'elsewhere'
    // once another tab took the game over (nothing is saved from here on)
    tab: 'pending', // 'first', 'waiting' (open in another tab), 'taken over', 'lost', 'command'
    syncRequests: 0, // saves asked for (one after every durable write, and on hiding)
    syncedRequests: 0, // of those, the ones whose data has reached IndexedDB
    syncFailures: 0,
    announcements: [], // what the live region said, oldest first
    leaving: false, // the game asked to leave and the page is trying to
    updateReady: false, // a newer build's worker has taken over
  };
  window.sumcross = state;

  // kind: 'info' (beside the running game, lets touches through), 'output' (a command's
  // lines) or 'error' (the game stopped).
  function showNote(text, kind) {
    note.textContent = text;
    note.className = kind;
  }

  // ---- Loading: the bytes of the game's three files, against their sizes from the build.
  const loaded = { js: 0, wasm: 0, data: 0 };
  const total = build.bytes.js + build.bytes.wasm + build.bytes.data;
  function showProgress() {
    const done = Math.min(1, (loaded.js + loaded.wasm + loaded.data) / total);
    progressFill.style.transform = 'scaleX(' + done.toFixed(3) + ')';
    progress.setAttribute('aria-valuenow', String(Math.round(done * 100)));
  }

  // The wasm is fetched beside the script once the splash is on screen (the browser has
  // reported its first paint), so the game's start can neither hold that paint back nor count
  // towards it; and counted as it streams in; compiling starts while it downloads.
  // (A tab opened in the background paints nothing: the timer starts it anyway.)
  const BACKGROUND_START_MS = 1000;
  const painted = new Promise(function (resolve) {
    setTimeout(resolve, BACKGROUND_START_MS);
    if (!('PerformanceObserver' in window)) {
      requestAnimationFrame(function () { setTimeout(resolve, 0); });
      return;
    }
    try {
      new PerformanceObserver(function (list) {
        if (list.getEntriesByName('first-contentful-paint').length > 0) resolve();
      }).observe({ type: 'paint', buffered: true });
    } catch (error) {
      requestAnimationFrame(function () { setTimeout(resolve, 0); });
    }
  });
  const wasmResponse = painted.then(function () {
    return fetch(build.files.wasm, { credentials: 'same-origin' });
  }).then(function (response) {
    if (!response.ok || !response.body) return response;
    const streams = response.body.tee();
    const reader = streams[0].getReader();
    (function count() {
      reader.read().then(function (part) {
        if (part.done) return;
        loaded.wasm += part.value.length;
        showProgress();
        count();
      }, function () {});
    })();
    return new Response(streams[1], { headers: { 'Content-Type': 'application/wasm' } });
  });

  function instantiateWasm(imports, receive) {
    wasmResponse
      .then(function (response) {
        if (!response.ok) throw new Error('the game\'s code did not load (HTTP ' + response.status + ')');
        return WebAssembly.instantiateStreaming(response, imports);
      })
      .then(function (result) { receive(result.instance, result.module); })
      .catch(function (error) {
        console.error('sumcross: ' + error);
        showNote('Sumcross could not start: ' + error + '. Reload the page to try again.', 'error');
      });
    return {};
  }

  function gameLoaded() {
    if (document.documentElement.classList.contains('loaded')) return;
    document.documentElement.classList.add('loaded');
    canvas.focus();
    registerServiceWorker();
  }

  // ---- Storage
  let syncing = false;
  let syncAgain = false;
  let syncWaiters = [];
  // Saves the data directory; a save asked for while one runs follows it.
  function syncStorage() {
    if (state.storage !== 'indexeddb') return;
    state.syncRequests++;
    startSync();
  }

  function startSync() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    const upTo = state.syncRequests;
    Module.FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        state.syncFailures++;
        console.warn('sumcross: saving progress to IndexedDB failed: ' + error);
      } else {
        state.syncedRequests = Math.max(state.syncedRequests, upTo);
      }
      if (syncAgain) {
        syncAgain = false;
        startSync();
      } else {
        const waiters = syncWaiters;
        syncWaiters = [];
        waiters.forEach(function (done) { done(); });
      }
    });
  }

  // Resolves once every save asked for so far has ended (reached IndexedDB or failed).
  function storageSettled() {
    return new Promise(function (resolve) {
      if (!syncing) resolve();
      else syncWaiters.push(resolve);
    });
  }

  // True when IndexedDB opens within the wait; private modes and blocked storage fail or hang.
  function indexedDbWorks() {
    return new Promise(function (resolve) {
      const timer = setTimeout(function () { resolve(false); }, STORAGE_WAIT_MS);
      const done = function (ok) { clearTimeout(timer); resolve(ok); };
      try {
        const request = indexedDB.open('sumcross-probe');
        request.onsuccess = function () { request.result.close(); done(true); };
        request.onerror = function () { done(false); };
        request.onblocked = function () { done(false); };
      } catch (error) {
        done(false);
      }
    });
  }

  function useMemory(reason) {
    state.storage = 'memory';
    console.warn('sumcross: ' + reason + '; progress is kept in memory for this visit');
    showNote('Progress cannot be saved in this browser (' + reason + '). ' +
             'You can play, but nothing is kept after this visit.', 'info');
  }

  // Shown while another tab plays: resolves when the player chooses to play here.
  function askToTakeOver() {
    state.tab = 'waiting';
    return new Promise(function (resolve) {
      note.textContent = 'Sumcross is open in another tab. ';
      const button = document.createElement('button');
      button.id = 'take-over';
      button.textContent = 'Play here instead';
      button.addEventListener('click', function () {
        showNote('', '');
        resolve();
      });
      note.appendChild(button);
      note.className = 'output';
    });
  }

  // Another tab took the game over: the last save, then nothing more from this tab.
  function stopWriting(done) {
    const last = function () {
      if (syncing) {
        setTimeout(last, 50);
        return;
      }
      const wasSaving = state.storage === 'indexeddb';
      state.storage = 'elsewhere';
      state.tab = 'lost';
      showNote('Sumcross is now open in another tab: progress made here is no longer saved. ' +
               'Reload the page to play here again.', 'output');
      if (wasSaving) {
        Module.FS.syncfs(false, function () { done(); });
      } else {
        done();
      }
    };
    last();
  }

  function mountDataDirectory() {
    const FS = Module.FS;
    Module.ENV.XDG_DATA_HOME = DATA_HOME;
    FS.mkdir(DATA_HOME);
    Module.addRunDependency('sumcross-storage');
    const finish = function () { Module.removeRunDependency('sumcross-storage'); };
    // A command only reads: it needs no tab of its own.
    const mayWrite = runsCommand ? Promise.resolve('command')
                                 : SumcrossTabLock.acquire(askToTakeOver, stopWriting);
    mayWrite.then(function (how) {
      state.tab = how;
      return indexedDbWorks();
    }).then(function (ok) {
      if (!ok) {
        useMemory('IndexedDB is not available');
        finish();
        return;
      }
      FS.mount(FS.filesystems.IDBFS, {}, DATA_HOME);
      FS.syncfs(true, function (error) {
        if (error) {
          // Whatever was read stays in memory; it is not written back over the stored copy.
          useMemory('IndexedDB could not be read: ' + error);
        } else {
          state.storage = 'indexeddb';
        }
        finish();
      });
    });
  }

  // ---- Back and leaving
  // The browser's back gesture (and button) is the game's back key: a guard entry in the
  // history takes the step back and is put back each time. Browsers skip entries that a page
  // added before any user gesture, so the first guard waits for the first touch or key.
  let guarded = false;
  function keepBackForTheGame() {
    const guard = function () {
      if (!guarded && !state.leaving) {
        guarded = true;
        history.pushState({ sumcross: 'guard' }, '');
      }
    };
    for (const type of ['pointerdown', 'touchstart', 'keydown']) {
      window.addEventListener(type, guard, { capture: true, passive: true });
    }
    window.addEventListener('popstate', function () {
      if (state.leaving) return;
      guarded = false;
      guard();
      pressEscape();
    });
  }

  function pressEscape() {
    for (const type of ['keydown', 'keyup']) {
      const event = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true });
      // SDL reads the legacy key code, which a constructed event cannot set.
      Object.defineProperty(event, 'keyCode', { get: function () { return 27; } });
      Object.defineProperty(event, 'which', { get: function () { return 27; } });
      window.dispatchEvent(event);
    }
  }

  function stillHere(wait) {
    return new Promise(function (resolve) {
      setTimeout(function () { resolve(document.visibilityState === 'visible'); }, wait);
    });
  }

  // The player quit on the map: once the progress is saved, step back past the game's own
  // history entries to the page before it, or close an installed app's window. A browser that
  // refuses both (no page before, a window it did not open) keeps the map, its question closed.
  function leave() {
    if (state.leaving) return;
    state.leaving = true;
    syncStorage();
    storageSettled()
      .then(function () {
        const steps = guarded ? 2 : 1;
        if (history.length > steps) history.go(-steps);
        return stillHere(LEAVE_WAIT_MS);
      })
      .then(function (here) {
        if (!here) return false;
        window.close();
        return stillHere(LEAVE_WAIT_MS);
      })
      .then(function (here) {
        // A page that came back from the cache after a real leave runs on from here too.
        state.leaving = false;
        if (here) {
          console.info('sumcross: the browser keeps this page open; the map stays');
          pressEscape();
        }
      });
  }

  // ---- Sound, gestures, words
  // Browsers let sound start only inside a user gesture, and a touch counts as one only when
  // it ends: every touch's end, click and key tries until the sound runs.
  function startSoundOnTouch() {
    const resume = function () {
      // The game makes its context lazily; made here, inside the gesture, it may run at once.
      const audio = Module.sumcrossAudio && Module.sumcrossAudio.open();
      if (audio && audio.state === 'suspended') audio.resume();
    };
    for (const type of ['touchend', 'pointerup', 'click', 'keydown']) {
      window.addEventListener(type, resume, { capture: true, passive: true });
    }
  }

  function ignoreBrowserGestures() {
    for (const type of ['contextmenu', 'selectstart', 'dragstart']) {
      canvas.addEventListener(type, function (event) { event.preventDefault(); });
    }
    // Safari's pinch gestures and double-tap zoom over the game; the page itself may zoom.
    for (const type of ['gesturestart', 'gesturechange', 'dblclick']) {
      canvas.addEventListener(type, function (event) { event.preventDefault(); });
    }
  }

  // The game's words for a screen reader, through a polite live region: what one moment
  // brings (a placement, the equation it made true, the win) is read as one text, and the
  // region is emptied first so that the same words twice are read twice.
  const ANNOUNCE_GATHER_MS = 100;
  let pendingWords = [];
  function announce(text) {
    state.announcements.push(text);
    if (pendingWords.push(text) > 1) return;
    announcer.textContent = '';
    setTimeout(function () {
      announcer.textContent = pendingWords.join(' ');
      pendingWords = [];
    }, ANNOUNCE_GATHER_MS);
  }

  // The game's log lines start with their level ("[info] ..."); anything else on its error
  // stream is a command's complaint, an error.
  function logLine(text) {
    state.errors.push(text);
    const level = /^\[(\w+)\]/.exec(text);
    const name = level ? level[1] : 'error';
    if (name === 'error') console.error(text);
    else if (name === 'warning' || name === 'warn') console.warn(text);
    else console.info(text);
  }

  // ---- Offline copy and updates
  // A worker that takes over a page it did not load is a new build's (the browser checks for
  // one on every visit): the page says so, and the next visit starts it.
  function watchForUpdates() {
    if (!('serviceWorker' in navigator) || navigator.serviceWorker.controller === null) return;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (state.updateReady) return;
      state.updateReady = true;
      console.info('sumcross: a new version is ready');
      if (!note.textContent) {
        showNote('A new version of Sumcross is ready: it starts the next time you open the game.', 'info');
        setTimeout(function () {
          if (note.className === 'info') showNote('', '');
        }, UPDATE_NOTE_MS);
      }
    });
  }

  // After the game has shown: the worker then finds its files in the HTTP cache.
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('sumcross: no offline copy: ' + error);
    });
  }

  window.Module = {
    canvas,
    arguments: args,
    locateFile: function (name) {
      return name.endsWith('.wasm') ? build.files.wasm : name.endsWith('.data') ? build.files.data : name;
    },
    instantiateWasm,
    setStatus: function (text) {
      // The data file's download: "Downloading data... (loaded/total)".
      const bytes = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (bytes) {
        loaded.data = Math.min(build.bytes.data, Number(bytes[1]));
        showProgress();
      }
    },
    print: function (text) {
      state.output.push(text);
      console.log(text);
    },
    printErr: logLine,
    preRun: [mountDataDirectory, function () { loaded.data = build.bytes.data; showProgress(); }],
    onExit: function (code) {
      state.exitCode = code;
      gameLoaded();
      if (code !== 0) {
        showNote(state.errors.join('\n') || 'Sumcross stopped (status ' + code + ').', 'error');
      } else if (runsCommand) {
        showNote(state.output.join('\n'), 'output');
      } else {
        showNote('Sumcross has closed. Reload the page to play again.', 'output');
      }
    },
    onAbort: function (what) {
      gameLoaded();
      showNote('Sumcross stopped with an error: ' + what + '\n' + state.errors.join('\n'), 'error');
    },
    // Called by the game: after every durable write (a win, a level change, a stored board),
    // after its first frame, with words for the live region, and when the player quits.
    sumcrossSyncStorage: syncStorage,
    sumcrossFirstFrame: gameLoaded,
    sumcrossAnnounce: announce,
    sumcrossLeave: leave,
  };

  painted.then(function () {
    const game = document.createElement('script');
    game.src = build.files.js;
    game.async = true;
    game.onload = function () {
      loaded.js = build.bytes.js;
      showProgress();
    };
    document.body.appendChild(game);
  });
  watchForUpdates();
  window.addEventListener('pagehide', syncStorage);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') syncStorage();
  });
  if (!runsCommand) {
    keepBackForTheGame();
    startSoundOnTouch();
    ignoreBrowserGestures();
  }
})();
