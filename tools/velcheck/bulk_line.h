// One line of bulk input: a CSV record with the bank code and the account
// number in two of its fields ("BLZ;ACCOUNT" by default).
#ifndef VEL_TOOLS_VELCHECK_BULK_LINE_H_
#define VEL_TOOLS_VELCHECK_BULK_LINE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vel {

// Where the fields are: the delimiter and the 1-based columns.
struct BulkFormat {
  char delimiter = ';';
  size_t blz_column = 1;
  size_t account_column = 2;
};

struct BulkLine {
  enum class Kind {
    kEntry,      // bank code and account number in `blz` and `account`
    kBlank,      // nothing but blanks
    kMalformed,  // `problem` says what is wrong
  };
  Kind kind = Kind::kBlank;
  std::string blz;      // quotes and blanks, tabs and CR around it removed
  std::string account;  // likewise
  std::string problem;
};

// Splits `line` into fields as RFC 4180 does: a field may be written in
// double quotes, inside which the delimiter stands for itself and "" for
// one quote; blanks around a field are removed. A record spans one line.
// Other columns than the two of `format` may hold anything. A line is
// malformed when it has fewer columns than `format` needs, a quoted field
// that is not closed or is followed by more than blanks, or a NUL byte
// (which the C interface would cut off).
BulkLine ParseBulkLine(std::string_view line, const BulkFormat& format = {});

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_BULK_LINE_H_
