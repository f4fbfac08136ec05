#pragma once
#include <map>
#include <memory>
#include <string>

#include "DbdDefinition.h"

// The definition files of one folder (a WoWDBDefs "definitions" folder):
// Name.dbd describes the tables named Name.dbc, whatever the letter case.
// Each file is parsed the first time a table asks for it and then kept.
class CDbdLibrary {
public:
    CDbdLibrary();
    ~CDbdLibrary();
    CDbdLibrary(const CDbdLibrary&) = delete;
    CDbdLibrary& operator=(const CDbdLibrary&) = delete;

    // 0, or -1 with error when the path is no readable folder (the library is then empty).
    // The empty path empties it.
    int SetFolder(const std::string& folder, std::string& error);
    const std::string& Folder() const { return folder; }
    bool IsSet() const { return !folder.empty(); }

    // The definition of a table file ("ChrRaces.dbc", "chrraces.DBC"), or null
    // with error saying why: no file for it, or where the file breaks.
    // dbdName is the file's own name, for messages.
    const DBD::Definition_t* Find(const std::string& tableFileName, std::string& dbdName, std::string& error) const;

private:
    struct Entry_t {
        std::string name;   // as on disk
        bool parsed = false;
        bool ok = false;
        std::string error;
        DBD::Definition_t definition;
    };

    void Scan() const;

    std::string folder;
    mutable std::map<std::string, Entry_t> files;   // by lower-case stem
};
