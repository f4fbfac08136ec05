#pragma once
#include <map>

namespace DBCField {
class CField;
// One table's fields by position; the field manager owns the objects.
using FieldMap = std::map<int, CField*>;
} // namespace DBCField
