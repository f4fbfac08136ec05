#include "DbdLibrary.h"

#include "DbdParser.h"

#include <filesystem>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "ChrRaces" of "DBFilesClient\ChrRaces.dbc" or "/x/ChrRaces.dbc".
std::string Stem(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

} // namespace

CDbdLibrary::CDbdLibrary() = default;

CDbdLibrary::~CDbdLibrary() = default;

int CDbdLibrary::SetFolder(const std::string& path, std::string& error)
{
    folder.clear();
    files.clear();
    error.clear();
    if (path.empty())
        return 0;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        error = "not a folder: " + path;
        return -1;
    }
    std::filesystem::directory_iterator probe(path, ec);
    if (ec) {
        error = "cannot read the folder " + path;
        return -1;
    }
    folder = path;
    Scan();
    return 0;
}

void CDbdLibrary::Scan() const
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= 4 || Lower(name.substr(name.size() - 4)) != ".dbd")
            continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string key = Lower(name.substr(0, name.size() - 4));
        if (files.count(key) == 0)
            files[key].name = name;
    }
}

const DBD::Definition_t* CDbdLibrary::Find(const std::string& tableFileName, std::string& dbdName,
                                           std::string& error) const
{
    const std::string stem = Stem(tableFileName);
    dbdName = stem + ".dbd";
    error.clear();
    if (folder.empty()) {
        error = "no DBD folder is set";
        return nullptr;
    }
    const std::string key = Lower(stem);
    auto found = files.find(key);
    if (found == files.end()) {
        Scan();   // files added since the folder was chosen
        found = files.find(key);
    }
    if (found == files.end()) {
        error = "no " + dbdName + " in " + folder;
        return nullptr;
    }
    Entry_t& entry = found->second;
    dbdName = entry.name;
    if (!entry.parsed) {
        entry.parsed = true;
        entry.ok = CDbdParser::ParseFile(folder + "/" + entry.name, entry.definition, entry.error) == 0;
        if (!entry.ok)
            entry.definition = DBD::Definition_t();
    }
    if (!entry.ok) {
        error = entry.name + " " + entry.error;
        return nullptr;
    }
    return &entry.definition;
}
