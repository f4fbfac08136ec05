#include "ClientTable.h"

#include "BuiltinLayouts.h"
#include "DbdLibrary.h"
#include "LayoutChoice.h"

#include <cstring>

namespace {

const int64_t HeaderSize = 20;
// Far above the largest table a client holds.
const uint64_t MaxTableSize = 256u << 20;

int64_t Int32At(const std::vector<unsigned char>& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return static_cast<int32_t>(value);
}

// "DBFilesClient\\Map.dbc" -> "Map.dbc"
std::string FileName(const std::string& entryName)
{
    const size_t slash = entryName.find_last_of("\\/");
    return slash == std::string::npos ? entryName : entryName.substr(slash + 1);
}

std::string ShapeText(int64_t fields, int64_t bytes)
{
    return std::to_string(fields) + " fields in " + std::to_string(bytes) + " bytes";
}

} // namespace

int CClientTable::Load(CEntrySource& entries, const std::string& entryName, const LayoutSettings_t& settings,
                       std::string& error)
{
    if (!entries.Exists(entryName)) {
        error = "no " + entryName;
        return CT_MISSING;
    }
    TResult<CEntrySource::Bytes_t> read = entries.ReadAtMost(entryName, MaxTableSize);
    if (!read) {
        error = read.Error();
        return CT_BROKEN;
    }
    return Parse(std::move(read.Value()), entryName, settings, error);
}

int CClientTable::Parse(std::vector<unsigned char> data, const std::string& entryName,
                        const LayoutSettings_t& settings, std::string& error)
{
    bytes = std::move(data);
    recordCount = 0;
    if (static_cast<int64_t>(bytes.size()) < HeaderSize || std::memcmp(bytes.data(), "WDBC", 4) != 0) {
        error = entryName + " is not a DBC table (no \"WDBC\" header)";
        return CT_BROKEN;
    }
    const int64_t count = Int32At(bytes, 4);
    const int64_t fieldCount = Int32At(bytes, 8);
    const int64_t size = Int32At(bytes, 12);
    const int64_t strings = Int32At(bytes, 16);
    if (count < 0 || fieldCount < 0 || size < 0 || strings < 0 ||
        HeaderSize + count * size + strings > static_cast<int64_t>(bytes.size())) {
        error = entryName + " is damaged: its header counts " + std::to_string(count) + " records of " +
                std::to_string(size) + " bytes and " + std::to_string(strings) + " bytes of strings in a file of " +
                std::to_string(bytes.size()) + " bytes";
        return CT_BROKEN;
    }
    if (const int failed = ChooseLayout(entryName, settings, fieldCount, size, error))
        return failed;
    offsets.clear();
    int offset = 0;
    for (const DBD::Field_t& field : layout.fields) {
        offsets.push_back(offset);
        offset += field.bytes;
    }
    recordCount = count;
    recordSize = size;
    stringStart = HeaderSize + count * size;
    stringSize = strings;
    return CT_OK;
}

int CClientTable::ChooseLayout(const std::string& entryName, const LayoutSettings_t& settings, int64_t fieldCount,
                               int64_t recordSize, std::string& error)
{
    const std::string file = FileName(entryName);
    const std::string shape = ShapeText(fieldCount, recordSize);
    if (settings.dbd != nullptr && settings.dbd->IsSet()) {
        std::string dbdName, why;
        if (const DBD::Definition_t* definition = settings.dbd->Find(file, dbdName, why)) {
            const LayoutChoice::Choice_t choice =
                LayoutChoice::Choose(*definition, dbdName, settings.build, {fieldCount, recordSize});
            if (!choice.found || choice.layout.FieldCount() != fieldCount ||
                choice.layout.RecordSize() != recordSize) {
                error = entryName + ": " + choice.note;
                return CT_BROKEN;
            }
            layout = choice.layout;
            layoutSource = dbdName + ", builds " + choice.builds;
            return CT_OK;
        }
        // A folder without the table's file leaves it to the layouts carried;
        // a file there that cannot be read is the user's to mend.
        if (why.compare(0, 4 + dbdName.size(), "no " + dbdName + " ") != 0) {
            error = why;
            return CT_BROKEN;
        }
    }
    const BuiltinLayouts::Known_t* known = BuiltinLayouts::Find(file, settings.build, fieldCount, recordSize);
    if (known == nullptr) {
        const std::vector<const BuiltinLayouts::Known_t*> carried = BuiltinLayouts::ForTable(file);
        if (carried.empty()) {
            error = entryName + ": no layout of this table is known; a .dbd folder can describe it";
        } else if (settings.build.IsSet()) {
            error = entryName + ": no layout for build " + settings.build.Text() +
                    " is known; a .dbd folder can describe it";
        } else {
            error = entryName + " has " + shape + " a record, which fits no layout known (";
            for (size_t i = 0; i < carried.size(); ++i)
                error += (i == 0 ? "builds " : "; builds ") + carried[i]->builds.Text() + ": " +
                         ShapeText(carried[i]->layout.FieldCount(), carried[i]->layout.RecordSize());
            error += "); a .dbd folder can describe it";
        }
        return CT_BROKEN;
    }
    if (known->layout.FieldCount() != fieldCount || known->layout.RecordSize() != recordSize) {
        error = entryName + " has " + shape + " a record; the layout of builds " + known->builds.Text() + " has " +
                ShapeText(known->layout.FieldCount(), known->layout.RecordSize());
        return CT_BROKEN;
    }
    layout = known->layout;
    layoutSource = "builds " + known->builds.Text();
    return CT_OK;
}

int CClientTable::Column(const std::string& title) const
{
    for (size_t i = 0; i < layout.fields.size(); ++i)
        if (layout.fields[i].title == title)
            return static_cast<int>(i);
    return -1;
}

int CClientTable::Columns(const std::vector<std::string>& titles, std::vector<int>& columns,
                          std::string& error) const
{
    columns.clear();
    for (const std::string& title : titles) {
        const int column = Column(title);
        if (column < 0) {
            error = "the layout (" + layoutSource + ") has no column " + title;
            return CT_BROKEN;
        }
        columns.push_back(column);
    }
    return CT_OK;
}

uint32_t CClientTable::Uint(int64_t row, int column) const
{
    const DBD::Field_t& field = layout.fields[size_t(column)];
    const size_t at = size_t(HeaderSize + row * recordSize + offsets[size_t(column)]);
    uint64_t value = 0;
    // Little-endian on every host the client ran on and this one.
    std::memcpy(&value, bytes.data() + at, size_t(field.bytes));
    return static_cast<uint32_t>(value);
}

bool CClientTable::String(int64_t row, int column, std::string_view& text) const
{
    const int64_t offset = Uint(row, column);
    if (offset >= stringSize)
        return false;
    const char* start = reinterpret_cast<const char*>(bytes.data() + stringStart + offset);
    const void* end = std::memchr(start, 0, size_t(stringSize - offset));
    if (end == nullptr)
        return false;
    text = std::string_view(start, size_t(static_cast<const char*>(end) - start));
    return true;
}
