// Reader of the central bank's SEPA clearer directory (SCL directory) as a
// ";"-separated text file: a header line naming the columns "BIC", "Name"
// and the scheme columns "SERVICE SCT", "SERVICE COR" (the core direct
// debit, in older files "SERVICE SDD"), "SERVICE COR1" and "SERVICE B2B"
// (any letter case, in any order; other columns such as "SERVICE SCC" are
// ignored), optionally preceded by a line "Gueltig ab / valid from ...",
// then one bank per line. Line ends LF or CRLF; fields may be padded with
// blanks. Flags are 0 or 1. Names are mapped onto the SEPA character set
// and upper-cased.
#ifndef VEL_TOOLS_BUILD_BANKDATA_SCL_FILE_H_
#define VEL_TOOLS_BUILD_BANKDATA_SCL_FILE_H_

#include <string>
#include <string_view>
#include <vector>

#include "objects/sepa/scl_record.h"

namespace vel {

// Reads `content`, the whole file named `file_name` (the name only appears
// in error texts). On success fills `records` sorted by BIC (8-character
// BICs get "XXX") and returns true. The first malformed line stops the
// reading: false with "<file_name>:<line>: <what is wrong>" in `error`
// (a BIC listed twice names the line of its second entry).
bool ReadSclFile(std::string_view file_name, std::string_view content,
                 std::vector<TSclRecord>* records, std::string* error);

// The "SCLDATA" block: every record in the given order.
std::string EncodeSclBlock(const std::vector<TSclRecord>& records);

}  // namespace vel

#endif  // VEL_TOOLS_BUILD_BANKDATA_SCL_FILE_H_
