// The outputs of a release build: the "BANKDATA" block (the bank records
// one after the other), the "SCLDATA" block (scl_file.h) and a small C++
// source that embeds the blocks with the assembler and defines the accessors of
// objects/data/release_data.h for one release.
#ifndef VEL_TOOLS_BUILD_BANKDATA_RELEASE_WRITER_H_
#define VEL_TOOLS_BUILD_BANKDATA_RELEASE_WRITER_H_

#include <string>
#include <string_view>
#include <vector>

#include "objects/check/bank_record.h"
#include "tools/build_bankdata/release_description.h"

namespace vel {

// The block: every record in the given order, kBankRecordSize bytes each.
std::string EncodeBankBlock(const std::vector<TBankRecord>& records);

// The source of one release library. `id` is the release id (letters and
// digits); `block_path` the absolute path of the block file, which the
// assembler includes; `block_size` its size in bytes, for the reader of the
// source (the library reports the size the assembler counted).
// `scl_block_path`, when not empty, is the absolute path of the "SCLDATA"
// block, included the same way; without it the release has an empty
// clearer directory. Returns false with a reason in `error` when the id or
// a path cannot be written into the source.
bool GenerateReleaseSource(std::string_view id,
                           const ReleaseDescription& description,
                           std::string_view block_path, size_t block_size,
                           std::string* source, std::string* error,
                           std::string_view scl_block_path = {});

// The source of the release library of a package template: an empty
// release slot (objects/data/release_slot.h) in its own section, and the
// "SCLDATA" block `scl_block_path` (absolute path) as the template's SEPA
// clearer directory. Returns false with a reason in `error` when the path
// cannot be written into the source.
bool GenerateSlotReleaseSource(std::string_view scl_block_path,
                               std::string* source, std::string* error);

}  // namespace vel

#endif  // VEL_TOOLS_BUILD_BANKDATA_RELEASE_WRITER_H_
