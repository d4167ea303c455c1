// A data package from a central-bank file, without a compiler: the bank
// file is read and checked as for a release of the build, and its records
// and release description fill the release slot of a copy of the package
// template (objects/data/release_slot.h). The package answers with the
// current edition of the check-digit methods.
#ifndef VEL_TOOLS_BUILD_BANKDATA_PACKAGE_BUILD_H_
#define VEL_TOOLS_BUILD_BANKDATA_PACKAGE_BUILD_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objects/data/release_info.h"
#include "tools/build_bankdata/bank_file.h"
#include "tools/build_bankdata/release_description.h"

namespace vel {

struct PackageBuildRequest {
  // The central bank's file: its name as the user gave it (for messages and
  // the date) and its content.
  std::string bank_file_name;
  std::string_view bank_text;
  // The date of the bank data; without it the first eight digits in a row
  // of the file name that form a date (blz_20220905.txt: 5 September 2022).
  std::optional<ReleaseDate> bank_data_date;
  // The quarter of validity; without it the quarter whose validity period
  // contains the date of the bank data.
  std::optional<int32_t> year;
  std::optional<int32_t> quarter;
  int32_t revision = 1;  // 0..9
  ReleaseDate build_date{};  // today
  // Accept a file of 168-character records, which has no IBAN rules.
  bool without_iban_rules = false;
};

struct PackageBuildResult {
  // "SERVyymm.lbd" from the year and month of the bank data.
  std::string package_name;
  // The bytes of the package.
  std::string image;
  ReleaseDescription description;
  std::string version_text;
  size_t banks = 0;
  // Banks whose IBAN rule is newer than the engine (answer "*1").
  std::vector<UnknownRuleBank> unknown_rule_banks;
};

// Reads the whole regular file `path` of at most `max_size` bytes into
// `content`. False with "<path>: <reason>" in `error` otherwise.
bool ReadInputFile(const std::string& path, size_t max_size, std::string* content,
                   std::string* error);

// The first run of eight digits in the last path component of `file_name`
// that is a date YYYYMMDD of 1990..2099; nullopt when there is none.
std::optional<ReleaseDate> BankDataDateOfFileName(std::string_view file_name);

// Builds the package. False with a reason in `error` ("<file>:<line>:
// <what>" for a fault in the bank file), and `result` unchanged, when the
// file is malformed, has no IBAN rules and `without_iban_rules` is not set,
// has no date (neither given nor in its name), when year, quarter and date
// do not agree, or when `template_image` is not a package template of this
// version.
bool BuildPackage(std::string_view template_image, const PackageBuildRequest& request,
                  PackageBuildResult* result, std::string* error);

}  // namespace vel

#endif  // VEL_TOOLS_BUILD_BANKDATA_PACKAGE_BUILD_H_
