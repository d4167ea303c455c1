// One line of bulk input: "BLZ;ACCOUNT".
#ifndef VEL_TOOLS_VELCHECK_BULK_LINE_H_
#define VEL_TOOLS_VELCHECK_BULK_LINE_H_

#include <string_view>

namespace vel {

struct BulkLine {
  enum class Kind {
    kEntry,      // bank code and account number in `blz` and `account`
    kBlank,      // nothing but blanks: skipped without a word
    kMalformed,  // `problem` says what is wrong
  };
  Kind kind = Kind::kBlank;
  std::string_view blz;      // blanks, tabs and CR around it removed
  std::string_view account;  // likewise
  const char* problem = nullptr;
};

// Splits `line` at its one ";". The fields are not checked here: a bank
// code or account number of the wrong form goes to the account check, which
// answers with its own code. A line is malformed when it has no ";", more
// than one, or a NUL byte (which the C interface would cut off).
BulkLine ParseBulkLine(std::string_view line);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_BULK_LINE_H_
