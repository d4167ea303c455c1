/*
 * Implements the account-check service in two parts. The class object answers lookups and checks
 * from the bank directory, reading the record or the compact check fields for a bank-code text. It
 * sends account checks through the dispatch table of the release's method edition and adds the
 * deletion notice to the result when the caller asks for it. The instance keeps two cursors: one
 * for the bank iteration and one for a list of name-search hits. Freeze and the class's Thaw carry
 * both cursors and the hit list through a TContext stream.
 */
#include "objects/check/vel_check_object.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "base/date_util.h"
#include "base/short_string.h"
#include "base/text_util.h"
#include "objects/check/bank_directory.h"
#include "objects/check/check_digits.h"
#include "objects/context/context.h"
#include "objects/data/release_data.h"
#include "objects/iban/card_check.h"
#include "objects/iban/get_iban.h"
#include "objects/iban/iban_check.h"

namespace vel {

namespace {

constexpr char kDeletedMark = 'D';

// Splits a bank-code argument into the code and a trailing "+".
bool StripPlus(std::string_view* blz) {
  // Only one trailing "+" is removed, and the view is shortened in place, so the caller goes on
  // with the bare code.
  if (!blz->empty() && blz->back() == '+') {
    blz->remove_suffix(1);
    return true;
  }
  return false;
}

// The record of a bank code text, or nullopt when the directory has none.
std::optional<TBankRecord> FindBank(std::string_view blz) {
  const Integer index = GetBankIndexByString(blz);
  // A negative index means the directory has no record for this text.
  if (index < 0) return std::nullopt;
  return GetBankByIndex(index);
}

std::string Format(const char* format, unsigned value) {
  char text[32];
  // The buffer is far longer than any unsigned value in the formats used here. With "%5.5u" the
  // precision pads with zeros, so 42 gives "00042".
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

std::string BlzText(const TBankRecord& record) {
  return std::to_string(record.Blz);
}

bool IsDeleted(const TBankRecord& record) {
  return record.ChangeMark == kDeletedMark;
}

}  // namespace

// ---------------------------------------------------------------------------
// Instance: iterations and their state.

void TVelCheckObject::Freeze(TStream& stream) {
  // The hits are joined with line feeds. An empty list is written as an empty item, which Thaw
  // reads back as an empty list.
  std::string joined;
  for (size_t i = 0; i < match_list_.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += match_list_[i];
  }
  TContext context(stream);
  context.WriteBegin();
  context.Write("CurrentBankNumber", current_bank_number_);
  context.Write("CurrentMatchNumber", current_match_number_);
  context.Write("MatchListOut", std::string_view(joined));
  context.WriteEnd();
}

std::string TVelCheckObject::GetFirstBank() {
  current_bank_number_ = 0;
  return GetNextBank();
}

std::string TVelCheckObject::GetNextBank() {
  const Integer count = GetBankAnzahl();
  // The cursor is advanced before the read, so directory indices run from 1 to count. After the
  // last record the cursor stays at count, and every later call returns "". Deleted records are
  // skipped without being returned.
  while (current_bank_number_ < count) {
    ++current_bank_number_;
    const TBankRecord record = GetBankByIndex(current_bank_number_);
    if (!IsDeleted(record)) return BlzText(record);
  }
  return std::string();
}

std::string TVelCheckObject::GetFirstMatch(const std::string& pattern_text,
                                           bool partial) {
  std::string_view pattern = pattern_text;
  const bool full_names = StripPlus(&pattern);
  const std::string upper = Latin1Upper(Trim(pattern));
  std::vector<std::string> words;
  size_t start = 0;
  // Runs of blanks give empty pieces, which are dropped. An empty pattern therefore yields no
  // words, and then every record that is not deleted matches.
  while (start < upper.size()) {
    const size_t blank = upper.find(' ', start);
    const size_t end = blank == std::string::npos ? upper.size() : blank;
    if (end > start) words.push_back(upper.substr(start, end - start));
    start = end + 1;
  }
  if (!partial) {
    // The record text below is framed by blanks and has blanks between the names. Padding each
    // word the same way makes " NORD " match only the whole word NORD, while with partial, "NORD"
    // also matches inside NORDWEST.
    for (std::string& word : words) word = " " + word + " ";
  }

  match_list_.clear();
  const Integer count = GetBankAnzahl();
  std::string text;
  for (Integer index = 1; index <= count; ++index) {
    const TBankRecord record = GetBankByIndex(index);
    if (IsDeleted(record)) continue;
    text.clear();
    text += ' ';
    text += Latin1Upper(Trim(ShortStringView(record.Name27, 27)));
    text += ' ';
    if (full_names) {
      text += Latin1Upper(Trim(ShortStringView(record.Name58, 58)));
      text += ' ';
    }
    bool all = true;
    for (const std::string& word : words) {
      if (text.find(word) == std::string::npos) {
        all = false;
        break;
      }
    }
    if (all) match_list_.push_back(BlzText(record));
  }
  // Setting -1 makes the GetNextMatch call below return entry 0, or "" when there are no hits.
  current_match_number_ = -1;
  return GetNextMatch();
}

std::string TVelCheckObject::GetNextMatch() {
  // The size is cast to Integer before subtracting 1. For an empty list this gives -1, not a
  // wrapped size_t, so -1 < -1 fails and the call returns "".
  if (current_match_number_ < static_cast<Integer>(match_list_.size()) - 1) {
    ++current_match_number_;
    return match_list_[static_cast<size_t>(current_match_number_)];
  }
  return std::string();
}

// ---------------------------------------------------------------------------
// Class object.

TVelCheckObjectClass::TVelCheckObjectClass(const ReleaseInfo& release)
    : release_(release), methods_(DispatchOf(release.method_edition)) {}

std::unique_ptr<TVelBaseObject> TVelCheckObjectClass::Create() const {
  return std::make_unique<TVelCheckObject>();
}

std::unique_ptr<TVelBaseObject> TVelCheckObjectClass::Thaw(
    TStream& stream) const {
  std::unique_ptr<TVelBaseObject> created = Create();
  // Create always makes a TVelCheckObject, so the downcast matches the real type.
  auto* object = static_cast<TVelCheckObject*>(created.get());
  TContext context(stream);
  context.ReadAll();
  object->current_bank_number_ = context.GetInteger("CurrentBankNumber", 0);
  object->current_match_number_ = context.GetInteger("CurrentMatchNumber", 0);
  const std::string list = context.GetItem("MatchListOut");
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(start, end - start);
    // A trailing carriage return is dropped, so a list stored with CR LF line ends reads back the
    // same as one stored with LF.
    if (!entry.empty() && entry.back() == '\r') entry.pop_back();
    object->match_list_.push_back(std::move(entry));
    start = end + 1;
  }
  return created;
}

std::string TVelCheckObjectClass::GetErrorMessage(Integer code) const {
  const char* suffix = "";
  if (code >= 200) {
    code -= 200;
    // The literal is split after each hex escape. A following letter such as 'c' or 'f' is itself
    // a hex digit and would otherwise be taken into the escape. Offsets mirror TestBlzKto: for
    // example, 213 becomes code 13 with the notice that a successor is known.
    suffix = "; BLZ wird demn\xE4" "chst ung\xFCltig; Nachfolge-BLZ bekannt";
  } else if (code >= 100) {
    code -= 100;
    suffix = "; BLZ wird demn\xE4" "chst ung\xFCltig; keine Nachfolge-BLZ bekannt";
  }
  std::string text;
  switch (code) {
    case -999: text = "Datendatei ist nicht geladen und konnte auch nicht geladen werden"; break;
    case kCheckBadAnswer: text = "Server lieferte keine auswertbaren Daten zur\xFC" "ck"; break;
    case kCheckNoConnection: text = "Verbindung zum Server konnte nicht hergestellt werden"; break;
    case -3: text = "Bank existiert nicht mehr; Nachfolge-BLZ bekannt"; break;
    case -2: text = "Bank existiert nicht mehr; keine Nachfolge-BLZ bekannt"; break;
    case -1: text = "Bank existiert nicht"; break;
    case 0: text = "Ok"; break;
    case 1: text = "Unbekanntes Pr\xFC" "fzifferverfahren"; break;
    case 2: text = "Pr\xFC" "fzifferverfahren nicht implementiert"; break;
    case 3: text = "Diese Bank verwendet keine Pr\xFC" "fziffern"; break;
    case 4: text = "Pr\xFC" "fung bei dieser speziellen Kontonummer nicht m\xF6glich"; break;
    case 11: text = "Kontonummer ist zu lang (maximal zehn Stellen)"; break;
    case 12: text = "Kontonummer darf nur Ziffern enthalten"; break;
    case 13: text = "Kontonummer ist ung\xFCltig (falsche Pr\xFC" "fziffer)"; break;
    case 14: text = "Kontonummer darf nicht null sein"; break;
    case 15: text = "Falsche Kontoartenziffer"; break;
    case 16: text = "Kontonummer muss genau acht Stellen lang sein"; break;
    case 17: text = "Kontonummer muss genau neun Stellen lang sein"; break;
    case 18: text = "Kontonummer muss genau sieben Stellen lang sein"; break;
    case 19: text = "Kontonummer muss entweder acht oder zehn Stellen lang sein"; break;
    case 20: text = "Kontonummer muss genau zehn Stellen lang sein"; break;
    case 21: text = "Kontonummer muss entweder sieben oder acht Stellen lang sein"; break;
    default: text = "Unbekannter Fehlercode Nr. " + std::to_string(code); break;
  }
  return text + suffix;
}

Integer TVelCheckObjectClass::GetRule(const std::string& blz) const {
  const TBankCheckFields* bank = FindBankCheckFields(blz);
  // A code missing from the directory gives -1. A deleted bank still has fields, so its rule is
  // returned.
  return bank != nullptr ? bank->rule : -1;
}

std::string TVelCheckObjectClass::GetVersion() const {
  return release_.version_text;
}

TVersionRecord TVelCheckObjectClass::GetVersionRecord() const {
  // The empty braces value-initialise the record, so every field not set below starts at zero.
  TVersionRecord record{};
  WriteShortString(record.Marker, 8, "TarvoKey");
  WriteShortString(record.Signature, 150, "");
  WriteShortString(record.PackageName, 16, "VelObjects");
  WriteShortString(record.VersionText, 48, release_.version_text);
  record.Year = release_.year;
  record.Quarter = release_.quarter;
  record.Revision = release_.revision;
  record.ValidFrom = release_.valid_from;
  record.ValidUntil = release_.valid_until;
  record.Flag1 = 1;
  record.Flag2 = 0;
  record.MethodEdition = static_cast<uint16_t>(release_.method_edition);
  return record;
}

Integer TVelCheckObjectClass::TestBlzKto(const std::string& blz_text,
                                         const std::string& kto) const {
  std::string_view blz = blz_text;
  const bool with_notice = StripPlus(&blz);
  // A check reads only a few fields of the record; the directory keeps
  // them beside its index.
  const TBankCheckFields* bank = FindBankCheckFields(blz);
  if (bank == nullptr) return -1;
  if (bank->change_mark == kDeletedMark) {
    // Without the "+", a deleted bank is reported the same way as an unknown one.
    if (!with_notice) return -1;
    return bank->successor_blz == 0 ? -2 : -3;
  }
  // The engine reads the bank-code digits from the text. A text of eight
  // characters that names a bank is those eight digits; any other form (a
  // code with leading blanks) is replaced by the record's code, so it
  // checks the same.
  char code[8];
  std::string_view digits = blz;
  if (digits.size() != 8) {
    uint32_t blz_value = bank->blz;
    // Digits are written from the right, so the code is zero-padded to eight digits. For example,
    // 1234567 becomes "01234567".
    for (int i = 7; i >= 0; --i) {
      code[i] = static_cast<char>('0' + blz_value % 10);
      blz_value /= 10;
    }
    digits = std::string_view(code, 8);
  }
  Integer result = TestByRule(digits, kto, bank->rule, methods_);
  if (with_notice && bank->delete_flag == 1) {
    // The offset is added to any result, not only to 0. So a wrong check digit at a bank with a
    // known successor comes back as that code plus 200.
    result += bank->successor_blz == 0 ? 100 : 200;
  }
  return result;
}

Integer TVelCheckObjectClass::TestCC(const std::string& card_number) const {
  return vel::TestCC(card_number);
}

Integer TVelCheckObjectClass::TestIban(const std::string& iban) const {
  return vel::TestIban(iban);
}

std::string TVelCheckObjectClass::GetIban(const std::string& blz,
                                          const std::string& kto,
                                          bool formatted) const {
  return vel::GetIban(*this, blz, kto, formatted);
}

std::string TVelCheckObjectClass::GetBic(const std::string& text) const {
  const std::string_view trimmed = Trim(text);
  // Two suffixed forms are recognised only on the trimmed text: nine characters ending in "+", and
  // six ending in "-". Anything else is looked up as a bank code.
  if (trimmed.size() == 9 && trimmed.back() == '+') {
    const std::optional<TBankRecord> record = FindBank(trimmed.substr(0, 8));
    // A PAN of 0 counts as no PAN, so the result is "" just as for an unknown code.
    if (!record || record->Pan == 0) return std::string();
    return Format("%5.5u", record->Pan);
  }
  if (trimmed.size() == 6 && trimmed.back() == '-') {
    return GetBlzByPan(trimmed.substr(0, 5));
  }
  const std::optional<TBankRecord> record = FindBank(trimmed);
  return record ? ReadShortString(record->Bic, 11) : std::string();
}

std::string TVelCheckObjectClass::GetBankName58(const std::string& blz) const {
  const std::optional<TBankRecord> record = FindBank(blz);
  return record ? ReadShortString(record->Name58, 58) : std::string();
}

std::string TVelCheckObjectClass::GetBankName20(const std::string& blz_text) const {
  std::string_view blz = blz_text;
  const bool change_data = StripPlus(&blz);
  const std::optional<TBankRecord> record = FindBank(blz);
  if (!record) return std::string();
  if (!change_data) return ReadShortString(record->Name20, 20);
  // Piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about a
  // literal put in front of a temporary string.
  std::string text(1, '|');
  text += record->ChangeMark;
  text += '|';
  // With ChangeMark 'D', DeleteFlag 1 and no successor, the text is "|D|001|00000000|$|".
  text += Format("%3.3u", record->DeleteFlag);
  text += '|';
  text += Format("%8.8u", record->SuccessorBlz);
  text += "|$|";
  return text;
}

std::string TVelCheckObjectClass::GetBankName27(const std::string& blz) const {
  const std::optional<TBankRecord> record = FindBank(blz);
  return record ? ReadShortString(record->Name27, 27) : std::string();
}

std::string TVelCheckObjectClass::GetBankPlz(const std::string& blz) const {
  const std::optional<TBankRecord> record = FindBank(blz);
  // Leading zeros are kept, so 1067 gives "01067".
  return record ? Format("%5.5u", record->Plz) : std::string();
}

std::string TVelCheckObjectClass::GetBankOrt(const std::string& blz) const {
  const std::optional<TBankRecord> record = FindBank(blz);
  return record ? ReadShortString(record->Ort, 35) : std::string();
}

std::unique_ptr<TVelBaseObjectClass> NewVelCheckObjectClass() {
  return std::make_unique<TVelCheckObjectClass>(CurrentRelease());
}

std::string Latin1Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') ||
        (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)) {
      c = static_cast<char>(byte - 0x20);
    }
  }
  return upper;
}

}  // namespace vel
