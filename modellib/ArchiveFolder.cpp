#include "ArchiveFolder.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace {

// Folder times within this many seconds of the scan are too close to trust.
const int64_t Settled = 2;

bool Modified(const std::string& path, int64_t& seconds, long& nanoseconds)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    seconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    nanoseconds = info.st_mtim.tv_nsec;
    return true;
}

} // namespace

bool CArchiveFolder::Scan(const std::string& path)
{
    dir = path;
    archives.clear();
    folders.clear();
    recent = false;
    const int64_t started = static_cast<int64_t>(std::time(nullptr));
    bool listed = false;
    List(path, true, listed);
    for (const Folder_t& folder : folders)
        if (folder.seconds >= started - Settled)
            recent = true;
    return listed;
}

void CArchiveFolder::List(const std::string& path, bool root, bool& listed)
{
    namespace fs = std::filesystem;
    // The time is taken before the listing: a change while listing shows.
    Folder_t folder;
    folder.path = path;
    const bool timed = Modified(path, folder.seconds, folder.nanoseconds);
    std::error_code ec;
    fs::directory_iterator it(fs::path(path), ec);
    if (ec) {
        recent = true;   // once it can be listed, nothing would tell
        return;
    }
    if (root)
        listed = true;
    if (timed)
        folders.push_back(folder);
    else
        recent = true;   // nothing would tell a change
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& entry = it->path();
        std::error_code statusError;
        if (fs::is_directory(it->symlink_status(statusError))) {
            List(entry.string(), false, listed);
            continue;
        }
        if (it->is_regular_file(statusError) && entry.filename().string().find(".MPQ") != std::string::npos)
            archives.push_back(entry.string());
    }
}

bool CArchiveFolder::IsCurrent() const
{
    if (recent)
        return false;
    for (const Folder_t& folder : folders) {
        int64_t seconds = 0;
        long nanoseconds = 0;
        if (!Modified(folder.path, seconds, nanoseconds) || seconds != folder.seconds ||
            nanoseconds != folder.nanoseconds)
            return false;
    }
    return true;
}
