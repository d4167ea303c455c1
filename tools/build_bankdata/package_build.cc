/*
 * Builds a data package: ReadInputFile loads an input with a size cap, and BuildPackage turns the
 * bank file's text into a package image. BuildPackage takes the bank-data date from the request or
 * from an eight-digit date in the file name. It fills a ReleaseDescription whose year and quarter
 * come from that date unless overridden, and refuses files without IBAN rules unless asked. After
 * validating the description, it puts the encoded bank block into a copy of the template. `result`
 * is written only after every step has succeeded.
 */
#include "tools/build_bankdata/package_build.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/regular_file.h"
#include "base/text_util.h"
#include "objects/data/release_slot.h"
#include "tools/build_bankdata/release_writer.h"

namespace vel {

namespace {

// Two-digit year and month, e.g. a date in September 2013 gives "SERV1309.lbd"; BuildPackage takes
// characters 4..7 ("1309") as the release id.
std::string PackageNameOf(const ReleaseDate& date) {
  char name[32];
  std::snprintf(name, sizeof name, "SERV%02d%02d.lbd", date.year % 100, date.month);
  return name;
}

}  // namespace

bool ReadInputFile(const std::string& path, size_t max_size, std::string* content,
                   std::string* error) {
  const int fd = OpenRegularFile(path.c_str());
  // A failure with EINVAL is reported as "not a regular file"; any other errno is reported by its
  // strerror text.
  if (fd < 0) {
    *error = path + ": " +
             (errno == EINVAL ? std::string("not a regular file") : std::strerror(errno));
    return false;
  }
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    // The check comes before appending, so the text never exceeds `max_size`; a file of exactly
    // `max_size` bytes is accepted.
    if (text.size() + static_cast<size_t>(n) > max_size) {
      *error = path + ": larger than " + std::to_string(max_size) + " bytes";
      ::close(fd);
      return false;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  *content = std::move(text);
  return true;
}

std::optional<ReleaseDate> BankDataDateOfFileName(std::string_view file_name) {
  // Only the base name is searched, so digits in directory names are ignored.
  const size_t slash = file_name.rfind('/');
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  for (size_t start = 0; start + 8 <= file_name.size(); ++start) {
    const std::string_view digits = file_name.substr(start, 8);
    // The eight digits must not be part of a longer run of digits: "blz_20130909.txt" matches at
    // index 4, while "123456789" matches nowhere.
    const bool bounded =
        (start == 0 || !AllDigits(file_name.substr(start - 1, 1))) &&
        (start + 8 == file_name.size() || !AllDigits(file_name.substr(start + 8, 1)));
    if (!bounded || !AllDigits(digits)) continue;
    const std::string iso = std::string(digits.substr(0, 4)) + "-" +
                            std::string(digits.substr(4, 2)) + "-" +
                            std::string(digits.substr(6, 2));
    ReleaseDate date;
    // The first run that parses as a date within 1990..2099 wins; other runs are skipped.
    if (ParseReleaseDate(iso, &date) && date.year >= 1990 && date.year <= 2099) return date;
  }
  return std::nullopt;
}

bool BuildPackage(std::string_view template_image, const PackageBuildRequest& request,
                  PackageBuildResult* result, std::string* error) {
  PackageBuildResult built;
  ReleaseDescription& description = built.description;
  const std::optional<ReleaseDate> date =
      request.bank_data_date ? request.bank_data_date
                             : BankDataDateOfFileName(request.bank_file_name);
  if (!date) {
    *error = request.bank_file_name +
             ": the file name carries no date (YYYYMMDD); give the date of the bank "
             "data (velcheck: --date YYYY-MM-DD)";
    return false;
  }
  if (request.revision < 0 || request.revision > 9) {
    *error = "the revision must be 0 to 9";
    return false;
  }
  description.bank_data_date = *date;
  description.build_date = request.build_date;
  // Year and quarter follow from the bank-data date; explicit overrides replace them, and the
  // quarter is range-checked only afterwards.
  QuarterOfDate(*date, &description.year, &description.quarter);
  if (request.year) description.year = *request.year;
  if (request.quarter) description.quarter = *request.quarter;
  if (description.quarter < 1 || description.quarter > 4) {
    *error = "the quarter must be 1 to 4";
    return false;
  }
  description.revision = request.revision;
  description.method_edition = MethodEdition::k2026;

  std::vector<TBankRecord> records;
  bool iban_rules = false;
  if (!ReadBankFile(request.bank_file_name, request.bank_text, &records, error,
                    &iban_rules)) {
    return false;
  }
  if (!iban_rules && !request.without_iban_rules) {
    *error = request.bank_file_name + ": " + kMissingIbanRulesReason;
    return false;
  }
  description.iban_rules = iban_rules;
  // An empty text means the description is acceptable.
  const std::string problem = ReleaseDescriptionProblem(description);
  if (!problem.empty()) {
    *error = problem;
    return false;
  }

  built.package_name = PackageNameOf(*date);
  built.version_text = VersionText(description);
  const std::string id = built.package_name.substr(4, 4);
  // `info` holds pointers into `id` and `built.version_text`; these must not change before
  // FillPackageTemplate has used them.
  ReleaseInfo info{};
  info.id = id.c_str();
  info.version_text = built.version_text.c_str();
  info.year = description.year;
  info.quarter = description.quarter;
  info.revision = description.revision;
  info.build_date = description.build_date;
  info.bank_data_date = description.bank_data_date;
  info.valid_from = ValidFrom(description.year, description.quarter);
  info.valid_until = ValidUntil(description.year, description.quarter);
  info.method_edition = description.method_edition;
  info.iban_rules = description.iban_rules;

  // The template is filled in a copy, so `template_image` and `result` stay untouched when filling
  // fails.
  built.image = std::string(template_image);
  std::string reason;
  if (!FillPackageTemplate(&built.image, info, EncodeBankBlock(records), &reason)) {
    *error = "package template: " + reason;
    return false;
  }
  // Counts the bank records, one per bank code.
  built.banks = records.size();
  built.unknown_rule_banks = BanksWithUnknownRules(records);
  *result = std::move(built);
  return true;
}

}  // namespace vel
