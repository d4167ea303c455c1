/*
 * Tests BulkProcessor with a FakeChecker that answers from a table and counts its calls. Run feeds
 * the input through a temporary file and a LineReader and captures both output streams in
 * temporary files. It returns the totals, the exit status from ExitStatus and both captured texts,
 * so each test compares what was written with what was counted. The checker is a fixture member,
 * so its answers and call record span every Run within one test.
 */
#include "tools/velcheck/bulk_processor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/velcheck/result_codes.h"

namespace vel {
namespace {

// Answers from a table; counts the calls.
class FakeChecker : public AccountChecker {
 public:
  // Keys are the bank code as passed to the checker, deletion request included, and the account.
  std::map<std::pair<std::string, std::string>, int> answers;
  std::vector<std::pair<std::string, std::string>> calls;
  int message_calls = 0;

  int TestBlzKto(const std::string& blz, const std::string& account) override {
    calls.emplace_back(blz, account);
    auto it = answers.find({blz, account});
    // A pair not in the table answers -1.
    return it != answers.end() ? it->second : -1;
  }
  std::string ErrorMessage(int code) override {
    ++message_calls;
    // Code 13 gets a text with bytes above 127 so the encoding tests can see it converted.
    if (code == 13) return "Kontonummer ist ung\xFCltig (falsche Pr\xFC" "fziffer)";
    if (code == kNoDataPackageCode) return kNoDataPackageText;
    return "text " + std::to_string(code);
  }
};

// Captures what a FILE* receives.
class Capture {
 public:
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  FILE* file() const { return file_; }
  // Flushes and rewinds before reading, so it returns everything written so far, from the start.
  std::string Text() const {
    std::fflush(file_);
    std::string text;
    std::rewind(file_);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file_)) > 0) text.append(buffer, n);
    return text;
  }

 private:
  FILE* file_;
};

class BulkProcessorTest : public ::testing::Test {
 protected:
  struct Outcome {
    BulkTotals totals;
    int status;
    std::string out;
    std::string err;
  };

  // The input is written to a temporary file and rewound, and LineReader reads it through its
  // descriptor; utf8 picks a UTF-8 terminal, otherwise Latin-1.
  Outcome Run(const std::string& input, bool json = false, bool utf8 = false) {
    Capture in;
    std::fwrite(input.data(), 1, input.size(), in.file());
    // Flushed so the bytes are in the file before the reader uses the descriptor, which bypasses
    // the FILE buffer.
    std::fflush(in.file());
    std::rewind(in.file());
    Capture out, err;
    BulkProcessor processor(&checker_, out.file(), err.file(),
                            TerminalEncoding(utf8), json);
    LineReader reader(fileno(in.file()));
    Outcome outcome;
    outcome.totals = processor.Run(&reader, "input");
    outcome.status = BulkProcessor::ExitStatus(outcome.totals);
    outcome.out = out.Text();
    outcome.err = err.Text();
    return outcome;
  }

  FakeChecker checker_;
};

// Answers 0, 3 and 213 (13 with 200 added) count as valid, no verdict and invalid; CRLF and blanks
// around the fields are tolerated, and invalid as the worst gives the exit status.
TEST_F(BulkProcessorTest, AnswersEveryLineAndAsksForTheDeletionNotice) {
  checker_.answers[{"37040044+", "532013000"}] = 0;
  checker_.answers[{"10060198+", "1234567890"}] = 213;
  checker_.answers[{"10010424+", "1"}] = 3;
  const Outcome outcome =
      Run("37040044;532013000\n10060198+;1234567890\r\n 10010424 ; 1 \n");
  // The third line echoes its trimmed fields.
  EXPECT_EQ(outcome.out,
            "37040044;532013000;0;text 0\n"
            "10060198+;1234567890;213;text 213\n"
            "10010424;1;3;text 3\n");
  EXPECT_EQ(outcome.err, "");
  // A "+" typed by the user is not doubled.
  ASSERT_EQ(checker_.calls.size(), 3u);
  EXPECT_EQ(checker_.calls[1].first, "10060198+");
  EXPECT_EQ(outcome.totals.checked, 3u);
  EXPECT_EQ(outcome.totals.valid, 1u);
  EXPECT_EQ(outcome.totals.no_verdict, 1u);
  EXPECT_EQ(outcome.totals.invalid, 1u);
  EXPECT_EQ(outcome.status, kExitInvalid);
}

// The expected error lines show that a malformed line is reported by number and skipped, a blank
// line silently, and a last line without a line break is still answered.
TEST_F(BulkProcessorTest, ReportsMalformedLinesWithTheirNumbersAndGoesOn) {
  checker_.answers[{"37040044+", "532013000"}] = 0;
  // 5000 bytes is beyond the line limit, which the bulk help gives as 1024 bytes.
  const std::string too_long(5000, '1');
  const Outcome outcome = Run(
      "37040044 532013000\n"   // 1: no separator
      "\n"                     // 2: blank, silent
      "37040044;532013000\n"   // 3
      "1;2;3\n" +              // 4: two separators
      too_long + ";1\n" +      // 5: too long
      "37040044;532013000");   // 6, no final line break
  EXPECT_EQ(outcome.out,
            "37040044;532013000;0;text 0\n37040044;532013000;0;text 0\n");
  EXPECT_EQ(outcome.err,
            "velcheck: line 1: expected BLZ;ACCOUNT, found no ';'\n"
            "velcheck: line 4: expected BLZ;ACCOUNT, found more than one ';'\n"
            "velcheck: line 5: line too long\n");
  EXPECT_EQ(outcome.totals.malformed, 3u);
  EXPECT_EQ(outcome.totals.checked, 2u);
  EXPECT_EQ(outcome.status, kExitError);
}

