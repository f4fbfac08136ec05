#pragma once
#include <set>
#include <string>
#include <vector>

// Where the programs keep their files: the cache the viewers extract entries
// into, the field-definition files and the settings. A working directory that
// holds cache/ works as it always did; started anywhere else (a desktop menu
// starts in the home folder) the XDG folders take its place. Also remembers
// what the program put into the cache so that it can be removed at exit.
class CProgramFolders {
public:
    // The inputs of the rules, so tests need not change the process's own.
    struct Environment_t {
        std::string workDir;      // the working directory
        std::string home;         // $HOME (or the password database's)
        std::string cacheHome;    // $XDG_CACHE_HOME, may be empty
        std::string configHome;   // $XDG_CONFIG_HOME, may be empty
        static Environment_t FromProcess();
    };

    static const char* const DBCFieldFile;   // "DBCFields.xml"
    static const char* const WDBFieldFile;   // "WDBFields.xml"

    CProgramFolders() : CProgramFolders(Environment_t::FromProcess()) {}
    explicit CProgramFolders(const Environment_t& environment);
    ~CProgramFolders();
    CProgramFolders(const CProgramFolders&) = delete;
    CProgramFolders& operator=(const CProgramFolders&) = delete;

    // True when the working directory's cache/ is used (and "cache/" is the
    // cache folder, relative as it always was).
    bool InWorkingDirectory() const { return inWorkDir; }
    // The cache folder, ending in "/": "cache/", or $XDG_CACHE_HOME/vellum/cache/
    // (default ~/.cache/vellum/cache/).
    const std::string& CacheFolder() const { return cache; }
    // Creates the XDG cache folder when it is missing; false, with the reason
    // in `error`, when it cannot be made. The working directory's cache/ is
    // never created: without it the rules choose the XDG one.
    bool PrepareCache(std::string& error);
    // $XDG_CONFIG_HOME/vellum (default ~/.config/vellum), without the "/".
    const std::string& ConfigFolder() const { return config; }
    bool PrepareConfig(std::string& error);

    // The standard definition file of that name: from the working directory
    // when there, else from the configuration folder; "" when neither has it.
    std::string FindDefinitionFile(const std::string& name) const;
    // The standard files that exist, then the remembered ones that still do,
    // each once, in the order they are to be loaded.
    std::vector<std::string> DefinitionFilesToLoad() const;

    // Definition files loaded from the Setting menu, loaded again at the next
    // start. Kept as absolute paths, in the order they were loaded, each once
    // (loading one again moves it to the end, so it wins again).
    void RememberDefinitionFile(const std::string& path);
    const std::vector<std::string>& RememberedDefinitionFiles() const { return remembered; }
    void SetRememberedDefinitionFiles(const std::vector<std::string>& paths);

    // The path in the cache for a file of that plain name, noted for removal
    // at exit. The caller checks the name is a safe plain name.
    std::string CachePath(const std::string& plainName);
    // Notes a file the program wrote into the cache under its own name.
    void NoteCacheFile(const std::string& path);
    // Removes every noted file that is still there; the folder stays. Called
    // at exit (and by the destructor).
    void RemoveCacheFiles();

private:
    std::string Absolute(const std::string& path) const;

    std::string workDir;
    std::string cache;
    std::string config;
    bool inWorkDir = false;
    std::vector<std::string> remembered;
    std::set<std::string> noted;
};
