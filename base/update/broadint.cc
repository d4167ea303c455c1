#include "base/update/broadint.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vel {

namespace {

// Multiplication and division work on magnitudes in base 10^9 (nine decimal
// digits per limb): far fewer steps than digit by digit, and the conversion
// from and to the decimal record is a single pass.
constexpr uint32_t kLimbBase = 1000000000u;
constexpr int kDigitsPerLimb = 9;
// A record holds at most 149 digits = 17 limbs; a product needs twice that,
// and the division one more for the normalisation.
constexpr int kMaxLimbs = 2 * 17 + 2;

struct Magnitude {
  std::array<uint32_t, kMaxLimbs> limb{};
  int size = 0;  // limbs in use; 0 means zero

  void Trim() {
    while (size > 0 && limb[size - 1] == 0) --size;
  }
};

constexpr uint32_t kPowersOfTen[kDigitsPerLimb] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

TBroadint EmptyRecord() {
  TBroadint r;
  std::memset(r.digits, kBroadEndMark, sizeof(r.digits));
  r.sign = 0;
  return r;
}

// Number of digit bytes before the first end mark; at most 150 even for a
// damaged record without any end mark.
int RawLength(const TBroadint& a) {
  int n = 0;
  while (n < kBroadDigits && a.digits[n] <= 9) ++n;
  return n;
}

// Significant digits of the magnitude (0 for zero).
int SignificantLength(const TBroadint& a) {
  int n = std::min(RawLength(a), kBroadMaxDigits);
  while (n > 0 && a.digits[n - 1] == 0) --n;
  return n;
}

Magnitude ToMagnitude(const TBroadint& a) {
  Magnitude m;
  const int n = SignificantLength(a);
  for (int i = 0; i < n; ++i) {
    m.limb[i / kDigitsPerLimb] += a.digits[i] * kPowersOfTen[i % kDigitsPerLimb];
  }
  m.size = (n + kDigitsPerLimb - 1) / kDigitsPerLimb;
  m.Trim();
  return m;
}

// Builds a record from a magnitude, keeping its lowest 149 digits.
TBroadint FromMagnitude(const Magnitude& m, bool negative) {
  TBroadint r = EmptyRecord();
  int written = 0;
  for (int i = 0; i < m.size && written < kBroadMaxDigits; ++i) {
    uint32_t value = m.limb[i];
    for (int d = 0; d < kDigitsPerLimb && written < kBroadMaxDigits; ++d) {
      r.digits[written++] = static_cast<uint8_t>(value % 10);
      value /= 10;
    }
  }
  while (written > 1 && r.digits[written - 1] == 0) {
    r.digits[--written] = kBroadEndMark;
  }
  if (written == 0) {
    r.digits[0] = 0;
    written = 1;
  }
  const bool zero = written == 1 && r.digits[0] == 0;
  r.sign = (negative && !zero) ? 1 : 0;
  return r;
}

int CompareMagnitudes(const Magnitude& a, const Magnitude& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  }
  return 0;
}

Magnitude AddMagnitudes(const Magnitude& a, const Magnitude& b) {
  Magnitude r;
  const int n = std::max(a.size, b.size);
  uint32_t carry = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t sum = carry;
    if (i < a.size) sum += a.limb[i];
    if (i < b.size) sum += b.limb[i];
    carry = sum >= kLimbBase ? 1 : 0;
    r.limb[i] = sum - carry * kLimbBase;
  }
  r.size = n;
  if (carry != 0 && n < kMaxLimbs) r.limb[r.size++] = carry;
  r.Trim();
  return r;
}

// a - b for a >= b.
Magnitude SubtractMagnitudes(const Magnitude& a, const Magnitude& b) {
  Magnitude r;
  int64_t borrow = 0;
  for (int i = 0; i < a.size; ++i) {
    int64_t diff = static_cast<int64_t>(a.limb[i]) - borrow -
                   (i < b.size ? b.limb[i] : 0);
    borrow = diff < 0 ? 1 : 0;
    r.limb[i] = static_cast<uint32_t>(diff + borrow * kLimbBase);
  }
  r.size = a.size;
  r.Trim();
  return r;
}

Magnitude MultiplyMagnitudes(const Magnitude& a, const Magnitude& b) {
  Magnitude r;
  if (a.size == 0 || b.size == 0) return r;
  // Operands come from records (at most 17 limbs each), so the product fits.
  for (int i = 0; i < a.size; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < b.size; ++j) {
      const uint64_t cur = r.limb[i + j] +
                           static_cast<uint64_t>(a.limb[i]) * b.limb[j] + carry;
      r.limb[i + j] = static_cast<uint32_t>(cur % kLimbBase);
      carry = cur / kLimbBase;
    }
    int k = i + b.size;
    while (carry != 0) {
      const uint64_t cur = r.limb[k] + carry;
      r.limb[k] = static_cast<uint32_t>(cur % kLimbBase);
      carry = cur / kLimbBase;
      ++k;
    }
  }
  r.size = a.size + b.size;
  r.Trim();
  return r;
}