// Each Run adds a line of a worse kind: 4 gives no verdict, 14 invalid, and 57, a code the tool
// does not know, forces status 2.
TEST_F(BulkProcessorTest, ExitStatusFollowsTheWorstLine) {
  checker_.answers[{"1+", "1"}] = 0;
  checker_.answers[{"2+", "2"}] = 4;
  checker_.answers[{"3+", "3"}] = 14;
  checker_.answers[{"4+", "4"}] = 57;  // no code the tool knows
  EXPECT_EQ(Run("1;1\n").status, kExitValid);
  EXPECT_EQ(Run("1;1\n2;2\n").status, kExitNoVerdict);
  EXPECT_EQ(Run("1;1\n3;3\n2;2\n").status, kExitInvalid);
  const Outcome unknown = Run("1;1\n4;4\n");
  EXPECT_EQ(unknown.status, kExitError);
  EXPECT_EQ(unknown.totals.unknown, 1u);
  // Empty input answers and counts nothing, so the status is valid.
  EXPECT_EQ(Run("").status, kExitValid);
}

// The data error's own line is written before the stop, and the third line is never asked, as the
// two calls show.
TEST_F(BulkProcessorTest, StopsAtADataError) {
  checker_.answers[{"1+", "1"}] = 0;
  checker_.answers[{"2+", "2"}] = kNoDataPackageCode;
  const Outcome outcome = Run("1;1\n2;2\n1;1\n");
  EXPECT_EQ(outcome.out, std::string("1;1;0;text 0\n2;2;-999;") +
                             kNoDataPackageText + "\n");
  EXPECT_EQ(outcome.err, std::string("velcheck: line 2: ") + kNoDataPackageText +
                             "; stopped\n");
  EXPECT_EQ(checker_.calls.size(), 2u);
  EXPECT_TRUE(outcome.totals.data_error);
  EXPECT_EQ(outcome.status, kExitError);
}

TEST_F(BulkProcessorTest, WritesOneJsonObjectPerLineInUtf8) {
  checker_.answers[{"37040044+", "532013001"}] = 13;
  checker_.answers[{"10060198+", "1234567892"}] = 200;
  const Outcome outcome =
      Run("37040044;532013001\nx\n10060198;1234567892\n", /*json=*/true);
  EXPECT_EQ(outcome.out,
            "{\"line\":1,\"blz\":\"37040044\",\"account\":\"532013001\","
            "\"code\":13,\"text\":\"Kontonummer ist ung\xC3\xBCltig (falsche "
            "Pr\xC3\xBC" "fziffer)\",\"result\":\"invalid\",\"deletion\":\"none\"}\n"
            "{\"line\":3,\"blz\":\"10060198\",\"account\":\"1234567892\","
            "\"code\":200,\"text\":\"text 200\",\"result\":\"valid\","
            "\"deletion\":\"successor\"}\n");
  EXPECT_EQ(outcome.err, "velcheck: line 2: expected BLZ;ACCOUNT, found no ';'\n");
}

TEST_F(BulkProcessorTest, ConvertsBetweenTheTerminalAndLatin1) {
  checker_.answers[{"K\xF6ln+", "1"}] = 13;
  // UTF-8 terminal: the input is decoded, the answer text encoded, and the
  // fields are echoed as typed.
  const Outcome utf8 = Run("K\xC3\xB6ln;1\n", false, /*utf8=*/true);
  EXPECT_EQ(utf8.out,
            "K\xC3\xB6ln;1;13;Kontonummer ist ung\xC3\xBCltig (falsche "
            "Pr\xC3\xBC" "fziffer)\n");
  // Latin-1 terminal: bytes pass unchanged.
  const Outcome latin1 = Run("K\xF6ln;1\n", false, /*utf8=*/false);
  EXPECT_EQ(latin1.out,
            "K\xF6ln;1;13;Kontonummer ist ung\xFCltig (falsche Pr\xFC" "fziffer)\n");
  // JSON is UTF-8 whatever the terminal speaks.
  const Outcome json = Run("K\xF6ln;1\n", /*json=*/true, /*utf8=*/false);
  // JSON gets the same Latin-1 input as the Latin-1 terminal and must show the bank code in UTF-8.
  EXPECT_NE(json.out.find("\"blz\":\"K\xC3\xB6ln\""), std::string::npos) << json.out;
}

// 20000 lines with two distinct codes: two thirds of them, 13333, answer 13 and the rest 0, yet
// each code's text must be asked for only once.
TEST_F(BulkProcessorTest, AsksForEachTextOnce) {
  std::string input;
  for (int i = 0; i < 20000; ++i) {
    const std::string blz = std::to_string(i % 3);
    checker_.answers[{blz + "+", "7"}] = i % 3 == 0 ? 0 : 13;
    input += blz + ";7\n";
  }
  const Outcome outcome = Run(input);
  EXPECT_EQ(outcome.totals.checked, 20000u);
  EXPECT_EQ(outcome.totals.invalid, 13333u);
  EXPECT_EQ(checker_.message_calls, 2);
}

}  // namespace
}  // namespace vel
