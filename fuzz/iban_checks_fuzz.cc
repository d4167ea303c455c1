// Feeds arbitrary text to TestIban, TestCC and DigitStringMod and checks
// their promises: only the documented result codes, remainders within
// range, and for digit texts the same remainder as long division.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "objects/iban/card_check.h"
#include "objects/iban/digit_string_mod.h"
#include "objects/iban/iban_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const vel::Integer iban = vel::TestIban(text);
  if (iban != 0 && iban != 12 && iban != 13) std::abort();

  const vel::Integer card = vel::TestCC(text);
  if (card != 0 && card != 1 && card != 12 && card != 13) std::abort();

  // The first eight bytes choose a divisor, the rest is the digit text.
  int64_t divisor = 97;
  std::string_view digits = text;
  if (size >= 8) {
    uint64_t raw = 0;
    for (size_t i = 0; i < 8; ++i) raw = raw << 8 | data[i];
    divisor = static_cast<int64_t>(raw >> 1);
    digits.remove_prefix(8);
  }
  const int64_t remainder = vel::DigitStringMod(digits, divisor);
  if (divisor < 1) {
    if (remainder != 0) std::abort();
    return 0;
  }
  if (remainder < 0 || remainder >= divisor) std::abort();
  bool all_digits = true;
  for (char c : digits) all_digits &= c >= '0' && c <= '9';
  if (all_digits) {
    unsigned __int128 expected = 0;
    for (char c : digits) {
      expected = (expected * 10 + static_cast<unsigned>(c - '0')) %
                 static_cast<unsigned __int128>(divisor);
    }
    if (static_cast<int64_t>(expected) != remainder) std::abort();
  }
  return 0;
}
