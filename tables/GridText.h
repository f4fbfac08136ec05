#pragma once
#include <string>
#include <string_view>

#include "FieldMap.h"

namespace MPQData {
class CDBCHeader;
class CWDBHeader;
} // namespace MPQData

// The texts the grid pages show and save, shared by the in-memory grid store
// and the streaming writer so that both give the same bytes.
namespace GridText {

enum class Format {
    Saved,   // "Grid Save ...": "," between cells, ";" and a line end after the last
    Csv,     // RFC 4180: quoted where needed, CR LF line ends
};

// The grid's own label of a column nobody titled: A..Z, AA, AB, ...
std::string DefaultColumnLabel(int column);
// The generic DBC column title: Field_0, Field_1, ...
std::string DbcColumnTitle(int column);

// The five header value texts of the DBC and WDB pages (the WDB "Version" stays empty).
void DbcHeaderValues(const MPQData::CDBCHeader& header, std::string values[5]);
void WdbHeaderValues(const MPQData::CWDBHeader& header, std::string values[5]);

// Appends one cell and its separator (or line end after the last cell of a line).
void AppendCell(std::string& out, std::string_view text, bool last, Format format);

} // namespace GridText
