// The output file of the DTAUS writer: created or reopened with an advisory
// lock that keeps other writers out, written record by record. A record is
// either written completely or, when the system refuses part of it, cut off
// again so that the file holds whole records only.
#ifndef VEL_OBJECTS_DTAUS_DTAUS_OUTPUT_FILE_H_
#define VEL_OBJECTS_DTAUS_DTAUS_OUTPUT_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vel {

class TDtausOutputFile {
 public:
  TDtausOutputFile() = default;
  // Closes the file if it is open (errors are ignored here).
  ~TDtausOutputFile();
  TDtausOutputFile(const TDtausOutputFile&) = delete;
  TDtausOutputFile& operator=(const TDtausOutputFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Bytes in the file.
  int64_t size() const { return size_; }

  // Creates `path` or empties an existing file, and locks it. On failure
  // returns false with the system's text in `error`; no file is open then.
  bool Create(const std::string& path, std::string* error);
  // Opens the existing `path` for reading and writing, locks it and
  // positions at its end. Failure as for Create.
  bool Reopen(const std::string& path, std::string* error);

  enum class WriteResult {
    kWritten,     // all bytes are in the file
    kRolledBack,  // the write failed; the file is as it was before
    kDamaged,     // the write failed and the partial bytes stay in the file
  };
  // Appends `bytes`. On failure `error` holds the system's text.
  WriteResult Write(std::string_view bytes, std::string* error);

  // Reads `count` bytes at `offset` into `out`; false when fewer are there.
  bool ReadAt(int64_t offset, size_t count, std::string* out) const;

  // Closes the file and releases the lock. Returns false with the system's
  // text when the system reports an error while closing.
  bool Close(std::string* error);

 private:
  bool LockAndPosition(std::string* error);

  int fd_ = -1;
  bool regular_ = false;
  int64_t size_ = 0;
};

}  // namespace vel

#endif  // VEL_OBJECTS_DTAUS_DTAUS_OUTPUT_FILE_H_
