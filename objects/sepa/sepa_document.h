// The document of an open credit-transfer file (pain.001) or direct-debit
// file (pain.008): the group header, the payment-information blocks (credit
// transfers: one per execution date, all with the file's PmtInfId; direct
// debits: one per sequence type and collection date, PmtInfId MsgId-SeqTp)
// and their transactions. Transactions are kept as
// compact texts until the file is saved; Serialize writes the whole
// document as XML with libxml2 (UTF-8 from the Latin-1 texts, two spaces of
// indentation per level), element names and nesting from the message
// version's row (pain_versions.h).
//
// Texts given to the document are already checked and mapped by the
// caller; the document does not check them. An instance is used by one
// thread at a time.
#ifndef VEL_OBJECTS_SEPA_SEPA_DOCUMENT_H_
#define VEL_OBJECTS_SEPA_SEPA_DOCUMENT_H_

#include <deque>
#include <string>
#include <string_view>

#include "base/vel_types.h"
#include "base/date_util.h"
#include "base/local_clock.h"
#include "objects/sepa/pain_versions.h"

namespace vel {

// The texts of one credit transfer as the writer puts them into the file;
// empty `bic`, `purpose` and `remittance_info` leave their elements out.
struct TCreditTransaction {
  std::string_view end_to_end_id;
  Currency amount;
  std::string_view bic;
  std::string_view name;
  std::string_view iban;
  std::string_view purpose;
  std::string_view remittance_info;
};

// The texts of one direct debit. With `amended` the former values that are
// not empty go into AmdmntInfDtls; an empty `bic` writes
// DbtrAgt/FinInstnId/Othr/Id "NOTPROVIDED".
struct TDebitTransaction {
  std::string_view end_to_end_id;
  Currency amount;
  std::string_view mandate_id;
  std::string_view signature_date;
  bool amended;
  std::string_view former_mandate_id;
  std::string_view former_cdtr_name;
  std::string_view former_creditor_id;
  std::string_view former_debtor_iban;
  std::string_view former_debtor_agent;
  std::string_view bic;
  std::string_view name;
  std::string_view iban;
  std::string_view purpose;
  std::string_view remittance_info;
};

// One payment-information block: its key (empty for credit transfers),
// its date, the count and sum of its transactions and their texts.
class TPmtInf {
 public:
  TPmtInf(std::string key, TDayNumber date) : key_(std::move(key)), date_(date) {}

  const std::string& key() const { return key_; }
  TDayNumber date() const { return date_; }
  Integer count() const { return count_; }
  Currency sum() const { return sum_; }

  // Adds one transaction and counts it (AddBetrag).
  void AddCredit(const TCreditTransaction& transaction);
  void AddDebit(const TDebitTransaction& transaction);
  // Count + 1, sum + amount.
  void AddBetrag(Currency amount);

  // The stored texts of the transactions (see texts_), read by Serialize.
  const std::string& texts() const { return texts_; }

 private:
  std::string key_;
  TDayNumber date_;
  Integer count_ = 0;
  Currency sum_ = 0;
  // The transactions' texts, each ended by a NUL (the mapped texts never
  // contain one): seven per credit transfer in the order of
  // TCreditTransaction, fifteen per direct debit in the order of
  // TDebitTransaction; the amount is stored as its SepaBetrag text, the
  // amendment flag as "1" or "".
  std::string texts_;
};

// The blocks of one file, in order of creation, and what they share.
class TPmtInfList {
 public:
  // `id_base` is the PmtInfId of every credit-transfer block.
  TPmtInfList(std::string id_base, std::string ctgy_purp, std::string name,
              std::string iban, std::string bic)
      : id_base_(std::move(id_base)), ctgy_purp_(std::move(ctgy_purp)),
        name_(std::move(name)), iban_(std::move(iban)), bic_(std::move(bic)) {}

  // Makes the blocks direct-debit blocks with this local instrument
  // ("CORE", "B2B", "COR1") and creditor identifier.
  void SetDirectDebit(std::string local_instrument, std::string creditor_id) {
    local_instrument_ = std::move(local_instrument);
    creditor_id_ = std::move(creditor_id);
  }

  // The first block with this key and date, or a new one appended.
  TPmtInf& GetPmtInf(const std::string& key, TDayNumber date);

  const std::deque<TPmtInf>& blocks() const { return blocks_; }
  // The smallest date of all blocks; 31 December 9999 while there is none.
  TDayNumber earliest_date() const { return earliest_date_; }
  const std::string& id_base() const { return id_base_; }
  const std::string& ctgy_purp() const { return ctgy_purp_; }
  const std::string& name() const { return name_; }
  const std::string& iban() const { return iban_; }
  const std::string& bic() const { return bic_; }
  const std::string& local_instrument() const { return local_instrument_; }
  const std::string& creditor_id() const { return creditor_id_; }
  // Whether a block with key "OOFF" or "FRST" was created.
  bool has_first_or_one_off() const { return has_first_or_one_off_; }

 private:
  std::string id_base_, ctgy_purp_, name_, iban_, bic_;
  std::string local_instrument_, creditor_id_;
  bool has_first_or_one_off_ = false;
  std::deque<TPmtInf> blocks_;
  TDayNumber earliest_date_ = DayNumber(kLastYear, 12, 31);
};

class TSepaDocument {
 public:
  // A document of `version` (credit transfer or direct debit) opened at
  // `created` (CreDtTm).
  TSepaDocument(const TPainVersion& version, std::string msg_id,
                const TLocalTime& created, TPmtInfList blocks)
      : version_(version), msg_id_(std::move(msg_id)), created_(created),
        blocks_(std::move(blocks)) {}

  TPmtInfList& blocks() { return blocks_; }
  const TPmtInfList& blocks() const { return blocks_; }
  const TPainVersion& version() const { return version_; }
  void set_initiating_party(std::string name) { initiating_party_ = std::move(name); }
  Integer transaction_count() const { return count_; }
  Currency control_sum() const { return sum_; }

  // Writes one transaction into the block of `date` and counts it.
  void AddCredit(TDayNumber date, const TCreditTransaction& transaction);
  // Writes one direct debit into the block of `sequence_type` ("FRST"...)
  // and `date` and counts it.
  void AddDebit(const std::string& sequence_type, TDayNumber date,
                const TDebitTransaction& transaction);

  // The whole file: XML declaration, Document with the namespace and schema
  // location of the version, the group header with count, control sum and
  // initiating party, then the blocks. False only when libxml2 fails
  // (memory); `error` then says so.
  bool Serialize(std::string* xml, std::string* error) const;

  // Saves the document under `file_name`, replacing an existing file. A
  // regular file (or a new one) is written under a temporary name in its
  // directory, flushed to disk and renamed, so a failed save leaves no
  // partial file under `file_name` and an existing file unchanged; a new
  // file is readable by its owner only (it names accounts), an existing
  // one keeps its permissions. An
  // existing target that is not a regular file (a device such as
  // /dev/null, a pipe) is written directly. Returns false with a German
  // reason in `error`.
  bool Save(const std::string& file_name, std::string* error) const;

 private:
  // Streams the XML into an XmlSink of sepa_document.cc.
  bool WriteXml(void* sink) const;

  const TPainVersion& version_;
  std::string msg_id_;
  TLocalTime created_;
  TPmtInfList blocks_;
  std::string initiating_party_;
  Integer count_ = 0;
  Currency sum_ = 0;
};

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_SEPA_DOCUMENT_H_
