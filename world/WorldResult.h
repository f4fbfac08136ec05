#pragma once
#include <string>
#include <utility>

namespace World {

// What a world reader hands back: the value read, or an error in words
// (where it broke: chunk name and byte offset). The value is left empty on
// failure.
template <class T>
struct Result {
    T value{};
    std::string error;

    bool Ok() const { return error.empty(); }

    static Result Success(T value)
    {
        Result result;
        result.value = std::move(value);
        return result;
    }
    static Result Failure(std::string error)
    {
        Result result;
        result.error = error.empty() ? std::string("unreadable") : std::move(error);
        return result;
    }
};

} // namespace World
