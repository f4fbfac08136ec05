#include "GridText.h"

#include "DBCHeader.h"
#include "Field.h"
#include "NumberText.h"
#include "WDBHeader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace GridText {

std::string DefaultColumnLabel(int column)
{
    // Bijective base 26, as spreadsheets and the grid control label columns.
    std::string label;
    int64_t n = column < 0 ? 0 : column;
    for (;;) {
        label.push_back(static_cast<char>('A' + n % 26));
        n = n / 26 - 1;
        if (n < 0)
            break;
    }
    std::reverse(label.begin(), label.end());
    return label;
}

std::string ShownFloat(float value)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof(buffer), "%#g", static_cast<double>(value));
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

void AppendExactFloat(std::string& out, float value)
{
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

std::string DbcColumnTitle(int column)
{
    std::string number;
    NumberText::AssignSigned(number, column);
    return "Field_" + number;
}

void DbcHeaderValues(const MPQData::CDBCHeader& header, std::string values[5])
{
    values[0].assign(header.signature, 4);
    NumberText::AssignSigned(values[1], header.recordCount);
    NumberText::AssignSigned(values[2], header.fieldCount);
    NumberText::AssignSigned(values[3], header.recordSize);
    NumberText::AssignSigned(values[4], header.stringSize);
}

void WdbHeaderValues(const MPQData::CWDBHeader& header, std::string values[5])
{
    const char* s = header.signature;
    const char* l = header.language;
    values[0] = {s[3], s[2], s[1], s[0]};
    NumberText::AssignSigned(values[1], header.clientVersion);
    values[2] = {l[3], l[2], l[1], l[0]};
    NumberText::AssignSigned(values[3], header.rowSize);
    values[4].clear();
}

std::string WdbCacheVersion(const MPQData::CWDBHeader& header)
{
    std::string text;
    if (header.GetSize() > 20)
        NumberText::AssignSigned(text, header.cacheVersion);
    return text;
}

Kind KindOfField(const DBCField::CField* field)
{
    if (field == nullptr)
        return Kind::Integer;
    switch (field->fieldType) {
    case DBCField::FT_INTEGER:
    case DBCField::FT_BYTE:
    case DBCField::FT_AMOUNT:
        return Kind::Integer;
    case DBCField::FT_FLOAT:
        return Kind::Real;
    default:
        return Kind::Text;
    }
}

const char* const SaveWildcard =
    "Text Files (*.txt)|*.txt|CSV Files (*.csv)|*.csv|JSON Files (*.json)|*.json|SQL Files (*.sql)|*.sql";

Format FormatOfChoice(std::string& path, int filter)
{
    static const Format formats[] = {Format::Saved, Format::Csv, Format::Json, Format::Sql};
    static const char* const suffixes[] = {".txt", ".csv", ".json", ".sql"};
    if (filter < 0 || filter > 3)
        return FormatOfName(path);
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.rfind('.');
    const bool named = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    if (!named)
        path += suffixes[filter];
    return formats[filter];
}

Format FormatOfName(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return Format::Saved;
    std::string suffix = path.substr(dot + 1);
    for (char& c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (suffix == "csv")
        return Format::Csv;
    if (suffix == "json")
        return Format::Json;
    if (suffix == "sql")
        return Format::Sql;
    return Format::Saved;
}

void AppendTabCell(std::string& out, std::string_view text, bool last)
{
    if (text.find_first_of("\t\"\r\n") == std::string_view::npos) {
        out.append(text.data(), text.size());
    } else {
        out.push_back('"');
        for (char c : text) {
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
    }
    out.push_back(last ? '\n' : '\t');
}

void AppendCell(std::string& out, std::string_view text, bool last, Format format)
{
    if (format == Format::Saved) {
        out.append(text.data(), text.size());
        out.append(last ? ";\n" : ",", last ? 2 : 1);
        return;
    }
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text.data(), text.size());
    } else {
        out.push_back('"');
        for (char c : text) {
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
    }
    out.append(last ? "\r\n" : ",", last ? 2 : 1);
}

} // namespace GridText
