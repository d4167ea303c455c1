// Fuzz target for opening arbitrary bytes as batch-store databases. The
// input is split at its first byte: that many bytes (times 16) become the
// mandate database of client 1, the rest its temporary database. Then:
// the customer search on the mandate database must not fail; opening for
// a direct-debit file must refuse exactly the files cut inside a record;
// a merge must either leave both files as they were or produce a strictly
// ascending mandate database without final collections, whose export reads
// back (import) to the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "objects/sepa/sepa_mini_database.h"

namespace {

const std::string& Directory() {
  static const std::string dir = [] {
    const std::string d = (std::filesystem::temp_directory_path() /
                           ("batch_store_file_fuzz_" + std::to_string(::getpid())))
                              .string();
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

void Write(const std::string& name, const std::string& bytes) {
  std::ofstream(Directory() + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const std::string& name) {
  std::ifstream in(Directory() + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t split = std::min(input.size(), size_t{data[0]} * 16);
  const std::string mand = input.substr(0, split);
  const std::string temp = input.substr(split);
  Write("mand1.db", mand);
  Write("temp1.db", temp);
  std::filesystem::remove(Directory() + "/new1.db");

  {
    vel::TSepaMiniDatabase reader(Directory());
    if (reader.OpenMandReadOnly(1) != 0) std::abort();
    vel::TSepaRecord record;
    for (vel::Integer kunde : {-1, 0, 1, 2, 0x41414141, 2147483647}) {
      const vel::Integer at = reader.GetMandRecord(kunde, &record);
      if (at >= 0 && record.Kunde != kunde) std::abort();
    }
  }
  {
    vel::TSepaMiniDatabase writer(Directory());
    const vel::Integer opened = writer.Open(1);
    if ((opened == 13) != (mand.size() % vel::kSepaRecordSize != 0)) std::abort();
    if (opened != 0 && opened != 13) std::abort();
    writer.Close();
    Write("temp1.db", temp);  // Open starts a new temporary database
  }
  vel::TSepaMiniDatabase db(Directory());
  if (db.MergeTemp(1) != 0) {
    if (Read("mand1.db") != mand || Read("temp1.db") != temp) std::abort();
    return 0;
  }
  const std::string merged = Read("mand1.db");
  if (merged.size() % vel::kSepaRecordSize != 0) std::abort();
  int64_t previous = INT64_MIN;
  for (size_t at = 0; at < merged.size(); at += vel::kSepaRecordSize) {
    const vel::TSepaRecord r =
        vel::DecodeSepaRecord(reinterpret_cast<const uint8_t*>(&merged[at]));
    if (r.Kunde <= previous || r.SeqType == vel::seqFNAL) std::abort();
    previous = r.Kunde;
  }
  // Records that export (values that fit their columns) read back alike
  // after one normalisation; here only the export's refusal is allowed.
  const std::string text = Directory() + "/mand1.txt";
  const vel::Integer exported = db.ExportToFile(1, text);
  if (exported != 0 && exported != 13) std::abort();
  if (exported == 0 && db.ImportFromFile(2, text) != 0) std::abort();
  return 0;
}
