#pragma once
#include <string>

#include "DbdDefinition.h"

// Reads the text of a WoWDBDefs definition file: the COLUMNS block, then
// version definitions separated by empty lines, each with its LAYOUT, BUILD
// and COMMENT lines and its columns in record order.
class CDbdParser {
public:
    // Files beyond this size are refused rather than read.
    static const size_t MaxTextSize = 16u << 20;
    // Limits that keep a damaged file from describing absurd records.
    static const int MaxArrayLength = 65536;

    // 0 and the definition, or -1 with "line N: what is wrong" in error (the definition is then unusable).
    static int Parse(const std::string& text, DBD::Definition_t& definition, std::string& error);
    static int ParseFile(const std::string& path, DBD::Definition_t& definition, std::string& error);
};
