// The downloaded package file (".lbz"): one zlib stream whose content is the
// data package followed by a 256-byte trailer, the first 256 bytes of a
// version record with the signature in its Signature field. Bytes after the
// end of the zlib stream are ignored. See doc/package_trailer.md.
//
// Reader and writer of the format live here together.
#ifndef VEL_BASE_UPDATE_PACKAGE_FILE_H_
#define VEL_BASE_UPDATE_PACKAGE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/update/package_key.h"
#include "base/version_record.h"

namespace vel {

// Largest decompressed content accepted: a data package is a few megabytes;
// anything above this is refused instead of filling the memory.
inline constexpr size_t kMaxPackageContentSize = size_t{256} << 20;

// Decompressed content is produced in chunks of this size.
inline constexpr size_t kInflateChunkSize = 65536;

// Supplies compressed bytes: copies up to `size` bytes into `buffer` and
// returns their number, 0 at the end, or -1 on a read error (with a reason
// in `error`).
using TByteReader =
    std::function<long(void* buffer, size_t size, std::string* error)>;

enum class InflateOutcome {
  kOk,        // the stream ended, or the input ended early (truncated)
  kCorrupt,   // not a zlib stream, or damaged deflate data or check value
  kTooLarge,  // the content would exceed the limit
  kReadError  // the reader failed
};

// Decompresses the zlib stream supplied by `read` into `content`, stopping
// with kTooLarge as soon as more than `limit` bytes would result. A stream
// that ends early gives kOk with the content decompressed so far (its
// signature then fails). Always terminates: every step either consumes
// input, produces output, or ends. `error` receives a reason otherwise.
InflateOutcome InflatePackage(const TByteReader& read, size_t limit,
                              std::string* content, std::string* error);

// The same on bytes in memory.
InflateOutcome InflatePackageBytes(std::string_view compressed, size_t limit,
                                   std::string* content, std::string* error);

// Builds a package file: the trailer is the first 256 bytes of `version`
// with the signature of `payload` written into its Signature field, and the
// payload plus trailer are compressed as one zlib stream at `level` (0 to 9).
// Returns nullopt with a reason when the key cannot sign (modulus too small
// for a digest) or compression fails.
std::optional<std::string> WritePackageFile(std::string_view payload,
                                            const TVersionRecord& version,
                                            const TPrivatePackageKey& key,
                                            int level, std::string* error);

}  // namespace vel

#endif  // VEL_BASE_UPDATE_PACKAGE_FILE_H_
