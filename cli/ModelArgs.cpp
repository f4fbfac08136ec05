#include "ModelArgs.h"

#include <algorithm>
#include <cctype>

namespace Cli {

namespace ModelArgs {

std::string EntryName(const std::string& model)
{
    std::string name = model;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

bool IsModel(const std::string& entry)
{
    const std::string suffix = ".m2";
    if (entry.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), entry.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string Count(unsigned count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace ModelArgs

} // namespace Cli
