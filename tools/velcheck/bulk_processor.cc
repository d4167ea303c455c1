/*
 * Runs the bulk check. Run pulls lines from a LineReader, has ParseBulkLine classify them, reports
 * malformed and too-long lines on the error stream and hands each entry to CheckEntry. CheckEntry
 * converts the fields from the terminal's encoding to Latin-1, asks the checker with the deletion
 * request added, writes one text or JSON answer line and adds the verdict to the totals; a data
 * error ends the run. Texts of codes are fetched once per code through TextOf and kept in texts_,
 * and each answer line is built in the reused scratch_.
 */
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
                             TerminalEncoding encoding, bool json)
    : checker_(checker), out_(out), err_(err), encoding_(encoding),
      json_(json) {}

// Returns a reference into texts_. Clearing the whole map at the limit before inserting keeps it
// bounded; the reference is only used within one CheckEntry call, before any further lookup could
// clear the map.
const std::string& BulkProcessor::TextOf(int code) {
  auto it = texts_.find(code);
  if (it != texts_.end()) return it->second;
  if (texts_.size() >= kMaxCachedTexts) texts_.clear();
  const std::string latin1 = checker_->ErrorMessage(code);
  // JSON is always UTF-8, so there the Latin-1 text is converted directly instead of into the
  // terminal's encoding; the cache holds the form for the mode this processor was built with.
  std::string shown =
      json_ ? Latin1ToUtf8(latin1) : encoding_.ToTerminal(latin1);
  return texts_.emplace(code, std::move(shown)).first->second;
}

void BulkProcessor::ReportMalformed(uint64_t line_number, const char* problem) {
  std::fprintf(err_, "velcheck: line %llu: %s\n",
               static_cast<unsigned long long>(line_number), problem);
}

bool BulkProcessor::CheckEntry(uint64_t line_number, std::string_view blz,
                               std::string_view account, BulkTotals* totals) {
  // The library takes Latin-1, so the fields as typed are converted; the text answer still echoes
  // the unconverted blz and account.
  const std::string blz_latin1 = encoding_.FromTerminal(blz);
  const std::string account_latin1 = encoding_.FromTerminal(account);
  // The bank code goes to the checker with the deletion request added; the tests expect a "+"
  // appended, and no second one when the user typed it.
  const int code =
      checker_->TestBlzKto(WithDeletionRequest(blz_latin1), account_latin1);
  const CodeMeaning meaning = InterpretCode(code);
  const std::string& text = TextOf(code);

  scratch_.clear();
  // The JSON fields hold the Latin-1 values, converted by AddLatin1, while the text comes from
  // TextOf already in UTF-8.
  if (json_) {
    JsonObject object;
    object.AddInteger("line", static_cast<int64_t>(line_number))
        .AddLatin1("blz", blz_latin1)
        .AddLatin1("account", account_latin1)
        .AddInteger("code", code)
        .AddUtf8("text", text)
        .AddUtf8("result", VerdictName(meaning.verdict))
        .AddUtf8("deletion", DeletionNoticeName(meaning.notice));
    scratch_ = object.Finish();
  } else {
    // TEXT goes last because it may itself contain ';', e.g. "37040044;532013000;0;text 0".
    scratch_.append(blz).append(";").append(account).append(";");
    scratch_.append(std::to_string(code)).append(";").append(text);
  }
  scratch_.push_back('\n');
  std::fwrite(scratch_.data(), 1, scratch_.size(), out_);

  // The answer line for a data error is still written; out_ is flushed first so that line comes
  // before the error report when both streams share one terminal.
  if (IsDataErrorCode(code)) {
    std::fflush(out_);
    std::fprintf(err_, "velcheck: line %llu: ",
                 static_cast<unsigned long long>(line_number));
    // Fetched again instead of through TextOf because the report needs the terminal's encoding
    // even in JSON mode.
    const std::string message = encoding_.ToTerminal(checker_->ErrorMessage(code));
    std::fputs(message.c_str(), err_);
    std::fputs("; stopped\n", err_);
    totals->data_error = true;
    return false;
  }
  // A data error returns above, so it never counts as checked or as a verdict.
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
    if (status == LineReader::Status::kTooLong) {
      ++totals.malformed;
      ReportMalformed(reader->line_number(), "line too long");
      continue;
    }
    const BulkLine parsed = ParseBulkLine(line);
    if (parsed.kind == BulkLine::Kind::kBlank) continue;
    if (parsed.kind == BulkLine::Kind::kMalformed) {
      ++totals.malformed;
      ReportMalformed(reader->line_number(), parsed.problem);
      continue;
    }
    if (!CheckEntry(reader->line_number(), parsed.blz, parsed.account, &totals)) {
      break;
    }
  }
  std::fflush(out_);
  return totals;
}

int BulkProcessor::ExitStatus(const BulkTotals& totals) {
  // The order of these checks lets the worst outcome win: errors over invalid, invalid over no
  // verdict, no verdict over valid.
  if (totals.data_error || totals.read_error || totals.malformed > 0 ||
      totals.unknown > 0) {
    return kExitError;
  }
  if (totals.invalid > 0) return kExitInvalid;
  if (totals.no_verdict > 0) return kExitNoVerdict;
  return kExitValid;
}

}  // namespace vel
