// build_bankdata: builds the bank data of one release at build time.
//
//   build_bankdata --id 1309 --bank-file blz_20130909.txt
//                  --description SERV1309.release
//                  --block bankdata_1309.bin --source release_1309.cc
//                  [--scl-file scl_20140721.csv --scl-block scldata_1309.bin]
//                  [--without-iban-rules]
//   build_bankdata --slot --scl-file scl_20140721.csv
//                  --scl-block scldata_slot.bin --source release_slot.cc
//
// Reads the central bank's file and the release description, writes the
// "BANKDATA" block and the source of the release library; with the SCL
// options also the "SCLDATA" block of the SEPA clearer directory (without
// them the release has an empty one). A file of 168-character records has
// no IBAN rules and is refused unless --without-iban-rules says that a
// release without them is wanted. Banks whose IBAN rule is newer than the
// engine are listed on stdout. With --slot it writes the release of the
// package template instead: an empty release slot and the SCL block. Any
// malformed input stops it with "<file>:<line>: <what>" on stderr and exit
// code 1; wrong usage gives exit code 2.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/build_bankdata/bank_file.h"
#include "tools/build_bankdata/package_build.h"
#include "tools/build_bankdata/release_description.h"
#include "tools/build_bankdata/release_writer.h"
#include "tools/build_bankdata/scl_file.h"

namespace {

// Larger than any central-bank or SCL file.
constexpr size_t kMaxInputSize = size_t{256} << 20;

bool WriteWholeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  return !out.fail();
}

int Usage() {
  std::fprintf(stderr,
               "usage: build_bankdata --id ID --bank-file FILE "
               "--description FILE --block OUT.bin --source OUT.cc "
               "[--scl-file FILE --scl-block OUT.bin] [--without-iban-rules]\n"
               "       build_bankdata --slot --scl-file FILE "
               "--scl-block OUT.bin --source OUT.cc\n");
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "build_bankdata: %s\n", message.c_str());
  return 1;
}

// The SCL block of `scl_file` into `block`; false after reporting.
bool BuildSclBlock(const std::string& scl_file, std::string* block, int* status) {
  std::string scl_text;
  std::string error;
  if (!vel::ReadInputFile(scl_file, kMaxInputSize, &scl_text, &error)) {
    *status = Fail(error);
    return false;
  }
  std::vector<vel::TSclRecord> scl_records;
  if (!vel::ReadSclFile(scl_file, scl_text, &scl_records, &error)) {
    *status = Fail(error);
    return false;
  }
  *block = vel::EncodeSclBlock(scl_records);
  return true;
}

// --slot: the release of the package template.
int BuildSlotRelease(std::map<std::string, std::string>& options) {
  for (const char* required : {"scl-file", "scl-block", "source"}) {
    if (options.count(required) == 0) return Usage();
  }
  if (options.size() != 3) return Usage();
  std::string scl_block;
  int status = 0;
  if (!BuildSclBlock(options["scl-file"], &scl_block, &status)) return status;
  std::string source;
  std::string error;
  if (!vel::GenerateSlotReleaseSource(options["scl-block"], &source, &error)) {
    return Fail(error);
  }
  if (!WriteWholeFile(options["scl-block"], scl_block)) {
    return Fail(options["scl-block"] + ": cannot write");
  }
  if (!WriteWholeFile(options["source"], source)) {
    return Fail(options["source"] + ": cannot write");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  bool slot = false;
  bool without_iban_rules = false;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--slot") {
      slot = true;
      continue;
    }
    if (name == "--without-iban-rules") {
      without_iban_rules = true;
      continue;
    }
    if (i + 1 >= argc || name.rfind("--", 0) != 0) return Usage();
    options[name.substr(2)] = argv[++i];
  }
  if (slot) return without_iban_rules ? Usage() : BuildSlotRelease(options);
  for (const char* required :
       {"id", "bank-file", "description", "block", "source"}) {
    if (options.count(required) == 0) return Usage();
  }
  const bool with_scl = options.count("scl-file") != 0;
  if (with_scl != (options.count("scl-block") != 0)) return Usage();
  if (options.size() != (with_scl ? 7u : 5u)) return Usage();

  std::string error;
  std::string bank_text;
  if (!vel::ReadInputFile(options["bank-file"], kMaxInputSize, &bank_text, &error)) {
    return Fail(error);
  }
  std::string description_text;
  if (!vel::ReadInputFile(options["description"], kMaxInputSize, &description_text,
                          &error)) {
    return Fail(error);
  }

  vel::ReleaseDescription description;
  if (!vel::ParseReleaseDescription(options["description"], description_text,
                                    &description, &error)) {
    return Fail(error);
  }
  std::vector<vel::TBankRecord> records;
  bool iban_rules = false;
  if (!vel::ReadBankFile(options["bank-file"], bank_text, &records, &error,
                         &iban_rules)) {
    return Fail(error);
  }
  if (!iban_rules && !without_iban_rules) {
    return Fail(options["bank-file"] + ": " + vel::kMissingIbanRulesReason);
  }
  description.iban_rules = iban_rules;
  for (const vel::UnknownRuleBank& bank : vel::BanksWithUnknownRules(records)) {
    std::printf("build_bankdata: %s\n", vel::DescribeUnknownRuleBank(bank).c_str());
  }

  std::string scl_block;
  int status = 0;
  if (with_scl && !BuildSclBlock(options["scl-file"], &scl_block, &status)) {
    return status;
  }

  const std::string block = vel::EncodeBankBlock(records);
  std::string source;
  if (!vel::GenerateReleaseSource(options["id"], description, options["block"],
                                  block.size(), &source, &error,
                                  with_scl ? options["scl-block"] : "")) {
    return Fail(error);
  }
  if (with_scl && !WriteWholeFile(options["scl-block"], scl_block)) {
    return Fail(options["scl-block"] + ": cannot write");
  }
  if (!WriteWholeFile(options["block"], block)) {
    return Fail(options["block"] + ": cannot write");
  }
  if (!WriteWholeFile(options["source"], source)) {
    return Fail(options["source"] + ": cannot write");
  }
  return 0;
}
