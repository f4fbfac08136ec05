#include "StringField.h"

#include "FileBuffer.h"

#include <climits>
#include <cstring>

namespace DBCField {

namespace {

// Offsets the reader cannot address fail it, as a bad seek does.
void SeekTo(CFileBuffer& reader, int64_t offset)
{
    reader.SeekBeg(offset < 0 || offset > INT_MAX ? -1 : static_cast<int>(offset));
}

// String blocks up to this size are kept in memory for a walk.
const int64_t MaxCachedBlock = int64_t(64) << 20;

} // namespace

CStringField::CStringField(const FieldInfo_t& info) : CField(info)
{
    fieldType = FT_STRING;
}

CStringField::~CStringField() = default;

void CStringField::ResetCache()
{
    cachedReader = nullptr;
    cachedName.clear();
    cacheStart = -1;
    cacheValid = false;
    std::string().swap(cache);
}

void CStringField::BeginWalk(bool walkAligned)
{
    ResetCache();
    aligned = walkAligned;
}

void CStringField::EndWalk()
{
    ResetCache();
    aligned = false;
}

void CStringField::BeginWalks(const std::vector<CField*>& fields, bool walkAligned)
{
    for (CField* field : fields)
        if (field && field->fieldType == FT_STRING)
            static_cast<CStringField*>(field)->BeginWalk(walkAligned);
}

void CStringField::EndWalks(const std::vector<CField*>& fields)
{
    for (CField* field : fields)
        if (field && field->fieldType == FT_STRING)
            static_cast<CStringField*>(field)->EndWalk();
}

bool CStringField::LoadCache(const CFileBuffer& reader, int64_t stringBlockOffset)
{
    if (cachedReader == &reader && cacheStart == stringBlockOffset && cachedName == reader.Name())
        return cacheValid;
    ResetCache();
    cachedReader = &reader;
    cachedName = reader.Name();
    cacheStart = stringBlockOffset;
    const int64_t size = reader.Size();
    if (stringBlockOffset < 0 || stringBlockOffset > size || size - stringBlockOffset > MaxCachedBlock || size > INT_MAX)
        return false;
    cache.resize(static_cast<size_t>(size - stringBlockOffset));
    cacheValid = reader.ReadAt(stringBlockOffset, &cache[0], cache.size()) == cache.size();
    if (!cacheValid)
        std::string().swap(cache);
    return cacheValid;
}

int CStringField::GetText(std::string& text, CFileBuffer& reader, int64_t fieldOffset, int64_t stringBlockOffset)
{
    text.clear();
    uint32_t offset = 0;
    reader.Read(offset);
    if (reader.IsGood() && LoadCache(reader, stringBlockOffset)) {
        // The same bytes a seek and ReadCString would give, without moving the reader.
        if (offset >= cache.size()) {
            SeekTo(reader, -1);
        } else {
            // Names are short: a plain scan beats memchr's set-up.
            const char* start = cache.data() + offset;
            const char* limit = cache.data() + cache.size();
            const char* end = start;
            while (end != limit && *end != '\0')
                ++end;
            if (end == limit) {
                SeekTo(reader, -1);   // the file ends before the NUL: the read fails
            } else {
                text.assign(start, end);
                if (!aligned && reader.Tell() != fieldOffset + 4)
                    SeekTo(reader, fieldOffset + 4);
            }
        }
        return reader.IsGood() ? 0 : -1;
    }
    SeekTo(reader, stringBlockOffset + offset);
    reader.ReadCString(text);
    // Back to just behind the field, where the walk's bookkeeping says it ends.
    SeekTo(reader, fieldOffset + 4);
    return reader.IsGood() ? 0 : -1;
}

} // namespace DBCField
