#pragma once
#include <string>

namespace Cli {

// The commands that take a model (m2x, render) read it alike.
namespace ModelArgs {

// The model's entry name: "/" taken for the archives' "\", as the window's
// entry field takes it.
std::string EntryName(const std::string& model);

// Whether an entry is a model (its name ends in ".m2", in any case): a batch
// whose mask also matches the models' .skin files takes only the models.
bool IsModel(const std::string& entry);

// "1 texture", "3 textures".
std::string Count(unsigned count, const char* one, const char* many);

} // namespace ModelArgs

} // namespace Cli
