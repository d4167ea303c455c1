#include "objects/iban/digit_string_mod.h"

#include <array>
#include <cstddef>

#include "base/text_util.h"

namespace vel {

namespace {

constexpr size_t kPieceLength = 18;
// Sub-pieces of 9 digits keep every intermediate value below 2^63 as long
// as the divisor is below 2^32.
constexpr size_t kSmallStep = 9;
constexpr uint64_t kSmallDivisorLimit = uint64_t{1} << 32;

// 10^0 .. 10^18.
constexpr std::array<uint64_t, kPieceLength + 1> kPowersOfTen = [] {
  std::array<uint64_t, kPieceLength + 1> powers{};
  uint64_t value = 1;
  for (uint64_t& power : powers) {
    power = value;
    value *= 10;
  }
  return powers;
}();

constexpr uint64_t PowerOfTen(size_t exponent) {
  return kPowersOfTen[exponent];
}

uint64_t ReadDigits(std::string_view piece) {
  uint64_t value = 0;
  for (char c : piece) value = value * 10 + static_cast<uint64_t>(c - '0');
  return value;
}

// remainder * 10^len(piece) + value(piece), reduced by `reduce` (x mod
// divisor) in sub-pieces of 9 digits. `piece` holds digits only, or is read
// as zeros when `as_zeros` is set. Only for divisors below 2^32.
template <typename Reduce>
uint64_t AppendSmall(uint64_t remainder, std::string_view piece, bool as_zeros,
                     Reduce reduce) {
  while (!piece.empty()) {
    const size_t step = piece.size() < kSmallStep ? piece.size() : kSmallStep;
    const uint64_t value = as_zeros ? 0 : ReadDigits(piece.substr(0, step));
    remainder = reduce(remainder * PowerOfTen(step) + value);
    piece.remove_prefix(step);
  }
  return remainder;
}

// The same for any divisor, with 128-bit intermediates.
uint64_t AppendWide(uint64_t remainder, std::string_view piece, bool as_zeros,
                    uint64_t divisor) {
  const uint64_t value = as_zeros ? 0 : ReadDigits(piece);
  const unsigned __int128 wide =
      static_cast<unsigned __int128>(remainder) * PowerOfTen(piece.size()) +
      value;
  return static_cast<uint64_t>(wide % divisor);
}

uint64_t Append(uint64_t remainder, std::string_view piece, bool as_zeros,
                uint64_t divisor) {
  // The IBAN check divides by 97 on every call; a constant divisor lets the
  // compiler replace the division by multiplications.
  if (divisor == 97) {
    return AppendSmall(remainder, piece, as_zeros,
                       [](uint64_t x) { return x % 97; });
  }
  if (divisor < kSmallDivisorLimit) {
    return AppendSmall(remainder, piece, as_zeros,
                       [divisor](uint64_t x) { return x % divisor; });
  }
  return AppendWide(remainder, piece, as_zeros, divisor);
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
