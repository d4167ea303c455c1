// Runs the central bank's examples through the engine in both editions:
// testdata/method_examples.csv (the examples of its method document) and
// testdata/method_text_accounts.csv (the test accounts of its method
// texts). Both reflect the current texts (state of 2026).
//
// The 2026 edition agrees with every row of both files. The 2013 edition
// keeps the methods as they were before the central bank amended them:
// every row on which it disagrees is listed below with the result it gives
// and the reason, and the test fails on any other disagreement (and on a
// listed row that no longer disagrees).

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

// What a row expects of the engine.
enum class Expected {
  kValid,    // 0
  kInvalid,  // an error of the account number (neither 0 nor 1..4)
  kValidOrNoCheck,  // 0, or 1..4 for an account without check digit
};

struct Example {
  int line = 0;
  std::string method;
  std::string blz;
  std::string account;
  Expected expected = Expected::kValid;
};

// A row on which the 2013 edition disagrees with the current texts.
struct ExpectedDifference {
  const char* method;
  const char* blz;  // as written in the file; empty where none is given
  const char* account;
  int result;  // what the 2013 edition answers
  const char* reason;
};

constexpr const char kNotCheckable2013[] =
    "the 2013 edition answers 4 (no check possible); the current examples "
    "call the number wrong";
constexpr const char kAmended[] =
    "method amended after 2013; the 2013 form refuses it";
constexpr const char kExemptedLater[] =
    "range exempted from the check only after 2013";

