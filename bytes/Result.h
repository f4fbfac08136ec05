#pragma once
#include <optional>
#include <string>
#include <utility>

// What a reader or writer gives back: a value, or a message a user can read
// saying what failed and where ("Creature\Bear\Bear.m2: not in the archive").
// Nothing is thrown across the layers that use it.
template <class T>
class TResult {
public:
    static TResult Ok(T value) { return TResult(std::move(value)); }
    static TResult Fail(std::string message) { return TResult(std::move(message)); }

    bool IsOk() const { return value.has_value(); }
    explicit operator bool() const { return IsOk(); }

    // Only when IsOk().
    const T& Value() const { return *value; }
    T& Value() { return *value; }
    // Empty when IsOk().
    const std::string& Error() const { return error; }

private:
    explicit TResult(T&& v) : value(std::move(v)) {}
    explicit TResult(std::string&& message) : error(std::move(message)) {}

    std::optional<T> value;
    std::string error;
};

// A result without a value: success, or why not.
class CStatus {
public:
    static CStatus Ok() { return CStatus(std::string()); }
    static CStatus Fail(std::string message) { return CStatus(message.empty() ? "failed" : std::move(message)); }

    bool IsOk() const { return error.empty(); }
    explicit operator bool() const { return IsOk(); }
    const std::string& Error() const { return error; }

private:
    explicit CStatus(std::string message) : error(std::move(message)) {}

    std::string error;
};
