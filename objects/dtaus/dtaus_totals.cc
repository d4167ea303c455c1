/*
 * Keeps DTAUS check sums as 80-digit decimal texts, added column by column with a carry, so that
 * no integer type can overflow. TDtausTotals holds three such sums and a record count. ClearSummen
 * resets them, and each AddRecord feeds one record's fields through AddNumber. LastDigits,
 * SumAsAmount and SumAsNumber turn a finished sum into its shorter forms.
 */
#include "objects/dtaus/dtaus_totals.h"

#include <cassert>

#include "objects/dtaus/dtaus_text.h"

namespace vel {

TString80 ZeroSum() { return TString80(kSumDigits, '0'); }

void AddString(TString80& sum, const TString80& addend) {
  assert(sum.size() == static_cast<size_t>(kSumDigits));
  assert(addend.size() == static_cast<size_t>(kSumDigits));
  AddNumber(sum, addend);
}

void AddNumber(TString80& sum, std::string_view number) {
  assert(sum.size() == static_cast<size_t>(kSumDigits));
  // The first 80 digits of the number, as NormalizeDigits takes them.
  char digits[kSumDigits];
  int count = 0;
  for (char c : number) {
    if (c >= '0' && c <= '9') {
      digits[count++] = c;
      if (count == kSumDigits) break;
    }
  }
  int carry = 0;
  int column = kSumDigits - 1;
  // The digits are right-aligned, with digits[count-1] added into column 79. For example, a sum
  // ending in "09" plus "1" gives 9+1=10 in column 79, so the digit becomes 0 and the carry is 1.
  for (int i = count - 1; i >= 0; --i, --column) {
    int value = (sum[column] - '0') + (digits[i] - '0') + carry;
    carry = value >= 10 ? 1 : 0;
    sum[column] = static_cast<char>('0' + value - 10 * carry);
  }
  // The carry stops at the first column that is not '9'. A carry past column 0 is dropped, so 80
  // nines plus 1 wraps to 80 zeros.
  for (; carry != 0 && column >= 0; --column) {
    if (sum[column] == '9') {
      sum[column] = '0';
    } else {
      ++sum[column];
      carry = 0;
    }
  }
}

std::string LastDigits(const TString80& sum, int digits) {
  // Asking for 80 or more digits returns the whole sum.
  if (digits >= static_cast<int>(sum.size())) return sum;
  return sum.substr(sum.size() - static_cast<size_t>(digits));
}

namespace {

std::string StripLeadingZeros(const TString80& sum, size_t keep) {
  size_t start = 0;
  while (sum.size() - start > keep && sum[start] == '0') ++start;
  return sum.substr(start);
}

}  // namespace

std::string SumAsAmount(const TString80& sum) {
  // Keeping at least three characters leaves one integer digit and two decimals: a sum of 5 strips
  // to "005" and becomes "0.05", and 123456 becomes "1234.56".
  std::string digits = StripLeadingZeros(sum, 3);
  if (digits.size() < 3) digits = std::string(3 - digits.size(), '0') + digits;
  const size_t split = digits.size() - 2;
  return digits.substr(0, split) + "." + digits.substr(split);
}

std::string SumAsNumber(const TString80& sum) {
  // A zero sum strips to the single "0", and "00...0123" gives "123".
  std::string digits = StripLeadingZeros(sum, 1);
  // push_back, not = "0": GCC 12 at -O3 warns falsely (-Wrestrict) about
  // assigning a literal here.
  if (digits.empty()) digits.push_back('0');
  return digits;
}

void TDtausTotals::ClearSummen() {
  SummeBlz = ZeroSum();
  SummeKto = ZeroSum();
  SummeBetrag = ZeroSum();
  Anzahl = 0;
}

void TDtausTotals::AddRecord(std::string_view blz, std::string_view kto,
                             std::string_view cents) {
  AddNumber(SummeBlz, blz);
  AddNumber(SummeKto, kto);
  // The amount texts are in cents, which is why SumAsAmount later puts the decimal point two
  // digits from the right.
  AddNumber(SummeBetrag, cents);
  // Anzahl counts calls, so a record whose texts hold no digits still adds one.
  ++Anzahl;
}

}  // namespace vel
