#include "ProgramFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

const char* const CProgramFolders::DBCFieldFile = "DBCFields.xml";
const char* const CProgramFolders::WDBFieldFile = "WDBFields.xml";

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IsFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// An XDG variable counts only when it holds an absolute path; else the
// default below the home folder stands.
std::string XdgFolder(const std::string& value, const std::string& home, const char* fallback)
{
    if (!value.empty() && value[0] == '/')
        return value;
    return (fs::path(home.empty() ? std::string("/") : home) / fallback).string();
}

bool MakeFolder(const std::string& path, std::string& error)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    if (IsFolder(path))
        return true;
    error = "cannot create the folder " + path + (ec ? ": " + ec.message() : std::string());
    return false;
}

} // namespace

CProgramFolders::Environment_t CProgramFolders::Environment_t::FromProcess()
{
    Environment_t environment;
    std::error_code ec;
    environment.workDir = fs::current_path(ec).string();
    environment.home = Variable("HOME");
    if (environment.home.empty())
        if (const passwd* user = ::getpwuid(::getuid()))
            environment.home = user->pw_dir ? user->pw_dir : "";
    environment.cacheHome = Variable("XDG_CACHE_HOME");
    environment.configHome = Variable("XDG_CONFIG_HOME");
    return environment;
}

CProgramFolders::CProgramFolders(const Environment_t& environment) : workDir(environment.workDir)
{
    inWorkDir = IsFolder((fs::path(workDir) / "cache").string());
    cache = inWorkDir ? std::string("cache/")
                      : (fs::path(XdgFolder(environment.cacheHome, environment.home, ".cache")) / "vellum" / "cache")
                                .string() + "/";
    config = (fs::path(XdgFolder(environment.configHome, environment.home, ".config")) / "vellum").string();
}

CProgramFolders::~CProgramFolders()
{
    RemoveCacheFiles();
}

bool CProgramFolders::PrepareCache(std::string& error)
{
    if (inWorkDir) {
        if (IsFolder(Absolute(cache)))
            return true;
        error = "the folder cache/ of the working directory has gone";
        return false;
    }
    return MakeFolder(cache, error);
}

bool CProgramFolders::PrepareConfig(std::string& error)
{
    return MakeFolder(config, error);
}

std::string CProgramFolders::Absolute(const std::string& path) const
{
    return fs::path(path).is_absolute() ? path : (fs::path(workDir) / path).string();
}

std::string CProgramFolders::FindDefinitionFile(const std::string& name) const
{
    const std::string here = (fs::path(workDir) / name).string();
    if (IsFile(here))
        return here;
    const std::string configured = (fs::path(config) / name).string();
    return IsFile(configured) ? configured : std::string();
}

std::vector<std::string> CProgramFolders::DefinitionFilesToLoad() const
{
    std::vector<std::string> files;
    auto add = [&files](const std::string& path) {
        if (!path.empty() && IsFile(path) && std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(path);
    };
    add(FindDefinitionFile(DBCFieldFile));
    add(FindDefinitionFile(WDBFieldFile));
    for (const std::string& path : remembered)
        add(path);
    return files;
}

void CProgramFolders::RememberDefinitionFile(const std::string& path)
{
    const std::string absolute = fs::path(Absolute(path)).lexically_normal().string();
    remembered.erase(std::remove(remembered.begin(), remembered.end(), absolute), remembered.end());
    remembered.push_back(absolute);
}

void CProgramFolders::SetRememberedDefinitionFiles(const std::vector<std::string>& paths)
{
    remembered.clear();
    for (const std::string& path : paths)
        if (!path.empty())
            RememberDefinitionFile(path);
}

std::string CProgramFolders::CachePath(const std::string& plainName)
{
    const std::string path = cache + plainName;
    NoteCacheFile(path);
    return path;
}

void CProgramFolders::NoteCacheFile(const std::string& path)
{
    // Held absolute: the working directory may change before exit.
    noted.insert(Absolute(path));
}

void CProgramFolders::RemoveCacheFiles()
{
    for (const std::string& path : noted) {
        std::error_code ec;
        if (fs::is_regular_file(fs::symlink_status(path, ec)))
            fs::remove(path, ec);
    }
    noted.clear();
}
