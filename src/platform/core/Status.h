#pragma once
// The one error shape of the code: Status (success, or a message saying what failed) and
// Result<T> (a value, or that message). The platform layer logs every failure where it happens;
// callers decide the fallback.

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

/// Success or a failure message. Converts to true on success.
class Status {
public:
    static Status Ok() { return Status(); }
    static Status Error(std::string message) { return Status(std::move(message)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    /// Empty on success.
    const std::string& message() const { return message_; }

private:
    Status() = default;
    explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}

    bool failed_ = false;
    std::string message_;
};

/// A value or a failure message: an owned object from a factory (`Create`, `Open`, `Load`), or a
/// plain value (parsed options, a path) held the same way.
template <class T>
class Result {
public:
    Result(std::unique_ptr<T> value) : value_(std::move(value)) {}
    /// Takes a plain value (a template, so that T may be a type that cannot be copied or moved).
    template <class U>
    requires std::same_as<std::remove_cvref_t<U>, T> Result(U&& value)
        : value_(std::make_unique<T>(std::forward<U>(value))) {}
    static Result Error(std::string message) {
        Result r(nullptr);
        r.error_ = std::move(message);
        return r;
    }

    explicit operator bool() const { return value_ != nullptr; }
    T* operator->() const { return value_.get(); }
    T& operator*() const { return *value_; }
    T* get() const { return value_.get(); }
    /// Hands the object over; the result is empty afterwards.
    std::unique_ptr<T> Take() { return std::move(value_); }
    /// Empty on success.
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<T> value_;
    std::string error_;
};

}  // namespace platform
