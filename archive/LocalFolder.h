#pragma once
#include <string>

// Local folders the programs write into.
namespace LocalFolder {

// Makes a folder and its parents; false when it cannot be made (it exists
// afterwards as a folder exactly when true).
bool Make(const std::string& path);

} // namespace LocalFolder
