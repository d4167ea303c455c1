// The output file of the DTAUS writer: created or reopened with an advisory
// lock that keeps other writers out. Records are collected in a buffer and
// written in batches; a batch is either written completely or, when the
// system refuses part of it, cut off again, so that the file always holds
// whole records only (those of the batches written before).
#ifndef VEL_OBJECTS_DTAUS_DTAUS_OUTPUT_FILE_H_
#define VEL_OBJECTS_DTAUS_DTAUS_OUTPUT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vel {

class TDtausOutputFile {
 public:
  // A batch is written once the buffer holds this many bytes.
  static constexpr size_t kBatchSize = 64 * 1024;

  TDtausOutputFile() = default;
  // Writes what is buffered and closes the file (errors are ignored here).
  ~TDtausOutputFile();
  TDtausOutputFile(const TDtausOutputFile&) = delete;
  TDtausOutputFile& operator=(const TDtausOutputFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Bytes in the file, the buffered ones included.
  int64_t size() const { return written_ + static_cast<int64_t>(buffer_.size()); }
  // Bytes written to the file so far.
  int64_t written() const { return written_; }

  // Creates `path` or empties an existing file, and locks it. On failure
  // returns false with the system's text in `error`; no file is open then.
  bool Create(const std::string& path, std::string* error);
  // Opens the existing `path` for reading and writing, locks it and
  // positions at its end. Failure as for Create.
  bool Reopen(const std::string& path, std::string* error);

  enum class WriteResult {
    kWritten,     // the bytes are in the file, or buffered for it
    kRolledBack,  // a batch failed; the file holds what it held before it
    kDamaged,     // a batch failed and part of it stays in the file
  };
  // Appends `bytes`; writes the buffer when it is full. On failure `error`
  // holds the system's text and the buffer is discarded.
  WriteResult Append(std::string_view bytes, std::string* error);
  // Writes the buffer now. Failure as for Append.
  WriteResult Flush(std::string* error);

  // Reads `count` bytes at `offset` of what is written; false when fewer
  // are there.
  bool ReadAt(int64_t offset, size_t count, std::string* out) const;

  // Hands the open descriptor (with its lock) to the caller without writing
  // the buffer or closing; the object is closed afterwards. -1 when no file
  // is open.
  int Release();
  // Takes over a descriptor that Release gave out (in this process), locks
  // it again (which keeps the lock it holds) and positions at its end.
  // Failure as for Create; the descriptor is closed then.
  bool Adopt(int fd, std::string* error);

  // Device and inode of the open file, and its length as the system sees
  // it (-1 for a file that is no regular file); false when none is open.
  bool Identity(uint64_t* device, uint64_t* inode, int64_t* length) const;

  // Writes the buffer and closes the file, releasing the lock. Returns false
  // with the system's text when writing or closing fails; the file is closed
  // in any case.
  bool Close(std::string* error);

 private:
  bool LockAndPosition(std::string* error);

  int fd_ = -1;
  bool regular_ = false;
  int64_t written_ = 0;
  std::string buffer_;
};

}  // namespace vel

#endif  // VEL_OBJECTS_DTAUS_DTAUS_OUTPUT_FILE_H_
