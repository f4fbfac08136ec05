#include "RecordLayout.h"

namespace DBD {

int64_t RecordLayout_t::FieldCount() const
{
    int64_t count = 0;
    for (const Field_t& field : fields)
        count += field.bytes == 8 ? 2 : 1;
    return count;
}

int64_t RecordLayout_t::RecordSize() const
{
    int64_t size = 0;
    for (const Field_t& field : fields)
        size += field.bytes;
    return size;
}

} // namespace DBD
