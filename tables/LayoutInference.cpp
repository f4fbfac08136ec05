#include "LayoutInference.h"

#include "DBCHeader.h"
#include "StringBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace LayoutInference {

namespace {

uint32_t Word(std::string_view file, int64_t at)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(file.data() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Floats of everyday magnitudes; the bit patterns of small integers read as
// tiny denormals and fail this.
bool PlausibleFloat(uint32_t bits)
{
    if (bits == 0x80000000u)
        return true;   // -0.0
    float value;
    std::memcpy(&value, &bits, 4);
    const float magnitude = std::fabs(value);
    return std::isfinite(value) && magnitude >= 1e-6f && magnitude <= 1e9f;
}

} // namespace

DBD::RecordLayout_t Infer(std::string_view file, const MPQData::CDBCHeader& header)
{
    DBD::RecordLayout_t layout;
    const int64_t size = static_cast<int64_t>(file.size());
    const int64_t headerSize = header.GetSize();
    const int64_t available = std::max<int64_t>(0, size - headerSize);
    const int64_t fieldCount = header.fieldCount;
    const int64_t recordSize = header.recordSize;
    if (recordSize <= 0)
        return layout;

    // Field widths: what the header's counts say, else 4-byte fields with
    // single bytes for what is left over.
    int width = 4;
    if (fieldCount > 0 && recordSize == fieldCount)
        width = 1;
    else if (fieldCount > 0 && recordSize == 2 * fieldCount)
        width = 2;
    std::vector<int> widths;
    const int64_t limit = ColumnsWithoutData + available;
    for (int64_t offset = 0; offset < recordSize && static_cast<int64_t>(widths.size()) < limit;) {
        const int w = recordSize - offset >= width ? width : 1;
        widths.push_back(w);
        offset += w;
    }

    const int64_t rows = std::min<int64_t>(std::max<int64_t>(header.recordCount, 0), available / recordSize);
    const int64_t stringBlockOffset = headerSize + std::max<int64_t>(header.recordCount, 0) * recordSize;
    CStringBlock strings(file, stringBlockOffset);

    int64_t offset = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        DBD::Field_t field;
        field.bytes = widths[c];
        field.title = "Field_" + std::to_string(c) + "?";
        field.kind = field.bytes == 4 ? DBD::FK_INT : DBD::FK_UINT;
        if (field.bytes == 4) {
            // Offset 1 starts the block's first string in every table, so a
            // column of nothing but 0 and 1 is taken for a flag, not a string.
            bool anyValue = false, beyondOne = false, allStrings = true, allFloats = true;
            for (int64_t r = 0; r < rows && (allStrings || allFloats); ++r) {
                const uint32_t value = Word(file, headerSize + r * recordSize + offset);
                if (value == 0)
                    continue;
                anyValue = true;
                beyondOne = beyondOne || value > 1;
                allStrings = allStrings && strings.IsStringStart(value, header.stringSize);
                allFloats = allFloats && PlausibleFloat(value);
            }
            if (beyondOne && allStrings)
                field.kind = DBD::FK_STRING;
            else if (anyValue && allFloats)
                field.kind = DBD::FK_FLOAT;
        }
        layout.fields.push_back(field);
        offset += field.bytes;
    }
    return layout;
}

} // namespace LayoutInference
