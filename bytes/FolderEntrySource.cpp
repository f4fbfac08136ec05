#include "FolderEntrySource.h"

#include <strings.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The name's parts without "." and empty ones; false for an absolute name
// or one with a ".." part, which could leave the folder.
bool Parts(const std::string& name, std::vector<std::string>& parts)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    std::string part;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (part == "..")
                return false;
            if (!part.empty() && part != ".")
                parts.push_back(part);
            part.clear();
        } else if (name[i] == '\0') {
            return false;
        } else {
            part.push_back(name[i]);
        }
    }
    return !parts.empty();
}

// The entry of dir named part, in its own spelling or any other case.
bool Child(const fs::path& dir, const std::string& part, fs::path& found)
{
    std::error_code ec;
    const fs::path exact = dir / part;
    if (fs::exists(exact, ec)) {
        found = exact;
        return true;
    }
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (::strcasecmp(it->path().filename().c_str(), part.c_str()) == 0) {
            found = it->path();
            return true;
        }
    }
    return false;
}

} // namespace

CFolderEntrySource::CFolderEntrySource(std::string folder) : folder(std::move(folder)) {}

std::string CFolderEntrySource::Locate(const std::string& name) const
{
    std::vector<std::string> parts;
    if (!Parts(name, parts))
        return std::string();
    fs::path path = folder;
    for (const std::string& part : parts) {
        fs::path next;
        if (!Child(path, part, next))
            return std::string();
        path = next;
    }
    std::error_code ec;
    return fs::is_regular_file(path, ec) ? path.string() : std::string();
}

bool CFolderEntrySource::Exists(const std::string& name)
{
    return !Locate(name).empty();
}

TResult<CEntrySource::Bytes_t> CFolderEntrySource::ReadAtMost(const std::string& name, uint64_t maxSize)
{
    const std::string path = Locate(name);
    if (path.empty())
        return TResult<Bytes_t>::Fail(name + ": not in " + folder);
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return TResult<Bytes_t>::Fail(name + ": cannot read " + path);
    if (size > maxSize)
        return TResult<Bytes_t>::Fail(name + ": too large (" + std::to_string(size) + " bytes)");
    std::ifstream in(path, std::ios::binary);
    Bytes_t bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return TResult<Bytes_t>::Fail(name + ": cannot read " + path);
    return TResult<Bytes_t>::Ok(std::move(bytes));
}
