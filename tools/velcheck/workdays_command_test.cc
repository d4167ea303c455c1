#include "tools/velcheck/workdays_command.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VelArbeit.h"

namespace vel {
namespace {

// An argv built from literals; argv[0] is the subcommand name.
class Argv {
 public:
  Argv(std::initializer_list<const char*> args) {
    strings_.push_back("workdays");
    for (const char* arg : args) strings_.push_back(arg);
    for (std::string& s : strings_) pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
  }
  Argv(const Argv&) = delete;
  Argv& operator=(const Argv&) = delete;
  int argc() const { return static_cast<int>(strings_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

struct HolidayCase {
  const char* text;
  int bits;
};

TEST(ParseHolidayListTest, NamesAndMasks) {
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
    EXPECT_EQ(bits & (bits - 1), 0) << name << " is one bit";
    EXPECT_EQ(seen & bits, 0) << name << " shares a bit";
    seen |= bits;
  }
  EXPECT_EQ(seen, VEL_ARBEIT_ALL_HOLIDAYS);
}

TEST(ParseHolidayListTest, RejectsBadItems) {
  for (const char* text : {"", ",", "epiphany,", ",epiphany", "easter",
                           "epiphany;ascension", "2048", "0x800", "-1",
                           "12abc", "0x", "1e3", "corpus christi"}) {
    int bits = 123;
    std::string error;
    EXPECT_FALSE(ParseHolidayList(text, &bits, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(bits, 123) << text << " left the result untouched";
  }
}

TEST(ParsePeriodTest, WordsAndNumbers) {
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
  for (const char* text : {"", "q0", "q5", "q", "month", "5x", " 5", "1.5"}) {
    int period = 0;
    std::string error;
    EXPECT_FALSE(ParsePeriod(text, &period, &error)) << text;
  }
}

struct ArgumentsCase {
  std::vector<const char*> args;
  int year, period;
  bool saturdays;
  int holidays;
  bool json = false;
};

TEST(ParseWorkdaysArgumentsTest, AcceptedCommandLines) {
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
    std::vector<char*> argv = {const_cast<char*>("workdays")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    WorkdaysArguments args;
    std::string error;
    ASSERT_TRUE(ParseWorkdaysArguments(static_cast<int>(argv.size()),
                                       argv.data(), &args, &error))
        << error;
    EXPECT_FALSE(args.help);
    EXPECT_EQ(args.year, c.year);
    EXPECT_EQ(args.period, c.period);
    EXPECT_EQ(args.saturdays, c.saturdays);
    EXPECT_EQ(args.holidays, c.holidays);
    EXPECT_EQ(args.json, c.json);
  }
}

TEST(ParseWorkdaysArgumentsTest, UsageErrors) {
  const std::vector<std::vector<const char*>> cases = {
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
  for (const std::vector<const char*>& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("workdays")};
    for (const char* a : c) argv.push_back(const_cast<char*>(a));
    WorkdaysArguments args;
    std::string error;
    EXPECT_FALSE(ParseWorkdaysArguments(static_cast<int>(argv.size()),
                                        argv.data(), &args, &error))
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
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    ASSERT_NE(out_, nullptr);
    ASSERT_NE(err_, nullptr);
  }
  void TearDown() override {
    std::fclose(out_);
    std::fclose(err_);
  }

  int Run(Argv argv, ArbeitstageFunction count = &RecordingCount) {
    return RunWorkdaysCommandWith(argv.argc(), argv.argv(), out_, err_, count);
  }
  static std::string Read(FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
      text.append(buffer, n);
    }
    return text;
  }

  FILE* out_ = nullptr;
  FILE* err_ = nullptr;
};

TEST_F(RunWorkdaysTest, PassesTheParsedArgumentsAndPrintsTheCount) {
  recorded.answer = 18;
  EXPECT_EQ(Run({"2024", "12", "--holidays", "christmas-eve,new-years-eve",
                 "--saturdays"}),
            0);
  EXPECT_EQ(recorded.calls, 1);
  EXPECT_EQ(recorded.year, 2024);
  EXPECT_EQ(recorded.period, 12);
  EXPECT_EQ(recorded.saturdays, 1);
  EXPECT_EQ(recorded.holidays, 1536);
  EXPECT_EQ(Read(out_), "18\n");
  EXPECT_EQ(Read(err_), "");
}

TEST_F(RunWorkdaysTest, JsonOutputNamesEveryInput) {
  recorded.answer = 63;
  EXPECT_EQ(Run({"--json", "2024", "q1", "--saturdays", "--holidays", "1,4"}),
            0);
  EXPECT_EQ(Read(out_),
            "{\"year\":2024,\"period\":41,\"saturdays\":true,"
            "\"holidays\":5,\"workdays\":63}\n");
}

TEST_F(RunWorkdaysTest, RefusedCountsGoToTheErrorStream) {
  recorded.answer = VEL_ARBEIT_INVALID_PARAMETERS;
  EXPECT_EQ(Run({"2024", "113"}), 1);
  EXPECT_EQ(recorded.period, 113);
  EXPECT_EQ(Read(out_), "");
  EXPECT_NE(Read(err_).find("no such period 113"), std::string::npos);

  recorded.answer = -999;
  EXPECT_EQ(Run({"2024", "1"}), 1);
  EXPECT_NE(Read(err_).find("not available"), std::string::npos);
  EXPECT_EQ(Read(out_), "");
}

TEST_F(RunWorkdaysTest, UsageErrorsDoNotCount) {
  EXPECT_EQ(Run({"2024", "1", "--holidays", "easter"}), 2);
  EXPECT_EQ(recorded.calls, 0);
  const std::string err = Read(err_);
  EXPECT_NE(err.find("unknown holiday: easter"), std::string::npos);
  EXPECT_NE(err.find("usage:"), std::string::npos);
  EXPECT_EQ(Read(out_), "");
}

TEST_F(RunWorkdaysTest, HelpPrintsUsage) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(recorded.calls, 0);
  EXPECT_NE(Read(out_).find("usage: velcheck workdays"), std::string::npos);
}

// Through the real library. Needs VELCHECK_CONF naming a data directory
// with a package that provides the working-days service.
TEST_F(RunWorkdaysTest, CountsThroughTheLibrary) {
  if (std::getenv("VELCHECK_CONF") == nullptr) {
    GTEST_SKIP() << "VELCHECK_CONF is not set";
  }
  Argv year({"2024", "year"});
  EXPECT_EQ(RunWorkdaysCommand(year.argc(), year.argv(), out_, err_), 0);
  Argv all({"2024", "year", "--holidays", "all"});
  EXPECT_EQ(RunWorkdaysCommand(all.argc(), all.argv(), out_, err_), 0);
  Argv december({"2024", "12", "--holidays", "christmas-eve,new-years-eve"});
  EXPECT_EQ(RunWorkdaysCommand(december.argc(), december.argv(), out_, err_),
            0);
  Argv bad({"2024", "45"});
  EXPECT_EQ(RunWorkdaysCommand(bad.argc(), bad.argv(), out_, err_), 1);
  EXPECT_EQ(Read(out_), "254\n245\n18\n");
}

}  // namespace
}  // namespace vel