// Multiplies in place by a single limb value below the base.
void MultiplyBySmall(Magnitude& m, uint32_t factor) {
  uint64_t carry = 0;
  for (int i = 0; i < m.size; ++i) {
    const uint64_t cur = static_cast<uint64_t>(m.limb[i]) * factor + carry;
    m.limb[i] = static_cast<uint32_t>(cur % kLimbBase);
    carry = cur / kLimbBase;
  }
  if (carry != 0) m.limb[m.size++] = static_cast<uint32_t>(carry);
}

// Divides in place by a single limb value; returns the remainder.
uint32_t DivideBySmall(Magnitude& m, uint32_t divisor) {
  uint64_t rest = 0;
  for (int i = m.size - 1; i >= 0; --i) {
    const uint64_t cur = rest * kLimbBase + m.limb[i];
    m.limb[i] = static_cast<uint32_t>(cur / divisor);
    rest = cur % divisor;
  }
  m.Trim();
  return static_cast<uint32_t>(rest);
}

// Long division of magnitudes (b not zero), one limb of the quotient per
// step, with the quotient limb estimated from the leading limbs and
// corrected (the classical normalised method).
void DivideMagnitudes(const Magnitude& a, const Magnitude& b,
                      Magnitude* quotient, Magnitude* remainder) {
  Magnitude q;
  if (CompareMagnitudes(a, b) < 0) {
    if (quotient) *quotient = q;
    if (remainder) *remainder = a;
    return;
  }
  if (b.size == 1) {
    q = a;
    const uint32_t rest = DivideBySmall(q, b.limb[0]);
    if (quotient) *quotient = q;
    if (remainder) {
      Magnitude r;
      r.limb[0] = rest;
      r.size = rest != 0 ? 1 : 0;
      *remainder = r;
    }
    return;
  }
  const int n = b.size;
  const int m = a.size - b.size;
  const uint32_t scale = kLimbBase / (b.limb[n - 1] + 1);
  Magnitude u = a;
  Magnitude v = b;
  MultiplyBySmall(u, scale);
  MultiplyBySmall(v, scale);
  if (u.size == a.size) u.limb[u.size++] = 0;  // room for the top step
  const uint64_t v_top = v.limb[n - 1];
  const uint64_t v_next = v.limb[n - 2];
  q.size = m + 1;
  for (int j = m; j >= 0; --j) {
    const uint64_t top =
        static_cast<uint64_t>(u.limb[j + n]) * kLimbBase + u.limb[j + n - 1];
    uint64_t qhat = top / v_top;
    uint64_t rhat = top % v_top;
    while (qhat >= kLimbBase ||
           qhat * v_next > rhat * kLimbBase + u.limb[j + n - 2]) {
      --qhat;
      rhat += v_top;
      if (rhat >= kLimbBase) break;
    }
    // u[j .. j+n] -= qhat * v
    int64_t borrow = 0;
    uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      const uint64_t product = qhat * v.limb[i] + carry;
      carry = product / kLimbBase;
      int64_t diff = static_cast<int64_t>(u.limb[i + j]) -
                     static_cast<int64_t>(product % kLimbBase) - borrow;
      borrow = diff < 0 ? 1 : 0;
      u.limb[i + j] = static_cast<uint32_t>(diff + borrow * kLimbBase);
    }
    int64_t diff = static_cast<int64_t>(u.limb[j + n]) -
                   static_cast<int64_t>(carry) - borrow;
    borrow = diff < 0 ? 1 : 0;
    u.limb[j + n] = static_cast<uint32_t>(diff + borrow * kLimbBase);
    if (borrow != 0) {
      // The estimate was one too large: add v back once.
      --qhat;
      uint32_t add_carry = 0;
      for (int i = 0; i < n; ++i) {
        uint32_t sum = u.limb[i + j] + v.limb[i] + add_carry;
        add_carry = sum >= kLimbBase ? 1 : 0;
        u.limb[i + j] = sum - add_carry * kLimbBase;
      }
      u.limb[j + n] = (u.limb[j + n] + add_carry) % kLimbBase;
    }
    q.limb[j] = static_cast<uint32_t>(qhat);
  }
  q.Trim();
  if (quotient) *quotient = q;
  if (remainder) {
    u.size = n;
    u.Trim();
    DivideBySmall(u, scale);
    *remainder = u;
  }
}

bool IsNegative(const TBroadint& a) { return a.sign != 0; }

}  // namespace

TBroadint Broad0() { return IntToBroad(0); }
TBroadint Broad1() { return IntToBroad(1); }
TBroadint Broad2() { return IntToBroad(2); }
TBroadint Broad256() { return IntToBroad(256); }

TBroadint StrToBroad(std::string_view text) {
  TBroadint r = EmptyRecord();
  if (!text.empty() && text.front() == '-') {
    r.sign = 1;
    text.remove_prefix(1);
  }
  while (!text.empty() && text.front() == '0') text.remove_prefix(1);
  if (text.size() > static_cast<size_t>(kBroadMaxDigits)) {
    text.remove_prefix(text.size() - kBroadMaxDigits);
  }
  int n = 0;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    const uint8_t nibble = static_cast<uint8_t>(*it) & 0x0F;
    r.digits[n++] = static_cast<uint8_t>(nibble % 10);
  }
  // Cutting to the lowest digits or mapping a non-digit to 0 may leave
  // leading zero digits; remove them so the length stays meaningful.
  while (n > 1 && r.digits[n - 1] == 0) r.digits[--n] = kBroadEndMark;
  if (n == 0) r.digits[0] = 0;
  return r;
}

