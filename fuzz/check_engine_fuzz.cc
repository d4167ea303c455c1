// Feeds arbitrary bank-code text, account text and method number into
// PrepareDigits and TestByRule and checks what every caller relies on:
// no read outside the texts, digits in range, only the engine's result
// codes, input errors passed through unchanged, and leading zeros of the
// account text without effect.
//
// Input layout: two bytes method number (signed, little-endian), one byte
// bank-code length (low four bits), the bank-code text, then the account
// text (the rest).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "objects/check/check_digits.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

bool IsEngineCode(int code) {
  switch (code) {
    case 0: case 1: case 3: case 4: case 11: case 12: case 13: case 14:
    case 15: case 16: case 17: case 19: case 20: case 21:
      return true;
    default:
      return false;
  }
}

// A copy in a buffer of exactly the text's length, so that the address
// sanitizer sees any read past its end.
struct ExactCopy {
  explicit ExactCopy(const std::uint8_t* data, std::size_t size)
      : bytes(new char[size == 0 ? 1 : size]), length(size) {
    if (size != 0) std::memcpy(bytes.get(), data, size);
  }
  std::string_view view() const { return {bytes.get(), length}; }
  std::unique_ptr<char[]> bytes;
  std::size_t length;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 3) return 0;
  const int method = static_cast<std::int16_t>(
      static_cast<std::uint16_t>(data[0] | (data[1] << 8)));
  std::size_t blz_length = data[2] & 0x0F;
  data += 3;
  size -= 3;
  if (blz_length > size) blz_length = size;
  const ExactCopy blz(data, blz_length);
  const ExactCopy kto(data + blz_length, size - blz_length);

  vel::BankDigits b;
  vel::AccountDigits d;
  const int prepared = vel::PrepareDigits(blz.view(), kto.view(), b, d);
  Require(prepared == 0 || prepared == 11 || prepared == 12 || prepared == 14);
  for (int p = 1; p <= 8; ++p) {
    if (static_cast<std::size_t>(p) > blz_length) Require(b[p] == 0);
  }
  bool all_zero = true;
  for (int p = 1; p <= 10; ++p) {
    Require(d[p] <= 9);
    if (d[p] != 0) all_zero = false;
  }
  Require((prepared == 0) == !all_zero);

  const int result = vel::TestByRule(blz.view(), kto.view(), method);
  Require(IsEngineCode(result));
  if (prepared != 0) Require(result == prepared);

  if (prepared == 0) {
    Require(IsEngineCode(vel::Method13Single(b, d)));
    Require(IsEngineCode(vel::Method63Single(b, d)));
    Require(IsEngineCode(vel::Method76Single(b, d)));
    // The same number written with all ten digits gives the same result.
    std::string padded(10 - kto.length, '0');
    padded.append(kto.view());
    Require(vel::TestByRule(blz.view(), padded, method) == result);
  }
  return 0;
}
