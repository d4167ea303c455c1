#include "objects/sepa/pain_versions.h"

namespace vel {

namespace {

constexpr TPainVersion kCreditVersions[] = {
    // message       SEPA      initiation          BIC    Dt     IBAN-only  debit
    {"001.002.03", 25, 26, "CstmrCdtTrfInitn", "BIC", false, false, false},
    {"001.003.03", 27, 27, "CstmrCdtTrfInitn", "BIC", false, true, false},
    // The ISO 2019 edition, which the German format rules build on since
    // November 2023.
    {"001.001.09", 39, 39, "CstmrCdtTrfInitn", "BICFI", true, true, false},
};

constexpr TPainVersion kDebitVersions[] = {
    // message       SEPA      initiation           BIC    Dt     IBAN-only  debit
    {"008.002.02", 25, 26, "CstmrDrctDbtInitn", "BIC", false, false, true},
    {"008.003.02", 27, 27, "CstmrDrctDbtInitn", "BIC", false, true, true},
    // ReqdColltnDt stays a plain date in pain.008.001.08.
    {"008.001.08", 39, 39, "CstmrDrctDbtInitn", "BICFI", false, true, true},
};

template <size_t N>
const TPainVersion* RowOf(const TPainVersion (&rows)[N], Integer sepa_version) {
  for (const TPainVersion& row : rows) {
    if (sepa_version >= row.first_sepa_version && sepa_version <= row.last_sepa_version) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace

std::string TPainVersion::Namespace() const {
  return std::string("urn:iso:std:iso:20022:tech:xsd:pain.") + message;
}

std::string TPainVersion::SchemaLocation() const {
  return Namespace() + " " + SchemaFileName();
}

std::string TPainVersion::SchemaFileName() const {
  return std::string("pain.") + message + ".xsd";
}

const TPainVersion* CreditPainVersionOf(Integer sepa_version) {
  return RowOf(kCreditVersions, sepa_version);
}

const TPainVersion* DebitPainVersionOf(Integer sepa_version) {
  return RowOf(kDebitVersions, sepa_version);
}

}  // namespace vel
