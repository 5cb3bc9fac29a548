// Starts the game in the page: its command line from the query string, its data directory on
// IndexedDB (loaded before the first frame, saved after every durable write and when the page
// is hidden), the canvas filling the window, the browser's back gesture as the game's back key,
// the game's errors on the page, and the service worker that keeps the page working offline.
(function () {
  'use strict';
  const note = document.getElementById('note');
  const canvas = document.getElementById('canvas');
  // XDG_DATA_HOME of the game: progress lives in /data/sumcross.
  const DATA_HOME = '/data';
  // A blocked IndexedDB may never answer: after this long the game plays from memory.
  const STORAGE_WAIT_MS = 4000;

  const args = SumcrossOptions.argumentsFromQuery(location.search);
  const runsCommand = args.length > 0 && !args[0].startsWith('-');

  // What the page knows, for a person reading the console and for the browser tests.
  const state = {
    args,
    output: [], // lines the game printed
    errors: [], // lines the game printed as errors
    exitCode: null, // set once a command (or a refused start) ends
    storage: 'pending', // 'indexeddb' once loaded, 'memory' when IndexedDB failed, 'elsewhere'
    // once another tab took the game over (nothing is saved from here on)
    tab: 'pending', // 'first', 'waiting' (open in another tab), 'taken over', 'lost', 'command'
    syncRequests: 0, // saves asked for (one after every durable write, and on hiding)
    syncedRequests: 0, // of those, the ones whose data has reached IndexedDB
    syncFailures: 0,
  };
  window.sumcross = state;

  // kind: 'info' (beside the running game, lets touches through), 'output' (a command's
  // lines) or 'error' (the game stopped).
  function showNote(text, kind) {
    note.textContent = text;
    note.className = kind;
  }

  let syncing = false;
  let syncAgain = false;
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
      }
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

  // The browser's back gesture (and button) is the game's back key: a guard entry in the
  // history takes the step back and is put back each time. Browsers skip entries that a page
  // added before any user gesture, so the first guard waits for the first touch or key.
  function keepBackForTheGame() {
    let guarded = false;
    const guard = function () {
      if (!guarded) {
        guarded = true;
        history.pushState({ sumcross: 'guard' }, '');
      }
    };
    for (const type of ['pointerdown', 'touchstart', 'keydown']) {
      window.addEventListener(type, guard, { capture: true, passive: true });
    }
    window.addEventListener('popstate', function () {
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

  // Browsers let sound start only inside a user gesture, and a touch counts as one only when
  // it ends: SDL's own resume runs once, on the touch's start, and so fails on phones. Every
  // touch's end, click and key tries again until the sound runs.
  function startSoundOnTouch() {
    const resume = function () {
      const audio = Module.SDL2 && Module.SDL2.audioContext;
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
    // Safari's pinch gestures and double-tap zoom; the CSS touch-action covers the rest.
    for (const type of ['gesturestart', 'gesturechange', 'dblclick']) {
      document.addEventListener(type, function (event) { event.preventDefault(); });
    }
  }

  window.Module = {
    canvas,
    arguments: args,
    print: function (text) {
      state.output.push(text);
      console.log(text);
    },
    printErr: function (text) {
      state.errors.push(text);
      console.error(text);
    },
    preRun: [mountDataDirectory],
    onExit: function (code) {
      state.exitCode = code;
      if (code !== 0) {
        showNote(state.errors.join('\n') || 'Sumcross stopped (status ' + code + ').', 'error');
      } else if (runsCommand) {
        showNote(state.output.join('\n'), 'output');
      } else {
        showNote('Sumcross has closed. Reload the page to play again.', 'output');
      }
    },
    onAbort: function (what) {
      showNote('Sumcross stopped with an error: ' + what + '\n' + state.errors.join('\n'), 'error');
    },
    // Called by the game after every durable write (a win, a level change, a stored board).
    sumcrossSyncStorage: syncStorage,
  };

  window.addEventListener('pagehide', syncStorage);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') syncStorage();
  });
  if (!runsCommand) {
    keepBackForTheGame();
    startSoundOnTouch();
    ignoreBrowserGestures();
    canvas.focus();
  }
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('sumcross: no offline copy: ' + error);
    });
  }
})();
