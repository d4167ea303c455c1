/*
 * Tests the CSV and amount helpers directly, then runs the sepa command end to end through
 * RunCommand against the loaded library. The fixture tests are skipped when VELCHECK_CONF is
 * unset. Each Run builds a Console over the captured out_ and err_ streams, and every input and
 * output file lives in the TempDir. Tests check exit statuses (0 done, 1 refused or not found, 2
 * bad usage), then the captured text or the written file. Take empties a stream, so every check
 * only sees what the latest runs printed.
 */
#include "tools/velcheck/sepa_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/test_support/test_files.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/tool_runner.h"

namespace vel {
namespace {

using test::TempDir;

// The cases bracket the limits: 42949672.95 is 4294967295 cents, the largest 32-bit unsigned
// value, so one cent more is refused. Zero, a sign, a third decimal, a leading point, an exponent
// and the empty text are refused, while surrounding spaces are accepted.
TEST(ParseEuroAmountTest, EurosWithPointOrComma) {
  const struct {
    const char* text;
    bool ok;
    unsigned int cents;
  } kCases[] = {
      {"1234.56", true, 123456}, {"1234,5", true, 123450},  {"7", true, 700},
      {" 0.01 ", true, 1},       {"42949672.95", true, 4294967295u},
      {"42949672.96", false, 0}, {"0", false, 0},           {"0.00", false, 0},
      {"-1", false, 0},          {"1.234", false, 0},       {"1.2x", false, 0},
      {"", false, 0},            {".5", false, 0},          {"1e3", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const auto& c : kCases) {
    unsigned int cents = 0;
    EXPECT_EQ(ParseEuroAmount(c.text, &cents), c.ok) << c.text;
    // Cents are compared only on success, because the header promises no value for a refused
    // amount.
    if (c.ok) {
      EXPECT_EQ(cents, c.cents) << c.text;
    }
  }
}

TEST(ReadPaymentCsvTest, ColumnsByHeaderQuotesAndRefusals) {
  const std::string csv =
      "Name;IBAN;Amount;BIC;Purpose;End_To_End_Id;Remittance\r\n"
      "\"M\xC3\xBCller; S\xC3\xB6hne\";DE02120300000000202051;12,50;AACSDE33;GDDS;E1;\"Rg \"\"7\"\"\"\r\n"
      "\r\n"
      "Klein;DE02120300000000202051;abc;;;;\r\n"
      "Offen;DE02120300000000202051;1;\"AACSDE33;;;\r\n"
      "Kurz;DE02120300000000202051;0.01\r\n";
  std::vector<PaymentLine> payments;
  std::vector<std::string> refusals;
  std::string error;
  ASSERT_TRUE(ReadPaymentCsv(csv, &payments, &refusals, &error)) << error;
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[0].line, 2u);
  EXPECT_EQ(payments[0].name, "M\xFCller; S\xF6hne");
  EXPECT_EQ(payments[0].cents, 1250u);
  EXPECT_EQ(payments[0].bic, "AACSDE33");
  EXPECT_EQ(payments[0].purpose, "GDDS");
  EXPECT_EQ(payments[0].end_to_end_id, "E1");
  EXPECT_EQ(payments[0].remittance, "Rg \"7\"");
  EXPECT_EQ(payments[1].line, 6u);
  EXPECT_EQ(payments[1].bic, "");
  // Refusals keep file order, and the amount message gives the accepted range in euros.
  EXPECT_EQ(refusals, (std::vector<std::string>{
                          "line 4: amount \"abc\" is not 0.01 to 42949672.95 euros",
                          "line 5: unclosed quote"}));
}

TEST(ReadPaymentCsvTest, UnusableHeaders) {
  std::vector<PaymentLine> payments;
  std::vector<std::string> refusals;
  std::string error;
  // Three ways a header fails: a required column missing, an unknown column, and only blank lines,
  // which gives a message with no line number.
  EXPECT_FALSE(ReadPaymentCsv("name,iban\nA,B\n", &payments, &refusals, &error));
  EXPECT_EQ(error, "line 1: the header needs the columns name, iban and amount");
  EXPECT_FALSE(ReadPaymentCsv("name,iban,amount,colour\n", &payments, &refusals, &error));
  EXPECT_EQ(error, "line 1: unknown column \"colour\"");
  EXPECT_FALSE(ReadPaymentCsv("\n\n", &payments, &refusals, &error));
  EXPECT_EQ(error, "no header line");
}

// Through the real library with the newest data package (VELCHECK_CONF).
class RunSepaTest : public ::testing::Test {
 protected:
  // The library is loaded again for each test, after the environment check, so a missing data
  // package skips the test instead of failing it.
  void SetUp() override {
    if (std::getenv("VELCHECK_CONF") == nullptr) GTEST_SKIP() << "VELCHECK_CONF is not set";
    std::string error;
    ASSERT_TRUE(LoadToolLibrary(ToolLibrary::kSepa, &library_, &error)) << error;
  }
  int Run(const std::vector<std::string>& args) {
    Console console(out_.file(), err_.file(), TerminalEncoding(true));
    return RunCommand(kSepaCommand, args, console, library_);
  }
  // The CSV is written into the temp dir and its returned path is the first positional. All sender
  // options are given, so only the payments decide the outcome.
  std::vector<std::string> Credit(const std::string& csv, const std::string& output) {
    return {"credit",   dir_.Write("in.csv", csv), output,   "--msg-id", "M1",
            "--pmt-inf-id", "P1", "--initiator", "Firma", "--name", "Firma",
            "--iban",   "DE89370400440532013000",   "--bic",  "COBADEFF"};
  }
  LibraryFunctions library_;
  CapturedStream out_;
  CapturedStream err_;
  TempDir dir_;
};

// Reachable gives 0, while not reachable or an unknown BIC gives 1. An unknown scheme or action is
// a usage error, 2. The output repeats the BIC and scheme as typed, lower case included.
TEST_F(RunSepaTest, BicReachability) {
  EXPECT_EQ(Run({"bic", "AACSDE33"}), 0);
  EXPECT_EQ(out_.Take(), "AACSDE33 SCT: reachable (SPARKASSE AACHEN)\n");
  EXPECT_EQ(Run({"bic", "aabsde31", "sdd"}), 1);
  EXPECT_EQ(out_.Take(),
            "aabsde31 sdd: not reachable (AACHENER BAUSPARKASSE AKTIENGESELLSCHAFT)\n");
  EXPECT_EQ(Run({"bic", "NOSUCHDE"}), 1);
  EXPECT_EQ(Run({"bic", "AACSDE33", "XYZ"}), 2);
  EXPECT_EQ(Run({"frobnicate"}), 2);
}

TEST_F(RunSepaTest, DueDates) {
  // The JSON result starts with the credit date. --bank-days needs all three numbers, hour 24 is
  // out of range, and version 28 is refused.
  EXPECT_EQ(Run({"duedate", "--bank-days", "1,2,5", "--bank-hour", "23", "--json"}), 0);
  const std::string json = out_.Take();
  EXPECT_EQ(json.rfind("{\"credit\":\"", 0), 0u) << json;
  EXPECT_NE(json.find("\"short\":\""), std::string::npos);
  EXPECT_EQ(Run({"duedate", "--bank-days", "1,2"}), 2);
  EXPECT_EQ(Run({"duedate", "--bank-hour", "24"}), 2);
  EXPECT_EQ(Run({"duedate", "--version", "28"}), 2);
}

TEST_F(RunSepaTest, CreditFileAllOrNothing) {
  const std::string good =
      "name,iban,amount,bic,remittance\n"
      "Anna,DE02120300000000202051,10.00,AACSDE33,Miete\n"
      "Bert,DE02120300000000202051,0.01,,Rest\n";
  const std::string output = dir_.path() + "out.xml";
  auto file_text = [&] {
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // Version 26 needs a BIC for every payee: line 3 is refused, nothing written.
  std::vector<std::string> args = Credit(good, output);
  args.insert(args.end(), {"--version", "26"});
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(err_.Take().find("sepa: line 3: IBAN-only erst ab SEPA-Version 2.7 zugelassen"),
            std::string::npos);
  EXPECT_FALSE(std::ifstream(output).good());
  // --skip-bad writes the accepted line.
  args.push_back("--skip-bad");
  // The exit stays 1 because a line was still refused, yet the file is written with the one
  // accepted payment.
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(out_.Take().find("written: 1 payments"), std::string::npos);
  EXPECT_NE(file_text().find("pain.001.002.03"), std::string::npos);
  // The default, version 39, takes both and writes pain.001.001.09.
  EXPECT_EQ(Run(Credit(good, output)), 0) << err_.Take();
  std::string text = file_text();
  EXPECT_NE(text.find("<NbOfTxs>2</NbOfTxs>"), std::string::npos);
  EXPECT_NE(text.find("xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.09\""),
            std::string::npos);
  EXPECT_NE(text.find("<BICFI>AACSDE33</BICFI>"), std::string::npos);
  EXPECT_NE(text.find("<ReqdExctnDt>\n        <Dt>"), std::string::npos) << text;
  // Version 27 takes both as well.
  args = Credit(good, output);
  args.insert(args.end(), {"--version", "27"});
  // Version 27 takes the BIC-less payment too, and its file has no BICFI element.
  EXPECT_EQ(Run(args), 0);
  text = file_text();
  EXPECT_NE(text.find("<NbOfTxs>2</NbOfTxs>"), std::string::npos);
  EXPECT_NE(text.find("pain.001.003.03"), std::string::npos);
  EXPECT_EQ(text.find("BICFI"), std::string::npos);
  args = Credit(good, output);
  args.insert(args.end(), {"--version", "38"});
  // Version 38 and a missing sender are usage errors, status 2.
  EXPECT_EQ(Run(args), 2);
  EXPECT_EQ(Run({"credit", dir_.Write("x.csv", good), output}), 2);  // sender missing
}

// One text line of the batch store: customer, mandate id, sequence type.
std::string StoreLine(int customer, const std::string& mandate, char sequence_type) {
  // Builds a 242-character fixed-width record, with '$' at column 241, then a newline. Its offsets
  // match the columns ShowLine reads: customer at 0, mandate at 10, sequence-type digit at 230,
  // date at 231.
  std::string line(242, ' ');
  const std::string number = std::to_string(customer);
  line.replace(0, number.size(), number);
  line.replace(10, mandate.size(), mandate);
  line.replace(45, 10, "Glaeubiger");
  line.replace(115, 18, "DE98ZZZ09999999999");
  line.replace(150, 22, "DE02120300000000202051");
  line.replace(184, 8, "AACSDE33");
  line.replace(195, 3, "E2E");
  line[230] = sequence_type;
  line.replace(231, 10, "2013-09-18");
  line[241] = '$';
  return line + "\n";
}

TEST_F(RunSepaTest, BatchStoreActions) {
  const std::string db = dir_.path() + "store";
  const std::string dir_option = "--db-dir";
  // An empty store directory lists as the text for no temporary databases.
  EXPECT_EQ(Run({"list", dir_option, db}), 0);
  EXPECT_EQ(out_.Take(), "no temporary databases\n");
  // A client with an empty mandate database and one recorded first debit.
  EXPECT_EQ(Run({"import", "1", dir_.Write("empty.txt", ""), dir_option, db}), 0);
  // Import number -1 writes the temporary database of client 1. That is why list then shows "1:1"
  // as client:records.
  EXPECT_EQ(Run({"import", "-1", dir_.Write("temp.txt", StoreLine(5, "MANDAT-5", '1')),
                 dir_option, db}),
            0);
  out_.Take();
  EXPECT_EQ(Run({"list", dir_option, db}), 0);
  EXPECT_EQ(out_.Take(), "1:1\n");
  EXPECT_EQ(Run({"merge", "1", dir_option, db}), 0);
  EXPECT_EQ(out_.Take(), "merged the temporary database of client 1\n");
  // The stored digit '1' is shown as FRST by ShowLine.
  EXPECT_EQ(Run({"show", "1", "5", dir_option, db, "--json"}), 0);
  const std::string json = out_.Take();
  EXPECT_NE(json.find("\"mandate_id\":\"MANDAT-5\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"sequence_type\":\"FRST\""), std::string::npos) << json;
  EXPECT_EQ(Run({"show", "1", "6", dir_option, db}), 1);
  const std::string exported = dir_.path() + "mand1.txt";
  EXPECT_EQ(Run({"export", "1", exported, dir_option, db}), 0);
  std::ifstream in(exported);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), StoreLine(5, "MANDAT-5", '1'));
  // After merge, the temporary database is gone, so deleting it fails with 1.
  EXPECT_EQ(Run({"delete", "1", dir_option, db}), 1);  // merged: nothing left
  EXPECT_NE(err_.Take().find("existiert nicht"), std::string::npos);
  // An import with customers out of order is refused and names the line.
  EXPECT_EQ(Run({"import", "2",
                 dir_.Write("bad.txt", StoreLine(9, "M9", '2') + StoreLine(3, "M3", '2')),
                 dir_option, db}),
            2);
  EXPECT_NE(err_.Take().find("Zeile 2"), std::string::npos);
  // A non-numeric client, or export without its file argument, is a usage error.
  EXPECT_EQ(Run({"merge", "x", dir_option, db}), 2);
  EXPECT_EQ(Run({"export", "1", dir_option, db}), 2);
}

TEST_F(RunSepaTest, DebitFileRecordsItsDebitsOrNothing) {
  const std::string db = dir_.path() + "store";
  const std::string output = dir_.path() + "debit.xml";
  auto debit = [&](const std::string& csv) {
    return std::vector<std::string>{
        "debit",     dir_.Write("debits.csv", csv), output, "--msg-id", "D1",
        "--initiator", "Firma", "--name", "Firma", "--iban", "DE89370400440532013000",
        "--bic", "COBADEFF", "--creditor-id", "DE98ZZZ09999999999", "--client", "1",
        "--db-dir", db};
  };
  // The columns are in a different order from the header documentation and are separated by ";".
  // The sequence types mix the words auto and auto-last with a plain RCUR.
  const std::string header = "name;iban;bic;amount;customer;mandate_id;mandate_date;sequence_type\n";
  const std::string good = header +
      "Anna;DE02120300000000202051;AACSDE33;10,00;5;M-5;2013-01-02;auto\n"
      "Bert;DE02120300000000202051;AACSDE33;7,50;6;M-6;2013-01-02;auto-last\n"
      "Carl;DE02120300000000202051;AACSDE33;1;0;M-0;2013-01-02;RCUR\n";
  // The file holds a FRST and an OOFF sequence type. Only one of the three debits ends up in the
  // temporary database, as list shows.
  EXPECT_EQ(Run(debit(good)), 0) << err_.Take();
  EXPECT_NE(out_.Take().find("written: 3 debits"), std::string::npos);
  std::ifstream in(output);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("<SeqTp>FRST</SeqTp>"), std::string::npos);
  EXPECT_NE(text.str().find("<SeqTp>OOFF</SeqTp>"), std::string::npos);
  EXPECT_NE(text.str().find("CstmrDrctDbtInitn"), std::string::npos);
  // Written in the default version 39.
  EXPECT_NE(text.str().find("xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.08\""),
            std::string::npos);
  EXPECT_NE(text.str().find("<BICFI>AACSDE33</BICFI>"), std::string::npos);
  EXPECT_EQ(Run({"list", "--db-dir", db}), 0);
  EXPECT_EQ(out_.Take(), "1:1\n");  // only the first debit is recorded
  EXPECT_EQ(Run({"merge", "1", "--db-dir", db}), 0);
  out_.Take();
  // A refused line: no file, and nothing recorded.
  std::filesystem::remove(output);
  const std::string bad = header +
      "Anna;DE02120300000000202051;AACSDE33;10,00;5;M-5;2013-01-02;auto\n"
      "Bert;DE02120300000000202051;AACSDE33;7,50;6;M-6;2013-01-02;sometimes\n";
  EXPECT_EQ(Run(debit(bad)), 1);
  EXPECT_NE(err_.Take().find("line 3: sequence type \"sometimes\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(Run({"list", "--db-dir", db}), 0);
  EXPECT_EQ(out_.Take(), "no temporary databases\n");
  // Customer 5 still shows FRST, from the database merged before the refused run.
  EXPECT_EQ(Run({"show", "1", "5", "--db-dir", db}), 0);
  EXPECT_NE(out_.Take().find("sequence_type: FRST"), std::string::npos);
}

}  // namespace
}  // namespace vel
