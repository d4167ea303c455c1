// What the tool checks of a DTAUS file besides the payments: the A record
// (header) at its start, the E record (trailer) at its end, and the E
// record's count and sums against those the library recomputed from the
// C records. The layout is the one of doc/dtaus_format.md.
#ifndef VEL_TOOLS_VELCHECK_DTAUS_FRAME_H_
#define VEL_TOOLS_VELCHECK_DTAUS_FRAME_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

// The count and sums the library recomputed, as its queries "*A" to "*D"
// answer them ("3", "12.34", "162966", "60060090").
struct DtausRecomputed {
  std::string count;
  std::string amount;
  std::string account_sum;
  std::string bank_code_sum;
};

// The faults of the file `bytes` (its whole content), one English sentence
// each; empty when A and E record are in place and the E record agrees.
// A file without any record, without an A record first or without an E
// record last is a fault, and so is each E field that differs.
std::vector<std::string> DtausFrameFaults(std::string_view bytes,
                                          const DtausRecomputed& recomputed);

// The same from the file's first and last 128 bytes (or fewer, when the
// file is shorter) and its size: what the tool reads of a large file.
std::vector<std::string> DtausFrameFaults(std::string_view first_block,
                                          std::string_view last_block,
                                          uint64_t size,
                                          const DtausRecomputed& recomputed);

// Reads `path`'s first and last block and checks them. A file the tool
// cannot read gives that as its fault.
std::vector<std::string> DtausFileFrameFaults(const std::string& path,
                                              const DtausRecomputed& recomputed);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_DTAUS_FRAME_H_
