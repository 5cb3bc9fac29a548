// One tab at a time writes the game's progress: every tab keeps its own copy of the data
// directory and saves all of it to IndexedDB, so two tabs would undo each other's wins. A tab
// holds a Web Lock for as long as it plays; a second tab shows that the game is open in another
// tab, with a button that takes it over. The tab that had it saves once more, stops writing and
// lets go (BroadcastChannel); one that does not answer in time (a frozen background tab) has
// the lock taken from it.
const SumcrossTabLock = (function () {
  'use strict';
  const LOCK = 'sumcross-data';
  const TAKE_OVER = 'sumcross-take-over';
  // How long a tab may take for its last save before the lock is taken from it.
  const HANDOVER_WAIT_MS = 3000;
  const supported = typeof navigator !== 'undefined' && navigator.locks &&
                    typeof BroadcastChannel !== 'undefined';
  let release = null; // lets go of the lock this tab holds

  // Requests the lock; resolves true once held, false when `options.ifAvailable` found it taken.
  function hold(options, onLost) {
    return new Promise(function (resolve) {
      navigator.locks.request(LOCK, options, function (lock) {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        resolve(true);
        return new Promise(function (done) { release = done; });
      }).catch(function () {
        // Taken from this tab (steal): it must not write any more.
        release = null;
        onLost(function () {});
      });
    });
  }

  // Resolves once this tab may write: at once when no other tab plays, else after `ask()`
  // resolves (the player chose to play here) and the other tab has let go. `onLost(done)` is
  // called when another tab takes over: stop writing, then call done().
  function acquire(ask, onLost) {
    if (!supported) return Promise.resolve('unsupported');
    const channel = new BroadcastChannel(TAKE_OVER);
    channel.onmessage = function (event) {
      if (event.data !== 'take-over' || !release) return;
      const letGo = release;
      release = null;
      onLost(letGo);
    };
    return hold({ ifAvailable: true }, onLost).then(function (held) {
      if (held) return 'first';
      return ask().then(function () {
        channel.postMessage('take-over');
        const waited = hold({}, onLost);
        const timeout = new Promise(function (resolve) {
          setTimeout(function () { resolve(false); }, HANDOVER_WAIT_MS);
        });
        return Promise.race([waited, timeout]).then(function (handed) {
          return handed ? 'taken over' : hold({ steal: true }, onLost).then(function () {
            return 'taken over by force';
          });
        });
      });
    });
  }

  return { acquire, supported };
})();
