// Reading the bank answers of the account-check library that come as coded
// texts: the check-digit method number, the change information and the
// extended version text.
#ifndef VEL_TOOLS_VELCHECK_BANK_DETAILS_H_
#define VEL_TOOLS_VELCHECK_BANK_DETAILS_H_

#include <optional>
#include <string>
#include <string_view>

#include "objects/check/method_code.h"

namespace vel {

// MethodCode, the code of a check-digit method number, comes from
// objects/check/method_code.h.

struct BankChange {
  char mark = 'U';          // A added, D deleted, M modified, U unchanged
  bool deletion_announced = false;
  std::string successor;    // eight digits; "00000000" when none
  bool has_successor() const { return successor != "00000000"; }
};

// Reads the change information "|M|001|12345678|$|". Nullopt when the text
// has another form (for example the empty answer for an unknown bank).
std::optional<BankChange> ParseBankChange(std::string_view text);

// "added", "deleted", "modified", "unchanged", or "unknown".
const char* ChangeMarkName(char mark);

struct VersionDetails {
  std::string text;
  int year = 0;
  int quarter = 0;
  int revision = 0;
  std::string valid_from;   // "dd.mm.yy" as given
  std::string valid_until;
  bool flag1 = false;
  bool flag2 = false;
};

// Reads "text~year~quarter~revision~from~until~flag1~flag2~~". Nullopt for
// any other form.
std::optional<VersionDetails> ParseVersionExtended(std::string_view text);

// "dd.mm.yy" as "yyyy-mm-dd" (years 70..99 in the 1900s, else the 2000s);
// nullopt for any other form.
std::optional<std::string> ShortDateToIso(std::string_view date);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_BANK_DETAILS_H_
