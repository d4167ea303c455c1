// The direct-debit half of TVelSepaObject: OpenDebit, WriteDebit and
// CloseDebit on the document frame of the credit transfers, the sequence
// types chosen from the batch store, the batch-store slots and the command
// GETSEQTP.
#include <memory>
#include <utility>

#include "objects/sepa/sepa_checks.h"
#include "objects/sepa/sepa_document.h"
#include "objects/sepa/sepa_field_rules.h"
#include "objects/sepa/sepa_mini_database.h"
#include "objects/sepa/sepa_object.h"

namespace vel {

namespace {

// Local instrument codes, indexed by debit_type_ in OpenDebit; the tests expect CORE by default
// and B2B after SetSepaVersion with a negative version.
constexpr const char* kDebitTypeCodes[] = {"CORE", "B2B", "COR1"};

// A PmtInfId of a direct-debit block is MsgId, "-" and the sequence type;
// the schemas take 35 characters.
constexpr size_t kMaxDebitMsgIdLength = kMaxIdLength - 5;

// "YYYY-MM-DD" of a valid date.
bool IsIsoDate(std::string_view text) {
  // Only the shape and the calendar check are tested, in that order: "2013-09-01" passes, while
  // "2013-9-1" already fails on its size of 8.
  return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
         ConvertSepaDateToDate(text) != 0;
}

}  // namespace

Integer TVelSepaObject::OpenDebit(Integer mandant, const std::string& msg_id,
                                  const std::string& initg_pty_name,
                                  const std::string& ctgy_purp, const std::string& cdtr_name,
                                  const std::string& iban, const std::string& bic,
                                  const std::string& creditor_id) {
  // document_ holds either a debit or a credit document, so a second OpenDebit or an open credit
  // file is refused before any parameter is looked at.
  if (document_ != nullptr) {
    return Fail(kSepaFileAlreadyOpen, "Es ist bereits eine Datei ge\xF6" "ffnet");
  }
  // ctgy_purp, bic and creditor_id may still be empty here; an empty creditor id is caught after
  // its conversion below.
  if (msg_id.empty() || initg_pty_name.empty() || cdtr_name.empty() || iban.empty()) {
    return Fail(kSepaInvalidParameter, kEmptyField);
  }
  if (mandant < 0) {
    return Fail(kSepaInvalidParameter, "Mandant muss gr\xF6\xDF" "er oder gleich 0 sein");
  }
  TOwnAccount own;
  // AcceptOwnAccount validates the creditor account and fills own; its code is returned unchanged
  // on failure.
  if (const Integer rc = AcceptOwnAccount(iban, bic, ctgy_purp, &own); rc != kSepaOk) return rc;
  // The converted creditor id, not the raw parameter, is what is tested and then stored for the
  // blocks and the batch store.
  const std::string creditor = ConvertToIbanBic(creditor_id);
  if (creditor.empty() || creditor.size() > kMaxIdLength || TestCreditorId(creditor) != 0) {
    return Fail(kSepaInvalidParameter, "Gl\xE4ubiger-ID ist ung\xFCltig");
  }
  // Lengths are checked on the converted texts, because these are what go into the file.
  std::string message_id = ConvertToSepaChars(msg_id, false);
  std::string party = ConvertToSepaChars(initg_pty_name, true);
  std::string name = ConvertToSepaChars(cdtr_name, true);
  // With MsgId "MSG1" the blocks are named "MSG1-FRST" and so on, so 30 characters plus "-" and a
  // four-letter code still fit the 35 of the schemas.
  if (message_id.size() > kMaxDebitMsgIdLength) {
    return Fail(kSepaInvalidParameter,
                "Feld zu lang: MsgId einer Lastschriftdatei h\xF6" "chstens 30 Zeichen");
  }
  if (party.size() > kMaxNameLength || name.size() > kMaxNameLength) {
    return Fail(kSepaInvalidParameter, "Feld zu lang: Namen h\xF6" "chstens 70 Zeichen");
  }
  // own is moved from here and is not read again.
  TPmtInfList blocks(message_id, std::move(own.category), name, std::move(own.iban),
                     std::move(own.bic));
  // The creditor id is set once for all blocks; the test expects it once per PmtInf and never
  // inside a transaction.
  blocks.SetDirectDebit(kDebitTypeCodes[debit_type_], creditor);
  // The document takes the debit message version and the current local time as its creation stamp.
  document_ = std::make_unique<TSepaDocument>(*debit_pain_, std::move(message_id),
                                              CurrentLocalTime(), std::move(blocks));
  document_->set_initiating_party(std::move(party));
  // These three values are kept for WriteDebit, which passes the creditor name and id on to
  // GetDetailRecord and AppendTemp.
  mandant_ = mandant;
  debit_cdtr_name_ = std::move(name);
  debit_creditor_id_ = creditor;
  // The store is created for every mandant but opened only for mandant > 0; with mandant 0,
  // WriteDebit refuses customers above 0, so nothing is looked up or recorded.
  store_ = std::make_unique<TSepaMiniDatabase>(db_directory_);
  if (mandant > 0 && store_->Open(mandant) != kSepaOk) {
    return Fail(kSepaCannotOpen, "Lastschriftdatenbank: " + store_->last_error());
  }
  return Succeed();
}

// Picks current_sequence_type_ from the mandate record of the debtor: with store null, an empty
// TDetailRecord is judged instead of a lookup. detail is filled for the caller, which copies its
// former values into the amendment details.
void TVelSepaObject::SetSequenceType(const TSepaMiniDatabase* store, Integer kunde,
                                     const std::string& mandate_id, const std::string& iban,
                                     const std::string& bic, bool one_off_or_final,
                                     TDetailRecord* detail) {
  *detail = store != nullptr ? store->GetDetailRecord(kunde, mandate_id, debit_cdtr_name_,
                                                      debit_creditor_id_, iban, bic)
                             : TDetailRecord{};
  // Unknown mandate: one-off (OOFF) when the collection is also the last one, else the first of a
  // series (FRST); a known one gives FNAL or RCUR.
  if (detail->status == detailNotFound) {
    current_sequence_type_ = one_off_or_final ? seqOOFF : seqFRST;
  } else {
    current_sequence_type_ = one_off_or_final ? seqFNAL : seqRCUR;
  }
  // The debtor moved to another bank: the mandate starts again there.
  if (detail->status == detailFoundChanged && detail->former_debtor_agent == "SMNDA") {
    // This overrides the flag as well, so even a final collection becomes FRST after a change of
    // bank.
    current_sequence_type_ = seqFRST;
  }
}

Integer TVelSepaObject::WriteDebit(Integer kunde, Integer seq_tp, Currency amount,
                                   const std::string& dbtr_name, const std::string& iban,
                                   const std::string& bic, const std::string& purpose,
                                   const std::string& end_to_end_id,
                                   const std::string& remittance_info,
                                   const std::string& mandate_id,
                                   const std::string& dt_of_sgntr) {
  // A missing document is reported before the credit-file check, so the two errors stay distinct.
  if (document_ == nullptr) {
    return Fail(kSepaWriteError, "Vor WriteDebit muss OpenDebit aufgerufen werden");
  }
  if (!debit_file_open()) {
    return Fail(kSepaWrongState, "WriteDebit kann nicht nach OpenCredit aufgerufen werden");
  }
  // An amount of 0 is treated as an empty field.
  if (amount == 0 || dbtr_name.empty() || iban.empty() || mandate_id.empty() ||
      dt_of_sgntr.empty()) {
    return Fail(kSepaInvalidParameter, kEmptyField);
  }
  if (amount < 0) {
    return Fail(kSepaInvalidParameter, "Negative Betr\xE4ge sind nicht zugelassen");
  }
  // Negative values ask for an automatic choice: -2 for a one-off or final collection, -1 for any
  // other; 0 up to seqFNAL name the sequence type directly.
  if (seq_tp < -2 || seq_tp > seqFNAL) {
    return Fail(kSepaInvalidParameter,
                "SeqTp muss zwischen -2 und +3 liegen (siehe Dokumentation)");
  }
  if (kunde < 0) {
    return Fail(kSepaInvalidParameter, "Bitte verwenden Sie keine negativen Kundennummern");
  }
  // The automatic choice looks the mandate up by customer, which needs a customer above 0.
  if (kunde == 0 && seq_tp < 0) {
    return Fail(kSepaInvalidParameter,
                "F\xFCr einen automatischen SeqTp muss eine Kundennummer gr\xF6\xDF" "er als 0 "
                "verwendet werden");
  }
  // Mandant 0 has no opened database, so there is nowhere to record the customer.
  if (mandant_ == 0 && kunde > 0) {
    return Fail(kSepaInvalidParameter,
                "Bei Mandant 0 ohne Automatik muss auch Kunde 0 \xFC" "bergeben werden");
  }
  const std::string debtor_iban = ConvertToIbanBic(iban);
  // Both the checksum test and the shape test must pass on the converted IBAN.
  if (TestIban(debtor_iban) != 0 || !HasIbanShape(debtor_iban)) {
    return Fail(kSepaInvalidParameter, kInvalidIban);
  }
  std::string debtor_bic = bic;
  // debtor_bic is a copy so that AcceptBic can rewrite it; the test expects an empty BIC to fail
  // where the version is not IBAN-only, and to be written as NOTPROVIDED where it is.
  if (!AcceptBic(debtor_bic, bicDd)) return kSepaInvalidParameter;
  // Purpose is optional; only a non-empty code, upper-cased and trimmed, is checked against the
  // code list.
  const std::string purpose_code = UpperTrimmed(purpose);
  if (!purpose_code.empty() && !CheckPurpose(purpose_code)) {
    return Fail(kSepaInvalidParameter,
                std::string("Purpose ist ung\xFCltig, siehe ") + kIsoCodeListAddress);
  }
  if (!IsIsoDate(dt_of_sgntr)) {
    return Fail(kSepaInvalidParameter,
                "Datum der Mandatsunterschrift ist ung\xFCltig (Form JJJJ-MM-TT)");
  }
  // An over-long mandate id is cut to kMaxIdLength after conversion rather than refused.
  const std::string mandate = ConvertToSepaChars(mandate_id, false).substr(0, kMaxIdLength);
  TTransactionTexts texts;
  // The converted end-to-end id, name and remittance text are used for the file and for the batch
  // store alike.
  if (ConvertTransactionTexts(end_to_end_id, dbtr_name, remittance_info, &texts) != 0) {
    return kSepaInvalidParameter;
  }
  const std::string& e2e = texts.end_to_end_id;
  const std::string& debtor = texts.name;
  const std::string& remittance = texts.remittance;

  TDetailRecord detail;
  if (seq_tp < 0) {
    SetSequenceType(store_.get(), kunde, mandate, debtor_iban, debtor_bic, seq_tp == -2,
                    &detail);
  } else {
    current_sequence_type_ = static_cast<TSequenceType>(seq_tp);
    // An explicit sequence type counts as an unchanged mandate, so no amendment details are
    // written.
    detail.status = detailFoundUnchanged;
  }
  RefreshDueDates();
  // First collections take the long lead time: from Wednesday 2013-09-11 the tests expect
  // 2013-09-18 for FRST and 2013-09-13 for RCUR.
  const bool first = current_sequence_type_ == seqOOFF || current_sequence_type_ == seqFRST;
  actual_due_date_ = first ? long_due_date_ : short_due_date_;
  actual_is_default_ = false;
  // CheckManualDueDate runs after the default date is chosen and the flag is cleared, so it sees
  // the date just picked.
  CheckManualDueDate();
  // The sequence code and date go along with the transaction; the test shows two FRST writes
  // landing in one PmtInf, with the amendment flag set only for a changed mandate.
  document_->AddDebit(
      kSequenceTypeCodes[current_sequence_type_], actual_due_date_,
      TDebitTransaction{e2e, amount, mandate, dt_of_sgntr,
                        detail.status == detailFoundChanged, detail.former_mandate_id,
                        detail.former_cdtr_name, detail.former_creditor_id,
                        detail.former_debtor_iban, detail.former_debtor_agent, debtor_bic,
                        debtor, debtor_iban, purpose_code, remittance});
  // One-off collections and collections without a customer are not recorded, so a later GetSeqTp
  // does not see them.
  if (current_sequence_type_ == seqOOFF || kunde == 0) return Succeed();
  // At this point the debit is already in the document; only the record in the temporary database
  // is missing.
  if (store_ == nullptr || !store_->IsTempOpen()) {
    return Fail(kSepaFileNotOpen,
                "Lastschrift wurde ausgef\xFChrt, aber nicht in die tempor\xE4re Datenbank "
                "eingetragen (ist nicht ge\xF6" "ffnet)");
  }
  // The record is appended to the temporary database, which MergeTemp later folds into the mandate
  // database; last_error_ is taken from the store whatever the result.
  const Integer result =
      store_->AppendTemp(kunde, mandate, debit_cdtr_name_, debit_creditor_id_, debtor_iban,
                         debtor_bic, e2e, current_sequence_type_, actual_due_date_);
  last_error_ = store_->last_error();
  return result;
}

Integer TVelSepaObject::CloseDebit(const std::string& file_name) {
  if (document_ == nullptr) {
    return Fail(kSepaWriteError, "Vor CloseDebit muss OpenDebit aufgerufen werden");
  }
  if (!debit_file_open()) {
    return Fail(kSepaWrongState, "CloseDebit kann nicht nach OpenCredit aufgerufen werden");
  }
  // This text is the error when no name is given; otherwise Save may replace it with its own
  // message.
  std::string error = "Kein Dateiname angegeben";
  const bool saved = !file_name.empty() && document_->Save(file_name, &error);
  // The document is dropped whether or not saving worked, so after a failure OpenDebit must be
  // called again; the test discards a file by closing it into /dev/null.
  DropFile();
  if (!saved) return Fail(kSepaWriteError, error);
  return Succeed();
}

// --- batch store ------------------------------------------------------------

std::string TVelSepaObject::GetTempList() {
  // Each batch-store call here opens its own store on db_directory_ and does not use store_ of an
  // open debit file.
  TSepaMiniDatabase store(db_directory_);
  std::string list = store.ListTemp();
  last_error_ = store.last_error();
  return list;
}

Integer TVelSepaObject::DeleteTemp(Integer mandant) {
  TSepaMiniDatabase store(db_directory_);
  const Integer result = store.DeleteTemp(mandant);
  last_error_ = store.last_error();
  return result;
}

Integer TVelSepaObject::MergeTemp(Integer mandant) {
  // The tests merge only after the debit file is closed.
  if (debit_file_open()) {
    return Fail(kSepaWrongState,
                "MergeTemp darf nicht zwischen OpenDebit und CloseDebit aufgerufen werden");
  }
  TSepaMiniDatabase store(db_directory_);
  const Integer result = store.MergeTemp(mandant);
  last_error_ = store.last_error();
  return result;
}

Integer TVelSepaObject::ExportToFile(Integer n, const std::string& file_name) {
  TSepaMiniDatabase store(db_directory_);
  const Integer result = store.ExportToFile(n, file_name);
  last_error_ = store.last_error();
  return result;
}

Integer TVelSepaObject::ImportFromFile(Integer n, const std::string& file_name) {
  TSepaMiniDatabase store(db_directory_);
  const Integer result = store.ImportFromFile(n, file_name);
  last_error_ = store.last_error();
  return result;
}

Integer TVelSepaObject::GetSeqTp(Integer mandant, Integer kunde, bool one_off_or_final,
                                 const std::string& mandate_id, const std::string& iban,
                                 const std::string& bic) {
  if (mandant <= 0 || kunde <= 0) {
    return Fail(kSepaBadScheme, "Mandant und Kunde m\xFCssen gr\xF6\xDF" "er als 0 sein");
  }
  const TSepaMiniDatabase* store = nullptr;
  TSepaMiniDatabase own(db_directory_);
  // An open mandate database of the same mandant is reused; otherwise a read-only one is tried,
  // and if that fails store stays null.
  if (store_ != nullptr && store_->IsMandOpen() && store_->mandant() == mandant) {
    store = store_.get();
  } else if (own.OpenMandReadOnly(mandant) == kSepaOk) {
    // A client without a mandate database has only new debtors.
    store = &own;
  }
  TDetailRecord detail;
  SetSequenceType(store, kunde, mandate_id, iban, bic, one_off_or_final, &detail);
  // The error is cleared and the sequence type is returned as a number, one of the values
  // WriteDebit accepts for seq_tp.
  last_error_.clear();
  return current_sequence_type_;
}

}  // namespace vel
