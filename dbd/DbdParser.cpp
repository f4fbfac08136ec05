#include "DbdParser.h"

#include <fstream>
#include <sstream>

namespace {

using namespace DBD;

std::string Trim(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

bool StartsWith(const std::string& text, const char* word)
{
    return text.compare(0, std::char_traits<char>::length(word), word) == 0;
}

// Splits "text // comment" into its two trimmed parts.
std::string CutComment(const std::string& line, std::string& comment)
{
    const size_t slashes = line.find("//");
    if (slashes == std::string::npos) {
        comment.clear();
        return Trim(line);
    }
    comment = Trim(line.substr(slashes + 2));
    return Trim(line.substr(0, slashes));
}

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsName(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!IsNameChar(c))
            return false;
    return true;
}

// A decimal number of at most six digits, no sign; -1 otherwise.
int SmallNumber(const std::string& text)
{
    if (text.empty() || text.size() > 6)
        return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

class CParser {
public:
    CParser(Definition_t& definition, std::string& error) : definition(definition), error(error) {}

    int Run(const std::string& text)
    {
        definition = Definition_t();
        std::istringstream in(text);
        std::string raw;
        enum { START, COLUMNS, BETWEEN, LAYOUT } state = START;
        while (std::getline(in, raw)) {
            ++line;
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            const std::string trimmed = Trim(raw);
            if (trimmed.empty()) {
                if (state == COLUMNS || state == LAYOUT) {
                    if (state == LAYOUT && FinishLayout() != 0)
                        return -1;
                    state = BETWEEN;
                }
                continue;
            }
            switch (state) {
            case START:
                if (trimmed != "COLUMNS")
                    return Fail("the file must begin with COLUMNS");
                state = COLUMNS;
                break;
            case COLUMNS:
                if (ColumnLine(trimmed) != 0)
                    return -1;
                break;
            case BETWEEN:
                current = Layout_t();
                current.line = line;
                state = LAYOUT;
                [[fallthrough]];   // the first line of a version definition
            case LAYOUT:
                if (LayoutLine(trimmed) != 0)
                    return -1;
                break;
            }
        }
        if (state == START) {
            line = line > 0 ? line : 1;
            return Fail("the file must begin with COLUMNS");
        }
        if (state == LAYOUT && FinishLayout() != 0)
            return -1;
        return 0;
    }

private:
    int Fail(const std::string& what)
    {
        error = "line " + std::to_string(line) + ": " + what;
        return -1;
    }

    int ColumnLine(const std::string& text)
    {
        Column_t column;
        const std::string body = CutComment(text, column.comment);
        const size_t space = body.find_first_of(" \t");
        if (space == std::string::npos)
            return Fail("a column needs a type and a name: " + body);
        std::string type = body.substr(0, space);
        std::string name = Trim(body.substr(space + 1));

        const size_t open = type.find('<');
        if (open != std::string::npos) {
            if (type.back() != '>')
                return Fail("unclosed foreign key in " + type);
            const std::string foreign = type.substr(open + 1, type.size() - open - 2);
            type.erase(open);
            const size_t colons = foreign.find("::");
            if (colons == std::string::npos || !IsName(foreign.substr(0, colons)) ||
                !IsName(foreign.substr(colons + 2)))
                return Fail("a foreign key reads <Table::Column>: <" + foreign + ">");
            column.foreignTable = foreign.substr(0, colons);
            column.foreignColumn = foreign.substr(colons + 2);
        }
        if (type == "int")
            column.type = CT_INT;
        else if (type == "uint")
            column.type = CT_UINT;
        else if (type == "float")
            column.type = CT_FLOAT;
        else if (type == "string")
            column.type = CT_STRING;
        else if (type == "locstring")
            column.type = CT_LOCSTRING;
        else
            return Fail("unknown column type " + type);

        if (!name.empty() && name.back() == '?') {
            column.verified = false;
            name.pop_back();
        }
        if (!IsName(name))
            return Fail("not a column name: " + name);
        if (definition.columnIndex.count(name) != 0)
            return Fail("column " + name + " is listed twice");
        column.name = name;
        definition.columnIndex[name] = definition.columns.size();
        definition.columns.push_back(column);
        return 0;
    }

    int BuildLine(const std::string& list)
    {
        size_t start = 0;
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos)
                comma = list.size();
            const std::string item = Trim(list.substr(start, comma - start));
            BuildRange_t range;
            const size_t dash = item.find('-');
            const bool ok = dash == std::string::npos
                                ? range.first.Parse(item)
                                : range.first.Parse(item.substr(0, dash)) && range.last.Parse(item.substr(dash + 1));
            if (!ok)
                return Fail("not a build or build range: " + item);
            if (dash == std::string::npos)
                range.last = range.first;
            if (range.last < range.first)
                return Fail("a build range that ends before it starts: " + item);
            current.builds.push_back(range);
            start = comma + 1;
        }
        return 0;
    }

