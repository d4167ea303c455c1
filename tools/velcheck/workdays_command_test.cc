/*
 * Checks the workdays command at three levels: the holiday and period parsers alone,
 * ReadWorkdaysArguments after the real command-line frame has parsed a line, and whole runs
 * through RunCommand. Run tests replace the library's count function with RecordingCount, which
 * stores its arguments in the global `recorded` and returns recorded.answer, so each test sets the
 * answer first and SetUp clears the record. Output goes to CapturedStream objects whose Take
 * returns what was written since the last read. The final test loads the real library and is
 * skipped unless VELCHECK_CONF is set.
 */
#include "tools/velcheck/workdays_command.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VelArbeit.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/data_config.h"
#include "tools/velcheck/tool_runner.h"

namespace vel {
namespace {

// The command line after "workdays" as the frame parses it, read into
// `args`; false with `error` when the frame or the command refuses it.
bool ParseWorkdays(const std::vector<std::string>& command_line,
                   WorkdaysArguments* args, bool* json, std::string* error) {
  CapturedStream out;
  CapturedStream err;
  Console console(out.file(), err.file(), TerminalEncoding(false));
  ParsedArguments parsed;
  // A true result from ParseCommand is treated as a refusal, and the message is taken from the
  // captured error stream rather than from ReadWorkdaysArguments.
  if (ParseCommand(kWorkdaysCommand, command_line, console, &parsed)) {
    *error = err.Take();
    return false;
  }
  *json = console.json();
  return ReadWorkdaysArguments(parsed, args, error);
}

struct HolidayCase {
  const char* text;
  int bits;
};

TEST(ParseHolidayListTest, NamesAndMasks) {
  // Names ignore case and accept '_' for '-'. Masks may be decimal or 0x hex, and every item is
  // ORed, so "none,epiphany" gives 1.
  const HolidayCase cases[] = {
      {"epiphany", 1},
      {"epiphany,corpus-christi", 1 | 4},
      {"Corpus_Christi,ASCENSION", 4 | 2},
      {"peace-festival,assumption", 8 | 16},
      {"reformation,all-saints,all-souls", 32 | 64 | 128},
      {"repentance", 256},
      {"christmas-eve,new-years-eve", 512 | 1024},
      {"all", 2047},
      {"none", 0},
      {"none,epiphany", 1},
      {"1536", 1536},
      {"0x104", 0x104},
      {"0X7ff", 2047},
      {"0", 0},
      {"2047", 2047},
      {"epiphany,4", 5},
      {"epiphany,epiphany", 1},
  };
  for (const HolidayCase& c : cases) {
    // Starting at -1 shows whether a successful parse really wrote the result.
    int bits = -1;
    std::string error;
    EXPECT_TRUE(ParseHolidayList(c.text, &bits, &error)) << c.text << error;
    EXPECT_EQ(bits, c.bits) << c.text;
  }
}

TEST(ParseHolidayListTest, EveryNamedHolidayHasItsOwnBit) {
  int seen = 0;
  for (int i = 0; i < kHolidayNameCount; ++i) {
    const std::string name = kHolidayNames[i].name;
    if (name == "all" || name == "none") continue;
    int bits = 0;
    std::string error;
    ASSERT_TRUE(ParseHolidayList(name, &bits, &error)) << name;
    // bits & (bits - 1) clears the lowest set bit: 4 & 3 is 0, but 6 & 5 is 4. A zero would also
    // pass, but the final equality would then fail unless other names covered every bit.
    EXPECT_EQ(bits & (bits - 1), 0) << name << " is one bit";
    EXPECT_EQ(seen & bits, 0) << name << " shares a bit";
    seen |= bits;
  }
  // The single bits together must cover the whole mask, so no holiday bit lacks a name.
  EXPECT_EQ(seen, VEL_ARBEIT_ALL_HOLIDAYS);
}

TEST(ParseHolidayListTest, RejectsBadItems) {
  // "0x" and "1e3" stop early, "2048" and "0x800" exceed 2047, "-1" hits the sign check, "corpus
  // christi" keeps its space, and ";" is not a separator.
  for (const char* text : {"", ",", "epiphany,", ",epiphany", "easter",
                           "epiphany;ascension", "2048", "0x800", "-1",
                           "12abc", "0x", "1e3", "corpus christi"}) {
    int bits = 123;
    std::string error;
    EXPECT_FALSE(ParseHolidayList(text, &bits, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    // The output is written only after every item parses.
    EXPECT_EQ(bits, 123) << text << " left the result untouched";
  }
}

TEST(ParsePeriodTest, WordsAndNumbers) {
  // Numbers pass unchecked, so "13" and "-3" succeed here and are left for the library to judge.
  const std::pair<const char*, int> cases[] = {
      {"year", 0}, {"YEAR", 0}, {"0", 0},     {"5", 5},     {"12", 12},
      {"q1", 41},  {"Q4", 44},  {"42", 42},   {"112", 112}, {"13", 13},
      {"-3", -3},
  };
  for (const auto& [text, expected] : cases) {
    int period = -100;
    std::string error;
    EXPECT_TRUE(ParsePeriod(text, &period, &error)) << text;
    EXPECT_EQ(period, expected) << text;
  }
  // " 5" fails because from_chars skips no spaces, and "1.5" stops at the dot.
  for (const char* text : {"", "q0", "q5", "q", "month", "5x", " 5", "1.5"}) {
    int period = 0;
    std::string error;
    EXPECT_FALSE(ParsePeriod(text, &period, &error)) << text;
  }
}

struct ArgumentsCase {
  std::vector<std::string> args;
  int year, period;
  bool saturdays;
  int holidays;
  bool json = false;
};

TEST(ParseWorkdaysArgumentsTest, AcceptedCommandLines) {
  // Options may come before, between or after the positionals. "--holidays=epiphany" and
  // "--holidays ascension" combine to 1 | 2 = 3, and "5 --from-today" becomes 105.
  const ArgumentsCase cases[] = {
      {{"2024", "year"}, 2024, 0, false, 0},
      {{"2024", "12", "--holidays", "1536"}, 2024, 12, false, 1536},
      {{"--saturdays", "2024", "q2"}, 2024, 42, true, 0},
      {{"2024", "5", "--from-today"}, 2024, 105, false, 0},
      {{"2024", "--holidays=epiphany", "3", "--holidays", "ascension"},
       2024, 3, false, 3},
      {{"2025", "q4", "--holidays", "all", "--saturdays"}, 2025, 44, true,
       2047},
      {{"-5", "1"}, -5, 1, false, 0},
      {{"2024", "113"}, 2024, 113, false, 0},
      {{"--json", "2024", "7"}, 2024, 7, false, 0, true},
  };
  for (const ArgumentsCase& c : cases) {
    WorkdaysArguments args;
    bool json = false;
    std::string error;
    ASSERT_TRUE(ParseWorkdays(c.args, &args, &json, &error)) << error;
    EXPECT_EQ(args.year, c.year);
    EXPECT_EQ(args.period, c.period);
    EXPECT_EQ(args.saturdays, c.saturdays);
    EXPECT_EQ(args.holidays, c.holidays);
    EXPECT_EQ(json, c.json);
  }
}

TEST(ParseWorkdaysArgumentsTest, UsageErrors) {
  // The first three cases are refused by the frame for their positional count. "99999999999"
  // overflows int, and q1 or year with --from-today is not a month 1..12.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"2024"},
      {"2024", "1", "2"},
      {"twenty", "1"},
      {"2024", "jan"},
      {"2024", "1", "--holidays"},
      {"2024", "1", "--holidays", "easter"},
      {"2024", "1", "--holidays="},
      {"2024", "1", "--sundays"},
      {"2024", "q1", "--from-today"},
      {"2024", "year", "--from-today"},
      {"99999999999", "1"},
  };
  for (const std::vector<std::string>& c : cases) {
    WorkdaysArguments args;
    bool json = false;
    std::string error;
    EXPECT_FALSE(ParseWorkdays(c, &args, &json, &error))
        << (c.empty() ? "(none)" : c.back());
    EXPECT_FALSE(error.empty());
  }
}

// A stand-in for the library that records its arguments.
struct RecordedCall {
  int calls = 0;
  int year = 0, period = 0, saturdays = 0, holidays = 0;
  int answer = 0;
};
// Global, because RecordingCount is installed as a plain function pointer and has no other place
// to keep state.
RecordedCall recorded;

int RecordingCount(int year, int period, int saturdays, int holidays) {
  ++recorded.calls;
  recorded.year = year;
  recorded.period = period;
  recorded.saturdays = saturdays;
  recorded.holidays = holidays;
  return recorded.answer;
}

// Runs the command with output captured in temporary files.
class RunWorkdaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recorded = RecordedCall{};
    // Only the count function is set; the run tests reach no other member of LibraryFunctions.
    recording_.VelArbeitArbeitstage = &RecordingCount;
  }

