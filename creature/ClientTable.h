#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EntrySource.h"
#include "LayoutSettings.h"
#include "RecordLayout.h"

// One DBC table of the client held in memory with the layout of its records:
// header checked against the file and the layout, cells read by column title.
class CClientTable {
public:
    enum Result { CT_OK = 0, CT_BROKEN = -1, CT_MISSING = -2 };

    // Reads entryName ("DBFilesClient\\CreatureDisplayInfo.dbc") through entries
    // and lays it out as settings say. CT_MISSING when there is no such entry;
    // CT_BROKEN with error when the file is no DBC table or no layout fits it.
    int Load(CEntrySource& entries, const std::string& entryName, const LayoutSettings_t& settings,
             std::string& error);
    // The same over bytes already read.
    int Parse(std::vector<unsigned char> bytes, const std::string& entryName, const LayoutSettings_t& settings,
              std::string& error);

    int64_t Rows() const { return recordCount; }
    // Where the layout's column of that title lies in a record; -1 when it has none.
    int Column(const std::string& title) const;
    // The columns a caller needs, or -1 with error naming the first missing one.
    int Columns(const std::vector<std::string>& titles, std::vector<int>& columns, std::string& error) const;

    // Cells; the caller's column comes from Column and row is below Rows().
    uint32_t Uint(int64_t row, int column) const;
    // false when the offset leaves the string block or the string has no end there.
    bool String(int64_t row, int column, std::string_view& text) const;

    // Which layout was used, for messages: "build 3.3.5.12340" or "Name.dbd, builds ...".
    const std::string& LayoutSource() const { return layoutSource; }

private:
    int ChooseLayout(const std::string& entryName, const LayoutSettings_t& settings, int64_t fieldCount,
                     int64_t recordSize, std::string& error);

    std::vector<unsigned char> bytes;
    DBD::RecordLayout_t layout;
    std::vector<int> offsets;   // byte offset of each field in a record
    std::string layoutSource;
    int64_t recordCount = 0;
    int64_t recordSize = 0;
    int64_t stringStart = 0;
    int64_t stringSize = 0;
};