std::string BroadToStr(const TBroadint& a) {
  const int n = SignificantLength(a);
  if (n == 0) return "0";
  std::string text;
  text.reserve(n + 1);
  if (IsNegative(a)) text.push_back('-');
  for (int i = n - 1; i >= 0; --i) {
    text.push_back(static_cast<char>('0' + a.digits[i]));
  }
  return text;
}

TBroadint IntToBroad(Integer value) {
  TBroadint r = EmptyRecord();
  int64_t wide = value;
  if (wide < 0) {
    r.sign = 1;
    wide = -wide;
  }
  int n = 0;
  do {
    r.digits[n++] = static_cast<uint8_t>(wide % 10);
    wide /= 10;
  } while (wide != 0);
  return r;
}

Integer BroadToInt(const TBroadint& a) {
  const int n = SignificantLength(a);
  uint32_t sum = 0;
  uint32_t power = 1;
  for (int i = 0; i < n; ++i) {
    sum += a.digits[i] * power;
    power *= 10u;
  }
  if (IsNegative(a)) sum = 0u - sum;
  return static_cast<Integer>(sum);
}

TBroadint BroadAbs(const TBroadint& a) {
  TBroadint r = a;
  r.sign = 0;
  return r;
}

bool BroadOdd(const TBroadint& a) {
  return a.digits[0] <= 9 && (a.digits[0] & 1) != 0;
}

bool IsZero(const TBroadint& a) { return SignificantLength(a) == 0; }

int BroadLength(const TBroadint& a) {
  return std::max(SignificantLength(a), 1);
}

int Cmp(const TBroadint& a, const TBroadint& b) {
  const bool a_negative = IsNegative(a) && !IsZero(a);
  const bool b_negative = IsNegative(b) && !IsZero(b);
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  const int magnitude = CompareMagnitudes(ToMagnitude(a), ToMagnitude(b));
  return a_negative ? -magnitude : magnitude;
}

TBroadint Add(const TBroadint& a, const TBroadint& b) {
  const Magnitude ma = ToMagnitude(a);
  const Magnitude mb = ToMagnitude(b);
  if (IsNegative(a) == IsNegative(b)) {
    return FromMagnitude(AddMagnitudes(ma, mb), IsNegative(a));
  }
  // Different signs: subtract the smaller magnitude from the larger one; the
  // result takes the sign of the larger.
  if (CompareMagnitudes(ma, mb) >= 0) {
    return FromMagnitude(SubtractMagnitudes(ma, mb), IsNegative(a));
  }
  return FromMagnitude(SubtractMagnitudes(mb, ma), IsNegative(b));
}

TBroadint Sub(const TBroadint& a, const TBroadint& b) {
  TBroadint negated = b;
  negated.sign = IsNegative(b) ? 0 : 1;
  return Add(a, negated);
}

TBroadint Mul(const TBroadint& a, const TBroadint& b) {
  return FromMagnitude(MultiplyMagnitudes(ToMagnitude(a), ToMagnitude(b)),
                       IsNegative(a) != IsNegative(b));
}

TBroadint Divide(const TBroadint& a, const TBroadint& b) {
  const Magnitude mb = ToMagnitude(b);
  if (mb.size == 0) return Broad0();
  Magnitude q;
  DivideMagnitudes(ToMagnitude(a), mb, &q, nullptr);
  return FromMagnitude(q, IsNegative(a) != IsNegative(b));
}

TBroadint BroadMod(const TBroadint& a, const TBroadint& b) {
  const Magnitude ma = ToMagnitude(a);
  const Magnitude mb = ToMagnitude(b);
  if (mb.size == 0) return FromMagnitude(ma, IsNegative(a));
  Magnitude r;
  DivideMagnitudes(ma, mb, nullptr, &r);
  return FromMagnitude(r, IsNegative(a));
}

TBroadint Power(const TBroadint& a, const TBroadint& b, const TBroadint& c) {
  const Magnitude modulus = ToMagnitude(c);
  if (modulus.size == 0) return Broad0();
  auto reduce = [&modulus](const Magnitude& m) {
    Magnitude r;
    DivideMagnitudes(m, modulus, nullptr, &r);
    return r;
  };
  Magnitude base = reduce(ToMagnitude(a));
  Magnitude exponent = ToMagnitude(b);
  Magnitude result;
  result.limb[0] = 1;
  result.size = 1;
  result = reduce(result);
  while (exponent.size != 0) {
    if (DivideBySmall(exponent, 2) != 0) {
      result = reduce(MultiplyMagnitudes(result, base));
    }
    if (exponent.size != 0) base = reduce(MultiplyMagnitudes(base, base));
  }
  return FromMagnitude(result, false);
}

}  // namespace vel
