#pragma once
// The progress store as the inspection commands read it: the data directory of --data-dir (or
// the usual one), its store opened read-only, so a command never creates or changes anything.

#include <memory>
#include <string>

namespace platform {
class PreferenceStore;
}

namespace sumcross {

struct ParsedCommandLine;

/// Opens the store of `parsed`'s --data-dir into `store`, which stays null when nothing is
/// stored yet. Returns "" on success, else what went wrong (the data directory or the store
/// cannot be read).
std::string OpenCommandStore(const ParsedCommandLine& parsed,
                             std::unique_ptr<platform::PreferenceStore>& store);

}  // namespace sumcross
