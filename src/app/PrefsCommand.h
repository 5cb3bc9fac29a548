#pragma once
// `sumcross prefs [--data-dir DIR]`: prints every stored preference, one JSON object per line
// ({"key":"level.+1.wins","value":3}), sorted by key. Only looks: creates and changes nothing.

namespace sumcross {

/// Runs the command on the arguments after "prefs". Returns the process exit code: 0 (also for
/// a missing or empty store), 1 when the store cannot be read, 2 for bad arguments.
int RunPrefsCommand(int argc, char** argv);

}  // namespace sumcross
