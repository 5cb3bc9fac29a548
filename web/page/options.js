// The page's query string as the game's command line: "?level=%2B1&autoplay&seed=3&ads=never"
// is "--level=+1 --autoplay --seed=3 --ads=never", and "?command=prefs" runs that command (any
// of the game's: "levels", "puzzles", "prefs", "generate", "daily", "stats") with the other
// parameters as its options, written
// "--count 5" as the commands read them; "arg" is a positional argument
// ("?command=puzzles&arg=%2B3&count=5"). The game itself judges the options, so an unknown one
// gets the game's own error message.
(function (root) {
  'use strict';

  function argumentsFromQuery(query) {
    const params = new URLSearchParams(query);
    const command = params.getAll('command');
    const options = [];
    for (const [name, value] of params) {
      if (name === 'command') {
        continue;
      } else if (name === 'arg') {
        // A command's positional argument, e.g. the level of "puzzles".
        options.push(value);
      } else if (value === '') {
        options.push('--' + name);
      } else if (command.length > 0) {
        options.push('--' + name, value);
      } else {
        options.push('--' + name + '=' + value);
      }
    }
    return command.concat(options);
  }

  const api = { argumentsFromQuery };
  if (typeof module !== 'undefined' && module.exports) {
    module.exports = api;
  } else {
    root.SumcrossOptions = api;
  }
})(this);
