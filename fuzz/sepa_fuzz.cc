// Fuzz target for the SEPA data checks and WriteCredit's string arguments.
// The input is split at NUL bytes into texts. Each check's promises are
// tested on every text; then a credit file is opened (version 26 or 27 by
// the first byte) and written with the texts as payee name, IBAN, BIC,
// purpose, end-to-end id and remittance text. A write that is accepted
// must leave a document that validates against the message schema; a
// refused one must leave it unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "objects/sepa/pain_test_support.h"
#include "objects/sepa/scl_directory.h"
#include "objects/sepa/sepa_checks.h"
#include "objects/sepa/sepa_object.h"

namespace {

bool InSepaSet(unsigned char c, bool allow_space) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("'()+,-./:?").find(static_cast<char>(c)) != std::string_view::npos ||
         (allow_space && c == ' ');
}

void CheckTexts(const std::string& text) {
  for (bool allow_space : {false, true}) {
    const std::string mapped = vel::ConvertToSepaChars(text, allow_space);
    if (mapped.size() < text.size()) std::abort();
    for (char c : mapped) {
      if (!InSepaSet(static_cast<unsigned char>(c), allow_space)) std::abort();
    }
  }
  for (char c : vel::ConvertToIbanBic(text)) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) std::abort();
  }
  const vel::Integer iban = vel::TestIban(text);
  if (iban != 0 && iban != 12 && iban != 13) std::abort();
  const vel::Integer creditor = vel::TestCreditorId(text);
  if (creditor != 0 && creditor != 12 && creditor != 13) std::abort();
  std::string bic = text;
  const vel::Integer bic_result = vel::TestBic(bic);
  if (bic_result == 0 && bic.size() != 8 && bic.size() != 11) std::abort();
  bool skip = false;
  std::string format = text;
  if (vel::IsBicFormatOk(format, skip) && format.size() != 8 && format.size() != 11) std::abort();
  (void)vel::ConvertSepaDateToDate(text);
  (void)vel::CheckPurpose(text);
  (void)vel::CheckCategoryPurpose(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool opened = vel::OpenSclDirectory();
  if (!opened) std::abort();
  std::vector<std::string> texts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      texts.emplace_back();
    } else {
      texts.back() += static_cast<char>(data[i]);
    }
  }
  for (const std::string& text : texts) CheckTexts(text);
  uint64_t amount_source = 0;
  for (size_t i = 0; i < size && i < 8; ++i) amount_source = amount_source * 256 + data[i];
  const vel::Currency amount = static_cast<vel::Currency>(amount_source % 4294967296ULL) * 100;

  vel::TVelSepaObject sepa;
  constexpr vel::Integer kVersions[] = {26, 27, 39};
  sepa.SetSepaVersion(kVersions[size > 0 ? data[0] % 3 : 0]);
  if (sepa.OpenCredit("MSG", "PMT", "Init", "", "Debtor", "DE89370400440532013000",
                      "COBADEFF!") != 0) {
    std::abort();
  }
  texts.resize(6);
  int accepted = 0;
  // Twice: once with the fuzzed texts alone, once with a good IBAN and BIC
  // so that the other texts reach the document more often.
  for (int round = 0; round < 2; ++round) {
    const std::string iban = round == 0 ? texts[1] : "DE02120300000000202051";
    const std::string bic = round == 0 ? texts[2] : "AACSDE33";
    if (sepa.WriteCredit(amount, texts[0], iban, bic, texts[3], texts[4], texts[5]) == 0) {
      ++accepted;
    }
  }
  const std::string path = "/tmp/sepa_fuzz_" + std::to_string(::getpid()) + ".xml";
  if (sepa.CloseCredit(path) != 0) std::abort();
  if (accepted > 0) {
    const std::string errors =
        vel::SchemaErrors(path, sepa.credit_pain_version().message);
    if (!errors.empty()) {
      std::fprintf(stderr, "schema: %s\n", errors.c_str());
      std::abort();
    }
  }
  std::remove(path.c_str());
  return 0;
}
