// build_bankdata: builds the bank data of one release at build time.
//
//   build_bankdata --id 1309 --bank-file blz_20130909.txt
//                  --description SERV1309.release
//                  --block bankdata_1309.bin --source release_1309.cc
//                  [--scl-file scl_20140721.csv --scl-block scldata_1309.bin]
//
// Reads the central bank's file and the release description, writes the
// "BANKDATA" block and the source of the release library; with the SCL
// options also the "SCLDATA" block of the SEPA clearer directory (without
// them the release has an empty one). Any malformed
// input stops it with "<file>:<line>: <what>" on stderr and exit code 1;
// wrong usage gives exit code 2.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/build_bankdata/bank_file.h"
#include "tools/build_bankdata/release_description.h"
#include "tools/build_bankdata/release_writer.h"
#include "tools/build_bankdata/scl_file.h"

namespace {

bool ReadWholeFile(const std::string& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  *content = buffer.str();
  return true;
}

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
               "[--scl-file FILE --scl-block OUT.bin]\n");
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "build_bankdata: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (i + 1 >= argc || name.rfind("--", 0) != 0) return Usage();
    options[name.substr(2)] = argv[i + 1];
  }
  for (const char* required :
       {"id", "bank-file", "description", "block", "source"}) {
    if (options.count(required) == 0) return Usage();
  }
  const bool with_scl = options.count("scl-file") != 0;
  if (with_scl != (options.count("scl-block") != 0)) return Usage();
  if (options.size() != (with_scl ? 7u : 5u)) return Usage();

  std::string bank_text;
  if (!ReadWholeFile(options["bank-file"], &bank_text)) {
    return Fail(options["bank-file"] + ": cannot read");
  }
  std::string description_text;
  if (!ReadWholeFile(options["description"], &description_text)) {
    return Fail(options["description"] + ": cannot read");
  }

  std::string error;
  vel::ReleaseDescription description;
  if (!vel::ParseReleaseDescription(options["description"], description_text,
                                    &description, &error)) {
    return Fail(error);
  }
  std::vector<vel::TBankRecord> records;
  if (!vel::ReadBankFile(options["bank-file"], bank_text, &records, &error)) {
    return Fail(error);
  }

  std::string scl_block;
  if (with_scl) {
    std::string scl_text;
    if (!ReadWholeFile(options["scl-file"], &scl_text)) {
      return Fail(options["scl-file"] + ": cannot read");
    }
    std::vector<vel::TSclRecord> scl_records;
    if (!vel::ReadSclFile(options["scl-file"], scl_text, &scl_records, &error)) {
      return Fail(error);
    }
    scl_block = vel::EncodeSclBlock(scl_records);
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
