#pragma once
#include <stdexcept>
#include <string>

namespace World {

// A reader's complaint about its input, saying where it broke. Thrown inside
// the readers only; each reader turns it into its Result before returning.
class CFormatError : public std::runtime_error {
public:
    explicit CFormatError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace World
