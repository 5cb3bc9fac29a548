/*
 * Finds the data directory, looks for the store's file in it, and opens it read-only once it is
 * there. Callers tell three outcomes apart by two results: a message means failure, no message
 * with a null `store` means nothing is stored yet, and no message with a store means it can be
 * read.
 */
#include "app/CommandStore.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/CommandLine.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PreferenceStore.h"

namespace sumcross {

std::string OpenCommandStore(const ParsedCommandLine& parsed,
                             std::unique_ptr<platform::PreferenceStore>& store) {
    // Drops what the caller passed in, so that every early return leaves `store` null.
    store.reset();
    std::optional<std::filesystem::path> dataDir;
    if (const std::optional<std::string> dir = parsed.Last("--data-dir")) {
        dataDir = *dir;
    }
    const platform::Result<std::filesystem::path> dir = platform::DataDirectory::Locate(dataDir);
    if (!dir) {
        return dir.error();
    }
    const std::filesystem::path file = *dir / platform::PreferenceStore::FILE_NAME;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return {};  // nothing stored yet
    }
    platform::Result<platform::PreferenceStore> opened =
        platform::PreferenceStore::OpenReadOnly(file);
    if (!opened) {
        return opened.error();
    }
    store = opened.Take();
    return {};
}

}  // namespace sumcross
