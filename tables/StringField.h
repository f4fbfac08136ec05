#pragma once
#include "Field.h"

#include <vector>

namespace DBCField {

// Field type "string": an offset into the DBC string block.
class CStringField : public CField {
public:
    explicit CStringField(const FieldInfo_t& info);
    ~CStringField() override;
    int GetText(std::string& text, CFileBuffer& reader, int64_t fieldOffset, int64_t stringBlockOffset) override;

    // The walks call these around reading a file: they drop the string block
    // kept from an earlier file. aligned says the walk keeps the reader at
    // fieldOffset at the start of every field (no cstring fields, undefined
    // columns exactly 4 bytes wide), so it need not be asked where it is.
    void BeginWalk(bool aligned);
    void EndWalk();
    // The same for every string field among fields (null entries allowed).
    static void BeginWalks(const std::vector<CField*>& fields, bool aligned);
    static void EndWalks(const std::vector<CField*>& fields);

private:
    bool LoadCache(const CFileBuffer& reader, int64_t stringBlockOffset);
    void ResetCache();

    // Every seek of the reader drops its read buffer, and a string cell
    // would cost two: the string block is read once per walk instead and the
    // reader only moved back when it is not already behind the field.
    const CFileBuffer* cachedReader = nullptr;
    std::string cachedName;
    int64_t cacheStart = -1;
    bool cacheValid = false;
    bool aligned = false;
    std::string cache;   // the file from cacheStart to its end
};

} // namespace DBCField
