/*
 * Decompresses a package file chunk by chunk from a pluggable byte reader, and builds a package
 * file by signing, appending the trailer and compressing. InflatePackage owns one zlib stream for
 * the length of a call. It refills a fixed input buffer only once zlib has used it up, and checks
 * each output chunk against the limit before appending it to the caller's string.
 * InflatePackageBytes feeds it from memory through the same reader type. WritePackageFile hashes
 * the payload, signs the digest with the private key, stores the decimal signature in a copy of
 * the version record, and compresses payload plus record in one pass.
 */
#include "base/update/package_file.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "base/short_string.h"
#include "base/update/package_signature.h"

namespace vel {

namespace {

// Prefers the stream's own message, then zlib's text for the code, then the bare number, so the
// returned text is never empty.
std::string ZlibText(const z_stream& stream, int code) {
  if (stream.msg != nullptr) return stream.msg;
  const char* text = zError(code);
  return text != nullptr ? text : "zlib error " + std::to_string(code);
}

// Ends the zlib stream on every path out of InflatePackage.
class InflateGuard {
 public:
  explicit InflateGuard(z_stream* stream) : stream_(stream) {}
  ~InflateGuard() { inflateEnd(stream_); }
  InflateGuard(const InflateGuard&) = delete;
  InflateGuard& operator=(const InflateGuard&) = delete;

 private:
  z_stream* stream_;
};

}  // namespace

InflateOutcome InflatePackage(const TByteReader& read, size_t limit,
                              std::string* content, std::string* error) {
  content->clear();
  z_stream stream{};
  int code = inflateInit(&stream);
  if (code != Z_OK) {
    *error = ZlibText(stream, code);
    return InflateOutcome::kCorrupt;
  }
  // Created only after inflateInit succeeded, so inflateEnd runs only on an initialized stream.
  InflateGuard guard(&stream);
  std::vector<unsigned char> input(kInflateChunkSize);
  std::vector<unsigned char> chunk(kInflateChunkSize);
  bool input_ended = false;
  for (;;) {
    // Input is read only after zlib has used all of the previous block; once the reader has
    // returned 0 it is not called again.
    if (stream.avail_in == 0 && !input_ended) {
      const long got = read(input.data(), input.size(), error);
      if (got < 0) return InflateOutcome::kReadError;
      if (got == 0) input_ended = true;
      stream.next_in = input.data();
      stream.avail_in = static_cast<uInt>(got);
    }
    // Kept to tell afterwards whether this inflate call consumed any input.
    const uInt input_before = stream.avail_in;
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    code = inflate(&stream, Z_NO_FLUSH);
    const size_t produced = chunk.size() - stream.avail_out;
    // Compared against the remaining room so the sum cannot overflow, and content never exceeds
    // limit. Example: limit 100, 90 bytes held, 20 produced: 20 > 10 gives kTooLarge, and the 90
    // bytes stay in content.
    if (produced > limit - content->size()) {
      *error = "entpackter Inhalt ist gr\xF6\xDF" "er als " +
               std::to_string(limit) + " Bytes";
      return InflateOutcome::kTooLarge;
    }
    content->append(reinterpret_cast<const char*>(chunk.data()), produced);
    switch (code) {
      // Any bytes after the end of the stream stay unread in the buffer and are ignored.
      case Z_STREAM_END:
        return InflateOutcome::kOk;
      case Z_OK:
      // Z_BUF_ERROR only means no progress was possible this round; the progress checks below
      // decide what follows.
      case Z_BUF_ERROR:
        break;
      case Z_NEED_DICT:
        *error = "preset dictionary required";
        return InflateOutcome::kCorrupt;
      default:  // Z_DATA_ERROR, Z_MEM_ERROR, Z_STREAM_ERROR
        *error = ZlibText(stream, code);
        return InflateOutcome::kCorrupt;
    }
    const bool consumed = stream.avail_in != input_before;
    // Empty input lands here on the first round: nothing was read and nothing produced, so the
    // result is kOk with empty content.
    if (!consumed && produced == 0 && stream.avail_in == 0 && input_ended) {
      // The input ended inside the stream: keep what came out.
      return InflateOutcome::kOk;
    }
    if (!consumed && produced == 0 && stream.avail_in != 0) {
      // zlib made no progress on available input; never loop on it.
      *error = ZlibText(stream, code);
      return InflateOutcome::kCorrupt;
    }
  }
}

InflateOutcome InflatePackageBytes(std::string_view compressed, size_t limit,
                                   std::string* content, std::string* error) {
  size_t position = 0;
  // Returns 0 once position reaches the end, which the inflate loop takes as end of input; this
  // reader never reports an error.
  TByteReader reader = [&](void* buffer, size_t size, std::string*) -> long {
    const size_t count = std::min(size, compressed.size() - position);
    std::memcpy(buffer, compressed.data() + position, count);
    position += count;
    return static_cast<long>(count);
  };
  return InflatePackage(reader, limit, content, error);
}

std::optional<std::string> WritePackageFile(std::string_view payload,
                                            const TVersionRecord& version,
                                            const TPrivatePackageKey& key,
                                            int level, std::string* error) {
  const TPackageDigest digest = PackageDigest(payload);
  // The digest as a number must lie below the modulus; otherwise decryption would give the digest
  // reduced modulo N, which could not match.
  if (Cmp(DigestToBroad(digest), key.modulus) >= 0) {
    *error = "modulus too small to sign a 20-byte digest";
    return std::nullopt;
  }
  const std::string signature = SignDigest(digest, key);
  if (signature.size() > kSignatureFieldCapacity) {
    *error = "signature longer than 150 digits";
    return std::nullopt;
  }
  // A copy, so the caller's record is left unchanged.
  TVersionRecord trailer = version;
  WriteShortString(trailer.Signature, kSignatureFieldCapacity, signature);

  std::string content;
  content.reserve(payload.size() + kTrailerSize);
  content.append(payload);
  // The first kTrailerSize raw bytes of the record form the trailer.
  content.append(reinterpret_cast<const char*>(&trailer), kTrailerSize);

  // compressBound gives the worst-case output size; compress2 replaces size with the number of
  // bytes actually written, which the resize keeps.
  uLongf size = compressBound(static_cast<uLong>(content.size()));
  std::string compressed(size, '\0');
  const int code = compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                             reinterpret_cast<const Bytef*>(content.data()),
                             static_cast<uLong>(content.size()), level);
  if (code != Z_OK) {
    *error = std::string("compression failed: ") + zError(code);
    return std::nullopt;
  }
  compressed.resize(size);
  return compressed;
}

}  // namespace vel
