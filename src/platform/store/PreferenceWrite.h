#pragma once
// A change to the preference store, and a batch of them that lands as one transaction (a win:
// one more win, the board's save and placement gone, all or nothing).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

/// A stored value, with the type it was written with.
using PreferenceValue = std::variant<std::int32_t, std::string>;

/// One change: set a key, delete it, or count one up (in the database itself, never read here
/// and written back).
struct PreferenceWrite {
    enum class Kind { Set, Delete, Increment };
    Kind kind = Kind::Set;
    std::string key;
    PreferenceValue value{};  ///< Set only

    static PreferenceWrite Set(std::string key, PreferenceValue value) {
        return {Kind::Set, std::move(key), std::move(value)};
    }
    static PreferenceWrite Delete(std::string key) { return {Kind::Delete, std::move(key), {}}; }
    static PreferenceWrite Increment(std::string key) {
        return {Kind::Increment, std::move(key), {}};
    }
    bool operator==(const PreferenceWrite&) const = default;
};

/// Writes that land together or not at all, in order.
using PreferenceBatch = std::vector<PreferenceWrite>;

/// Largest count an Increment reaches: it stays there instead of wrapping round.
constexpr std::int32_t MAX_COUNT = INT32_MAX;

/// What an Increment leaves under a key that held `stored` (none: absent or of a foreign type):
/// a count from 0 to MAX_COUNT - 1 goes one up, MAX_COUNT stays, anything else (absent, a
/// negative count, a text) becomes 1 — a negative count reads as 0.
std::int32_t CountAfterIncrement(const std::optional<PreferenceValue>& stored);

/// The value of `write.key` after `write`, when it held `before`.
std::optional<PreferenceValue> ValueAfter(const PreferenceWrite& write,
                                          const std::optional<PreferenceValue>& before);

}  // namespace platform