  int Run(const std::vector<std::string>& args) { return Run(args, recording_); }
  int Run(const std::vector<std::string>& args, const LibraryFunctions& library) {
    // A new Console is built per run, but the captured streams live in the fixture, so output from
    // several runs accumulates until it is read.
    Console console(out_.file(), err_.file(), TerminalEncoding(false));
    return RunCommand(kWorkdaysCommand, args, console, library);
  }
  // What the runs wrote since the last call.
  static std::string Read(CapturedStream& stream) { return stream.Take(); }

  LibraryFunctions recording_;
  CapturedStream out_;
  CapturedStream err_;
};

TEST_F(RunWorkdaysTest, PassesTheParsedArgumentsAndPrintsTheCount) {
  recorded.answer = 18;
  EXPECT_EQ(Run({"2024", "12", "--holidays", "christmas-eve,new-years-eve",
                 "--saturdays"}),
            0);
  EXPECT_EQ(recorded.calls, 1);
  EXPECT_EQ(recorded.year, 2024);
  EXPECT_EQ(recorded.period, 12);
  // The bool option reaches the library as the integer 1.
  EXPECT_EQ(recorded.saturdays, 1);
  // christmas-eve and new-years-eve are 512 and 1024, so together they give 1536.
  EXPECT_EQ(recorded.holidays, 1536);
  EXPECT_EQ(Read(out_), "18\n");
  EXPECT_EQ(Read(err_), "");
}

TEST_F(RunWorkdaysTest, JsonOutputNamesEveryInput) {
  recorded.answer = 63;
  EXPECT_EQ(Run({"--json", "2024", "q1", "--saturdays", "--holidays", "1,4"}),
            0);
  // q1 is reported as period 41, and "1,4" as holidays 5.
  EXPECT_EQ(Read(out_),
            "{\"year\":2024,\"period\":41,\"saturdays\":true,"
            "\"holidays\":5,\"workdays\":63}\n");
}

TEST_F(RunWorkdaysTest, RefusedCountsGoToTheErrorStream) {
  recorded.answer = VEL_ARBEIT_INVALID_PARAMETERS;
  // "113" parses as a number, so the refusal comes from the library's answer, and the message goes
  // to the error stream only.
  EXPECT_EQ(Run({"2024", "113"}), 1);
  EXPECT_EQ(recorded.period, 113);
  EXPECT_EQ(Read(out_), "");
  EXPECT_NE(Read(err_).find("no such period 113"), std::string::npos);

  // No working-days service: the same status as for every command
  // without data (it was 1 here, 2 in the other commands).
  recorded.answer = -999;
  // Any negative answer other than the refusal code takes the service-unavailable path with exit
  // 2.
  EXPECT_EQ(Run({"2024", "1"}), 2);
  EXPECT_NE(Read(err_).find("not available"), std::string::npos);
  EXPECT_EQ(Read(out_), "");
}

TEST_F(RunWorkdaysTest, UsageErrorsDoNotCount) {
  EXPECT_EQ(Run({"2024", "1", "--holidays", "easter"}), 2);
  // Argument errors stop the command before the library is called.
  EXPECT_EQ(recorded.calls, 0);
  const std::string err = Read(err_);
  EXPECT_NE(err.find("unknown holiday: easter"), std::string::npos);
  // UsageError adds the usage text after the specific message.
  EXPECT_NE(err.find("usage:"), std::string::npos);
  EXPECT_EQ(Read(out_), "");
}

TEST_F(RunWorkdaysTest, HelpPrintsUsage) {
  // --help exits 0 without counting anything.
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(recorded.calls, 0);
  EXPECT_NE(Read(out_).find("usage: velcheck workdays"), std::string::npos);
}

// Through the real library, loaded as the tool loads it. Needs
// VELCHECK_CONF naming a data directory with a package that provides the
// working-days service.
TEST_F(RunWorkdaysTest, CountsThroughTheLibrary) {
  if (std::getenv("VELCHECK_CONF") == nullptr) {
    GTEST_SKIP() << "VELCHECK_CONF is not set";
  }
  LibraryFunctions library;
  std::string error;
  ASSERT_TRUE(LoadToolLibrary(ToolLibrary::kArbeit, &library, &error)) << error;
  // Each successful run adds one line to the output, checked together at the end.
  EXPECT_EQ(Run({"2024", "year"}, library), 0);
  EXPECT_EQ(Run({"2024", "year", "--holidays", "all"}, library), 0);
  EXPECT_EQ(Run({"2024", "12", "--holidays", "christmas-eve,new-years-eve"},
                library),
            0);
  // Period 45 is refused by the real library, so it writes only to the error stream and adds
  // nothing to the expected output.
  EXPECT_EQ(Run({"2024", "45"}, library), 1);
  EXPECT_EQ(Read(out_), "254\n245\n18\n");
}

}  // namespace
}  // namespace vel
