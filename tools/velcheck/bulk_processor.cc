#include "tools/velcheck/bulk_processor.h"

#include <cstring>

#include "tools/velcheck/bulk_line.h"
#include "tools/velcheck/json_writer.h"
#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

// The texts of at most this many distinct codes are remembered; the
// libraries know a few dozen, so the cache never grows past this.
constexpr size_t kMaxCachedTexts = 512;

}  // namespace

BulkProcessor::BulkProcessor(AccountChecker* checker, FILE* out, FILE* err,
                             TerminalEncoding encoding, BulkOptions options)
    : checker_(checker), out_(out), err_(err), encoding_(encoding),
      options_(options) {}

BulkProcessor::BulkProcessor(AccountChecker* checker, FILE* out, FILE* err,
                             TerminalEncoding encoding, bool json)
    : BulkProcessor(checker, out, err, encoding,
                    BulkOptions{{}, false,
                                json ? BulkOptions::Output::kJsonLines
                                     : BulkOptions::Output::kText}) {}

void BulkProcessor::Write(const std::string& text, const JsonObject& object) {
  scratch_.clear();
  if (json()) {
    if (options_.output == BulkOptions::Output::kJsonArray) {
      scratch_ = first_object_ ? "[\n" : ",\n";
    }
    first_object_ = false;
    scratch_ += WithTailFields(object.Finish(), json_tail_);
    if (options_.output == BulkOptions::Output::kJsonLines) scratch_ += '\n';
  } else {
    scratch_ = text;
    scratch_ += '\n';
  }
  std::fwrite(scratch_.data(), 1, scratch_.size(), out_);
}

const std::string& BulkProcessor::TextOf(int code) {
  auto it = texts_.find(code);
  if (it != texts_.end()) return it->second;
  if (texts_.size() >= kMaxCachedTexts) texts_.clear();
  const std::string latin1 = checker_->ErrorMessage(code);
  std::string shown =
      json() ? Latin1ToUtf8(latin1) : encoding_.ToTerminal(latin1);
  return texts_.emplace(code, std::move(shown)).first->second;
}

void BulkProcessor::ReportMalformed(uint64_t line_number, const std::string& problem) {
  JsonObject object;
  object.AddInteger("line", static_cast<int64_t>(line_number))
      .AddUtf8("result", "error")
      .AddUtf8("text", problem);
  Write(std::to_string(line_number) + ";;;;" + problem, object);
  std::fflush(out_);
  std::fprintf(err_, "velcheck: line %llu: %s\n",
               static_cast<unsigned long long>(line_number), problem.c_str());
}

bool BulkProcessor::CheckEntry(uint64_t line_number, std::string_view blz,
                               std::string_view account, BulkTotals* totals) {
  const std::string blz_latin1 = encoding_.FromTerminal(blz);
  const std::string account_latin1 = encoding_.FromTerminal(account);
  const int code =
      checker_->TestBlzKto(WithDeletionRequest(blz_latin1), account_latin1);
  const CodeMeaning meaning = InterpretCode(code);
  const std::string& text = TextOf(code);

  JsonObject object;
  std::string line;
  if (json()) {
    object.AddInteger("line", static_cast<int64_t>(line_number))
        .AddLatin1("blz", blz_latin1)
        .AddLatin1("account", account_latin1)
        .AddInteger("code", code)
        .AddUtf8("text", text)
        .AddUtf8("result", VerdictName(meaning.verdict))
        .AddUtf8("deletion", DeletionNoticeName(meaning.notice));
  } else {
    line.append(std::to_string(line_number)).append(";");
    line.append(blz).append(";").append(account).append(";");
    line.append(std::to_string(code)).append(";").append(text);
  }
  Write(line, object);

  if (IsDataErrorCode(code)) {
    std::fflush(out_);
    std::fprintf(err_, "velcheck: line %llu: ",
                 static_cast<unsigned long long>(line_number));
    const std::string message = encoding_.ToTerminal(checker_->ErrorMessage(code));
    std::fputs(message.c_str(), err_);
    std::fputs("; stopped\n", err_);
    totals->data_error = true;
    return false;
  }
  ++totals->checked;
  switch (meaning.verdict) {
    case Verdict::kValid:
      ++totals->valid;
      break;
    case Verdict::kNoVerdict:
      ++totals->no_verdict;
      break;
    case Verdict::kInvalid:
      ++totals->invalid;
      break;
    case Verdict::kError:
      ++totals->unknown;
      break;
  }
  return true;
}

BulkTotals BulkProcessor::Run(LineReader* reader, const std::string& input_name) {
  BulkTotals totals;
  std::string_view line;
  for (;;) {
    const LineReader::Status status = reader->Next(&line);
    if (status == LineReader::Status::kEnd) break;
    if (status == LineReader::Status::kError) {
      std::fprintf(err_, "velcheck: %s: %s\n", input_name.c_str(),
                   std::strerror(reader->error_number()));
      totals.read_error = true;
      break;
    }
    const uint64_t number = reader->line_number();
    if (status == LineReader::Status::kTooLong) {
      ++totals.malformed;
      ReportMalformed(number, "line too long");
      continue;
    }
    if (number == 1 && options_.header) {
      JsonObject object;
      object.AddInteger("line", 1).AddUtf8("result", "header");
      Write("line;blz;account;code;text", object);
      continue;
    }
    const BulkLine parsed = ParseBulkLine(line, options_.format);
    if (parsed.kind == BulkLine::Kind::kBlank) {
      JsonObject object;
      object.AddInteger("line", static_cast<int64_t>(number))
          .AddUtf8("result", "blank");
      Write(std::to_string(number) + ";;;;", object);
      continue;
    }
    if (parsed.kind == BulkLine::Kind::kMalformed) {
      ++totals.malformed;
      ReportMalformed(reader->line_number(), parsed.problem);
      continue;
    }
    if (!CheckEntry(reader->line_number(), parsed.blz, parsed.account, &totals)) {
      break;
    }
  }
  if (options_.output == BulkOptions::Output::kJsonArray) {
    std::fputs(first_object_ ? "[]\n" : "\n]\n", out_);
  }
  std::fflush(out_);
  return totals;
}

int BulkProcessor::ExitStatus(const BulkTotals& totals) {
  if (totals.data_error || totals.read_error || totals.malformed > 0 ||
      totals.unknown > 0) {
    return kExitError;
  }
  if (totals.invalid > 0) return kExitInvalid;
  if (totals.no_verdict > 0) return kExitNoVerdict;
  return kExitValid;
}

}  // namespace vel
