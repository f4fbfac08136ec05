#pragma once
#include <string_view>

#include "RecordLayout.h"

namespace MPQData {
class CDBCHeader;
}

// A layout guessed from a DBC table's own records, for tables no definition
// describes. Fields are 4 bytes wide where the record size allows (1 or 2
// where the header says so). A field whose every value is 0 or the start of
// a string in the string block is a string (unless its values are only 0
// and 1); one whose values read as plausible floats (and so not as small
// integers) is a float; the rest are integers. Every title ends in "?".
namespace LayoutInference {

// At most this many fields beyond the file's own bytes: client tables have a
// few hundred, and a guess from a file without records has nothing to go by.
const int64_t ColumnsWithoutData = 4096;

DBD::RecordLayout_t Infer(std::string_view file, const MPQData::CDBCHeader& header);

} // namespace LayoutInference
