#pragma once
#include <map>
#include <string>
#include <vector>

#include "EntryBytes.h"

// The client's files for a test, by archive name, as the readers ask for them.
class CEntryMap {
public:
    std::map<std::string, std::string> files;

    EntryBytes_f Reader()
    {
        return [this](const std::string& name, std::vector<unsigned char>& bytes) {
            ++reads;
            const auto found = files.find(name);
            if (found == files.end())
                return -1;
            bytes.assign(found->second.begin(), found->second.end());
            return 0;
        };
    }
    int reads = 0;
};
