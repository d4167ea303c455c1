/*
 * Builds the XML of a SEPA pain document and writes it to a string, a file or a device. Adding a
 * transaction stores its texts as NUL-ended fields in the TPmtInf of its key and date, which
 * TPmtInfList::GetPmtInf finds or creates, and counts the transaction in both the block and the
 * document. Serialize and Save both go through WriteXml. WriteXml streams the group header and
 * then each block, in creation order, through XmlOut into an XmlSink. WriteBlock reads each
 * block's fields back in the order AddCredit or AddDebit stored them and writes each transaction
 * as one pre-indented raw text built by TransactionFragment.
 */
#include "objects/sepa/sepa_document.h"

#include <fcntl.h>
#include <libxml/xmlwriter.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/update/atomic_file.h"
#include "objects/sepa/bank_calendar.h"
#include "objects/sepa/sepa_checks.h"

namespace vel {

namespace {

// The error text used whenever the XML writer failed and the sink recorded no reason of its own.
constexpr const char kNoDocument[] = "Das XML-Dokument konnte nicht erzeugt werden";
constexpr const char kSchemaInstance[] = "http://www.w3.org/2001/XMLSchema-instance";

// The trailing NUL lets NextField split the stored texts again; a field that contained a NUL would
// shift every later field of the block.
void AppendField(std::string& texts, std::string_view field) {
  texts.append(field);
  texts.push_back('\0');
}

// Reads the next NUL-ended field at `at`.
std::string_view NextField(const std::string& texts, size_t& at) {
  // Relies on every field, the last one included, being NUL-ended as AppendField writes them; `at`
  // then lands just past that NUL, either at the next field or at texts.size().
  const size_t end = texts.find('\0', at);
  const std::string_view field(texts.data() + at, end - at);
  at = end + 1;
  return field;
}

// Latin-1 to UTF-8.
std::string Utf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (char ch : latin1) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      // Each byte from 0x80 up becomes two bytes, e.g. 0xE4 gives 0xC0|3 = 0xC3 and then 0x80|0x24
      // = 0xA4.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Lets Utf8Of skip the conversion, since ASCII text is the same in Latin-1 and UTF-8.
bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Zero-padded ISO 8601 local time for CreDtTm, without zone or fraction; the 32-byte buffer holds
// the 19 characters with room to spare.
std::string CreationTime(const TLocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year,
                t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

// Where the writer's bytes go: a string, a file written atomically, or a
// descriptor (a device).
struct XmlSink {
  std::string* memory = nullptr;
  TAtomicFile* file = nullptr;
  int fd = -1;
  std::string reason;  // why a write failed

  // Callback for xmlOutputBufferCreateIO: returning `length` reports all bytes written, while -1
  // makes libxml2 fail the output so that later XmlOut calls turn ok_ false. Only one target is
  // used, checked in the order memory, file, descriptor.
  static int Write(void* context, const char* buffer, int length) {
    auto* sink = static_cast<XmlSink*>(context);
    const std::string_view bytes(buffer, static_cast<size_t>(length));
    if (sink->memory != nullptr) {
      sink->memory->append(bytes);
      return length;
    }
    if (sink->file != nullptr) return sink->file->Write(bytes, &sink->reason) ? length : -1;
    // write may take fewer bytes than asked, so the loop continues until all bytes are out; EINTR
    // retries without losing progress.
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(sink->fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        sink->reason = std::strerror(errno);
        return -1;
      }
      done += static_cast<size_t>(n);
    }
    return length;
  }
};

// The libxml2 text writer streaming into a sink; every call's failure is
// remembered, so the document is written straight through and checked
// once at the end.
class XmlOut {
 public:
  // The close callback is null, so libxml2 never closes the sink, and Save closes the descriptor
  // itself. If the writer cannot be made, the buffer is closed here, since nothing else holds it.
  explicit XmlOut(XmlSink* sink) {
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(&XmlSink::Write, nullptr, sink, nullptr);
    if (buffer != nullptr) {
      writer_ = xmlNewTextWriter(buffer);
      if (writer_ == nullptr) xmlOutputBufferClose(buffer);
    }
    // A failed construction leaves ok_ false, which turns every later call into a no-op and makes
    // Finish return false.
    ok_ = writer_ != nullptr;
    if (ok_) {
      // Sets an indent step of two spaces, the step that TransactionFragment imitates in its raw
      // text.
      ok_ = xmlTextWriterSetIndent(writer_, 1) == 0 &&
            xmlTextWriterSetIndentString(writer_, BAD_CAST "  ") == 0;
    }
  }
  ~XmlOut() {
    if (writer_ != nullptr) xmlFreeTextWriter(writer_);
  }
  XmlOut(const XmlOut&) = delete;
  XmlOut& operator=(const XmlOut&) = delete;

