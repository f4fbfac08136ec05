#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace World {

// Where a reader finds the files a file names (a building's group files):
// fills bytes with the entry's contents and returns true, or returns false
// when there is no such entry. The readers never open an archive themselves.
using EntryBytes = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;

} // namespace World
