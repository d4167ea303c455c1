// The message versions of credit-transfer and direct-debit files, one row
// each: what a
// version changes in the document (namespace, schema location, element
// names and nesting). The writer reads everything version-dependent from
// its row, so a further version is one more row.
#ifndef VEL_OBJECTS_SEPA_PAIN_VERSIONS_H_
#define VEL_OBJECTS_SEPA_PAIN_VERSIONS_H_

#include <string>

#include "base/vel_types.h"

namespace vel {

struct TPainVersion {
  // The message version, "001.002.03".
  const char* message;
  // SEPA versions (25, 26, 27, 39) that write this message.
  Integer first_sepa_version;
  Integer last_sepa_version;
  // The initiation element under Document.
  const char* initiation_element;
  // The element that holds a BIC inside FinInstnId ("BIC"; "BICFI" from
  // the 2019 messages on).
  const char* bic_element;
  // Whether the requested execution date holds its date in a child Dt
  // (pain.001.001.09; the collection date of pain.008 stays a plain date).
  bool execution_date_in_dt;
  // Whether a file may do without the BICs (IBAN-only).
  bool iban_only;
  // Whether the message is a direct debit (pain.008): blocks keyed by
  // sequence type, creditor side in the block, DrctDbtTxInf transactions.
  bool direct_debit;

  // "urn:iso:std:iso:20022:tech:xsd:pain." + message.
  std::string Namespace() const;
  // Namespace + " pain." + message + ".xsd".
  std::string SchemaLocation() const;
  // "pain." + message + ".xsd", the schema file name.
  std::string SchemaFileName() const;
};

// The row of the credit-transfer message of a SEPA version (25, 26, 27 or
// 39); null for other versions.
const TPainVersion* CreditPainVersionOf(Integer sepa_version);
// The same for direct-debit messages.
const TPainVersion* DebitPainVersionOf(Integer sepa_version);

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_PAIN_VERSIONS_H_
