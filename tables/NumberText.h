#pragma once
#include <cstdint>
#include <string>

// Decimal texts without printf: the table walks make millions of them.
namespace NumberText {

inline void AssignUnsigned(std::string& text, uint64_t value)
{
    char digits[24];
    char* end = digits + sizeof(digits);
    char* p = end;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    text.assign(p, static_cast<size_t>(end - p));
}

inline void AssignSigned(std::string& text, int64_t value)
{
    if (value >= 0) {
        AssignUnsigned(text, static_cast<uint64_t>(value));
        return;
    }
    AssignUnsigned(text, 0 - static_cast<uint64_t>(value));
    text.insert(text.begin(), '-');
}

} // namespace NumberText
