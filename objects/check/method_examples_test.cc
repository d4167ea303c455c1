// Runs every example of testdata/method_examples.csv through the engine.
//
// The file reflects the central bank's method document of 2026; the engine
// implements the catalogue of 2013 (methods up to E0). Where the two
// disagree the catalogue holds: every such example is listed below with the
// result the engine gives and the reason, and the test fails on any other
// disagreement (and on a listed example that no longer disagrees).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "objects/check/check_digits.h"

namespace vel {
namespace {

struct Example {
  int line = 0;
  std::string method;
  std::string blz;
  std::string account;
  bool valid = false;
  bool without_check_block = false;  // block of accounts not checked
};

// An example on which the 2013 catalogue and the 2026 document disagree.
struct ExpectedDifference {
  const char* method;
  const char* blz;  // as written in the file; empty where none is given
  const char* account;
  int result;  // what the engine answers
  const char* reason;
};

// Reasons, shared by several rows below.
constexpr const char kFourForWrongDigit[] =
    "the catalogue answers 4 (no check possible) where the document "
    "calls the number wrong";
constexpr const char kAmended[] =
    "method amended after 2013; the catalogue's version refuses it";
constexpr const char kExemptedLater[] =
    "range exempted from the check only after 2013";

constexpr ExpectedDifference kExpectedDifferences[] = {
    // Variant D of method 51 and variant C of 85 answer 4 for d10 of 7, 8
    // or 9; method 91 reports every failure as 4; method 76 answers 4 for
    // the remainder 10.
    {"51", "", "0000156079", kCheckNotPossible, kFourForWrongDigit},
    {"51", "", "0012345678", kCheckNotPossible, kFourForWrongDigit},
    {"51", "", "0000000007", kCheckNotPossible, kFourForWrongDigit},
    {"85", "", "0000256078", kCheckNotPossible, kFourForWrongDigit},
    {"85", "", "0000156047", kCheckNotPossible, kFourForWrongDigit},
    {"91", "", "2984118000", kCheckNotPossible, kFourForWrongDigit},
    {"91", "", "2984117000", kCheckNotPossible, kFourForWrongDigit},
    {"91", "", "8850019000", kCheckNotPossible, kFourForWrongDigit},
    {"91", "", "8850012000", kCheckNotPossible, kFourForWrongDigit},
    {"76", "", "7876542100", kCheckNotPossible, kFourForWrongDigit},
    // Method 53 of the catalogue refuses ten-digit numbers not beginning
    // with 9 (17) and computes shorter numbers with the bank code.
    {"53", "16052072", "1234567860", kCheckNeedNineDigits,
     "ten digits not beginning with 9 give 17"},
    {"53", "16052072", "12345678", kCheckValid,
     "numbers of fewer than nine digits are computed with the bank code"},
    // Method 59 does not check numbers of at most eight digits.
    {"59", "", "99999999", kCheckNotPossible,
     "at most eight digits give 4, not a checked result"},
    {"74", "", "1015", kCheckWrongCheckDigit, kAmended},
    {"74", "", "26263", kCheckWrongCheckDigit, kAmended},
    {"74", "", "242241", kCheckWrongCheckDigit, kAmended},
    {"74", "", "18002116", kCheckWrongCheckDigit, kAmended},
    {"74", "", "1821200047", kCheckWrongCheckDigit, kAmended},
    {"74", "", "3456789012", kCheckWrongCheckDigit, kAmended},
    {"87", "", "0001975641", kCheckWrongCheckDigit, kAmended},
    {"87", "", "0001988654", kCheckWrongCheckDigit, kAmended},
    {"B1", "", "1501824", kCheckWrongCheckDigit, kAmended},
    {"B1", "", "1501832", kCheckWrongCheckDigit, kAmended},
    {"B1", "", "539290858", kCheckWrongCheckDigit, kAmended},
    {"B1", "", "7414398268", kCheckWrongCheckDigit, kAmended},
    {"B1", "", "8347251699", kCheckWrongCheckDigit, kAmended},
    {"C2", "", "0076543216", kCheckWrongCheckDigit, kAmended},
    {"C2", "", "3456789012", kCheckWrongCheckDigit, kAmended},
    {"C2", "", "9024675138", kCheckWrongCheckDigit, kAmended},
    {"45", "", "4890001112", kCheckWrongCheckDigit, kExemptedLater},
    {"66", "", "983393104", kCheckWrongCheckDigit, kExemptedLater},
};

std::string SourceDir() {
  const char* dir = std::getenv("VEL_SOURCE_DIR");
  if (dir != nullptr && *dir != '\0') return dir;
#ifdef VEL_ENGINE_SOURCE_DIR
  return VEL_ENGINE_SOURCE_DIR;
#else
  return ".";
#endif
}

std::vector<Example> ReadExamples(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot open " << path;
  std::vector<Example> examples;
  std::string line;
  int line_number = 0;
  int block = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("# Block:", 0) == 0) ++block;
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    Example e;
    std::string expected;
    std::getline(fields, e.method, ';');
    std::getline(fields, e.blz, ';');
    std::getline(fields, e.account, ';');
    std::getline(fields, expected, ';');
    EXPECT_TRUE(expected == "valid" || expected == "invalid")
        << path << ":" << line_number << ": " << line;
    e.line = line_number;
    e.valid = expected == "valid";
    e.without_check_block = block >= 2;
    examples.push_back(e);
  }
  return examples;
}

