#include "objects/sepa/pain_versions.h"

namespace vel {

namespace {

constexpr TPainVersion kCreditVersions[] = {
    // message       SEPA      initiation          BIC    Dt     IBAN-only
    {"001.002.03", 25, 26, "CstmrCdtTrfInitn", "BIC", false, false},
    {"001.003.03", 27, 27, "CstmrCdtTrfInitn", "BIC", false, true},
};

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
  for (const TPainVersion& row : kCreditVersions) {
    if (sepa_version >= row.first_sepa_version &&
        sepa_version <= row.last_sepa_version) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace vel