  void StartDocument() {
    if (ok_) ok_ = xmlTextWriterStartDocument(writer_, "1.0", "UTF-8", nullptr) >= 0;
  }
  void Start(const char* name) {
    if (ok_) ok_ = xmlTextWriterStartElement(writer_, BAD_CAST name) >= 0;
  }
  void End() {
    if (ok_) ok_ = xmlTextWriterEndElement(writer_) >= 0;
  }
  // Only the value goes through Utf8Of; the attribute name is written unconverted.
  void Attribute(const char* name, std::string_view value) {
    if (ok_) {
      ok_ = xmlTextWriterWriteAttribute(writer_, BAD_CAST name,
                                        BAD_CAST Utf8Of(value)) >= 0;
    }
  }
  // An element with text content.
  void Element(const char* name, std::string_view value) {
    if (ok_) {
      ok_ = xmlTextWriterWriteElement(writer_, BAD_CAST name,
                                      BAD_CAST Utf8Of(value)) >= 0;
    }
  }
  // Text written as it is (well-formed XML in UTF-8).
  void Raw(std::string_view text) {
    // Neither escapes nor converts, so the text must already be escaped UTF-8, as
    // TransactionFragment produces it; the writer adds no indentation of its own around it.
    if (ok_) {
      ok_ = xmlTextWriterWriteRawLen(writer_, BAD_CAST text.data(),
                                     static_cast<int>(text.size())) >= 0;
    }
  }
  // Text content of the element started last.
  void Content(std::string_view value) {
    if (ok_) ok_ = xmlTextWriterWriteString(writer_, BAD_CAST Utf8Of(value)) >= 0;
  }
  // Elements nested in each other, the innermost with text: Path({"A",
  // "B"}, x) gives <A><B>x</B></A>.
  void Path(std::initializer_list<const char*> names, std::string_view value) {
    // For Path({"A", "B", "C"}, x), A and B are started, C is written with x, and the last loop
    // ends n - 1 = 2 elements, first B and then A.
    const size_t n = names.size();
    size_t i = 0;
    for (const char* name : names) {
      if (++i == n) {
        Element(name, value);
      } else {
        Start(name);
      }
    }
    for (size_t k = 1; k < n; ++k) End();
  }
  // The one place where failures surface: the first failed call stopped all later ones, and the
  // flush pushes the remaining bytes into the sink, where a write error also shows.
  bool Finish() {
    if (ok_) ok_ = xmlTextWriterEndDocument(writer_) >= 0;
    if (ok_) ok_ = xmlTextWriterFlush(writer_) >= 0;
    return ok_;
  }

 private:
  // The UTF-8 form of a Latin-1 text, NUL-terminated for libxml2. The
  // texts of the writer are ASCII as a rule, which needs no copy.
  const char* Utf8Of(std::string_view value) {
    // The returned pointer lives in scratch_ and stays valid only until the next Utf8Of; each
    // caller hands it straight to one libxml2 call before converting again.
    if (IsAscii(value)) {
      scratch_.assign(value);
    } else {
      scratch_ = Utf8(value);
    }
    return scratch_.c_str();
  }