    int LayoutLine(const std::string& text)
    {
        const bool header = StartsWith(text, "BUILD ") || StartsWith(text, "LAYOUT ") || StartsWith(text, "COMMENT ");
        if (header && !current.entries.empty())
            return Fail("a " + text.substr(0, text.find(' ')) + " line after the columns of its version");
        if (StartsWith(text, "BUILD "))
            return BuildLine(text.substr(6));
        if (StartsWith(text, "LAYOUT ")) {
            std::stringstream hashes(text.substr(7));
            std::string hash;
            while (std::getline(hashes, hash, ','))
                if (!Trim(hash).empty())
                    current.layoutHashes.push_back(Trim(hash));
            return 0;
        }
        if (StartsWith(text, "COMMENT ")) {
            current.comment = Trim(text.substr(8));
            return 0;
        }
        return EntryLine(text);
    }

    int EntryLine(const std::string& text)
    {
        Entry_t entry;
        entry.line = line;
        std::string body = CutComment(text, entry.comment);
        if (!body.empty() && body[0] == '$') {
            const size_t close = body.find('$', 1);
            if (close == std::string::npos)
                return Fail("unclosed annotation in " + body);
            std::stringstream annotations(body.substr(1, close - 1));
            std::string annotation;
            while (std::getline(annotations, annotation, ',')) {
                annotation = Trim(annotation);
                if (annotation == "id")
                    entry.id = true;
                else if (annotation == "relation")
                    entry.relation = true;
                else if (annotation == "noninline")
                    entry.nonInline = true;
                else
                    return Fail("unknown annotation $" + annotation + "$");
            }
            body.erase(0, close + 1);
        }

        size_t end = 0;
        while (end < body.size() && IsNameChar(body[end]))
            ++end;
        entry.name = body.substr(0, end);
        if (entry.name.empty())
            return Fail("not a column line: " + text);
        const Column_t* column = definition.FindColumn(entry.name);
        if (column == nullptr)
            return Fail("column " + entry.name + " is not among the COLUMNS");

        std::string rest = body.substr(end);
        if (!rest.empty() && rest[0] == '<') {
            const size_t close = rest.find('>');
            if (close == std::string::npos)
                return Fail("unclosed size in " + body);
            std::string size = rest.substr(1, close - 1);
            if (!size.empty() && size[0] == 'u') {
                entry.isUnsigned = true;
                size.erase(0, 1);
            }
            entry.bits = SmallNumber(size);
            if (entry.bits != 8 && entry.bits != 16 && entry.bits != 32 && entry.bits != 64)
                return Fail("a size is 8, 16, 32 or 64 (u for unsigned): <" + rest.substr(1, close - 1) + ">");
            const bool integer = column->type == CT_INT || column->type == CT_UINT;
            if (!integer && (entry.bits != 32 || entry.isUnsigned))
                return Fail("only integer columns take a size: " + body);
            rest.erase(0, close + 1);
        }
        if (!rest.empty() && rest[0] == '[') {
            const size_t close = rest.find(']');
            if (close == std::string::npos)
                return Fail("unclosed array length in " + body);
            entry.arrayLength = SmallNumber(rest.substr(1, close - 1));
            if (entry.arrayLength < 1 || entry.arrayLength > CDbdParser::MaxArrayLength)
                return Fail("an array length from 1 to " + std::to_string(CDbdParser::MaxArrayLength) +
                            " was expected: " + body);
            rest.erase(0, close + 1);
        }
        if (!Trim(rest).empty())
            return Fail("unexpected text after the column: " + body);
        current.entries.push_back(entry);
        return 0;
    }

    int FinishLayout()
    {
        // Header lines without columns describe nothing: they are left out.
        if (current.entries.empty())
            return 0;
        if (current.builds.empty() && current.layoutHashes.empty()) {
            line = current.line;
            return Fail("columns without a BUILD or LAYOUT line");
        }
        definition.layouts.push_back(current);
        return 0;
    }

    Definition_t& definition;
    std::string& error;
    Layout_t current;
    int line = 0;
};

} // namespace

int CDbdParser::Parse(const std::string& text, DBD::Definition_t& definition, std::string& error)
{
    error.clear();
    if (text.size() > MaxTextSize) {
        error = "the file is larger than " + std::to_string(MaxTextSize >> 20) + " MiB";
        return -1;
    }
    if (text.find('\0') != std::string::npos) {
        error = "the file holds NUL bytes: not a definition file";
        return -1;
    }
    CParser parser(definition, error);
    return parser.Run(text);
}

int CDbdParser::ParseFile(const std::string& path, DBD::Definition_t& definition, std::string& error)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        error = "cannot be read";
        return -1;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > MaxTextSize) {
        error = "the file is larger than " + std::to_string(MaxTextSize >> 20) + " MiB";
        return -1;
    }
    file.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    if (!file.read(&text[0], size)) {
        error = "cannot be read";
        return -1;
    }
    return Parse(text, definition, error);
}
