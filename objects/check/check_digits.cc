// Digit preparation and the dispatch of a method number to its routine.

#include "objects/check/check_digits.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "objects/check/check_methods.h"

namespace vel {

int UnknownMethod(BankDigits, AccountDigits) { return kCheckUnknownMethod; }

namespace {

// Collects the routines by method code and counts how often each number is
// assigned, so that a missing or doubled entry fails to compile. A code
// outside the catalogue makes the index negative, which does not compile
// either.
struct MethodTableBuilder {
  MethodDispatch table{};
  std::array<int, kMethodCount> assignments{};
  std::array<int, kMethodCount> amendments{};

  constexpr void Set(const char (&code)[3], MethodRoutine routine) {
    const auto number = static_cast<std::size_t>(MethodNumber(code));
    table.routine[number] = routine;
    ++assignments[number];
  }

  // Replaces the routine of a method by its amended form.
  constexpr void Amend(const char (&code)[3], MethodRoutine routine) {
    const auto number = static_cast<std::size_t>(MethodNumber(code));
    table.routine[number] = routine;
    ++amendments[number];
  }
};

// Every method number mapped to its routine, each entry written with its
// method code so that the mapping can be read off directly.
constexpr MethodTableBuilder BuildMethodTable() {
  MethodTableBuilder t;
  t.Set("00", Method00); t.Set("01", Method01);
  t.Set("02", Method02); t.Set("03", Method03);
  t.Set("04", Method04); t.Set("05", Method05);
  t.Set("06", Method06); t.Set("07", Method07);
  t.Set("08", Method08); t.Set("09", Method09);
  t.Set("10", Method10); t.Set("11", Method11);
  t.Set("12", UnknownMethod); t.Set("13", Method13);
  t.Set("14", Method14); t.Set("15", Method15);
  t.Set("16", Method16); t.Set("17", Method17);
  t.Set("18", Method18); t.Set("19", Method19);
  t.Set("20", Method20); t.Set("21", Method21);
  t.Set("22", Method22); t.Set("23", Method23);
  t.Set("24", Method24); t.Set("25", Method25);
  t.Set("26", Method26); t.Set("27", Method27);
  t.Set("28", Method28); t.Set("29", Method29);
  t.Set("30", Method30); t.Set("31", Method31);
  t.Set("32", Method32); t.Set("33", Method33);
  t.Set("34", Method34); t.Set("35", Method35);
  t.Set("36", Method36); t.Set("37", Method37);
  t.Set("38", Method38); t.Set("39", Method39);
  t.Set("40", Method40); t.Set("41", Method41);
  t.Set("42", Method42); t.Set("43", Method43);
  t.Set("44", Method44); t.Set("45", Method45);
  t.Set("46", Method46); t.Set("47", Method47);
  t.Set("48", Method48); t.Set("49", Method49);
  t.Set("50", Method50); t.Set("51", Method51);
  t.Set("52", Method52); t.Set("53", Method53);
  t.Set("54", Method54); t.Set("55", Method55);
  t.Set("56", Method56); t.Set("57", Method57);
  t.Set("58", Method58); t.Set("59", Method59);
  t.Set("60", Method60); t.Set("61", Method61);
  t.Set("62", Method62); t.Set("63", Method63);
  t.Set("64", Method64); t.Set("65", Method65);
  t.Set("66", Method66); t.Set("67", Method67);
  t.Set("68", Method68); t.Set("69", Method69);
  t.Set("70", Method70); t.Set("71", Method71);
  t.Set("72", Method72); t.Set("73", Method73);
  t.Set("74", Method74); t.Set("75", Method75);
  t.Set("76", Method76); t.Set("77", Method77);
  t.Set("78", Method78); t.Set("79", Method79);
  t.Set("80", Method80); t.Set("81", Method81);
  t.Set("82", Method82); t.Set("83", Method83);
  t.Set("84", Method84); t.Set("85", Method85);
  t.Set("86", Method86); t.Set("87", Method87);
  t.Set("88", Method88); t.Set("89", Method89);
  t.Set("90", Method90); t.Set("91", Method91);
  t.Set("92", Method92); t.Set("93", Method93);
  t.Set("94", Method94); t.Set("95", Method95);
  t.Set("96", Method96); t.Set("97", Method97);
  t.Set("98", Method98); t.Set("99", Method99);
  t.Set("A0", MethodA0); t.Set("A1", MethodA1);
  t.Set("A2", MethodA2); t.Set("A3", MethodA3);
  t.Set("A4", MethodA4); t.Set("A5", MethodA5);
  t.Set("A6", MethodA6); t.Set("A7", MethodA7);
  t.Set("A8", MethodA8); t.Set("A9", MethodA9);
  t.Set("B0", MethodB0); t.Set("B1", MethodB1);
  t.Set("B2", MethodB2); t.Set("B3", MethodB3);
  t.Set("B4", MethodB4); t.Set("B5", MethodB5);
  t.Set("B6", MethodB6); t.Set("B7", MethodB7);
  t.Set("B8", MethodB8); t.Set("B9", MethodB9);
  t.Set("C0", MethodC0); t.Set("C1", MethodC1);
  t.Set("C2", MethodC2); t.Set("C3", MethodC3);
  t.Set("C4", MethodC4); t.Set("C5", MethodC5);
  t.Set("C6", MethodC6); t.Set("C7", MethodC7);
  t.Set("C8", MethodC8); t.Set("C9", MethodC9);
  t.Set("D0", MethodD0); t.Set("D1", MethodD1);
  t.Set("D2", MethodD2); t.Set("D3", MethodD3);
  t.Set("D4", MethodD4); t.Set("D5", MethodD5);
  t.Set("D6", MethodD6); t.Set("D7", MethodD7);
  t.Set("D8", MethodD8); t.Set("D9", MethodD9);
  t.Set("E0", MethodE0); t.Set("E1", MethodE1);
  t.Set("E2", MethodE2); t.Set("E3", MethodE3);
  t.Set("E4", MethodE4);
  return t;
}

// The 2013 table with the methods amended since then in their new form.
constexpr MethodTableBuilder BuildMethodTable2026() {
  MethodTableBuilder t = BuildMethodTable();
  t.Amend("45", Method45Of2026); t.Amend("53", Method53Of2026);
  t.Amend("59", Method59Of2026); t.Amend("66", Method66Of2026);
  t.Amend("74", Method74Of2026); t.Amend("76", Method76Of2026);
  t.Amend("87", Method87Of2026); t.Amend("90", Method90Of2026);
  t.Amend("91", Method91Of2026); t.Amend("B1", MethodB1Of2026);
  t.Amend("B4", MethodB4Of2026); t.Amend("C2", MethodC2Of2026);
  return t;
}

constexpr MethodTableBuilder kBuilt2013 = BuildMethodTable();
constexpr MethodTableBuilder kBuilt2026 = BuildMethodTable2026();

constexpr bool EveryNumberAssignedOnce(const MethodTableBuilder& built) {
  for (std::size_t i = 0; i < built.assignments.size(); ++i) {
    if (built.assignments[i] != 1 || built.amendments[i] > 1) return false;
  }
  return true;
}
static_assert(EveryNumberAssignedOnce(kBuilt2013),
              "every method number needs exactly one routine");
static_assert(EveryNumberAssignedOnce(kBuilt2026),
              "every method number needs exactly one routine and at most "
              "one amendment");

// Indexed by edition: 0 the 2013 edition, 1 the 2026 edition.
constexpr MethodDispatch kMethodTables[2] = {kBuilt2013.table,
                                             kBuilt2026.table};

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
  // Store digits 1-8 and 9-10 as the two pieces the method routines receive
  // the digits in (a register of eight bytes and one of two): a load that
  // spans two stores of other sizes cannot take its value from them and
  // waits for the cache instead.
  const std::uint64_t first_eight = high_digits | (low_digits << 16);
  const std::uint16_t last_two = static_cast<std::uint16_t>(low_digits >> 48);
  std::memcpy(d.digit, &first_eight, 8);
  std::memcpy(d.digit + 8, &last_two, 2);
  return (low_digits | high_digits) == 0 ? kCheckZeroAccount : kCheckValid;
}

}  // namespace

int PrepareDigits(std::string_view blz, std::string_view kto, BankDigits& b,
                  AccountDigits& d) {
  return Prepare(blz, kto, b, d);
}

const MethodDispatch& DispatchOf(MethodEdition edition) {
  return kMethodTables[edition == MethodEdition::k2026 ? 1 : 0];
}

int TestByRule(std::string_view blz, std::string_view kto, int method,
               const MethodDispatch& methods) {
  BankDigits b;
  AccountDigits d;
  const int prepared = Prepare(blz, kto, b, d);
  if (prepared != kCheckValid) return prepared;
  // One unsigned comparison covers both ends of the range.
  if (static_cast<unsigned>(method) >= static_cast<unsigned>(kMethodCount)) {
    return kCheckUnknownMethod;
  }
  return methods.routine[static_cast<std::size_t>(method)](b, d);
}

int TestByRule(std::string_view blz, std::string_view kto, int method) {
  return TestByRule(blz, kto, method, kMethodTables[0]);
}

}  // namespace vel
