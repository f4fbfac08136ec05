#include "NameMask.h"

namespace {

unsigned char Fold(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
        return static_cast<unsigned char>(u - 'a' + 'A');
    return u == '/' ? '\\' : u;
}

} // namespace

bool CNameMask::Matches(const char* name, const char* mask)
{
    for (;;) {
        while (*mask == '?') {
            if (*name == '\0')
                return false;
            ++name;
            ++mask;
        }
        if (*mask == '\0')
            return *name == '\0';
        if (*mask == '*') {
            while (mask[1] == '*')
                ++mask;
            const char next = mask[1];
            if (next == '\0')
                return true;
            // Try the rest of the mask here, where the character after the
            // star agrees; otherwise let the star take one more character.
            if (Fold(next) == Fold(*name) && Matches(name, mask + 1))
                return true;
            if (*name == '\0')
                return false;
            ++name;
            continue;
        }
        if (Fold(*mask) != Fold(*name))
            return false;
        ++mask;
        ++name;
    }
}
