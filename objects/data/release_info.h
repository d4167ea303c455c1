// ReleaseInfo: what the data package knows about the bank-data release it
// carries, for the version text and the version record of the account
// check. One instance per release library, generated at build time from the
// release description (see doc/release_build.md).
#ifndef VEL_OBJECTS_DATA_RELEASE_INFO_H_
#define VEL_OBJECTS_DATA_RELEASE_INFO_H_

#include <cstdint>

#include "base/vel_types.h"
#include "objects/check/method_code.h"

namespace vel {

// A calendar day.
struct ReleaseDate {
  int32_t year;
  int32_t month;  // 1..12
  int32_t day;    // 1..31
};

struct ReleaseInfo {
  // Release id, e.g. "1309"; the data package of the release is SERV<id>.
  const char* id;
  // "Version vom DD.MM.YY (BLZ-Stand: DD.MM.YY) Rev N": the build date, the
  // date of the bank data and the revision. At most 48 characters.
  const char* version_text;
  // Year and quarter (1..4) of the bank-data release.
  int32_t year;
  int32_t quarter;
  // Revision, the number that ends the version text.
  int32_t revision;
  // Build date of the data package and date of the bank data, as written in
  // the version text.
  ReleaseDate build_date;
  ReleaseDate bank_data_date;
  // Validity period of the bank data, from year and quarter: from the
  // Monday after the first Saturday of month 3 * quarter up to the day
  // before the same Monday of the next quarter. Days since 30 December 1899.
  TDate valid_from;
  TDate valid_until;
  // Edition of the check-digit methods the release answers with.
  MethodEdition method_edition;
  // True when the central bank's file carried the IBAN rule of every bank
  // (its 174-character records). A release built from a file without them
  // derives no IBAN by rule: every bank answers "*" with
  // kNoIbanRules (objects/iban/iban_rules.h) instead of applying rule 0.
  bool iban_rules;
};

}  // namespace vel

#endif  // VEL_OBJECTS_DATA_RELEASE_INFO_H_