  xmlTextWriterPtr writer_ = nullptr;
  bool ok_ = false;
  std::string scratch_;
};

// The XML of one CdtTrfTxInf, indented as the writer indents the element
// at its depth inside PmtInf. Transactions are the bulk of a file; one raw
// write per transaction instead of some twenty element calls keeps a file
// of 100,000 payments well within a second.
class TransactionFragment {
 public:
  // Rebuilds text_ from empty for one transaction; WriteBlock writes it raw before the next call
  // overwrites it. An empty `bic` leaves CdtrAgt out entirely.
  void Transaction(const TPainVersion& version, std::string_view end_to_end_id,
                   std::string_view amount, std::string_view bic, std::string_view name,
                   std::string_view iban, std::string_view purpose,
                   std::string_view remittance) {
    text_.clear();
    Open("CdtTrfTxInf");
    Open("PmtId");
    Leaf("EndToEndId", end_to_end_id);
    Close("PmtId");
    Open("Amt");
    InstructedAmount(amount);
    Close("Amt");
    if (!bic.empty()) {
      Open("CdtrAgt");
      Open("FinInstnId");
      Leaf(version.bic_element, bic);
      Close("FinInstnId");
      Close("CdtrAgt");
    }
    PartyAndTexts("Cdtr", "CdtrAcct", name, iban, purpose, remittance);
    Close("CdtTrfTxInf");
  }
  // One DrctDbtTxInf from the fifteen fields of a direct debit.
  void DirectDebit(const TPainVersion& version, const std::string_view (&f)[15]) {
    // Binds the fields in the order AddDebit stored them; changing that order on only one side
    // would misassign every field.
    const auto [end_to_end_id, amount, mandate_id, signature_date, amended, former_mandate_id,
                former_cdtr_name, former_creditor_id, former_debtor_iban,
                former_debtor_agent, bic, name, iban, purpose, remittance] = f;
    text_.clear();
    Open("DrctDbtTxInf");
    Open("PmtId");
    Leaf("EndToEndId", end_to_end_id);
    Close("PmtId");
    InstructedAmount(amount);
    Open("DrctDbtTx");
    Open("MndtRltdInf");
    Leaf("MndtId", mandate_id);
    Leaf("DtOfSgntr", signature_date);
    // Any non-empty `amended` counts as an amendment; AddDebit stores "1" or "", so AmdmntInd is
    // true exactly for amended debits.
    Leaf("AmdmntInd", amended.empty() ? "false" : "true");
    if (!amended.empty()) {
      Open("AmdmntInfDtls");
      if (!former_mandate_id.empty()) Leaf("OrgnlMndtId", former_mandate_id);
      // OrgnlCdtrSchmeId is written when a former name or a former creditor id is present, and
      // each child only when it is given.
      if (!former_cdtr_name.empty() || !former_creditor_id.empty()) {
        Open("OrgnlCdtrSchmeId");
        if (!former_cdtr_name.empty()) Leaf("Nm", former_cdtr_name);
        if (!former_creditor_id.empty()) SchemeId(former_creditor_id);
        Close("OrgnlCdtrSchmeId");
      }
      if (!former_debtor_iban.empty()) {
        Account("OrgnlDbtrAcct", former_debtor_iban);
      }
      if (!former_debtor_agent.empty()) {
        Open("OrgnlDbtrAgt");
        Open("FinInstnId");
        Open("Othr");
        Leaf("Id", former_debtor_agent);
        Close("Othr");
        Close("FinInstnId");
        Close("OrgnlDbtrAgt");
      }
      Close("AmdmntInfDtls");
    }
    Close("MndtRltdInf");
    Close("DrctDbtTx");
    Open("DbtrAgt");
    Open("FinInstnId");
    // Without a debtor BIC, the agent is marked NOTPROVIDED under Othr instead of the version's
    // BIC element.
    if (bic.empty()) {
      Open("Othr");
      Leaf("Id", "NOTPROVIDED");
      Close("Othr");
    } else {
      Leaf(version.bic_element, bic);
    }
    Close("FinInstnId");
    Close("DbtrAgt");
    PartyAndTexts("Dbtr", "DbtrAcct", name, iban, purpose, remittance);
    Close("DrctDbtTxInf");
  }
  const std::string& text() const { return text_; }

 private:
  // Id/PrvtId/Othr with a creditor identifier and the scheme name "SEPA".
  void SchemeId(std::string_view creditor_id) {
    Open("Id");
    Open("PrvtId");
    Open("Othr");
    Leaf("Id", creditor_id);
    Open("SchmeNm");
    Leaf("Prtry", "SEPA");
    Close("SchmeNm");
    Close("Othr");
    Close("PrvtId");
    Close("Id");
  }

