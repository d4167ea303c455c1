/*
 * Implements the stateless SEPA value checks and conversions. Character mapping works byte by byte
 * on Latin-1: allowed bytes are copied, known accented letters are replaced through
 * LetterReplacement, and every other byte becomes a blank or a dot. BIC normalisation trims and
 * upper-cases in place before testing, and IsBicFormatOk strips a trailing skip mark before
 * handing over to TestBic. Amounts are formatted from whole cents, dates are read by fixed
 * character positions, and purpose codes are matched against two fixed lists with letter case
 * ignored.
 */
#include "objects/sepa/sepa_checks.h"

#include <cstdint>

#include "base/text_util.h"

namespace vel {

namespace {

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Characters of the SEPA set besides letters, digits and the blank.
bool IsSepaPunctuation(unsigned char c) {
  switch (c) {
    case '\'': case '(': case ')': case '+': case ',': case '-': case '.':
    case '/': case ':': case '?':
      return true;
    default:
      return false;
  }
}

// The replacement of a Latin-1 letter with a diacritic, or null.
const char* LetterReplacement(unsigned char c) {
  switch (c) {
    case 0xC0: case 0xC1: case 0xC2: return "A";
    case 0xC4: return "Ae";
    case 0xC8: case 0xC9: case 0xCA: return "E";
    case 0xCC: case 0xCD: case 0xCE: return "I";
    case 0xD2: case 0xD3: case 0xD4: return "O";
    case 0xD6: return "Oe";
    case 0xD9: case 0xDA: case 0xDB: return "U";
    case 0xDC: return "Ue";
    case 0xDF: return "ss";
    case 0xE0: case 0xE1: case 0xE2: return "a";
    case 0xE4: return "ae";
    case 0xE8: case 0xE9: case 0xEA: return "e";
    case 0xEC: case 0xED: case 0xEE: return "i";
    case 0xF2: case 0xF3: case 0xF4: return "o";
    case 0xF6: return "oe";
    case 0xF9: case 0xFA: case 0xFB: return "u";
    case 0xFC: return "ue";
    case 0xFF: return "y";
    default: return nullptr;
  }
}

// Searched in full by CheckCategoryPurpose, so the order of the entries does not matter.
constexpr std::string_view kCategoryPurposeCodes[] = {
    "BONU", "CASH", "CBLK", "CCRD", "CORT", "DCRD", "DIVI", "EPAY", "FCOL",
    "GOVT", "HEDG", "ICCP", "IDCP", "INTC", "INTE", "LOAN", "OTHR", "PENS",
    "SALA", "SECU", "SSBE", "SUPP", "TAXS", "TRAD", "TREA", "VATX", "WHLD"};

// The purpose codes in the order of the published list.
constexpr std::string_view kPurposeCodes =
    "CBLK,CDCB,CDCD,CDCS,CDDP,CDOC,CDQC,ETUP,FCOL,MTUP,ACCT,CASH,COLL,CSDB,"
    "DEPT,INTC,LIMA,NETT,AGRT,AREN,BEXP,BOCE,COMC,CPYR,GDDS,GDSV,GSCB,LICF,"
    "POPE,ROYA,SCVE,SUBS,SUPP,TRAD,CHAR,COMT,CLPR,DBTC,GOVI,HLRP,INPC,INSU,"
    "INTE,LBRI,LIFI,LOAN,LOAR,PENO,PPTI,RINP,TRFD,ADMG,ADVA,BLDM,CBFF,CCRD,"
    "CDBL,CFEE,COST,CPKC,DCRD,EDUC,FAND,FCPM,GOVT,ICCP,IDCP,IHRP,INSM,IVPT,"
    "MSVC,NOWS,OFEE,OTHR,PADD,PTSP,RCKE,RCPT,REBT,REFU,RENT,STDY,TBIL,TCSC,"
    "TELI,WEBI,ANNI,CAFI,CFDI,CMDT,DERI,DIVD,FREX,HEDG,INVS,PRME,SAVG,SECU,"
    "SEPI,TREA,ANTS,CVCF,DMEQ,DNTS,HLTC,HLTI,HSPC,ICRF,LTCF,MDCS,VIEW,ALLW,"
    "ALMY,BBSC,BECH,BENE,BONU,COMM,CSLP,GVEA,GVEB,GVEC,GVED,PAYR,PENS,PRCP,"
    "SALA,SSBE,AEMP,GFRP,GWLT,RHBS,ESTX,FWLV,GSTX,HSTX,INTX,NITX,PTXP,RDTX,"
    "TAXS,VATX,WHLD,TAXR,AIRB,BUSB,FERB,RLWY,TRPT,CBTV,ELEC,ENRG,GASB,NWCH,"
    "NWCM,OTLC,PHON,UBIL,WTER";

// Integer of a run of characters; a run that is not all digits counts 0.
int PartNumber(std::string_view text, size_t from, size_t length) {
  // A start position beyond the text gives 0 instead of letting substr throw.
  if (from >= text.size()) return 0;
  const std::string_view part = text.substr(from, length);
  if (part.empty()) return 0;
  int value = 0;
  for (char c : part) {
    // A single non-digit makes the whole part 0, which the range check of the date then refuses.
    if (!IsDigit(static_cast<unsigned char>(c))) return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string ConvertToSepaChars(std::string_view text, bool allow_space) {
  std::string out;
  // Only a reservation: two-letter replacements can make the result longer still.
  out.reserve(text.size() + 8);
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (IsAsciiLetter(c) || IsDigit(c) || IsSepaPunctuation(c) ||
        (c == ' ' && allow_space)) {
      out += ch;
    } else if (const char* replacement = LetterReplacement(c)) {
      out += replacement;
    } else {
      // Every other byte, control characters and NUL included, keeps its place as a blank or a
      // dot, so the order of the remaining characters is kept.
      out += allow_space ? ' ' : '.';
    }
  }
  return out;
}

std::string ConvertToIbanBic(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (IsDigit(c) || IsAsciiLetter(c)) out += AsciiUpper(ch);
  }
  return out;
}

Integer TestCreditorId(std::string_view id) {
  // Characters 1-4 and 8 to the end are joined: "DE98ZZZ09999999999" gives "DE9809999999999". An
  // id of up to 7 characters is tested on its first four only.
  std::string shortened(id.substr(0, 4));
  if (id.size() > 7) shortened.append(id.substr(7));
  return TestIban(shortened);
}

Integer TestBic(std::string& bic) {
  const std::string_view trimmed = Trim(bic);
  std::string normal(trimmed);
  for (char& c : normal) c = AsciiUpper(c);
  // The normalised text replaces the caller's string before the checks, so it comes back trimmed
  // and upper-cased even when it is refused.
  bic = std::move(normal);
  if (bic.size() != 8 && bic.size() != 11) return kSepaCheckBadLength;
  for (char ch : bic) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // After upper-casing, a lower-case byte can only be a non-ASCII one, so only A-Z needs
    // testing.
    if (!IsDigit(c) && !(c >= 'A' && c <= 'Z')) return kSepaCheckBadCharacter;
  }
  return kSepaCheckOk;
}

bool IsBicFormatOk(std::string& bic, bool& skip_scl_check) {
  skip_scl_check = false;
  std::string normal(Trim(bic));
  for (char& c : normal) c = AsciiUpper(c);
  bic = std::move(normal);
  // An empty or all-blank BIC is refused before the skip mark is read.
  if (bic.empty()) return false;
  if (bic.back() == '!') {
    skip_scl_check = true;
    bic.pop_back();
  }
  // TestBic trims again, so a blank before the mark, as in "ABCDDEFF !", is removed too.
  return TestBic(bic) == kSepaCheckOk;
}

std::string SepaBetrag(Currency amount) {
  // Whole cents, rounded half away from zero; computed on the magnitude so
  // that the most negative value cannot overflow.
  const bool negative = amount < 0;
  // For INT64_MIN the cast gives 2^63, and the unsigned subtraction wraps back to 2^63, its true
  // magnitude.
  const uint64_t magnitude =
      negative ? uint64_t{0} - static_cast<uint64_t>(amount)
               : static_cast<uint64_t>(amount);
  constexpr uint64_t kUnitsPerCent = kCurrencyScale / 100;
  // Adding half a cent before dividing rounds half up on the magnitude, so away from zero for both
  // signs. With 100 units per cent, as the tests use, 150 gives (150 + 50) / 100 = 2 cents,
  // "0.02".
  const uint64_t cents = (magnitude + kUnitsPerCent / 2) / kUnitsPerCent;
  std::string text = std::to_string(cents / 100);
  const unsigned rest = static_cast<unsigned>(cents % 100);
  text += '.';
  text += static_cast<char>('0' + rest / 10);
  text += static_cast<char>('0' + rest % 10);
  // A magnitude that rounds to 0 cents gets no sign, so -49 units give "0.00".
  if (negative && cents != 0) text.insert(text.begin(), '-');
  return text;
}

TDayNumber ConvertSepaDateToDate(std::string_view text) {
  // The parts are read at fixed positions 0-3, 5-6 and 8-9, and the separators are skipped. A
  // short day, as in "2013-05-1", is read from the one remaining character.
  const int year = PartNumber(text, 0, 4);
  const int month = PartNumber(text, 5, 2);
  const int day = PartNumber(text, 8, 2);
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 ||
      day < 1 || day > DaysInMonth(year, month)) {
    return 0;
  }
  return DayNumber(year, month, day);
}

bool CheckCategoryPurpose(std::string_view code) {
  for (std::string_view entry : kCategoryPurposeCodes) {
    if (EqualsIgnoreCase(entry, code)) return true;
  }
  return false;
}

bool CheckPurpose(std::string_view code) {
  // The length check keeps shorter and longer codes from matching.
  if (code.size() != 4) return false;
  // Each entry is four letters plus a comma, so stepping by 5 compares whole entries only, and a
  // code that straddles a comma never matches.
  for (size_t at = 0; at < kPurposeCodes.size(); at += 5) {
    if (EqualsIgnoreCase(kPurposeCodes.substr(at, 4), code)) return true;
  }
  return false;
}

}  // namespace vel
