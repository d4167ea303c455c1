// Feeds arbitrary account texts and treatments to GetIban over the real
// bank directory of release 1309 and checks what every caller relies on:
// no crash or read outside the texts, errors begin with "*", and every IBAN
// that the "*" (rules) or "+" (account test) treatment delivers is a
// German IBAN of 22 characters whose check digits are right.
//
// Input layout: two bytes pick a bank of the directory (little-endian,
// modulo the bank count), one byte the treatment ("*", "+", none, or the
// bank code taken from the input as well) and the formatting flag, then
// the account text (the rest; with the raw form, the bank-code text comes
// first, its length in the low four bits of the treatment byte).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "objects/check/bank_directory.h"
#include "objects/iban/account_text.h"
#include "objects/iban/get_iban.h"
#include "objects/iban/iban_check.h"
#include "objects/iban/iban_test_support.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

const vel::DirectoryCheckClass& CheckClass() {
  static const vel::DirectoryCheckClass* check_class = [] {
    Require(vel::OpenBankDirectory());
    return new vel::DirectoryCheckClass();
  }();
  return *check_class;
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vel::DirectoryCheckClass& check_class = CheckClass();
  if (size < 3) return 0;
  const unsigned pick = data[0] | (unsigned{data[1]} << 8);
  const uint8_t mode = data[2];
  std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const bool formatted = (mode & 0x80) != 0;

  std::string bank_code;
  char treatment = '\0';
  switch ((mode >> 4) & 0x3) {
    case 0: treatment = '*'; break;
    case 1: treatment = '+'; break;
    case 2: treatment = '\0'; break;
    default: {
      const size_t length = mode & 0x0F;
      if (length > rest.size()) return 0;
      bank_code.assign(rest.substr(0, length));
      rest.remove_prefix(length);
      break;
    }
  }
  if (bank_code.empty()) {
    const vel::Integer count = vel::GetBankAnzahl();
    const vel::TBankRecord record =
        vel::GetBankByIndex(static_cast<vel::Integer>(pick % count) + 1);
    bank_code = std::to_string(record.Blz);
    if (treatment != '\0') bank_code.push_back(treatment);
  }

  const std::string result =
      vel::GetIban(check_class, bank_code, rest, formatted);
  Require(!result.empty());
  if (result[0] == '*') return 0;
  // GetIban trims the bank-code text first; the treatment is its ninth
  // character after that.
  const std::string_view trimmed = vel::TrimBlanks(bank_code);
  const bool treated =
      trimmed.size() > 8 && (trimmed[8] == '*' || trimmed[8] == '+');
  if (!treated) return 0;
  const std::string iban = WithoutBlanks(result.substr(0, result.find('~')));
  Require(iban.size() == 22);
  Require(iban[0] == 'D' && iban[1] == 'E');
  for (size_t i = 2; i < iban.size(); ++i) {
    Require(iban[i] >= '0' && iban[i] <= '9');
  }
  Require(vel::TestIban(iban) == 0);
  return 0;
}
