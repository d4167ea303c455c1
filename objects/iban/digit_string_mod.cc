#include "objects/iban/digit_string_mod.h"

#include <cstddef>

namespace vel {

namespace {

constexpr size_t kPieceLength = 18;
// Sub-pieces of 9 digits keep every intermediate value below 2^63 as long
// as the divisor is below 2^32.
constexpr size_t kSmallStep = 9;
constexpr uint64_t kSmallDivisorLimit = uint64_t{1} << 32;

constexpr uint64_t PowerOfTen(size_t exponent) {
  uint64_t value = 1;
  for (size_t i = 0; i < exponent; ++i) value *= 10;
  return value;
}

bool AllDigits(std::string_view piece) {
  for (char c : piece) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

uint64_t ReadDigits(std::string_view piece) {
  uint64_t value = 0;
  for (char c : piece) value = value * 10 + static_cast<uint64_t>(c - '0');
  return value;
}

// remainder * 10^len(piece) + value(piece), modulo divisor. `piece` holds
// digits only, or is read as zeros when `as_zeros` is set.
uint64_t Append(uint64_t remainder, std::string_view piece, bool as_zeros,
                uint64_t divisor) {
  if (divisor < kSmallDivisorLimit) {
    while (!piece.empty()) {
      const size_t step = piece.size() < kSmallStep ? piece.size() : kSmallStep;
      const uint64_t value = as_zeros ? 0 : ReadDigits(piece.substr(0, step));
      remainder = (remainder * PowerOfTen(step) + value) % divisor;
      piece.remove_prefix(step);
    }
    return remainder;
  }
  const uint64_t value = as_zeros ? 0 : ReadDigits(piece);
  const unsigned __int128 wide =
      static_cast<unsigned __int128>(remainder) * PowerOfTen(piece.size()) +
      value;
  return static_cast<uint64_t>(wide % divisor);
}

}  // namespace

int64_t DigitStringMod(std::string_view digits, int64_t divisor) {
  if (divisor < 1) return 0;
  const uint64_t unsigned_divisor = static_cast<uint64_t>(divisor);
  uint64_t remainder = 0;
  while (!digits.empty()) {
    const size_t length =
        digits.size() < kPieceLength ? digits.size() : kPieceLength;
    const std::string_view piece = digits.substr(0, length);
    remainder = Append(remainder, piece, !AllDigits(piece), unsigned_divisor);
    digits.remove_prefix(length);
  }
  return static_cast<int64_t>(remainder);
}

}  // namespace vel
