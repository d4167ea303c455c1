// The "sepa" command of velcheck, through the public C interface of
// libVelSepa:
//
//   sepa bic BIC [SCHEME]     reachability of a BIC through the SEPA clearer
//                             (SCHEME SCT, SDD, B2B or COR1; default SCT)
//   sepa duedate              today's due dates for the settings given
//   sepa credit CSV OUTPUT    a pain.001 file from a CSV of payments
//   sepa debit CSV OUTPUT     a pain.008 file from a CSV of debits
//   sepa list, merge, delete, export, import, show
//                             the batch store (sepa_store_command.cc)
//
// Settings: --version 25|26|27, --bank-days CREDIT,SHORT,LONG, --bank-hour H.
// credit takes the sender as --msg-id, --pmt-inf-id, --initiator, --name,
// --iban, --bic, --category-purpose, and --skip-bad to write the file
// without the refused lines. Declared as kSepaCommand (command.h).
#ifndef VEL_TOOLS_VELCHECK_SEPA_COMMAND_H_
#define VEL_TOOLS_VELCHECK_SEPA_COMMAND_H_

#include <string>
#include <string_view>
#include <vector>

namespace vel {

struct CommandCall;

// One payment of the CSV file, texts in Latin-1. The direct-debit columns
// (customer, mandate id, date of signature, sequence type) stay empty in a
// credit-transfer file.
struct PaymentLine {
  size_t line = 0;
  unsigned int cents = 0;
  std::string name, iban, bic, purpose, end_to_end_id, remittance;
  std::string customer, mandate_id, mandate_date, sequence_type;
};

// An amount in euros ("1234.56", "1234,5", "7") as cents, 1 to 4294967295.
bool ParseEuroAmount(std::string_view text, unsigned int* cents);

// Reads the CSV text: a header line naming the columns (any order, letter
// case ignored) name, iban, amount (required), bic, purpose,
// end_to_end_id, remittance, and for direct debits customer, mandate_id,
// mandate_date, sequence_type; fields separated by ";" when the header has
// one, else ","; fields may be quoted with '"' ("" inside for a quote).
// Text is read as UTF-8 and kept as Latin-1 (Latin-1 input passes).
// Lines that cannot be read become "line N: reason" in `refusals`; false
// with `error` when the header is unusable.
bool ReadPaymentCsv(std::string_view content, std::vector<PaymentLine>* payments,
                    std::vector<std::string>* refusals, std::string* error);

// Whether `action` is one of the batch-store actions, and runs one (with
// the option --db-dir applied first).
bool IsSepaStoreAction(const std::string& action);
int RunSepaStoreAction(const CommandCall& call);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_SEPA_COMMAND_H_
