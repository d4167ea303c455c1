/*
 * Turns a bank code and account number into a BIC, or an error text, by the rule whose number
 * selects a routine from the table at the end of the file. Each rule routine first rewrites the
 * bank code or account held by reference in the RuleContext, then usually ends in the shared
 * standard step that asks DetermineBic for the result. The routines draw on the mapping tables,
 * sub-account correction, branch bank codes and digit helpers. The caller sees every rewrite,
 * because the context's fields are references. FindRuleRoutine is the only entry point outside
 * this file.
 */
#include "objects/iban/rule_routines.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "objects/check/check_digits.h"
#include "objects/iban/account_text.h"
#include "objects/iban/branch_table.h"
#include "objects/iban/iban_rules.h"
#include "objects/iban/rule_table_data.h"

namespace vel {

namespace {

// The steps the rules are assembled from.

std::string Standard(RuleContext& c) {
  // Passes true as DetermineBic's last argument; StandardWithoutTest differs only in passing
  // false.
  return DetermineBic(c.check_class, c.bank_code, c.account, true);
}

std::string StandardWithoutTest(RuleContext& c) {
  return DetermineBic(c.check_class, c.bank_code, c.account, false);
}

// Any result beginning with '*' is an error text. An empty result is not an error.
bool IsError(std::string_view result) {
  return !result.empty() && result.front() == '*';
}

// After a successful standard step the rule prescribes the BIC.
std::string ThenBic(std::string result, std::string_view bic) {
  // An error from the standard step passes through unchanged. Otherwise its BIC is dropped for the
  // prescribed one, so the standard step still runs only to refuse bad accounts.
  if (IsError(result)) return result;
  return std::string(bic);
}

std::string Refuse() { return kRuleRefused; }

// The bank code becomes the branch bank code of the account's first three
// digits; an unknown prefix leaves an empty bank code, which the standard
// step reports as an unknown bank.
void UseBranchBankCode(RuleContext& c) {
  c.bank_code = GetHvbBlz0(DigitsFromTo(c.account, 1, 3));
}

// Sub-account correction: false (with the error in `error`) when the
// correction refuses the account.
bool CorrectSubAccount(RuleContext& c, std::string& error) {
  // On refusal the account is left as it was and the error text is handed back. On success the
  // corrected account replaces it for the following steps.
  std::string corrected = CorrectSub(c.bank_code, c.account);
  if (IsError(corrected)) {
    error = std::move(corrected);
    return false;
  }
  c.account = std::move(corrected);
  return true;
}

// Digits `first` to `last` read as a number; a part that is not a number
// reads as 0.
int64_t NumberFromTo(std::string_view account, size_t first, size_t last) {
  // Positions are 1-based and inclusive. For example, digits 4 to 10 of "0998000000" are
  // "8000000", which reads as 8000000.
  const std::string_view digits = DigitsFromTo(account, first, last);
  if (digits.empty()) return 0;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Codes 0 to 10 count as a pass; a negative code or one above 10 fails.
bool TestPasses(int code) { return code >= 0 && code <= 10; }

// Replaces the bank code `from` by `to`; returns whether it matched.
bool ReplaceBankCode(RuleContext& c, std::string_view from,
                     std::string_view to) {
  // The returned flag lets a rule such as Rule43 prescribe a BIC only when the bank code was
  // actually replaced.
  if (c.bank_code != from) return false;
  c.bank_code.assign(to);
  return true;
}

// Replaces the account `from` by `to`.
void ReplaceAccount(RuleContext& c, std::string_view from,
                    std::string_view to) {
  if (c.account == from) c.account.assign(to);
}

// The rules, by number.

std::string Rule0(RuleContext& c) { return Standard(c); }

std::string Rule1(RuleContext&) { return Refuse(); }

std::string Rule2(RuleContext& c) {
  // Refuses when digits 8 and 9 are "86", or when digit 8 is '6'.
  if (DigitsFromTo(c.account, 8, 9) == "86" || DigitAt(c.account, 8) == '6') {
    return Refuse();
  }
  return Standard(c);
}

std::string Rule3(RuleContext& c) {
  if (c.account == "6161604670") return Refuse();
  return Standard(c);
}

std::string Rule4(RuleContext& c) {
  MapAccount(kRule4Accounts, c.account);
  return Standard(c);
}

std::string Rule5(RuleContext& c) {
  // The refusals come first, before the mapping and the correction can change the account. The
  // table lookup then uses the original bank code, which Rule5 never replaces.
  if (c.bank_code == "50040033") return Refuse();
  const int64_t tail = NumberFromTo(c.account, 4, 10);
  // For example, "0998000000" has "099" in front and 8000000 in digits 4 to 10, so it is refused
  // at any bank code in kRule5BankCodes.
  if (StartsWith(c.account, "099") && tail >= 8000000 && tail <= 9499999 &&
      kRule5BankCodes.Contains(c.bank_code)) {
    return Refuse();
  }
  MapBankAccount(kRule5Accounts, c.bank_code, c.account);
  std::string error;
  if (!CorrectSubAccount(c, error)) return error;
  std::string result = Standard(c);
  // Only a successful result is overridden. For example, at bank code 30040000 digit 4 is '4' and
  // digits 4 to 6 are "400", so the result becomes COBADEFFXXX; a bank code with "411" there keeps
  // the standard result.
  if (!IsError(result) && DigitAt(c.bank_code, 4) == '4' &&
      DigitsFromTo(c.bank_code, 4, 6) != "411") {
    result = "COBADEFFXXX";
  }
  return result;
}

std::string Rule6(RuleContext& c) {
  MapAccount(kRule6Accounts, c.account);
  return Standard(c);
}

std::string Rule7(RuleContext& c) {
  MapAccount(kRule7Accounts, c.account);
  return Standard(c);
}

std::string Rule8(RuleContext& c) {
  c.bank_code = "50020200";
  return ThenBic(Standard(c), "BHFBDEFF500");
}

std::string Rule9(RuleContext& c) {
  // Only a 10-character account is rewritten: digits 5 to 10 of a longer
  // one would drop its last digits and name another account.
  if (c.bank_code == "68351976" && c.account.size() == 10 &&
      StartsWith(c.account, "1116")) {
    // For example, "1116123456" becomes "3047" + "123456" = "3047123456". The bank code is tested
    // before the next line replaces it.
    c.account = "3047" + std::string(DigitsFromTo(c.account, 5, 10));
  }
  c.bank_code = "68351557";
  return ThenBic(Standard(c), "SOLADES1SFH");
}

std::string Rule10(RuleContext& c) {
  // The mapping runs before the replacement below, so only accounts given with 50050201 itself are
  // mapped; an account given with 50050222 only has its bank code changed.
  if (c.bank_code == "50050201") MapAccount(kRule10Accounts, c.account);
  ReplaceBankCode(c, "50050222", "50050201");
  return Standard(c);
}

std::string Rule11(RuleContext& c) {
  MapAccount(kRule11Accounts, c.account);
  return Standard(c);
}

std::string Rule12(RuleContext& c) {
  c.bank_code = "50050000";
  return ThenBic(Standard(c), "HELADEFFXXX");
}

std::string Rule13(RuleContext& c) {
  c.bank_code = "30050000";
  return ThenBic(Standard(c), "WELADEDDXXX");
}

std::string Rule14(RuleContext& c) {
  c.bank_code = "30060601";
  return ThenBic(Standard(c), "DAAEDEDDXXX");
}

std::string Rule15(RuleContext& c) {
  MapAccount(kRule15Accounts, c.account);
  return Standard(c);
}

std::string Rule16(RuleContext& c) {
  ReplaceAccount(c, "0000300000", "0018128012");
  return Standard(c);
}

std::string Rule17(RuleContext& c) {
  MapAccount(kRule17Accounts, c.account);
  return Standard(c);
}

std::string Rule18(RuleContext& c) {
  MapAccount(kRule18Accounts, c.account);
  return Standard(c);
}

std::string Rule19(RuleContext& c) {
  c.bank_code = "50120383";
  return ThenBic(Standard(c), "DELBDE33XXX");
}

std::string Rule20(RuleContext& c) {
  if (c.bank_code == "10020000") return Refuse();
  if (c.bank_code == "50070010") ReplaceAccount(c, "0000009999", "0092777202");
  if (c.bank_code == "76026000") {
    // Both tests run against bank code 76026000. The account is refused when it passes test 6 but
    // fails test 63.
    const bool passes_63 = TestPasses(TestByRule(c.bank_code, c.account, 63));
    const bool passes_06 = TestPasses(TestByRule(c.bank_code, c.account, 6));
    if (passes_06 && !passes_63) return Refuse();
  }
  // Six leading zeros refuse the account. Four or five leading zeros switch it to the shifted
  // reading, so "0000123456" becomes "0012345600" before the sub-account correction sees it.
  if (StartsWith(c.account, "000000")) return Refuse();
  if (StartsWith(c.account, "0000")) c.account = ShiftedReading(c.account);
  std::string error;
  if (!CorrectSubAccount(c, error)) return error;
  return Standard(c);
}

std::string Rule21(RuleContext& c) {
  c.bank_code = "36020030";
  return ThenBic(Standard(c), "NBAGDE3EXXX");
}

std::string Rule22(RuleContext& c) {
  ReplaceAccount(c, "0001111111", "2222200000");
  return Standard(c);
}

std::string Rule23(RuleContext& c) {
  ReplaceAccount(c, "0000000700", "1000700800");
  return Standard(c);
}

std::string Rule24(RuleContext& c) {
  MapAccount(kRule24Accounts, c.account);
  return Standard(c);
}

std::string Rule25(RuleContext& c) {
  c.bank_code = "60050101";
  return Standard(c);
}

std::string Rule26(RuleContext& c) {
  if (c.account == "0000055111" || c.account == "0008090100") {
    return StandardWithoutTest(c);
  }
  return Standard(c);
}

std::string Rule27(RuleContext& c) {
  if (c.account == "0000003333" || c.account == "0000004444") {
    return StandardWithoutTest(c);
  }
  return Standard(c);
}

std::string Rule28(RuleContext& c) {
  ReplaceBankCode(c, "25050299", "25050180");
  return Standard(c);
}

std::string Rule29(RuleContext& c) {
  // Removes digit 4 and pads a zero in front, so the length stays the same. For example,
  // "1230456789" becomes "123456789" and then "0123456789".
  if (DigitAt(c.account, 1) != '0' && DigitAt(c.account, 4) == '0') {
    c.account.erase(3, 1);
    c.account.insert(0, 1, '0');
  }
  return Standard(c);
}

std::string Rule30(RuleContext& c) {
  if (kRule30Accounts.Contains(c.account)) return StandardWithoutTest(c);
  return Standard(c);
}

std::string Rule31(RuleContext& c) {
  // Only accounts with a nonzero first digit reach UseBranchBankCode, which reads digits 1 to 3 as
  // the branch prefix.
  if (DigitAt(c.account, 1) == '0') return Refuse();
  UseBranchBankCode(c);
  return Standard(c);
}

std::string Rule32(RuleContext& c) {
  if (StartsWith(c.account, "08")) return Refuse();
  // An account with a leading zero keeps its given bank code. Accounts beginning "08" have already
  // been refused.
  if (DigitAt(c.account, 1) != '0') UseBranchBankCode(c);
  return Standard(c);
}

std::string Rule33(RuleContext& c) {
  MapAccount(kRule33Accounts, c.account);
  // The test reads the account after mapping, so a mapped account decides by its new first digit.
  if (DigitAt(c.account, 1) != '0') UseBranchBankCode(c);
  return Standard(c);
}

std::string Rule34(RuleContext& c) {
  if (StartsWith(c.account, "08")) return Refuse();
  MapAccount(kRule34Accounts, c.account);
  if (DigitAt(c.account, 1) != '0') UseBranchBankCode(c);
  return Standard(c);
}

std::string Rule35(RuleContext& c) {
  if (StartsWith(c.account, "08")) return Refuse();
  MapAccount(kRule35Accounts, c.account);
  if (DigitAt(c.account, 1) != '0') UseBranchBankCode(c);
  return Standard(c);
}

std::string Rule36(RuleContext& c) {
  static constexpr std::array<std::array<std::string_view, 2>, 7> kRefused = {{
      {"0000000000", "0000099999"},
      {"0000900000", "0029999999"},
      {"0060000000", "0099999999"},
      {"0900000000", "0999999999"},
      {"2000000000", "2999999999"},
      {"7100000000", "8499999999"},
      {"8600000000", "8999999999"},
  }};
  for (const auto& range : kRefused) {
    if (TextBetween(c.account, range[0], range[1])) return Refuse();
  }
  // The bank code is replaced for every account that was not refused, whether or not it is shifted
  // below.
  c.bank_code = "21050000";
  // Shifting by three places keeps digits 4 to 10 only; a longer account
  // would lose its last digits, so it goes to the standard step unchanged.
  if (c.account.size() == 10 && StartsWith(c.account, "0000")) {
    // For example, "0000123456" passes the refusal ranges, since it lies above "0000099999", and
    // becomes "0123456" + "000" = "0123456000".
    c.account = std::string(DigitsFromTo(c.account, 4, 10)) + "000";
  }
  return Standard(c);
}

std::string Rule37(RuleContext& c) {
  ReplaceBankCode(c, "20110700", "30010700");
  return Standard(c);
}

std::string Rule38(RuleContext& c) {
  const bool merged = c.bank_code == "26691213" ||
                      c.bank_code == "28591579" || c.bank_code == "25090300";
  if (merged) c.bank_code = "28590075";
  std::string result = Standard(c);
  // Only accounts at one of the three listed bank codes get the fixed BIC; the others keep the
  // standard result.
  return merged ? ThenBic(std::move(result), "GENODEF1LER") : result;
}

std::string Rule39(RuleContext& c) {
  if (kRule39BankCodes.Contains(c.bank_code)) c.bank_code = "28020050";
  return Standard(c);
}

std::string Rule40(RuleContext& c) {
  c.bank_code = "68052328";
  return ThenBic(Standard(c), "SOLADES1STF");
}

std::string Rule41(RuleContext& c) {
  // Both fields are overwritten for the caller, and the BIC is returned without the standard step,
  // so this account is never tested.
  if (c.bank_code == "62220000") {
    c.bank_code = "50060400";
    c.account = "0000011404";
    return "GENODEFFXXX";
  }
  return Standard(c);
}

std::string Rule42(RuleContext& c) {
  // Together with the next test, only accounts beginning with exactly two zeros go on.
  if (StartsWith(c.account, "000")) return Refuse();
  if (!StartsWith(c.account, "00")) return Refuse();
  // Accounts whose digits 6 to 10 fall between "00000" and "00999" are refused. Of the rest, those
  // with a zero at digit 6 are accepted; the others are accepted only in the two listed ranges.
  if (TextBetween(DigitsFromTo(c.account, 6, 10), "00000", "00999")) {
    return Refuse();
  }
  if (DigitAt(c.account, 6) == '0') return Standard(c);
  if (TextBetween(c.account, "0050462000", "0050463999") ||
      TextBetween(c.account, "0050469000", "0050469999")) {
    return Standard(c);
  }
  return Refuse();
}

std::string Rule43(RuleContext& c) {
  const bool merged = ReplaceBankCode(c, "60651070", "66650085");
  std::string result = Standard(c);
  return merged ? ThenBic(std::move(result), "PZHSDE66XXX") : result;
}

std::string Rule44(RuleContext& c) {
  ReplaceAccount(c, "0000000202", "0002282022");
  return Standard(c);
}

std::string Rule45(RuleContext& c) {
  // The bank code is kept; a successful result is always replaced by this BIC.
  return ThenBic(Standard(c), "ESSEDE5FXXX");
}

std::string Rule46(RuleContext& c) {
  c.bank_code = "31010833";
  return Standard(c);
}

std::string Rule47(RuleContext& c) {
  // For example, "0012345678" has a nonzero third digit and is read shifted as "1234567800";
  // "0001234567" stays as it is.
  if (StartsWith(c.account, "00") && DigitAt(c.account, 3) != '0') {
    c.account = ShiftedReading(c.account);
  }
  return Standard(c);
}

std::string Rule48(RuleContext& c) {
  const bool merged = c.bank_code == "10120800" ||
                      c.bank_code == "27010200" || c.bank_code == "60020300";
  if (merged) c.bank_code = "36010200";
  std::string result = Standard(c);
  return merged ? ThenBic(std::move(result), "VONEDE33XXX") : result;
}

std::string Rule49(RuleContext& c) {
  MapAccount(kRule49Accounts, c.account);
  // Only a 10-character account is rotated: a longer one would lose its
  // last digits and yield the IBAN of another account. The standard step
  // reports it instead.
  if (c.account.size() == 10 && DigitAt(c.account, 5) == '9') {
    // For example, "0000912345" becomes "912345" + "0000" = "9123450000", which then skips the
    // test in the standard step.
    c.account = std::string(DigitsFromTo(c.account, 5, 10)) +
                std::string(DigitsFromTo(c.account, 1, 4));
    return StandardWithoutTest(c);
  }
  return Standard(c);
}

std::string Rule50(RuleContext& c) {
  ReplaceBankCode(c, "28252760", "28550000");
  return Standard(c);
}

std::string Rule51(RuleContext& c) {
  MapAccount(kRule51Accounts, c.account);
  return Standard(c);
}

std::string Rule52(RuleContext& c) {
  // An account with no entry for this bank code is refused, not passed through.
  if (!MapBankAccount(kRule52Accounts, c.bank_code, c.account)) {
    return Refuse();
  }
  c.bank_code = "60050101";
  return ThenBic(Standard(c), "SOLADEST600");
}

std::string Rule53(RuleContext& c) {
  const bool mapped = MapBankAccount(kRule53Accounts, c.bank_code, c.account);
  // Only a mapped account moves to 60050101 and gets the fixed BIC; the others keep their bank
  // code and the standard result.
  if (mapped) c.bank_code = "60050101";
  std::string result = Standard(c);
  return mapped ? ThenBic(std::move(result), "SOLADEST600") : result;
}

std::string Rule54(RuleContext& c) {
  MapAccount(kRule54Accounts, c.account);
  return Standard(c);
}

// FindRuleRoutine indexes this array by rule number, so each routine must sit at the position of
// its own number.
constexpr std::array<RuleRoutine, kHighestIbanRule + 1> kRoutines = {
    Rule0,  Rule1,  Rule2,  Rule3,  Rule4,  Rule5,  Rule6,  Rule7,  Rule8,
    Rule9,  Rule10, Rule11, Rule12, Rule13, Rule14, Rule15, Rule16, Rule17,
    Rule18, Rule19, Rule20, Rule21, Rule22, Rule23, Rule24, Rule25, Rule26,
    Rule27, Rule28, Rule29, Rule30, Rule31, Rule32, Rule33, Rule34, Rule35,
    Rule36, Rule37, Rule38, Rule39, Rule40, Rule41, Rule42, Rule43, Rule44,
    Rule45, Rule46, Rule47, Rule48, Rule49, Rule50, Rule51, Rule52, Rule53,
    Rule54,
};

}  // namespace

RuleRoutine FindRuleRoutine(int number) {
  // Negative numbers and numbers above kHighestIbanRule give nullptr, which the caller must check
  // before calling.
  if (number < 0 || number > kHighestIbanRule) return nullptr;
  return kRoutines[static_cast<size_t>(number)];
}

}  // namespace vel