  // <InstdAmt Ccy="EUR">amount</InstdAmt>.
  void InstructedAmount(std::string_view amount) {
    // The currency is always EUR; `amount` is already the SepaBetrag text stored by AddCredit or
    // AddDebit.
    Indent();
    text_ += "<InstdAmt Ccy=\"EUR\">";
    Escaped(amount);
    text_ += "</InstdAmt>\n";
  }
  // An account element with its IBAN: <element><Id><IBAN>...</IBAN></Id>.
  void Account(const char* element, std::string_view iban) {
    Open(element);
    Open("Id");
    Leaf("IBAN", iban);
    Close("Id");
    Close(element);
  }
  // What ends every transaction: the other party's name and account, then
  // the purpose code and the remittance text where they are given.
  void PartyAndTexts(const char* party, const char* account, std::string_view name,
                     std::string_view iban, std::string_view purpose,
                     std::string_view remittance) {
    Open(party);
    Leaf("Nm", name);
    Close(party);
    Account(account, iban);
    if (!purpose.empty()) {
      Open("Purp");
      Leaf("Cd", purpose);
      Close("Purp");
    }
    if (!remittance.empty()) {
      Open("RmtInf");
      Leaf("Ustrd", remittance);
      Close("RmtInf");
    }
  }

  // CdtTrfTxInf and DrctDbtTxInf lie at depth 3: Document, the
  // initiation element, PmtInf.
  static constexpr int kDepth = 3;

  // Two spaces per level, counted from depth 3: the CdtTrfTxInf tag gets 6 spaces, and a Leaf
  // inside PmtId gets 2 * (3 + 2) = 10.
  void Indent() { text_.append(static_cast<size_t>(2 * (kDepth + depth_)), ' '); }
  void Open(const char* name) {
    Indent();
    text_ += '<';
    text_ += name;
    text_ += ">\n";
    ++depth_;
  }
  // Decrements before indenting so the end tag lines up with its start tag; Open and Close must
  // pair up, since depth_ is not reset by the next transaction.
  void Close(const char* name) {
    --depth_;
    Indent();
    text_ += "</";
    text_ += name;
    text_ += ">\n";
  }
  void Leaf(const char* name, std::string_view value) {
    Indent();
    text_ += '<';
    text_ += name;
    text_ += '>';
    Escaped(value);
    text_ += "</";
    text_ += name;
    text_ += ">\n";
  }
  // Element text in UTF-8 with the markup characters escaped.
  void Escaped(std::string_view value) {
    for (char ch : value) {
      const unsigned char c = static_cast<unsigned char>(ch);
      // Escapes only &, < and >, because quotes need no escaping in element text; bytes from 0x80
      // up get the same two-byte form as in Utf8.
      switch (ch) {
        case '&': text_ += "&amp;"; break;
        case '<': text_ += "&lt;"; break;
        case '>': text_ += "&gt;"; break;
        default:
          if (c < 0x80) {
            text_ += ch;
          } else {
            text_ += static_cast<char>(0xC0 | (c >> 6));
            text_ += static_cast<char>(0x80 | (c & 0x3F));
          }
      }
    }
  }

