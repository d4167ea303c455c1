// Digit preparation and the dispatch of a method number to its routine.

#include "objects/check/check_digits.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "objects/check/check_methods.h"

namespace vel {

int UnknownMethod(BankDigits, AccountDigits) { return kCheckUnknownMethod; }

int MethodNumber(std::string_view code) {
  if (code.size() != 2) return -1;
  const char first = code[0];
  const char second = code[1];
  if (second < '0' || second > '9') return -1;
  if (first >= '0' && first <= '9') return (first - '0') * 10 + (second - '0');
  if (first >= 'A' && first <= 'Z') {
    return 100 + 10 * (first - 'A') + (second - '0');
  }
  return -1;
}

namespace {

constexpr int Number(const char (&code)[3]) {
  const int digit = code[1] - '0';
  if (code[0] >= 'A') return 100 + 10 * (code[0] - 'A') + digit;
  return (code[0] - '0') * 10 + digit;
}

using MethodTable = std::array<MethodRoutine, kMethodCount>;

// Every method number mapped to its routine, each entry written with its
// method code so that the mapping can be read off directly.
constexpr MethodTable BuildMethodTable() {
  MethodTable t{};
  t[Number("00")] = Method00; t[Number("01")] = Method01;
  t[Number("02")] = Method02; t[Number("03")] = Method03;
  t[Number("04")] = Method04; t[Number("05")] = Method05;
  t[Number("06")] = Method06; t[Number("07")] = Method07;
  t[Number("08")] = Method08; t[Number("09")] = Method09;
  t[Number("10")] = Method10; t[Number("11")] = Method11;
  t[Number("12")] = UnknownMethod; t[Number("13")] = Method13;
  t[Number("14")] = Method14; t[Number("15")] = Method15;
  t[Number("16")] = Method16; t[Number("17")] = Method17;
  t[Number("18")] = Method18; t[Number("19")] = Method19;
  t[Number("20")] = Method20; t[Number("21")] = Method21;
  t[Number("22")] = Method22; t[Number("23")] = Method23;
  t[Number("24")] = Method24; t[Number("25")] = Method25;
  t[Number("26")] = Method26; t[Number("27")] = Method27;
  t[Number("28")] = Method28; t[Number("29")] = Method29;
  t[Number("30")] = Method30; t[Number("31")] = Method31;
  t[Number("32")] = Method32; t[Number("33")] = Method33;
  t[Number("34")] = Method34; t[Number("35")] = Method35;
  t[Number("36")] = Method36; t[Number("37")] = Method37;
  t[Number("38")] = Method38; t[Number("39")] = Method39;
  t[Number("40")] = Method40; t[Number("41")] = Method41;
  t[Number("42")] = Method42; t[Number("43")] = Method43;
  t[Number("44")] = Method44; t[Number("45")] = Method45;
  t[Number("46")] = Method46; t[Number("47")] = Method47;
  t[Number("48")] = Method48; t[Number("49")] = Method49;
  t[Number("50")] = Method50; t[Number("51")] = Method51;
  t[Number("52")] = Method52; t[Number("53")] = Method53;
  t[Number("54")] = Method54; t[Number("55")] = Method55;
  t[Number("56")] = Method56; t[Number("57")] = Method57;
  t[Number("58")] = Method58; t[Number("59")] = Method59;
  t[Number("60")] = Method60; t[Number("61")] = Method61;
  t[Number("62")] = Method62; t[Number("63")] = Method63;
  t[Number("64")] = Method64; t[Number("65")] = Method65;
  t[Number("66")] = Method66; t[Number("67")] = Method67;
  t[Number("68")] = Method68; t[Number("69")] = Method69;
  t[Number("70")] = Method70; t[Number("71")] = Method71;
  t[Number("72")] = Method72; t[Number("73")] = Method73;
  t[Number("74")] = Method74; t[Number("75")] = Method75;
  t[Number("76")] = Method76; t[Number("77")] = Method77;
  t[Number("78")] = Method78; t[Number("79")] = Method79;
  t[Number("80")] = Method80; t[Number("81")] = Method81;
  t[Number("82")] = Method82; t[Number("83")] = Method83;
  t[Number("84")] = Method84; t[Number("85")] = Method85;
  t[Number("86")] = Method86; t[Number("87")] = Method87;
  t[Number("88")] = Method88; t[Number("89")] = Method89;
  t[Number("90")] = Method90; t[Number("91")] = Method91;
  t[Number("92")] = Method92; t[Number("93")] = Method93;
  t[Number("94")] = Method94; t[Number("95")] = Method95;
  t[Number("96")] = Method96; t[Number("97")] = Method97;
  t[Number("98")] = Method98; t[Number("99")] = Method99;
  t[Number("A0")] = MethodA0; t[Number("A1")] = MethodA1;
  t[Number("A2")] = MethodA2; t[Number("A3")] = MethodA3;
  t[Number("A4")] = MethodA4; t[Number("A5")] = MethodA5;
  t[Number("A6")] = MethodA6; t[Number("A7")] = MethodA7;
  t[Number("A8")] = MethodA8; t[Number("A9")] = MethodA9;
  t[Number("B0")] = MethodB0; t[Number("B1")] = MethodB1;
  t[Number("B2")] = MethodB2; t[Number("B3")] = MethodB3;
  t[Number("B4")] = MethodB4; t[Number("B5")] = MethodB5;
  t[Number("B6")] = MethodB6; t[Number("B7")] = MethodB7;
  t[Number("B8")] = MethodB8; t[Number("B9")] = MethodB9;
  t[Number("C0")] = MethodC0; t[Number("C1")] = MethodC1;
  t[Number("C2")] = MethodC2; t[Number("C3")] = MethodC3;
  t[Number("C4")] = MethodC4; t[Number("C5")] = MethodC5;
  t[Number("C6")] = MethodC6; t[Number("C7")] = MethodC7;
  t[Number("C8")] = MethodC8; t[Number("C9")] = MethodC9;
  t[Number("D0")] = MethodD0; t[Number("D1")] = MethodD1;
  t[Number("D2")] = MethodD2; t[Number("D3")] = MethodD3;
  t[Number("D4")] = MethodD4; t[Number("D5")] = MethodD5;
  t[Number("D6")] = MethodD6; t[Number("D7")] = MethodD7;
  t[Number("D8")] = MethodD8; t[Number("D9")] = MethodD9;
  t[Number("E0")] = MethodE0;
  return t;
}

constexpr MethodTable kMethodTable = BuildMethodTable();

constexpr bool EveryNumberHasARoutine() {
  for (MethodRoutine routine : kMethodTable) {
    if (routine == nullptr) return false;
  }
  return true;
}
static_assert(EveryNumberHasARoutine(), "a method number lacks its routine");
static_assert(Number("E0") == kMethodCount - 1, "E0 is the last method");

}  // namespace

namespace {

// The body of PrepareDigits, inlined into TestByRule.
inline int Prepare(std::string_view blz, std::string_view kto, BankDigits& b,
                   AccountDigits& d) {
  if (blz.size() >= 8) {
    for (int i = 0; i < 8; ++i) {
      b.digit[i] = static_cast<std::uint8_t>(
          static_cast<unsigned char>(blz[static_cast<std::size_t>(i)]) & 0x0F);
    }
  } else {
    // A short text: the missing characters count as 0.
    b = BankDigits{};
    for (std::size_t i = 0; i < blz.size(); ++i) {
      b.digit[i] =
          static_cast<std::uint8_t>(static_cast<unsigned char>(blz[i]) & 0x0F);
    }
  }
  if (kto.size() > 10) {
    d = AccountDigits{};
    return kCheckTooLong;
  }

  // Right-align the text in ten characters padded with "0": the last
  // eight characters in one word, the first two in a second one.
  const std::size_t n = kto.size();
  std::uint64_t low = 0x3030303030303030ULL;  // characters 3..10
  std::uint16_t high = 0x3030;                 // characters 1 and 2
  if (n >= 8) {
    std::memcpy(&low, kto.data() + (n - 8), 8);
    if (n == 10) {
      std::memcpy(&high, kto.data(), 2);
    } else if (n == 9) {
      const char first_two[2] = {'0', kto[0]};
      std::memcpy(&high, first_two, 2);
    }
  } else if (n > 0) {
    unsigned char text[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};
    for (std::size_t i = 0; i < n; ++i) {
      text[8 - n + i] = static_cast<unsigned char>(kto[i]);
    }
    std::memcpy(&low, text, 8);
  }
  // Every byte must lie in "0".."9": its high nibble is 3, and adding 6
  // keeps it there.
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0ULL;
  constexpr std::uint64_t kThrees = 0x3333333333333333ULL;
  constexpr std::uint64_t kSixes = 0x0606060606060606ULL;
  const std::uint64_t low_check =
      (low & kHighNibbles) | (((low + kSixes) & kHighNibbles) >> 4);
  const std::uint32_t high_check =
      (high & 0xF0F0u) | (((high + 0x0606u) & 0xF0F0u) >> 4);
  if (low_check != kThrees || high_check != 0x3333u) {
    d = AccountDigits{};
    return kCheckNotDigit;
  }
  const std::uint64_t low_digits = low - 0x3030303030303030ULL;
  const std::uint16_t high_digits = static_cast<std::uint16_t>(high - 0x3030);
  std::memcpy(d.digit, &high_digits, 2);
  std::memcpy(d.digit + 2, &low_digits, 8);
  return (low_digits | high_digits) == 0 ? kCheckZeroAccount : kCheckValid;
}

}  // namespace

int PrepareDigits(std::string_view blz, std::string_view kto, BankDigits& b,
                  AccountDigits& d) {
  return Prepare(blz, kto, b, d);
}

int TestByRule(std::string_view blz, std::string_view kto, int method) {
  BankDigits b;
  AccountDigits d;
  const int prepared = Prepare(blz, kto, b, d);
  if (prepared != kCheckValid) return prepared;
  if (method < 0 || method >= kMethodCount) return kCheckUnknownMethod;
  return kMethodTable[static_cast<std::size_t>(method)](b, d);
}

}  // namespace vel
