/*
 * Computes what a write leaves under its key from the value held before, without touching a store.
 * An empty optional means an absent key, both going in and coming out.
 */
#include "platform/store/PreferenceWrite.h"

namespace platform {

std::int32_t CountAfterIncrement(const std::optional<PreferenceValue>& stored) {
    const auto* count = stored ? std::get_if<std::int32_t>(&*stored) : nullptr;
    if (count == nullptr || *count < 0) {
        return 1;
    }
    return *count < MAX_COUNT ? *count + 1 : MAX_COUNT;
}

std::optional<PreferenceValue> ValueAfter(const PreferenceWrite& write,
                                          const std::optional<PreferenceValue>& before) {
    switch (write.kind) {
        case PreferenceWrite::Kind::Set:
            return write.value;
        case PreferenceWrite::Kind::Delete:
            return std::nullopt;
        case PreferenceWrite::Kind::Increment:
            return CountAfterIncrement(before);
    }
    // Reached only when `kind` holds none of the enumerators; the value then stays as it was.
    return before;
}

}  // namespace platform
