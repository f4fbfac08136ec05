#pragma once
#include <string>

// Names from an archive or a model are outside input: these helpers keep
// what is written from them inside the folder meant for it.
namespace PathGuard {

// The part of a name after its last "\" or "/" (the whole name without one).
std::string PlainName(const std::string& name);

// True when the name can serve as one file name inside a folder: not empty,
// not "." or "..", no "/" or "\" and no NUL.
bool IsSafeFileName(const std::string& name);

// Maps an archive entry name ("a\b\c.txt") to a relative local path
// ("a/b/c.txt"). Fails (returns false) for names that would leave the target
// folder: absolute names, drive letters, ".." or "." components, empty
// components, "/" inside a component, or control characters.
bool EntryToRelativePath(const std::string& entry, std::string& relative);

} // namespace PathGuard