constexpr ExpectedDifference kExamplesDiffering2013[] = {
    // Method 91 reports every failure as 4, method 76 the remainder 10.
    {"91", "", "2984118000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "2984117000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "8850019000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "8850012000", kCheckNotPossible, kNotCheckable2013},
    {"76", "", "7876542100", kCheckNotPossible, kNotCheckable2013},
    // Method 53 of 2013 refuses ten-digit numbers not beginning with 9 (17)
    // and computes shorter numbers with the bank code.
    {"53", "16052072", "1234567860", kCheckNeedNineDigits,
     "ten digits not beginning with 9 give 17"},
    {"53", "16052072", "12345678", kCheckValid,
     "numbers of fewer than nine digits are computed with the bank code"},
    // Method 59 of 2013 does not check numbers of at most eight digits.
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

constexpr ExpectedDifference kTextAccountsDiffering2013[] = {
    {"45", "", "4890001112", kCheckWrongCheckDigit, kExemptedLater},
    {"66", "", "0983393104", kCheckWrongCheckDigit, kExemptedLater},
    {"74", "", "1015", kCheckWrongCheckDigit, kAmended},
    {"74", "", "26263", kCheckWrongCheckDigit, kAmended},
    {"74", "", "242241", kCheckWrongCheckDigit, kAmended},
    {"74", "", "18002116", kCheckWrongCheckDigit, kAmended},
    {"74", "", "1821200047", kCheckWrongCheckDigit, kAmended},
    {"74", "", "3456789012", kCheckWrongCheckDigit, kAmended},
    {"87", "", "0001975641", kCheckWrongCheckDigit, kAmended},
    {"87", "", "0001988654", kCheckWrongCheckDigit, kAmended},
    // Variant G of method 90 was added after 2013.
    {"90", "", "0000726390", kCheckWrongCheckDigit, kAmended},
    {"90", "", "0000465431", kCheckWrongCheckDigit, kAmended},
    {"90", "", "0004923250", kCheckWrongCheckDigit, kAmended},
    {"90", "", "0003865960", kCheckWrongCheckDigit, kAmended},
    {"91", "", "8840017000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "8840023000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "8840041000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "8840014000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "8840026000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "8840011000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "8840025000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "8840062000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "8840010000", kCheckNotPossible, kNotCheckable2013},
    {"91", "", "8840057000", kCheckNotPossible, kNotCheckable2013},
    {"B1", "", "1501824", kCheckWrongCheckDigit, kAmended},
    {"B1", "", "1501832", kCheckWrongCheckDigit, kAmended},
    {"B1", "", "539290858", kCheckWrongCheckDigit, kAmended},
    {"B1", "", "7414398268", kCheckWrongCheckDigit, kAmended},
    {"B1", "", "8347251699", kCheckWrongCheckDigit, kAmended},
    // Method B4 of 2026 checks d1 of 0 to 8 by method 07 alone; the 2013
    // form accepts this one by method 00 first.
    {"B4", "", "0000159590", kCheckValid, kAmended},
    {"C2", "", "0076543216", kCheckWrongCheckDigit, kAmended},
    {"C2", "", "3456789012", kCheckWrongCheckDigit, kAmended},
    {"C2", "", "9024675138", kCheckWrongCheckDigit, kAmended},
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

// Reads rows "method;blz;account;expected". In method_examples.csv the
// blocks after the first hold accounts without check digit ("valid" there
// accepts 1..4 as well); method_text_accounts.csv writes those "nocheck".
std::vector<Example> ReadExamples(const std::string& name) {
  const std::string path = SourceDir() + "/objects/check/testdata/" + name;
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
    e.line = line_number;
    if (expected == "valid") {
      e.expected = block >= 2 ? Expected::kValidOrNoCheck : Expected::kValid;
    } else if (expected == "invalid") {
      e.expected = Expected::kInvalid;
    } else if (expected == "nocheck") {
      e.expected = Expected::kValidOrNoCheck;
    } else {
      ADD_FAILURE() << path << ":" << line_number << ": " << line;
      continue;
    }
    examples.push_back(e);
  }
  return examples;
}

bool Agrees(const Example& e, int result) {
  const bool no_verdict = result >= 1 && result <= 4;
  switch (e.expected) {
    case Expected::kValid:
      return result == kCheckValid;
    case Expected::kValidOrNoCheck:
      return result == kCheckValid || no_verdict;
    case Expected::kInvalid:
      return result != kCheckValid && !no_verdict;
  }
  return false;
}

std::string Where(const std::string& file, const Example& e) {
  return file + ":" + std::to_string(e.line) + ": " + e.method + ";" + e.blz +
         ";" + e.account;
}

int Check(const Example& e, MethodEdition edition) {
  const int method = MethodNumber(e.method);
  EXPECT_GE(method, 0) << "unknown method code " << e.method;
  // A bank code is given only where the method needs one.
  const std::string blz = e.blz.empty() ? "00000000" : e.blz;
  return TestByRule(blz, e.account, method, DispatchOf(edition));
}

// Every row agrees with the 2026 edition; every method of the file agrees
// on at least one row.
void ExpectAllAgreeIn2026(const std::string& file) {
  const std::vector<Example> examples = ReadExamples(file);
  ASSERT_GT(examples.size(), 800u);
  std::set<std::string> methods;
  for (const Example& e : examples) {
    const int result = Check(e, MethodEdition::k2026);
    EXPECT_TRUE(Agrees(e, result)) << Where(file, e) << " -> " << result;
    methods.insert(e.method);
  }
  EXPECT_GE(methods.size(), 100u);
}

// The 2013 edition agrees except on the listed rows, which give exactly the
// listed result.
template <std::size_t N>
void ExpectListedDifferencesIn2013(const std::string& file,
                                   const ExpectedDifference (&listed)[N]) {
  const std::vector<Example> examples = ReadExamples(file);
  using Key = std::tuple<std::string, std::string, std::string>;
  std::map<Key, const ExpectedDifference*> differences;
  for (const ExpectedDifference& d : listed) {
    differences[Key{d.method, d.blz, d.account}] = &d;
  }
  std::set<Key> seen;
  for (const Example& e : examples) {
    const int result = Check(e, MethodEdition::k2013);
    const auto difference = differences.find(Key{e.method, e.blz, e.account});
    if (difference == differences.end()) {
      EXPECT_TRUE(Agrees(e, result)) << Where(file, e) << " -> " << result;
      continue;
    }
    seen.insert(difference->first);
    EXPECT_EQ(result, difference->second->result)
        << Where(file, e) << " (" << difference->second->reason << ")";
    EXPECT_FALSE(Agrees(e, result))
        << Where(file, e) << " agrees now; remove it from the list";
  }
  EXPECT_EQ(seen.size(), N) << "a listed difference has no row in " << file;
}

TEST(MethodExamplesTest, DocumentExamplesAllAgreeIn2026Edition) {
  ExpectAllAgreeIn2026("method_examples.csv");
}

TEST(MethodExamplesTest, TextTestAccountsAllAgreeIn2026Edition) {
  ExpectAllAgreeIn2026("method_text_accounts.csv");
}

TEST(MethodExamplesTest, DocumentExamplesDifferIn2013EditionOnlyAsListed) {
  ExpectListedDifferencesIn2013("method_examples.csv", kExamplesDiffering2013);
}

TEST(MethodExamplesTest, TextTestAccountsDifferIn2013EditionOnlyAsListed) {
  ExpectListedDifferencesIn2013("method_text_accounts.csv",
                                kTextAccountsDiffering2013);
}

}  // namespace
}  // namespace vel