  std::string text_;
  int depth_ = 0;
};

// The agent of the file's own account; an empty BIC writes Othr/Id NOTPROVIDED, as DirectDebit
// does for the debtor agent.
void WriteAgent(XmlOut& out, const TPainVersion& version, const char* agent,
                std::string_view bic) {
  out.Start(agent);
  out.Start("FinInstnId");
  if (bic.empty()) {
    out.Path({"Othr", "Id"}, "NOTPROVIDED");
  } else {
    out.Element(version.bic_element, bic);
  }
  out.End();
  out.End();
}

// What a direct-debit block names differently from a credit-transfer
// block.
struct BlockNames {
  const char* method;
  const char* date;
  const char* party;
  const char* account;
  const char* agent;
};
// Credit transfers name the file's side Dbtr and carry an execution date; direct debits name it
// Cdtr and carry a collection date.
constexpr BlockNames kCreditBlock{"TRF", "ReqdExctnDt", "Dbtr", "DbtrAcct", "DbtrAgt"};
constexpr BlockNames kDebitBlock{"DD", "ReqdColltnDt", "Cdtr", "CdtrAcct", "CdtrAgt"};

void WriteBlock(XmlOut& out, const TPainVersion& version, const TPmtInfList& list,
                const TPmtInf& block) {
  const bool debit = version.direct_debit;
  const BlockNames& names = debit ? kDebitBlock : kCreditBlock;
  out.Start("PmtInf");
  // Each debit block gets its own id from the base and the sequence type, e.g. base MSG1 with key
  // FRST gives MSG1-FRST; all credit blocks share the base.
  out.Element("PmtInfId", debit ? list.id_base() + "-" + block.key() : list.id_base());
  out.Element("PmtMtd", names.method);
  out.Element("NbOfTxs", std::to_string(block.count()));
  out.Element("CtrlSum", SepaBetrag(block.sum()));
  out.Start("PmtTpInf");
  out.Path({"SvcLvl", "Cd"}, "SEPA");
  if (debit) {
    out.Path({"LclInstrm", "Cd"}, list.local_instrument());
    out.Element("SeqTp", block.key());
  }
  if (!list.ctgy_purp().empty()) out.Path({"CtgyPurp", "Cd"}, list.ctgy_purp());
  out.End();
  // Versions with execution_date_in_dt wrap the credit execution date in a Dt child; a collection
  // date is always written directly.
  if (version.execution_date_in_dt && !debit) {
    out.Path({names.date, "Dt"}, FormatIsoDate(block.date()));
  } else {
    out.Element(names.date, FormatIsoDate(block.date()));
  }
  out.Path({names.party, "Nm"}, list.name());
  out.Path({names.account, "Id", "IBAN"}, list.iban());
  WriteAgent(out, version, names.agent, list.bic());
  out.Element("ChrgBr", "SLEV");
  if (debit) {
    out.Start("CdtrSchmeId");
    out.Start("Id");
    out.Start("PrvtId");
    out.Start("Othr");
    out.Element("Id", list.creditor_id());
    out.Path({"SchmeNm", "Prtry"}, "SEPA");
    out.End();
    out.End();
    out.End();
    out.End();
  }
  // Consumes the texts in groups of 15 fields for debits or 7 for credits, matching what AddDebit
  // and AddCredit appended, so `at` ends exactly at texts.size().
  const std::string& texts = block.texts();
  TransactionFragment fragment;
  size_t at = 0;
  while (at < texts.size()) {
    if (debit) {
      std::string_view f[15];
      for (std::string_view& field : f) field = NextField(texts, at);
      fragment.DirectDebit(version, f);
    } else {
      const std::string_view end_to_end_id = NextField(texts, at);
      const std::string_view amount = NextField(texts, at);
      const std::string_view bic = NextField(texts, at);
      const std::string_view name = NextField(texts, at);
      const std::string_view iban = NextField(texts, at);
      const std::string_view purpose = NextField(texts, at);
      const std::string_view remittance = NextField(texts, at);
      fragment.Transaction(version, end_to_end_id, amount, bic, name, iban, purpose,
                           remittance);
    }
    // Writes one raw text per transaction; the fragment is reused, and clear keeps its buffer's
    // capacity.
    out.Raw(fragment.text());
  }
  // After raw text the writer does not indent the end tag itself.
  if (!texts.empty()) out.Raw("    ");
  // PmtInf lies at depth 2, so the four spaces written just before indent its end tag after raw
  // text; for an empty block, the writer indents the end tag itself.
  out.End();
}

}  // namespace

// Each AddCredit and AddDebit calls this once, so count_ always equals the number of field groups
// in texts_.
void TPmtInf::AddBetrag(Currency amount) {
  ++count_;
  sum_ += amount;
}

// Stores seven fields in TCreditTransaction order, with the amount as SepaBetrag text so
// serialization need not format it again.
void TPmtInf::AddCredit(const TCreditTransaction& t) {
  AppendField(texts_, t.end_to_end_id);
  AppendField(texts_, SepaBetrag(t.amount));
  AppendField(texts_, t.bic);
  AppendField(texts_, t.name);
  AppendField(texts_, t.iban);
  AppendField(texts_, t.purpose);
  AppendField(texts_, t.remittance_info);
  AddBetrag(t.amount);
}

// `amount` is kept in a local so its view stays valid while the list is appended.
void TPmtInf::AddDebit(const TDebitTransaction& t) {
  const std::string amount = SepaBetrag(t.amount);
  for (std::string_view field :
       {t.end_to_end_id, std::string_view(amount), t.mandate_id,
        t.signature_date, std::string_view(t.amended ? "1" : ""), t.former_mandate_id,
        t.former_cdtr_name, t.former_creditor_id, t.former_debtor_iban,
        t.former_debtor_agent, t.bic, t.name, t.iban, t.purpose, t.remittance_info}) {
    AppendField(texts_, field);
  }
  AddBetrag(t.amount);
}

// Searches the blocks linearly; a deque keeps earlier blocks in place when a new one is appended,
// so a returned reference survives later calls.
TPmtInf& TPmtInfList::GetPmtInf(const std::string& key, TDayNumber date) {
  for (TPmtInf& block : blocks_) {
    if (block.key() == key && block.date() == date) return block;
  }
  blocks_.emplace_back(key, date);
  // earliest_date_ and has_first_or_one_off_ change only when a block is created, because an
  // existing block has already contributed its key and date.
  if (date < earliest_date_) earliest_date_ = date;
  if (key == "OOFF" || key == "FRST") has_first_or_one_off_ = true;
  return blocks_.back();
}

void TSepaDocument::AddCredit(TDayNumber date, const TCreditTransaction& transaction) {
  // All credit blocks use the empty key, so credit transfers split by date alone.
  blocks_.GetPmtInf("", date).AddCredit(transaction);
  ++count_;
  sum_ += transaction.amount;
}

void TSepaDocument::AddDebit(const std::string& sequence_type, TDayNumber date,
                             const TDebitTransaction& transaction) {
  blocks_.GetPmtInf(sequence_type, date).AddDebit(transaction);
  ++count_;
  sum_ += transaction.amount;
}

bool TSepaDocument::Serialize(std::string* xml, std::string* error) const {
  // On failure, `xml` may hold the part written before the writer stopped.
  xml->clear();
  XmlSink sink;
  sink.memory = xml;
  if (WriteXml(&sink)) return true;
  *error = kNoDocument;
  return false;
}

bool TSepaDocument::Save(const std::string& file_name, std::string* error) const {
  const std::string failed = "Fehler beim Speichern der Datei \"" + file_name + "\": ";
  XmlSink sink;
  struct stat info {};
  // A missing file or a failed stat takes the atomic path, and so does an existing directory.
  if (::stat(file_name.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
      !S_ISDIR(info.st_mode)) {
    // A device or pipe: there is no partial file to avoid, and renaming
    // over it would replace the device.
    sink.fd = ::open(file_name.c_str(), O_WRONLY | O_CLOEXEC);
    if (sink.fd < 0) {
      *error = failed + std::strerror(errno);
      return false;
    }
    bool ok = WriteXml(&sink);
    // A close failure replaces the result only when writing had succeeded, so the earliest error
    // is the one reported.
    if (::close(sink.fd) != 0 && ok) {
      sink.reason = std::strerror(errno);
      ok = false;
    }
    if (!ok) *error = failed + (sink.reason.empty() ? kNoDocument : sink.reason);
    return ok;
  }
  // A payment file names accounts: a new one is readable by its owner only.
  TAtomicFile file;
  std::string reason;
  if (!file.Open("", file_name, kOwnerOnlyFileMode, &reason)) {
    *error = failed + reason;
    return false;
  }
  sink.file = &file;
  // Discard drops the unfinished file, so nothing is committed under `file_name`.
  if (!WriteXml(&sink)) {
    file.Discard();
    *error = failed + (sink.reason.empty() ? kNoDocument : sink.reason);
    return false;
  }
  if (!file.Commit(&reason)) {
    *error = failed + reason;
    return false;
  }
  return true;
}

// Takes void* so the header need not name XmlSink. Calls go on after an error because XmlOut
// ignores them once ok_ is false; only Finish reports the result.
bool TSepaDocument::WriteXml(void* sink) const {
  XmlOut out(static_cast<XmlSink*>(sink));
  out.StartDocument();
  out.Start("Document");
  out.Attribute("xmlns", version_.Namespace());
  out.Attribute("xmlns:xsi", kSchemaInstance);
  out.Attribute("xsi:schemaLocation", version_.SchemaLocation());
  out.Start(version_.initiation_element);
  out.Start("GrpHdr");
  out.Element("MsgId", msg_id_);
  out.Element("CreDtTm", CreationTime(created_));
  out.Element("NbOfTxs", std::to_string(count_));
  out.Element("CtrlSum", SepaBetrag(sum_));
  out.Path({"InitgPty", "Nm"}, initiating_party_);
  // Closes GrpHdr; the two End calls after the blocks close the initiation element and Document.
  out.End();
  for (const TPmtInf& block : blocks_.blocks()) {
    WriteBlock(out, version_, blocks_, block);
  }
  out.End();
  out.End();
  return out.Finish();
}

}  // namespace vel