bool Agrees(const Example& e, int result) {
  const bool no_verdict = result >= 1 && result <= 4;
  if (e.valid) {
    return result == kCheckValid || (e.without_check_block && no_verdict);
  }
  // Refused: neither valid nor accepted without a check.
  return result != kCheckValid && !no_verdict;
}

TEST(MethodExamplesTest, EveryExampleAgreesOrIsAListedDifference) {
  const std::vector<Example> examples =
      ReadExamples(SourceDir() + "/objects/check/testdata/method_examples.csv");
  ASSERT_GT(examples.size(), 1000u);

  using Key = std::tuple<std::string, std::string, std::string>;
  std::map<Key, const ExpectedDifference*> differences;
  for (const ExpectedDifference& d : kExpectedDifferences) {
    differences[Key{d.method, d.blz, d.account}] = &d;
  }
  std::set<Key> differences_seen;
  std::set<std::string> methods_in_file;
  std::set<std::string> methods_agreeing;

  for (const Example& e : examples) {
    const int method = MethodNumber(e.method);
    ASSERT_GE(method, 0) << "line " << e.line;
    // A bank code is given only where the method needs one.
    const std::string blz = e.blz.empty() ? "00000000" : e.blz;
    const int result = TestByRule(blz, e.account, method);
    const std::string where = "line " + std::to_string(e.line) + ": " +
                              e.method + ";" + e.blz + ";" + e.account +
                              (e.valid ? " valid" : " invalid");

    // Methods after E0 are unknown to this catalogue.
    if (method >= kMethodCount) {
      EXPECT_EQ(result, kCheckUnknownMethod) << where;
      continue;
    }
    methods_in_file.insert(e.method);
    const auto listed = differences.find(Key{e.method, e.blz, e.account});
    if (listed != differences.end()) {
      differences_seen.insert(listed->first);
      EXPECT_EQ(result, listed->second->result)
          << where << " (" << listed->second->reason << ")";
      EXPECT_FALSE(Agrees(e, result))
          << where << " agrees now; remove it from the list";
      continue;
    }
    EXPECT_TRUE(Agrees(e, result)) << where << " -> " << result;
    if (Agrees(e, result)) methods_agreeing.insert(e.method);
  }

  EXPECT_EQ(differences_seen.size(), std::size(kExpectedDifferences))
      << "a listed difference has no example in the file";
  // Every method of the file up to E0 agrees on at least one example.
  EXPECT_EQ(methods_agreeing, methods_in_file);
  EXPECT_GT(methods_in_file.size(), 100u);
}

}  // namespace
}  // namespace vel
