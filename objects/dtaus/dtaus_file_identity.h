// What tells the DTAUS output file apart from any other file across an
// exchange of the data package. The frozen state carries it together with
// the descriptor, which stays open (and keeps its lock) in the process; the
// thawed object takes the descriptor over, or opens the file by name when
// the descriptor is gone, and writes on only when the file is still the one
// it wrote: the same file under the name (device and inode), the same
// length, the same A record. Anything else means that another program
// replaced, shortened or overwrote the file in between, and appending to it
// would give a file of foreign records under a trailer that claims them.
#ifndef VEL_OBJECTS_DTAUS_DTAUS_FILE_IDENTITY_H_
#define VEL_OBJECTS_DTAUS_DTAUS_FILE_IDENTITY_H_

#include <cstdint>
#include <optional>
#include <string>

#include "objects/dtaus/dtaus_output_file.h"

namespace vel {

class TContext;

struct TDtausFileIdentity {
  int handle = -1;      // descriptor kept open across the exchange, or -1
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = -1;    // bytes written; -1 for a file that is no regular file
  std::string header;   // the A record; empty when it cannot be read back
};

// The identity of the open, flushed `file` (without a handle); false when
// it has no file open.
bool TakeFileIdentity(const TDtausOutputFile& file, TDtausFileIdentity* identity);

// Writes the identity as items of a frozen state, after the others.
void WriteFileIdentity(TContext& context, const TDtausFileIdentity& identity);
// Reads them back; nothing when the state carries none (it was frozen by an
// older data package, which closed the file).
std::optional<TDtausFileIdentity> ReadFileIdentity(const TContext& context);

// Whether `handle` is still open on the file that `identity` describes (a
// descriptor number closed by someone else may have been given to another
// file since).
bool HandleStillRefersTo(const TDtausFileIdentity& identity);

// True when `file`, just reopened or taken over, is the file `identity`
// describes and `name` still names it. Otherwise false with the reason, a
// German text.
bool IsSameFile(const TDtausOutputFile& file, const std::string& name,
                const TDtausFileIdentity& identity, std::string* reason);

}  // namespace vel

#endif  // VEL_OBJECTS_DTAUS_DTAUS_FILE_IDENTITY_H_
